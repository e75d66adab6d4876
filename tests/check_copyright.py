#!/usr/bin/env python3
"""The package's copyright file (data/debian/copyright) holds together as Debian's
machine-readable format asks: a header with Format, each Files stanza with its
Copyright and License, every licence a stanza names given its text (in the stanza
or in a License stanza of its own), and no licence text that nothing names. lintian
reads a package's copyright file only as text, so it would let a missing licence
text through.

    check_copyright.py [FILE]   (default data/debian/copyright, from the source root)
"""

import re
import sys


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


def problems(text):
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
    return found


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "data/debian/copyright"
    with open(path, encoding="utf-8") as f:
        found = problems(f.read())
    for problem in found:
        print(f"{path}: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
