#!/usr/bin/env bash
# Builds garage and runs the whole test suite: the normal build, the Release build a
# packager makes, the AddressSanitizer + UndefinedBehaviorSanitizer build, the
# ThreadSanitizer build of the front end's tests, the WebAssembly build and its tests
# under node, the web page in headless Chromium, the fuzz harnesses for a bounded
# time, and the format check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
for preset in default release asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done

# Only the front end has a second thread (SDL's audio callback), so ThreadSanitizer
# builds and runs the device tests alone; `ctest --preset tsan` after a whole
# `cmake --build --preset tsan` runs everything under it.
echo "== tsan build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target frontend_tests garage
echo "== tsan tests"
ctest --preset tsan -j "$jobs" -L device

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

# The fuzz harnesses, 20 s each from the seed corpus (scripts/fuzz.sh runs them longer).
scripts/fuzz.sh 20

echo "== format check"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
echo "all tests passed"
