#!/usr/bin/env python3
"""tests/check_copyright.py passes a sound copyright file and names the fault in each
broken one below. The libraries are judged where this machine has their headers, as
the build finds them (CLI11's: scripts/setup.sh installs them)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_copyright import problems  # noqa: E402

HEADER = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
EXPAT = "License: Expat\n Permission is hereby granted.\n"
APACHE = "License: Apache-2.0\n On Debian systems, see /usr/share/common-licenses/Apache-2.0.\n"
SOUND = (HEADER + "Files: *\nCopyright: 2026 Us\nLicense: Expat\n\n"
         "Files: lib/*\nCopyright: 2020 Them\nLicense: Expat or Apache-2.0\n\n"
         "Files: vendor/*\nCopyright: 2019 Others\nLicense: Zlib\n The text, in the stanza.\n\n"
         "Files: /usr/include/CLI/*\nCopyright: 2017 Someone\nLicense: Expat\n\n" + EXPAT + "\n" + APACHE)
# A header-only library, a shared one and the C library's.
LIBRARIES = ["CLI/*", "SDL*", "unistd.h"]

CLI_STANZA = "Files: /usr/include/CLI/*\nCopyright: 2017 Someone\nLicense: Expat\n\n"

# name, file, the libraries the programs may include, what the refusal says
CASES = [
    ("a choice of licences without one's text", SOUND.replace(APACHE, ""), LIBRARIES,
     "no text for the licence Apache-2.0"),
    ("a licence text nothing names", SOUND.replace("Expat or Apache-2.0", "Expat"), LIBRARIES,
     "the text of Apache-2.0 is named by no Files stanza"),
    ("a Files stanza without its copyright", SOUND.replace("Copyright: 2020 Them\n", ""), LIBRARIES,
     "(Files: lib/*) has no Copyright"),
    ("a licence stanza with a name only", SOUND.replace(APACHE, "License: Apache-2.0\n"), LIBRARIES,
     "(License: Apache-2.0) has no text"),
    ("a text given twice", SOUND + "\n" + EXPAT, LIBRARIES, "the text of Expat is given twice"),
    ("no Format in the header", SOUND.replace("Format:", "Formats:"), LIBRARIES,
     "the first stanza has no Format field"),
    ("a line that is no field", SOUND.replace("Copyright: 2026 Us\n", "Copyright 2026 Us\n"), LIBRARIES,
     "not a field"),
    ("a library compiled in, left to the catch-all stanza", SOUND.replace(CLI_STANZA, ""), LIBRARIES,
     "no Files stanza covers CLI/*"),
    ("a library whose headers are nowhere", SOUND, LIBRARIES + ["nowhere/*"],
     "the headers of nowhere/* are in none of"),
]


def main():
    failed = 0
    if problems(SOUND, LIBRARIES):
        print(f"FAIL: a sound file is refused: {problems(SOUND, LIBRARIES)}")
        failed = 1
    for name, text, libraries, expected in CASES:
        found = problems(text, libraries)
        if not any(expected in problem for problem in found):
            print(f"FAIL: {name}: expected {expected!r}, found {found}")
            failed = 1
        else:
            print(f"ok: {name}")
    return failed


if __name__ == "__main__":
    sys.exit(main())
