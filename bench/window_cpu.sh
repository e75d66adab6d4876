#!/usr/bin/env bash
# The CPU that `garage play` takes idle in the garage, beside a bare SDL2 loop on
# the same renderer at the same pace (frontend/bench/bare_sdl_loop.cpp), each for 5 s
# in a virtual display after a second to settle. The two take turns, round after round,
# so that whatever else the machine does falls on both alike; the figure is the median
# of the rounds' ratios. The budget is 1.3x.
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
  "$@" >/dev/null 2>&1 &
  local pid=$! before after
  sleep "$settle"
  before=$(cpu_of "$pid")
  sleep "$window"
  after=$(cpu_of "$pid")
  kill -TERM "$pid"
  wait "$pid" || true
  echo $((after - before))
}

ratios=()
for round in $(seq "$rounds"); do
  game=$(SDL_AUDIODRIVER=dummy measure "$garage" play)
  lower=$(measure "$bare")
  ratio=$(awk -v g="$game" -v b="$lower" 'BEGIN { printf "%.2f", (b > 0 ? g / b : 999) }')
  ratios+=("$ratio")
  awk -v r="$round" -v g="$game" -v b="$lower" -v hz="$hz" -v w="$window" -v q="$ratio" 'BEGIN {
    printf "round %d: garage %.2f s of CPU in %d s (%.0f%% of a core), bare loop %.2f s (%.0f%%): %.2fx\n",
      r, g / hz, w, 100 * g / hz / w, b / hz, 100 * b / hz / w, q }'
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "median ratio over %d rounds: %.2fx (budget 1.3x)\n", NR, m }'
