#!/usr/bin/env bash
# The include-ring check must pass on the engine as it is and fail on each ring
# planted below, naming the include that closes it. The engine is copied once; each
# case plants one line in the copy, runs the check and puts the file back.
set -u
here=$(cd "$(dirname "$0")" && pwd)
python=${1:-python3}
source_root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | file | line planted at its top
cases='
a header including the one that includes it|engine/src/world/tracer.h|#include "world/clock.h"
a source file closing a ring through headers|engine/src/content/content_folder.cpp|#include "content/content_loader.h"
a public header including an internal one that includes it|engine/include/engine/sinks.h|#include "world/tracer.h"
a ring through a path with ..|engine/src/content/content_file.h|#include "../content/content_tree.h"
a ring closed in a .inc file|engine/src/world/clock.h|#include "world/ring.inc"
'

mkdir -p "$work/tree"
cp -r "$source_root/engine" "$work/tree/"
echo '#include "world/routine_scheduler.h"' >"$work/tree/engine/src/world/ring.inc"

failures=0
if ! out=$("$python" "$here/check_include_cycles.py" "$work/tree" 2>&1); then
  echo "FAIL: the check refuses the engine as it is:"
  echo "$out"
  failures=1
fi

while IFS='|' read -r name file line; do
  [ -z "$name" ] && continue
  { echo "$line"; cat "$source_root/$file"; } >"$work/tree/$file"
  if out=$("$python" "$here/check_include_cycles.py" "$work/tree" 2>&1); then
    echo "FAIL: $name ($file) passes the check"
    failures=1
  elif ! grep -qF "$file:1:" <<<"$out"; then
    echo "FAIL: $name: the refusal does not name $file:1:"
    echo "$out"
    failures=1
  else
    echo "ok: $name"
  fi
  cp "$source_root/$file" "$work/tree/$file"
done <<<"$cases"

exit $failures
