#!/usr/bin/python3
"""Turns emscripten's output (index.html, .js, .wasm, .worker.js in BUILT) into the page a static
host serves, in OUT.

finish_page.py BUILT OUT STAGE SOURCE_DIR
  - index.js, index.wasm, index.worker.js get their content's hash in their names
    (index.HASH.js, …), and so do the asset packages (web/pack_assets.py), the icons and the
    loading screen's picture: a host may keep them for ever, a browser never fetches one twice;
  - index.html (the only name a visitor types) learns those names; it, manifest.webmanifest and
    sw.js keep plain names and are the only files a reload asks the server about;
  - the icons, rendered from packaging/remote-riddles.svg, and the web app manifest;
  - NAME.gz beside every file that gzip makes smaller, for hosts that send such copies;
  - files of earlier builds are removed.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pack_assets  # noqa: E402

ICON_SIZES = (48, 64, 128, 192, 256, 512)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def hashed_copy(out, source, stem, ext):
    """Moves or copies SOURCE to OUT/STEM.HASH.EXT; returns the new name."""
    name = f"{stem}.{digest(source)}.{ext}"
    target = os.path.join(out, name)
    if os.path.dirname(os.path.abspath(source)) == os.path.abspath(out):
        os.replace(source, target)
    else:
        shutil.copyfile(source, target)
    return name


def main():
    built, out, stage, src = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    made = {"index.html", "manifest.webmanifest", "sw.js"}
    files = {}
    js = hashed_copy(out, os.path.join(built, "index.js"), "index", "js")
    made.add(js)
    for plain, stem, ext in (("index.wasm", "index", "wasm"), ("index.worker.js", "index.worker", "js")):
        path = os.path.join(built, plain)
        if os.path.isfile(path):
            files[plain] = hashed_copy(out, path, stem, ext)
            made.add(files[plain])

    list_name = pack_assets.pack(stage, out)
    with open(os.path.join(out, list_name), encoding="utf-8") as f:
        listed = json.load(f)
    made.add(list_name)
    made.update(p["file"] for p in listed["packages"])

    # Icons and the loading screen's room (the title screen's own background).
    icon_svg = os.path.join(src, "packaging", "remote-riddles.svg")
    icons = {}
    for size in ICON_SIZES:
        tmp = os.path.join(out, f"icon-{size}.png")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", tmp, icon_svg], check=True)
        icons[size] = hashed_copy(out, tmp, f"icon-{size}", "png")
        made.add(icons[size])
    icon = hashed_copy(out, icon_svg, "icon", "svg")
    made.add(icon)
    background = hashed_copy(out, os.path.join(stage, "share", "remote-riddles", "Sprites", "Main", "bg.png"),
                             "loading-bg", "png")
    made.add(background)

    manifest = {
        "name": "Remote Riddles",
        "short_name": "Remote Riddles",
        "description": "Thirty illustrated brain teasers: tap, drag and combine until the television answers",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#8fd3ff",
        "theme_color": "#8fd3ff",
        "icons": [{"src": icons[s], "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"} for s in ICON_SIZES]
        + [{"src": icon, "sizes": "any", "type": "image/svg+xml", "purpose": "any"}],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1)
    shutil.copyfile(os.path.join(src, "web", "sw.js"), os.path.join(out, "sw.js"))

    build = {"js": js, "files": files, "assets": list_name, "background": background, "icon": icon}
    page = os.path.join(out, "index.html")
    with open(os.path.join(built, "index.html"), encoding="utf-8") as f:
        html = f.read()
    for key, value in (("@RR_BUILD@", json.dumps(build)), ("@RR_ICON@", icon), ("@RR_TOUCH_ICON@", icons[192])):
        if key not in html:
            sys.exit(f"finish_page: {key} is missing from the page (web/shell.html)")
        html = html.replace(key, value)
    with open(page, "w", encoding="utf-8") as f:
        f.write(html)

    # Whatever an earlier build left is not named by this one.
    for name in os.listdir(out):
        base = name[:-3] if name.endswith(".gz") else name
        if base not in made and os.path.isfile(os.path.join(out, name)):
            os.remove(os.path.join(out, name))
    for name in sorted(made):
        path = os.path.join(out, name)
        with open(path, "rb") as f:
            data = f.read()
        packed = gzip.compress(data, 9, mtime=0)
        if len(packed) < len(data) * 0.9:
            with open(path + ".gz", "wb") as f:
                f.write(packed)
    total = sum(os.path.getsize(os.path.join(out, n)) for n in made)
    print(f"page: {len(made)} files, {total // 1024} KiB; assets list {list_name}")


if __name__ == "__main__":
    main()
