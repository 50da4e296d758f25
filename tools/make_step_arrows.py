#!/usr/bin/env python3
"""Draws the pictures of the previous/next control of the dive details into Resources/:
up@2x.png and down@2x.png (20 x 20 points), a chevron pointing up (the previous dive, higher
in the list) and one pointing down (the next dive), in the bar's tint.
Run from the source tree's root; the pictures are committed, so this is only needed to change them.
"""
from picture_drawing import coverage, png

POINTS = 20
TINT = (0, 122, 255)




def segment_distance(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5


def chevron(scale, pointing_up):
    tip, foot = (6.0, 14.0) if pointing_up else (14.0, 6.0)
    left, apex, right = (4.0, foot), (10.0, tip), (16.0, foot)

    def pixel(px, py):
        x, y = px / scale, py / scale  # in points
        d = min(segment_distance(x, y, left, apex), segment_distance(x, y, apex, right))
        a = coverage((d - 1.25) * scale) if scale > 1 else coverage(d - 1.25)
        return TINT + (255 * a,)

    return pixel


if __name__ == "__main__":
    png("Resources/up@2x.png", 2 * POINTS, chevron(2, True))
    png("Resources/down@2x.png", 2 * POINTS, chevron(2, False))
