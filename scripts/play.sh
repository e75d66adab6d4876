#!/usr/bin/env bash
# Builds garage and opens the game in a window. With arguments it runs the garage
# command instead (scripts/play.sh run scripts/visit.garage). Without a display it
# says so and plays the shipped visit headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target garage
garage=build/default/app/garage
if [ $# -gt 0 ]; then exec "$garage" "$@"; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display here: playing the shipped visit headless (open a desktop session for the window)" >&2
  exec "$garage" run scripts/visit.garage
fi
exec "$garage" play
