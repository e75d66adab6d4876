#!/usr/bin/env bash
# Runs one script under `garage run` and checks its exit status and output. With
# GARAGE_SCRIPT_RUNS=2 it runs it a second time, from the checked content that the
# first run kept in the cache folder.
set -uo pipefail
garage=$1 script=$2
want_exit=$(sed -n 's/^# exit: *\([0-9]\+\).*/\1/p' "$script" | head -n1)
args=$(sed -n 's/^# args: *//p' "$script" | head -n1)
# "# script: PATH" runs PATH in place of this file, for scripts that are not files.
target=$(sed -n 's/^# script: *//p' "$script" | head -n1)
want_exit=${want_exit:-0}
runs=${GARAGE_SCRIPT_RUNS:-1}

out=$(mktemp) err=$(mktemp)
# Checked content is kept in a cache folder of this run's own, never the user's: under
# the scratch folder the test run names (in the build tree), else the temporary folder.
scratch=${GARAGE_TEST_SCRATCH:-${TMPDIR:-/tmp}}
mkdir -p "$scratch"
XDG_CACHE_HOME=$(mktemp -d "$scratch/cache.XXXXXX")
export XDG_CACHE_HOME
trap 'rm -rf "$out" "$err" "$XDG_CACHE_HOME"' EXIT

run_once() {
  # shellcheck disable=SC2086
  "$garage" run $args "${target:-$script}" >"$out" 2>"$err"
  local status=$?
  if [ "$status" -ne "$want_exit" ]; then
    echo "run $1: exit status $status, expected $want_exit"
    echo "-- stdout"; tail -n 40 "$out"; echo "-- stderr"; cat "$err"
    exit 1
  fi

  local expected=${script%.garage}.out
  [ -f "$expected" ] || return 0
  # Every line of NAME.out must appear in stdout+stderr, in this order.
  local combined rest lineno=0 want
  combined=$(cat "$out" "$err")
  rest=$combined
  while IFS= read -r want; do
    lineno=$((lineno + 1))
    [ -z "$want" ] && continue
    case "$rest" in
      *"$want"*) rest=${rest#*"$want"} ;;
      *) echo "run $1: line $lineno of $(basename "$expected") not found in order: $want"
         echo "-- output"; printf '%s\n' "$combined" | tail -n 60; exit 1 ;;
    esac
  done <"$expected"
}

for run in $(seq 1 "$runs"); do
  run_once "$run"
  if [ "$run" -lt "$runs" ] && ! compgen -G "$XDG_CACHE_HOME/garage/*.bin" >/dev/null; then
    echo "run $run kept no checked content in $XDG_CACHE_HOME/garage"
    exit 1
  fi
done
