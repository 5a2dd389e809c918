#!/usr/bin/env python3
"""Draws the product wordmark "TAMSEL VORO" as one filled SVG path.

    draw_wordmark.py OUTPUT.svg

The letters are geometric monoline strokes on a 19-unit cap height: "TAMSEL" heavy,
"VORO" light, arches for A, M and R, rounded corners for S and O, a pointed V. Each
stroke is turned into a closed outline (mitred joins, flat ends) wound clockwise, so
that overlapping strokes merge under the non-zero rule; the counter of each O is one
contour wound the other way. The line is then stretched to the 176 x 19 view box that
the header and the about overlay fit. Plain Python, no dependencies.
"""

import math
import sys

HEIGHT = 19.0
VIEW_WIDTH = 176.0
HEAVY, LIGHT = 3.0, 1.6
LETTER_GAP, WORD_GAP = 2.6, 7.0
ARC_STEP = math.radians(7.5)


# ---------------------------------------------------------------- centrelines

class Line:
    """A centreline of straight runs and circular arcs, as a dense list of points."""

    def __init__(self, start):
        self.points = [start]

    def to(self, x, y):
        self.points.append((x, y))
        return self

    def arc(self, cx, cy, r, a0, a1):
        """Arc around (cx, cy) from angle a0 to a1 (degrees, y down: 0 right, 90 down)."""
        a0, a1 = math.radians(a0), math.radians(a1)
        n = max(2, math.ceil(abs(a1 - a0) / ARC_STEP))
        for i in range(1, n + 1):
            a = a0 + (a1 - a0) * i / n
            self.points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self


def stroke(points, half):
    """Closed outline of an open polyline of width 2 * half, mitred, with flat ends."""
    def normal(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        return (-dy / length, dx / length)

    pts = [p for i, p in enumerate(points) if i == 0 or math.dist(p, points[i - 1]) > 1e-9]
    normals = [normal(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]

    def offset(sign):
        out = []
        for i, p in enumerate(pts):
            if i == 0:
                n = normals[0]
                scale = 1.0
            elif i == len(pts) - 1:
                n = normals[-1]
                scale = 1.0
            else:
                a, b = normals[i - 1], normals[i]
                m = (a[0] + b[0], a[1] + b[1])
                ml = math.hypot(*m)
                n = (m[0] / ml, m[1] / ml)
                scale = 1.0 / max(0.2, n[0] * a[0] + n[1] * a[1])
            out.append((p[0] + sign * half * scale * n[0], p[1] + sign * half * scale * n[1]))
        return out

    return offset(1.0) + offset(-1.0)[::-1]


def signed_area(contour):
    """Positive for a contour wound clockwise on screen (y down)."""
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(contour, contour[1:] + contour[:1])) / 2.0


class Counter(list):
    """A contour that cuts a hole: wound anticlockwise."""


def wound(contour):
    clockwise = not isinstance(contour, Counter)
    return list(contour) if (signed_area(contour) > 0) == clockwise else list(contour)[::-1]


def rounded_rect(x0, y0, x1, y1, r):
    line = Line((x0 + r, y0)).to(x1 - r, y0).arc(x1 - r, y0 + r, r, -90, 0)
    line.to(x1, y1 - r).arc(x1 - r, y1 - r, r, 0, 90)
    line.to(x0 + r, y1).arc(x0 + r, y1 - r, r, 90, 180)
    line.to(x0, y0 + r).arc(x0 + r, y0 + r, r, 180, 270)
    return line.points[:-1]


def slanted_bar(top_x, bottom_x, width, y0, y1):
    """A parallelogram with horizontal ends: a diagonal stroke that ends flat on the
    cap line and the baseline; width is measured across the stroke."""
    run = bottom_x - top_x
    across = width * math.hypot(run, y1 - y0) / (y1 - y0)
    h = across / 2.0
    return [(top_x - h, y0), (top_x + h, y0), (bottom_x + h, y1), (bottom_x - h, y1)]


# ---------------------------------------------------------------- letters
# Each returns (width, contours); x from 0, y from 0 (cap line) to HEIGHT (baseline).

def letter_t(s):
    w, d = 13.0, s / 2
    return w, [stroke([(0, d), (w, d)], d), stroke([(w / 2, d), (w / 2, HEIGHT)], d)]


def letter_a(s):
    w, d = 13.0, s / 2
    r = w / 2 - d
    arch = Line((d, HEIGHT)).to(d, d + r).arc(w / 2, d + r, r, 180, 360).to(w - d, HEIGHT)
    bar = HEIGHT * 0.62
    return w, [stroke(arch.points, d), stroke([(d, bar), (w - d, bar)], d)]


def letter_m(s):
    w, d = 17.0, s / 2
    r = (w / 2 - d) / 2
    # Two strokes: one path through both arches would turn back on itself at the middle
    # stem, where a mitred join becomes a spike.
    left = Line((d, HEIGHT)).to(d, d + r).arc(d + r, d + r, r, 180, 360).to(w / 2, HEIGHT)
    right = Line((w / 2, d + r)).arc(w / 2 + r, d + r, r, 180, 360).to(w - d, HEIGHT)
    return w, [stroke(left.points, d), stroke(right.points, d)]


def letter_s(s):
    w, d = 12.0, s / 2
    top, mid, bottom = d, HEIGHT / 2, HEIGHT - d
    r = min(4.0, (mid - top) / 2)
    line = Line((w, top)).to(d + r, top).arc(d + r, top + r, r, 270, 180)
    line.to(d, mid - r).arc(d + r, mid - r, r, 180, 90)
    line.to(w - d - r, mid).arc(w - d - r, mid + r, r, 270, 360)
    line.to(w - d, bottom - r).arc(w - d - r, bottom - r, r, 0, 90).to(0, bottom)
    return w, [stroke(line.points, d)]


def letter_e(s):
    w, d = 11.0, s / 2
    frame = stroke([(w, d), (d, d), (d, HEIGHT - d), (w, HEIGHT - d)], d)
    return w, [frame, stroke([(d, HEIGHT / 2), (w - 1.5, HEIGHT / 2)], d)]


def letter_l(s):
    w, d = 10.0, s / 2
    return w, [stroke([(d, 0), (d, HEIGHT - d), (w, HEIGHT - d)], d)]


def letter_v(s):
    w = 14.0
    tip = w / 2
    across = s * math.hypot(tip, HEIGHT) / HEIGHT
    return w, [slanted_bar(across / 2, tip, s, 0, HEIGHT), slanted_bar(w - across / 2, tip, s, 0, HEIGHT)]


def letter_o(s):
    w = 15.0
    r = 6.0
    return w, [rounded_rect(0, 0, w, HEIGHT, r), Counter(rounded_rect(s, s, w - s, HEIGHT - s, r - s))]


def letter_r(s):
    w, d = 12.0, s / 2
    mid = HEIGHT * 0.55
    r = (mid - d) / 2
    bowl = Line((d, d)).to(w - d - r, d).arc(w - d - r, d + r, r, 270, 450).to(d, mid)
    stem = stroke([(d, 0), (d, HEIGHT)], d)
    leg = slanted_bar(w * 0.5, w - s * 0.55, s, mid, HEIGHT)
    return w, [stem, stroke(bowl.points, d), leg]


WORDS = [
    ([letter_t, letter_a, letter_m, letter_s, letter_e, letter_l], HEAVY),
    ([letter_v, letter_o, letter_r, letter_o], LIGHT),
]


def layout():
    contours, pen = [], 0.0
    for w_index, (letters, weight) in enumerate(WORDS):
        if w_index > 0:
            pen += WORD_GAP - LETTER_GAP
        for letter in letters:
            width, shapes = letter(weight)
            for shape in shapes:
                contours.append([(x + pen, y) for x, y in wound(shape)])
            pen += width + LETTER_GAP
    natural = pen - LETTER_GAP
    sx = VIEW_WIDTH / natural
    return [[(x * sx, y) for x, y in c] for c in contours]


def num(v):
    text = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def svg(contours):
    parts = []
    for contour in contours:
        parts.append("M" + " L".join(f"{num(x)} {num(y)}" for x, y in contour) + " Z")
    body = " ".join(parts)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 176 19" width="176" height="19">\n'
        "<!-- Tamsel Voro wordmark. Generated by tools/artwork/draw_wordmark.py. -->\n"
        f'<path fill="#ffffff" fill-rule="nonzero" d="{body}"/>\n'
        "</svg>\n"
    )


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(svg(layout()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
