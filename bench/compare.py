#!/usr/bin/env python3
"""Turns rounds of garage_bench JSON (and, where given, the peer engine's rounds) into
the figures the budgets name: the median of the rounds with their range, the previous
run's median, the budget and whether it is met. Writes them as JSON and prints a table.

    compare.py --rounds DIR --out FILE [--previous FILE]

DIR holds garage-N.json (garage_bench --benchmark_format=json) and peer-N.txt (the
peer engine's results/round_1.txt of the same round), N from 1.
"""

import argparse
import glob
import json
import os
import re
import statistics
import subprocess
import sys
from datetime import datetime, timezone

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def garage_rows(path):
    """Row name -> the row, with its time in ns under "ns"; the per-row time is the
    CPU time, but for rows that time themselves (a whole process), the real time."""
    with open(path) as f:
        data = json.load(f)
    rows = {}
    for row in data["benchmarks"]:
        if row.get("run_type") == "aggregate" or "error_occurred" in row:
            continue
        scale = UNIT_NS[row.get("time_unit", "ns")]
        manual = row["name"].endswith("/manual_time")
        name = re.sub(r"(/iterations:\d+)?(/manual_time)?$", "", row["name"])
        row["ns"] = (row["real_time"] if manual else row["cpu_time"]) * scale
        rows[name] = row
        # A row of a shipped scene by build index is also known by the scene's name.
        if row.get("label") and re.search(r"/\d+$", name):
            rows[re.sub(r"/\d+$", "/" + row["label"], name)] = row
    return rows


def peer_values(path):
    """The peer engine's RESULT lines, as summarize.py reads them: KEY.FIELD -> value
    (the median where a round repeats a line)."""
    values = {}
    with open(path) as f:
        for line in f:
            if not line.startswith("RESULT "):
                continue
            parts = line.split()
            if parts[1] == "gbench":
                continue
            for pair in parts[2:]:
                key, _, text = pair.partition("=")
                try:
                    value = float(text)
                except ValueError:
                    continue
                values.setdefault(f"{parts[1]}.{key}", []).append(value)
    return {k: statistics.median(v) for k, v in values.items()}


def ns(name, per=1.0):
    """The row's time, in ns over `per` (1e3 for µs, 1e6 for ms)."""
    return lambda rows: rows[name]["ns"] / per if name in rows else None


def counter(name, field):
    return lambda rows: rows[name][field] if name in rows and field in rows[name] else None


def ratio(top, bottom):
    def value(rows):
        if top in rows and bottom in rows and rows[bottom]["ns"] > 0:
            return rows[top]["ns"] / rows[bottom]["ns"]
        return None

    return value


def growth(family):
    """Cost per object at 10,000 objects over the cost per object at 1,000: about 1
    when the cost grows linearly."""
    whole = ratio(f"{family}/10000", f"{family}/1000")
    return lambda rows: whole(rows) / 10 if whole(rows) is not None else None


def most_heap_allocations(rows):
    # Frame rows only: a load's allocations are counted beside it, and are no fault.
    counts = [row["heap_allocs"] for name, row in rows.items() if "Frame" in name and "heap_allocs" in row]
    return max(counts) if counts else None


def peer(key, scale=1.0):
    return lambda values: values[key] * scale if key in values else None


def peer_sum(keys, scale=1.0):
    return lambda values: sum(values[k] for k in keys) * scale if all(k in values for k in keys) else None


def peer_rate(key):
    return lambda values: 1e6 / values[key] if values.get(key) else None


# (figure, unit, how garage's value is read, comparison, budget, how the peer's is read)
FIGURES = [
    ("garage frame hook ÷ bare loop, same run", "×", ratio("BM_GarageFrameHook", "BM_BareLoopThroughObjects"),
     "<=", 1.5, None),
    ("garage frame hook", "ns", ns("BM_GarageFrameHook"), None, None, peer("srv_micro_array.us_per_iter", 1e3)),
    ("bare loop through the objects", "ns", ns("BM_BareLoopThroughObjects"), None, None, None),
    ("the 160 stores, contiguous", "ns", ns("BM_BareStoresOfAGarageFrame"), None, None, None),
    ("whole menu frame (shipped m)", "ns", ns("BM_ShippedMenuFrame"), "<=", 150,
     peer("srv_array.mean_frame_us", 1e3)),
    ("heap allocations per frame, most of any frame row", "", most_heap_allocations, "<=", 0, None),
]
for scene in ("m", "level1", "level2", "level3"):
    level = scene != "m"  # the budgets are for the levels; the menu's rows stand beside them
    first_level = scene == "level1"  # the peer engine's level is the size of level1
    FIGURES += [
        (f"{scene} from its files", "µs", ns(f"BM_ShippedSceneFromFiles/{scene}", 1e3), "<=" if level else None,
         300, peer("srv_level.reload_uncached_mean_us") if first_level else None),
        (f"{scene} re-created from memory", "µs", ns(f"BM_ShippedSceneRecreated/{scene}", 1e3),
         "<=" if level else None, 20,
         peer_sum(["srv_level.inst_plus_ready_mean_us", "srv_level.free_mean_us"]) if first_level else None),
        (f"{scene} frame", "ns", ns(f"BM_ShippedSceneFrame/{scene}"), None, None, None),
    ]
FIGURES += [
    ("garage run: menu frames per second", "/s", counter("BM_GarageRun2MMenuFrames", "frames_per_second"), ">=",
     4e6, peer_rate("srv_array.mean_frame_us")),
    ("garage run: peak resident memory, 2 M frames", "kB", counter("BM_GarageRun2MMenuFrames", "max_rss_kB"), "<=",
     6144, peer("srv_array_rss.max_rss_kb")),
    ("garage run: peak resident memory, first frame", "kB", counter("BM_GarageRunStartToFirstFrame", "max_rss_kB"),
     "<=", 6144, None),
    ("garage run: start to first frame", "ms", ns("BM_GarageRunStartToFirstFrame", 1e6), "<=", 4,
     peer("srv_startup_exit.wall_to_exit_ms")),
    ("garage --help", "ms", ns("BM_GarageHelp", 1e6), None, None, None),
    ("a process that does nothing (/bin/true), the floor of the rows above", "ms", ns("BM_ProcessFloorTrue", 1e6),
     None, None, None),
]
for family, what in (("BM_EngineFrame", "frame"), ("BM_CreateSceneFirstTime", "first creation"),
                     ("BM_CreateSceneFromDef", "reload"), ("BM_LoadContentFolder", "content load")):
    FIGURES.append((f"growth of {what}, per object 10,000 ÷ 1,000", "×", growth(family), "<=", 1.5, None))


def met(value, comparison, budget):
    if comparison is None or value is None:
        return None
    return value <= budget if comparison == "<=" else value >= budget


def summarise(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "rounds": len(values)}


def text(value, unit):
    if value is None:
        return "—"
    if unit == "/s":
        return f"{value / 1e6:.2f} M/s"
    if unit == "kB":
        return f"{value / 1024:.1f} MB"
    if abs(value) >= 100 or value == 0:
        return f"{value:.0f} {unit}".strip()
    return f"{value:.3g} {unit}".strip()


def commit():
    try:
        return subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--previous")
    args = parser.parse_args()

    garage_files = sorted(glob.glob(os.path.join(args.rounds, "garage-*.json")),
                          key=lambda p: int(re.findall(r"\d+", os.path.basename(p))[0]))
    if not garage_files:
        sys.exit(f"compare.py: no garage-N.json in {args.rounds}")
    garage_rounds = [garage_rows(p) for p in garage_files]
    peer_rounds = [peer_values(p) for p in sorted(glob.glob(os.path.join(args.rounds, "peer-*.txt")))]

    previous = {}
    if args.previous and os.path.exists(args.previous):
        with open(args.previous) as f:
            previous = json.load(f).get("figures", {})

    figures = {}
    for name, unit, read, comparison, budget, read_peer in FIGURES:
        garage = summarise([read(rows) for rows in garage_rounds])
        if garage is None:
            continue
        figure = {"unit": unit, **garage}
        if comparison is not None and budget is not None:
            figure.update(budget=budget, comparison=comparison, met=met(garage["median"], comparison, budget))
        if read_peer is not None:
            peer_figure = summarise([read_peer(values) for values in peer_rounds])
            if peer_figure is not None:
                figure["peer"] = peer_figure
        figures[name] = figure

    result = {"date": datetime.now(timezone.utc).isoformat(timespec="seconds"), "commit": commit(),
              "rounds": len(garage_rounds), "peer_rounds": len(peer_rounds), "figures": figures}
    with open(args.out, "w") as f:
        json.dump(result, f, indent=1)

    header = ("figure", "median", "range", "previous", "peer engine", "budget", "")
    lines = [header]
    for name, figure in figures.items():
        unit = figure["unit"]
        before = previous.get(name, {}).get("median")
        budget = f"{figure['comparison']} {text(figure['budget'], unit)}" if "budget" in figure else ""
        verdict = {True: "met", False: "NOT MET", None: ""}[figure.get("met")]
        peer_text = text(figure["peer"]["median"], unit) if "peer" in figure else ""
        lines.append((name, text(figure["median"], unit),
                      f"{text(figure['min'], unit)} – {text(figure['max'], unit)}", text(before, unit), peer_text,
                      budget, verdict))
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    print(f"{len(garage_rounds)} rounds of garage, {len(peer_rounds)} of the peer engine, commit {result['commit']}")
    for line in lines:
        print("  ".join(cell.ljust(width) for cell, width in zip(line, widths)).rstrip())
    missing = [name for name, *_ in FIGURES if name not in figures]
    if missing:
        print("no row in this run for: " + "; ".join(missing))


if __name__ == "__main__":
    main()
