/*
 * Converts points and lengths between drawing inches and view pixels, zooms and centres the view,
 * and keeps track of the screens the engine currently works on. Other code reaches the current
 * pair through two cell pointers held here, which NVSetCurrentScreens redirects. A zoom runs in a
 * fixed order: the new scale and corners, the scroll origin derived from them, the bar positions
 * measured from that origin, then the redraw. The cells, the screen stack, the redraw hook and the
 * snap override are plain globals without locking.
 */
#include "engine/common/screen.h"
#include "engine/common/calltrace.h"
#include "engine/common/envaccess.h"
#include "engine/common/envcells.h"
#include "engine/common/ruler.h"
#include "framework/scroller.h"
#include "framework/window.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Page and media defaults the pointers of a screen aim at until a document links its own.
double gDefaultPage[4] = {0.0, 0.0, 11.0, 8.5};
double gDefaultMedia[4] = {0.0, 0.0, 0.0, 0.0};

ScreenInfo gDefaultDraw;
ScreenInfo gDefaultPrev;
bool gDefaultsReady = false;

ScreenInfo* gDrawCell = nullptr;
ScreenInfo* gPrevCell = nullptr;

std::vector<ScreenInfo>* gScreenStack = nullptr;

NVViewRedrawFn gRedrawHook = nullptr;

int gSnapOverride = 0;
int gSnapValue = 0;

// Scroll extent in pixels when the view has no scroller of its own (the drawing window's 80 x 40 by
// 60 x 30).
constexpr double kDefaultScrollWidth = 3200.0;
constexpr double kDefaultScrollHeight = 1800.0;

void EnsureDefaults() {
    if (gDefaultsReady) return;
    gDefaultsReady = true;
    InitScreenInfo(&gDefaultDraw);
    InitScreenInfo(&gDefaultPrev);
    if (!gDrawCell) gDrawCell = &gDefaultDraw;
    if (!gPrevCell) gPrevCell = &gDefaultPrev;
}

// Pixel values kept far from the limits of the integer types.
long ToPixel(double v) {
    // Only NaN differs from itself; converting it to an integer would be undefined. Halves round
    // upwards: 2.5 becomes 3 and -1.5 becomes -1. The clamp comes before the cast, so an infinite
    // value ends at 1e9 or -1e9.
    if (!(v == v)) return 0;
    v = std::floor(v + 0.5);
    return static_cast<long>(std::clamp(v, -1.0e9, 1.0e9));
}
short ToShortPixel(double v) { return static_cast<short>(std::clamp(ToPixel(v), -32767L, 32767L)); }

// Gives a scale that can be divided by: zero, negative, infinite and NaN scales become 72. The
// test is written as !(s > 0.0) because s <= 0.0 would let NaN through.
double ClampScale(double s) {
    if (!(s > 0.0) || !std::isfinite(s)) return 72.0;
    return std::clamp(s, NV_MIN_SCALE, NV_MAX_SCALE);
}

TScroller* ViewScroller() {
    HWND view = NVEnvViewWindow();
    if (!view) return nullptr;
    TWindow* w = TWindow::FromHandle(view);
    return w ? w->Scroller : nullptr;
}

// Rounds to the nearest origin + k * step. With origin 0.1 and step 0.25, 0.5 gives 0.4 / 0.25 =
// 1.6, rounded to 2, so 0.6. A step that is not above zero returns v unchanged.
double SnapValue(double v, double origin, double step) {
    if (!(step > 0.0)) return v;
    return origin + std::round((v - origin) / step) * step;
}

// The cells point at the default screens from the start, before any code asks for them.
struct CellsInit {
    CellsInit() { EnsureDefaults(); }
} gCellsInit;
}  // namespace

ScreenInfo** _gDrawScreen = &gDrawCell;
ScreenInfo** _gPrevScreen = &gPrevCell;

void InitScreenInfo(ScreenInfo* s) {
    if (!s) return;
    *s = ScreenInfo{};
    s->pageX = &gDefaultPage[0];
    s->pageY = &gDefaultPage[1];
    s->pageWidth = &gDefaultPage[2];
    s->pageHeight = &gDefaultPage[3];
    s->mediaX0 = &gDefaultMedia[0];
    s->mediaY0 = &gDefaultMedia[1];
    s->mediaX1 = &gDefaultMedia[2];
    s->mediaY1 = &gDefaultMedia[3];
    s->SetUnitConvertFactor();
}

bool IsSameScreenMapping(const ScreenInfo& a, const ScreenInfo& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
           a.scale == b.scale && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// --- conversions ---

void ScreenInfo::DrawingToScreen(double x, double y, long* px, long* py) const {
    // With the default mapping (scale 72, y1 = 480 / 72) the point (1, 1) lands on pixel (72,
    // 408).
    if (px) *px = ToPixel(left + (x - x1) * scale);
    if (py) *py = ToPixel(top + (y1 - y) * scale);
}

void ScreenInfo::DrawingToScreen(double x, double y, int* px, int* py) const {
    long lx = 0, ly = 0;
    DrawingToScreen(x, y, &lx, &ly);
    if (px) *px = static_cast<int>(lx);
    if (py) *py = static_cast<int>(ly);
}

void ScreenInfo::DrawingToScreen(double x, double y, short* px, short* py) const {
    // Limited to 16 bits after rounding; a plain cast could wrap a point far outside the view back
    // into it.
    if (px) *px = ToShortPixel(left + (x - x1) * scale);
    if (py) *py = ToShortPixel(top + (y1 - y) * scale);
}

void ScreenInfo::DrawingToScreen(double x, double y, POINT* p) const {
    if (p) DrawingToScreen(x, y, &p->x, &p->y);
}

int ScreenInfo::xDrawingToScreen(double x) const { return static_cast<int>(ToPixel(left + (x - x1) * scale)); }
int ScreenInfo::yDrawingToScreen(double y) const { return static_cast<int>(ToPixel(top + (y1 - y) * scale)); }

void ScreenInfo::ScreenToDrawing(int px, int py, double* x, double* y) const {
    // The scale is a divisor here, so a scale of zero is treated as 72.
    double s = ClampScale(scale);
    if (x) *x = x1 + (px - left) / s;
    if (y) *y = y1 - (py - top) / s;
}

double ScreenInfo::ScreenDistanceToDrawing(double pixels, double* out) const {
    double d = pixels / ClampScale(scale);
    if (out) *out = d;
    return d;
}

int ScreenInfo::xDrawingDistanceToScreen(double length) const {
    return static_cast<int>(ToPixel(length * scale));
}

void ScreenInfo::SnapToStep(double* x, double* y) const {
    if (x) *x = SnapValue(*x, rulerOriginX, snapX);
    if (y) *y = SnapValue(*y, rulerOriginY, snapY);
}

void ScreenInfo::GetGridSnapCoord(double* x, double* y) const {
    if (NVIsSnapActive()) SnapToStep(x, y);
}

// --- view changes ---

void ScreenInfo::UpdateDrawingInfo(const RECT& r) {
    // The record holds 16-bit coordinates, so larger values are cut rather than wrapped. For 720 x
    // 360 pixels at scale 72 with (x1, y1) = (0, 5), the far corner becomes (10, 0).
    left = static_cast<int16_t>(std::clamp<LONG>(r.left, -32767, 32767));
    top = static_cast<int16_t>(std::clamp<LONG>(r.top, -32767, 32767));
    right = static_cast<int16_t>(std::clamp<LONG>(r.right, -32767, 32767));
    bottom = static_cast<int16_t>(std::clamp<LONG>(r.bottom, -32767, 32767));
    scale = ClampScale(scale);
    x2 = x1 + Width() / scale;
    y2 = y1 - Height() / scale;
}

void ScreenInfo::CalculateZoomBy2Points(double xa, double ya, double xb, double yb, int margin) {
    double bx1 = std::min(xa, xb), bx2 = std::max(xa, xb);
    double by1 = std::min(ya, yb), by2 = std::max(ya, yb);
    double bw = bx2 - bx1, bh = by2 - by1;
    // At most 45 percent per side, so a tenth of the view is left for the box. Example: a 640 x
    // 480 view, a 4 x 2 inch box and margin 10 leave 512 x 384 pixels; the scale is min(128, 192)
    // = 128 and the view shows 5 x 3.75 inches.
    double free = std::clamp(margin, 0, 45) / 100.0;
    double w = std::max(1, Width()) * (1.0 - 2.0 * free);
    double h = std::max(1, Height()) * (1.0 - 2.0 * free);
    double s = ClampScale(scale);
    bool hasW = bw > 1e-12, hasH = bh > 1e-12;
    if (hasW && hasH) s = std::min(w / bw, h / bh);
    else if (hasW) s = w / bw;
    else if (hasH) s = h / bh;
    scale = ClampScale(s);
    double cx = (bx1 + bx2) * 0.5, cy = (by1 + by2) * 0.5;
    x1 = cx - Width() / (2.0 * scale);
    y1 = cy + Height() / (2.0 * scale);
    x2 = x1 + Width() / scale;
    y2 = y1 - Height() / scale;
}

void ScreenInfo::ZoomBy2Points(double xa, double ya, double xb, double yb, int margin) {
    CalculateZoomBy2Points(xa, ya, xb, yb, margin);
    // The scroll origin must follow the new x1, y1 and scale before the bars are set, as their
    // positions count from it.
    CentreScrollRange();
    SetScrollValue(x1, y1);
    NVRedrawView();
}

void ScreenInfo::AssignDrawingVars(double cx, double cy, double newScale) {
    scale = ClampScale(newScale);
    x1 = cx - Width() / (2.0 * scale);
    y1 = cy + Height() / (2.0 * scale);
    x2 = x1 + Width() / scale;
    y2 = y1 - Height() / scale;
    CentreScrollRange();
    SetScrollValue(x1, y1);
    NVRedrawView();
}

void ScreenInfo::CentreScrollRange() {
    double w = kDefaultScrollWidth, h = kDefaultScrollHeight;
    if (TScroller* sc = ViewScroller()) {
        w = static_cast<double>(sc->XRange) * sc->XUnit;
        h = static_cast<double>(sc->YRange) * sc->YUnit;
    }
    // Half the scroll extent lies on either side of the top-left point, so SetScrollValue(x1, y1)
    // then puts the bars halfway. With 3200 x 1800 pixels at scale 100 the origin is 16 inches
    // left of x1 and 9 above y1.
    double s = ClampScale(scale);
    originX = x1 - (w * 0.5) / s;
    originY = y1 + (h * 0.5) / s;
}

void ScreenInfo::SetScrollValue(double x, double y) const {
    TScroller* sc = ViewScroller();
    if (!sc) return;
    double s = ClampScale(scale);
    // Inches from the scroll origin become pixels, then scroll units. A position outside the range
    // stops at the nearer end.
    long px = ToPixel((x - originX) * s / sc->XUnit);
    long py = ToPixel((originY - y) * s / sc->YUnit);
    // The view is redrawn as a whole afterwards: move the bars without scrolling the window.
    sc->XPos = std::clamp(px, 0L, sc->XRange);
    sc->YPos = std::clamp(py, 0L, sc->YRange);
    sc->SetRange(sc->XRange, sc->YRange);
}

void ScreenInfo::SetUnitConvertFactor() {
    // Writes the default code back into the record, unlike GetUnitType, which only returns it.
    if (!IsValidUnitCode(drawingUnit)) drawingUnit = NV_DEFAULT_DRAWING_UNIT;
    unitFactor = GetUnitConvertFactor(drawingUnit);
}

void ScreenInfo::DrawRulerGrid(HDC dc, int mode) const {
    if (!dc || (mode != 1 && mode != 2)) return;
    // The density test below also turns away a zero or negative spacing, which would divide by
    // zero or keep the loops from ending.
    double s = ClampScale(scale);
    // Too dense a grid is not drawn: it would only grey the view.
    if (gridX * s < 4.0 || gridY * s < 4.0) return;
    // First grid position inside the view: with ruler origin 0, spacing 1, x1 = 2.3 and y1 = 5.7
    // the dots start at (3, 5).
    double gx0 = rulerOriginX + std::ceil((x1 - rulerOriginX) / gridX) * gridX;
    double gy0 = rulerOriginY + std::floor((y1 - rulerOriginY) / gridY) * gridY;
    // R2_NOT inverts the pixels whatever the pen, so both modes run the same code. To take the
    // dots off, the mapping, spacing and ruler origin must be those they were drawn with.
    int oldRop = ::SetROP2(dc, R2_NOT);
    for (double gx = gx0; gx <= x2; gx += gridX) {
        int px = xDrawingToScreen(gx);
        for (double gy = gy0; gy >= y2; gy -= gridY) {
            // LineTo leaves out its end point, so each dot is one pixel.
            int py = yDrawingToScreen(gy);
            ::MoveToEx(dc, px, py, nullptr);
            ::LineTo(dc, px + 1, py);
        }
    }
    ::SetROP2(dc, oldRop);
}

void ScreenInfo::NewUpdateArea(double xa, double ya, double xb, double yb) {
    updateX1 = std::min(xa, xb);
    updateY1 = std::min(ya, yb);
    updateX2 = std::max(xa, xb);
    updateY2 = std::max(ya, yb);
    updateSet = 1;
}

void ScreenInfo::AppendUpdateArea(double xa, double ya, double xb, double yb) {
    // The stored corners are stale while updateSet is 0, so they must not be joined with the new
    // ones.
    if (!updateSet) {
        NewUpdateArea(xa, ya, xb, yb);
        return;
    }
    updateX1 = std::min({updateX1, xa, xb});
    updateY1 = std::min({updateY1, ya, yb});
    updateX2 = std::max({updateX2, xa, xb});
    updateY2 = std::max({updateY2, ya, yb});
}

// --- cells ---

void NVGetDrawScreen(ScreenInfo*** cell) {
    NVTraceCall("NVGetDrawScreen");
    EnsureDefaults();
    // Hands out the address of the cell, not of the screen, so a caller that keeps it follows
    // later changes by NVSetCurrentScreens.
    if (cell) *cell = &gDrawCell;
}

void NVGetPrevScreen(ScreenInfo*** cell) {
    NVTraceCall("NVGetPrevScreen");
    EnsureDefaults();
    if (cell) *cell = &gPrevCell;
}

void NVInitScreen() {
    NVTraceCall("NVInitScreen");
    NVGetDrawScreen(&_gDrawScreen);
    NVGetPrevScreen(&_gPrevScreen);
}

ScreenInfo* NVDefaultDrawScreen() { EnsureDefaults(); return &gDefaultDraw; }
ScreenInfo* NVDefaultPrevScreen() { EnsureDefaults(); return &gDefaultPrev; }

void NVSetCurrentScreens(ScreenInfo* draw, ScreenInfo* prev) {
    EnsureDefaults();
    // Only the pointers are kept: the owner must redirect the cells before its screens go away.
    gDrawCell = draw ? draw : &gDefaultDraw;
    gPrevCell = prev ? prev : &gDefaultPrev;
}

// --- screen stack ---

void InitScreenStack() {
    NVTraceCall("InitScreenStack");
    if (!gScreenStack) gScreenStack = new std::vector<ScreenInfo>;
    gScreenStack->clear();
}

void DisposeScreenStack() {
    NVTraceCall("DisposeScreenStack");
    delete gScreenStack;
    gScreenStack = nullptr;
}

int PushScreen(const ScreenInfo* screen) {
    if (!screen) return 0;
    // The stack is made when needed, so pushing also works after DisposeScreenStack.
    if (!gScreenStack) InitScreenStack();
    gScreenStack->push_back(*screen);
    return 1;
}

int PopScreen(ScreenInfo* screen) {
    if (!gScreenStack || gScreenStack->empty()) return 0;
    if (screen) *screen = gScreenStack->back();
    gScreenStack->pop_back();
    return 1;
}

int SaveScreen() { EnsureDefaults(); return PushScreen(gDrawCell); }
// Writes into whichever screen is current now, so a save and its restore must run with the same
// screen in the cell.
int RestoreScreenValue() { EnsureDefaults(); return PopScreen(gDrawCell); }
int GetScreenStackDepth() { return gScreenStack ? static_cast<int>(gScreenStack->size()) : 0; }

// --- redraw ---

void NVSetViewRedrawHook(NVViewRedrawFn fn) { gRedrawHook = fn; }

void NVRedrawView() {
    // A hook replaces the invalidation of the view; the rulers below are refreshed in both cases.
    if (gRedrawHook) gRedrawHook();
    else if (HWND view = NVEnvViewWindow()) ::InvalidateRect(view, nullptr, FALSE);
    // The rulers show the same mapping as the view.
    if (const LocalEnv* env = CurrentEnv(); env && env->rulersShown) {
        for (TNVRuler* ruler : {env->horzRuler, env->vertRuler})
            if (ruler && ruler->GetHandle()) ::InvalidateRect(ruler->GetHandle(), nullptr, FALSE);
    }
}

// --- units of the current screen ---

short GetUnitType() {
    EnsureDefaults();
    short u = gDrawCell->drawingUnit;
    return IsValidUnitCode(u) ? u : NV_DEFAULT_DRAWING_UNIT;
}

double GetUnitFactor() { return GetUnitConvertFactor(GetUnitType()); }
int GetDecimalPoint() { return GetUnitDecimals(GetUnitType()); }
const char* GetUnitString() { return GetUnitName(GetUnitType()); }

// --- temporary snap override ---

void GetGridSnapTempFlag(int* override, int* value) {
    if (override) *override = gSnapOverride;
    if (value) *value = gSnapValue;
}

void SetGridSnapTempFlag(int override, int value) {
    // Both values belong together: read them with GetGridSnapTempFlag before a temporary change
    // and put them back afterwards.
    gSnapOverride = override;
    gSnapValue = value;
}

void TempGridSnapOff() { SetGridSnapTempFlag(1, 0); }

bool NVIsSnapActive() { return gSnapOverride ? gSnapValue != 0 : NVEnvSnapOn(); }
