#!/usr/bin/env bash
# Builds garage and opens the game in a window (or runs it headless with arguments:
# scripts/play.sh run scripts/visit.garage).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target garage
exec build/default/app/garage "${@:-play}"
