#!/usr/bin/env bash
# Installs what building garage needs on Debian 12; with --cross also what the
# ARM builds need (cross compilers and qemu). As root it runs apt-get itself, with
# apt's output in build/logs/setup.log; otherwise it prints the exact command and stops.
# It then unpacks Debian's Box2D source into .cache/box2d (scripts/box2d_source.sh).
# --list prints every package, the ARM builds' too, one a line, and installs nothing:
# every program the scripts and the build run comes from one of them or from Debian's
# essential set (tests/check_commands.py checks it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh

packages=(
  g++ cmake make pkg-config clang-format clang libclang-rt-14-dev python3 dpkg-dev file git mawk
  nlohmann-json3-dev libcli11-dev libfast-float-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev libfontconfig-dev zlib1g-dev fonts-dejavu-core xvfb xauth xdotool
  emscripten chromium python3-fonttools python3-brotli
  lintian appstream desktop-file-utils man-db x11-utils
)
# The web build fetches a few npm packages; a node install that brings its own
# npm needs no Debian one (where Debian's npm is what is installed, it stays listed).
if ! command -v npm >/dev/null || dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed"; then
  packages+=(npm)
fi
if [ "${1:-}" = --cross ] || [ "${1:-}" = --list ]; then
  packages+=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user googletest)
fi
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Every build compiles the physics from Debian's Box2D source package, once unpacked
# into .cache/box2d (the configure step would fetch it too, but not without root).
box2d_source() { scripts/box2d_source.sh; }
if [ ${#missing[@]} -eq 0 ]; then
  echo "packages                  all ${#packages[@]} present"
  step box2d-source box2d_source
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "garage needs these Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "installing ${#missing[@]} packages: ${missing[*]}"
apt_install() {
  apt-get update -o DPkg::Lock::Timeout=600
  DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "${missing[@]}"
}
step setup apt_install
step box2d-source box2d_source
