/*
 * Turns a box or an entity's extent in drawing units into a screen rectangle and marks that part
 * of the view for repainting.
 */
#include "tools/shapes/enginestandins.h"
#include "engine/common/common.h"
#include <algorithm>

namespace {
void InvalidateBox(double x1, double y1, double x2, double y2) {
    HWND view = _gLocalEnv ? _gLocalEnv->viewWindow : nullptr;
    if (!view) return;
    const ScreenInfo& s = **_gDrawScreen;
    POINT a, b;
    s.DrawingToScreen(std::min(x1, x2), std::max(y1, y2), &a);
    s.DrawingToScreen(std::max(x1, x2), std::min(y1, y2), &b);
    // The right and bottom edges of a RECT are exclusive, so +3 matches the 2-pixel margin of -2.
    RECT r{a.x - 2, a.y - 2, b.x + 3, b.y + 3};
    ::InvalidateRect(view, &r, FALSE);
}
}  // namespace

void PortRegen(double x1, double y1, double x2, double y2, int) { InvalidateBox(x1, y1, x2, y2); }

int DrawOneElement(int32_t entity, int, COLORREF, int) {
    double x1, y1, x2, y2;
    if (!FindEntityExtent(&x1, &y1, &x2, &y2, entity, 0)) return 0;
    InvalidateBox(x1, y1, x2, y2);
    return 1;
}
