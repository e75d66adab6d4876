#!/usr/bin/env bash
# Builds the Debian package as a packager does: the package preset (no -Werror,
# /usr/games, /usr/libexec/garage), the compiler and linker flags dpkg-buildflags gives
# with all of Debian's hardening (fortify, stack protector, relro, bindnow), and the
# time of the last commit as SOURCE_DATE_EPOCH, so that the package is the same
# whenever and wherever it is built. The package lands in build/package/deb.
#
# SOURCE_DATE_EPOCH and GARAGE_COMMIT, when set, are used as they are (a copy of the
# sources without git needs both; scripts/check_reproducible.sh passes them).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "not a git checkout: set SOURCE_DATE_EPOCH (the release's time, in seconds)" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
# The modes of the files the package is made of follow the umask; dpkg-buildpackage
# sets this one too.
umask 0022
commit=${GARAGE_COMMIT-$(git describe --always --dirty --abbrev=12 2>/dev/null || true)}

# dpkg-buildflags maps the folder it runs in to "." in debug information and file
# names (-ffile-prefix-map), which is why it runs here, at the top of the sources.
# CMake reads CXXFLAGS and LDFLAGS but not CPPFLAGS, which join the compiler's flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

# The flags are read when a build folder is first configured, so it starts afresh.
rm -rf build/package
cmake --preset package -DGARAGE_COMMIT="$commit"
cmake --build --preset package -j "${GARAGE_JOBS:-$(nproc)}"
cpack --config build/package/CPackConfig.cmake -B build/package/deb
