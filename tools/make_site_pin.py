#!/usr/bin/env python3
"""Draws the dive-site pin of the maps into Resources/: diveSitePin.png (28 x 28) and its @2x.

The pin is a diver-down flag (red with a white diagonal from the top of the pole) on a pole
along the left edge; the pole's foot, the picture's bottom-left corner, is the site itself.
Run from the source tree's root; the pictures are committed, so this is only needed to change them.
"""
from picture_drawing import coverage, over, png

POINTS = 28




def box(x, y, x0, y0, x1, y1):
    return coverage(max(x0 - x, x - x1, y0 - y, y - y1))



POLE = (0.15, 0.15, 0.15)
RED = (214 / 255, 30 / 255, 36 / 255)
WHITE = (1.0, 1.0, 1.0)
EDGE = (0.35, 0.0, 0.0)


def pin(scale):
    def pixel(px, py):
        x, y = px / scale, py / scale  # in points
        c = (0.0, 0.0, 0.0, 0.0)
        # The flag: a dark rim, the red cloth and the white stripe from the top left to the
        # bottom right, clipped to the cloth.
        fx0, fy0, fx1, fy1 = 3.0, 1.0, 27.0, 17.0
        c = over(EDGE + (box(x, y, fx0, fy0, fx1, fy1),), c)
        cloth = box(x, y, fx0 + 0.75, fy0 + 0.75, fx1 - 0.75, fy1 - 0.75)
        c = over(RED + (cloth,), c)
        # Distance to the diagonal through (fx0, fy0) and (fx1, fy1).
        dx, dy = fx1 - fx0, fy1 - fy0
        length = (dx * dx + dy * dy) ** 0.5
        d = abs((x - fx0) * dy - (y - fy0) * dx) / length
        c = over(WHITE + (min(cloth, coverage(d - 1.75)),), c)
        # The pole, down to the bottom-left corner.
        c = over(POLE + (box(x, y, 0.0, 0.0, 2.5, POINTS),), c)
        return tuple(v * 255 for v in c[:3]) + (c[3] * 255,)

    return pixel


if __name__ == "__main__":
    png("Resources/diveSitePin.png", POINTS, pin(1))
    png("Resources/diveSitePin@2x.png", 2 * POINTS, pin(2))
