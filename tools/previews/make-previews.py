#!/usr/bin/env python3
"""Draws the level grid's preview pictures as SVG sources, composed from the levels' own scenes.

Each preview is assets/art/previews/Sprites/Level/N.svg (300 x 300): a card, the scene as the
player sees it when the level opens (the riddle faded, no HUD, guide or menu) framed on it, and
the level's number below, drawn as shapes. The scene is not a screenshot: the game opens the level
headless and dumps what it shows; every picture drawn there is nested here from its own SVG source
at its place on the screen (flips, rotations, fills, alpha and tints as the game draws them), so
the preview stays sharp at every density and carries none of the scene's run-time words. The card
is drawn in tools/previews/card.svg, which also marks where the scene and the number go.

Run it again after a level's scene changes, then commit the SVGs it wrote:

    tools/previews/make-previews.py [--build build/debug] [--keep DIR] [--check] [LEVEL ...]

It needs the game built in the build folder. --keep keeps each level's dump and the screenshot of
its opening (opening-N.png) in DIR, to compare a preview with what the player sees. --check
writes nothing and fails when a committed preview is not what its scene makes today.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
SHEET = ART / "previews"
SCREEN = (1136, 640)
CARD = 300
CARD_SVG = Path(__file__).resolve().parent / "card.svg"

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)


# ---- opening a level ------------------------------------------------------------------------------

def opening_script(level: int) -> str:
    lines = ["frames 2", "tap startBtn", "frames 1"]
    lines += [f"tap {level}", "frames 1", f"tap {level}", "frames 3", f"expect level {level}"]
    # The riddle strip shows for four seconds and fades in half a second; the scene under it
    # keeps still meanwhile, so waiting past it shows the level as it stands once play begins.
    lines += ["wait 5"]
    # The HUD and level 1's guide are not the scene; gather() leaves them out too, this only makes
    # the screenshot kept for comparison show what the preview shows.
    lines += ["hide MenuFrame"] + (["hide GuideNode"] if level == 1 else [])
    lines += ["frames 1", "screenshot opening.png", "dump scene.json"]
    return "\n".join(lines) + "\n"


def open_level(exe: Path, level: int, work: Path) -> dict:
    data = work / "data"
    (data / "config").mkdir(parents=True, exist_ok=True)
    # Every level open on the grid; level 30, the hidden one, with both secrets found, as a player
    # who reaches it has them.
    secrets = "true" if level == 30 else "false"
    (data / "config" / "Set.json").write_text(
        f'{{"maxLevel":29,"unlockLevel":30,"unlock1":{secrets},"unlock2":{secrets}}}')
    script = work / "script.txt"
    script.write_text(opening_script(level))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=str(work))
    cmd = [str(exe), "--headless", "--ads", "fail", "--lang", "en",
           "--screen", f"{SCREEN[0]}x{SCREEN[1]}", "--data-dir", str(data),
           "--screenshot-dir", str(work), "--script", str(script)]
    run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        raise RuntimeError(f"level {level}: the game failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    return json.loads((work / "scene.json").read_text())


# ---- what the scene draws -------------------------------------------------------------------------

class Piece:
    """One quad of a picture (or a plain colour) as the game draws it, in window pixels."""

    def __init__(self, name, picture, color, quad, clip):
        self.name, self.picture, self.color, self.quad, self.clip = name, picture, color, quad, clip


def intersect(a, b):
    if a is None:
        return b
    x0, y0 = max(a[0], b[0]), max(a[1], b[1])
    x1, y1 = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (x0, y0, max(0.0, x1 - x0), max(0.0, y1 - y0))


def find_level_frame(dump: dict, level: int) -> dict:
    for root in dump["roots"]:
        if root["name"] != "Canvas":
            continue
        for child in root["children"]:
            if child["name"] == f"Lv_{level}" and child["activeInHierarchy"]:
                return child
    raise RuntimeError(f"level {level}: no active Canvas/Lv_{level} in the dump")


def gather(obj: dict, clip, out: list, skipped: list, hidden=("MenuFrame", "GuideNode")):
    """The pieces below `obj` in drawing order (later on top), clipped as the game clips them."""
    if not obj["activeInHierarchy"] or obj["name"] in hidden:
        return
    comps = obj["components"]
    if "Text" in comps:
        return  # words, and what a text draws below itself, are not pictures
    if obj.get("drawn") and obj["color"][3] > 0.004:
        if "RawImage" in comps:
            skipped.append(f"{obj['name']}: a texture made at run time, which has no source")
        else:
            for quad in obj["quads"]:
                out.append(Piece(obj["name"], obj.get("picture"), obj["color"], quad, clip))
    if "RectMask2D" in comps or "Mask" in comps:
        clip = intersect(clip, tuple(obj["rect"]))
    for child in obj["children"]:
        gather(child, clip, out, skipped, hidden)


# ---- the sources ----------------------------------------------------------------------------------

def source_index() -> dict[str, Path]:
    """Picture path below the asset root ("Sprites/Lv_3/bg.png") -> its SVG source."""
    index = {}
    for sizes in ART.rglob("sizes.json"):
        sheet = sizes.parent
        if sheet == SHEET:
            continue  # a preview never shows another preview
        for svg in sheet.rglob("*.svg"):
            index[svg.relative_to(sheet).with_suffix(".png").as_posix()] = svg
    return index


_URL = re.compile(r"url\(\s*#([^)\s]+)\s*\)")
_FOREIGN = re.compile(r"^\{(?!" + re.escape(SVG_NS) + r"\}|" + re.escape(XLINK_NS) + r"\})")


def prefixed(svg: Path, prefix: str) -> ET.Element:
    """The source's root, its ids and every reference to them prefixed so that many sources can
    live in one file; editor-only elements and attributes (other namespaces) are dropped."""
    root = ET.parse(svg).getroot()
    for parent in root.iter():
        for child in list(parent):
            if not isinstance(child.tag, str) or _FOREIGN.match(child.tag) or child.tag == f"{{{SVG_NS}}}metadata":
                parent.remove(child)
    for el in root.iter():
        for key in list(el.attrib):
            value = el.attrib[key]
            if _FOREIGN.match(key):
                del el.attrib[key]
                continue
            if key == "id":
                el.attrib[key] = prefix + value
            elif key in ("href", f"{{{XLINK_NS}}}href") and value.startswith("#"):
                el.attrib[key] = "#" + prefix + value[1:]
            elif "url(" in value:
                el.attrib[key] = _URL.sub(lambda m: f"url(#{prefix}{m.group(1)})", value)
        if el.tag == f"{{{SVG_NS}}}style" and el.text:
            el.text = _URL.sub(lambda m: f"url(#{prefix}{m.group(1)})", el.text)
    return root


def size_of(root: ET.Element) -> tuple[float, float]:
    vb = root.get("viewBox")
    if vb:
        parts = [float(p) for p in re.split(r"[\s,]+", vb.strip())]
        if len(parts) == 4:
            return parts[2], parts[3]
    return float(root.get("width")), float(root.get("height"))


def fmt(v: float) -> str:
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def affine(quad) -> tuple[float, ...] | None:
    """Window position as a function of texture coordinates (u, v): p = A·(u, v) + t, from the
    quad's top-left, top-right and bottom-left corners (the game's order is BL, TL, TR, BR)."""
    bl, tl, tr = quad[0], quad[1], quad[2]
    du, dv = tr[2] - tl[2], bl[3] - tl[3]
    if abs(du) < 1e-6 or abs(dv) < 1e-6:
        return None
    ax, ay = (tr[0] - tl[0]) / du, (tr[1] - tl[1]) / du
    bx, by = (bl[0] - tl[0]) / dv, (bl[1] - tl[1]) / dv
    tx, ty = tl[0] - ax * tl[2] - bx * tl[3], tl[1] - ay * tl[2] - by * tl[3]
    return ax, ay, bx, by, tx, ty


def hex_color(c) -> str:
    return "#" + "".join(f"{round(max(0.0, min(1.0, v)) * 255):02x}" for v in c[:3])


# ---- the card and the number ----------------------------------------------------------------------

# A hand-made digit set: centre lines in a 54 x 80 box, drawn as a fat round stroke (a brown rim
# under a white core), the look of the grid's numbers.
DIGITS = {
    "0": "M27 8 C4 8 4 72 27 72 C50 72 50 8 27 8 Z",
    "1": "M14 20 L30 8 V72",
    "2": "M9 23 C10 3 46 4 46 25 C46 43 13 52 9 72 H47",
    "3": "M10 15 C17 3 46 5 45 22 C44 34 32 38 22 38 C34 38 48 42 48 56 C48 77 16 79 8 64",
    "4": "M36 72 V8 L7 52 H48",
    "5": "M45 8 H16 L12 37 C24 29 48 32 48 53 C48 76 17 79 8 64",
    "6": "M44 13 C36 4 8 5 8 43 C8 78 49 78 49 54 C49 30 12 29 8 47",
    "7": "M7 8 H47 L22 72",
    "8": "M27 38 C10 38 10 8 27 8 C44 8 44 38 27 38 C6 38 6 72 27 72 C48 72 48 38 27 38 Z",
    "9": "M10 67 C18 76 46 75 46 37 C46 2 5 2 5 26 C5 50 42 51 46 33",
}
DIGIT_W, DIGIT_H, DIGIT_GAP = 54.0, 80.0, 6.0


def number_group(n: int, box) -> str:
    text = str(n)
    scale = box[3] / DIGIT_H
    width = (len(text) * DIGIT_W + (len(text) - 1) * DIGIT_GAP) * scale
    x0 = box[0] + box[2] / 2 - width / 2
    y0 = box[1]
    paths = []
    for i, ch in enumerate(text):
        x = x0 + i * (DIGIT_W + DIGIT_GAP) * scale
        paths.append(f'<path transform="translate({fmt(x)} {fmt(y0)}) scale({fmt(scale)})" d="{DIGITS[ch]}"/>')
    body = "".join(paths)
    return (f'<g id="level-number" fill="none" stroke-linecap="round" stroke-linejoin="round">'
            f'<g id="number-rim" stroke="#a05a10" stroke-width="24">{body}</g>'
            f'<g id="number-core" stroke="#ffffff" stroke-width="13">{body}</g></g>')


class Card:
    """The card drawing (card.svg) with its ids prefixed, and the two places it marks."""

    def __init__(self, path: Path = CARD_SVG):
        root = prefixed(path, "card-")
        self.window = self.number = None
        for parent in root.iter():
            for child in list(parent):
                if child.get("id") == "card-number-box":
                    self.number = rect_of(child)
                    parent.remove(child)
                elif child.get("id") == "card-scene-window":
                    self.window = rect_of(child)
        if self.window is None or self.number is None:
            raise RuntimeError(f"{path}: needs the rectangles \"scene-window\" and \"number-box\"")
        if size_of(root) != (CARD, CARD):
            raise RuntimeError(f"{path}: the card is {CARD} x {CARD}")
        self.body = "".join(ET.tostring(child, encoding="unicode") for child in root)


def rect_of(el: ET.Element) -> tuple[float, float, float, float]:
    return tuple(float(el.get(k, "0")) for k in ("x", "y", "width", "height"))


# ---- composing ------------------------------------------------------------------------------------

def compose(level: int, pieces: list, index: dict, warnings: list, card: Card | None = None) -> str:
    card = card or Card()
    thumb = card.window
    sx, sy = thumb[2] / SCREEN[0], thumb[3] / SCREEN[1]
    defs = [f'<clipPath id="screen"><rect x="0" y="0" width="{SCREEN[0]}" height="{SCREEN[1]}"/></clipPath>']
    body = []
    clips: dict[tuple, str] = {}
    for i, p in enumerate(pieces):
        prefix = f"p{i}-"  # the nested source's own ids
        own = f"piece{i}-"  # what this file adds around it, apart from every prefixed id
        layers = []  # clip-paths, outermost first
        if p.clip is not None:
            key = tuple(round(v, 1) for v in p.clip)
            if key not in clips:
                clips[key] = f"mask{len(clips)}"
                defs.append(f'<clipPath id="{clips[key]}"><rect x="{fmt(key[0])}" y="{fmt(key[1])}" '
                            f'width="{fmt(key[2])}" height="{fmt(key[3])}"/></clipPath>')
            layers.append(clips[key])
        r, g, b, a = p.color
        opacity = f' opacity="{fmt(a)}"' if a < 0.999 else ""
        if p.picture is None:
            pts = " ".join(f"{fmt(v[0])},{fmt(v[1])}" for v in p.quad)
            inner = f'<polygon points="{pts}" fill="{hex_color(p.color)}"{opacity}/>'
        else:
            src = index.get(p.picture)
            if src is None:
                warnings.append(f"{p.name}: {p.picture} has no SVG source; left out")
                continue
            m = affine(p.quad)
            if m is None:
                continue
            root = prefixed(src, prefix)
            w, h = size_of(root)
            ax, ay, bx, by, tx, ty = m
            # The source's root as it is (its presentation attributes apply to all it holds), at
            # the origin of the transform below.
            attrs = {k: v for k, v in root.attrib.items() if k not in ("x", "y", "version")}
            attrs.update({"width": fmt(w), "height": fmt(h), "viewBox": root.get("viewBox") or f"0 0 {fmt(w)} {fmt(h)}"})
            nested = ET.Element(f"{{{SVG_NS}}}svg", attrs)
            nested.extend(list(root))
            content = ET.tostring(nested, encoding="unicode")
            # The nested picture's user space is its design size; texture coordinates are that
            # divided by the size, so the window transform takes it from there.
            transform = (f"matrix({fmt(ax / w)} {fmt(ay / w)} {fmt(bx / h)} {fmt(by / h)} {fmt(tx)} {fmt(ty)})")
            filt = ""
            if min(r, g, b) < 0.999:
                fid = f"{own}tint"
                defs.append(f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                            f'values="{fmt(r)} 0 0 0 0 0 {fmt(g)} 0 0 0 0 0 {fmt(b)} 0 0 0 0 0 1 0"/></filter>')
                filt = f' filter="url(#{fid})"'
            inner = f'<g id="{own}{p.name}" transform="{transform}"{opacity}{filt}>{content}</g>'
            us = sorted({round(v[2], 3) for v in p.quad})
            vs = sorted({round(v[3], 3) for v in p.quad})
            if us != [0.0, 1.0] or vs != [0.0, 1.0]:
                # A filled picture shows part of itself: clip to the quad as drawn.
                cid = f"{own}part"
                pts = " ".join(f"{fmt(v[0])},{fmt(v[1])}" for v in p.quad)
                defs.append(f'<clipPath id="{cid}"><polygon points="{pts}"/></clipPath>')
                layers.append(cid)
        for cid in reversed(layers):
            inner = f'<g clip-path="url(#{cid})">{inner}</g>'
        body.append(inner)
    return (
        f'<svg xmlns="{SVG_NS}" xmlns:xlink="{XLINK_NS}" width="{CARD}" height="{CARD}" viewBox="0 0 {CARD} {CARD}">\n'
        f'<!-- Made by tools/previews/make-previews.py from the scene of level {level}; run it again '
        f'after the scene changes rather than editing this file. -->\n'
        f'<defs>{"".join(defs)}</defs>\n'
        f'{card.body}\n'
        f'<g id="scene" transform="translate({fmt(thumb[0])} {fmt(thumb[1])}) scale({fmt(sx)} {fmt(sy)})">'
        f'<g clip-path="url(#screen)">\n' + "\n".join(body) + '\n</g></g>\n'
        f'{number_group(level, card.number)}\n</svg>\n'
    )


def write_sizes(levels):
    sizes_file = SHEET / "sizes.json"
    sizes = json.loads(sizes_file.read_text()) if sizes_file.exists() else {}
    for n in levels:
        sizes[f"Sprites/Level/{n}.png"] = [CARD, CARD]
    ordered = dict(sorted(sizes.items(), key=lambda kv: int(re.search(r"(\d+)\.png$", kv[0]).group(1))))
    sizes_file.write_text(json.dumps(ordered, indent=2) + "\n")


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build/debug", help="the build folder with the game (build/debug)")
    ap.add_argument("--keep", help="keep each level's dump and opening screenshot in this folder")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--check", action="store_true", help="write nothing; fail where a preview is stale")
    ap.add_argument("levels", nargs="*", type=int)
    args = ap.parse_args()
    levels = args.levels or list(range(1, 31))
    exe = (ROOT / args.build / "remote-riddles") if not Path(args.build).is_absolute() else Path(args.build) / "remote-riddles"
    if not exe.exists():
        print(f"make-previews: {exe} is missing: build the game first", file=sys.stderr)
        return 1
    index = source_index()
    out_dir = SHEET / "Sprites" / "Level"
    if not args.check:
        out_dir.mkdir(parents=True, exist_ok=True)
    keep = Path(args.keep) if args.keep else None
    if keep:
        keep.mkdir(parents=True, exist_ok=True)

    def one(n: int) -> list[str]:
        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp)
            dump = open_level(exe, n, work)
            if keep:
                (keep / f"scene-{n}.json").write_text(json.dumps(dump))
                (work / "opening.png").replace(keep / f"opening-{n}.png")
        pieces, skipped = [], []
        gather(find_level_frame(dump, n), None, pieces, skipped)
        warnings = [f"level {n}: {s}" for s in skipped]
        svg = compose(n, pieces, index, warnings)
        target = out_dir / f"{n}.svg"
        shown = target.relative_to(ROOT)
        if args.check:
            if not target.exists() or target.read_text() != svg:
                raise RuntimeError(f"{shown} is not what the scene makes today: run tools/previews/make-previews.py {n} and commit it")
            return warnings
        target.write_text(svg)
        return warnings + [f"{shown}: {len(pieces)} piece(s)"]

    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for n, fut in zip(levels, [pool.submit(one, n) for n in levels]):
            try:
                for line in fut.result():
                    print(line)
            except Exception as e:  # noqa: BLE001 - one level's failure is reported, the rest go on
                print(f"make-previews: level {n}: {e}", file=sys.stderr)
                failed = True
    if not args.check:
        write_sizes(levels)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
