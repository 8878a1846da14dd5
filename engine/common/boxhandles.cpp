/*
 * Turns drawing coordinates into view pixels through the drawing screen, then draws or compares
 * there. The two drawing functions do nothing when the current document has no view context;
 * CompareExtent stays in drawing units and needs no view.
 */
#include "engine/common/boxhandles.h"

#include <algorithm>
#include <cstdlib>

#include "engine/common/dlgbitmap.h"
#include "engine/common/envcells.h"
#include "engine/common/screen.h"

namespace {

// The context is borrowed from the document, so callers must not release it.
HDC ViewDC() {
    LocalEnv* env = _gLocalEnv;
    return env ? env->viewDC : nullptr;
}

}  // namespace

void DrawBox(double xa, double ya, double xb, double yb) {
    HDC dc = ViewDC();
    if (!dc) return;
    const ScreenInfo& s = **_gDrawScreen;
    POINT p[5];
    s.DrawingToScreen(xa, ya, &p[0]);
    s.DrawingToScreen(xb, yb, &p[2]);
    // The other two corners mix the given ones: (10,20) and (50,80) add (50,20) and (10,80). The
    // fifth point closes the frame, which Polyline does not do itself.
    p[1] = POINT{p[2].x, p[0].y};
    p[3] = POINT{p[0].x, p[2].y};
    p[4] = p[0];
    ::Polyline(dc, p, 5);
}

void DrawGroupAttentionDot(double x, double y) {
    HDC dc = ViewDC();
    if (!dc) return;
    POINT p;
    (*_gDrawScreen)->DrawingToScreen(x, y, &p);
    DrawAttentionDot(dc, p.x, p.y);
}

// The limit is inclusive: for a handle at x = 100, presses from 96 to 104 count.
bool CloseToAttention(int px, int py, int hx, int hy) {
    return std::abs(px - hx) <= NV_HANDLE_NEAR_PIXELS && std::abs(py - hy) <= NV_HANDLE_NEAR_PIXELS;
}

void ConvertToScreenBox(double xa, double ya, double xb, double yb, RECT* out) {
    if (!out) return;
    POINT a, b;
    (*_gDrawScreen)->DrawingToScreen(xa, ya, &a);
    (*_gDrawScreen)->DrawingToScreen(xb, yb, &b);
    *out = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The box's starting values take part, so they must be set beforehand: x from 0 to 4, widened by 6
// and -1, becomes -1 to 6.
void CompareExtent(double* x1, double* y1, double* x2, double* y2, double xa, double ya, double xb, double yb) {
    *x1 = std::min({*x1, xa, xb});
    *y1 = std::min({*y1, ya, yb});
    *x2 = std::max({*x2, xa, xb});
    *y2 = std::max({*y2, ya, yb});
}
