#!/usr/bin/env bash
# The CPU that the window takes, beside a bare SDL2 loop on the same renderer at the
# same pace (frontend/bench/bare_sdl_loop.cpp), each for 5 s in a virtual display
# after it settles:
#   garage   `garage play` idle in the garage, beside the loop that only clears and
#            presents; the budget is 1.3x;
#   race     a race being driven (`garage run --window bench/race_window.garage`, from
#            4 s in, past the countdown), beside the loop drawing the same shapes as a
#            race frame straight into the window (`--race`), and the same again drawn
#            into a texture first (`--race --texture`); the budget is 1.5x of the first.
# They take turns, round after round, so that whatever else the machine does falls on
# all alike; each figure is the median of the rounds' ratios.
#
#   bench/window_cpu.sh [BUILD_DIR [ROUNDS]]      (default: build/default, 5 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default} rounds=${2:-5}
garage=$build/app/garage bare=$build/bench/bare_sdl_loop
for program in "$garage" "$bare"; do
  [ -x "$program" ] || { echo "window_cpu: build $program first" >&2; exit 2; }
done
if [ -z "${WINDOW_CPU_INSIDE:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "window_cpu: needs xvfb-run (scripts/setup.sh installs it)" >&2; exit 2; }
  WINDOW_CPU_INSIDE=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

settle=1 window=5
hz=$(getconf CLK_TCK)
# CPU ticks (user + system) the process has used so far.
cpu_of() {
  local fields
  read -r -a fields <"/proc/$1/stat"
  # Fields 14 and 15 (utime, stime), counted from 1, after the command name in brackets.
  echo $((fields[13] + fields[14]))
}

measure() {
  local wait=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$! before after
  sleep "$wait"
  before=$(cpu_of "$pid")
  sleep "$window"
  after=$(cpu_of "$pid")
  kill -TERM "$pid"
  wait "$pid" || true
  echo $((after - before))
}

percent() {
  awk -v t="$1" -v hz="$hz" -v w="$window" 'BEGIN { printf "%.0f%%", 100 * t / hz / w }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 999) }'
}
median() {
  printf '%s\n' "$@" | sort -n | awk '{ r[NR] = $1 } END { m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2; printf "%.2f", m }'
}

garage_ratios=() race_ratios=() texture_ratios=()
race_settle=4
for round in $(seq "$rounds"); do
  game=$(SDL_AUDIODRIVER=dummy measure "$settle" "$garage" play)
  lower=$(measure "$settle" "$bare")
  race=$(SDL_AUDIODRIVER=dummy measure "$race_settle" "$garage" run --window bench/race_window.garage)
  shapes=$(measure "$settle" "$bare" --race)
  texture=$(measure "$settle" "$bare" --race --texture)
  garage_ratios+=("$(ratio "$game" "$lower")") race_ratios+=("$(ratio "$race" "$shapes")")
  texture_ratios+=("$(ratio "$texture" "$shapes")")
  echo "round $round: garage idle $(percent "$game") of a core, bare loop $(percent "$lower"): $(ratio "$game" "$lower")x;" \
    "race $(percent "$race"), its shapes straight to the window $(percent "$shapes"): $(ratio "$race" "$shapes")x," \
    "through a texture $(percent "$texture")"
done
echo "median over $rounds rounds: garage idle $(median "${garage_ratios[@]}")x the bare loop (budget 1.3x);" \
  "race $(median "${race_ratios[@]}")x its shapes drawn straight (budget 1.5x);" \
  "the shapes through a texture $(median "${texture_ratios[@]}")x"
