#!/usr/bin/env python3
"""Lays out the web page as it is served: only the page's own files, each beside
its precompressed .br and .gz forms.

    tools/stage_page.py APP_DIR WEB_DIR ICONS_DIR OUT_DIR [NOTICE...]

APP_DIR holds the built garage.js, garage.wasm and garage.data; WEB_DIR the page's
sources (index.html, manifest.webmanifest, sw.js); ICONS_DIR the icons. OUT_DIR is
made anew. Each NOTICE is the copyright file of something compiled or packed into
the page (ours, the libraries', the fonts'): they go together into licenses.txt,
which the page links, as their licences ask of a program handed out in binary. The build's version, a hash of everything the page loads, goes into the
page and the service worker: the worker caches the game under it, so one visit
leaves the game playable offline, and a new build (a new version) is fetched on
the next visit and the old one dropped.
"""

import gzip
import hashlib
import json
import pathlib
import shutil
import sys

import brotli

BUILT = ("garage.js", "garage.wasm", "garage.data")
ICONS = ("garage-180.png", "garage-192.png", "garage-512.png", "garage-maskable-512.png")
# Sent compressed; a PNG is compressed already.
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".txt")


def compress(path):
    data = path.read_bytes()
    # mtime 0: the same build gives the same bytes.
    path.with_name(path.name + ".gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    path.with_name(path.name + ".br").write_bytes(brotli.compress(data, quality=11))


def notice_name(path):
    """What a copyright file covers: its package's folder (share/doc/NAME/copyright),
    or the game's own (debian/copyright)."""
    folder = path.parent.name
    return "garage" if folder == "debian" else folder


def write_notices(notices, out):
    parts = ["The web page of garage, and what is compiled or packed into it, with their\n"
             "copyright notices and licences, one copyright file each.\n"]
    for path in notices:
        parts.append(f"\n{'=' * 78}\n{notice_name(path)}\n{'=' * 78}\n\n{path.read_text(encoding='utf-8')}")
    out.write_text("".join(parts), encoding="utf-8")


def main(argv):
    if len(argv) < 5:
        sys.exit(f"usage: {argv[0]} APP_DIR WEB_DIR ICONS_DIR OUT_DIR [NOTICE...]")
    app, web, icons, out = map(pathlib.Path, argv[1:5])
    notices = [pathlib.Path(name) for name in argv[5:]]
    if out.exists():
        shutil.rmtree(out)
    (out / "icons").mkdir(parents=True)
    for name in BUILT:
        shutil.copyfile(app / name, out / name)
    for name in ICONS:
        shutil.copyfile(icons / name, out / "icons" / name)
    shutil.copyfile(web / "manifest.webmanifest", out / "manifest.webmanifest")
    write_notices(notices, out / "licenses.txt")

    loaded = [*BUILT, "manifest.webmanifest", *(f"icons/{name}" for name in ICONS)]
    digest = hashlib.sha256((web / "index.html").read_bytes())
    for name in loaded:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    version = digest.hexdigest()[:16]
    # The page shows its download's progress from the files' sizes as they unpack.
    sizes = {name: (out / name).stat().st_size for name in BUILT}
    page = (web / "index.html").read_text(encoding="utf-8")
    page = page.replace("@GARAGE_VERSION@", version).replace("@GARAGE_SIZES@", json.dumps(sizes))
    (out / "index.html").write_text(page, encoding="utf-8")
    worker = (web / "sw.js").read_text(encoding="utf-8")
    # The page asks for the built files under the version, so that no cache, the
    # browser's or the worker's, hands a new page an old build.
    cached = ["./", *(f"{name}?v={version}" for name in BUILT), *loaded[len(BUILT):]]
    worker = worker.replace("@GARAGE_VERSION@", version).replace("@GARAGE_FILES@", json.dumps(cached))
    (out / "sw.js").write_text(worker, encoding="utf-8")

    for path in sorted(out.rglob("*")):
        if path.suffix in COMPRESSED or path.name == "sw.js":
            compress(path)
    print(f"web page {version} staged in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
