#!/usr/bin/env bash
# Builds garage and opens the game in a window. With arguments it runs the garage
# command instead (scripts/play.sh run scripts/visit.garage). Without a display it
# says so and plays the shipped visit headless. Build output is in build/logs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
scripts/setup.sh
step configure cmake --preset default
step build cmake --build --preset default -j "$(nproc)" --target garage
garage=build/default/app/garage
if [ $# -gt 0 ]; then exec "$garage" "$@"; fi
echo "garage is $garage; for the README's garage commands: export PATH=\"$PWD/build/default/app:\$PATH\""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display here: playing the shipped visit headless (open a desktop session for the window)"
  exec "$garage" run scripts/visit.garage
fi
echo "opening the window: pick two vehicles, then a level"
exec "$garage" play
