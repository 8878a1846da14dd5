#!/usr/bin/env python3
"""Draws the pictures of the combine, distort and stripe dialogs and of their Effects menu items:
the combine kinds (1010-1014, 96 x 64) and their menu items (1080-1083, 1085, 24 x 24); the distortion
types, large (1160-1185, 96 x 96) and as grid cells (1190-1215, 32 x 32, with 1216 the empty cell) and
the plain and bent grid beside them (120, 126); the stripe orientations (1020-1022), gradient modes
(1023-1026, these seven in two colours) and ring styles (1027, 1028), 36 x 32; and the stripe menu
items (1100 plain, 1101 circular, 1102 radiant, 1103 gradient, 24 x 24); and the shadow menu items (1090
drop, 1091 block, 1092 cast, 1093 perspective, 24 x 24).

The distortion pictures bend a grid by the same formulas as the effects library (warps.cpp).

usage: effectpictures.py OUTPUT_FOLDER RC_FILE
"""
import math
import os
import struct
import sys

from dialogpictures import canvas, frame, line, write_pictures

BLACK, GREY, BLUE, RED = (0, 0, 0), (150, 150, 150), (40, 70, 200), (200, 40, 40)
LIGHT = (200, 210, 240)


def fill(img, inside, colour):
    """Paints the pixels whose centres the test puts inside."""
    for y in range(len(img)):
        for x in range(len(img[0])):
            if inside(x + 0.5, y + 0.5):
                img[y][x] = colour


# ---- combine ---------------------------------------------------------------------------------------------

def combine_picture(kind, w=96, h=64):
    """A box behind a disc; what the kind makes of them is filled."""
    img = canvas(w, h)
    s = w / 96.0
    box = (14 * s, 12 * h / 64, 54 * s, 52 * h / 64)
    disc = (58 * s, 32 * h / 64, 22 * s)

    def in_box(x, y):
        return box[0] <= x <= box[2] and box[1] <= y <= box[3]

    def in_disc(x, y):
        return (x - disc[0]) ** 2 + (y - disc[1]) ** 2 <= disc[2] ** 2

    shapes = {
        0: lambda x, y: in_box(x, y) or in_disc(x, y),
        1: lambda x, y: in_box(x, y) and not in_disc(x, y),
        2: lambda x, y: in_box(x, y) and in_disc(x, y),
        3: lambda x, y: in_box(x, y) != in_disc(x, y),
    }
    if kind == 4:  # fuse keeping colours: the disc in front, the box without what it covers
        fill(img, lambda x, y: in_box(x, y) and not in_disc(x, y), BLUE)
        fill(img, in_disc, RED)
    else:
        fill(img, shapes[kind], BLUE)
    # the two outlines over it
    r = max(0.5, 0.7 * s)
    for a, b in ((box[0], box[1]), (box[2], box[1])), ((box[2], box[1]), (box[2], box[3])), \
                ((box[2], box[3]), (box[0], box[3])), ((box[0], box[3]), (box[0], box[1])):
        line(img, a, b, BLACK, r)
    prev = None
    for i in range(73):
        t = 2 * math.pi * i / 72
        p = (disc[0] + disc[2] * math.cos(t), disc[1] + disc[2] * math.sin(t))
        if prev:
            line(img, prev, p, BLACK, r)
        prev = p
    return img


# ---- distortions -------------------------------------------------------------------------------------------

def distort(kind, X, Y, a=0.25):
    """The point (X, Y) of the box's own terms (-1 to 1, y up) as distortion type `kind` bends it."""
    u, v = (X + 1) / 2, (Y + 1) / 2
    arch, upright = math.sin(math.pi * u), math.sin(math.pi * v)
    cone = min(0.95, 3 * a)
    if kind == 1: Y += 2 * a * arch
    elif kind == 2: Y -= 2 * a * arch
    elif kind == 3: Y *= 1 + 2 * a * arch
    elif kind == 4: Y *= 1 - 2 * a * arch
    elif kind == 5: Y += a * math.sin(2 * math.pi * u)
    elif kind == 6: Y += a * math.sin(4 * math.pi * u)
    elif kind == 7: Y += 1.5 * a * u * math.sin(2 * math.pi * u)
    elif kind == 8: X -= 2 * a * Y
    elif kind == 9: X += 2 * a * Y
    elif kind == 10: Y *= 1 - 2 * a * (1 - u)
    elif kind == 11: Y *= 1 - 2 * a * u
    elif kind == 12: X *= 1 - 2 * a * v
    elif kind == 13: X *= 1 - 2 * a * (1 - v)
    elif kind == 14:
        s = (1 + 2 * a) / (1 + 2 * a * (X * X + Y * Y) / 2)
        X, Y = X * s, Y * s
    elif kind == 15:
        X, Y = X * math.sqrt(max(0, 1 - Y * Y / 2)), Y * math.sqrt(max(0, 1 - X * X / 2))
    elif kind == 16: X *= 1 - cone * v
    elif kind == 17: X *= 1 - cone * (1 - v)
    elif kind == 18: Y += (1 + Y) * a * arch
    elif kind == 19: Y += (1 - Y) * a * arch
    elif kind == 20: X, Y = X * (1 + 2 * a * upright), Y * (1 + 2 * a * arch)
    elif kind == 21: X, Y = X * (1 - 2 * a * upright), Y * (1 - 2 * a * arch)
    elif kind == 22:
        r = min(1.0, math.hypot(X, Y) / math.sqrt(2))
        t = 2 * a * math.pi * (1 - r)
        X, Y = X * math.cos(t) - Y * math.sin(t), X * math.sin(t) + Y * math.cos(t)
    elif kind == 23: X *= 1 - 2 * a * upright
    elif kind == 24: X *= 1 + 2 * a * upright
    elif kind == 25: Y += 2 * a * X
    elif kind == 26: Y -= 2 * a * X
    return X, Y


def grid_picture(size, kind):
    """A grid of 4 x 4 squares bent by the distortion type (0: as it is), fitted to the picture."""
    img = canvas(size, size)
    lines = []
    steps = 24
    for k in range(5):
        c = -1 + k / 2.0
        lines.append([(c, -1 + 2.0 * i / steps) for i in range(steps + 1)])
        lines.append([(-1 + 2.0 * i / steps, c) for i in range(steps + 1)])
    bent = [[distort(kind, x, y) if kind else (x, y) for x, y in l] for l in lines]
    reach = max(max(abs(x), abs(y)) for l in bent for x, y in l)
    half = (size - 6) / 2.0 / max(1.0, reach)
    r = 0.6 if size < 48 else 0.9
    for n, l in enumerate(bent):
        colour = BLUE if n in (0, 1, 8, 9) else BLACK  # the outer frame blue
        pts = [(size / 2.0 + x * half, size / 2.0 - y * half) for x, y in l]
        for p, q in zip(pts, pts[1:]):
            line(img, p, q, colour, r)
    return img


def empty_cell(size):
    img = canvas(size, size)
    return img


def after_arrow():
    img = canvas(32, 32)
    line(img, (5, 16), (26, 16), BLACK, 1.0)
    line(img, (26, 16), (19, 10), BLACK, 1.0)
    line(img, (26, 16), (19, 22), BLACK, 1.0)
    return img


# ---- stripes ------------------------------------------------------------------------------------------------

def stripes_picture(kind, w=36, h=32):
    """Stripes in a frame: 'h' horizontal, 'v' vertical, 'a' at an angle; gradient modes 0-3 ('g0'...)."""
    img = canvas(w, h)
    if kind in ('h', 'v', 'a'):
        pitch = 6.0
        if kind == 'h':
            fill(img, lambda x, y: (y % pitch) < 3, BLUE)
        elif kind == 'v':
            fill(img, lambda x, y: (x % pitch) < 3, BLUE)
        else:
            fill(img, lambda x, y: ((x + y) / math.sqrt(2)) % pitch < 3, BLUE)
    else:
        mode = int(kind[1])
        # stripes thinning from the start side: mode 0 from the right, 1 from the left, 2 from the bottom,
        # 3 from the top
        length = w if mode < 2 else h
        bands, p, width = [], 1.0, 5.0
        while p < length and width > 0.6:
            bands.append((p, p + width))
            p += width + 2.5
            width *= 0.72
        def inside(x, y):
            d = {0: w - x, 1: x, 2: h - y, 3: y}[mode]
            return any(a <= d < b for a, b in bands)
        fill(img, inside, BLUE)
    frame(img, GREY)
    return img


def rings_picture(style, w=36, h=32):
    """Rings around the middle, widening outwards (style 0) or narrowing (1)."""
    img = canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    widths = [1.5, 2.5, 3.5, 4.5] if style == 0 else [4.5, 3.5, 2.5, 1.5]
    rings, r = [], 1.0
    for ww in widths:
        rings.append((r, r + ww))
        r += ww + 1.8
    fill(img, lambda x, y: any(a <= math.hypot(x - cx, y - cy) < b for a, b in rings), BLUE)
    frame(img, GREY)
    return img


def wedges_picture(w=24, h=24):
    img = canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    fill(img, lambda x, y: math.hypot(x - cx, y - cy) < 11 and
         (math.atan2(y - cy, x - cx) % (math.pi / 4)) < math.pi / 8, BLUE)
    return img


def in_polygon(points):
    """A test of whether a point lies inside the polygon (even-odd)."""
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def shadow_picture(kind, w=24, h=24):
    """A blue box with the shadow the kind gives it, in grey: dropped behind, a block joining the two,
    cast on the ground, or falling back in perspective."""
    img = canvas(w, h)
    if kind == 0:
        box = (4, 3, 15, 15)
        shadow = [(8, 7), (19, 7), (19, 19), (8, 19)]
    elif kind == 1:
        box = (4, 3, 15, 15)
        shadow = [(4, 3), (15, 3), (19, 7), (19, 19), (8, 19), (4, 15)]
    elif kind == 2:
        box = (4, 4, 11, 20)
        shadow = [(4, 20), (11, 20), (22, 13), (15, 13)]
    else:
        box = (3, 8, 13, 20)
        shadow = [(3, 8), (13, 8), (20, 2), (14, 2)]
    fill(img, in_polygon(shadow), GREY)
    fill(img, lambda x, y: box[0] <= x <= box[2] and box[1] <= y <= box[3], BLUE)
    return img


def pictures():
    out = []
    names = ['weld', 'trim', 'intersect', 'exclude', 'fuse']
    for k, name in enumerate(names):
        out.append((1010 + k, 'combine' + name, combine_picture(k)))
        out.append((1080 + k + (1 if k == 4 else 0), 'menu' + name, combine_picture(k, 24, 24)))
    for t in range(26):
        out.append((1160 + t, 'distort%d' % (t + 1), grid_picture(96, t + 1)))
        out.append((1190 + t, 'distortcell%d' % (t + 1), grid_picture(32, t + 1)))
    out.append((1216, 'distortcellempty', empty_cell(32)))
    out.append((120, 'distortbefore', grid_picture(32, 0)))
    out.append((126, 'distortafter', after_arrow()))
    for k, kind in enumerate(('h', 'v', 'a')):
        out.append((1020 + k, 'stripes' + kind, stripes_picture(kind)))
    for mode in range(4):
        out.append((1023 + mode, 'gradient%d' % mode, stripes_picture('g%d' % mode)))
    for style in range(2):
        out.append((1027 + style, 'rings%d' % style, rings_picture(style)))
    out.append((1100, 'menustripes', stripes_picture('h', 24, 24)))
    out.append((1101, 'menurings', rings_picture(0, 24, 24)))
    out.append((1102, 'menuwedges', wedges_picture()))
    out.append((1103, 'menugradient', stripes_picture('g2', 24, 24)))
    for kind, name in enumerate(('drop', 'block', 'cast', 'perspective')):
        out.append((1090 + kind, 'menushadow' + name, shadow_picture(kind)))
    return out


def write_mono_bmp(path, img):
    """Writes the picture as a two-colour bitmap: white stays white, everything else is ink (black),
    so that the menus draw it in their own text and background colours."""
    height, width = len(img), len(img[0])
    row_bytes = (width + 31) // 32 * 4
    data = bytearray()
    for row in reversed(img):
        bits = bytearray(row_bytes)
        for x, colour in enumerate(row):
            if colour == (255, 255, 255):
                bits[x // 8] |= 0x80 >> (x % 8)
        data += bits
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    with open(path, 'wb') as f:
        f.write(header + info + palette + data)


# The stripe directions and gradient modes (1020-1026) are the pictures of the gradient stripe dialog's
# menus, which show the current and the pointed-at entry in the menu's highlight colours.
MONO = range(1020, 1027)


def main():
    out_dir, rc_file = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    lines = ['/* Drawn by effectpictures.py at build time. */']
    colour = []
    for rid, name, img in pictures():
        if rid in MONO:
            path = os.path.join(out_dir, name + '.bmp')
            write_mono_bmp(path, img)
            lines.append('%d BITMAP "%s"' % (rid, path.replace('\\', '/')))
        else:
            colour.append((rid, name, img))
    write_pictures(out_dir, rc_file, colour, lines)


if __name__ == '__main__':
    main()
