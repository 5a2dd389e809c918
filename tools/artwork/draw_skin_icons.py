#!/usr/bin/env python3
"""Draws the skins' icons and writes each as a path source src/resources/icons/skins/NAME.path
(encode them with encode_icons.py). Screen coordinates (y down); every icon is mapped onto
the exact bounds its painters fit it by.

Filled icons are closed outlines (shapes drawn as strokes and combined, then fitted back
into lines and curves, with holes wound against their outlines); stroked icons are open
lines and curves, written out directly.

    /usr/bin/python3 tools/artwork/draw_skin_icons.py [REPO_ROOT]

Needs Debian's python3-shapely.
"""

import math
import os
import sys

from shapely.geometry import Polygon, box as rect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import outline as ol  # noqa: E402
import draw_digits as dd  # noqa: E402

K = 0.5522847498  # cubic circle constant
S = 10.0          # shapes are built ten times larger, where the fit's sample spacing suits


# ---------------------------------------------------------------- helpers

def fitted(shape, box):
    """Contours of a shape built at scale S, mapped exactly onto box."""
    contours = ol.fit_shape(shape, tol=0.25, long_edge=8.0)
    contours = ol.map_contours(contours, lambda p: (p[0] / S, p[1] / S))
    return ol.fit_to_bounds(contours, box)


def circle_contour(cx, cy, r):
    """Four cubics, the outline's winding of fitted shapes (negative area)."""
    k = K * r
    return [("m", (cx + r, cy)),
            ("c", (cx + r, cy - k), (cx + k, cy - r), (cx, cy - r)),
            ("c", (cx - k, cy - r), (cx - r, cy - k), (cx - r, cy)),
            ("c", (cx - r, cy + k), (cx - k, cy + r), (cx, cy + r)),
            ("c", (cx + k, cy + r), (cx + r, cy + k), (cx + r, cy)),
            ("z",)]


def polygon_contour(points):
    return [("m", points[0])] + [("l", p) for p in points[1:]] + [("z",)]


def chevron(a, tip, b):
    """Open "<"-like line of two straight cubics."""
    def third(p, q, t):
        return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
    return [("m", a), ("c", third(a, tip, 1 / 3), third(a, tip, 2 / 3), tip),
            ("c", third(tip, b, 1 / 3), third(tip, b, 2 / 3), b)]


def mirror_x(contours, axis_sum):
    return ol.map_contours(contours, lambda p: (axis_sum - p[0], p[1]))


def shift(contours, dx, dy):
    return ol.map_contours(contours, lambda p: (p[0] + dx, p[1] + dy))


def sc(points):
    return [(x * S, y * S) for x, y in points]


def ring_of(shape, width):
    return shape.difference(shape.buffer(-width * S, join_style=2, mitre_limit=10))


def arc_pts(cx, cy, r, a0, a1):
    """Circle arc in screen coordinates, angles in degrees measured clockwise from +x as
    seen on screen (y down)."""
    return ol.arc_points(cx * S, cy * S, r * S, r * S, 2, math.radians(a0), math.radians(a1))


# ---------------------------------------------------------------- filled icons

def svg_left():
    c, x1, xn, tip = 3.16, 15.41, 11.28, 0.9
    return [polygon_contour([(x1, 6), (x1, 6 + c), (xn, 12), (x1, 18 - c), (x1, 18),
                             (8, 12 + tip), (8, 12 - tip)])]


def svg_cross():
    e = 1.84
    pts = [(5, 5 + e), (5 + e, 5), (12, 12 - e), (19 - e, 5), (19, 5 + e), (12 + e, 12),
           (19, 19 - e), (19 - e, 19), (12, 12 + e), (5 + e, 19), (5, 19 - e), (12 - e, 12)]
    return [polygon_contour(pts)]


def question_shape(height=19.0, width=2.6):
    """Question mark without its dot, y down, top at 0: hook, neck and stem."""
    r = 4.3
    cx, cy = 5.9, r + width / 2
    hook = arc_pts(cx, cy, r, 165, 385)              # from the left over the top to the right
    end = hook[-1]
    neck_to = (cx * S, (cy + r + 2.2) * S)
    ctrl = (cx * S + (end[0] - cx * S) * 0.05, end[1] + (neck_to[1] - end[1]) * 0.55)
    neck = ol.quad_points(end, ctrl, neck_to)
    stem = ol.line_points(neck_to, (cx * S, (height - 5.0) * S))
    return ol.flat_stroke(ol.join(hook, neck, stem), width * S), (cx, height)


def question_contours(box, dot_r=1.55):
    shape, (cx, h) = question_shape()
    dot = circle_contour(cx, h - dot_r, dot_r)
    contours = ol.map_contours(ol.fit_shape(shape, tol=0.25, long_edge=8.0), lambda p: (p[0] / S, p[1] / S))
    contours.append(dot)
    return ol.fit_to_bounds(contours, box)


def svg_question():
    return question_contours((6.54, 3, 17.88, 22))


def svg_key():
    x0, x1, t = 5.83, 34.17, 2.2
    frame = rect(x0 * S, x0 * S, x1 * S, x1 * S).difference(rect((x0 + t) * S, (x0 + t) * S, (x1 - t) * S, (x1 - t) * S))
    inner = (x1 - x0) - 2 * t
    white = inner / 4
    parts = [frame]
    for k in (1, 2, 3):
        xd = x0 + t + k * white
        parts.append(rect((xd - 2.1) * S, (x0 + t - 0.1) * S, (xd + 2.1) * S, (x0 + t + 14.5) * S))
        parts.append(rect((xd - 0.6) * S, (x0 + t + 14) * S, (xd + 0.6) * S, (x1 - t + 0.1) * S))
    return fitted(ol.union(*parts), (x0, x0, x1, x1))


def svg_slide():
    t = 2.4
    x = 4 + t / 2
    y = 16.2
    line = ol.join(ol.line_points((x * S, 4 * S), (x * S, (y - 3) * S)),
                   ol.quad_points((x * S, (y - 3) * S), (x * S, y * S), ((x + 3) * S, y * S)),
                   ol.line_points(((x + 3) * S, y * S), (14 * S, y * S)))
    head = ol.polygon(sc([(13.2, 11.4), (19, y), (13.2, 21)]))
    return fitted(ol.union(ol.flat_stroke(line, t * S), head), (4, 4, 19, 21))


def arrow_polygon(x_tail, x_tip, y, shaft, head_len, head_h):
    d = 1 if x_tip > x_tail else -1
    xb = x_tip - d * head_len
    return [(x_tail, y - shaft / 2), (xb, y - shaft / 2), (xb, y - head_h / 2), (x_tip, y),
            (xb, y + head_h / 2), (xb, y + shaft / 2), (x_tail, y + shaft / 2)]


def oriented(points):
    """A polygon contour with the winding of fitted outlines."""
    p = ol.orient(Polygon(points), sign=-1.0)
    return polygon_contour(list(p.exterior.coords)[:-1])


def svg_fore_back():
    top = arrow_polygon(3, 21, 8.5, 2.0, 6, 7)
    bottom = arrow_polygon(21, 3, 15.5, 2.0, 6, 7)
    return [oriented(top), oriented(bottom)]


def svg_fore_back2():
    out = []
    for y, tail, tip in ((8, 3, 21), (16, 21, 3)):
        d = 1 if tip > tail else -1
        head = [(tip - d * 6.5, y - 4), (tip, y), (tip - d * 6.5, y + 4)]
        out.append(oriented(head + [(tip - d * 6.5, y + 1), (tip - d * 7.6, y + 1), (tip - d * 7.6, y - 1),
                                    (tip - d * 6.5, y - 1)]))
        x = tail
        for _ in range(3):
            x2 = x + d * 2.6
            out.append(oriented([(x, y - 1), (x2, y - 1), (x2, y + 1), (x, y + 1)]))
            x = x2 + d * 1.5
    return ol.fit_to_bounds(out, (3, 4, 21, 20))


def rounded_square_contour(x0, y0, x1, y1, r, negative=True):
    k = K * r
    c = [("m", (x1 - r, y0)),
         ("c", (x1 - r + k, y0), (x1, y0 + r - k), (x1, y0 + r)),
         ("l", (x1, y1 - r)),
         ("c", (x1, y1 - r + k), (x1 - r + k, y1), (x1 - r, y1)),
         ("l", (x0 + r, y1)),
         ("c", (x0 + r - k, y1), (x0, y1 - r + k), (x0, y1 - r)),
         ("l", (x0, y0 + r)),
         ("c", (x0, y0 + r - k), (x0 + r - k, y0), (x0 + r, y0)),
         ("z",)]
    return c if negative else reverse(c)


def reverse(contour):
    """The same closed contour wound the other way."""
    pts = [contour[0][1]]
    segs = []
    for s in contour[1:]:
        if s[0] == "z":
            continue
        segs.append(s)
        pts.append(s[-1])
    out = [("m", pts[-1])]
    for i in range(len(segs) - 1, -1, -1):
        s, start = segs[i], pts[i]
        if s[0] == "l":
            out.append(("l", start))
        elif s[0] == "q":
            out.append(("q", s[1], start))
        else:
            out.append(("c", s[2], s[1], start))
    out.append(("z",))
    return out


def svg_dice():
    # as seen on screen (y down) the outer square turns clockwise
    out = [reverse(rounded_square_contour(0, 0, 14, 14, 3.2)),
           rounded_square_contour(1.35, 1.35, 12.65, 12.65, 1.9)]
    for x, y in ((4.05, 4.05), (9.95, 4.05), (7, 7), (4.05, 9.95), (9.95, 9.95)):
        out.append(reverse(circle_contour(x, y, 1.3)))
    return out


def padlock(box, keyhole, body_top=6.6, t=1.55):
    body = ring_of(ol.rounded_rect(0, body_top * S, 14 * S, 16 * S, 2.2 * S), t)
    r = 4.3
    cx = 7
    arch = ol.join(ol.line_points(((cx - r) * S, (body_top + 0.5) * S), ((cx - r) * S, (r + t / 2) * S)),
                   arc_pts(cx, r + t / 2, r, 180, 360),
                   ol.line_points(((cx + r) * S, (r + t / 2) * S), ((cx + r) * S, (body_top + 0.5) * S)))
    shackle = ol.flat_stroke(arch, t * S)
    parts = [body, shackle]
    if keyhole:
        parts.append(ol.circle(cx * S, 10.7 * S, 1.35 * S))
        parts.append(ol.polygon(sc([(6.35, 11), (7.65, 11), (7.9, 13.6), (6.1, 13.6)])))
    return fitted(ol.union(*parts), box)


def svg_lock():
    return padlock((0, 0, 14, 16), keyhole=True)


def svg_stp_lck():
    return padlock((0.59, 0, 14.59, 16), keyhole=False)


def svg_menu():
    return [circle_contour(1.59, y, 1.0) for y in (1.0, 6.0, 11.0)]


def svg_pen():
    ring_c, R, t = (9.35, 10.25), 7.75, 1.5
    ring = ol.circle(ring_c[0] * S, ring_c[1] * S, R * S).difference(ol.circle(ring_c[0] * S, ring_c[1] * S, (R - t) * S))
    # pencil along the diagonal, tip at the lower left
    u = (math.cos(math.radians(-45)), math.sin(math.radians(-45)))
    n = (-u[1], u[0])
    half = 1.65
    tip = (7.0, 12.6)
    base = (tip[0] + u[0] * 3.2, tip[1] + u[1] * 3.2)
    end = (tip[0] + u[0] * 14.2, tip[1] + u[1] * 14.2)
    body = [(base[0] + n[0] * half, base[1] + n[1] * half), (end[0] + n[0] * half, end[1] + n[1] * half),
            (end[0] - n[0] * half, end[1] - n[1] * half), (base[0] - n[0] * half, base[1] - n[1] * half)]
    pencil = ol.polygon(sc([tip] + body[:1] + body[1:3] + body[3:]))
    cap_at = 2.6
    cap_gap = [(end[0] - u[0] * cap_at + n[0] * 3, end[1] - u[1] * cap_at + n[1] * 3),
               (end[0] - u[0] * (cap_at + 0.7) + n[0] * 3, end[1] - u[1] * (cap_at + 0.7) + n[1] * 3),
               (end[0] - u[0] * (cap_at + 0.7) - n[0] * 3, end[1] - u[1] * (cap_at + 0.7) - n[1] * 3),
               (end[0] - u[0] * cap_at - n[0] * 3, end[1] - u[1] * cap_at - n[1] * 3)]
    pencil = pencil.difference(ol.polygon(sc(cap_gap)))
    shape = ring.difference(pencil.buffer(1.1 * S, join_style=2)).union(pencil)
    return fitted(shape, (1.5, 2.48, 18.14, 18.0))


def svg_close():
    w = 1.6
    a = ol.round_stroke(sc([(1.71, 1.71), (10.26, 10.29)]), w * S)
    b = ol.round_stroke(sc([(10.26, 1.71), (1.71, 10.29)]), w * S)
    return fitted(ol.union(a, b), (0.91, 0.91, 11.06, 11.09))


def svg_gen():
    cx, cy, r, t = 10, 10, 6.0, 1.7
    parts = []
    for a0 in (200, 20):
        pts = arc_pts(cx, cy, r, a0, a0 + 128)
        parts.append(ol.flat_stroke(pts, t * S))
        ang = math.radians(a0 + 128)
        p = (cx + r * math.cos(ang), cy + r * math.sin(ang))
        d = (-math.sin(ang), math.cos(ang))       # direction of travel (clockwise on screen)
        n = (math.cos(ang), math.sin(ang))
        head = [(p[0] + n[0] * 2.6, p[1] + n[1] * 2.6), (p[0] + d[0] * 3.4, p[1] + d[1] * 3.4),
                (p[0] - n[0] * 2.6, p[1] - n[1] * 2.6)]
        parts.append(ol.polygon(sc(head)))
    return fitted(ol.union(*parts), (2, 1.5, 18, 18.5))


def svg_power():
    cx, cy, r, t = 12, 12.6, 7.7, 1.9
    ring = ol.round_stroke(arc_pts(cx, cy, r, -50, 230), t * S)
    bar = ol.round_stroke(sc([(cx, 3.95), (cx, 11.2)]), t * S)
    return fitted(ol.union(ring, bar), (2.86, 3, 21, 21.15))


def save_disk():
    t = 2.5
    outer = ol.polygon(sc([(8, 8), (34, 8), (40, 14), (40, 40), (8, 40)]))
    outer = outer.buffer(-2.6 * S, join_style=1).buffer(2.6 * S, join_style=1)
    parts = [ring_of(outer, t)]
    shutter = ol.polygon(sc([(15, 7), (15, 17.5), (31, 17.5), (31, 7)]))
    parts.append(ring_of(shutter, t))
    parts.append(ol.polygon(sc([(25.2, 10), (27.6, 10), (27.6, 15), (25.2, 15)])))
    label = ol.polygon(sc([(13.5, 25), (34.5, 25), (34.5, 41), (13.5, 41)]))
    parts.append(ring_of(label, t))
    shape = ol.union(*parts).intersection(outer)
    return fitted(shape, (8, 8, 40, 40))


def heart():
    r = 10.2
    c1, c2 = (16.4, 17.5), (31.6, 17.5)
    bottom = (24, 38.35)
    lobes = ol.union(ol.circle(c1[0] * S, c1[1] * S, r * S), ol.circle(c2[0] * S, c2[1] * S, r * S))
    # tangents from the point at the bottom to each lobe
    pts = []
    for c, side in ((c1, -1), (c2, 1)):
        dx, dy = c[0] - bottom[0], c[1] - bottom[1]
        d = math.hypot(dx, dy)
        base = math.atan2(dy, dx)
        off = math.asin(r / d)
        ang = base + side * off
        L = math.sqrt(d * d - r * r)
        pts.append((bottom[0] + L * math.cos(ang), bottom[1] + L * math.sin(ang)))
    v = ol.polygon(sc([bottom, pts[1], c2, c1, pts[0]]))
    shape = ol.union(lobes, v)
    return fitted(ring_of(shape, 2.9), (6, 7.30, 42, 38.35))


def undo_shape():
    t = 1.9
    y_top, r = 6.2, 4.0
    cx = 13.0
    line = ol.join(ol.line_points((4.6 * S, y_top * S), (cx * S, y_top * S)),
                   arc_pts(cx, y_top + r, r, -90, 90),
                   ol.line_points((cx * S, (y_top + 2 * r) * S), (6.5 * S, (y_top + 2 * r) * S)))
    shaft = ol.flat_stroke(line, t * S)
    head = ol.polygon(sc([(0.1, y_top), (5.3, y_top - 5.2), (5.3, y_top + 5.2)]))
    return fitted(ol.union(shaft, head), (0.09, -0.37, 18.28, 14.52))


def svg_smile_shape(w=13.5, h=10.5, t=1.25):
    """Almond eye as the overlap of two circles, outline ring and pupil, centred at 0."""
    # circles through the corners (+-w/2, 0) and the top or bottom (0, -+h/2)
    a, b = w / 2, h / 2
    R = (a * a + b * b) / (2 * b)
    up = ol.circle(0, (R - b) * S, R * S)
    down = ol.circle(0, -(R - b) * S, R * S)
    almond = up.intersection(down)
    ring = ring_of(almond, t)
    pupil = ol.circle(0, 0, 2.55 * S)
    return almond, ring, pupil


def svg_smile():
    _, ring, pupil = svg_smile_shape()
    return fitted(ol.union(ring, pupil), (0.25, 0.75, 13.75, 11.25))


def svg_smile2():
    almond, ring, pupil = svg_smile_shape(13.3, 10.0)
    eye = ol.union(ring, pupil)
    slash = [(-6.9 * S, -6.0 * S), (6.9 * S, 6.0 * S)]
    cut = ol.flat_stroke(slash, 3.4 * S)
    stroke_line = ol.round_stroke(slash, 1.25 * S)
    shape = eye.difference(cut).union(stroke_line)
    return fitted(shape, (0.41, 0, 15.57, 12.07))


def question_with(digit, box):
    """The question mark with a small bold digit at its foot (random play directions)."""
    q = question_contours((0, 0, 9.0, 15.0))
    bold = dd.Weight(120, 105, 14)
    if digit == "1":
        d = [polygon_contour([(200, 700), (295, 700), (295, 0), (175, 0), (175, 598), (24, 548), (0, 644)])]
    else:
        d = dd.glyph(digit, bold, integer=False)
    dh = 6.6
    scale = dh / 700
    d = ol.map_contours(d, lambda p: (p[0] * scale, 15.0 - p[1] * scale))
    dx = 9.0 + 0.55 - ol.bounds(d)[0]
    d = shift(d, dx, 0)
    return ol.fit_to_bounds(q + d, box)


# ---------------------------------------------------------------- stroked icons

def dir_arrow_left(x_tip, x_tail, y, barb_dx, barb_dy):
    """Shaft, then both barbs in one line through the tip so the tip is mitred."""
    d = 1 if x_tail > x_tip else -1
    shaft = [("m", (x_tail, y)), ("c", (x_tail + (x_tip - x_tail) / 3, y), (x_tail + 2 * (x_tip - x_tail) / 3, y), (x_tip, y))]
    a = (x_tip + d * barb_dx, y - barb_dy)
    b = (x_tip + d * barb_dx, y + barb_dy)
    bow = 0.08  # the barbs bow a little outwards
    barbs = [("m", a),
             ("c", (a[0] + (x_tip - a[0]) / 3 - d * bow * barb_dx, a[1] + (y - a[1]) / 3 - bow * barb_dy),
              (a[0] + 2 * (x_tip - a[0]) / 3 - d * bow * barb_dx, a[1] + 2 * (y - a[1]) / 3 - bow * barb_dy), (x_tip, y)),
             ("c", (x_tip + (b[0] - x_tip) / 3 - d * bow * barb_dx, y + (b[1] - y) / 3 + bow * barb_dy),
              (x_tip + 2 * (b[0] - x_tip) / 3 - d * bow * barb_dx, y + 2 * (b[1] - y) / 3 + bow * barb_dy), b)]
    return [shaft, barbs]


def svg_dir1():
    return dir_arrow_left(0, 20, 9, 8, 8)


def svg_dir3():
    top = mirror_x(dir_arrow_left(1.5, 18.5, 5.5, 4.5, 4.5), 20)
    bottom = dir_arrow_left(1.5, 18.5, 14.5, 4.5, 4.5)
    return top + bottom


def svg_dir4():
    def double(x_tip, x_tail, y):
        first = dir_arrow_left(x_tip, x_tail, y, 4.5, 4.5)
        second = dir_arrow_left(x_tip + 3.6, x_tail, y, 4.5, 4.5)[1]
        return first + [second]
    top = mirror_x(double(0.77, 23.23, 5.5), 24)
    bottom = double(0.77, 23.23, 14.5)
    return top + bottom


ICONS = {
    # filled
    "svgLeft": svg_left,
    "svgCross": svg_cross,
    "svgQuestion": svg_question,
    "svgKey": svg_key,
    "svgSlide": svg_slide,
    "svgForeBackArrow": svg_fore_back,
    "svgForeBackArrow2": svg_fore_back2,
    "svgDice": svg_dice,
    "svgLock": svg_lock,
    "svgMenu": svg_menu,
    "svgPen": svg_pen,
    "svgClose": svg_close,
    "svgGen": svg_gen,
    "svgPower": svg_power,
    "svgStpLck": svg_stp_lck,
    "saveSvgData": save_disk,
    "heartSvgData": heart,
    "svgUndo": undo_shape,
    "svgRedo": lambda: shift(mirror_x(undo_shape(), 0.09 + 18.28), 0.81, 3.0),
    "svgSmile": svg_smile,
    "svgSmile2": svg_smile2,
    "svgDir5": lambda: question_with("1", (5, 3, 16.65, 18)),
    "svgDir6": lambda: question_with("2", (5, 3, 18.27, 18)),
    # stroked (open)
    "arrowLeftSvgData": lambda: [chevron((6.59, 0.5), (0.59, 7.5), (6.59, 14.5))],
    "arrowRightSvgData": lambda: [chevron((0.59, 0.5), (6.59, 7.5), (0.59, 14.5))],
    "svgDir1": svg_dir1,
    "svgDir2": lambda: mirror_x(svg_dir1(), 21),
    "svgDir3": svg_dir3,
    "svgDir4": svg_dir4,
    "svgUpDown": lambda: [chevron((5, 8), (10, 3), (15, 8)), chevron((5, 12), (10, 17), (15, 12))],
    "svgArwUp": lambda: [chevron((0.5, 5), (5.5, 0), (10.5, 5))],
    "svgArwDwn": lambda: [chevron((0.5, 1), (5.5, 6), (10.5, 1))],
    "svgLftArw": lambda: [chevron((6, 1), (0, 8), (6, 15))],
    "svgRhtArw": lambda: [chevron((1, 1), (7, 8), (1, 15))],
}

DEPICTS = {
    "svgLeft": "thick \"<\" chevron", "svgCross": "\"x\" cross of two bars", "svgQuestion": "question mark",
    "svgKey": "piano keys: square frame, three black keys", "svgSlide": "arrow down then right",
    "svgForeBackArrow": "two opposed arrows, right above left", "svgForeBackArrow2": "the same with dashed shafts",
    "svgDice": "die face with five pips in a rounded square", "svgLock": "padlock outline with a keyhole",
    "svgMenu": "three dots in a column", "svgPen": "pencil over an open ring", "svgClose": "\"x\" with rounded ends",
    "svgGen": "two curved arrows forming a loop", "svgPower": "power symbol", "svgStpLck": "padlock outline",
    "saveSvgData": "floppy disk outline", "heartSvgData": "heart outline",
    "svgUndo": "counter-clockwise arrow", "svgRedo": "clockwise arrow", "svgSmile": "open eye",
    "svgSmile2": "eye struck through", "svgDir5": "question mark with a small 1",
    "svgDir6": "question mark with a small 2", "arrowLeftSvgData": "\"<\" (open, stroked)",
    "arrowRightSvgData": "\">\" (open, stroked)", "svgDir1": "left arrow (open, stroked)",
    "svgDir2": "right arrow (open, stroked)", "svgDir3": "two opposed arrows (open, stroked)",
    "svgDir4": "two opposed arrows with double barbs (open, stroked)",
    "svgUpDown": "\"^\" above \"v\" (open, stroked)", "svgArwUp": "\"^\" (open, stroked)",
    "svgArwDwn": "\"v\" (open, stroked)", "svgLftArw": "\"<\" (open, stroked)", "svgRhtArw": "\">\" (open, stroked)",
}


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    directory = os.path.join(root, "src", "resources", "icons", "skins")
    only = set(argv[2:])
    for name, draw in ICONS.items():
        if only and name not in only:
            continue
        text = ol.to_path_string(draw(), places=3)
        with open(os.path.join(directory, name + ".path"), "w") as f:
            f.write(f"# {DEPICTS[name]}; drawn by tools/artwork/draw_skin_icons.py.\n{text}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
