#!/usr/bin/env python3
"""tests/check_copyright.py passes a sound copyright file and names the fault in each
broken one below."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_copyright import problems  # noqa: E402

HEADER = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
EXPAT = "License: Expat\n Permission is hereby granted.\n"
APACHE = "License: Apache-2.0\n On Debian systems, see /usr/share/common-licenses/Apache-2.0.\n"
SOUND = (HEADER + "Files: *\nCopyright: 2026 Us\nLicense: Expat\n\n"
         "Files: lib/*\nCopyright: 2020 Them\nLicense: Expat or Apache-2.0\n\n"
         "Files: vendor/*\nCopyright: 2019 Others\nLicense: Zlib\n The text, in the stanza.\n\n" + EXPAT + "\n" + APACHE)

CASES = [
    ("a choice of licences without one's text", SOUND.replace(APACHE, ""), "no text for the licence Apache-2.0"),
    ("a licence text nothing names", SOUND.replace("Expat or Apache-2.0", "Expat"),
     "the text of Apache-2.0 is named by no Files stanza"),
    ("a Files stanza without its copyright", SOUND.replace("Copyright: 2020 Them\n", ""),
     "(Files: lib/*) has no Copyright"),
    ("a licence stanza with a name only", SOUND.replace(APACHE, "License: Apache-2.0\n"),
     "(License: Apache-2.0) has no text"),
    ("a text given twice", SOUND + "\n" + EXPAT, "the text of Expat is given twice"),
    ("no Format in the header", SOUND.replace("Format:", "Formats:"), "the first stanza has no Format field"),
    ("a line that is no field", SOUND.replace("Copyright: 2026 Us\n", "Copyright 2026 Us\n"), "not a field"),
]


def main():
    failed = 0
    if problems(SOUND):
        print(f"FAIL: a sound file is refused: {problems(SOUND)}")
        failed = 1
    for name, text, expected in CASES:
        found = problems(text)
        if not any(expected in problem for problem in found):
            print(f"FAIL: {name}: expected {expected!r}, found {found}")
            failed = 1
        else:
            print(f"ok: {name}")
    return failed


if __name__ == "__main__":
    sys.exit(main())
