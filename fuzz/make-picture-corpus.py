#!/usr/bin/env python3
"""Writes the fixed corpus of the picture fuzz target (fuzz/corpus/pictures): a few tiny PNG and
JPEG files of the kinds the decoders treat differently, and ones whose header declares far more
than they hold. Run it again after changing it; the files are kept in the tree (a few hundred
bytes in all)."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pictures")


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(w, h, depth, colour, rows, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def jpeg(w, h, components, blocks=None):
    """A baseline JPEG of flat grey: every 8 x 8 block is "no change, end of block", each one bit
    in tables of a single code. `blocks` cuts the data short."""
    seg = lambda marker, body: b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body
    dqt = seg(0xDB, b"\x00" + bytes([1] * 64))
    sof = seg(0xC0, struct.pack(">BHHB", 8, h, w, components) +
              b"".join(bytes([i + 1, 0x11, 0]) for i in range(components)))
    one_code = bytes([1] + [0] * 15) + b"\x00"
    dht = seg(0xC4, b"\x00" + one_code + b"\x10" + one_code)
    sos = seg(0xDA, bytes([components]) + b"".join(bytes([i + 1, 0x00]) for i in range(components)) + b"\x00\x3f\x00")
    if blocks is None:
        blocks = ((w + 7) // 8) * ((h + 7) // 8) * components
    bits = "00" * blocks
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\x00")
    return b"\xff\xd8" + seg(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00") + dqt + sof + dht + sos + data + b"\xff\xd9"


FILES = {
    "rgba.png": png(3, 2, 8, 6, b"".join(b"\x00" + bytes(range(i, i + 12)) for i in range(2))),
    "palette.png": png(2, 2, 2, 3, b"\x00\x10\x00\x40", extra=chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00\x00\x00\xff") +
                       chunk(b"tRNS", b"\x80")),
    "grey16-interlaced.png": png(3, 3, 16, 0, b"\x00" * 64, interlace=1),
    # Declares 30000 x 30000 and 200 x 200, holds a row of each.
    "bomb.png": png(30000, 30000, 8, 6, b"\x00" * (1 + 4 * 30000)),
    "short-data.png": png(200, 200, 8, 2, b"\x00" * (1 + 3 * 200)),
    "grey.jpg": jpeg(8, 8, 1),
    "colour.jpg": jpeg(16, 8, 3),
    "bomb.jpg": jpeg(30000, 30000, 1, blocks=8),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
