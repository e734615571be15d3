#!/usr/bin/python3
"""Packs the staged assets and fonts of the web build into packages the page fetches by need.

pack_assets.py STAGE OUT_DIR: reads STAGE/share/remote-riddles (mounted at /share/remote-riddles)
and STAGE/fonts (mounted at /usr/share/fonts), writes OUT_DIR/pack-NAME.HASH.data (the files one
after another) and OUT_DIR/assets.HASH.json (the list of packages and their files), and prints
the name of that list.

A package is one slice of three ways of cutting the files:
  - what needs it: "core" (fonts, templates, tables, the title, the grid, the HUD and the first
    levels) or a range of levels ("lv4-10", …), whose pictures are only needed when one of them
    opens, and "extra" (the widget demo's pictures);
  - the language a picture or voice is drawn or spoken in: NAME@en.png, NAME@jp.png (and @ko, @tw
    where they exist), the title's name pictures by their names; without a mark, every language;
  - the density: NAME@2x.png, NAME@3x.png, and NAME.png (1x) where such copies exist; every
    other file ("any") serves every screen.
The page fetches, before the title, the core packages of the player's language and density only,
then the level ranges in order while the player plays, and never the other languages' copies.
Names carry the content's hash: a package that did not change keeps its name, so a browser that
has it never fetches it again.
"""
import hashlib
import json
import os
import re
import sys

# Levels whose pictures come with the title: a new player can open level 1 only; the next range
# is fetched first once the title is up.
CORE_LEVELS = 1
RANGES = [(2, 10), (11, 20), (21, 30)]
LANG_MARK = re.compile(r"@(en|jp|ko|tw)(?=[@.])")
DENSITY_MARK = re.compile(r"@([23])x(?=\.)")
LEVEL_PATHS = [
    re.compile(r"^Sprites/Lv_(\d+)/"),
    re.compile(r"^Sprites/Hint/lv(\d+)_"),
    re.compile(r"^Sprites/Level/(\d+)[@.]"),  # the grid's preview of a level
    re.compile(r"^Sprites/Over/sw(\d+)_"),  # a level's result pictures
]
EXTRA_PATHS = re.compile(r"^Sprites/(Demo|Samples)/")
# The title's name pictures, one per language of the title screen (MainFrame::TitleCode): Korean
# players get the English game, Chinese ones either Chinese picture.
TITLE_PICTURE = re.compile(r"^Sprites/Langs/(ch1?|jp|en|ko)_mz[@.]")
TITLE_LANG = {"ch": "ch", "ch1": "ch", "jp": "jp", "en": "en", "ko": "en"}


def group_of(rel):
    """The 'what needs it' part of a file's package, from its path below the asset root."""
    if EXTRA_PATHS.match(rel):
        return "extra"
    for pattern in LEVEL_PATHS:
        m = pattern.match(rel)
        if m:
            level = int(m.group(1))
            if level <= CORE_LEVELS:
                return "core"
            for lo, hi in RANGES:
                if lo <= level <= hi:
                    return f"lv{lo}-{hi}"
    return "core"


def package_key(rel, denser):
    """DENSER: the paths (below the root, marks taken out) that have a @2x or @3x copy."""
    name = os.path.basename(rel)
    lang = LANG_MARK.search(name)
    lang = lang.group(1) if lang else "all"
    title = TITLE_PICTURE.match(rel)
    if title:
        lang = TITLE_LANG[title.group(1)]
    density = DENSITY_MARK.search(name)
    if density:
        kind = f"{density.group(1)}x"
    else:
        # Only a picture that comes denser too is a 1x one; everything else serves every screen.
        kind = "1x" if DENSITY_MARK.sub("", rel) in denser else "any"
    return (group_of(rel), lang, kind)


def walk(root, mount):
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            full = os.path.join(folder, f)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            yield full, rel, f"{mount}/{rel}"


def pack(stage, out):
    """Writes the packages and their list into OUT; returns the list's file name."""
    os.makedirs(out, exist_ok=True)
    packages = {}
    assets = list(walk(os.path.join(stage, "share", "remote-riddles"), "/share/remote-riddles"))
    denser = {DENSITY_MARK.sub("", rel) for _, rel, _ in assets if DENSITY_MARK.search(os.path.basename(rel))}
    densest = {DENSITY_MARK.sub("", rel) for _, rel, _ in assets if "@3x." in os.path.basename(rel)}
    for full, rel, dest in assets:
        key = package_key(rel, denser)
        packages.setdefault(key, []).append((full, dest))
        # A picture too large to come at 3x: a 3x screen gets its 2x copy (the game takes the
        # densest copy at or below the one it wants).
        if key[2] == "2x" and DENSITY_MARK.sub("", rel) not in densest:
            packages.setdefault((key[0], key[1], "3x"), []).append((full, dest))
    for full, _, dest in walk(os.path.join(stage, "fonts"), "/usr/share/fonts"):
        packages.setdefault(("core", "all", "any"), []).append((full, dest))

    order = ["core"] + [f"lv{lo}-{hi}" for lo, hi in RANGES] + ["extra"]
    listed = []
    for key in sorted(packages, key=lambda k: (order.index(k[0]), k[1], k[2])):
        group, lang, density = key
        name = f"{group}-{lang}-{density}"
        blob = bytearray()
        files = []
        for full, dest in packages[key]:
            with open(full, "rb") as f:
                data = f.read()
            files.append([dest, len(blob), len(data)])
            blob += data
        digest = hashlib.sha256(blob).hexdigest()[:16]
        file_name = f"pack-{name}.{digest}.data"
        with open(os.path.join(out, file_name), "wb") as f:
            f.write(blob)
        entry = {"name": name, "group": group, "lang": lang, "density": density, "file": file_name,
                 "size": len(blob), "files": files}
        if group.startswith("lv"):
            lo, hi = group[2:].split("-")
            entry["levels"] = [int(lo), int(hi)]
        listed.append(entry)

    text = json.dumps({"coreLevels": CORE_LEVELS, "packages": listed}, ensure_ascii=False,
                      separators=(",", ":")).encode("utf-8")
    list_name = f"assets.{hashlib.sha256(text).hexdigest()[:16]}.json"
    with open(os.path.join(out, list_name), "wb") as f:
        f.write(text)
    for entry in listed:
        print(f"pack: {entry['name']}: {len(entry['files'])} files, {entry['size'] // 1024} KiB", file=sys.stderr)
    return list_name


def main():
    print(pack(sys.argv[1], sys.argv[2]))


if __name__ == "__main__":
    main()
