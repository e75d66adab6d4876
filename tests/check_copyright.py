#!/usr/bin/env python3
"""The package's copyright file (data/debian/copyright) holds together as Debian's
machine-readable format asks: a header with Format, each Files stanza with its
Copyright and License, every licence a stanza names given its text (in the stanza
or in a License stanza of its own), and no licence text that nothing names. lintian
reads a package's copyright file only as text, so it would let a missing licence
text through.

And it covers every library the shipped programs may include (the libraries that
tests/check_layers.py allows engine/src/, frontend/ and app/): each has a Files
stanza of its own for its headers, unless NOT_COMPILED_IN says why its code is not
in the programs.

    check_copyright.py [FILE]   (default data/debian/copyright, from the source root)
"""

import fnmatch
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import LIBRARIES  # noqa: E402

SHIPPED_AREAS = ("engine/src", "frontend", "app")
# Where the build takes the libraries' headers from.
LIBRARY_ROOTS = (".cache/box2d/box2d-2.4.1/include/", "/usr/include/")
# Headers whose code stays out of the programs, with why.
NOT_COMPILED_IN = {
    "SDL*": "a shared library the package depends on",
    "png.h": "a shared library the package depends on",
    "fontconfig/*": "a shared library the package depends on",
    "emscripten.h": "the web page's, not in the package",
    "TargetConditionals.h": "Apple's, not in the package",
    "sanitizer/asan_interface.h": "sanitized builds only",
}
SYSTEM = re.compile(r"^(unistd|fcntl|spawn|malloc|dlfcn)\.h$|^(sys|linux)/")  # the C library's and the kernel's


def stanzas(text):
    """The file's stanzas, each a dict of field (lower case) -> its lines."""
    result = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields = {}
        name = None
        for line in block.split("\n"):
            if line[:1] in (" ", "\t") and name is not None:
                fields[name].append(line.strip())
                continue
            key, colon, value = line.partition(":")
            if not colon or not key or " " in key:
                raise ValueError(f"not a field: {line!r}")
            name = key.lower()
            fields[name] = [value.strip()]
        result.append(fields)
    return result


def licence_names(expression):
    """The licences an expression such as "Expat or Apache-2.0" names."""
    return set(re.split(r",?\s+(?:or|and)\s+", expression.strip()))


def covering_stanza(files_stanzas, path):
    """The Files stanza that applies to a path: the last one matching it."""
    applying = None
    for stanza in files_stanzas:
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in " ".join(stanza["files"]).split()):
            applying = stanza
    return applying


def header_path(library):
    """A header of the library where the build finds it, or None."""
    top = library.split("/")[0]
    for root in LIBRARY_ROOTS:
        if os.path.exists(root + top):
            return root + library.replace("*", "x.h")
    return None


def uncovered_libraries(files_stanzas, libraries):
    """The library patterns that no Files stanza of their own covers."""
    found = []
    for library in libraries:
        if library in NOT_COMPILED_IN or SYSTEM.search(library):
            continue
        path = header_path(library)
        if path is None:
            found.append(f"the headers of {library} are in none of {', '.join(LIBRARY_ROOTS)}")
            continue
        stanza = covering_stanza(files_stanzas, path)
        if stanza is None or stanza["files"] == ["*"]:
            found.append(f"no Files stanza covers {library} ({path}), which the shipped programs may include")
    return found


def shipped_libraries():
    return sorted({pattern for area in SHIPPED_AREAS for pattern, _ in LIBRARIES[area]})


def problems(text, libraries=()):
    try:
        header, *rest = stanzas(text)
    except ValueError as error:
        return [str(error)]
    found = []
    if "format" not in header:
        found.append("the first stanza has no Format field")
    named = set()
    texts = []
    for number, stanza in enumerate(rest, start=2):
        if "files" in stanza:
            for field in ("copyright", "license"):
                if field not in stanza or not stanza[field][0]:
                    found.append(f"stanza {number} (Files: {stanza['files'][0]}) has no {field.capitalize()}")
            if "license" in stanza and len(stanza["license"]) == 1:
                named |= licence_names(stanza["license"][0])
        elif "license" in stanza:
            name = stanza["license"][0]
            if len(stanza["license"]) == 1:
                found.append(f"stanza {number} (License: {name}) has no text")
            texts.append(name)
        else:
            found.append(f"stanza {number} is neither a Files nor a License stanza")
    for name in sorted(named - set(texts)):
        found.append(f"no text for the licence {name}")
    for name in sorted(set(texts) - named):
        found.append(f"the text of {name} is named by no Files stanza")
    for name in sorted({name for name in texts if texts.count(name) > 1}):
        found.append(f"the text of {name} is given twice")
    found += uncovered_libraries([stanza for stanza in rest if "files" in stanza], libraries)
    return found


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "data/debian/copyright"
    with open(path, encoding="utf-8") as f:
        found = problems(f.read(), shipped_libraries())
    for problem in found:
        print(f"{path}: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
