#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz harness under OUT/<harness>/, from the
shipped content, the examples and the test data: scene and prefab files, whole
content folders (as the content-folder harness reads them), scripts, and field texts.

  python3 fuzz/make_seeds.py build/fuzz/seeds
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def write(out, harness, name, data):
    folder = out / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def seed_name(path):
    return str(path.relative_to(ROOT)).replace("/", "_")


def pack(folder):
    """A content folder as one text: each file led by a line "@@ PATH"."""
    parts = []
    for file in sorted(p for p in folder.rglob("*") if p.is_file()):
        text = file.read_bytes()
        if not text.endswith(b"\n"):
            text += b"\n"
        parts.append(b"@@ " + str(file.relative_to(folder)).encode() + b"\n" + text)
    return b"".join(parts)


def main(out):
    out = pathlib.Path(out)
    scene_files = [*ROOT.glob("content/scenes/*.json"), *ROOT.glob("content/prefabs/*.json"),
                   *ROOT.glob("examples/*/scenes/*.json"), *ROOT.glob("tests/data/**/scenes/*.json")]
    for path in scene_files:
        write(out, "scene_file", seed_name(path), path.read_bytes())

    folders = [ROOT / "content", *(p.parent for p in ROOT.glob("examples/*/build.json")),
               *(p.parent for p in ROOT.glob("tests/data/**/build.json"))]
    for folder in folders:
        write(out, "content_folder", seed_name(folder) or "content", pack(folder))

    scripts = [*ROOT.glob("tests/scripts/*.garage"), ROOT / "scripts/visit.garage", *ROOT.glob("examples/*/*.garage")]
    for path in scripts:
        write(out, "script", seed_name(path), path.read_bytes())

    # The first byte picks the kind: bool, int, float, colour, clip list (names cut at \x1f).
    fields = {"bool": b"\x00true", "int": b"\x01-2147483648", "float": b"\x020.3", "float_exponent": b"\x021e-05",
              "color": b"\x031 0 0.5 1", "clips": b"\x04sun rise\x1fdawn, dusk\x1f\"quoted\" \\\x1f\x1fnone"}
    for name, data in fields.items():
        write(out, "field_text", name, data)


if __name__ == "__main__":
    main(sys.argv[1])
