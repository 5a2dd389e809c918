#!/usr/bin/env python3
"""Quick look at outlines while drawing them: renders path-string files (or label texts)
into one PNG sheet, each fitted into a cell as the painters fit them, filled with the
non-zero rule or stroked. The authoritative pictures come from the JUCE contact-sheet
test; this one needs no build.

    preview.py OUT.png CELL_PX FILE.path... [--stroke NAME,NAME...] [--labels HEADER_CPP]

Needs Debian's python3-shapely and python3-numpy (run with /usr/bin/python3).
"""

import math
import os
import re
import struct
import sys
import zlib

import numpy as np
from shapely.geometry import LineString, MultiPolygon

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import outline  # noqa: E402
from encode_icons import records  # noqa: E402

SS = 4


def write_png(path, rgb):
    """An 8-bit RGB or, with four channels, RGBA (straight alpha) PNG."""
    h, w, channels = rgb.shape
    raw = b"".join(b"\x00" + rgb[y].tobytes() for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    colour_type = 6 if channels == 4 else 2
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def fill_polys(mask, polys, ox, oy):
    """Non-zero fill of closed polylines (pixel coordinates) into a supersampled mask."""
    edges = []
    for poly in polys:
        for i in range(len(poly)):
            (x0, y0), (x1, y1) = poly[i - 1], poly[i]
            if y0 == y1:
                continue
            d = 1 if y1 > y0 else -1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            edges.append(((x0 - ox) * SS, (y0 - oy) * SS, (x1 - ox) * SS, (y1 - oy) * SS, d))
    if not edges:
        return
    h, w = mask.shape
    ymin = max(0, int(min(e[1] for e in edges)))
    ymax = min(h - 1, int(max(e[3] for e in edges)) + 1)
    for sy in range(ymin, ymax + 1):
        yc = sy + 0.5
        xs = []
        for x0, y0, x1, y1, d in edges:
            if y0 <= yc < y1:
                xs.append((x0 + (yc - y0) * (x1 - x0) / (y1 - y0), d))
        xs.sort()
        wind = 0
        for k in range(len(xs) - 1):
            wind += xs[k][1]
            if wind != 0:
                a = max(0, int(math.ceil(xs[k][0] - 0.5)))
                b = min(w, int(math.ceil(xs[k + 1][0] - 0.5)))
                if b > a:
                    mask[sy, a:b] = 1


def shape_polys(shape):
    polys = list(shape.geoms) if isinstance(shape, MultiPolygon) else [shape]
    out = []
    for p in polys:
        if p.is_empty:
            continue
        p = outline.orient(p, 1.0)
        out.append(list(p.exterior.coords))
        out += [list(r.coords) for r in p.interiors]
    return out


def render(items, cell, cols, path, bg=(39, 40, 44), fg=(230, 230, 230)):
    rows = (len(items) + cols - 1) // cols
    W, H = cols * cell, rows * cell
    mask = np.zeros((H * SS, W * SS), dtype=np.uint8)
    for n, (contours, mode, width, boxfrac) in enumerate(items):
        cx, cy = (n % cols) * cell, (n // cols) * cell
        x0, y0, x1, y1 = outline.bounds(contours)
        box = cell * boxfrac
        s = min(box / max(x1 - x0, 1e-6), box / max(y1 - y0, 1e-6))
        ox = cx + (cell - (x1 - x0) * s) / 2
        oy = cy + (cell - (y1 - y0) * s) / 2
        placed = outline.map_contours(contours, lambda p: (ox + (p[0] - x0) * s, oy + (p[1] - y0) * s))
        flat = outline.flatten(placed, 16)
        sub = mask[cy * SS:(cy + cell) * SS, cx * SS:(cx + cell) * SS]
        if mode == "fill":
            fill_polys(sub, [p for p, _ in flat], cx, cy)
        else:
            for poly, closed in flat:
                pts = poly + ([poly[0]] if closed else [])
                shape = LineString(pts).buffer(width / 2, cap_style=2, join_style=2, mitre_limit=4)
                fill_polys(sub, shape_polys(shape), cx, cy)
    cov = mask.reshape(H, SS, W, SS).mean(axis=(1, 3))
    img = np.empty((H, W, 3), dtype=np.float64)
    for k in range(3):
        img[:, :, k] = bg[k] + (fg[k] - bg[k]) * cov
    for i in range(1, cols):
        img[:, i * cell, :] = 60
    for j in range(1, rows):
        img[j * cell, :, :] = 60
    write_png(path, img.round().astype(np.uint8))


def contours_of(text, name=""):
    contours = []
    for marker, v in records(text.split(), name)[1]:
        pts = [(v[j], v[j + 1]) for j in range(0, len(v), 2)]
        if marker == "m":
            contours.append([("m", pts[0])])
        elif marker == "z":
            contours[-1].append(("z",))
        else:
            contours[-1].append((marker,) + tuple(pts))
    return contours


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    out, cell = argv[1], int(argv[2])
    stroked, labels, files = set(), None, []
    i = 3
    while i < len(argv):
        if argv[i] == "--stroke":
            stroked = set(argv[i + 1].split(","))
            i += 2
        elif argv[i] == "--labels":
            labels = argv[i + 1]
            i += 2
        else:
            files.append(argv[i])
            i += 1
    items = []
    for f in files:
        name = os.path.basename(f)[:-5]
        with open(f) as fh:
            text = " ".join(l for l in fh if not l.lstrip().startswith("#"))
        contours = contours_of(text, name)
        items.append((contours, "stroke" if name in stroked else "fill", 1.0, 0.8))
    if labels:
        with open(labels) as fh:
            for text in re.findall(r'"(m [^"]*)"', fh.read()):
                items.append((contours_of(text), "fill", 1.0, 0.8))
    render(items, cell, min(12, len(items)), out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
