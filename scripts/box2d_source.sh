#!/usr/bin/env bash
# Unpacks Debian's source package of Box2D 2.4.1 into .cache/box2d, once: every
# build compiles the physics from it with the same flags, which keeps a race
# bit-identical across processors (the packaged library is built with the
# compiler's own choices). The configure step runs it when the folder is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deb_src.sh
version=2.4.1
cache=$PWD/.cache/box2d
log=$cache/fetch.log
if [ -f "$cache/box2d-$version/include/box2d/box2d.h" ]; then
  echo "box2d source: box2d-$version already in .cache/box2d"
  exit 0
fi
mkdir -p "$cache"
: >"$log"
ensure_deb_src box2d "$log"
# A partly unpacked folder from an interrupted run is replaced whole.
rm -rf "$cache/box2d-$version"
if ! (cd "$cache" && apt-get source -qq box2d >>"$log" 2>&1); then
  echo "box2d source: fetching it failed; the end of .cache/box2d/fetch.log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
if [ ! -f "$cache/box2d-$version/include/box2d/box2d.h" ]; then
  echo "box2d source: apt gave no box2d-$version (found: $(ls "$cache" | tr '\n' ' '))" >&2
  exit 1
fi
echo "box2d source: box2d-$version unpacked into .cache/box2d"
