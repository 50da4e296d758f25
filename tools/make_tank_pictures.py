#!/usr/bin/env python3
"""Draws the supply-type and thumbwheel pictures of the tank screens into Resources/ (@2x PNGs).

Run from the source tree's root; the pictures are committed, so this is only needed to change them.
"""
import math
import struct
import zlib


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = (max(0, min(255, int(round(v)))) for v in pixel(x, y))
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def inside_round_rect(x, y, left, top, right, bottom, radius):
    if x < left or x >= right or y < top or y >= bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def cylinder(x, y, left, right, top, bottom, colour):
    """A shaded upright cylinder with a dome; None outside it."""
    width = right - left
    if not inside_round_rect(x + 0.5, y + 0.5, left, top, right, bottom, width / 2.2):
        return None
    t = (x + 0.5 - left) / width
    shade = 0.55 + 0.45 * math.sin(math.pi * t) + (0.25 if 0.25 < t < 0.35 else 0)
    return tuple(min(255, c * shade) for c in colour) + (255,)


def valve(x, y, cx, top, bottom):
    if abs(x + 0.5 - cx) < 5 and top <= y < bottom:
        return (90, 90, 96, 255)
    if abs(x + 0.5 - cx) < 12 and top <= y < top + 6:
        return (60, 60, 66, 255)
    return None


W, H = 48, 96
CLEAR = (0, 0, 0, 0)


def single(x, y):
    return valve(x, y, 24, 4, 16) or cylinder(x, y, 8, 40, 14, 94, (230, 190, 40)) or CLEAR


def scr(x, y):
    # A cylinder with a breathing loop arched over it.
    d = math.hypot(x + 0.5 - 24, y + 0.5 - 30)
    if 18 <= d <= 22 and y < 30:
        return (40, 120, 200, 255)
    return valve(x, y, 24, 18, 28) or cylinder(x, y, 10, 38, 26, 94, (60, 170, 90)) or CLEAR


def ccr(x, y):
    # Two small cylinders under a scrubber box.
    if inside_round_rect(x + 0.5, y + 0.5, 4, 4, 44, 36, 6):
        return (70, 70, 80, 255) if not inside_round_rect(x + 0.5, y + 0.5, 8, 8, 40, 32, 4) else (200, 60, 50, 255)
    return cylinder(x, y, 4, 22, 40, 94, (220, 220, 225)) or cylinder(x, y, 26, 44, 40, 94, (120, 160, 230)) or CLEAR


def doubles(x, y):
    # Two cylinders side by side joined by a manifold.
    if 12 <= x < 36 and 6 <= y < 10:
        return (60, 60, 66, 255)
    return (valve(x, y, 12, 4, 16) or valve(x, y, 36, 4, 16) or cylinder(x, y, 1, 23, 14, 94, (230, 190, 40))
            or cylinder(x, y, 25, 47, 14, 94, (230, 190, 40)) or CLEAR)


GW, GH = 24, 72  # 12 x 36 points
GASES = {"air": (210, 210, 220), "nitrox": (60, 170, 90), "trimix": (200, 80, 160)}


def gas(colour, fifths):
    """A framed gauge filled from the bottom to `fifths` of its height."""
    def pixel(x, y):
        if not inside_round_rect(x + 0.5, y + 0.5, 0, 0, GW, GH, 5):
            return CLEAR
        if not inside_round_rect(x + 0.5, y + 0.5, 2, 2, GW - 2, GH - 2, 4):
            return (50, 50, 56, 255)
        level = 2 + (GH - 4) * (1 - fifths / 5)
        return tuple(colour) + (255,) if y + 0.5 >= level else (25, 25, 30, 160)
    return pixel


KW, KH = 80, 88  # 40 x 44 points


def wheel_background(x, y):
    edge = min(x, y, KW - 1 - x, KH - 1 - y)
    if edge < 2:
        return (30, 30, 34, 255)
    if edge < 4:
        return (120, 120, 128, 255)
    return (10, 10, 12, 255)


def wheel_foreground(x, y):
    # Shade near the top and bottom so the wheel looks curved; clear in the middle.
    t = (y + 0.5) / KH
    a = max(0.0, abs(t - 0.5) * 2 - 0.35) / 0.65
    return (0, 0, 0, 200 * a * a)


def knob(phase):
    def pixel(x, y):
        if y < 8 or y >= KH - 8:
            return CLEAR
        t = (y - 8 + 0.5) / (KH - 16)
        light = 0.35 + 0.65 * math.sin(math.pi * t)
        ridge = (x + phase * 4) % 20
        level = 205 if ridge < 10 else 150
        return (level * light, level * light, level * light + 8, 255)
    return pixel


if __name__ == "__main__":
    png("Resources/tank_upright_single@2x.png", W, H, single)
    png("Resources/tank_upright_doubles@2x.png", W, H, doubles)
    for name, colour in GASES.items():
        png("Resources/tank_%s_5_5@2x.png" % name, GW, GH, gas(colour, 5))
        png("Resources/tank_%s_1_5@2x.png" % name, GW, GH, gas(colour, 1))
    png("Resources/SCR_upright@2x.png", W, H, scr)
    png("Resources/CCR_upright@2x.png", W, H, ccr)
    png("Resources/thumbwheelBackground@2x.png", KW, KH, wheel_background)
    png("Resources/thumbwheelForeground@2x.png", KW, KH, wheel_foreground)
    for frame in range(5):
        png("Resources/thumbwheelKnob%02d@2x.png" % (frame + 1), KW, KH, knob(frame))
