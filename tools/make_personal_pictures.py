#!/usr/bin/env python3
"""Draws the pictures of the personal screens into Resources/ (@2x PNGs): "personal_large" (the
owner without a photo: a head and shoulders, 100 x 100 points), "certification-placeholder" (a
side of a card without a picture: a blank card, 152 x 115 points, the card box of the iPad pane),
the row symbols "contact", "medical" and "notes_icon" (29 x 29 points) and the header's
disclosure arrow "disclosure" and "disclosure-highlighted" (10 x 16 points, gray and white).

Run from the source tree's root; the pictures are committed, so this is only needed to change them.
"""
import math
import struct
import zlib

SAMPLES = 4  # per axis, for smooth edges


def png(path, width, height, shape):
    """shape(x, y) gives the colour (r, g, b, a) at a point in pixels, or None for clear."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shape(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                pixel = (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], alpha * 255)
            else:
                pixel = (0, 0, 0, 0)
            rows += bytes(max(0, min(255, int(round(v)))) for v in pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def in_round_rect(x, y, left, top, right, bottom, radius):
    if x < left or x >= right or y < top or y >= bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) <= radius


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


LIGHT = (222, 225, 230, 255)
MID = (160, 166, 176, 255)
DARK = (110, 116, 126, 255)
RED = (208, 40, 40, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 244, 200, 255)


def personal_large(x, y):
    # 200 x 200: a light tile with a head and shoulders cut by its lower edge.
    if not in_round_rect(x, y, 4, 4, 196, 196, 18):
        return None
    if in_ellipse(x, y, 100, 82, 34, 38):
        return MID
    if in_ellipse(x, y, 100, 196, 72, 70):
        return MID
    return LIGHT


def certification_placeholder(x, y):
    # 304 x 230: a card with a photo box, text lines and a border.
    if not in_round_rect(x, y, 2, 2, 302, 228, 16):
        return None
    if not in_round_rect(x, y, 6, 6, 298, 224, 13):
        return MID
    if in_round_rect(x, y, 26, 40, 112, 150, 6):
        if in_ellipse(x, y, 69, 80, 18, 20) or in_ellipse(x, y, 69, 150, 36, 36):
            return WHITE
        return MID
    for top in (48, 80, 112, 144):
        right = 276 if top != 144 else 220
        if in_round_rect(x, y, 132, top, right, top + 12, 6):
            return MID
    if in_round_rect(x, y, 26, 176, 276, 190, 7):
        return MID
    return LIGHT


def contact(x, y):
    # 58 x 58: an address card with a person and lines.
    if not in_round_rect(x, y, 4, 12, 54, 46, 5):
        return None
    if not in_round_rect(x, y, 7, 15, 51, 43, 3):
        return DARK
    if in_ellipse(x, y, 19, 25, 5, 5.5) or in_ellipse(x, y, 19, 40, 10, 8):
        return DARK
    for top in (21, 28, 35):
        if in_round_rect(x, y, 32, top, 47, top + 3.5, 1.5):
            return DARK
    return WHITE


def medical(x, y):
    # 58 x 58: a red cross on a white disc.
    if not in_ellipse(x, y, 29, 29, 25, 25):
        return None
    if not in_ellipse(x, y, 29, 29, 22, 22):
        return DARK
    if in_round_rect(x, y, 23, 12, 35, 46, 2) or in_round_rect(x, y, 12, 23, 46, 35, 2):
        return RED
    return WHITE


def notes_icon(x, y):
    # 58 x 58: a ruled note with a turned corner.
    if not in_round_rect(x, y, 10, 5, 48, 53, 3):
        return None
    if x + y > 82 and x > 34 and y > 39:
        return None if x + y > 86 else DARK
    if not in_round_rect(x, y, 13, 8, 45, 50, 2):
        return DARK
    for top in (16, 24, 32, 40):
        if 18 <= x < (40 if top < 40 else 30) and top <= y < top + 2.5:
            return DARK
    return PAPER


def chevron(colour):
    def shape(x, y):
        # 20 x 32: a stroke from the upper left to the right middle and back down.
        px, py = x - 4, abs(y - 16)
        d = abs(px - (12 - py * 12 / 14)) * 14 / math.hypot(12, 14)
        if py <= 14 and 0 <= px <= 13 and d <= 2.6:
            return colour
        return None
    return shape


if __name__ == "__main__":
    png("Resources/personal_large@2x.png", 200, 200, personal_large)
    png("Resources/certification-placeholder@2x.png", 304, 230, certification_placeholder)
    png("Resources/contact@2x.png", 58, 58, contact)
    png("Resources/medical@2x.png", 58, 58, medical)
    png("Resources/notes_icon@2x.png", 58, 58, notes_icon)
    png("Resources/disclosure@2x.png", 20, 32, chevron((128, 128, 128, 255)))
    png("Resources/disclosure-highlighted@2x.png", 20, 32, chevron(WHITE))
