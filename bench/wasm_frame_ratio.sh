#!/usr/bin/env bash
# A menu frame of the WebAssembly build under node beside the native one. Each runs
# `garage run` of a script of a million menu frames and of one of none, in turn,
# ROUNDS times over, so that a busy machine slows both alike; a frame is the median
# difference over a million. The budget is 3x.
#
#   bench/wasm_frame_ratio.sh [ROUNDS]   (default 5; after building the default and wasm presets)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
native=build/default/app/garage wasm=build/wasm/app/garage
for program in "$native" "$wasm"; do
  [ -x "$program" ] || { echo "wasm_frame_ratio: build $program first" >&2; exit 2; }
done
exec python3 - "$rounds" "$native" "$wasm" <<'PYTHON'
import os, statistics, subprocess, sys, tempfile, time

rounds, programs = int(sys.argv[1]), sys.argv[2:]
frames = {program: [] for program in programs}
with tempfile.TemporaryDirectory() as folder:
    million, none = os.path.join(folder, "million.garage"), os.path.join(folder, "none.garage")
    open(million, "w").write("start\nframes 1000000\n")
    open(none, "w").write("start\n")

    def seconds(program, script):
        start = time.perf_counter()
        subprocess.run([program, "run", script], check=True, stdout=subprocess.DEVNULL)
        return time.perf_counter() - start

    for _ in range(rounds):
        for program in programs:
            frames[program].append((seconds(program, million) - seconds(program, none)) / 1e6)
native, wasm = (statistics.median(frames[program]) * 1e9 for program in programs)
print(f"menu frame: native {native:.0f} ns, wasm under node {wasm:.0f} ns, ratio {wasm / native:.2f} (budget 3)")
PYTHON
