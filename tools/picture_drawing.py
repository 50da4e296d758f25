"""What the tools/make_*.py scripts share: writing an RGBA PNG from a pixel function, and the
antialiased coverage and source-over steps their pictures are painted with."""
import struct
import zlib


def png(path, size, pixel):
    """Writes a square picture `size` pixels wide; pixel(x, y) at each pixel's centre gives
    (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows += bytes(max(0, min(255, int(round(v)))) for v in pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def coverage(d):
    """Antialiased inside test from a signed distance (negative inside), soft over one pixel."""
    return max(0.0, min(1.0, 0.5 - d))


def over(top, bottom):
    """Source-over of two (r, g, b, a) colours with straight alpha in 0..1."""
    a = top[3] + bottom[3] * (1 - top[3])
    if a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[i] * top[3] + bottom[i] * bottom[3] * (1 - top[3])) / a for i in range(3)) + (a,)
