#!/usr/bin/env python3
"""How long the computer takes to drive each level in each car body, and what each
body is made of: for the closing notes and for weighing a change to the physics.

For each level and each of the 8 bodies, row 2's car in that body (the first of the
garage's row 2 that has it) is left to the computer while row 1's car stands idle,
headless at the fixed step (`garage run --trace`); the time is from the countdown's
first number to the computer's car crossing the finish line, in game time, and the
time from "go" that the race reports beside it. Then each body's handling figures,
as content/prefabs/vehicles.json ships them.

    bench/computer_race_times.py [BUILD_DIR]     (default: build/default)
"""

import pathlib
import re
import sys

from race_bodies import LEVELS, ROOT, bodies, race_trace

FRAME = 1 / 60  # the fixed step of a headless run
LIMIT = 120  # seconds of game time a race may take before it counts as not finished


def race(garage, level, number):
    """(countdown to finish, go to finish) of row 2's car `number`, in seconds; None if it does not finish."""
    run = race_trace(garage, 2, number, level, [f"seconds {LIMIT}"])
    countdown = finish = None
    for line in run.stdout.splitlines():
        if countdown is None and re.fullmatch(r"\d+ countdown 3", line):
            countdown = int(line.split()[0])
        if m := re.fullmatch(r"(\d+) finish 2 (\S+)", line):
            finish = (int(m[1]), float(m[2]))
    if run.returncode != 0 or countdown is None or finish is None:
        return None
    return (finish[0] - countdown) * FRAME, finish[1]


def main(argv):
    build = pathlib.Path(argv[1]) if len(argv) > 1 else ROOT / "build/default"
    garage = str(build / "app/garage")
    found = bodies()
    print("countdown to finish (go to finish), seconds: row 2's car driven by the computer, row 1's idle")
    print(f"{'body':10} {'car':>4} " + " ".join(f"{level:>15}" for level in LEVELS))
    for body, made in found.items():
        number = made["first"][2]
        cells = []
        for level in LEVELS:
            times = race(garage, level, number)
            cells.append(f"{times[0]:6.2f} ({times[1]:5.2f})" if times else f"{'not finished':>15}")
        print(f"{body:10} {number:>4} " + " ".join(cells))
    print()
    print("handling as shipped: mass kg, torque N m on each wheel, top speed m/s, grip, spring Hz, damping, length m")
    for body, made in found.items():
        v = made["fields"]
        print(f"{body:10} {v['mass']:>6} {v['torque']:>6} {v['topSpeed']:>4} {v['grip']:>5} "
              f"{v['springHz']:>4} {v['damping']:>4} {v['chassisWidth']:>4}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
