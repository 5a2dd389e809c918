#!/usr/bin/env python3
"""Draws the editor's digit design and writes what is made from it:

- the label-outline tables swgTxts (-100 to +100), clkTxts (the 14 clock divisions) and
  numbTxts (0 to 127) as C++ sources in src/gui/skins/, in JUCE's path-string text;
- the step-number outlines svgNum1 to svgNum16 as path sources in
  src/resources/icons/skins/ (encode them with encode_icons.py).

One design, two weights. The labels use the light weight at 36 px per em (one design unit
is 0.036 px; baseline y 23.936, digits 700 units high, round tops and bottoms 11 units
beyond), composed glyph after glyph at proportional advances and centred in a 74 px box;
the "1" is a fixed outline (ONE_LIGHT) that the other glyphs are drawn to match. The step
numbers use the regular weight at 18 px per em (baseline y 16, round overshoot 12 units)
and the bounds the step cells fit them by.

    /usr/bin/python3 tools/artwork/draw_digits.py [REPO_ROOT]

Needs Debian's python3-shapely.
"""

import math
import os
import sys

from shapely import affinity
from shapely.geometry import LineString, Polygon, box as rect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import outline as ol  # noqa: E402


class Weight:
    def __init__(self, stem, thin, overshoot):
        self.V = stem          # vertical strokes
        self.H = thin          # horizontal strokes and bars
        self.o = overshoot     # round tops and bottoms beyond 0 and 700
        self.pen = ol.pen_width(stem, thin)


LIGHT = Weight(53, 46, 11)
REGULAR = Weight(70, 60, 12)
N = 2.2  # superellipse exponent of the bowls


def clip(shape, x0, y0, x1, y1):
    return shape.intersection(rect(x0, y0, x1, y1))


def centreline(cx, cy, a, b, wt, n=N):
    """The closed centre line of a bowl whose outer edge spans cx +- a, cy +- b: points,
    their normals and their angles. Arcs of the bowl are slices of it, so an arc's edges
    lie exactly on the edges of the whole bowl."""
    ca, cb = a - wt.V / 2, b - wt.H / 2
    pts = ol.arc_points(cx, cy, ca, cb, n, 0, 2 * math.pi)[:-1]
    ns = ol.normals(pts, closed=True)
    def angle(p):
        x, y = (p[0] - cx) / ca, (p[1] - cy) / cb
        return math.atan2(math.copysign(abs(y) ** (n / 2), y), math.copysign(abs(x) ** (n / 2), x)) % (2 * math.pi)
    return pts, ns, [angle(p) for p in pts]


def ring(cx, cy, a, b, wt, n=N):
    """Closed bowl whose outer edge spans cx +- a, cy +- b."""
    pts, ns, _ = centreline(cx, cy, a, b, wt, n)
    return ol.stroke(pts, wt.pen, closed=True, ns=ns)


def counter(cx, cy, a, b, wt, n=N):
    """The hole of ring(): the very edge of the ring, so cutting it leaves no slivers."""
    return Polygon(ring(cx, cy, a, b, wt, n).interiors[0])


def arc(cx, cy, a, b, wt, t0, t1, n=N):
    """Stroke of the bowl's centre line from angle t0 to t1 (clockwise when t1 < t0)."""
    pts, ns, ang = centreline(cx, cy, a, b, wt, n)
    k = len(pts)
    near = lambda t: min(range(k), key=lambda i: abs((ang[i] - t + math.pi) % (2 * math.pi) - math.pi))
    i, j = near(t0), near(t1)
    step = -1 if t1 < t0 else 1
    idx = [i]
    while idx[-1] != j:
        idx.append((idx[-1] + step) % k)
    sel = [pts[m] for m in idx]
    return ol.stroke(sel, wt.pen, ns=[ns[m] for m in idx]), sel


def edge_stroke(p, q, wt, side, ext0=40, ext1=40):
    """Straight stroke whose one edge runs along the line from p to q (lengthened by ext0
    and ext1) and whose body lies to the left (side -1) or right (side +1) of it."""
    L = math.dist(p, q)
    u = ((q[0] - p[0]) / L, (q[1] - p[1]) / L)
    n = (-u[1], u[0])
    if n[0] * side < 0:
        n = (-n[0], -n[1])
    width = wt.pen(abs(n[0]), abs(n[1]))
    a0 = (p[0] - u[0] * ext0, p[1] - u[1] * ext0)
    a1 = (q[0] + u[0] * ext1, q[1] + u[1] * ext1)
    return ol.polygon([a0, a1, (a1[0] + n[0] * width, a1[1] + n[1] * width), (a0[0] + n[0] * width, a0[1] + n[1] * width)])


def zero(w, wt):
    return ring(w / 2, 350, w / 2, 350 + wt.o, wt)


def eight(w, wt):
    o = wt.o
    waist = 352                           # bottom of the upper bowl
    upper_top, lower_bot = 700 + o, -o
    lower_top = waist + wt.H - 3
    inset = 0.055 * w
    up = ring(w / 2, (upper_top + waist) / 2, w / 2 - inset, (upper_top - waist) / 2, wt)
    lo = ring(w / 2, (lower_top + lower_bot) / 2, w / 2, (lower_top - lower_bot) / 2, wt)
    holes = ol.union(counter(w / 2, (upper_top + waist) / 2, w / 2 - inset, (upper_top - waist) / 2, wt),
                     counter(w / 2, (lower_top + lower_bot) / 2, w / 2, (lower_top - lower_bot) / 2, wt))
    return ol.union(up, lo).difference(holes)


def six(w, wt, top_x=0.60):
    """Round bowl and a straight stroke rising from its left side to a flat cut at 700."""
    o = wt.o
    bowl_top = 446
    cy, b = (bowl_top - o) / 2, (bowl_top + o) / 2
    bowl = ring(w / 2, cy, w / 2, b, wt)
    hole = counter(w / 2, cy, w / 2, b, wt)
    outer = list(bowl.exterior.coords)
    # the stroke's left edge runs from its top-left corner along a tangent of the bowl
    p = (top_x * w, 700.0)
    t = min((q for q in outer if q[0] < w / 2 and q[1] > cy), key=lambda q: (q[0] - p[0]) / (p[1] - q[1]))
    leg = clip(edge_stroke(p, t, wt, +1, ext1=10), -50, -50, w + 50, 700)
    return ol.union(bowl, leg).difference(hole)


def nine(w, wt):
    return rotate180(six(w, wt), w)


def rotate180(shape, w):
    return affinity.affine_transform(shape, [-1, 0, 0, -1, w, 700])


def two(w, wt):
    o = wt.o
    bowl_bot = 300
    cx, a = w / 2, w / 2
    cy, b = (700 + o + bowl_bot) / 2, (700 + o - bowl_bot) / 2
    base = rect(0, 0, w, wt.H)
    # the spine leaves the bowl along a tangent and ends on the base bar's left
    foot = (wt.V * 0.55, wt.H * 0.5)
    best = None
    for k in range(0, 2001):
        ang = math.pi / 2 - math.pi * k / 2000
        q = ol.superellipse(cx, cy, a - wt.V / 2, b - wt.H / 2, N, ang)
        v = math.atan2(q[1] - foot[1], q[0] - foot[0])
        if best is None or v < best[0]:
            best = (v, ang)
    t_ang = best[1]
    tp = ol.superellipse(cx, cy, a - wt.V / 2, b - wt.H / 2, N, t_ang)
    bowl, _ = arc(cx, cy, a, b, wt, math.radians(158), t_ang)
    d = (foot[0] - tp[0], foot[1] - tp[1])
    L = math.hypot(*d)
    ext = (foot[0] + d[0] / L * 30, foot[1] + d[1] / L * 30)
    spine = ol.stroke(ol.line_points(tp, ext), wt.pen)
    return clip(ol.union(bowl, spine, base), 0, 0, w, 800)


def lower_bowl(w, wt):
    """The bowl that 3 and 5 end in: round bottom, open at the left, a terminal at the
    lower left."""
    o = wt.o
    top = 452
    cx, a = w / 2 - 8, w / 2 + 8
    cy, b = (top - o) / 2, (top + o) / 2
    return cx, cy, a, b


def five(w, wt):
    cx, cy, a, b = lower_bowl(w, wt)
    # the stem stands just inside the bowl's left side and runs down into its inside
    stem_x = cx - a + wt.V + 8
    bowl, _ = arc(cx, cy, a, b, wt, math.pi, math.radians(-146))
    hole = counter(cx, cy, a, b, wt)
    cut = LineString([(stem_x, cy), (stem_x, 800)]).intersection(hole.exterior)
    foot = max(p.y for p in getattr(cut, "geoms", [cut]))
    bar = rect(stem_x, 700 - wt.H, w - 18, 700)
    stem = rect(stem_x, foot - 2, stem_x + wt.V, 700)
    shape = ol.union(bar, stem, bowl).difference(hole).difference(rect(-100, cy - 50, stem_x, 800))
    return clip(shape, -100, -100, w + 100, 700)


def three(w, wt):
    """Two bowls on the right that meet in a short middle bar; the top is flat at 700 (no
    overshoot), the bottom is the bowl of the 5."""
    cx, cy, a, b = lower_bowl(w, wt)
    lower_top = cy + b
    ua = w / 2 - 0.07 * w
    ucx = w - ua - 0.035 * w
    ubot = lower_top - wt.H + 3           # the bowls overlap in a bar a little heavier than H
    ub = (700.0 - ubot) / 2
    ucy = 700.0 - ub
    upper, _ = arc(ucx, ucy, ua, ub, wt, math.radians(152), -math.pi / 2)
    lower, _ = arc(cx, cy, a, b, wt, math.pi / 2, math.radians(-146))
    # the middle bar runs on from the insides of both bowls, a little to the left
    stub = rect(min(ucx, cx) - 0.16 * w, lower_top - wt.H, max(ucx, cx), ubot + wt.H)
    return clip(ol.union(upper, lower, stub), -100, -100, w + 100, 700)


def four(w, wt):
    stem_x = w - wt.V - 0.19 * w
    bar_y = 190
    stem = rect(stem_x, 0, stem_x + wt.V, 700)
    bar = rect(0, bar_y, w, bar_y + wt.H)
    # the diagonal's left edge runs from the stem's top to the bar's top-left corner
    diag = edge_stroke((stem_x + wt.V * 0.2, 700.0), (0.0, bar_y + wt.H), wt, +1)
    diag = clip(diag, 0, bar_y, stem_x + wt.V, 700)
    return clip(ol.union(stem, bar, diag), 0, 0, w, 700)


def seven(w, wt):
    foot_x = 0.22 * w
    bar = rect(0, 700 - wt.H, w, 700)
    # the diagonal's right edge runs from the top-right corner to the foot
    diag = edge_stroke((w, 700.0), (foot_x, 0.0), wt, -1)
    return clip(ol.union(bar, diag), 0, 0, w, 700)


# The label tables' own "1" (light), and the regular weight's, as polygons (y up).
ONE_LIGHT = [(183, 700), (228, 700), (228, 0), (175, 0), (175, 642), (13, 591), (0, 637)]
ONE_REGULAR = [(190, 700), (245, 700), (245, 0), (175, 0), (175, 628), (17, 578), (0, 640)]


def one(wt):
    pts = ONE_LIGHT if wt is LIGHT else ONE_REGULAR
    segs = [("m", pts[0])] + [("l", p) for p in pts[1:]] + [("z",)]
    return [segs]


def plus_sign():
    return ol.union(rect(179, 147, 227, 553), rect(0, 326, 406, 374))


def minus_sign():
    return rect(0, 285, 369, 333)


def slash():
    return ol.polygon([(0, -100), (52, -100), (357, 800), (305, 800)])


BUILDERS = {"0": zero, "2": two, "3": three, "4": four, "5": five, "6": six, "7": seven,
            "8": eight, "9": nine}

# outline widths of the digits (design units): the light ones for the labels, the regular
# ones for the step numbers (their bounds are what the step cells fit)
WIDTH_LIGHT = {"0": 524, "2": 432, "3": 446, "4": 516, "5": 446, "6": 456, "7": 418, "8": 454, "9": 456}
WIDTH_REGULAR = {"0": 540, "2": 445, "3": 460, "4": 530, "5": 460, "6": 470, "7": 430, "8": 467.8, "9": 470}


def glyph(ch, wt, integer=True):
    """Contours of one character, y up, outline starting at x = 0."""
    if ch == "1":
        return one(wt)
    if ch == "+":
        shape = plus_sign()
    elif ch == "-":
        shape = minus_sign()
    elif ch == "/":
        shape = slash()
    else:
        target = (WIDTH_LIGHT if wt is LIGHT else WIDTH_REGULAR)[ch]
        shape = BUILDERS[ch](target, wt)
    contours = ol.fit_shape(ol.tidy(shape), tol=0.45)
    x0, y0, x1, y1 = ol.bounds(contours)
    if ch in BUILDERS:
        target = (WIDTH_LIGHT if wt is LIGHT else WIDTH_REGULAR)[ch]
        s = target / (x1 - x0)
        contours = ol.map_contours(contours, lambda p: ((p[0] - x0) * s, p[1]))
    else:
        contours = ol.map_contours(contours, lambda p: (p[0] - x0, p[1]))
    if integer:
        contours = ol.map_contours(contours, lambda p: (float(round(p[0])), float(round(p[1]))))
    return [ol.drop_empty(c) for c in contours]


# ---------------------------------------------------------------- label tables

# Light weight metrics, design units: advance and left side bearing of each character. The
# 1 and the 0 are the narrowest and the widest digit; +100 and -100 are 2165 units, which
# 0.9494 makes as wide as the 74 px box; the outline of 1/128 ends 1039 units after its
# "1/1" part.
ADVANCE = {"0": 640, "1": 342, "2": 540, "3": 540, "4": 580, "5": 540, "6": 575, "7": 520,
           "8": 560, "9": 575, "+": 543, "-": 543, "/": 537}
LSB = {"0": 53, "1": 17, "2": 54, "3": 44, "4": 30, "5": 50, "6": 62, "7": 50, "8": 45,
       "9": 57, "+": 63, "-": 87, "/": 90}

UNIT = 36          # thousandths of a pixel per design unit (36 px per em)
BASELINE = 23936   # thousandths
BOX_CENTRE = 37000

CLOCK_LABELS = ["1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32",
                "1/48", "1/64", "1/96", "1/128"]


def swing_label(i):
    v = i - 100
    return "0" if v == 0 else (f"+{v}" if v > 0 else str(v))


def label_contours(text, glyphs, squeeze=None):
    """Contours of a label in thousandths of a pixel (screen y down): glyph after glyph,
    centred in the box, or squeezed by the ("centre" | "left", factor) given."""
    total = sum(ADVANCE[ch] for ch in text)
    start = BOX_CENTRE - total * UNIT // 2 if squeeze is None or squeeze[0] == "centre" else 0
    out, pen = [], 0
    for ch in text:
        dx = pen + LSB[ch]
        for c in glyphs[ch]:
            out.append(ol.map_contours([c], lambda p, dx=dx: (start + (dx + p[0]) * UNIT, BASELINE - p[1] * UNIT))[0])
        pen += ADVANCE[ch]
    if squeeze is not None:
        kind, f = squeeze
        origin = BOX_CENTRE if kind == "centre" else 0
        out = ol.map_contours(out, lambda p: (origin + (p[0] - origin) * f, p[1]))
    return ol.map_contours(out, lambda p: (round(p[0]) / 1000, round(p[1]) / 1000))


def label_tables(glyphs):
    swg = [label_contours(swing_label(i), glyphs, ("centre", 0.9494) if i in (0, 200) else None)
           for i in range(201)]
    clk = [label_contours(t, glyphs, ("left", 0.9848) if t == "1/128" else None) for t in CLOCK_LABELS]
    numb = [label_contours(str(i), glyphs) for i in range(128)]
    return {"swgTxts": (swg, "the numbers -100 to +100: element i shows i - 100 (\"-100\" to \"-1\", \"0\", \"+1\" to \"+100\")"),
            "clkTxts": (clk, "the clock divisions " + ", ".join(CLOCK_LABELS)),
            "numbTxts": (numb, "the numbers 0 to 127: element i shows i")}


def write_table(directory, name, entries, what):
    texts = [ol.to_path_string(e) for e in entries]
    header = f"""// Generated by tools/artwork/draw_digits.py: do not edit.
#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Label outlines in juce::Path::toString text, filled with the non-zero rule: {what}.
// Set at 36 px per em on the baseline y 23.936, centred in the box x 0 to 74.
extern const std::array<juce::String, {len(texts)}> {name};
"""
    body = [f"// Generated by tools/artwork/draw_digits.py: do not edit.\n#include \"{name}.h\"\n\n",
            f"const std::array<juce::String, {len(texts)}> {name} {{ {{\n"]
    body += [f"    \"{t}\",\n" for t in texts]
    body.append("} };\n")
    with open(os.path.join(directory, name + ".h"), "w") as f:
        f.write(header)
    with open(os.path.join(directory, name + ".cpp"), "w") as f:
        f.write("".join(body))
    return texts


# ---------------------------------------------------------------- step numbers

# Bounds of the step-number outlines (x0, x1); tops and baselines follow from the digits.
NUM_X = {1: (4.21, 8.62), 2: (3.99, 12.00), 3: (4.77, 13.05), 4: (4.23, 13.77), 5: (4.86, 13.14),
         6: (4.77, 13.23), 7: (4.95, 12.69), 8: (4.79, 13.21), 9: (4.77, 13.23), 10: (4.54, 20.83),
         11: (4.15, 14.68), 12: (4.48, 19.06), 13: (4.44, 19.11), 14: (3.99, 19.83), 15: (4.35, 19.20),
         16: (4.44, 19.29)}
NUM_SCALE = 0.018      # 18 px per em
NUM_BASELINE = 16.0


def number_outline(k, glyphs):
    digits = str(k)
    x0, x1 = NUM_X[k]
    out = []
    for pos, ch in enumerate(digits):
        c = glyphs[ch]
        width = ol.bounds(c)[2] * NUM_SCALE
        left = x0 if pos == 0 else x1 - width
        out += ol.map_contours(c, lambda p, left=left: (left + p[0] * NUM_SCALE, NUM_BASELINE - p[1] * NUM_SCALE))
    return out


def write_numbers(directory, glyphs):
    for k in range(1, 17):
        text = ol.to_path_string(number_outline(k, glyphs), places=4)
        with open(os.path.join(directory, f"svgNum{k}.path"), "w") as f:
            f.write(f"# The step number {k}; drawn by tools/artwork/draw_digits.py.\n{text}\n")


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    light = {ch: glyph(ch, LIGHT) for ch in ADVANCE}
    regular = {ch: glyph(ch, REGULAR) for ch in "0123456789"}
    for name, (entries, what) in label_tables(light).items():
        write_table(os.path.join(root, "src", "gui", "skins"), name, entries, what)
    write_numbers(os.path.join(root, "src", "resources", "icons", "skins"), regular)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
