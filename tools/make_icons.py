#!/usr/bin/env python3
"""Draws the desktop icon: data/icons/garage.svg and PNGs of 48, 128 and 256 pixels.

    tools/make_icons.py            # rewrites data/icons/ beside this tool
    tools/make_icons.py OUTDIR     # writes the same files into OUTDIR

One list of shapes gives both the SVG and the PNGs, so the sizes always agree. The
PNGs are drawn here with 4 x 4 samples a pixel and written with zlib alone, so the
tool needs nothing but Python.
"""

import pathlib
import struct
import sys
import zlib

SIZE = 256  # the design's own units; the SVG's view box
SAMPLES = 4
PNG_SIZES = (48, 128, 256)

# (kind, colour RGBA 0..255, geometry in design units), drawn in this order.
SHAPES = [
    ("rounded", (28, 33, 46, 255), (8, 8, 240, 240, 44)),  # the tile
    ("rounded", (70, 76, 90, 255), (8, 150, 240, 54, 0)),  # the road, clear of the tile's rounded corners
    ("rounded", (235, 235, 235, 255), (30, 176, 40, 8, 3)),  # lane markings
    ("rounded", (235, 235, 235, 255), (108, 176, 40, 8, 3)),
    ("rounded", (235, 235, 235, 255), (186, 176, 40, 8, 3)),
    ("rounded", (214, 48, 49, 255), (86, 70, 92, 50, 22)),  # the cabin
    ("rounded", (160, 210, 236, 255), (98, 80, 32, 30, 8)),  # windows
    ("rounded", (160, 210, 236, 255), (136, 80, 32, 30, 8)),
    ("rounded", (214, 48, 49, 255), (36, 106, 184, 52, 20)),  # the body
    ("rounded", (250, 200, 60, 255), (202, 118, 14, 12, 4)),  # head lamp
    ("circle", (20, 20, 24, 255), (78, 160, 24)),  # wheels
    ("circle", (20, 20, 24, 255), (178, 160, 24)),
    ("circle", (190, 194, 200, 255), (78, 160, 10)),
    ("circle", (190, 194, 200, 255), (178, 160, 10)),
]


def inside(kind, geometry, x, y):
    if kind == "circle":
        cx, cy, r = geometry
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    left, top, width, height, radius = geometry
    if not (left <= x <= left + width and top <= y <= top + height):
        return False
    # Nearest point of the rectangle shrunk by the radius: within the radius of it.
    nx = min(max(x, left + radius), left + width - radius)
    ny = min(max(y, top + radius), top + height - radius)
    return (x - nx) ** 2 + (y - ny) ** 2 <= radius * radius


def colour_at(x, y):
    """The colour at a design point, shapes over each other with their alpha."""
    r = g = b = a = 0.0
    for kind, (sr, sg, sb, sa), geometry in SHAPES:
        if inside(kind, geometry, x, y):
            alpha = sa / 255
            r, g, b = (sr * alpha + r * (1 - alpha), sg * alpha + g * (1 - alpha), sb * alpha + b * (1 - alpha))
            a = alpha + a * (1 - alpha)
    return r, g, b, a


def raster(pixels):
    """Rows of premultiplied samples averaged into straight RGBA bytes."""
    scale = SIZE / pixels
    rows = []
    for py in range(pixels):
        row = bytearray()
        for px in range(pixels):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    r, g, b, a = colour_at(x, y)
                    total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
            n = SAMPLES * SAMPLES
            alpha = total[3] / n
            if alpha == 0:
                row += bytes(4)
            else:
                row += bytes(round(min(255, c / n / alpha)) for c in total[:3]) + bytes([round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def png(rows, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", pixels, pixels, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def svg():
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">']
    for kind, (r, g, b, _), geometry in SHAPES:
        fill = f"#{r:02x}{g:02x}{b:02x}"
        if kind == "circle":
            cx, cy, radius = geometry
            lines.append(f'  <circle cx="{cx}" cy="{cy}" r="{radius}" fill="{fill}"/>')
        else:
            x, y, w, h, radius = geometry
            lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{radius}" fill="{fill}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "data/icons"
    out.mkdir(parents=True, exist_ok=True)
    (out / "garage.svg").write_text(svg())
    for pixels in PNG_SIZES:
        (out / f"garage-{pixels}.png").write_bytes(png(raster(pixels), pixels))


if __name__ == "__main__":
    main()
