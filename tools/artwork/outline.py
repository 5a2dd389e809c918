"""Geometry for the artwork generators: strokes and shapes as dense polygons, boolean
operations (Shapely), and the fit of polygon contours back into lines and quadratic curves.

Shapes are built in a y-up design space, combined with Shapely, and each resulting contour
is turned into a list of segments:

    ("m", (x, y)) then ("l", (x, y)) / ("q", (cx, cy), (x, y)) ... for one closed contour.

The fit splits every contour at corners, at long straight edges and at the points where x
or y turns (so every curve is monotonic and its control point stays inside the bounds of
its end points: a path's bounds, control points included, are those of its outline) and at
inflections, then fits each piece with as few quadratic curves as the tolerance allows.

Needs Debian's python3-shapely (run with /usr/bin/python3).
"""

import math

from shapely.geometry import Polygon, MultiPolygon, LineString
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

STEP = 2.0  # sample spacing along curves, design units


# ---------------------------------------------------------------- curves as point lists

def superellipse(cx, cy, a, b, n, t):
    c, s = math.cos(t), math.sin(t)
    e = 2.0 / n
    return (cx + a * math.copysign(abs(c) ** e, c), cy + b * math.copysign(abs(s) ** e, s))


def sample_param(f, t0, t1, keep=(), step=STEP):
    """Points of the curve f(t) from t0 to t1 about `step` apart, with the parameters in
    `keep` (extremes) sampled exactly."""
    fine = 2000
    ts = [t0 + (t1 - t0) * i / fine for i in range(fine + 1)]
    lo, hi = min(t0, t1), max(t0, t1)
    for k in keep:
        if lo < k < hi:
            ts.append(k)
    ts.sort(reverse=t1 < t0)
    pts = [f(t) for t in ts]
    keep_set = {i for i, t in enumerate(ts) if any(abs(t - k) < 1e-12 for k in keep)}
    out = [pts[0]]
    acc = 0.0
    for i in range(1, len(pts)):
        acc += math.dist(pts[i - 1], pts[i])
        if acc >= step or i in keep_set or i == len(pts) - 1:
            out.append(pts[i])
            acc = 0.0
    return out


def arc_points(cx, cy, a, b, n, t0, t1, step=STEP):
    """Superellipse arc from angle t0 to t1 (radians, either direction)."""
    keep = [k * math.pi / 2 for k in range(-8, 9)]
    return sample_param(lambda t: superellipse(cx, cy, a, b, n, t), t0, t1, keep, step)


def line_points(p0, p1, step=STEP):
    n = max(1, int(math.dist(p0, p1) / step))
    return [(p0[0] + (p1[0] - p0[0]) * i / n, p0[1] + (p1[1] - p0[1]) * i / n) for i in range(n + 1)]


def quad_points(p0, c, p1, step=STEP):
    def f(t):
        u = 1 - t
        return (u * u * p0[0] + 2 * u * t * c[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * c[1] + t * t * p1[1])
    return sample_param(f, 0.0, 1.0, (), step)


def cubic_points(p0, c1, c2, p1, step=STEP):
    def f(t):
        u = 1 - t
        return tuple(u ** 3 * p0[k] + 3 * u * u * t * c1[k] + 3 * u * t * t * c2[k] + t ** 3 * p1[k] for k in range(2))
    return sample_param(f, 0.0, 1.0, (), step)


def join(*parts):
    """Concatenates point lists, dropping the repeated joint points."""
    out = []
    for part in parts:
        for p in part:
            if not out or math.dist(out[-1], p) > 1e-9:
                out.append(p)
    return out


# ---------------------------------------------------------------- strokes

def normals(points, closed=False):
    n = len(points)
    out = []
    for i in range(n):
        if closed:
            a, b = points[i - 1], points[(i + 1) % n]
        else:
            a, b = points[max(i - 1, 0)], points[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1.0
        out.append((-dy / d, dx / d))
    return out


def pen_width(vertical, horizontal):
    """Stroke width from the direction of the normal: `vertical` for a vertical stroke
    (horizontal normal), `horizontal` for a horizontal one, an ellipse in between."""
    return lambda nx, ny: math.hypot(vertical * nx, horizontal * ny)


def stroke(points, width, closed=False, ns=None):
    """Polygon of a stroke along `points` with butt ends; width is a number or a function
    of the unit normal."""
    w = width if callable(width) else (lambda nx, ny: width)
    ns = ns or normals(points, closed)
    left = [(p[0] + n[0] * w(*n) / 2, p[1] + n[1] * w(*n) / 2) for p, n in zip(points, ns)]
    right = [(p[0] - n[0] * w(*n) / 2, p[1] - n[1] * w(*n) / 2) for p, n in zip(points, ns)]
    if closed:
        a, b = Polygon(left).buffer(0), Polygon(right).buffer(0)
        outer, inner = (a, b) if a.area > b.area else (b, a)
        return outer.difference(inner)
    return Polygon(left + right[::-1]).buffer(0)


def round_stroke(points, width):
    """Stroke with round ends and joins, the line of an outline icon."""
    return LineString(points).buffer(width / 2, resolution=32, cap_style=1, join_style=1)


def flat_stroke(points, width):
    return LineString(points).buffer(width / 2, resolution=32, cap_style=2, join_style=2, mitre_limit=4)


def circle(cx, cy, r):
    return Polygon(arc_points(cx, cy, r, r, 2, 0, 2 * math.pi)[:-1])


def polygon(points):
    return Polygon(points).buffer(0)


def tidy(shape, r=1.5):
    """Fills notches and drops slivers narrower than 2r where strokes meet, keeping
    corners sharp."""
    shape = shape.buffer(r, join_style=2, mitre_limit=10).buffer(-r, join_style=2, mitre_limit=10)
    return shape.buffer(-r, join_style=2, mitre_limit=10).buffer(r, join_style=2, mitre_limit=10)


def union(*shapes):
    return unary_union(list(shapes))


def rounded_rect(x0, y0, x1, y1, r):
    pts = []
    corners = [(x1 - r, y1 - r, 0), (x0 + r, y1 - r, 1), (x0 + r, y0 + r, 2), (x1 - r, y0 + r, 3)]
    for cx, cy, q in corners:
        pts += arc_points(cx, cy, r, r, 2, q * math.pi / 2, (q + 1) * math.pi / 2)
    return polygon(pts)


# ---------------------------------------------------------------- contours

def rings(shape, outer_clockwise=True):
    """The contours of a shape: for each polygon its outline, then its holes. Outlines
    turn clockwise as seen on screen (y up here: negative area), holes the other way, so
    the non-zero rule keeps the holes empty."""
    polys = list(shape.geoms) if isinstance(shape, MultiPolygon) else [shape]
    out = []
    for p in sorted(polys, key=lambda p: p.bounds[0]):
        p = orient(p, sign=-1.0 if outer_clockwise else 1.0)
        out.append(list(p.exterior.coords)[:-1])
        for hole in p.interiors:
            out.append(list(hole.coords)[:-1])
    return out


def _turn(a, b, c):
    v1 = (b[0] - a[0], b[1] - a[1])
    v2 = (c[0] - b[0], c[1] - b[1])
    cross = v1[0] * v2[1] - v1[1] * v2[0]
    dot = v1[0] * v2[0] + v1[1] * v2[1]
    return math.atan2(cross, dot)


def _dedupe(ring):
    out = []
    for p in ring:
        if not out or math.dist(out[-1], p) > 1e-6:
            out.append(p)
    if len(out) > 1 and math.dist(out[0], out[-1]) < 1e-6:
        out.pop()
    # drop exactly collinear points
    changed = True
    while changed and len(out) > 3:
        changed = False
        for i in range(len(out)):
            a, b, c = out[i - 1], out[i], out[(i + 1) % len(out)]
            if abs(_turn(a, b, c)) < 1e-7:
                out.pop(i)
                changed = True
                break
    return out


def _turning_points(values, eps=0.05):
    n = len(values)
    start = min(range(n), key=lambda i: values[i])
    out = {start}
    direction, best = 1, start
    for step in range(1, n + 1):
        i = (start + step) % n
        v = values[i]
        if direction > 0:
            if v > values[best]:
                best = i
            elif v < values[best] - eps:
                out.add(best)
                direction, best = -1, i
        else:
            if v < values[best]:
                best = i
            elif v > values[best] + eps:
                out.add(best)
                direction, best = 1, i
    return out


def _dist_point_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    L = dx * dx + dy * dy
    if L == 0:
        return math.dist(p, a)
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / L))
    return math.dist(p, (a[0] + t * dx, a[1] + t * dy))


def _quad_at(p0, c, p1, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * u * t * c[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * c[1] + t * t * p1[1])


def _intersect(p, d, q, e):
    den = d[0] * e[1] - d[1] * e[0]
    if abs(den) < 1e-9:
        return None
    t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / den
    return (p[0] + t * d[0], p[1] + t * d[1])


def _clamp_box(c, a, b):
    return (min(max(c[0], min(a[0], b[0])), max(a[0], b[0])), min(max(c[1], min(a[1], b[1])), max(a[1], b[1])))


def fit_ring(ring, tol=0.6, corner_deg=14.0, long_edge=10.0):
    """Turns one closed polygon contour into [("m", p), ("l", p) | ("q", c, p), ...]."""
    pts = _dedupe(ring)
    n = len(pts)
    corner_rad = math.radians(corner_deg)
    turns = [_turn(pts[i - 1], pts[i], pts[(i + 1) % n]) for i in range(n)]
    edge = [math.dist(pts[i], pts[(i + 1) % n]) for i in range(n)]  # edge i: i -> i+1
    breaks = set()
    for i in range(n):
        if abs(turns[i]) > corner_rad or edge[i] > long_edge or edge[i - 1] > long_edge:
            breaks.add(i)
    # x and y turning points, ignoring wiggles of less than `eps`
    for k in (0, 1):
        breaks.update(_turning_points([p[k] for p in pts]))
    # inflections: the turning sign flips between clearly turning vertices
    last_sign, last_i = 0, None
    order = list(range(n)) + list(range(n))
    for i in order:
        if abs(turns[i]) < math.radians(0.15):
            continue
        s = 1 if turns[i] > 0 else -1
        if last_sign and s != last_sign and last_i is not None and i not in breaks:
            mid = last_i + ((i - last_i) % n) // 2
            breaks.add(mid % n)
        last_sign, last_i = s, i
    if not breaks:
        breaks.add(0)
    bl = sorted(breaks)
    start = bl[0]
    segs = [("m", pts[start])]
    for bi in range(len(bl)):
        i0 = bl[bi]
        i1 = bl[(bi + 1) % len(bl)]
        idx = [i0]
        j = i0
        while True:
            j = (j + 1) % n
            idx.append(j)
            if j == i1:
                break
        run = [pts[k] for k in idx]
        segs += _fit_run(run, idx, pts, breaks, tol)
    if segs[-1][0] == "l" and len(segs) > 2:
        segs.pop()  # the close draws the last line back to the start
    segs.append(("z",))
    return segs


def _tangent(pts, k, breaks, forward, idx_run, pos):
    n = len(pts)
    if k in breaks:
        if forward:
            a, b = pts[k], pts[(k + 1) % n]
        else:
            a, b = pts[(k - 1) % n], pts[k]
    else:
        a, b = pts[(k - 1) % n], pts[(k + 1) % n]
    d = (b[0] - a[0], b[1] - a[1])
    L = math.hypot(*d) or 1.0
    return (d[0] / L, d[1] / L)


def _fit_run(run, idx, pts, breaks, tol):
    if len(run) == 2 or max(_dist_point_segment(p, run[0], run[-1]) for p in run) <= tol * 0.5:
        return [("l", run[-1])]
    p0, p1 = run[0], run[-1]
    t0 = _tangent(pts, idx[0], breaks, True, idx, 0)
    t1 = _tangent(pts, idx[-1], breaks, False, idx, -1)
    c = _intersect(p0, t0, p1, t1)
    ok = c is not None
    if ok:
        lo = (min(p0[0], p1[0]) - 0.5, min(p0[1], p1[1]) - 0.5)
        hi = (max(p0[0], p1[0]) + 0.5, max(p0[1], p1[1]) + 0.5)
        ok = lo[0] <= c[0] <= hi[0] and lo[1] <= c[1] <= hi[1]
    if ok:
        c = _clamp_box(c, p0, p1)
        curve = [_quad_at(p0, c, p1, i / 64) for i in range(65)]
        err = max(min(_dist_point_segment(p, curve[i], curve[i + 1]) for i in range(64)) for p in run)
        if err <= tol:
            return [("q", c, p1)]
    if len(run) <= 3:
        return [("l", r) for r in run[1:]]
    # split at the middle by length
    acc = [0.0]
    for i in range(1, len(run)):
        acc.append(acc[-1] + math.dist(run[i - 1], run[i]))
    m = min(range(1, len(run) - 1), key=lambda i: abs(acc[i] - acc[-1] / 2))
    return _fit_run(run[:m + 1], idx[:m + 1], pts, breaks, tol) + _fit_run(run[m:], idx[m:], pts, breaks, tol)


def fit_shape(shape, tol=0.6, **kw):
    return [fit_ring(r, tol, **kw) for r in rings(shape)]


# ---------------------------------------------------------------- transforms and text

def map_contours(contours, f):
    out = []
    for c in contours:
        nc = []
        for s in c:
            if s[0] == "z":
                nc.append(s)
            else:
                nc.append((s[0],) + tuple(f(p) for p in s[1:]))
        out.append(nc)
    return out


def drop_empty(contour):
    """Drops segments that no longer go anywhere (after rounding)."""
    out = [contour[0]]
    for s in contour[1:]:
        if s[0] != "z" and s[-1] == _end(out[-1]) and all(p == s[-1] for p in s[1:]):
            continue
        out.append(s)
    if len(out) > 2 and out[-2][0] == "l" and out[-2][1] == out[0][1]:
        out.pop(-2)
    return out


def _end(seg):
    return seg[-1]


def bounds(contours):
    xs, ys = [], []
    for c in contours:
        for s in c:
            for p in s[1:]:
                xs.append(p[0])
                ys.append(p[1])
    return min(xs), min(ys), max(xs), max(ys)


def fit_to_bounds(contours, box):
    """Maps the contours' bounds exactly onto box = (x0, y0, x1, y1), scaling x and y
    apart (used for the last few hundredths that make an icon's bounds exact)."""
    bx0, by0, bx1, by1 = bounds(contours)
    x0, y0, x1, y1 = box
    sx = (x1 - x0) / (bx1 - bx0)
    sy = (y1 - y0) / (by1 - by0)
    return map_contours(contours, lambda p: (x0 + (p[0] - bx0) * sx, y0 + (p[1] - by0) * sy))


def number(v, places=3):
    s = f"{v:.{places}f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def to_path_string(contours, places=3, even_odd=False):
    """JUCE's path-string text (Path::toString's grammar: a command letter only where the
    command changes)."""
    out = ["a"] if even_odd else []
    last = None
    letters = {"m": "m", "l": "l", "q": "q", "c": "c", "z": "z"}
    for c in contours:
        for s in c:
            if s[0] != last:
                out.append(letters[s[0]])
                last = s[0]
            for p in s[1:]:
                out.append(number(p[0], places))
                out.append(number(p[1], places))
    return " ".join(out)


def flip_y(contours, baseline, scale=1.0, dx=0.0):
    """Design space (y up) to screen space (y down)."""
    return map_contours(contours, lambda p: (dx + p[0] * scale, baseline - p[1] * scale))


# ---------------------------------------------------------------- preview

def flatten(contours, steps=12):
    polys = []
    for c in contours:
        poly, closed = [], False
        for s in c:
            if s[0] == "m":
                poly = [s[1]]
            elif s[0] == "l":
                poly.append(s[1])
            elif s[0] == "q":
                p0 = poly[-1]
                poly += [_quad_at(p0, s[1], s[2], i / steps) for i in range(1, steps + 1)]
            elif s[0] == "c":
                p0 = poly[-1]
                for i in range(1, steps + 1):
                    t = i / steps
                    u = 1 - t
                    poly.append(tuple(u ** 3 * p0[k] + 3 * u * u * t * s[1][k] + 3 * u * t * t * s[2][k] + t ** 3 * s[3][k] for k in range(2)))
            elif s[0] == "z":
                closed = True
        polys.append((poly, closed))
    return polys
