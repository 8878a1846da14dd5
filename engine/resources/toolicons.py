#!/usr/bin/env python3
"""Draws the tool-button and palette-header bitmaps of the resource library.

Each button picture is a short list of vector shapes on a 28 x 28 canvas (the part of a 30 x 30
button image that stays visible inside the button's frame). Every tool gets a normal image (raised)
and a pressed one (sunken, picture moved by one pixel). The script writes one 24-bit .bmp per image
and an .rc file naming them by resource id.

usage: toolicons.py OUTPUT_FOLDER RC_FILE
"""
import math
import os
import struct
import sys

SIZE = 30          # image size
VISIBLE = 28       # the button frame covers the last two columns and rows
SAMPLES = 2        # supersampling per axis

COLOURS = {
    'K': (0, 0, 0), 'W': (255, 255, 255), 'D': (96, 96, 96), 'L': (150, 150, 150),
    'B': (0, 0, 170), 'R': (200, 0, 0), 'G': (0, 130, 0), 'Y': (250, 215, 0),
    'C': (0, 170, 210), 'O': (225, 120, 0), 'P': (250, 160, 170), 'N': (140, 80, 30),
}
FACE_UP = (192, 192, 192)
FACE_DOWN = (172, 172, 172)
LIGHT = (255, 255, 255)
SHADOW = (118, 118, 118)


# ---- geometry helpers ----------------------------------------------------------------------------

def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def inside_poly(px, py, pts):
    inside = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def arc_points(cx, cy, rx, ry, a0, a1, steps=24):
    """Points of an elliptic arc; angles in degrees, counter-clockwise with y up."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return out


def bezier(p0, p1, p2, p3, steps=24):
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def star(cx, cy, r_out, r_in, points, turn=90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


def rounded_rect(x0, y0, x1, y1, r):
    pts = []
    pts += arc_points(x1 - r, y0 + r, r, r, 0, 90, 6)
    pts += arc_points(x0 + r, y0 + r, r, r, 90, 180, 6)
    pts += arc_points(x0 + r, y1 - r, r, r, 180, 270, 6)
    pts += arc_points(x1 - r, y1 - r, r, r, 270, 360, 6)
    return pts


def rect_pts(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def dashed(pts, on=2.5, off=2.0, closed=True):
    """Splits a path into dash segments."""
    if closed:
        pts = pts + [pts[0]]
    out, cur, left, drawing = [], [pts[0]], on, True
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        seg = math.hypot(bx - ax, by - ay)
        pos = 0.0
        while seg - pos > left:
            pos += left
            t = pos / seg
            p = (ax + (bx - ax) * t, ay + (by - ay) * t)
            if drawing:
                cur.append(p)
                out.append(cur)
            cur = [p]
            drawing = not drawing
            left = off if not drawing else on
        left -= seg - pos
        if drawing:
            cur.append((bx, by))
    if drawing and len(cur) > 1:
        out.append(cur)
    return out


def arrow_head(tip, frm, length=4.5, half=2.6):
    """A filled triangle pointing at tip, coming from frm."""
    dx, dy = tip[0] - frm[0], tip[1] - frm[1]
    d = math.hypot(dx, dy) or 1.0
    ux, uy = dx / d, dy / d
    bx, by = tip[0] - ux * length, tip[1] - uy * length
    return [tip, (bx - uy * half, by + ux * half), (bx + uy * half, by - ux * half)]


# ---- shapes --------------------------------------------------------------------------------------
# Each shape is a tuple: (kind, colour, ...). Kinds:
#   line  colour width points          open stroke
#   poly  colour width points          closed stroke
#   fill  colour points                filled polygon (even-odd)
#   ell   colour width cx cy rx ry     ellipse outline
#   fell  colour cx cy rx ry           filled ellipse
#   node  colour x y                   a path node: a small square, white inside
#   fnode colour x y                   a filled node

def line(c, w, pts): return ('line', c, w, pts)
def poly(c, w, pts): return ('poly', c, w, pts)
def fill(c, pts): return ('fill', c, pts)
def ell(c, w, cx, cy, rx, ry): return ('ell', c, w, cx, cy, rx, ry)
def fell(c, cx, cy, rx, ry): return ('fell', c, cx, cy, rx, ry)
def node(c, x, y): return ('node', c, x, y)
def fnode(c, x, y): return ('fnode', c, x, y)
def dash(c, w, pts, closed=True): return [line(c, w, p) for p in dashed(pts, closed=closed)]
def arrow(c, w, pts): return [line(c, w, pts), fill(c, arrow_head(pts[-1], pts[-2]))]
def arrow2(c, w, a, b): return [line(c, w, [a, b]), fill(c, arrow_head(b, a)), fill(c, arrow_head(a, b))]


def outlined(fill_colour, pts, w=1.0, edge='K'):
    return [fill(fill_colour, pts), poly(edge, w, pts)]


def magnifier(extra):
    return [fell('W', 11.5, 11.5, 6.5, 6.5), ell('K', 2.0, 11.5, 11.5, 7, 7),
            line('K', 3.5, [(16.8, 16.8), (23.5, 23.5)])] + extra


def pencil(tip, tail, body='Y'):
    dx, dy = tail[0] - tip[0], tail[1] - tip[1]
    d = math.hypot(dx, dy)
    ux, uy = dx / d, dy / d
    nx, ny = -uy * 2.6, ux * 2.6
    cone = (tip[0] + ux * 5, tip[1] + uy * 5)
    return (outlined(body, [(cone[0] + nx, cone[1] + ny), (tail[0] + nx, tail[1] + ny),
                            (tail[0] - nx, tail[1] - ny), (cone[0] - nx, cone[1] - ny)]) +
            outlined('W', [tip, (cone[0] + nx, cone[1] + ny), (cone[0] - nx, cone[1] - ny)]) +
            [fill('K', [tip, (tip[0] + ux * 2 + nx * .4, tip[1] + uy * 2 + ny * .4),
                        (tip[0] + ux * 2 - nx * .4, tip[1] + uy * 2 - ny * .4)])])


def letter_a(x, y, s, c='K', w=1.2):
    return [line(c, w, [(x, y + s), (x + s * .45, y), (x + s * .9, y + s)]),
            line(c, w, [(x + s * .2, y + s * .62), (x + s * .7, y + s * .62)])]


def label_box(x0, y0, x1, y1):
    return outlined('W', rect_pts(x0, y0, x1, y1)) + [line('K', 1, [(x0 + 2, (y0 + y1) / 2), (x1 - 2, (y0 + y1) / 2)])]


def blade(x, y):
    return outlined('L', [(x, y), (x + 5, y - 9), (x + 8, y - 7)])


PATH = bezier((4, 20), (9, 4), (18, 26), (24, 8))

ICONS = {
    # selection and text
    'select': [fill('K', [(8, 3), (8, 22), (12.2, 17.8), (15.5, 25), (18.6, 23.6), (15.4, 16.6), (21, 16.6)])],
    'text': [line('K', 2.4, [(5, 24), (14, 4), (23, 24)]), line('K', 2.2, [(8.5, 17), (19.5, 17)])],
    'arctext': [line('B', 1.4, arc_points(14, 26, 12, 12, 165, 15))] +
               letter_a(3.5, 9, 6) + letter_a(11, 4, 6) + letter_a(18.5, 9, 6),
    # pen and digitize
    'path': [line('D', 1, [(4, 20), (9, 4)]), line('D', 1, [(24, 8), (18, 26)]),
             fell('D', 9, 4, 1.4, 1.4), fell('D', 18, 26, 1.4, 1.4),
             line('K', 1.8, PATH), node('B', 4, 20), node('B', 24, 8)],
    'digitize': [ell('K', 1.6, 12, 12, 6.5, 6.5), line('K', 1, [(12, 2), (12, 22)]), line('K', 1, [(2, 12), (22, 12)]),
                 line('D', 1.4, bezier((17, 17), (20, 20), (24, 20), (25, 26), 10))],
    # path editing
    'nodeedit': [line('K', 1.6, bezier((3, 22), (6, 5), (16, 5), (19, 14)))] +
                [node('B', 3, 22), fnode('B', 11, 8.5), node('B', 19, 14),
                 fill('K', [(15, 14), (15, 26), (18, 23), (20, 27), (22, 26), (20, 22), (24, 22)])],
    'linearize': dash('D', 1, arc_points(14, 20, 10, 12, 180, 0), closed=False) +
                 [line('K', 2, [(4, 20), (24, 20)]), node('B', 4, 20), node('B', 24, 20)],
    'smoothen': [line('D', 1, [(3, 12), (7, 5), (11, 12), (15, 5), (19, 12), (23, 5)]),
                 line('K', 1.8, bezier((3, 22), (9, 12), (15, 30), (25, 16)))],
    'smoothpath': [line('K', 1.8, bezier((4, 22), (4, 4), (24, 24), (24, 6))),
                   line('D', 1, [(4, 22), (4, 12)]), line('D', 1, [(24, 6), (24, 16)]),
                   node('B', 4, 22), node('B', 24, 6), fell('D', 4, 12, 1.3, 1.3), fell('D', 24, 16, 1.3, 1.3)],
    'corner': [line('K', 1.8, [(4, 23), (14, 6), (24, 23)]), fnode('B', 14, 6), node('B', 4, 23), node('B', 24, 23)],
    'roundcorner': [line('K', 1.8, [(5, 25), (5, 14)] + arc_points(14, 14, 9, 9, 180, 90, 10) + [(25, 5)]),
                    fnode('B', 7.6, 7.6), node('B', 5, 25), node('B', 25, 5)],
    'makearc': [line('D', 1, [(4, 21), (24, 21)]), line('K', 1.8, arc_points(14, 21, 10, 12, 180, 0)),
                node('B', 4, 21), fnode('B', 14, 9), node('B', 24, 21)],
    'knife': dash('R', 1.2, [(2, 26), (26, 2)], closed=False) +
             outlined('W', [(6, 22), (18, 6), (21, 8), (10, 23)]) + outlined('N', [(18, 6), (23, 1), (26, 4), (21, 8)]),
    'breakpath': [line('K', 1.8, [(3, 21), (10, 15)]), line('K', 1.8, [(18, 11), (25, 5)]),
                  node('B', 10, 15), node('B', 18, 11), line('R', 1.2, [(12, 7), (15, 12), (13, 14), (16, 19)])],
    'joinpoints': [line('K', 1.8, bezier((3, 24), (4, 14), (8, 12), (14, 12), 12)),
                   line('K', 1.8, bezier((25, 24), (24, 14), (20, 12), (14, 12), 12)), fnode('B', 14, 12)] +
                  arrow('R', 1.2, [(6, 4), (11, 9)]) + arrow('R', 1.2, [(22, 4), (17, 9)]),
    'deletepoint': [line('K', 1.6, [(3, 22), (12, 12), (25, 20)]), fnode('B', 12, 12),
                    line('R', 2.4, [(16, 6), (25, 6)])],
    'addpoint': [line('K', 1.6, [(3, 22), (12, 12), (25, 20)]), fnode('B', 12, 12),
                 line('G', 2.4, [(16, 6), (25, 6)]), line('G', 2.4, [(20.5, 1.5), (20.5, 10.5)])],
    'applylength': [line('K', 1.8, [(4, 19), (24, 19)]), node('B', 4, 19), node('B', 24, 19),
                    line('D', 1, [(4, 6), (4, 13)]), line('D', 1, [(24, 6), (24, 13)])] +
                   arrow2('R', 1.2, (5, 9.5), (23, 9.5)),
    'applyangle': [line('K', 1.8, [(24, 22), (4, 22), (20, 6)]), node('B', 4, 22),
                   line('R', 1.3, arc_points(4, 22, 12, 12, 0, 45, 10))],
    'halign': [line('B', 1, [(2, 14), (26, 14)]), node('K', 6, 14), node('K', 14, 14), node('K', 22, 14)] +
              arrow('R', 1.1, [(6, 4), (6, 10)]) + arrow('R', 1.1, [(14, 25), (14, 18)]) + arrow('R', 1.1, [(22, 5), (22, 10)]),
    'valign': [line('B', 1, [(14, 2), (14, 26)]), node('K', 14, 6), node('K', 14, 14), node('K', 14, 22)] +
              arrow('R', 1.1, [(4, 6), (10, 6)]) + arrow('R', 1.1, [(25, 14), (18, 14)]) + arrow('R', 1.1, [(5, 22), (10, 22)]),
    'alignpoints': dash('B', 1, [(3, 25), (25, 3)], closed=False) +
                   [node('K', 7, 21), node('K', 21, 7), node('K', 8, 9)] + arrow('R', 1.1, [(9.5, 10.5), (13, 14)]),
    'straightangles': [line('K', 1.8, [(5, 4), (5, 23), (24, 23)]), line('R', 1, [(5, 17), (11, 17), (11, 23)]),
                       node('B', 5, 4), fnode('B', 5, 23), node('B', 24, 23)],
    'startpoint': [ell('K', 1.6, 14, 15, 9, 9), fnode('G', 14, 6)] +
                  arrow('R', 1.3, arc_points(14, 15, 5, 5, 80, -60, 12)),
    # geometry
    'box': [poly('K', 2, rect_pts(4.5, 7, 23.5, 21))],
    'circle': [ell('K', 2, 14, 14, 9.5, 9.5)],
    'oval': [ell('K', 2, 14, 14, 11, 6.5)],
    'roundbox': [poly('K', 2, rounded_rect(4.5, 7, 23.5, 21, 4.5))],
    'polygon': [poly('K', 2, star(14, 14, 10, 10, 3, 90))],
    'irregular': [poly('K', 1.6, [(4, 20), (9, 5), (17, 10), (24, 4), (22, 23), (12, 17)])] +
                 [node('B', x, y) for x, y in [(4, 20), (9, 5), (17, 10), (24, 4), (22, 23), (12, 17)]],
    'star': outlined('Y', star(14, 14.5, 11, 4.6, 5), 1.3),
    # vectorizing
    'vectorize': [fill('D', rect_pts(x, y, x + 3, y + 3)) for x, y in
                  [(3, 19), (3, 16), (6, 13), (6, 10), (9, 7), (12, 4)]] +
                 [line('B', 1.8, bezier((14, 25), (14, 12), (18, 6), (25, 4)))],
    'centerline': [line('L', 6, bezier((4, 22), (8, 2), (20, 26), (24, 6))),
                   line('K', 1.2, bezier((4, 22), (8, 2), (20, 26), (24, 6)))],
    'photocut': [poly('K', 1.4, rect_pts(3.5, 5, 24.5, 23)), fell('Y', 19, 10, 2.6, 2.6),
                 fill('G', [(4, 22.5), (10, 12), (14, 17), (17, 14), (24, 22.5)])],
    # dimensions
    'measure': outlined('Y', [(2, 19), (19, 2), (26, 9), (9, 26)]) +
               [line('K', 1, [(2 + 3.5 * i, 19 - 3.5 * i), (2 + 3.5 * i + (2.5 if i % 2 else 4), 19 - 3.5 * i + (2.5 if i % 2 else 4))])
                for i in range(1, 5)],
    'linelabel': label_box(13, 3, 26, 11) + arrow('K', 1.2, [(14, 11), (4, 23)]),
    'polylabel': label_box(13, 3, 26, 11) + arrow('K', 1.2, [(13, 7), (8, 7), (8, 17), (3, 24)]),
    'hdim': [line('D', 1, [(4, 4), (4, 20)]), line('D', 1, [(24, 4), (24, 20)])] + arrow2('K', 1.2, (4.6, 16), (23.4, 16)) +
            [line('B', 1.2, [(10, 9), (18, 9)])],
    'vdim': [line('D', 1, [(4, 4), (20, 4)]), line('D', 1, [(4, 24), (20, 24)])] + arrow2('K', 1.2, (16, 4.6), (16, 23.4)) +
            [line('B', 1.2, [(9, 10), (9, 18)])],
    'odim': [line('D', 1, [(4, 14), (12, 22)]), line('D', 1, [(14, 4), (22, 12)])] +
            arrow2('K', 1.2, (9, 18), (19, 8)) + [line('B', 1.2, [(7, 10), (11, 6)])],
    # modes
    'paintmode': outlined('N', [(3, 24), (13, 14), (15, 16), (5, 26)]) + outlined('L', [(13, 14), (16, 11), (18, 13), (15, 16)]) +
                 outlined('R', [(16, 11), (22, 3), (25, 6), (18, 13)]),
    'plotmode': [fill('D', rect_pts(3, 4, 25, 10)), fill('L', rect_pts(11, 10, 17, 15))] +
                [fill('K', [(12.5, 15), (15.5, 15), (14, 20)])] + dash('R', 1.2, [(3, 23), (25, 23)], closed=False),
    'drawmode': pencil((4, 24), (22, 6)),
    # plot palette
    'panels': [poly('K', 1.6, rect_pts(3.5, 5, 24.5, 23))] + dash('B', 1, [(3.5, 11), (24.5, 11)], closed=False) +
              dash('B', 1, [(3.5, 17), (24.5, 17)], closed=False),
    'regmark': [ell('K', 1.4, 14, 14, 6, 6), line('K', 1.2, [(14, 2), (14, 26)]), line('K', 1.2, [(2, 14), (26, 14)]),
                fell('K', 14, 14, 2, 2)],
    'cutpanel': [poly('K', 1.4, rect_pts(3.5, 10, 24.5, 24))] + dash('R', 1.1, [(8, 17), (20, 17)], closed=False) +
                outlined('L', [(16, 16), (21, 3), (25, 5)]),
    'fillplot': [poly('K', 1.4, rect_pts(3.5, 8, 20.5, 24))] +
                [line('B', 1, [(3.5 + i * 4, 24), (3.5 + i * 4 + 9, 15)]) for i in range(0, 4)] +
                pencil((18, 14), (26, 2), 'C'),
    # paint palette
    'marquee': dash('K', 1.2, rect_pts(4.5, 6.5, 23.5, 21.5)),
    'lasso': dash('K', 1.2, arc_points(14, 11, 10, 7, 0, 360, 30), closed=False) +
             [line('N', 1.4, bezier((8, 16), (4, 22), (10, 22), (7, 27), 10))],
    'eraser': outlined('P', [(3, 19), (14, 8), (23, 15), (12, 26)]) + outlined('W', [(14, 8), (19, 3), (27, 10), (23, 15)]),
    'pencil': [line('R', 1.4, bezier((3, 24), (7, 14), (12, 26), (14, 18), 14))] + pencil((13, 15), (25, 3)),
    'imageline': [line('K', 2.2, [(5, 23), (23, 5)]), fell('K', 5, 23, 2, 2), fell('K', 23, 5, 2, 2)],
    'paintbox': outlined('B', rect_pts(4.5, 7, 23.5, 21), 1.4),
    'bucket': outlined('L', [(5, 12), (14, 5), (22, 14), (13, 21)]) + [line('K', 1.2, arc_points(9.5, 8.5, 5, 5, 100, 300, 10))] +
              [fill('B', [(22, 14), (25, 19), (23.5, 24), (20.5, 22), (21, 18)])],
    'holefill': [fell('B', 14, 14, 11, 8.5), fell('W', 10, 12, 3, 3)] + dash('B', 1, arc_points(10, 12, 3, 3, 0, 360, 16), closed=False) +
                [fell('W', 18, 17, 2, 2)],
    'noiseclean': [fell('D', x, y, 1.1, 1.1) for x, y in [(4, 5), (9, 8), (5, 13), (12, 4), (7, 18), (15, 10)]] +
                  [line('N', 1.8, [(25, 3), (15, 17)]), fill('Y', [(13, 15), (17, 18), (13, 26), (6, 24)])],
    # view palette
    'pan': arrow2('K', 1.8, (14, 2.5), (14, 25.5)) + arrow2('K', 1.8, (2.5, 14), (25.5, 14)),
    'zoom': magnifier([poly('B', 1, rect_pts(8.5, 8.5, 14.5, 14.5))]),
    'zoomout': magnifier([line('K', 2, [(8, 11.5), (15, 11.5)])]),
    'zoomall': [line('B', 1.4, [(2, 7), (2, 2), (7, 2)]), line('B', 1.4, [(21, 2), (26, 2), (26, 7)]),
                line('B', 1.4, [(2, 21), (2, 26), (7, 26)]), line('B', 1.4, [(21, 26), (26, 26), (26, 21)])] +
               [fell('W', 12, 12, 5, 5), ell('K', 1.6, 12, 12, 5.2, 5.2), line('K', 2.8, [(15.8, 15.8), (21, 21)])],
    'zoomin': magnifier([line('K', 2, [(8, 11.5), (15, 11.5)]), line('K', 2, [(11.5, 8), (11.5, 15)])]),
    'prevview': arrow('R', 2.2, arc_points(14, 16, 8.5, 8, -60, 200, 20)[::-1]),
    'showfills': [fill('C', rect_pts(4.5, 6, 23.5, 22)), poly('K', 1.4, rect_pts(4.5, 6, 23.5, 22)),
                  fill('B', [(4.5, 22), (23.5, 6), (23.5, 22)])],
}

# Resource ids: (normal, pressed, picture).
BUTTONS = [
    (4000, 4001, 'select'),
    (5010, 5011, 'text'), (5015, 5016, 'arctext'),
    (5020, 5021, 'path'), (5025, 5026, 'digitize'),
    (5000, 5001, 'nodeedit'), (5300, 5301, 'linearize'), (5400, 5401, 'smoothen'), (5310, 5311, 'smoothpath'),
    (5320, 5321, 'corner'), (5330, 5331, 'roundcorner'), (5460, 5461, 'makearc'), (5340, 5341, 'knife'),
    (5350, 5351, 'breakpath'), (5450, 5451, 'joinpoints'), (5360, 5361, 'deletepoint'), (5370, 5371, 'addpoint'),
    (5430, 5431, 'applylength'), (5440, 5441, 'applyangle'), (5470, 5471, 'halign'), (5480, 5481, 'valign'),
    (5490, 5491, 'alignpoints'), (5500, 5501, 'straightangles'), (5093, 5092, 'startpoint'),
    (5100, 5101, 'box'), (5110, 5111, 'circle'), (5120, 5121, 'oval'), (5130, 5131, 'roundbox'),
    (5140, 5141, 'polygon'), (5150, 5151, 'irregular'), (5160, 5161, 'star'),
    (5030, 5031, 'vectorize'), (5033, 5034, 'centerline'), (5037, 5038, 'photocut'),
    (5040, 5041, 'measure'), (5200, 5201, 'linelabel'), (5210, 5211, 'polylabel'), (5220, 5221, 'hdim'),
    (5230, 5231, 'vdim'), (5240, 5241, 'odim'),
    (7050, 7051, 'paintmode'), (5050, 5051, 'plotmode'),
    (6010, 6011, 'panels'), (6020, 6021, 'regmark'), (6030, 6031, 'cutpanel'), (6040, 6041, 'fillplot'),
    (6070, 6071, 'drawmode'),
    (7000, 7001, 'marquee'), (7010, 7011, 'lasso'), (7040, 7041, 'eraser'), (7020, 7021, 'pencil'),
    (7030, 7031, 'imageline'), (7060, 7061, 'paintbox'), (7070, 7071, 'bucket'), (7080, 7081, 'holefill'),
    (7090, 7091, 'noiseclean'),
    (8000, 8001, 'pan'), (8010, 8011, 'zoom'), (8020, 8021, 'zoomout'), (8030, 8031, 'zoomall'),
    (8040, 8041, 'zoomin'), (8060, 8061, 'prevview'), (8070, 8071, 'showfills'),
]


# ---- rasterising ---------------------------------------------------------------------------------

def bounds(shape):
    kind = shape[0]
    if kind in ('line', 'poly'):
        pts, pad = shape[3], shape[2] / 2 + 1
    elif kind == 'fill':
        pts, pad = shape[2], 1
    elif kind in ('ell', 'fell'):
        cx, cy, rx, ry = shape[-4:]
        pad = (shape[2] / 2 + 1) if kind == 'ell' else 1
        pts = [(cx - rx, cy - ry), (cx + rx, cy + ry)]
    else:  # nodes
        x, y = shape[2], shape[3]
        pts, pad = [(x, y)], 3
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def hits(shape, x, y):
    kind = shape[0]
    if kind in ('line', 'poly'):
        w, pts = shape[2] / 2, shape[3]
        segs = list(zip(pts, pts[1:]))
        if kind == 'poly':
            segs.append((pts[-1], pts[0]))
        return any(seg_dist(x, y, a[0], a[1], b[0], b[1]) <= w for a, b in segs)
    if kind == 'fill':
        return inside_poly(x, y, shape[2])
    if kind in ('ell', 'fell'):
        cx, cy, rx, ry = shape[-4:]
        dx, dy = x - cx, y - cy
        f = math.sqrt((dx / rx) ** 2 + (dy / ry) ** 2)
        if kind == 'fell':
            return f <= 1
        if f == 0:
            return False
        g = math.hypot(dx / (rx * rx * f), dy / (ry * ry * f))
        return abs(f - 1) / g <= shape[2] / 2
    return abs(x - shape[2]) <= 2 and abs(y - shape[3]) <= 2


def node_parts(shape):
    """A node is a 5 x 5 square: coloured border, white (or coloured) inside."""
    _, c, x, y = shape
    inner = 'W' if shape[0] == 'node' else c
    return [fill(c, rect_pts(x - 2.5, y - 2.5, x + 2.5, y + 2.5)), fill(inner, rect_pts(x - 1.4, y - 1.4, x + 1.4, y + 1.4))]


def flatten(shapes):
    out = []
    for s in shapes:
        if isinstance(s, list):
            out += flatten(s)
        elif s[0] in ('node', 'fnode'):
            out += node_parts(s)
        else:
            out.append(s)
    return out


def render(shapes):
    """Colour and coverage of each pixel of the visible canvas: {(x, y): (r, g, b, coverage)}."""
    shapes = flatten(shapes)
    boxes = [bounds(s) for s in shapes]
    layer = {}
    step = 1.0 / SAMPLES
    for py in range(VISIBLE):
        for px in range(VISIBLE):
            acc = [0.0, 0.0, 0.0]
            n = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    top = None
                    for s, (x0, y0, x1, y1) in zip(shapes, boxes):
                        if x0 <= x <= x1 and y0 <= y <= y1 and hits(s, x, y):
                            top = COLOURS[s[1]]
                    if top is not None:
                        n += 1
                        for i in range(3):
                            acc[i] += top[i]
            if n:
                layer[(px, py)] = (acc[0] / n, acc[1] / n, acc[2] / n, n / SAMPLES ** 2)
    return layer


def button_image(layer, pressed):
    face = FACE_DOWN if pressed else FACE_UP
    img = [[face] * SIZE for _ in range(SIZE)]
    shift = 1 if pressed else 0
    for (x, y), (r, g, b, a) in layer.items():
        tx, ty = x + shift, y + shift
        if 1 <= tx < VISIBLE - 1 and 1 <= ty < VISIBLE - 1:
            f = img[ty][tx]
            img[ty][tx] = (round(f[0] * (1 - a) + r * a), round(f[1] * (1 - a) + g * a), round(f[2] * (1 - a) + b * a))
    top_left, bottom_right = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    for i in range(VISIBLE):
        img[0][i] = top_left
        img[i][0] = top_left
        img[VISIBLE - 1][i] = bottom_right
        img[i][VISIBLE - 1] = bottom_right
    return img


def small_button(width, height, pressed, mark, mark_colour=(0, 0, 0)):
    """A raised (or sunken) face of width x height with the pixels of mark drawn in mark_colour."""
    face = FACE_DOWN if pressed else FACE_UP
    img = [[face] * width for _ in range(height)]
    shift = 1 if pressed else 0
    for x, y in mark:
        tx, ty = x + shift, y + shift
        if 1 <= tx < width - 1 and 1 <= ty < height - 1:
            img[ty][tx] = mark_colour
    top_left, bottom_right = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    for x in range(width):
        img[0][x] = top_left
        img[height - 1][x] = bottom_right
    for y in range(height):
        img[y][0] = top_left
        img[y][width - 1] = bottom_right
    return img


def triangle(direction, size=18):
    """The pixels of a small solid triangle pointing left (0), up (1), right (2) or down (3)."""
    pts = []
    c = size // 2
    for i in range(5):  # rows of the triangle, from the tip
        for j in range(-i, i + 1):
            if direction == 0:
                pts.append((c - 3 + i, c + j))
            elif direction == 2:
                pts.append((c + 2 - i, c + j))
            elif direction == 1:
                pts.append((c + j, c - 3 + i))
            else:
                pts.append((c + j, c + 2 - i))
    return pts


def colour_bar_bitmaps(emit):
    """The colour bars' scroll arrows (1060 + 3 * direction + state: disabled, enabled, pressed),
    the floating bar's resize button (1075-1077: disabled, normal, pressed), its menu button
    (1110, 1111) and the picture of the special fill items of the fill menus (1155)."""
    for direction in range(4):
        mark = triangle(direction)
        base = 1060 + 3 * direction
        emit(base, small_button(18, 18, False, mark, SHADOW))
        emit(base + 1, small_button(18, 18, False, mark))
        emit(base + 2, small_button(18, 18, True, mark))
    # The resize button: a grip of short diagonal strokes in its middle.
    grip = [(x, y) for k in (4, 7, 10) for x in range(18) for y in range(17) if x + y == k + 6 and 5 <= x <= 13]
    emit(1075, small_button(18, 17, False, grip, SHADOW))
    emit(1076, small_button(18, 17, False, grip))
    emit(1077, small_button(18, 17, True, grip))
    # The menu button: three short lines over a small triangle pointing down.
    lines = [(x, y) for y in (4, 7) for x in range(5, 13)] + [(x, 10 + d) for d in range(3) for x in range(6 + d, 12 - d)]
    emit(1110, small_button(18, 18, False, lines))
    emit(1111, small_button(18, 18, True, lines))
    # The special fills: a square half filled, half hatched.
    fill = [(x, y) for x in range(4, 14) for y in range(4, 14) if x < 9 or (x + y) % 3 == 0]
    emit(1155, small_button(18, 18, False, fill))


def write_bmp(path, img):
    height, width = len(img), len(img[0])
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(img):
        line_bytes = bytearray()
        for r, g, b in row:
            line_bytes += bytes((b, g, r))
        line_bytes += b'\0' * (row_size - len(line_bytes))
        data += line_bytes
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, rc_path = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    entries = []

    def emit(res_id, img):
        path = os.path.join(folder, 'bmp%d.bmp' % res_id)
        write_bmp(path, img)
        entries.append((res_id, os.path.abspath(path)))

    for normal, pressed, picture in BUTTONS:
        layer = render(ICONS[picture])
        emit(normal, button_image(layer, False))
        emit(pressed, button_image(layer, True))

    # The palette header's size box (13 x 12: a small grid of cells) and close box (12 x 12: a bar).
    grid = [(x, y) for x in range(3, 10) for y in range(3, 9) if x in (3, 6, 9) or y in (3, 5, 8)]
    emit(3000, small_button(13, 12, False, grid))
    bar = [(x, y) for x in range(3, 9) for y in (5, 6)]
    emit(3001, small_button(12, 12, False, bar))

    colour_bar_bitmaps(emit)

    entries.sort()
    with open(rc_path, 'w') as f:
        f.write('/* Written by toolicons.py: the tool-button and palette-header bitmaps. */\n')
        for res_id, path in entries:
            f.write('%d BITMAP "%s"\n' % (res_id, path.replace('\\', '/')))


if __name__ == '__main__':
    main()
