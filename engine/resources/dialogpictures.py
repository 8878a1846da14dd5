#!/usr/bin/env python3
"""Draws the pictures the dialogs and menus show: the path dialogs' smoothness arrow (180) and arc (1150);
the cut/plot dialogs' icons (mirror 1320/1322, quarter turn 1330/1332, the queue 1353 and its six
transfer frames 1037-1042, the macro 1043, all colours 1151; the colour-menu button 1110/1111 is the colour bars');
the pictures of the Font menu's kinds of font (800 to 804, 20 x 20) with the menus' plain one (805, 24 x 24);
the back and forward arrows (1050, 1051) of the buttons that step through a dialog's choices;
and the print preview's tool strip (1120 in tile mode, 1122 in fit mode, where the first tool is not
offered) with its zoom-all button (1121).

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


def step_arrow(forward):
    """A solid triangle pointing left (back) or right (forward)."""
    w, h = 10, 9
    img = canvas(w, h)
    for y in range(h):
        reach = (h // 2 - abs(y - h // 2)) * 2 + 1  # widest in the middle row
        for i in range(min(reach, w - 1)):
            x = 1 + i if forward else w - 2 - i
            img[y][x] = (0, 0, 0)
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


def frame(img, colour=(0, 0, 0)):
    h, w = len(img), len(img[0])
    for x in range(w):
        img[0][x] = img[h - 1][x] = colour
    for y in range(h):
        img[y][0] = img[y][w - 1] = colour


def letter_f(img, ox, oy, colour, flip=False, turn=False):
    """An F of strokes: upright, flipped top to bottom, or turned a quarter."""
    pts = [((0, 0), (0, 10)), ((0, 0), (6, 0)), ((0, 5), (4, 5))]
    for a, b in pts:
        if flip:
            a, b = (a[0], 10 - a[1]), (b[0], 10 - b[1])
        if turn:
            a, b = (10 - a[1], a[0]), (10 - b[1], b[0])
        line(img, (ox + a[0], oy + a[1]), (ox + b[0], oy + b[1]), colour, 0.8)


def icon(kind, on):
    img = canvas(24, 24)
    black, blue = (0, 0, 0), (0, 0, 170)
    if on:
        for y in range(1, 23):
            for x in range(1, 23):
                img[y][x] = (255, 255, 170)
    if kind == 'mirror':
        letter_f(img, 8, 6, blue, flip=on)
        line(img, (3, 12), (21, 12), (150, 150, 150), 0.5)
    elif kind == 'turn':
        letter_f(img, 7, 7, blue, turn=on)
    frame(img)
    return img


def queue_picture(step):
    """A cutter with its knife; while a job is sent the knife moves along (steps 0 to 5), -1 idle."""
    img = canvas(24, 24)
    grey, black, red = (120, 120, 120), (0, 0, 0), (200, 0, 0)
    for x in range(2, 22):
        for y in range(12, 20):
            img[y][x] = (200, 200, 200)
    line(img, (2, 10), (21, 10), black, 0.7)
    x = 5 if step < 0 else 4 + step * 3
    line(img, (x, 4), (x, 11), red if step >= 0 else grey, 1.0)
    frame(img)
    return img


def macro_picture():
    img = canvas(16, 16)
    for i, y in enumerate((4, 8, 12)):
        line(img, (3, y), (12, y), (0, 0, 0), 0.6)
    frame(img)
    return img


def all_colours():
    img = canvas(60, 40)
    cols = [(200, 0, 0), (0, 150, 0), (0, 0, 200), (230, 180, 0)]
    for i, c in enumerate(cols):
        for y in range(6, 34):
            for x in range(6 + i * 12, 16 + i * 12):
                img[y][x] = c
    frame(img)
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


def write_pictures(out_dir, rc_file, pictures, lines):
    """Writes each (resource id, name, image) as a .bmp and the .rc file naming them by id."""
    for rid, name, img in pictures:
        path = os.path.join(out_dir, name + '.bmp')
        write_bmp(path, img)
        lines.append('%d BITMAP "%s"' % (rid, path.replace('\\', '/')))
    with open(rc_file, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    out_dir, rc_file = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    lines = ['/* Drawn by dialogpictures.py at build time. */']
    pictures = [(180, 'smootharrow', arrow_picture()), (1150, 'makearc', arc_picture()),
                (1320, 'mirroroff', icon('mirror', False)), (1322, 'mirroron', icon('mirror', True)),
                (1330, 'turnoff', icon('turn', False)), (1332, 'turnon', icon('turn', True)),
                (1353, 'queueidle', queue_picture(-1)), (1043, 'macro', macro_picture()),
                (1151, 'allcolours', all_colours()),
                (800, 'fonttypemanager', font_kind_picture('typemanager')),
                (801, 'fonttruetype', font_kind_picture('truetype')),
                (802, 'fontnorva', font_kind_picture('norva')),
                (803, 'fontkind5', font_kind_picture('other')),
                (804, 'fontkind4', font_kind_picture('bitmap')),
                (805, 'menuplain', plain_menu_picture()),
                (1050, 'stepback', step_arrow(False)), (1051, 'stepforward', step_arrow(True))]
    pictures += [(1037 + k, 'queuesend%d' % k, queue_picture(k)) for k in range(6)]
    pictures += [(1120, 'printtools', tool_strip(True)), (1121, 'printzoomall', zoom_all_button()),
                 (1122, 'printtoolsfit', tool_strip(False))]
    write_pictures(out_dir, rc_file, pictures, lines)


if __name__ == '__main__':
    main()
