// Points, sizes and rectangles: the Win32 structs with the small conveniences windows code wants.
#pragma once
#include <windows.h>

// Extends the Win32 POINT, SIZE and RECT by inheritance, adding no data and no virtual functions,
// so the address of one can go straight to calls that fill the plain struct. Default construction
// gives zeros, which plain Win32 structs do not. Rectangles are half-open: right and bottom lie
// just outside, so width is right minus left and a rectangle built from origin and size has
// exactly that size.
struct TPoint : POINT {
    TPoint() { x = 0; y = 0; }
    TPoint(int px, int py) { x = px; y = py; }
    TPoint(const POINT& p) { x = p.x; y = p.y; }
    bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
    TPoint operator+(const TPoint& o) const { return TPoint(x + o.x, y + o.y); }
    TPoint operator-(const TPoint& o) const { return TPoint(x - o.x, y - o.y); }
};

struct TSize : SIZE {
    TSize() { cx = 0; cy = 0; }
    TSize(int w, int h) { cx = w; cy = h; }
    TSize(const SIZE& s) { cx = s.cx; cy = s.cy; }
    bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct TRect : RECT {
    TRect() { left = top = right = bottom = 0; }
    TRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    TRect(const RECT& r) : RECT(r) {}
    TRect(const TPoint& origin, const TSize& size) {
        left = origin.x; top = origin.y; right = origin.x + size.cx; bottom = origin.y + size.cy;
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    TSize Size() const { return TSize(Width(), Height()); }
    TPoint TopLeft() const { return TPoint(left, top); }
    TPoint BottomRight() const { return TPoint(right, bottom); }
    // An inverted rectangle has negative width or height and counts as empty too.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // TRect(0, 0, 10, 10) contains (9, 9) but not (10, 10).
    bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    TRect& Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
    // Each side moves, so the width grows by twice dx; negative values shrink and can invert it.
    TRect& Inflate(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; return *this; }
    // Works on a copy: (30, 5, 10, 20) gives (10, 5, 30, 20).
    TRect Normalized() const {
        TRect r(*this);
        if (r.left > r.right) { LONG t = r.left; r.left = r.right; r.right = t; }
        if (r.top > r.bottom) { LONG t = r.top; r.top = r.bottom; r.bottom = t; }
        return r;
    }
    // True only for a shared area: (0, 0, 10, 10) and (10, 0, 20, 10) merely meet at an edge,
    // which gives false.
    bool Touches(const TRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool operator==(const TRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
