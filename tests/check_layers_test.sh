#!/usr/bin/env bash
# The layer check must pass on the tree as it is and fail on each planted include
# below, naming the file. The sources are copied once; each case plants one line
# in the copy, runs the check and puts the file back.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folders='platform game engine frontend app bench tests'

# name | file | line planted at its top
cases='
a library in a platform header|platform/include/platform/color.h|#include <nlohmann/json.hpp>
a library in game code|game/race/speed.h|#include <zlib.h>
the engine in game code|game/menu/menu_manager.h|#include "engine/engine.h"
a game folder it does not name|game/selection/game_stats.h|#include "music/start_ses.h"
the front end in game code|game/ads/interstitial_ad.h|#include "frontend/frontend.h"
engine internals in the front end|frontend/include/frontend/screen.h|#include "world/world.h"
engine internals in the app|app/include/app/runner.h|#include "world/handle_table.h"
engine internals in a game test|tests/game/speed_test.cpp|#include "world/world.h"
SDL in the engine|engine/src/world/clock.cpp|#include <SDL.h>
SDL in the app|app/src/main.cpp|#include <SDL.h>
the app in the engine|engine/src/world/world.h|#include "app/runner.h"
the front end in the engine|engine/include/engine/engine.h|#include "frontend/frontend.h"
an engine internal in a public header|engine/include/engine/content.h|#include "world/tracer.h"
a library in a public engine header|engine/include/engine/scene_def.h|#include <nlohmann/json.hpp>
a front end part in the app|app/src/main.cpp|#include "frontend/screen.h"
'

mkdir -p "$work/tree"
(cd "$source_root" && find $folders -type f \( -name '*.h' -o -name '*.cpp' \) -exec cp --parents {} "$work/tree/" \;)

failures=0
if ! out=$("$here/check_layers.sh" "$work/tree" 2>&1); then
  echo "FAIL: the check refuses the tree as it is:"
  echo "$out"
  failures=1
fi

while IFS='|' read -r name file line; do
  [ -z "$name" ] && continue
  { echo "$line"; cat "$source_root/$file"; } >"$work/tree/$file"
  if out=$("$here/check_layers.sh" "$work/tree" 2>&1); then
    echo "FAIL: $name ($file) passes the check"
    failures=1
  elif ! grep -qF "$file" <<<"$out"; then
    echo "FAIL: $name: the refusal does not name $file:"
    echo "$out"
    failures=1
  else
    echo "ok: $name"
  fi
  cp "$source_root/$file" "$work/tree/$file"
done <<<"$cases"

# A file straight in engine/ belongs in include/engine/ or src/.
echo '#pragma once' >"$work/tree/engine/loose.h"
if "$here/check_layers.sh" "$work/tree" >/dev/null 2>&1; then
  echo "FAIL: a header straight in engine/ passes the check"
  failures=1
else
  echo "ok: a header straight in engine/"
fi

exit $failures
