#!/usr/bin/env bash
# Builds garage and runs the whole test suite: the normal build, the Release build a
# packager makes, the AddressSanitizer + UndefinedBehaviorSanitizer build, and the
# format check.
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

echo "== format check"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
echo "all tests passed"
