#!/usr/bin/env python3
"""Draws the drawing cursors of the resource library (ids 109 to 139).

Every cursor is a 32 x 32 monochrome crosshair with its hot spot at the centre, and a small mark in
the lower right quarter that tells the cursors apart: one dot per bit of (id - 108). The cursors that
move something in a dialog's preview are arrows instead: 114 points four ways (move), 134 up and down
(drag a handle). The script writes one .cur file per cursor and an .rc file naming them by resource id.

usage: cursors.py OUTPUT_FOLDER RC_FILE
"""
import os
import struct
import sys

SIZE = 32
FIRST, LAST = 109, 139


def arrows(ways):
    """Arrows from the centre: a shaft of 3 pixels and a head at the end of each way."""
    black = set()
    c = SIZE // 2
    for dx, dy in ways:
        for t in range(0, 13):
            for w in (-1, 0, 1):
                black.add((c + dx * t + dy * w, c + dy * t + dx * w))
        for k in range(0, 5):  # the head: a wedge widening back from the tip
            for w in range(-k, k + 1):
                t = 13 - k
                black.add((c + dx * t + dy * w, c + dy * t + dx * w))
    return black


ARROWS = {114: [(1, 0), (-1, 0), (0, 1), (0, -1)], 134: [(0, 1), (0, -1)]}


def pixels(cid):
    if cid in ARROWS:
        return arrows(ARROWS[cid])
    black = set()
    c = SIZE // 2
    for i in range(4, SIZE - 4):
        if abs(i - c) > 1:
            black.add((i, c))
            black.add((c, i))
    code = cid - 108
    for bit in range(5):
        if code & (1 << bit):
            x, y = 20 + (bit % 3) * 3, 21 + (bit // 3) * 3
            for dx in range(2):
                for dy in range(2):
                    black.add((x + dx, y + dy))
    return black


def cursor_bytes(cid):
    black = pixels(cid)
    xor_rows, and_rows = [], []
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows
        xor_bits = 0
        and_bits = 0
        for x in range(SIZE):
            mask = 1 << (31 - x)
            if (x, y) not in black:
                and_bits |= mask  # transparent
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, SIZE // 2, SIZE // 2, len(image), 6 + 16)
    return directory + entry + image


def main():
    folder, rc = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    lines = []
    for cid in range(FIRST, LAST + 1):
        path = os.path.join(folder, "cursor%d.cur" % cid)
        with open(path, "wb") as f:
            f.write(cursor_bytes(cid))
        lines.append('%d CURSOR "%s"' % (cid, path.replace("\\", "/")))
    with open(rc, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
