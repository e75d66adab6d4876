#!/usr/bin/env bash
# Installs the Debian package from FOLDER with apt-get, checks the content and plays
# the shipped visit from the installed files in an empty folder, purges the package
# and shows that none of its files are left. Needs root.
set -euo pipefail
folder=$1
debs=("$folder"/garage_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one garage_*.deb in $folder"; exit 1; }
deb=$(realpath "${debs[0]}")
echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Depends

DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "$deb"
files=$(mktemp) empty=$(mktemp -d)
trap 'rm -rf "$files" "$empty"' EXIT
echo "== installed files (dpkg -L garage)"
dpkg -L garage | tee "$files"
echo "== garage check, and the visit, from $empty"
(cd "$empty" && env -u GARAGE_CONTENT garage check &&
  env -u GARAGE_CONTENT garage run --platform android /usr/share/doc/garage/examples/visit.garage)

DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=600 garage
echo "== after the purge"
if dpkg-query -W -f='${Status}' garage 2>/dev/null | grep -q "ok installed"; then
  echo "garage is still installed"
  exit 1
fi
left=0
while IFS= read -r path; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then echo "left behind: $path"; left=1; fi
done <"$files"
[ -d /usr/share/garage ] && { echo "left behind: /usr/share/garage"; left=1; }
[ "$left" -eq 0 ] && echo "purged: none of its $(grep -c . "$files") paths left but shared folders"
exit "$left"
