#!/usr/bin/env python3
"""Whether each car body keeps its wheels down with its player on the gas: for each
level and each of the 8 bodies, row 1's car in that body (the first of the garage's
row 1 that has it) races with the gas held from "go" or up to a second and a half
later (so that it meets each ramp and crest at other speeds), headless at the fixed
step (`garage run --trace`). A car that lies upside down, or stands stuck, is put back
on its wheels after a moment; the table counts those puts-back over the starts, with
the fastest time from "go" to the finish. For weighing a change to the physics or to
the bodies' handling: at full gas no body should need putting back.

    bench/full_gas_races.py [BUILD_DIR]     (default: build/default)
"""

import concurrent.futures
import pathlib
import re
import sys

from race_bodies import LEVELS, ROOT, bodies, race_trace

COUNTDOWN_FRAMES = 180  # the levels' 3 s countdown at the fixed step of 1/60 s
GAS_DELAYS = range(0, 91, 10)  # frames after "go" that the gas goes down
LIMIT = 90  # seconds of game time a race may take


def race(garage, level, number, delay):
    """(go to finish in seconds or None, puts-back) of row 1's car `number` on the gas."""
    run = race_trace(garage, 1, number, level, [f"frames {COUNTDOWN_FRAMES + delay}", "hold 1 gas", f"seconds {LIMIT}"])
    finish = None
    resets = 0
    for line in run.stdout.splitlines():
        if m := re.fullmatch(r"\d+ finish 1 (\S+)", line):
            finish = float(m[1])
        resets += bool(re.fullmatch(r"\d+ reset 1", line))
    return (finish if run.returncode == 0 else None), resets


def main(argv):
    build = pathlib.Path(argv[1]) if len(argv) > 1 else ROOT / "build/default"
    garage = str(build / "app/garage")
    found = {body: made["first"][1] for body, made in bodies().items()}
    jobs = [(level, body, delay) for body in found for level in LEVELS for delay in GAS_DELAYS]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = dict(zip(jobs, pool.map(lambda job: race(garage, job[0], found[job[1]], job[2]), jobs)))
    print(f"row 1's car on the gas from go to {GAS_DELAYS[-1]} frames after it, {len(GAS_DELAYS)} starts:"
          " the fastest go to finish, seconds, and how often the car was put back on its wheels")
    print(f"{'body':10} {'car':>4} " + " ".join(f"{level:>16}" for level in LEVELS))
    total = 0
    for body, number in found.items():
        cells = []
        for level in LEVELS:
            runs = [results[(level, body, delay)] for delay in GAS_DELAYS]
            times = [time for time, _ in runs if time is not None]
            resets = sum(count for _, count in runs)
            total += resets
            best = f"{min(times):6.2f}" if len(times) == len(runs) else "unfinished"
            cells.append(f"{best:>10} {resets:>2} put")
        print(f"{body:10} {number:>4} " + " ".join(cells))
    print(f"put back on its wheels: {total} times in {len(jobs)} races")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
