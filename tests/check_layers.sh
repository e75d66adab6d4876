#!/usr/bin/env bash
# The game sees only platform/ and itself; platform/ sees only the standard
# library; the engine never sees SDL.
set -u
status=0
game='selection menu race navigation ads music'
for dir in $game; do
  bad=$(grep -rnE '#include *[<"](engine|app|frontend)/|#include *<(SDL|nlohmann|CLI)' "$dir" 2>/dev/null)
  [ -n "$bad" ] && { echo "game code reaches past platform/:"; echo "$bad"; status=1; }
done
bad=$(grep -rnE '#include *"' platform | grep -vE '#include *"platform/')
[ -n "$bad" ] && { echo "platform/ includes more than itself:"; echo "$bad"; status=1; }
bad=$(grep -rnE '#include *[<"](SDL|frontend/|app/)' engine platform)
[ -n "$bad" ] && { echo "engine/ or platform/ reaches the front end:"; echo "$bad"; status=1; }
exit $status
