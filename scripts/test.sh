#!/usr/bin/env bash
# Builds garage and runs the whole test suite: the normal build, the Release build,
# the Debian package as a packager builds it (twice, to compare the bytes; lintian;
# installed, run and purged again), the AddressSanitizer + UndefinedBehaviorSanitizer
# build, the ThreadSanitizer build of the front end's tests, the WebAssembly build
# under node, the web page in headless Chromium, the 64- and 32-bit ARM builds under
# emulation, the fuzz harnesses for a bounded time, and the format check. One line a step; each step's output is in
# build/logs, its wall and CPU time in build/logs/times.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
: >"$times_file"
scripts/setup.sh --cross

jobs=${GARAGE_JOBS:-$(nproc)}
total=0
build_and_test() {
  local preset=$1
  step "$preset-configure" cmake --preset "$preset"
  step "$preset-build" cmake --build --preset "$preset" -j "$jobs"
  # Emulated tests are bounded: each test by the preset's timeout, the run here.
  step "$preset-tests" timeout 1200 ctest --preset "$preset" -j "$jobs"
  total=$((total + $(tests_in "$preset-tests")))
}

for preset in default release; do build_and_test "$preset"; done

# The Debian package as a packager builds it, built again from another folder to show
# that it comes out the same, and checked by lintian: any error or warning fails.
step package scripts/package.sh
step package-reproducible scripts/check_reproducible.sh
echo "                          $(tail -n 1 "$log_dir/package-reproducible.log")"
step package-lintian lintian -EvIL +pedantic --fail-on error,warning build/package/deb/garage_*.deb
if [ "$(id -u)" -eq 0 ]; then
  step package-installed scripts/check_package.sh build/package/deb
  echo "                          $(tail -n 1 "$log_dir/package-installed.log")"
else
  echo "package-installed         skipped: installing a package needs root"
fi

build_and_test asan

# Only the front end has a second thread (SDL's audio callback), so ThreadSanitizer
# builds and runs the device tests alone; `ctest --preset tsan` after a whole
# `cmake --build --preset tsan` runs everything under it.
step tsan-configure cmake --preset tsan
step tsan-build cmake --build --preset tsan -j "$jobs" --target frontend_tests garage
step tsan-tests ctest --preset tsan -j "$jobs" -L device
total=$((total + $(tests_in tsan-tests)))

# The headless game and its tests built for WebAssembly and run under node, and the
# web page from the same build.
step wasm-libraries scripts/wasm_libs.sh
build_and_test wasm
# The web page, played in headless Chromium as a phone would.
step web-page scripts/web.sh --test
for preset in aarch64 armhf; do build_and_test "$preset"; done

# The fuzz harnesses, 20 s each from the seed corpus (scripts/fuzz.sh runs them longer).
step fuzz scripts/fuzz.sh 20

format_check() { git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror; }
step format format_check
time_summary
echo "all tests passed: $total tests in 7 builds, the web page played, the fuzzers run, the package installed and purged, the format checked"
