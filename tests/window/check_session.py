#!/usr/bin/env python3
"""Runs tests/window/session.garage in a window under Xvfb with SDL's disk audio,
then checks what a player would have seen and heard:

  cars    the garage shows the two cars picked (rows at 4 and 6), by each car's own
          body colour inside its sprite's area, and the level's race shows them, by
          that colour between the pedals, where the camera keeps the cars
  motion  two race frames 0.5 s apart differ, in normal speed and in slow motion
  quiet   the recording is silent for the level's first 6 s, holds music after
  mute    pressing MUSIC the second time brings the recording to silence

  check_session.py GARAGE OUT_DIR [GROUP ...]     (default: every group)
"""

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


# Where the race camera keeps the cars: between the pedals, above the level's title.
RACE_AREA = (380, 100, 520, 520)


def check_cars(garage, out, failures):
    shot = {name: png_pixels(os.path.join(out, name + ".png")) for name in ("garage", "level_a")}
    for row, prefix, chosen in ((1, "araba", 4), (2, "caraba", 6)):
        area, colour = sprite_of(garage, None, "m", f"{prefix}{chosen}")
        share = share_of(shot["garage"], area, colour)
        if share < 0.05:
            failures.append(f"garage: car {chosen} of row {row} is not shown "
                            f"({share:.1%} of its area in its colour {colour})")
        else:
            print(f"cars: garage shows car {chosen} of row {row} ({share:.0%} of its area in its colour)")
        # The race draws the car turned and scaled wherever it has got to: its paint, somewhere.
        share = share_of(shot["level_a"], RACE_AREA, colour, tolerance=24)
        pixels = round(share * RACE_AREA[2] * RACE_AREA[3])
        if pixels < 400:
            failures.append(f"level_a: car {chosen} of row {row} is not in the race ({pixels} px in its colour {colour})")
        else:
            print(f"cars: the race shows car {chosen} of row {row} ({pixels} px in its colour)")


def check_motion(out, failures):
    shot = {n: png_pixels(os.path.join(out, n + ".png")) for n in ("level_a", "level_b", "slow_a", "slow_b")}
    normal, slow = differing(shot["level_a"], shot["level_b"]), differing(shot["slow_a"], shot["slow_b"])
    print(f"motion: {normal} px change in 0.5 s of the race, {slow} px in slow motion")
    if normal == 0:
        failures.append("two race frames 0.5 s apart are the same: nothing moves")
    if slow == 0:
        failures.append("slow motion should slow the race, but not stop it")


def first_sound(samples, after, window=0.05):
    """The start of the first window of `window` seconds after `after` that is not
    silent, in seconds; none when all of it is."""
    step = int(window * RATE)
    for begin in range(int(after * RATE), len(samples) - step, step):
        if rms(samples[begin:begin + step]) > SILENT:
            return begin / RATE
    return None


# A scripted run's sound keeps the script's clock to the sample, however the machine
# keeps pace, so the recording is read by the script's frames: the garage's clicks (all
# at frame 21) mark the start, the level's first frame is 11 frames after them, and the
# run's last 3 s follow the second press of MUSIC. Only the silence the device writes
# before the first frame is of the wall clock's length.
FRAMES_FROM_CLICKS_TO_LEVEL = 11
LEVEL_QUIET = 5.9  # the music starts 6 s of game time into the level, never earlier
TAIL = 1.8         # of the 3 s after the second press, leaving time for the fade


def check_audio(out, groups, failures):
    raw = open(os.path.join(out, "audio.raw"), "rb").read()
    samples = struct.unpack(f"<{len(raw) // 4}f", raw[:len(raw) // 4 * 4])
    length = len(samples) / RATE
    clicks = first_sound(samples, 0, window=0.01)
    if clicks is None:
        failures.append("the recording is silent throughout: not even the garage's clicks")
        return
    level = clicks + FRAMES_FROM_CLICKS_TO_LEVEL / 60
    music = first_sound(samples, level + 0.3)
    print(f"audio: {length:.1f} s recorded; clicks at {clicks:.2f} s, the level from {level:.2f} s, "
          f"music from {music if music is None else round(music, 2)} s")
    if "quiet" in groups:
        if music is None:
            failures.append("no music in the level at all")
        else:
            quiet = music - level
            held = rms(between(samples, music + 0.2, music + 1.2))
            print(f"audio: the level is silent for its first {quiet:.2f} s; the music then holds at RMS {held:.4f}")
            if quiet < LEVEL_QUIET:
                failures.append(f"music {quiet:.2f} s into the level, before its 6 s")
            if held <= SILENT:
                failures.append(f"the music does not hold after it starts (RMS {held:.5f})")
    if "mute" in groups:
        tail = rms(between(samples, length - TAIL - 0.3, length - 0.3))
        print(f"audio: after MUSIC is pressed the second time: RMS {tail:.5f}")
        if tail > SILENT:
            failures.append(f"music still plays after MUSIC muted it (RMS {tail:.5f})")


def between(samples, start, end):
    return samples[max(0, int(start * RATE)):max(0, int(end * RATE))]


def main():
    garage, out = sys.argv[1], sys.argv[2]
    groups = set(sys.argv[3:]) or {"cars", "motion", "quiet", "mute"}
    os.makedirs(out, exist_ok=True)
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session.garage")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(out, "audio.raw"))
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
