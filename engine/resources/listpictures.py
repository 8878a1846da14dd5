#!/usr/bin/env python3
"""Draws the small pictures of the find-file dialog's drive and folder lists (16 x 16, 24-bit, on a
pure blue ground that the dialog draws transparent):

170 removable drive, 171 fixed disk, 172 network drive, 173 CD-ROM, 174 RAM disk,
175 a sub-folder, 176 an open folder above the current one, 177 the current folder.

usage: listpictures.py OUTPUT_FOLDER RC_FILE
"""
import os
import sys

from dialogpictures import write_pictures

W = H = 16
GROUND = (0, 0, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
WHITE = (255, 255, 255)
YELLOW = (255, 224, 96)
DARK_YELLOW = (192, 160, 32)
GREEN = (0, 160, 0)
RED = (200, 0, 0)


def canvas():
    return [[GROUND] * W for _ in range(H)]


def box(img, x0, y0, x1, y1, fill, edge=BLACK):
    """Pixels x0..x1, y0..y1 (inclusive), filled and edged."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            on_edge = x in (x0, x1) or y in (y0, y1)
            img[y][x] = edge if on_edge and edge else fill


def drive(light):
    img = canvas()
    box(img, 1, 6, 14, 11, LIGHT)
    box(img, 2, 9, 13, 9, GREY, None)
    img[8][11] = light
    img[8][12] = light
    return img


def floppy():
    img = drive(GREEN)
    box(img, 4, 7, 9, 7, BLACK, None)  # the slot
    return img


def network():
    img = drive(GREEN)
    for y in range(12, 15):
        img[y][7] = BLACK
    box(img, 3, 14, 12, 14, BLACK, None)
    return img


def cdrom():
    img = canvas()
    for y in range(H):
        for x in range(W):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 49:
                img[y][x] = BLACK if d > 40 else (LIGHT if d > 4 else (GROUND if d <= 1 else WHITE))
    return img


def ramdisk():
    img = canvas()
    box(img, 1, 5, 14, 10, GREEN)
    for x in range(3, 14, 3):
        box(img, x, 7, x + 1, 8, BLACK, None)
    for x in range(2, 14, 2):
        img[11][x] = DARK_YELLOW
    return img


def folder(open_folder, current):
    img = canvas()
    box(img, 1, 3, 6, 4, YELLOW)       # the tab
    box(img, 1, 4, 14, 13, YELLOW)
    if open_folder:
        # The front flap tilted open.
        for y in range(7, 14):
            for x in range(2 + (13 - y) // 2, 15):
                img[y][x] = DARK_YELLOW if x in (2 + (13 - y) // 2, 14) or y in (7, 13) else WHITE
    if current:
        box(img, 9, 9, 12, 12, RED, None)
    return img


def main():
    out_dir, rc_file = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    pictures = [
        (170, 'removable', floppy()),
        (171, 'fixed', drive(GREEN)),
        (172, 'remote', network()),
        (173, 'cdrom', cdrom()),
        (174, 'ramdisk', ramdisk()),
        (175, 'subfolder', folder(False, False)),
        (176, 'openfolder', folder(True, False)),
        (177, 'currentfolder', folder(True, True)),
    ]
    write_pictures(out_dir, rc_file, pictures, ['/* Drawn by listpictures.py at build time. */'])


if __name__ == '__main__':
    main()
