#!/usr/bin/env bash
# Builds the Debian package a second time, from a copy of the sources in another
# folder (git's files as they are in the work tree, without git), with another umask,
# time zone and locale, and checks that it is byte for byte the package
# scripts/package.sh made in build/package/deb, and that neither holds the folder it
# was built in. On a difference it names the files inside that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
debs=(build/package/deb/garage_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "run scripts/package.sh first: no package in build/package/deb"; exit 1; }
first=$(realpath "${debs[0]}")

# The copy has no git, so it gets the time and the commit the first build used.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
GARAGE_COMMIT=${GARAGE_COMMIT-$(git describe --always --dirty --abbrev=12)}
export SOURCE_DATE_EPOCH GARAGE_COMMIT

elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/garage-elsewhere.XXXXXX")
trap 'rm -rf "$elsewhere"' EXIT
copy=$elsewhere/another/folder/garage-$GARAGE_COMMIT
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard | tar --null -T - --ignore-failed-read -cf - | tar -xf - -C "$copy"
echo "== the second build, in $copy, with another umask, time zone and locale"
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$copy/scripts/package.sh")
second=$(echo "$copy"/build/package/deb/garage_*.deb)

one=$elsewhere/unpacked/one two=$elsewhere/unpacked/two
mkdir -p "$elsewhere/unpacked"
dpkg-deb -R "$first" "$one"
dpkg-deb -R "$second" "$two"
# Neither build's folder is in what it shipped. The copy's folder is a name no shipped
# path can hold (a checkout at /garage is part of /usr/games/garage); the first build's
# folder cannot be in it either once the two packages are the same bytes.
if grep -rlF -e "$copy" "$one" "$two"; then
  echo "the files above hold the folder they were built in"
  exit 1
fi
if cmp "$first" "$second"; then
  echo "the same package from two folders: $(basename "$first"), $(stat -c %s "$first") bytes, sha256 $(sha256sum <"$first" | cut -c1-16)"
  exit 0
fi
echo "== the packages differ; the files that differ inside:"
diff -r "$one" "$two" || true
diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
diff <(ar tv "$first") <(ar tv "$second") || true
exit 1
