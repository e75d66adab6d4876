#!/usr/bin/env python3
"""Draws the game's icon: a red car on a road, on a rounded amber tile.

Writes data/icons/garage-{48,128,256}.png for desktops and packages,
garage-{180,192,512}.png for the web page (180 is the home-screen icon of an
iPhone), garage-maskable-512.png, which a phone may cut to any shape (the tile
fills the square and the drawing keeps within its middle 80 %), and
garage-128.bmp, which the window loads as its icon (SDL reads BMP without help).
Run from the repository's root; the output is the same on every run.
"""

import os
import struct
import sys
import zlib

SIZES = (48, 128, 180, 192, 256, 512)
MASKABLE = 512
# A maskable icon's drawing stays within the circle of this fraction of its side.
MASKABLE_SAFE = 0.8
WINDOW_ICON = 128
SAMPLES = 4  # per side of a pixel, for smooth edges

AMBER = (250, 176, 40)
ROAD = (52, 54, 64)
STRIPE = (245, 245, 245)
BODY = (214, 36, 48)
GLASS = (160, 214, 240)
TYRE = (24, 24, 28)
HUB = (200, 200, 210)


def rounded_box(x, y, left, top, right, bottom, radius):
    """Whether (x, y) lies in the box with rounded corners; all in units of the icon."""
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def cabin(x, y):
    """The car's upper part: a trapezoid over the body."""
    top, bottom = 0.36, 0.50
    if y < top or y > bottom:
        return False
    t = (y - top) / (bottom - top)
    return 0.36 - 0.08 * t <= x <= 0.62 + 0.08 * t


def colour_at(x, y):
    """The colour at (x, y) in 0..1 icon units, or None outside the tile."""
    if not rounded_box(x, y, 0.02, 0.02, 0.98, 0.98, 0.2):
        return None
    colour = AMBER
    if 0.66 <= y <= 0.86:
        colour = ROAD
        if 0.755 <= y <= 0.775 and (x * 5) % 1 < 0.55:
            colour = STRIPE
    if cabin(x, y):
        window = (0.40 <= x <= 0.48 or 0.51 <= x <= 0.60) and 0.385 <= y <= 0.49
        colour = GLASS if window else BODY
    if rounded_box(x, y, 0.14, 0.49, 0.86, 0.66, 0.05):
        colour = BODY
    for cx in (0.30, 0.70):
        if circle(x, y, cx, 0.67, 0.085):
            colour = HUB if circle(x, y, cx, 0.67, 0.035) else TYRE
    return colour


def maskable_colour_at(x, y):
    """The tile drawn smaller, on amber to the edges: whatever shape a phone cuts it to."""
    inner = colour_at(0.5 + (x - 0.5) / MASKABLE_SAFE, 0.5 + (y - 0.5) / MASKABLE_SAFE)
    return AMBER if inner is None else inner


def render(size, colour_at=colour_at):
    """Rows of RGBA bytes, straight alpha."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c is None:
                        continue
                    covered += 1
                    r, g, b = r + c[0], g + c[1], b + c[2]
            if covered == 0:
                row += bytes(4)
            else:
                row += bytes((r // covered, g // covered, b // covered, round(255 * covered / n)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def bmp(size, rows):
    """A 32-bit BMP with an alpha mask (BITMAPV4HEADER), rows bottom-up, BGRA."""
    pixels = b"".join(bytes(p for i in range(0, len(row), 4) for p in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                      for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 108, size, size, 1, 32, 3, len(pixels), 2835, 2835, 0, 0)
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    colour_space = b"BGRs" + bytes(36) + bytes(12)
    header_size = 14 + 108
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    return file_header + info + masks + colour_space + pixels


def main():
    folder = os.path.join("data", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        rows = render(size)
        with open(os.path.join(folder, f"garage-{size}.png"), "wb") as out:
            out.write(png(size, rows))
        if size == WINDOW_ICON:
            with open(os.path.join(folder, f"garage-{size}.bmp"), "wb") as out:
                out.write(bmp(size, rows))
    with open(os.path.join(folder, f"garage-maskable-{MASKABLE}.png"), "wb") as out:
        out.write(png(MASKABLE, render(MASKABLE, maskable_colour_at)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
