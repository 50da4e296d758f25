#!/usr/bin/env python3
"""Draws the row symbols of the cloud screen into Resources/ (@2x PNGs): "sync-two-way" (two
arrows chasing each other round a circle), "sync-down" (an arrow into a tray) and "sync-up" (an
arrow out of a tray), each in blue and in white for a highlighted row.

Run from the source tree's root; the pictures are committed, so this is only needed to change them.
"""
import math
import struct
import zlib

SIZE = 58  # 29 points at scale 2
SAMPLES = 4  # per axis, for smooth edges


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(max(0, min(255, int(round(v)))) for v in pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def in_triangle(px, py, a, b, c):
    def side(p1, p2):
        return (px - p2[0]) * (p1[1] - p2[1]) - (p1[0] - p2[0]) * (py - p2[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def in_rect(px, py, left, top, right, bottom):
    return left <= px < right and top <= py < bottom


def two_way(px, py):
    cx = cy = SIZE / 2
    r = math.hypot(px - cx, py - cy)
    angle = math.degrees(math.atan2(py - cy, px - cx)) % 360
    ring = 15 <= r <= 21
    # Two arcs with gaps, each ending in an arrow head.
    if ring and (20 <= angle <= 150 or 200 <= angle <= 330):
        return True
    for end, direction in ((150, 1), (330, 1)):
        a = math.radians(end)
        tip = math.radians(end + 28 * direction)
        base_in = (cx + 10 * math.cos(a), cy + 10 * math.sin(a))
        base_out = (cx + 26 * math.cos(a), cy + 26 * math.sin(a))
        point = (cx + 18 * math.cos(tip), cy + 18 * math.sin(tip))
        if in_triangle(px, py, base_in, base_out, point):
            return True
    return False


def tray(px, py):
    return in_rect(px, py, 8, 44, 50, 50) or in_rect(px, py, 8, 34, 14, 50) or in_rect(px, py, 44, 34, 50, 50)


def down(px, py):
    if tray(px, py):
        return True
    return in_rect(px, py, 25, 6, 33, 26) or in_triangle(px, py, (15, 24), (43, 24), (29, 40))


def up(px, py):
    if tray(px, py):
        return True
    return in_rect(px, py, 25, 20, 33, 40) or in_triangle(px, py, (15, 22), (43, 22), (29, 6))


def draw(path, shape, colour):
    def pixel(x, y):
        hits = 0
        for i in range(SAMPLES):
            for j in range(SAMPLES):
                if shape(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES):
                    hits += 1
        return (*colour, 255 * hits / (SAMPLES * SAMPLES))
    png(path, SIZE, SIZE, pixel)


BLUE = (0, 122, 255)
WHITE = (255, 255, 255)
for name, shape in (("sync-two-way", two_way), ("sync-down", down), ("sync-up", up)):
    draw("Resources/%s@2x.png" % name, shape, BLUE)
    draw("Resources/%s-white@2x.png" % name, shape, WHITE)
