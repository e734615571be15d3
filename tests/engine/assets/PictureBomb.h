#pragma once
// Pictures that declare a size their few bytes do not suggest, built in memory for the tests that
// need them (a 30000 x 30000 one is 3.5 MB: too big to keep in the tree, quick to make).
#include <zlib.h>

#include <cstdint>
#include <string>

namespace rrtest {

inline void PutBigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

inline void PutPngChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  PutBigEndian32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start),
                                                  static_cast<uInt>(out.size() - start))));
}

// Raw deflate of `n` zero bytes; `finish` ends the stream, otherwise the block is flushed whole so
// that copies of it can follow one another.
inline std::string DeflateZeros(size_t n, bool finish) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  const std::string zeros(n, '\0');
  std::string out(deflateBound(&z, static_cast<uLong>(n)) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(n);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, finish ? Z_FINISH : Z_FULL_FLUSH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// The signature and image header of an RGBA PNG of w x h, and no image data: enough to be refused.
inline std::string PngHeaderOnly(uint32_t w, uint32_t h) {
  std::string png("\x89PNG\r\n\x1a\n", 8), ihdr;
  PutBigEndian32(ihdr, w);
  PutBigEndian32(ihdr, h);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  PutPngChunk(png, "IHDR", ihdr);
  PutPngChunk(png, "IEND", "");
  return png;
}

// A valid RGBA PNG of w x h black transparent pixels, every row present. The image data is the
// same flushed block of zeros over and over, so making it costs milliseconds whatever the size.
inline std::string PngOfZeros(uint32_t w, uint32_t h) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBigEndian32(ihdr, w);
  PutBigEndian32(ihdr, h);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, not interlaced
  PutPngChunk(png, "IHDR", ihdr);

  const uint64_t total = uint64_t{h} * (1 + uint64_t{w} * 4);  // a filter byte, then the row
  const size_t block = size_t{1} << 20;
  const std::string repeated = DeflateZeros(block, false);
  std::string idat("\x78\x01", 2);
  for (uint64_t i = 0; i < total / block; ++i) idat += repeated;
  idat += DeflateZeros(static_cast<size_t>(total % block), true);
  // Adler-32 of zeros: the low sum stays 1, the high one counts the bytes.
  PutBigEndian32(idat, static_cast<uint32_t>(((total % 65521) << 16) | 1));
  PutPngChunk(png, "IDAT", idat);
  PutPngChunk(png, "IEND", "");
  return png;
}

}  // namespace rrtest
