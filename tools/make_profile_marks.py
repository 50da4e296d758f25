#!/usr/bin/env python3
"""Draws the dive lists' "no profile" mark into Resources/: noProfile@2x.png (42 x 42 points).

A dive with a profile shows a blue disc with its white profile curve (hasProfile42Round); a dive
without one shows the same curve as a grey dashed outline on a pale rounded square. It must not
read as a control of the table: no disc, no bar across the middle (those are the delete and
selection marks of an editing table).
Run from the source tree's root; the picture is committed, so this is only needed to change it.
"""
from picture_drawing import coverage, over, png

POINTS = 42




def rounded_box(x, y, x0, y0, x1, y1, r):
    qx = max(x0 + r - x, x - (x1 - r), 0.0)
    qy = max(y0 + r - y, y - (y1 - r), 0.0)
    outside = (qx * qx + qy * qy) ** 0.5 - r
    inside = min(0.0, max(x0 - x, x - x1, y0 - y, y - y1))
    return outside if qx > 0 or qy > 0 else inside



TILE = (229 / 255, 229 / 255, 234 / 255)
RIM = (199 / 255, 199 / 255, 204 / 255)
INK = (142 / 255, 142 / 255, 147 / 255)
# The schematic dive: surface, descent, bottom, ascent, surface (points).
CURVE = [(8.0, 13.0), (13.0, 13.0), (17.5, 28.5), (24.5, 28.5), (29.0, 13.0), (34.0, 13.0)]
DASH, GAP = 3.0, 2.0


def nearest_on_curve(x, y):
    """Distance to the curve and the arc length at the nearest point."""
    best, along, start = 1e9, 0.0, 0.0
    for (ax, ay), (bx, by) in zip(CURVE, CURVE[1:]):
        dx, dy = bx - ax, by - ay
        length = (dx * dx + dy * dy) ** 0.5
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (length * length)))
        px, py = ax + t * dx, ay + t * dy
        d = ((x - px) ** 2 + (y - py) ** 2) ** 0.5
        if d < best:
            best, along = d, start + t * length
        start += length
    return best, along


def mark(scale):
    def pixel(px, py):
        x, y = px / scale, py / scale  # in points
        c = (0.0, 0.0, 0.0, 0.0)
        c = over(RIM + (coverage(rounded_box(x, y, 3.0, 3.0, 39.0, 39.0, 8.0)),), c)
        c = over(TILE + (coverage(rounded_box(x, y, 4.0, 4.0, 38.0, 38.0, 7.0)),), c)
        d, along = nearest_on_curve(x, y)
        phase = along % (DASH + GAP)
        # Soft ends of the dashes, over a quarter point.
        dash = max(0.0, min(1.0, min(phase, DASH - phase) * 4 + 0.5)) if phase < DASH else 0.0
        c = over(INK + (coverage(d - 1.1) * dash,), c)
        return tuple(v * 255 for v in c[:3]) + (c[3] * 255,)

    return pixel


if __name__ == "__main__":
    png("Resources/noProfile@2x.png", 2 * POINTS, mark(2))
