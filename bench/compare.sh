#!/usr/bin/env bash
# Runs the benchmark suite in rounds, optionally interleaved with the peer engine (one
# round of each in turn, so that a busy machine slows both alike), writes the figures
# as JSON and prints each beside the previous run's and its budget.
#
#   bench/compare.sh [--rounds N] [--peer DIR] [--filter REGEX] [--results DIR]
#
#   --rounds N     rounds of each (default 5); a figure is the median of its rounds
#   --peer DIR     the peer engine's folder (its README): it runs from a copy
#   --filter RE    only the benchmark rows matching RE (a quick look, not a record)
#   --results DIR  where runs are kept (default build/bench-results): each run's
#                  rounds in a folder of its own, its figures in figures.json there,
#                  and latest.json, the previous run to compare with
#
# The benchmarks are built with the release preset, as a packager builds garage.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
peer=""
filter=""
results=build/bench-results
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --peer) peer=$(cd "$2" && pwd); shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --results) results=$2; shift 2 ;;
    *) echo "bench/compare.sh: unknown option $1 (see the top of this file)" >&2; exit 2 ;;
  esac
done

cmake --preset release >/dev/null
cmake --build --preset release -j "${GARAGE_BUILD_JOBS:-6}" --target garage_bench garage >/dev/null

run="$results/$(date -u +%Y%m%dT%H%M%SZ)"
mkdir -p "$run"
if [ -n "$peer" ]; then
  peer_copy=$(mktemp -d)
  trap 'rm -rf "$peer_copy"' EXIT
  cp -r "$peer/." "$peer_copy"
fi

for r in $(seq 1 "$rounds"); do
  echo "round $r of $rounds: garage" >&2
  build/release/bench/garage_bench --benchmark_format=json ${filter:+--benchmark_filter="$filter"} \
    >"$run/garage-$r.json"
  if [ -n "$peer" ]; then
    echo "round $r of $rounds: peer engine" >&2
    rm -rf "$peer_copy/results"
    (cd "$peer_copy" && bash run_all.sh 1 >/dev/null)
    cp "$peer_copy/results/round_1.txt" "$run/peer-$r.txt"
  fi
done

python3 bench/compare.py --rounds "$run" --out "$run/figures.json" --previous "$results/latest.json" \
  | tee "$run/figures.txt"
# A filtered run is a quick look: the next full run still compares with the last full one.
if [ -z "$filter" ]; then cp "$run/figures.json" "$results/latest.json"; fi
echo "kept in $run" >&2
