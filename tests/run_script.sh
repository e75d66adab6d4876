#!/usr/bin/env bash
# Runs one script under `garage run` and checks its exit status and output.
set -uo pipefail
garage=$1 script=$2
want_exit=$(sed -n 's/^# exit: *\([0-9]\+\).*/\1/p' "$script" | head -n1)
args=$(sed -n 's/^# args: *//p' "$script" | head -n1)
want_exit=${want_exit:-0}

out=$(mktemp) err=$(mktemp)
# Checked content is kept in a cache folder of this run's own, never the user's: under
# the scratch folder the test run names (in the build tree), else the temporary folder.
scratch=${GARAGE_TEST_SCRATCH:-${TMPDIR:-/tmp}}
mkdir -p "$scratch"
XDG_CACHE_HOME=$(mktemp -d "$scratch/cache.XXXXXX")
export XDG_CACHE_HOME
trap 'rm -rf "$out" "$err" "$XDG_CACHE_HOME"' EXIT
# shellcheck disable=SC2086
"$garage" run $args "$script" >"$out" 2>"$err"
status=$?
if [ "$status" -ne "$want_exit" ]; then
  echo "exit status $status, expected $want_exit"
  echo "-- stdout"; tail -n 40 "$out"; echo "-- stderr"; cat "$err"
  exit 1
fi

expected=${script%.garage}.out
[ -f "$expected" ] || exit 0
# Every line of NAME.out must appear in stdout+stderr, in this order.
combined=$(cat "$out" "$err")
rest=$combined
lineno=0
while IFS= read -r want; do
  lineno=$((lineno + 1))
  [ -z "$want" ] && continue
  case "$rest" in
    *"$want"*) rest=${rest#*"$want"} ;;
    *) echo "line $lineno of $(basename "$expected") not found in order: $want"
       echo "-- output"; printf '%s\n' "$combined" | tail -n 60; exit 1 ;;
  esac
done <"$expected"
