#!/usr/bin/env bash
# Runs one script under `garage run` and checks its exit status and output.
set -uo pipefail
garage=$1 script=$2
want_exit=$(sed -n 's/^# exit: *\([0-9]\+\).*/\1/p' "$script" | head -n1)
args=$(sed -n 's/^# args: *//p' "$script" | head -n1)
# "# script: PATH" runs PATH in place of this file, for scripts that are not files.
target=$(sed -n 's/^# script: *//p' "$script" | head -n1)
want_exit=${want_exit:-0}

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# shellcheck disable=SC2086
"$garage" run $args "${target:-$script}" >"$out" 2>"$err"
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
