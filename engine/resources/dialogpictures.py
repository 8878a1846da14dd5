#!/usr/bin/env python3
"""Draws the pictures the dialogs show: the smoothness arrow (180) and the arc (1150) of the path
dialogs, the print preview's tool strip (1120 in tile mode, 1122 in fit mode, where the first tool is
not offered) and its zoom-all button (1121).

Each is a 24-bit .bmp on a white ground drawn with a few strokes; the script writes the files and an
.rc file naming them by resource id.

usage: dialogpictures.py OUTPUT_FOLDER RC_FILE
"""
import math
import os
import struct
import sys

WHITE = (255, 255, 255)


def canvas(w, h):
    return [[WHITE] * w for _ in range(h)]


def dot(img, x, y, colour, r=1.2):
    h, w = len(img), len(img[0])
    for yy in range(int(y - r - 1), int(y + r + 2)):
        for xx in range(int(x - r - 1), int(x + r + 2)):
            if 0 <= xx < w and 0 <= yy < h and (xx - x) ** 2 + (yy - y) ** 2 <= r * r:
                img[yy][xx] = colour


def line(img, a, b, colour, r=1.2):
    n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) * 2))
    for i in range(n + 1):
        t = i / n
        dot(img, a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, colour, r)


def arrow_picture():
    """A double arrow across the scroll bar: from rough (left) to smooth (right)."""
    w, h = 280, 24
    img = canvas(w, h)
    black = (0, 0, 0)
    line(img, (6, 12), (w - 7, 12), black)
    for end, d in ((6, 1), (w - 7, -1)):
        line(img, (end, 12), (end + 8 * d, 6), black)
        line(img, (end, 12), (end + 8 * d, 18), black)
    # rough zigzag at the left, a smooth wave at the right
    for i in range(6):
        line(img, (24 + i * 6, 4 if i % 2 else 8), (30 + i * 6, 8 if i % 2 else 4), black, 0.8)
    prev = None
    for i in range(37):
        x = w - 62 + i
        p = (x, 6 + 2 * math.sin(i / 36 * 2 * math.pi))
        if prev:
            line(img, prev, p, black, 0.8)
        prev = p
    return img


def arc_picture():
    """Two points joined by an arc, its height marked."""
    w, h = 108, 72
    img = canvas(w, h)
    blue, grey = (0, 0, 170), (110, 110, 110)
    a, b = (12, 56), (96, 56)
    line(img, a, b, grey, 0.7)
    cx, r = 54, 52
    cy = 56 + math.sqrt(r * r - 42 * 42) if r > 42 else 56
    prev = None
    for i in range(61):
        t = math.pi - math.acos(42 / r) - (math.pi - 2 * math.acos(42 / r)) * i / 60
        p = (cx + r * math.cos(t), cy - r * math.sin(t))
        if prev:
            line(img, prev, p, blue)
        prev = p
    top = cy - r
    line(img, (cx, 56), (cx, top), grey, 0.7)
    for p in (a, b):
        dot(img, p[0], p[1], (200, 0, 0), 2.5)
    return img


FACE = (212, 208, 200)
CELL = 24


def magnifier(img, ox, colour):
    """A lens with its handle in the cell starting at x = ox."""
    cx, cy, r = ox + 10, 10, 6
    for i in range(48):
        a = 2 * math.pi * i / 48
        b = 2 * math.pi * (i + 1) / 48
        line(img, (cx + r * math.cos(a), cy + r * math.sin(a)), (cx + r * math.cos(b), cy + r * math.sin(b)), colour, 0.8)
    line(img, (cx + 4.5, cy + 4.5), (ox + 20, 20), colour, 1.6)


def tool_strip(first_offered):
    """Move the page, zoom, pan: three cells side by side."""
    img = [[FACE] * (3 * CELL) for _ in range(CELL)]
    black, grey = (0, 0, 0), (150, 150, 150)
    move = black if first_offered else grey
    # The page with an arrow that drags it.
    for a, b in (((5, 4), (15, 4)), ((15, 4), (15, 17)), ((15, 17), (5, 17)), ((5, 17), (5, 4))):
        line(img, a, b, move, 0.7)
    line(img, (11, 12), (20, 20), move, 0.9)
    line(img, (20, 20), (20, 15), move, 0.9)
    line(img, (20, 20), (15, 20), move, 0.9)
    magnifier(img, CELL, black)
    # Four arrows from the middle.
    c = 2 * CELL + 12
    for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tip = (c + 9 * d[0], 12 + 9 * d[1])
        line(img, (c, 12), tip, black, 0.8)
        side = (d[1], d[0])
        for k in (1, -1):
            line(img, tip, (tip[0] - 3 * d[0] + 3 * k * side[0], tip[1] - 3 * d[1] + 3 * k * side[1]), black, 0.8)
    return img


def zoom_all_button():
    """A lens inside the corners of a frame: show everything."""
    img = [[FACE] * CELL for _ in range(CELL)]
    black = (0, 0, 0)
    magnifier(img, 0, black)
    for (x, y, dx, dy) in ((2, 2, 1, 1), (21, 2, -1, 1), (2, 21, 1, -1), (21, 21, -1, -1)):
        line(img, (x, y), (x + 5 * dx, y), black, 0.7)
        line(img, (x, y), (x, y + 5 * dy), black, 0.7)
    return img


def write_bmp(path, img):
    height, width = len(img), len(img[0])
    row_pad = (4 - width * 3 % 4) % 4
    data = bytearray()
    for row in reversed(img):
        for (r, g, b) in row:
            data += bytes((b, g, r))
        data += b'\0' * row_pad
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def main():
    out_dir, rc_file = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    lines = ['/* Drawn by dialogpictures.py at build time. */']
    pictures = ((180, 'smootharrow', arrow_picture()), (1150, 'makearc', arc_picture()),
                (1120, 'printtools', tool_strip(True)), (1121, 'printzoomall', zoom_all_button()),
                (1122, 'printtoolsfit', tool_strip(False)))
    for rid, name, img in pictures:
        path = os.path.join(out_dir, name + '.bmp')
        write_bmp(path, img)
        lines.append('%d BITMAP "%s"' % (rid, path.replace('\\', '/')))
    with open(rc_file, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
