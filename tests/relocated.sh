#!/usr/bin/env bash
# The program still finds its content once it leaves the place it was built: a
# build tree moved elsewhere (the program with the content link beside it) and an
# install to a prefix both check the content, play the shipped visit from an empty
# folder and, with a front end, keep a window open; a program with nothing beside
# it says where it looked.
set -uo pipefail
build=$1 garage=$2 window=$3 window_program=${4:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "$*"; exit 1; }
unset GARAGE_CONTENT

inside=$(realpath --relative-to="$build" "$garage")
mkdir -p "$root/moved/$(dirname "$inside")" "$root/empty"
cp "$garage" "$root/moved/$inside"
# The window program, where the build has one, goes along to the same place beside
# the program: garage hands windows to it.
if [ -n "$window_program" ]; then
  window_inside=$(realpath --relative-to="$build" "$window_program")
  mkdir -p "$root/moved/$(dirname "$window_inside")"
  cp "$window_program" "$root/moved/$window_inside"
fi
cp -r "$build/share" "$root/moved/share"
cmake --install "$build" --prefix "$root/prefix" >"$root/install.log" || { cat "$root/install.log"; fail "cmake --install failed"; }
visit=$root/prefix/share/doc/garage/examples/visit.garage
[ -f "$visit" ] || fail "the install has no visit script at $visit"

for program in "$root/moved/$inside" "$root/prefix/bin/garage"; do
  cd "$root/empty" || exit 1
  "$program" check >"$root/out" 2>&1 || { cat "$root/out"; fail "$program check failed"; }
  "$program" run --platform android "$visit" >"$root/out" 2>&1 || { cat "$root/out"; fail "$program run visit failed"; }
  grep -q "Showing Ad: Interstitial_Android" "$root/out" || { cat "$root/out"; fail "$program: the visit showed no ad"; }
  if [ "$window" = ON ]; then
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" play >"$root/out" 2>&1 &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "status $?"; cat "$root/out"; fail "$program play ended at once"; }
    kill "$pid"
    wait "$pid"
    if grep -q "font" "$root/out"; then cat "$root/out"; fail "$program play found no font"; fi
  fi
done

cp "$garage" "$root/lonely"
"$root/lonely" check >"$root/out" 2>&1
status=$?
[ "$status" -eq 2 ] || { cat "$root/out"; fail "a program without content: status $status, expected 2"; }
grep -q "beside the program" "$root/out" || { cat "$root/out"; fail "a program without content does not say where it looked"; }
exit 0
