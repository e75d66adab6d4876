#!/usr/bin/env bash
# Builds the libraries the WebAssembly build links, for that target: SDL2,
# SDL2_ttf and FreeType from Debian's source packages, GoogleTest from
# /usr/src/googletest, and package configs for the header-only libraries this
# machine has. Once: they go to .cache/wasm (delete it to build them again), with
# the build's output in .cache/wasm/build.log.
#   --headless   only what the headless game and its tests need (no SDL)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deb_src.sh
root=$PWD
cache=$root/.cache/wasm
prefix=$cache/prefix
log=$cache/build.log
jobs=${GARAGE_JOBS:-$(nproc)}

parts=(acorn headers googletest)
[ "${1:-}" = --headless ] || parts+=(freetype sdl2 sdl2_ttf)

# What a part's build depends on besides its sources, written in its marker: a part
# built another way is built again. GoogleTest throws its failures as exceptions,
# which must be WebAssembly's own, as in the game (CMakeLists.txt); FreeType keeps
# only the modules that scripts/wasm/freetype/ftmodule.h.in names.
recipe() {
  case $1 in
    googletest) echo "exceptions: wasm" ;;
    freetype) echo "modules: scripts/wasm/freetype/ftmodule.h.in; notice: share/doc" ;;
    sdl2 | sdl2_ttf) echo "notice: share/doc" ;;
  esac
}

missing=()
for part in "${parts[@]}"; do
  [ -f "$prefix/.built-$part" ] && [ "$(cat "$prefix/.built-$part")" = "$(recipe "$part")" ] || missing+=("$part")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "wasm libraries: ${parts[*]} already built in .cache/wasm"
  exit 0
fi
echo "wasm libraries: building ${missing[*]} for WebAssembly into .cache/wasm, once (log: .cache/wasm/build.log)"
mkdir -p "$cache/src" "$prefix"
: >"$log"

failed() {
  echo "wasm libraries: building $1 failed; the end of .cache/wasm/build.log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

upstream_version() {  # the installed Debian package's version without the Debian part
  dpkg-query -W -f='${Version}' "$1" | sed 's/^[0-9]*://; s/[+-].*//'
}

# A header-only library installed on this machine, made findable for the target:
# its headers copied and a package config of our own, as the installed configs
# are for this machine's word size.
header_only() {
  local package=$1 name=$2 target=$3 definitions=$4
  shift 4
  local dir
  for dir in "$@"; do cp -r "/usr/include/$dir" "$prefix/include/"; done
  mkdir -p "$prefix/lib/cmake/$name"
  cat >"$prefix/lib/cmake/$name/${name}Config.cmake" <<EOF
if(NOT TARGET $target)
  add_library($target INTERFACE IMPORTED)
  set_target_properties($target PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../include"
    INTERFACE_COMPILE_DEFINITIONS "$definitions")
endif()
EOF
  cat >"$prefix/lib/cmake/$name/${name}ConfigVersion.cmake" <<EOF
set(PACKAGE_VERSION "$(upstream_version "$package")")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
EOF
}

# emcc's optimiser of the JavaScript it writes needs acorn, which Debian's
# emscripten leaves out; the wasm presets find it through NODE_PATH.
build_acorn() {
  npm install --no-save --no-audit --no-fund --prefix "$cache/node" acorn@8 >>"$log" 2>&1
}

build_headers() {
  mkdir -p "$prefix/include"
  header_only nlohmann-json3-dev nlohmann_json nlohmann_json::nlohmann_json "" nlohmann
  header_only libcli11-dev CLI11 CLI11::CLI11 "" CLI
  header_only libfast-float-dev FastFloat FastFloat::fast_float "" fast_float
  header_only libfmt-dev fmt fmt::fmt-header-only "FMT_HEADER_ONLY=1" fmt
}

cmake_build() {  # name source-dir cmake-options...
  local name=$1 source=$2
  shift 2
  rm -rf "$cache/build/$name"  # built again from the start, however it was built before
  emcmake cmake -S "$source" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
    cmake --build "$cache/build/$name" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$log" 2>&1
}

# A library built from a Debian source keeps the source's copyright file where an
# installed package has it, for the web page's licences (app/CMakeLists.txt).
keep_notice() {  # Debian source package, its unpacked folder
  mkdir -p "$prefix/share/doc/$1" && cp "$2/debian/copyright" "$prefix/share/doc/$1/copyright"
}

source_of() {  # Debian source package -> its unpacked folder
  local package=$1
  # The version's digits after the name: libsdl2-* would also match libsdl2-ttf.
  if ! ls -d "$cache/src/$package"-[0-9]*/ >/dev/null 2>&1; then
    ensure_deb_src "$package" "$log"
    (cd "$cache/src" && apt-get source -qq "$package" >>"$log" 2>&1) || failed "$package (fetching its source)"
  fi
  ls -d "$cache/src/$package"-[0-9]*/ | head -n1
}

build_googletest() {
  cmake_build googletest /usr/src/googletest -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fwasm-exceptions
}

build_freetype() {
  local source
  source=$(source_of freetype) || return 1
  # TrueType's drivers only (the fonts the game draws).
  cp "$root/scripts/wasm/freetype/ftmodule.h.in" "$source/include/freetype/config/ftmodule.h"
  cmake_build freetype "$source" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON && keep_notice freetype "$source"
}

# By a build file of ours (scripts/wasm/sdl2) that takes SDL's own configuration
# for the target instead of probing for it.
build_sdl2() {
  local source version
  source=$(source_of libsdl2) || return 1
  version=$(basename "$source" | sed 's/^libsdl2-//; s/[+-].*//')
  cmake_build sdl2 "$root/scripts/wasm/sdl2" -DSDL2_SOURCE="$source" -DSDL2_VERSION="$version" &&
    keep_notice libsdl2 "$source"
}

build_sdl2_ttf() {
  local source
  source=$(source_of libsdl2-ttf) || return 1
  cmake_build sdl2_ttf "$source" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF && keep_notice libsdl2-ttf "$source"
}

for part in "${missing[@]}"; do
  "build_$part" || failed "$part"
  recipe "$part" >"$prefix/.built-$part"
done
