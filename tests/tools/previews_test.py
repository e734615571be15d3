#!/usr/bin/python3
"""The grid previews' composer (tools/previews/make-previews.py): what of a dumped scene it draws,
where a nested picture lands, and that many sources nest in one file without their ids meeting.
    previews_test.py SOURCE_DIR"""
import importlib.util
import os
import re
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

_src = Path(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
_found = importlib.util.spec_from_file_location("make_previews", _src / "tools" / "previews" / "make-previews.py")
mp = importlib.util.module_from_spec(_found)
_found.loader.exec_module(mp)

SVG = "{http://www.w3.org/2000/svg}"


def node(name, children=(), comps=("Image",), picture=None, drawn=True, color=(1, 1, 1, 1), active=True,
         rect=(0, 0, 100, 100), quads=None):
    x, y, w, h = rect
    return {"name": name, "activeInHierarchy": active, "components": list(comps), "rect": list(rect),
            "picture": picture, "drawn": drawn, "color": list(color),
            "quads": quads if quads is not None else [[[x, y + h, 0, 1], [x, y, 0, 0], [x + w, y, 1, 0],
                                                       [x + w, y + h, 1, 1]]],
            "children": list(children)}


class WhatIsDrawn(unittest.TestCase):
    def test_only_the_scene_pictures_in_order_clipped_by_masks(self):
        scene = node("Lv_4", comps=(), drawn=False, children=[
            node("bg", picture="Sprites/Lv_4/bg.png"),
            node("off", picture="Sprites/Lv_4/a.png", active=False),
            node("disabled", picture="Sprites/Lv_4/a.png", drawn=False),
            node("faded", picture="Sprites/Lv_4/a.png", color=(1, 1, 1, 0)),
            node("note", comps=("Image", "Text"), picture="Sprites/Lv_4/note.png",
                 children=[node("words", comps=("Text",))]),
            node("box", comps=("Image", "RectMask2D"), picture="Sprites/Lv_4/box.png", rect=(10, 20, 50, 40),
                 children=[node("inside", picture="Sprites/Lv_4/toy.png",
                                children=[node("deeper", comps=("Image", "Mask"), picture="Sprites/Lv_4/toy.png",
                                               rect=(30, 0, 100, 100),
                                               children=[node("deepest", picture="Sprites/Lv_4/toy.png")])])]),
            node("camera", comps=("RawImage",)),
            node("MenuFrame", children=[node("goodsBar", picture="Sprites/Com/goods_bar.png")]),
            node("GuideNode", children=[node("window", picture="Sprites/Popup/window.png")]),
            node("shade", picture=None, color=(0, 0, 0, 0.5)),
        ])
        pieces, skipped = [], []
        mp.gather(scene, None, pieces, skipped)
        # The mask's own picture is not clipped by itself; its children are, nested masks meet.
        self.assertEqual([(p.name, p.clip) for p in pieces], [
            ("bg", None), ("box", None), ("inside", (10, 20, 50, 40)), ("deeper", (10, 20, 50, 40)),
            ("deepest", (30, 20, 30, 40)), ("shade", None)])
        self.assertEqual(len(skipped), 1)
        self.assertIn("camera", skipped[0])


class WherePicturesLand(unittest.TestCase):
    """The nested picture's corners must land on the quad's corners, however it is turned."""

    W, H = 200.0, 100.0

    def land(self, quad, x, y):
        ax, ay, bx, by, tx, ty = mp.affine(quad)
        # The transform compose() writes: picture units -> texture coordinates -> window.
        return (ax * x / self.W + bx * y / self.H + tx, ay * x / self.W + by * y / self.H + ty)

    def test_table(self):
        bl, tl, tr, br = (10, 60), (10, 10), (110, 10), (110, 60)
        cases = [
            # what,           quad (BL, TL, TR, BR as [x, y, u, v]),                      picture's top-left, top-right
            ("upright",       [[*bl, 0, 1], [*tl, 0, 0], [*tr, 1, 0], [*br, 1, 1]],         tl, tr),
            ("mirrored",      [[*bl, 1, 1], [*tl, 1, 0], [*tr, 0, 0], [*br, 0, 1]],         tr, tl),
            ("upside down",   [[*bl, 0, 0], [*tl, 0, 1], [*tr, 1, 1], [*br, 1, 0]],         bl, br),
            ("quarter turn",  [[10, 10, 0, 1], [110, 10, 0, 0], [110, 60, 1, 0], [10, 60, 1, 1]],
                              (110, 10), (110, 60)),
        ]
        for what, quad, top_left, top_right in cases:
            with self.subTest(what):
                for got, want in ((self.land(quad, 0, 0), top_left), (self.land(quad, self.W, 0), top_right)):
                    self.assertAlmostEqual(got[0], want[0], places=3)
                    self.assertAlmostEqual(got[1], want[1], places=3)

    def test_a_filled_part_keeps_the_full_picture_scale(self):
        # Half filled from the left: the quad is half as wide and shows u 0..0.5.
        quad = [[10, 60, 0, 1], [10, 10, 0, 0], [60, 10, 0.5, 0], [60, 60, 0.5, 1]]
        self.assertAlmostEqual(self.land(quad, self.W, 0)[0], 110, places=3)

    def test_a_quad_with_no_texture_extent_is_left_out(self):
        self.assertIsNone(mp.affine([[0, 0, 0.5, 1], [0, 0, 0.5, 0], [9, 0, 0.5, 0], [9, 9, 0.5, 1]]))


class OneFileManySources(unittest.TestCase):
    def test_ids_stay_apart_and_every_reference_resolves(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = Path(tmp) / "cup.svg"
            src.write_text(
                '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="40" height="20" '
                'viewBox="0 0 40 20" fill="#123456"><metadata>x</metadata><defs><linearGradient id="g1"/>'
                '<clipPath id="c"><rect width="4" height="4"/></clipPath></defs>'
                '<g id="cup" inkscape:label="Cup" clip-path="url(#c)"><rect fill="url(#g1)" style="stroke:url( #g1 )"/>'
                '<use xlink:href="#cup"/><use href="#g1"/></g></svg>')
            index = {"Sprites/Lv_2/cup.png": src}
            quad = [[0, 20, 0, 1], [0, 0, 0, 0], [40, 0, 1, 0], [40, 20, 1, 1]]
            pieces = [mp.Piece("cup", "Sprites/Lv_2/cup.png", [1, 1, 1, 1], quad, None),
                      mp.Piece("cup", "Sprites/Lv_2/cup.png", [1, 0.5, 0.5, 0.5], quad, (0, 0, 10, 10)),
                      mp.Piece("gone", "Sprites/Lv_2/missing.png", [1, 1, 1, 1], quad, None)]
            warnings = []
            text = mp.compose(12, pieces, index, warnings)
        root = ET.fromstring(text)
        self.assertEqual((root.get("width"), root.get("height"), root.get("viewBox")), ("300", "300", "0 0 300 300"))
        ids = [el.get("id") for el in root.iter() if el.get("id")]
        self.assertEqual(len(ids), len(set(ids)), "ids repeat")
        refs = re.findall(r'url\(\s*#([^)\s]+)\s*\)|href="#([^"]+)"', text)
        for ref in (a or b for a, b in refs):
            self.assertIn(ref, ids)
        self.assertEqual(sum(1 for i in ids if i.endswith("g1")), 2)
        # Words never: neither the scene's nor the number.
        self.assertFalse([el for el in root.iter() if el.tag in (SVG + "text", SVG + "tspan")])
        self.assertNotIn("inkscape", text)
        self.assertNotIn("metadata", text)
        self.assertEqual(text.count('fill="#123456"'), 2, "the root's paint applies to what it holds")
        self.assertEqual(len(warnings), 1)
        self.assertIn("missing.png", warnings[0])
        # The tinted, half-transparent copy keeps its tint and alpha.
        self.assertIn('values="1 0 0 0 0 0 0.5 0 0 0 0 0 0.5 0 0 0 0 0 1 0"', text)
        self.assertIn('opacity="0.5"', text)


class TheCard(unittest.TestCase):
    CARD = ('<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300">'
            '<defs><linearGradient id="fill"/></defs><rect width="300" height="300" fill="url(#fill)"/>%s</svg>')
    WINDOW = '<rect id="scene-window" x="20" y="40" width="113.6" height="64"/>'
    NUMBER = '<rect id="number-box" x="0" y="200" width="300" height="40"/>'

    def card(self, body):
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "card.svg"
            path.write_text(self.CARD % body)
            return mp.Card(path)

    def test_the_scene_and_the_number_go_where_the_card_marks(self):
        text = mp.compose(7, [], {}, [], self.card(self.WINDOW + self.NUMBER))
        self.assertIn('<g id="scene" transform="translate(20 40) scale(0.1 0.1)">', text)
        self.assertIn("scale(0.5)", text)  # 80-unit digits in a 40-unit box
        self.assertNotIn("number-box", text)
        self.assertIn('url(#card-fill)', text)

    def test_a_card_without_its_marks_is_refused(self):
        for body in (self.WINDOW, self.NUMBER):
            with self.subTest(body), self.assertRaises(RuntimeError):
                self.card(body)


if __name__ == "__main__":
    unittest.main()
