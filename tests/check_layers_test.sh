#!/usr/bin/env bash
# The layer check must pass on the tree as it is and fail on each planted include
# below, naming the file. The sources are copied once; each case plants one line
# in the copy (in a file of its own where the file is new), runs the check and puts
# the file back.
set -u
here=$(cd "$(dirname "$0")" && pwd)
python=${1:-python3}
source "$here/planted_cases.sh"
check() { "$python" "$here/check_layers.py" "$tree"; }

folders='platform game engine frontend app bench fuzz tests'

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
engine internals through platform/..|game/menu/menu_manager.h|#include "platform/../engine/src/world/world.h"
the front end through a game folder and ..|game/music/start_ses.h|#include "music/../../frontend/include/frontend/screen.h"
the engine in brackets in game code|game/ads/interstitial_ad.h|#include <engine/engine.h>
a .hpp file in a game folder|game/race/planted.hpp|#include "engine/engine.h"
a .cc file of the front end|frontend/src/planted.cc|#include "world/world.h"
a .inc file among the public headers|engine/include/engine/planted.inc|#include "world/tracer.h"
engine internals in a fuzzer|fuzz/fuzz_support.h|#include "world/world.h"
engine internals in a benchmark|bench/heap_count.h|#include "content/content_loader.h"
SDL in a fuzzer|fuzz/fuzz_support.cpp|#include <SDL.h>
a library climbing out with ..|engine/src/world/clock.cpp|#include <fmt/../SDL2/SDL.h>
a C++ file outside the layers|tools/planted.cpp|#include <vector>
'

(cd "$source_root" && find $folders -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) \
  -exec cp --parents {} "$tree/" \;)

expect_pass "the tree"
plant_cases "" <<<"$cases"

# A link in a game folder to an engine internal is that internal.
ln -s "$tree/engine/src/world/world.h" "$tree/game/menu/planted_link.h"
{ echo '#include "menu/planted_link.h"'; cat "$source_root/game/menu/menu_manager.h"; } >"$tree/game/menu/menu_manager.h"
expect_refusal "a link in a game folder to an engine internal" "game/menu/menu_manager.h:1:"
rm "$tree/game/menu/planted_link.h"
cp "$source_root/game/menu/menu_manager.h" "$tree/game/menu/menu_manager.h"

# A file straight in engine/ belongs in include/engine/ or src/.
echo '#pragma once' >"$tree/engine/loose.h"
expect_refusal "a header straight in engine/" "engine/loose.h"

exit $failures
