#!/usr/bin/env bash
# The race beside the peer engine's, interleaved (one round of each in turn, so that a
# busy machine slows both alike): garage's race frame and physics step
# (bench/race_bench.cpp, release build) against the same race in the peer engine
# (bench/peer_race: level1's ground and its two default cars, read from content/),
# run headless the peer kit's way, one physics step per main-loop iteration. The
# peer's step is its race iteration less its empty one. Prints each round and the
# medians with the ratio.
#
# godot3-server is the peer's debug build (with its tools); its release build,
# godot3-runner, draws, so it runs under Xvfb and its step is timed from one physics
# step to the next within a main-loop iteration of six (bench/peer_race/Race.gd),
# less the same in an empty world. The server is timed that way too, as a cross-check.
#
#   bench/race_peer.sh [ROUNDS]   (default 5; needs godot3-server, and for the release
#                                  build godot3-runner and Xvfb: see the peer kit's README)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
command -v godot3-server >/dev/null || { echo "bench/race_peer.sh: needs godot3-server (apt-get install godot3-server)" >&2; exit 2; }

cmake --preset release >/dev/null
cmake --build --preset release -j "${GARAGE_BUILD_JOBS:-6}" --target garage_bench >/dev/null

# The peer writes its settings and caches beside a copy of the project.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r bench/peer_race "$work/project"
export XDG_DATA_HOME=$work/xdg/data XDG_CONFIG_HOME=$work/xdg/config XDG_CACHE_HOME=$work/xdg/cache LANG=C.UTF-8
peer() {  # mode -> microseconds per iteration
  timeout 120 godot3-server --path "$work/project" --fixed-fps 60 -- content="$PWD/content" mode="$1" frames=900 2>/dev/null |
    sed -n 's/^RESULT [a-z]* frame_us=\([0-9.]*\).*/\1/p'
}
peer_steps() {  # program mode -> microseconds from one physics step to the next (900 steps)
  timeout 120 "$1" --path "$work/project" --fixed-fps 10 --audio-driver Dummy -- content="$PWD/content" mode="$2" \
    frames=150 warm=10 2>/dev/null | sed -n 's/^RESULT .* step_us=\([0-9.]*\).*/\1/p'
}
runner=false
if command -v godot3-runner >/dev/null && command -v Xvfb >/dev/null; then
  export DISPLAY=:$((100 + $$ % 400))  # a display of its own: another Xvfb may hold a fixed number
  Xvfb "$DISPLAY" -screen 0 640x360x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb"; rm -rf "$work"' EXIT
  sleep 1
  runner=true
fi
ours() {  # benchmark -> microseconds (real time)
  build/release/bench/garage_bench --benchmark_filter="^$1\$" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$1\"" '$1 == name { printf "%.3f\n", $3 / 1000 }'
}

: >"$work/rounds.tsv"
for r in $(seq 1 "$rounds"); do
  frame=$(ours BM_RaceFrame)
  step=$(ours BM_RacePhysicsStep)
  race=$(peer race)
  empty=$(peer empty)
  server_race=$(peer_steps godot3-server race)
  server_empty=$(peer_steps godot3-server empty)
  runner_race=nan runner_empty=nan
  if $runner; then
    runner_race=$(peer_steps godot3-runner race)
    runner_empty=$(peer_steps godot3-runner empty)
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$frame" "$step" "$race" "$empty" "$server_race" "$server_empty" \
    "$runner_race" "$runner_empty" >>"$work/rounds.tsv"
  echo "round $r: garage race frame $frame us, physics step $step us; peer race iteration $race us, empty $empty us;" \
    "step to step: server $server_race us (empty $server_empty), runner $runner_race us (empty $runner_empty)"
done

python3 - "$work/rounds.tsv" <<'PY'
import math, statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
frame, step, race, empty = (statistics.median(r[i] for r in rows) for i in range(4))
peer_step = statistics.median(r[2] - r[3] for r in rows)
print(f"medians of {len(rows)} rounds: garage race frame {frame:.2f} us (budget 20), physics step {step:.2f} us;"
      f" peer step {peer_step:.2f} us (debug server: race {race:.2f} less empty {empty:.2f});"
      f" peer step / garage race frame = {peer_step / frame:.1f}x (budget 10x)")
for name, at in (("debug server", 4), ("release runner", 6)):
    if any(math.isnan(r[at]) for r in rows):
        continue
    peer = statistics.median(r[at] - r[at + 1] for r in rows)
    print(f"  step to step, {name}: {peer:.2f} us less empty"
          f" (race {statistics.median(r[at] for r in rows):.2f}, empty {statistics.median(r[at + 1] for r in rows):.2f});"
          f" / garage race frame = {peer / frame:.1f}x")
PY
