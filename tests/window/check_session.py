#!/usr/bin/env python3
"""Runs tests/window/session.garage in a window under Xvfb with SDL's disk audio,
then checks what a player would have seen and heard:

  cars    the garage and the level show the two cars picked (rows at 4 and 6),
          by each car's own body colour inside its sprite's area
  motion  two level frames 0.5 s apart differ, and the road (its finish line) moves
          less between two frames 0.5 s apart in slow motion
  quiet   the recording is silent for the level's first 6 s, holds music after
  mute    pressing MUSIC the second time brings the recording to silence

  check_session.py GARAGE OUT_DIR [GROUP ...]     (default: every group)
"""

import json
import os
import struct
import subprocess
import sys
import zlib

RATE = 44100
SILENT = 1e-4  # RMS below this is silence


def png_pixels(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGBA or RGB PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (path, depth, colour)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def differing(a, b):
    """How many pixels of two same-sized pictures differ noticeably."""
    return sum(1 for ra, rb in zip(a[2], b[2]) for pa, pb in zip(ra, rb) if max(abs(x - y) for x, y in zip(pa, pb)) > 8)


def sprite_of(garage, content, scene, path):
    """The sprite (x, y, w, h, colour 0..255) of an object, from `garage inspect`."""
    text = subprocess.run([garage, "inspect", scene], capture_output=True, text=True, check=True).stdout
    lines = text.splitlines()
    name = path.split("/")[-1]
    for i, line in enumerate(lines):
        if line.strip().startswith(name + " ("):
            values = {}
            for follow in lines[i + 1:i + 12]:
                if "=" in follow:
                    key, value = (part.strip() for part in follow.split("=", 1))
                    values.setdefault(key, value)
            colour = [round(255 * float(v)) for v in values["color"].split()[:3]]
            return [float(values[k]) for k in ("x", "y", "w", "h")], colour
    raise SystemExit(f"no object {path} in scene {scene}")


def share_of(picture, area, colour, tolerance=40):
    """The share of the area's pixels within `tolerance` of the colour."""
    x, y, w, h = (int(v) for v in area)
    hits = total = 0
    for row in picture[2][max(0, y):y + h]:
        for pixel in row[max(0, x):x + w]:
            total += 1
            hits += max(abs(p - c) for p, c in zip(pixel, colour)) <= tolerance
    return hits / max(1, total)


def rms(samples):
    return (sum(s * s for s in samples) / max(1, len(samples))) ** 0.5


def check_cars(garage, out, failures):
    shot = {name: png_pixels(os.path.join(out, name + ".png")) for name in ("garage", "level_a")}
    for row, prefix, chosen in ((1, "araba", 4), (2, "caraba", 6)):
        for scene, picture in (("m", "garage"), ("level1", "level_a")):
            area, colour = sprite_of(garage, None, scene, f"{prefix}{chosen}")
            share = share_of(shot[picture], area, colour)
            if share < 0.05:
                failures.append(f"{picture}: car {chosen} of row {row} is not shown "
                                f"({share:.1%} of its area in its colour {colour})")
            else:
                print(f"cars: {picture} shows car {chosen} of row {row} ({share:.0%} of its area in its colour)")


def finish_line_x(picture, top=222, bottom=458):
    """Where the finish line crosses the road: the first column with much pure black,
    which only its checks have; none when it is off the screen."""
    width = picture[0]
    counts = [0] * width
    for row in picture[2][top:bottom]:
        for x, pixel in enumerate(row):
            counts[x] += pixel == (0, 0, 0)
    # The line's left edge: a car in front of it hides some of its checks, never all.
    edge = next((x for x in range(width) if counts[x] > (bottom - top) // 6), None)
    return edge


def check_motion(out, failures):
    shot = {n: png_pixels(os.path.join(out, n + ".png")) for n in ("level_a", "level_b", "slow_a", "slow_b")}
    if differing(shot["level_a"], shot["level_b"]) == 0:
        failures.append("two level frames 0.5 s apart are the same: nothing moves")
        return
    at = {name: finish_line_x(picture) for name, picture in shot.items()}
    if None in at.values():
        failures.append(f"the finish line is not on every screenshot: {at}")
        return
    normal, slow = at["level_a"] - at["level_b"], at["slow_a"] - at["slow_b"]
    print(f"motion: the road moves {normal} px in 0.5 s, {slow} px in slow motion")
    if normal <= 0:
        failures.append(f"the road does not move forward at normal speed ({normal} px)")
    elif not 0 < slow < normal:
        failures.append(f"slow motion should move the road less, but not stop it: {slow} px against {normal}")


def audio_windows(out):
    """The recording's samples and the level's start in seconds of it."""
    raw = open(os.path.join(out, "audio.raw"), "rb").read()
    samples = struct.unpack(f"<{len(raw) // 4}f", raw[:len(raw) // 4 * 4])
    timing = json.load(open(os.path.join(out, "timing.json")))
    return samples, timing


def between(samples, start, end):
    return samples[int(start * RATE):int(end * RATE)]


# The script's timeline, in seconds of real time after the level's first frame:
# slow motion from 1.53 s to 2.03 s delays the music's 6 s of game time to 6.35 s;
# MUSIC is pressed at 8.53 s (the playlist starts) and at 10.53 s (all music stops).
LEVEL_QUIET_END = 5.6
MUSIC_FROM, MUSIC_TO = 6.8, 8.3
MUTED_FROM = 11.0


def check_audio(out, groups, failures):
    samples, timing = audio_windows(out)
    level = timing["level_starts"]
    print(f"audio: {len(samples) / RATE:.1f} s recorded, the level starts at {level:.2f} s")
    checks = []
    if "quiet" in groups:
        checks += [("silent in the level's first 6 s", level + 0.3, level + LEVEL_QUIET_END, False),
                   ("music after the first 6 s", level + MUSIC_FROM, level + MUSIC_TO, True)]
    if "mute" in groups:
        checks.append(("silent after MUSIC is pressed", level + MUTED_FROM, level + MUTED_FROM + 1.0, False))
    for what, start, end, loud in checks:
        part = between(samples, start, end)
        level_rms = rms(part)
        print(f"audio: {what}: RMS {level_rms:.5f} over {start:.1f}..{end:.1f} s")
        if len(part) < (end - start) * RATE * 0.9:
            failures.append(f"{what}: the recording ends too early ({len(samples) / RATE:.1f} s)")
        elif loud != (level_rms > SILENT):
            failures.append(f"{what}: RMS {level_rms:.5f}")


def main():
    garage, out = sys.argv[1], sys.argv[2]
    groups = set(sys.argv[3:]) or {"cars", "motion", "quiet", "mute"}
    os.makedirs(out, exist_ok=True)
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session.garage")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(out, "audio.raw"))
    # The level's first frame, in the recording's time: the frames before it run at
    # the script's pace from the device's opening, so it is their count in seconds.
    frames_before_level = 20 + 10 + 2
    with open(os.path.join(out, "timing.json"), "w") as timing:
        json.dump({"level_starts": frames_before_level / 60}, timing)
    run = subprocess.run([garage, "run", "--window", "--platform", "desktop", script], cwd=out, env=env,
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        raise SystemExit(f"garage run --window ended with {run.returncode}")
    failures = []
    if "cars" in groups:
        check_cars(garage, out, failures)
    if "motion" in groups:
        check_motion(out, failures)
    if groups & {"quiet", "mute"}:
        check_audio(out, groups, failures)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
