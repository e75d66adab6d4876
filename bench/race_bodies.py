"""What the race scripts in bench/ share: the 8 car bodies as content ships them, and a
headless race by a `garage run --trace` script."""

import json
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = ("level1", "level2", "level3")


def bodies():
    """Body name -> {"first": {row: the row's first car number in it}, "fields": its Vehicle
    fields}, in row 1's order."""
    prefabs = json.loads((ROOT / "content/prefabs/vehicles.json").read_text())["prefabs"]
    found = {}
    for row in (1, 2):
        for number in range(1, 41):
            components = prefabs[f"row{row}-{number:02d}"]["components"]
            art = next(c for c in components if c["class"] == "Art")["fields"]["drawing"]
            body = pathlib.Path(art).stem.split("-")[0]
            fields = next(c for c in components if c["class"] == "Vehicle")["fields"]
            found.setdefault(body, {"first": {}, "fields": fields})["first"].setdefault(row, number)
    return found


def race_trace(garage, row, number, level, then):
    """The finished run of a script that picks car `number` of `row` in the garage, opens
    `level` and goes on with the lines `then`."""
    script = ["start", "frames 1", *[f"click Row{row}Up"] * (number - 1), "frames 1",
              f"click {level.capitalize()}", *then]
    return subprocess.run([garage, "run", "--trace", "-"], input="\n".join(script) + "\n", capture_output=True,
                          text=True, timeout=600)
