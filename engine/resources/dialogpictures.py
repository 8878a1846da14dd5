#!/usr/bin/env python3
"""Draws the pictures the path dialogs show: the smoothness arrow (180) and the arc (1150); and the
pictures of the Font menu's kinds of font (800 to 804, 20 x 20) with the menus' plain one (805, 24 x 24).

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


def letter_strokes(img, strokes, colour, r=1.1):
    for a, b in strokes:
        line(img, a, b, colour, r)


def font_kind_picture(kind):
    """A mark for each kind of font, on white: black strokes (the menu paints them in its colours)."""
    img = canvas(20, 20)
    black = (0, 0, 0)
    if kind == 'typemanager':      # a in a square: Type 1 outlines
        letter_strokes(img, [((3, 3), (16, 3)), ((16, 3), (16, 16)), ((16, 16), (3, 16)), ((3, 16), (3, 3))], black, 0.6)
        letter_strokes(img, [((7, 8), (12, 8)), ((12, 8), (12, 13)), ((12, 13), (7, 13)), ((7, 13), (7, 10.5)),
                             ((7, 10.5), (12, 10.5))], black, 0.8)
    elif kind == 'truetype':       # two overlapping T's
        letter_strokes(img, [((2, 4), (11, 4)), ((6.5, 4), (6.5, 14)), ((8, 7), (17, 7)), ((12.5, 7), (12.5, 17))], black)
    elif kind == 'norva':          # N: the program's own outlines
        letter_strokes(img, [((5, 16), (5, 4)), ((5, 4), (14, 16)), ((14, 16), (14, 4))], black)
    elif kind == 'bitmap':         # a small grid of dots: a device font
        for y in (5, 9, 13):
            for x in (5, 9, 13):
                dot(img, x, y, black, 1.2)
    else:                          # any other kind: a plain F
        letter_strokes(img, [((6, 16), (6, 4)), ((6, 4), (14, 4)), ((6, 10), (12, 10))], black)
    return img


def plain_menu_picture():
    """The picture of an owner-drawn item without one of its own: a small square."""
    img = canvas(24, 24)
    letter_strokes(img, [((7, 7), (17, 7)), ((17, 7), (17, 17)), ((17, 17), (7, 17)), ((7, 17), (7, 7))], (0, 0, 0), 0.7)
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
                (800, 'fonttypemanager', font_kind_picture('typemanager')),
                (801, 'fonttruetype', font_kind_picture('truetype')),
                (802, 'fontnorva', font_kind_picture('norva')),
                (803, 'fontkind5', font_kind_picture('other')),
                (804, 'fontkind4', font_kind_picture('bitmap')),
                (805, 'menuplain', plain_menu_picture()))
    for rid, name, img in pictures:
        path = os.path.join(out_dir, name + '.bmp')
        write_bmp(path, img)
        lines.append('%d BITMAP "%s"' % (rid, path.replace('\\', '/')))
    with open(rc_file, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
