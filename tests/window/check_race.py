#!/usr/bin/env python3
"""A race as a player drives it, in a window under a virtual display with SDL's disk
audio: `garage play --record` is started, real key presses reach it through the X
server (xdotool), and what it shows and recorded is read back:

  keys      the key 1 starts level 1 and W, held, works row 1's gas: the recording
            holds `hold 1 gas` and `release 1 gas`, and replayed headless, row 1's
            car crosses the finish line
  computer  row 2's car, left to the computer, crosses the finish line too
  result    once both are across, the window shows the result panel (its gold
            title on the dark panel in the middle of the screen)

  check_race.py GARAGE OUT_DIR
"""

import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_session import png_pixels, share_of  # noqa: E402

STARTUP = 30.0
RACE_LIMIT = 60.0  # seconds of driving before the race must be over
RESULT_PANEL = (340, 170, 600, 300)  # where frontend/src/race_hud.cpp puts it
RESULT_TITLE = (360, 200, 560, 70)
GOLD = (255, 214, 51)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=20)


def window_of(process):
    deadline = time.monotonic() + STARTUP
    while time.monotonic() < deadline and process.poll() is None:
        found = xdotool("search", "--pid", str(process.pid), "--name", "Garage").stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def screenshot(window, pictures, name, out):
    """F12 saves a screenshot into the pictures folder: the newest one, renamed."""
    before = set(glob.glob(os.path.join(pictures, "*.png")))
    xdotool("key", "--window", window, "F12")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        new = set(glob.glob(os.path.join(pictures, "*.png"))) - before
        if new:
            time.sleep(0.3)  # written whole before it is read
            target = os.path.join(out, name + ".png")
            os.replace(new.pop(), target)
            return target
        time.sleep(0.1)
    return None


def replay(garage, recording):
    run = subprocess.run([garage, "run", "--trace", recording], capture_output=True, text=True, timeout=120)
    return run.returncode, run.stdout, run.stderr


def main():
    garage, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    home = os.path.join(out, "home")
    pictures = os.path.join(home, "Pictures")
    os.makedirs(pictures, exist_ok=True)
    for old in glob.glob(os.path.join(pictures, "*.png")):
        os.remove(old)
    recording = os.path.join(out, "race.garage")
    env = dict(os.environ, HOME=home, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(out, "audio.raw"))
    env.pop("XDG_CONFIG_HOME", None)
    process = subprocess.Popen([garage, "play", "--lang", "en", "--record", recording], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    failures = []
    try:
        window = window_of(process)
        if window is None:
            raise SystemExit(f"no window came: {process.stderr.read() if process.poll() is not None else ''}")
        xdotool("windowfocus", "--sync", window)
        time.sleep(1)
        xdotool("key", "--window", window, "1")
        time.sleep(4.5)  # the level loads and counts down
        xdotool("keydown", "--window", window, "w")
        driving = screenshot(window, pictures, "driving", out)
        deadline = time.monotonic() + RACE_LIMIT
        result = None
        while time.monotonic() < deadline:
            time.sleep(3)
            shot = screenshot(window, pictures, "result", out)
            if shot and share_of(png_pixels(shot), RESULT_TITLE, GOLD, 30) > 0.02:
                result = shot
                break
        xdotool("keyup", "--window", window, "w")
        time.sleep(0.5)
        if driving is None:
            failures.append("F12 saved no screenshot while driving")
        if result is None:
            failures.append(f"no result panel within {RACE_LIMIT:.0f} s of holding W")
        else:
            panel = share_of(png_pixels(result), RESULT_PANEL, (26, 28, 38), 20)
            print(f"result: the result panel shows ({panel:.0%} of its area in its colour)")
            if panel < 0.4:
                failures.append(f"the result panel is not drawn whole ({panel:.0%} of its area)")
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    script = open(recording).read() if os.path.exists(recording) else ""
    for line in ("hold 1 gas", "release 1 gas"):
        if line not in script.splitlines():
            failures.append(f"keys: the recording lacks `{line}`: W did not reach row 1's gas")
    status, trace, errors = replay(garage, recording)
    print("replayed:", "; ".join(line for line in trace.splitlines() if " finish " in line or " winner " in line))
    if status != 0:
        failures.append(f"the recording does not replay: status {status}: {errors.strip()}")
    if not any(" finish 1 " in line for line in trace.splitlines()):
        failures.append("keys: row 1's car never crossed the finish line")
    if not any(" finish 2 " in line for line in trace.splitlines()):
        failures.append("computer: row 2's car never crossed the finish line")
    if any(" driver 2 player" in line for line in trace.splitlines()):
        failures.append("computer: row 2 was taken from the computer, but nobody touched its pedals")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
