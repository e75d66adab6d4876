#!/usr/bin/env bash
# Makes the README's screenshots with the game's own screenshot command, on SDL's
# dummy video driver (no display needed), in English: docs/screenshots/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "${GARAGE_BUILD_JOBS:-$(nproc)}" --target garage
mkdir -p docs/screenshots
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/default/app/garage run --window --lang en docs/screenshots.garage
ls -l docs/screenshots
