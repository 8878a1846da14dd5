/*
 * Draws cursor feedback on the view's device context and snaps a line's end to a direction. Bands
 * with a start point convert it to pixels on each call and keep nothing between calls, so taking a
 * band off needs the same cursor, data and screen mapping as drawing it.
 */
#include "engine/common/rubberbands.h"
#include "engine/common/envaccess.h"
#include "engine/common/screen.h"
#include "engine/common/geometry.h"
#include <cmath>

namespace {
bool StartPixel(void* data, POINT* p) {
    if (!data) return false;
    const double* d = static_cast<const double*>(data);
    (*_gDrawScreen)->DrawingToScreen(d[0], d[1], p);
    return true;
}
}  // namespace

void RubLine(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    POINT a;
    if (!dc || !cursor || !StartPixel(data, &a)) return;
    ::MoveToEx(dc, a.x, a.y, nullptr);
    ::LineTo(dc, cursor->x, cursor->y);
}

void RubRoundRect(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    POINT a;
    if (!dc || !cursor || !StartPixel(data, &a)) return;
    ::RoundRect(dc, a.x, a.y, cursor->x, cursor->y, 6, 6);
}

void RubZoom(POINT* cursor, void*, short, short, short*) {
    HDC dc = NVEnvViewDC();
    // Rectangle leaves out its right and bottom edges, hence 9 against 8: a cursor at x = 100
    // gives columns 92 to 108, with it in the middle.
    if (!dc || !cursor) return;
    ::Rectangle(dc, cursor->x - 8, cursor->y - 8, cursor->x + 9, cursor->y + 9);
}

void RubCrossMark(POINT* cursor, void*, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor) return;
    const ScreenInfo& s = **_gDrawScreen;
    ::MoveToEx(dc, s.left, cursor->y, nullptr);
    ::LineTo(dc, s.right, cursor->y);
    ::MoveToEx(dc, cursor->x, s.top, nullptr);
    ::LineTo(dc, cursor->x, s.bottom);
}

void ShiftLine(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const double* a = static_cast<const double*>(data);
    double dx = *x - a[0], dy = *y - a[1];
    if (dx == 0.0 && dy == 0.0) return;
    constexpr double step = NV_PI / 4.0;
    // From (0, 0), the point (3, 2) lies at about 33.7 degrees, which rounds to 45; its projection
    // there is (2.5, 2.5).
    double angle = std::round(std::atan2(dy, dx) / step) * step;
    double ux = std::cos(angle), uy = std::sin(angle);
    double along = dx * ux + dy * uy;
    *x = a[0] + along * ux;
    *y = a[1] + along * uy;
}
