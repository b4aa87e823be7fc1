"""PNG pictures written without outside modules, and their size read back."""

import random
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png(width, height, rows, level=6):
    """An 8-bit RGB PNG of `rows`: one bytes object per line, each with its filter byte first."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), level)) + chunk(b"IEND", b""))


def noise_png(width, height):
    """A PNG of random pixels: large, so that its upload takes a moment."""
    rng = random.Random(4)
    row = bytes(rng.getrandbits(8) for _ in range(width * 3))
    return png(width, height, (b"\x00" + row[(y * 7) % 97:] + row[:(y * 7) % 97] for y in range(height)), level=1)


def bands_png(width, height):
    """A PNG of soft colour bands."""
    def row(y):
        line = bytearray([0])
        for x in range(width):
            line += bytes(((x * 255) // width, (y * 255) // height, 255 - ((x + y) * 255) // (width + height)))
        return bytes(line)
    return png(width, height, (row(y) for y in range(height)))


def png_size(data):
    """(width, height) of a PNG, or None when `data` is none."""
    if not data or data[:8] != SIGNATURE:
        return None
    return struct.unpack(">II", data[16:24])
