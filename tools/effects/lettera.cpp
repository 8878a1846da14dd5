/*
 * Places, draws and measures a sample letter, and sets up the pen and brush that paint it. The
 * constructor passes the design points through SetDlgUnitPt once; drawing and measuring then both
 * go through GetOutlineLetterA, so they round to the same pixels. ShowLetterA keeps a
 * TNVPreviewPaint alive for one PolyPolygon call, and its end gives the context its former objects
 * back.
 */
#include "tools/effects/lettera.h"
#include "engine/common/common.h"
#include "tools/effects/shadowmath.h"

namespace {
// In design pixels: the outer outline and the counter.
constexpr POINT kOuter[TNVLetterA::OUTER] = {{-45, 54}, {-14, -54}, {14, -54}, {45, 54}, {17, 54},
                                              {13, 41},  {-13, 41},  {-17, 54}, {-45, 54}};
constexpr POINT kCounter[TNVLetterA::COUNTER] = {{-8, 21}, {0, -6}, {8, 21}, {-8, 21}};
constexpr COLORREF kWhite = 0xFFFFFF, kGrey = 0x808080;
}  // namespace

TNVLetterA::TNVLetterA() {
    for (int i = 0; i < OUTER; ++i) SetDlgUnitPt(&Outer[i], kOuter[i].x, kOuter[i].y);
    for (int i = 0; i < COUNTER; ++i) SetDlgUnitPt(&Counter[i], kCounter[i].x, kCounter[i].y);
}

void TNVLetterA::GetOutlineLetterA(double x, double y, double sx, double sy, POINT* outer, POINT* counter) const {
    auto place = [&](const POINT& p) {
        return POINT{nvshadow::LetterRound(p.x * sx + x), nvshadow::LetterRound(p.y * sy + y)};
    };
    if (outer)
        for (int i = 0; i < OUTER; ++i) outer[i] = place(Outer[i]);
    if (counter)
        for (int i = 0; i < COUNTER; ++i) counter[i] = place(Counter[i]);
}

void TNVLetterA::ShowLetterA(HDC dc, double x, double y, double sx, double sy, COLORREF colour) const {
    POINT points[OUTER + COUNTER];
    GetOutlineLetterA(x, y, sx, sy, points, points + OUTER);
    // The two outlines lie end to end in one array, as PolyPolygon expects; a context's default
    // alternate fill leaves the counter open.
    const INT counts[2] = {OUTER, COUNTER};
    TNVPreviewPaint paint(dc, colour);
    ::PolyPolygon(dc, points, counts, 2);
}

void TNVLetterA::GetExtentLetterA(double x, double y, double sx, double sy, RECT* box) const {
    POINT outer[OUTER];
    GetOutlineLetterA(x, y, sx, sy, outer, nullptr);
    // With positive scales, points 0, 1 and 3 are the extremes: -45 to 45 across and -54 to 54
    // down in the design.
    box->left = outer[0].x;
    box->top = outer[1].y;
    box->right = outer[3].x;
    box->bottom = outer[0].y;
}

TNVPreviewPaint::TNVPreviewPaint(HDC dc, COLORREF colour) : Dc(dc) {
    const bool white = (colour & 0xFFFFFF) == kWhite;
    Pen = ::CreatePen(PS_SOLID, 1, white ? kGrey : colour);
    Brush = white ? ::CreateHatchBrush(HS_DIAGCROSS, kGrey) : ::CreateSolidBrush(colour);
    OldPen = ::SelectObject(Dc, Pen);
    OldBrush = ::SelectObject(Dc, Brush);
}

// The old objects go back first, since GDI objects must not be deleted while selected into a
// context.
TNVPreviewPaint::~TNVPreviewPaint() {
    ::SelectObject(Dc, OldPen);
    ::SelectObject(Dc, OldBrush);
    ::DeleteObject(Pen);
    ::DeleteObject(Brush);
}
