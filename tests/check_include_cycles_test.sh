#!/usr/bin/env bash
# The include-ring check must pass on the engine as it is and fail on each ring
# planted below, naming the include that closes it. The engine is copied once; each
# case plants one line in the copy, runs the check and puts the file back.
set -u
here=$(cd "$(dirname "$0")" && pwd)
python=${1:-python3}
source "$here/planted_cases.sh"
check() { "$python" "$here/check_include_cycles.py" "$tree"; }

# name | file | line planted at its top
cases='
a header including the one that includes it|engine/src/world/tracer.h|#include "world/clock.h"
a source file closing a ring through headers|engine/src/content/content_folder.cpp|#include "content/content_loader.h"
a public header including an internal one that includes it|engine/include/engine/sinks.h|#include "world/tracer.h"
a ring through a path with ..|engine/src/content/content_file.h|#include "../content/content_tree.h"
a ring closed in a .inc file|engine/src/world/clock.h|#include "world/ring.inc"
'

cp -r "$source_root/engine" "$tree/"
echo '#include "world/routine_scheduler.h"' >"$tree/engine/src/world/ring.inc"

expect_pass "the engine"
plant_cases ":1:" <<<"$cases"
exit $failures
