# SPDX-License-Identifier: MIT
"""The page's icon for a phone's home screen, drawn here: a question's blank and a choice's key
on the drill's black, with the margin a round mask may cut off."""
import struct
import zlib

BACKGROUND = (0, 0, 0)
BLANK = (255, 255, 255)
KEY = (0, 192, 255)


def pixel(x, y, size):
    u, v = x / size, y / size
    if 0.22 <= u <= 0.78 and 0.60 <= v <= 0.66:  # ____
        return BLANK
    if 0.40 <= u <= 0.60 and 0.30 <= v <= 0.52:  # the key that fills it
        return KEY
    return BACKGROUND


def png(size):
    rows = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y, size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
