#!/usr/bin/env python3
"""Draws the maker's logo of the editor header: a ring with a wave through it and the
word ORVANE in monoline capitals, light grey and amber on a transparent ground, as a
251 x 96 RGBA PNG (the header shows it at 63 x 24 units, so strokes stay heavy).

    draw_logo.py [OUTPUT.png]

writes src/resources/orvane_logo.png by default. Needs Debian's python3-shapely and
python3-numpy (run with /usr/bin/python3).
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import outline  # noqa: E402
from preview import SS, fill_polys, shape_polys, write_png  # noqa: E402

WIDTH, HEIGHT = 251, 96
GREY = (208, 208, 208)
AMBER = (255, 181, 50)

STROKE = 7.0          # letters
CAP = 38.0            # cap height of the letters
BASELINE = 48.0 + CAP / 2
LETTER_W = 19.0
LETTER_GAP = 5.2
TEXT_X = 102.0


def letter(ch, x0):
    """One capital as a shapely shape; y grows downwards (pixel space)."""
    s, w = STROKE, LETTER_W
    top, bottom = BASELINE - CAP, BASELINE
    mid = (top + bottom) / 2
    x1 = x0 + w
    h = s / 2
    flat = outline.flat_stroke
    if ch == "O":
        r = w / 2
        pts = outline.join(
            outline.arc_points(x0 + r, top + r, r - h, r - h, 2, math.pi, 2 * math.pi, 1.0),
            outline.arc_points(x0 + r, bottom - r, r - h, r - h, 2, 0, math.pi, 1.0))
        return outline.stroke(pts, s, closed=True)
    if ch == "R":
        bowl_bottom = mid + s * 0.25
        r = (bowl_bottom - top) / 2
        bowl = outline.join(
            [(x0 + h, top + h), (x1 - r, top + h)],
            outline.arc_points(x1 - r, top + r, r - h, r - h, 2, -math.pi / 2, math.pi / 2, 1.0),
            [(x1 - r, bowl_bottom - h), (x0 + h, bowl_bottom - h)])
        return outline.union(flat([(x0 + h, top), (x0 + h, bottom)], s),
                             flat(bowl, s),
                             flat([(x0 + w * 0.45, bowl_bottom - h), (x1 - h * 0.6, bottom)], s))
    if ch == "V":
        return flat([(x0 + h * 0.7, top), (x0 + w / 2, bottom - h * 0.8), (x1 - h * 0.7, top)], s)
    if ch == "A":
        apex = (x0 + w / 2, top + h * 0.8)
        return outline.union(flat([(x0 + h * 0.7, bottom), apex, (x1 - h * 0.7, bottom)], s),
                             flat([(x0 + w * 0.25, mid + s * 0.7), (x1 - w * 0.25, mid + s * 0.7)], s * 0.85))
    if ch == "N":
        return flat([(x0 + h, bottom), (x0 + h, top + h * 0.8), (x1 - h, bottom - h * 0.8), (x1 - h, top)], s)
    if ch == "E":
        return outline.union(flat([(x1, top + h), (x0 + h, top + h), (x0 + h, bottom - h), (x1, bottom - h)], s),
                             flat([(x0 + h, mid), (x1 - w * 0.12, mid)], s * 0.9))
    raise ValueError(ch)


def mark():
    """A ring of 88 px with a wave running through it, the wave in amber."""
    cx, cy, r = 48.0, 48.0, 42.0
    ring = outline.circle(cx, cy, r).difference(outline.circle(cx, cy, r - 8.0))
    wave_pts = [(cx - r + 14 + t, cy - 9.0 * math.sin(2 * math.pi * t / 56.0)) for t in np.linspace(0, 56, 120)]
    wave = outline.round_stroke(wave_pts, 8.0)
    return ring, wave


def rasterise(shape):
    mask = np.zeros((HEIGHT * SS, WIDTH * SS), dtype=np.uint8)
    fill_polys(mask, shape_polys(shape), 0, 0)
    return mask.reshape(HEIGHT, SS, WIDTH, SS).mean(axis=(1, 3))


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = argv[1] if len(argv) > 1 else os.path.join(root, "src", "resources", "orvane_logo.png")

    ring, wave = mark()
    text = outline.union(*[letter(ch, TEXT_X + i * (LETTER_W + LETTER_GAP)) for i, ch in enumerate("ORVANE")])

    grey = np.clip(rasterise(outline.union(ring, text).difference(wave.buffer(2.0))), 0, 1)
    amber = np.clip(rasterise(wave), 0, 1)

    rgba = np.zeros((HEIGHT, WIDTH, 4), dtype=np.float64)
    alpha = np.clip(grey + amber, 0, 1)
    for k in range(3):
        # Straight (not premultiplied) colour: the mix of both inks where they cover.
        rgba[:, :, k] = np.where(alpha > 0, (GREY[k] * grey + AMBER[k] * amber) / np.maximum(alpha, 1e-9), 0)
    rgba[:, :, 3] = alpha * 255
    write_png(out, rgba.round().astype(np.uint8))


if __name__ == "__main__":
    main(sys.argv)
