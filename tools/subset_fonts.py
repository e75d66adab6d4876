#!/usr/bin/env python3
"""Cuts the web page's fonts down to the characters the game can show.

    tools/subset_fonts.py CONTENT_DIR OUT_DIR FONT...

Writes OUT_DIR/NAME for each FONT: the glyphs of every text in the content's
strings tables and scenes (labels, and what the front end draws from the tables),
and of printable ASCII, which numbers, counters and error messages use. The rest
of the faces (thousands of glyphs a player never sees) stays off the wire.
"""

import json
import pathlib
import sys

from fontTools import subset

# Numbers, counters ("4 / 40") and problems the page reports are made at run time.
ALWAYS = {chr(c) for c in range(0x20, 0x7F)}


def texts(value):
    """Every string in a JSON value."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for member in value.values():
            yield from texts(member)
    elif isinstance(value, list):
        for member in value:
            yield from texts(member)


def characters(content):
    """The characters of the strings tables and of every scene and prefab file."""
    found = set(ALWAYS)
    for folder in ("strings", "scenes", "prefabs"):
        for path in sorted((content / folder).glob("*.json")):
            for text in texts(json.loads(path.read_text(encoding="utf-8"))):
                found.update(text)
    return found


def main(argv):
    if len(argv) < 4:
        sys.exit(f"usage: {argv[0]} CONTENT_DIR OUT_DIR FONT...")
    content, out = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    wanted = "".join(sorted(characters(content)))
    options = subset.Options()
    options.layout_features = ["kern", "liga"]  # what SDL_ttf uses of the tables
    options.name_IDs = ["*"]  # the faces' names and licence stay with them
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a build stamp of the font editor, not needed to draw
    for font_path in map(pathlib.Path, argv[3:]):
        font = subset.load_font(str(font_path), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=wanted)
        subsetter.subset(font)
        subset.save_font(font, str(out / font_path.name), options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
