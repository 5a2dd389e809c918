#!/usr/bin/env python3
"""Draws the base look-and-feel's computed icon outlines as JUCE path-string sources.

    draw_base_icons.py OUTPUT_DIR [FONT.ttf]

writes OUTPUT_DIR/svgTick.path (a check mark of two slightly curved 1-unit strokes with
round ends), svgDd.path (a cross whose arms end in arrowheads), infoSvgData.path (a disc
with an italic "i" cut out of it) and svgC.path (the about box's footer line, lettered
from the outlines of FONT, by default Debian's DejaVu Sans). svgRight.path and
svgMenuArrow.path are written by hand. Encode the sources with encode_icons.py.
"""

import math
import os
import struct
import sys

DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FOOTER_TEXT = "\u00a9 2025 Orvane, GNU GPL v3 or later"
FOOTER_HEIGHT = 13.2


def num(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class PathText:
    def __init__(self):
        self.parts = []  # (marker, [x, y, ...])

    def move(self, p):
        self.parts.append(("m", list(p)))

    def line(self, p):
        self.parts.append(("l", list(p)))

    def quad(self, c, p):
        self.parts.append(("q", [*c, *p]))

    def cubic(self, c1, c2, p):
        self.parts.append(("c", [*c1, *c2, *p]))

    def close(self):
        self.parts.append(("z", []))

    def bounds(self):
        """Bounds of every stored point, control points included, as JUCE's Path
        bounds are."""
        xs = [v for _, coords in self.parts for v in coords[0::2]]
        ys = [v for _, coords in self.parts for v in coords[1::2]]
        return min(xs), min(ys), max(xs), max(ys)

    def fit(self, x0, y0, x1, y1):
        """Moves and stretches the outline so that its bounds are exactly (x0, y0, x1, y1)."""
        bx0, by0, bx1, by1 = self.bounds()
        sx, sy = (x1 - x0) / (bx1 - bx0), (y1 - y0) / (by1 - by0)
        for _, coords in self.parts:
            for i in range(0, len(coords), 2):
                coords[i] = x0 + (coords[i] - bx0) * sx
                coords[i + 1] = y0 + (coords[i + 1] - by0) * sy

    def arc(self, centre, radius, start, end):
        """Appends a circular arc from angle start to end (radians, y down), in cubic
        pieces of at most a quarter turn; the current point must be the arc's start."""
        pieces = max(1, math.ceil(abs(end - start) / (math.pi / 2) - 1e-9))
        step = (end - start) / pieces
        k = 4.0 / 3.0 * math.tan(step / 4.0)
        cx, cy = centre
        for i in range(pieces):
            a0 = start + i * step
            a1 = a0 + step
            p0 = (cx + radius * math.cos(a0), cy + radius * math.sin(a0))
            p1 = (cx + radius * math.cos(a1), cy + radius * math.sin(a1))
            c1 = (p0[0] - k * radius * math.sin(a0), p0[1] + k * radius * math.cos(a0))
            c2 = (p1[0] + k * radius * math.sin(a1), p1[1] - k * radius * math.cos(a1))
            self.cubic(c1, c2, p1)

    def ellipse(self, centre, rx, ry, clockwise=True):
        """A closed ellipse of four cubics; clockwise on screen (y down) or against it."""
        k = 4.0 / 3.0 * (math.sqrt(2) - 1)
        cx, cy = centre
        pts = [(cx + rx, cy), (cx, cy + ry), (cx - rx, cy), (cx, cy - ry)]
        if not clockwise:
            pts = [pts[0], pts[3], pts[2], pts[1]]
        self.move(pts[0])
        for i in range(4):
            a, b = pts[i], pts[(i + 1) % 4]
            # tangents: from a towards b along the ellipse
            ta = (b[0] - cx if a[0] == cx else 0.0, b[1] - cy if a[1] == cy else 0.0)
            tb = (a[0] - cx if b[0] == cx else 0.0, a[1] - cy if b[1] == cy else 0.0)
            c1 = (a[0] + k * ta[0], a[1] + k * ta[1])
            c2 = (b[0] + k * tb[0], b[1] + k * tb[1])
            self.cubic(c1, c2, b)
        self.close()

    def text(self):
        return "\n".join(" ".join([marker] + [num(v) for v in coords]) for marker, coords in self.parts) + "\n"


def arc_through(p0, p1, sagitta):
    """Centre, radius and start/end angles of the circular arc from p0 to p1 that bulges
    by sagitta to the right of the direction p0 -> p1 (y down)."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    chord = math.hypot(dx, dy)
    radius = (sagitta ** 2 + (chord / 2) ** 2) / (2 * sagitta)
    mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
    nx, ny = dy / chord, -dx / chord           # left normal; the centre lies on the left
    d = radius - sagitta
    centre = (mx + nx * d, my + ny * d)
    a0 = math.atan2(p0[1] - centre[1], p0[0] - centre[0])
    a1 = math.atan2(p1[1] - centre[1], p1[0] - centre[0])
    while a1 < a0:
        a1 += 2 * math.pi
    if a1 - a0 > math.pi:                      # take the short way round
        a1 -= 2 * math.pi
    return centre, radius, a0, a1


def stroke_outline(path, p0, p1, sagitta, half_width):
    """Closed outline of a slightly curved stroke with round ends."""
    centre, radius, a0, a1 = arc_through(p0, p1, sagitta)
    sweep = 1 if a1 > a0 else -1
    outer, inner = radius + half_width, radius - half_width
    start = (centre[0] + outer * math.cos(a0), centre[1] + outer * math.sin(a0))
    path.move(start)
    path.arc(centre, outer, a0, a1)
    path.arc(p1, half_width, a1, a1 + sweep * math.pi)
    path.arc(centre, inner, a1, a0)
    path.arc(p0, half_width, a0 + sweep * math.pi, a0 + sweep * 2 * math.pi)
    path.close()


def draw_tick():
    # Centre lines: the short stroke down to the corner, the long one up from it; both
    # 1 unit wide, in the box x 2.93 to 17.07, y 4.93 to 14.93.
    path = PathText()
    a, corner, b = (3.43, 9.0), (8.0, 14.43), (16.57, 5.43)
    stroke_outline(path, a, corner, 0.25, 0.5)
    stroke_outline(path, corner, b, 0.35, 0.5)
    # The arcs' control points stand out a little beyond the round ends.
    path.fit(2.93, 4.93, 17.07, 14.93)
    return path.text()


def draw_drag_cross():
    # A cross whose four arms end in arrowheads, one outline of straight segments
    # around the centre (10, 11), spanning x 2 to 18 and y 3 to 19.
    shaft, head, head_len, reach = 0.8, 2.6, 3.2, 8.0
    arm = [(0.0, -reach), (head, -reach + head_len), (shaft, -reach + head_len), (shaft, -shaft)]
    points = []
    for quarter in range(4):
        for x, y in arm:
            for _ in range(quarter):
                x, y = -y, x                    # a quarter turn clockwise on screen
            points.append((x + 10.0, y + 11.0))
    path = PathText()
    path.move(points[0])
    for p in points[1:]:
        path.line(p)
    path.close()
    return path.text()


def draw_info():
    # A disc 924 by 922.7 with an italic "i" in it: the dot and the stem run against
    # the disc, so with the non-zero rule they are holes.
    path = PathText()
    path.ellipse((462.0, 461.35), 462.0, 461.35, clockwise=True)
    path.ellipse((522.0, 262.0), 66.0, 66.0, clockwise=False)
    # Stem: a slanted bar with a rounded foot that turns to the right.
    path.move((520.0, 382.0))
    path.line((440.0, 382.0))
    path.line((384.0, 640.0))
    path.cubic((368.0, 714.0), (392.0, 760.0), (452.0, 760.0))
    path.cubic((500.0, 760.0), (545.0, 735.0), (580.0, 690.0))
    path.line((562.0, 672.0))
    path.cubic((540.0, 694.0), (518.0, 706.0), (500.0, 706.0))
    path.cubic((474.0, 706.0), (466.0, 688.0), (474.0, 650.0))
    path.close()
    return path.text()


class TrueType:
    """Just enough of a TrueType reader for simple glyph outlines of one face."""

    def __init__(self, filename):
        with open(filename, "rb") as f:
            self.data = f.read()
        count = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.num_hmetrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()

    def _u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        mapping = {}
        for i in range(self._u16(base + 2)):
            platform, encoding, offset = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + offset
            if platform == 3 and encoding == 1 and self._u16(sub) == 4:
                segs = self._u16(sub + 6) // 2
                ends = sub + 14
                starts = ends + 2 * segs + 2
                deltas = starts + 2 * segs
                ranges = deltas + 2 * segs
                for s in range(segs):
                    end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
                    delta, range_offset = self._u16(deltas + 2 * s), self._u16(ranges + 2 * s)
                    for code in range(start, end + 1):
                        if range_offset == 0:
                            glyph = (code + delta) & 0xFFFF
                        else:
                            at = ranges + 2 * s + range_offset + 2 * (code - start)
                            glyph = self._u16(at)
                            glyph = (glyph + delta) & 0xFFFF if glyph else 0
                        mapping[code] = glyph
        return mapping

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        index = min(glyph, self.num_hmetrics - 1)
        return self._u16(hmtx + 4 * index)

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4]))
        glyf = self.tables["glyf"][0]
        return glyf + a, b - a

    def contours(self, glyph):
        """Contours of a glyph as lists of (x, y, on_curve) in font units, y up."""
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        n = struct.unpack(">h", self.data[at:at + 2])[0]
        if n < 0:
            return self._composite(at)
        ends = struct.unpack(">" + "H" * n, self.data[at + 10:at + 10 + 2 * n])
        p = at + 10 + 2 * n
        p += 2 + self._u16(p)
        total = ends[-1] + 1
        flags = []
        while len(flags) < total:
            flag = self.data[p]
            p += 1
            flags.append(flag)
            if flag & 8:
                flags.extend([flag] * self.data[p])
                p += 1
        coords = []
        for short_bit, same_bit in ((2, 16), (4, 32)):
            values, v = [], 0
            for flag in flags:
                if flag & short_bit:
                    d = self.data[p]
                    p += 1
                    v += d if flag & same_bit else -d
                elif not flag & same_bit:
                    v += struct.unpack(">h", self.data[p:p + 2])[0]
                    p += 2
                values.append(v)
            coords.append(values)
        points = [(x, y, bool(f & 1)) for x, y, f in zip(coords[0], coords[1], flags)]
        result, start = [], 0
        for end in ends:
            result.append(points[start:end + 1])
            start = end + 1
        return result

    def _composite(self, at):
        p = at + 10
        result = []
        while True:
            flags, glyph = struct.unpack(">HH", self.data[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", self.data[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            if flags & (8 | 64 | 128):
                raise ValueError("scaled composite glyphs are not supported")
            for contour in self.contours(glyph):
                result.append([(x + dx, y + dy, on) for x, y, on in contour])
            if not flags & 32:
                return result


def letter_outline(font, text, height):
    """The text's glyph outlines on one line, scaled so that the ink is `height` high,
    with the ink's top-left corner at (0, 0)."""
    glyphs, pen = [], 0
    for ch in text:
        glyph = font.cmap.get(ord(ch), 0)
        glyphs.append((pen, font.contours(glyph)))
        pen += font.advance(glyph)
    ys = [y for _, contours in glyphs for c in contours for _, y, _ in c]
    xs = [x + pen_x for pen_x, contours in glyphs for c in contours for x, _, _ in c]
    scale = height / (max(ys) - min(ys))
    top, left = max(ys), min(xs)

    def place(x, y):
        return ((x - left) * scale, (top - y) * scale)

    path = PathText()
    for pen_x, contours in glyphs:
        for contour in contours:
            pts = [(place(x + pen_x, y), on) for x, y, on in contour]
            # Start on an on-curve point (or the midpoint of two off-curve ones).
            if not pts[0][1]:
                if pts[-1][1]:
                    pts = [pts[-1]] + pts[:-1]
                else:
                    mid = ((pts[0][0][0] + pts[-1][0][0]) / 2, (pts[0][0][1] + pts[-1][0][1]) / 2)
                    pts = [(mid, True)] + pts
            path.move(pts[0][0])
            control = None
            for pt, on in pts[1:] + [pts[0]]:
                if on:
                    if control is None:
                        path.line(pt)
                    else:
                        path.quad(control, pt)
                    control = None
                else:
                    if control is not None:
                        mid = ((control[0] + pt[0]) / 2, (control[1] + pt[1]) / 2)
                        path.quad(control, mid)
                    control = pt
            path.close()
    return path.text()


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    font = TrueType(argv[2] if len(argv) == 3 else DEFAULT_FONT)
    sources = {
        "svgTick": ("A check mark: two slightly curved strokes 1 unit wide with round ends.", draw_tick()),
        "svgDd": ("A cross whose four arms end in arrowheads (the MIDI drag item).", draw_drag_cross()),
        "infoSvgData": ("A disc with an italic i cut out of it (the info icon).", draw_info()),
        "svgC": ("The about box's footer line: " + FOOTER_TEXT, letter_outline(font, FOOTER_TEXT, FOOTER_HEIGHT)),
    }
    for name, (comment, body) in sources.items():
        with open(os.path.join(out_dir, name + ".path"), "w", encoding="utf-8") as f:
            f.write(f"# {comment}\n# Generated by tools/artwork/draw_base_icons.py.\n")
            f.write(body)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
