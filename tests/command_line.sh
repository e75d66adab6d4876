#!/usr/bin/env bash
# What the command says of itself, and what it does without a display: --version
# gives the version, --help names the content's places, the exit statuses and the
# controls, and (with a front end) `play` with no display says so and ends with 2
# instead of playing unseen.
set -uo pipefail
garage=$1 version=$2 window=$3
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail() { echo "$*"; cat "$out"; exit 1; }

"$garage" --version >"$out" 2>&1 || fail "garage --version failed"
grep -Eqx "garage $version( \(commit [0-9a-f]+(-dirty)?\))?" "$out" || fail "garage --version does not give $version"

"$garage" --help >"$out" 2>&1 || fail "garage --help failed"
for part in GARAGE_CONTENT "share/garage from the program's folder" "Exit status: 0" "2 bad input" Controls F11 "man 6 garage"; do
  grep -qF "$part" "$out" || fail "garage --help does not say $part"
done

if [ "$window" = ON ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 60 "$garage" play >"$out" 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "garage play without a display: status $status, expected 2"
  grep -q "no display" "$out" || fail "garage play without a display does not say so"
fi
exit 0
