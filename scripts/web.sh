#!/usr/bin/env bash
# Builds the game as a web page and serves it: http://localhost:8000/
#   --lan        serve to the local network too, to open the page on a phone (only
#                the page's own files, build/wasm/app/site, are served)
#   --port N     serve on port N instead of 8000
#   --build-only build the page (build/wasm/app/site: its files, each beside its .br
#                and .gz) and stop
#   --test       build it and play it in headless Chromium (tests/web/page_test.cjs);
#                screenshots and figures go to build/wasm/page-test
set -euo pipefail
cd "$(dirname "$0")/.."

port=8000 bind=127.0.0.1 serve=1 test=0
while [ $# -gt 0 ]; do
  case $1 in
    --lan) bind=0.0.0.0 ;;
    --port)
      [[ ${2:-} =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || { echo "web.sh: --port needs a port number, 1 to 65535" >&2; exit 2; }
      port=$2
      shift ;;
    --build-only) serve=0 ;;
    --test) serve=0 test=1 ;;
    *) echo "web.sh: unknown option $1 (--lan, --port N, --build-only, --test)" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh
scripts/wasm_libs.sh
cmake --preset wasm >/dev/null
cmake --build --preset web -j "${GARAGE_JOBS:-$(nproc)}"
if [ "$test" -eq 1 ]; then
  # The test reads the scenes' layout through a native garage.
  [ -x build/default/app/garage ] || { cmake --preset default >/dev/null && cmake --build --preset default --target garage -j "${GARAGE_JOBS:-$(nproc)}"; }
  # The test's packages exactly as tests/web/package-lock.json lists them, again
  # whenever it changes.
  modules=.cache/web/node
  if ! cmp -s tests/web/package-lock.json "$modules/package-lock.json"; then
    echo "web test: installing puppeteer-core into $modules from tests/web/package-lock.json"
    rm -rf "$modules"
    mkdir -p "$modules"
    cp tests/web/package.json tests/web/package-lock.json "$modules/"
    npm ci --no-audit --no-fund --prefix "$modules" >/dev/null
  fi
  NODE_PATH=$PWD/$modules/node_modules exec node tests/web/page_test.cjs build/wasm/app/site build/default/app/garage build/wasm/page-test
fi
[ "$serve" -eq 1 ] || exit 0

echo "serving the game at http://localhost:$port/ (Ctrl+C stops)"
if [ "$bind" = 0.0.0.0 ]; then
  for address in $(hostname -I 2>/dev/null); do
    [[ $address == *:* ]] || echo "  on a phone on the same network: http://$address:$port/"
  done
fi
exec /usr/bin/python3 scripts/serve_page.py build/wasm/app/site --bind "$bind" --port "$port"
