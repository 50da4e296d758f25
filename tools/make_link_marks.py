#!/usr/bin/env python3
"""Draws the linked and unlinked marks of the buddy and shop rows into Resources/ (@2x PNGs, 25 x 25 points).

Run from the source tree's root; the pictures are committed, so this is only needed to change them.
"""
import math

from picture_drawing import coverage, png

SIZE = 50
C = SIZE / 2



def ring(x, y, cx, cy, r, w):
    return coverage(abs(math.hypot(x - cx, y - cy) - r) - w / 2)


def linked(x, y):
    # A filled green disc with two white interlocking rings: the row is a contact.
    disc = coverage(math.hypot(x - C, y - C) - 22)
    links = max(ring(x, y, C - 6, C, 8, 3.5), ring(x, y, C + 6, C, 8, 3.5))
    r, g, b = 46 + (255 - 46) * links, 160 + (255 - 160) * links, 67 + (255 - 67) * links
    return (r, g, b, 255 * disc)


def unlinked(x, y):
    # A grey outlined circle with one broken ring: the row is held by the logbook alone.
    outline = ring(x, y, C, C, 21, 3)
    angle = math.degrees(math.atan2(y - C, x - C)) % 360
    broken = ring(x, y, C, C, 9, 3.5) if not (20 < angle < 70) else 0
    a = max(outline, broken)
    return (150, 150, 150, 255 * a)


png("Resources/syncTableCellIndicator@2x.png", SIZE, linked)
png("Resources/notSyncTableCellIndicator@2x.png", SIZE, unlinked)
