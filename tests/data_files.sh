#!/usr/bin/env bash
# The files an install gives desktops and the manual reader pass their own checkers:
# the desktop entry (desktop-file-validate), the AppStream metainfo (appstreamcli,
# offline), whose screenshots are the ones in docs/screenshots, and the manual as
# the build made it (man's warnings, as lintian reads them). Run from the source root.
set -uo pipefail
manual=$1
status=0
fail() { echo "$*"; status=1; }

desktop-file-validate data/garage.desktop || fail "data/garage.desktop is refused"
for metainfo in data/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || fail "$metainfo is refused"
  for shot in $(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo"); do
    [ -f "docs/screenshots/$shot" ] || fail "$metainfo shows $shot, which docs/screenshots does not have"
  done
done
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual $manual: $warnings"
exit "$status"
