#!/usr/bin/env bash
# Installs the Debian package from FOLDER with apt-get and checks it as a player
# meets it: the content and the shipped visit from an empty folder, --version, the
# manual, the AppStream metainfo and the desktop entry (its command, its icon, and
# the window's class matching it, under a virtual display). Then it purges the
# package and shows that none of its files are left. Needs root.
set -euo pipefail
# /usr/games, as a user's PATH has it (root's has not).
export PATH=$PATH:/usr/local/games:/usr/games
folder=$1
debs=("$folder"/garage_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one garage_*.deb in $folder"; exit 1; }
deb=$(realpath "${debs[0]}")
echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Depends

purge() { DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=600 garage; }
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "$deb"
files=$(mktemp) empty=$(mktemp -d)
# A failed check leaves nothing installed either.
trap 'rm -rf "$files" "$empty"; dpkg-query -W garage >/dev/null 2>&1 && purge >/dev/null' EXIT
echo "== installed files (dpkg -L garage)"
dpkg -L garage | tee "$files"
echo "== garage check, and the visit, from $empty"
(cd "$empty" && env -u GARAGE_CONTENT garage check &&
  env -u GARAGE_CONTENT garage run --platform android /usr/share/doc/garage/examples/visit.garage)

echo "== garage --version"
version=$(garage --version)
echo "$version"
[[ $version =~ ^garage\ $(dpkg-deb --field "$deb" Version)(\ \(commit\ [0-9a-f]+(-dirty)?\))?$ ]] ||
  { echo "garage --version does not give the package's version"; exit 1; }

echo "== man 6 garage"
[ "$(man -w 6 garage)" = /usr/share/man/man6/garage.6.gz ] || { echo "man finds no garage(6)"; exit 1; }
manual=$(MANPAGER=cat MANWIDTH=80 man 6 garage 2>&1)
for part in NAME SYNOPSIS CONTROLS CONTENT "EXIT STATUS" GARAGE_CONTENT /usr/share/garage; do
  grep -q "$part" <<<"$manual" || { echo "the manual has no $part"; exit 1; }
done
echo "$(wc -l <<<"$manual") lines, with its controls, content lookup and exit statuses"

echo "== the AppStream metainfo"
metainfo=/usr/share/metainfo/org.garage_game.garage.metainfo.xml
appstreamcli validate --no-net "$metainfo"
launcher=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "/usr/share/applications/$launcher" ] || { echo "the metainfo launches $launcher, which is not installed"; exit 1; }

echo "== the desktop entry"
entry=/usr/share/applications/garage.desktop
desktop-file-validate "$entry"
field() { sed -n "s/^$1=//p" "$entry"; }
command=$(field Exec | cut -d' ' -f1)
[ "$(command -v "$command")" = /usr/games/garage ] || { echo "the entry runs $command, not /usr/games/garage"; exit 1; }
ls /usr/share/icons/hicolor/*/apps/"$(field Icon)".png
# The window's X11 class (WM_CLASS: instance, class) is what docks match to the
# entry's StartupWMClass: read with xprop while garage plays under a virtual display.
cat >"$empty/window_class.sh" <<'SCRIPT'
garage play >play.log 2>&1 &
pid=$! class="" tries=0
while [ -z "$class" ] && [ $tries -lt 100 ] && kill -0 $pid 2>/dev/null; do
  sleep 0.1
  tries=$((tries + 1))
  class=$(xprop -name Garage WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
done
kill $pid 2>/dev/null
wait $pid
[ -n "$class" ] || { cat play.log; echo "garage play showed no window named Garage"; }
echo "$class"
SCRIPT
class=$(cd "$empty" && SDL_AUDIODRIVER=dummy xvfb-run -a bash window_class.sh | tail -n 1)
echo "WM_CLASS $class, StartupWMClass $(field StartupWMClass)"
[ "$class" = "\"$(field StartupWMClass)\", \"$(field StartupWMClass)\"" ] ||
  { echo "the window's class does not match the desktop entry's StartupWMClass"; exit 1; }

purge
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
