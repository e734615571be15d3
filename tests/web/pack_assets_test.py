#!/usr/bin/python3
"""The web build's asset packages (web/pack_assets.py): which package each file lands in, and
that every package's list points at exactly its files' bytes.
    pack_assets_test.py SOURCE_DIR"""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "web"))
import pack_assets  # noqa: E402


class PackageOfAFile(unittest.TestCase):
    def test_table(self):
        denser = {"Sprites/Lv_5/a.png", "Sprites/Main/bg.png"}
        cases = [
            # path below the asset root            (group,     lang,  density)
            ("Templates/Frames/MainFrame.json",     ("core",    "all", "any")),
            ("Sprites/Lv_1/bg.png",                 ("core",    "all", "any")),
            ("Sprites/Lv_2/bg.png",                 ("lv2-10",  "all", "any")),
            ("Sprites/Lv_10/x@jp.png",              ("lv2-10",  "jp",  "any")),
            ("Sprites/Lv_11/x.png",                 ("lv11-20", "all", "any")),
            ("Sprites/Lv_30/x@en.png",              ("lv21-30", "en",  "any")),
            ("Sprites/Hint/lv23_1@en.png",          ("lv21-30", "en",  "any")),
            ("Sprites/Level/7.png",                 ("lv2-10",  "all", "any")),
            ("Sprites/Level/1.png",                 ("core",    "all", "any")),
            ("Sprites/Over/sw17_sb.png",            ("lv11-20", "all", "any")),
            ("Sprites/Lv_5/a.png",                  ("lv2-10",  "all", "1x")),
            ("Sprites/Lv_5/a@2x.png",               ("lv2-10",  "all", "2x")),
            ("Sprites/Lv_5/a@3x.png",               ("lv2-10",  "all", "3x")),
            ("Sprites/Main/bg.png",                 ("core",    "all", "1x")),
            ("Sprites/Langs/en_mz.png",             ("core",    "en",  "any")),
            ("Sprites/Langs/ko_mz.png",             ("core",    "en",  "any")),
            ("Sprites/Langs/ch1_mz.png",            ("core",    "ch",  "any")),
            ("Sprites/Langs/jp_mz@2x.png",          ("core",    "jp",  "2x")),
            ("Sprites/Demo/card.png",               ("extra",   "all", "any")),
            ("Audio/mama@jp.ogg",                   ("core",    "jp",  "any")),
            ("Sprites/Lv_12345/x.png",              ("core",    "all", "any")),
        ]
        for rel, want in cases:
            with self.subTest(rel=rel):
                self.assertEqual(pack_assets.package_key(rel, denser), want)


class Packages(unittest.TestCase):
    def test_every_file_is_where_the_list_says_and_3x_screens_get_2x_copies(self):
        with tempfile.TemporaryDirectory() as stage, tempfile.TemporaryDirectory() as out:
            files = {"share/remote-riddles/Sprites/Lv_5/a.png": b"a1", "share/remote-riddles/Sprites/Lv_5/a@2x.png": b"a22",
                     "share/remote-riddles/Sprites/Lv_5/a@3x.png": b"a333",
                     "share/remote-riddles/Sprites/Lv_5/big.png": b"b1", "share/remote-riddles/Sprites/Lv_5/big@2x.png": b"b22",
                     "share/remote-riddles/Config/Level.json": b"{}", "fonts/opentype/f.ttc": b"font"}
            for rel, data in files.items():
                os.makedirs(os.path.dirname(os.path.join(stage, rel)), exist_ok=True)
                with open(os.path.join(stage, rel), "wb") as f:
                    f.write(data)
            name = pack_assets.pack(stage, out)
            with open(os.path.join(out, name), encoding="utf-8") as f:
                listed = json.load(f)["packages"]
            seen = {}
            for p in listed:
                with open(os.path.join(out, p["file"]), "rb") as f:
                    blob = f.read()
                self.assertEqual(len(blob), p["size"])
                for dest, start, size in p["files"]:
                    seen.setdefault(p["name"], {})[dest] = blob[start:start + size]
            self.assertEqual(seen["core-all-any"], {"/share/remote-riddles/Config/Level.json": b"{}",
                                                    "/usr/share/fonts/opentype/f.ttc": b"font"})
            lv = "/share/remote-riddles/Sprites/Lv_5/"
            self.assertEqual(seen["lv2-10-all-1x"], {lv + "a.png": b"a1", lv + "big.png": b"b1"})
            self.assertEqual(seen["lv2-10-all-2x"], {lv + "a@2x.png": b"a22", lv + "big@2x.png": b"b22"})
            self.assertEqual(seen["lv2-10-all-3x"], {lv + "a@3x.png": b"a333", lv + "big@2x.png": b"b22"})
            self.assertEqual([p["levels"] for p in listed if p["group"] == "lv2-10"], [[2, 10]] * 3)
            # The same bytes give the same names: a browser keeps what it has.
            self.assertEqual(pack_assets.pack(stage, out), name)


if __name__ == "__main__":
    unittest.main(verbosity=1)
