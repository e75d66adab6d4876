#!/usr/bin/env bash
# Builds garage and runs the whole test suite: the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, the WebAssembly build and
# its tests under node, the web page in headless Chromium, and the format check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done

# The headless game and its tests built for WebAssembly and run under node.
echo "== wasm build"
scripts/wasm_libs.sh --headless
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
echo "== wasm tests"
ctest --preset wasm -j "$jobs"

# The game as a web page, played in headless Chromium as a phone would.
echo "== web page"
scripts/web.sh --test

echo "== format check"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
echo "all tests passed"
