#!/usr/bin/env python3
"""Writes a long `garage run` script to standard output: about 2 M frames of level
restarts with and without the interstitial, which log about 19,000 lines, and one
`expect log` at the end that never matches, so that every line stays unmatched.
Its peak resident memory shows whether the runner keeps what it no longer needs:

  python3 tools/long_script.py > /tmp/long.garage
  /usr/bin/time -v build/release/app/garage run --platform android /tmp/long.garage >/dev/null
"""
import sys

CYCLES = 3150  # 635 frames each

lines = ["start", "frames 1", "click Level1", "frames 2"]
for _ in range(CYCLES):
    lines += ["click restartBtn", "frames 235", "click restartBtnAds", "frames 300", "ad skip", "frames 100"]
lines.append('expect log "a line the game never logs"')
sys.stdout.write("\n".join(lines) + "\n")
