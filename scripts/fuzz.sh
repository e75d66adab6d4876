#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the fuzz preset, clang) and runs each for a bounded
# time, from the seed corpus (content/, examples/, tests/) and what earlier runs kept.
#
#   scripts/fuzz.sh            # 20 s for each harness, as CI runs it
#   scripts/fuzz.sh 3600       # an hour each
#   scripts/fuzz.sh 600 script # one harness
#
# An input that breaks a promise is written to build/fuzz/findings/; copy it into
# fuzz/regressions/HARNESS/ so that it stays a test in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(scene_file content_folder script field_text)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
python3 fuzz/make_seeds.py build/fuzz/seeds
mkdir -p build/fuzz/findings

# fuzz HARNESS: runs one harness for the time given; its output is in its log.
fuzz() {
  local harness=$1 corpus=build/fuzz/corpus/$1
  mkdir -p "$corpus"
  # Reads every seed and regression first, so that each run starts from all of them.
  build/fuzz/fuzz/fuzz_"$harness" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/findings/"$harness"- \
    "$corpus" build/fuzz/seeds/"$harness" fuzz/regressions/"$harness" >"build/fuzz/findings/$harness.log" 2>&1
}

# Two harnesses at a time, each a process of one thread: the run takes half as long
# on two cores, and each harness still gets its whole time.
for ((first = 0; first < ${#harnesses[@]}; first += 2)); do
  pair=("${harnesses[@]:first:2}")
  pids=() failed=0
  for harness in "${pair[@]}"; do
    echo "== fuzz $harness for ${seconds} s"
    fuzz "$harness" &
    pids+=($!)
  done
  for i in "${!pair[@]}"; do
    harness=${pair[i]} log=build/fuzz/findings/${pair[i]}.log status=0
    wait "${pids[i]}" || status=$?
    echo "== $harness"
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|broken promise|==[0-9]+==ERROR|SUMMARY)' "$log" || true
    if [ "$status" -ne 0 ]; then
      tail -n 40 "$log"
      echo "fuzz $harness broke a promise (status $status): the input is in build/fuzz/findings/"
      failed=1
    fi
  done
  [ "$failed" -eq 0 ] || exit 1
done
