#!/usr/bin/env python3
"""A race as a player drives it, in a window under a virtual display with SDL's disk
audio: `garage play --record` is started, real key presses reach it through the X
server (xdotool), and what it shows and recorded is read back:

  keys      the key 1 starts level 1 and W, held from then on, works row 1's gas once
            the race counts down: the recording holds `hold 1 gas` and `release 1
            gas`, and replayed headless, row 1's car crosses the finish line
  computer  row 2's car, left to the computer, crosses the finish line too
  result    once both are across, the window shows the result panel (its gold
            title on the dark panel in the middle of the screen)

Every wait is for something the game does (a line in the recording, the result on
the screen), never for a time: recording, the game takes one fixed step a frame, so a
loaded machine draws fewer frames a second and the race takes longer. The limits
only end a run that hangs.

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
HANG = 60.0  # seconds without the next thing the game must do: it hangs
RACE_HANG = 200.0  # the race itself, about 1700 frames: within the test's timeout
RESULT_PANEL = (340, 170, 600, 300)  # where frontend/src/race_hud.cpp puts it
RESULT_TITLE = (360, 200, 560, 70)
RESULT_FOOT = (350, 420, 580, 40)  # under the times: only the result's panel reaches there
GOLD = (255, 214, 51)
PANEL = (26, 28, 38)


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


def wait_for(found, limit, process, every=0.1):
    """Asks found() every `every` seconds until it gives something, the game ends or
    `limit` seconds pass."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline and process.poll() is None:
        value = found()
        if value:
            return value
        time.sleep(every)
    return None


def recorded(recording, line):
    """Whether the recording, written line by line as the session goes, has the line."""
    return os.path.exists(recording) and line in open(recording).read().splitlines()


def screenshot(window, pictures, name, out, process):
    """F12 saves a screenshot into the pictures folder (whole once it has its name):
    the new one, renamed."""
    before = set(glob.glob(os.path.join(pictures, "*.png")))
    xdotool("key", "--window", window, "F12")
    new = wait_for(lambda: set(glob.glob(os.path.join(pictures, "*.png"))) - before, HANG, process)
    if not new:
        return None
    target = os.path.join(out, name + ".png")
    os.replace(new.pop(), target)
    return target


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
        xdotool("key", "--window", window, "1")
        if not wait_for(lambda: recorded(recording, "click Level1"), HANG, process):
            raise SystemExit("the key 1 did not start level 1")
        # Down while the level loads: it holds the gas once the race counts down.
        xdotool("keydown", "--window", window, "w")
        if not wait_for(lambda: recorded(recording, "hold 1 gas"), HANG, process):
            failures.append("keys: W held through the countdown did not reach row 1's gas")
        driving = screenshot(window, pictures, "driving", out, process)

        def result_shown():
            # The gold title on its panel; the countdown's gold on its smaller one does not reach the foot.
            shot = screenshot(window, pictures, "result", out, process)
            if not shot:
                return None
            picture = png_pixels(shot)
            titled = share_of(picture, RESULT_TITLE, GOLD, 30) > 0.02
            return shot if titled and share_of(picture, RESULT_FOOT, PANEL, 20) > 0.8 else None

        # A screenshot draws the frame again: not so often that the race slows for it.
        result = wait_for(result_shown, RACE_HANG, process, every=2)
        xdotool("keyup", "--window", window, "w")
        if not wait_for(lambda: recorded(recording, "release 1 gas"), HANG, process):
            failures.append("keys: letting go of W did not release row 1's gas")
        if driving is None:
            failures.append("F12 saved no screenshot while driving")
        if result is None:
            failures.append("no result panel once both cars could have crossed the line")
        else:
            panel = share_of(png_pixels(result), RESULT_PANEL, PANEL, 20)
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
