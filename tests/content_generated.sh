#!/usr/bin/env bash
# The committed content/ is exactly what tools/make_content.py writes: a change made
# by hand to a content file, or a generator change not run, shows up here.
set -uo pipefail
python=${1:-python3}
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$python" tools/make_content.py "$fresh" || exit 1
if ! diff -r "$fresh" content >/dev/null; then
  echo "content/ differs from the generator's output; run tools/make_content.py and commit the result:"
  diff -r "$fresh" content | head -n 40
  exit 1
fi
