/*
 * Turns a drawing screen's scale, edges and origin into ruler ticks and paints them in narrow
 * child windows beside the drawing. A paint message and a direct DrawRuler call both end in Draw,
 * which asks ViewOffset how the ruler sits against the view, has NVRulerTicks compute the ticks
 * afresh, stores them for later queries and then draws them. Placement is separate: the layout
 * functions divide a client rectangle by the palette switches, and the ruler and the guide mark
 * both read their areas from there.
 */
#include "engine/common/ruler.h"
#include "engine/common/envaccess.h"
#include "engine/common/envcells.h"
#include "engine/common/units.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kMinorPixels = 5;
constexpr int kMiddleLength = 8;
constexpr int kMinorLength = 4;
constexpr int kFontHeight = 9;
// More ticks than this on one ruler means a broken mapping, not a drawing.
constexpr double kMaxTicks = 20000;

// The step decides the decimals: 0.5 gives one, 0.01 gives two, 1 or more gives none. The 1e-9
// keeps a logarithm that lands just above a whole number from adding a digit.
std::string Label(double value, double step) {
    int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    decimals = std::clamp(decimals, 0, 6);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Zeros are stripped only behind a decimal point, so 2.0 becomes 2 while 100 stays whole.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // The first multiple can be a negative zero when the range starts just below the origin.
    if (s == "-0") s = "0";
    return s;
}

RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

HWND ViewBesides(HWND ruler) {
    HWND view = NVEnvViewWindow();
    if (!view || !ruler || ::GetParent(view) != ::GetParent(ruler)) return nullptr;
    return view;
}

}  // namespace

double NVRulerMajorStep(double pixelsPerUnit, int minPixels) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return 1.0;
    double wanted = minPixels / pixelsPerUnit;  // display units the step must at least span
    // At 96 pixels per unit and a minimum of 50, wanted is about 0.52 and power 0.1; 0.1, 0.2 and
    // 0.5 are too small, so the step is 1. At 120, wanted is about 0.42 and the step 0.5.
    double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= wanted * (1 - 1e-12)) return m * power;
    return 10.0 * power;
}

std::vector<NVRulerTick> NVRulerTicks(const ScreenInfo& screen, short kind, int offset, int extent) {
    std::vector<NVRulerTick> ticks;
    const double scale = screen.scale;
    const double factor = GetUnitConvertFactor(screen.drawingUnit);
    if (extent <= 0 || !(scale > 0) || !std::isfinite(scale) || !(factor > 0)) return ticks;
    const double ppu = scale / factor;  // pixels per display unit
    const double major = NVRulerMajorStep(ppu);
    int divisions = 1;
    // Takes the finest division whose ticks stay at least 5 pixels apart: at 96 pixels per unit a
    // major step of 1 has tenths 9.6 pixels apart, so 10 wins.
    for (int n : {10, 5, 2})
        if (major / n * ppu >= kMinorPixels) { divisions = n; break; }
    const double minor = major / divisions;
    const bool horizontal = kind == NV_RULER_HORIZONTAL;

    // Display value at a ruler pixel, and back.
    auto valueAt = [&](double p) {
        return horizontal ? (screen.x1 + (p + offset - screen.left) / scale - screen.rulerOriginX) * factor
                          : (screen.y1 - (p + offset - screen.top) / scale - screen.rulerOriginY) * factor;
    };
    // Must stay the inverse of valueAt, or ticks would be picked for one range and placed in
    // another.
    auto pixelOf = [&](double v) {
        double d = v / factor;
        return horizontal ? (d + screen.rulerOriginX - screen.x1) * scale + screen.left - offset
                          : (screen.y1 - (d + screen.rulerOriginY)) * scale + screen.top - offset;
    };
    double a = valueAt(0), b = valueAt(extent);
    double lo = std::min(a, b), hi = std::max(a, b);
    // A hair of slack: a tick exactly at the ruler's end must not fall to rounding (x87 keeps
    // intermediates wider than doubles, so lo / minor can come out a little off a whole number).
    double first = std::ceil(lo / minor - 1e-9), last = std::floor(hi / minor + 1e-9);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > kMaxTicks) return ticks;
    // Counting whole multiples instead of adding minor repeatedly keeps rounding errors from
    // piling up along the ruler.
    for (double k = first; k <= last; k += 1.0) {
        NVRulerTick t;
        t.value = k * minor;
        t.pixel = static_cast<int>(std::lround(pixelOf(t.value)));
        // The slack can admit a tick just outside, and pixel extent is already past the end.
        if (t.pixel < 0 || t.pixel >= extent) continue;
        long long index = static_cast<long long>(k);
        // In C++ the remainder of a negative index is not positive; adding divisions folds it
        // back, so -3 of 10 becomes 7 and majors stay aligned below the origin.
        long long rest = ((index % divisions) + divisions) % divisions;
        t.major = rest == 0;
        if (t.major) {
            t.length = NV_RULER_THICKNESS - 2;
            t.value = std::round(t.value / major) * major;
            t.label = Label(t.value, major);
        } else {
            t.length = (divisions % 2 == 0 && rest == divisions / 2) ? kMiddleLength : kMinorLength;
        }
        ticks.push_back(t);
    }
    // Vertical ticks were made by rising value, which is falling pixel order.
    std::sort(ticks.begin(), ticks.end(), [](const NVRulerTick& x, const NVRulerTick& y) { return x.pixel < y.pixel; });
    return ticks;
}

NVRulerLayout NVCalculateRulerLayout(const RECT& c, bool docked, bool colorBarShown, bool infoBoxShown,
                                     bool viewPaletteShown, bool reservedBottom) {
    const int t = NV_RULER_THICKNESS;
    NVRulerLayout layout{};
    // A docked client of 800 by 600 with colour bar and view palette gives a horizontal ruler from
    // x 48 to 782, a vertical one from y 16 to 570, and the corner at x 32 to 48.
    LONG left = docked ? c.left + 32 : c.left;
    LONG right = docked && colorBarShown ? c.right - 18 : c.right;
    layout.horizontal = Rect(left + t, c.top, right, c.top + t);
    // The view palette and the information box share the docked bottom band.
    LONG bottom = c.bottom;
    if (docked) {
        if (viewPaletteShown || reservedBottom) bottom -= 30;
        else if (infoBoxShown) bottom -= 28;
    }
    layout.vertical = Rect(left, c.top + t, left + t, bottom);
    layout.corner = Rect(left, c.top, left + t, c.top + t);
    return layout;
}

NVRulerLayout NVCurrentRulerLayout(const RECT& client) {
    const GlobalEnv* g = gGlobalEnv;
    const LocalEnv* env = CurrentEnv();
    // Missing global settings count as undocked, and then no band, reservedBottom included, takes
    // any space.
    bool docked = g && g->docked;
    return NVCalculateRulerLayout(client, docked, g && g->colorBarShown, g && g->infoBoxShown,
                                  g && g->viewPaletteShown, env && env->reservedBottom);
}

// --- the ruler ---

TNVRuler::TNVRuler(TWindow* parent, short kind, const RECT& area, ScreenInfo* screen)
    : TWindow(parent), Kind(kind == NV_RULER_VERTICAL ? NV_RULER_VERTICAL : NV_RULER_HORIZONTAL), Screen(screen) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    Attr.X = area.left;
    Attr.Y = area.top;
    Attr.W = area.right - area.left;
    Attr.H = area.bottom - area.top;
}

void TNVRuler::GetWindowClass(WNDCLASSEXA& wc) {
    TWindow::GetWindowClass(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    // Draw fills the whole client area itself, so no background brush is needed.
    wc.hbrBackground = nullptr;
}

// Compares both client origins in screen coordinates. A ruler starting 16 pixels left of the view
// gives -16; without a view under the same parent the two are taken as aligned.
int TNVRuler::ViewOffset() const {
    HWND view = ViewBesides(Handle);
    if (!view) return 0;
    POINT ruler{0, 0}, drawing{0, 0};
    ::ClientToScreen(Handle, &ruler);
    ::ClientToScreen(view, &drawing);
    return Kind == NV_RULER_HORIZONTAL ? ruler.x - drawing.x : ruler.y - drawing.y;
}

void TNVRuler::DrawRuler() {
    if (!Handle) return;
    HDC dc = ::GetDC(Handle);
    Draw(dc);
    ::ReleaseDC(Handle, dc);
}

void TNVRuler::Paint(HDC dc, bool, const TRect&) { Draw(dc); }

void TNVRuler::Draw(HDC dc) {
    RECT r;
    ::GetClientRect(Handle, &r);
    const bool horizontal = Kind == NV_RULER_HORIZONTAL;
    // Without a screen of its own the ruler follows whichever drawing screen is current at each
    // draw, so that one must exist by then.
    const ScreenInfo& screen = Screen ? *Screen : **_gDrawScreen;
    Ticks = NVRulerTicks(screen, Kind, ViewOffset(), horizontal ? r.right : r.bottom);

    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    // The edge towards the drawing.
    if (horizontal) {
        ::MoveToEx(dc, 0, r.bottom - 1, nullptr);
        ::LineTo(dc, r.right, r.bottom - 1);
    } else {
        ::MoveToEx(dc, r.right - 1, 0, nullptr);
        ::LineTo(dc, r.right - 1, r.bottom);
    }
    // Angles are in tenths of a degree: 900 turns the vertical ruler's labels to read upwards. The
    // font is made for this draw and must be deselected before it is deleted.
    HFONT font = ::CreateFontA(kFontHeight, 0, horizontal ? 0 : 900, horizontal ? 0 : 900, FW_NORMAL, 0, 0, 0,
                               ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               VARIABLE_PITCH | FF_SWISS, "Arial");
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    for (const NVRulerTick& t : Ticks) {
        // Ticks start at the edge line and grow away from the drawing. LineTo leaves out its end
        // point, so exactly t.length pixels are drawn.
        if (horizontal) {
            ::MoveToEx(dc, t.pixel, r.bottom - 1, nullptr);
            ::LineTo(dc, t.pixel, r.bottom - 1 - t.length);
            if (t.major) ::TextOutA(dc, t.pixel + 2, 0, t.label.c_str(), static_cast<int>(t.label.size()));
        } else {
            ::MoveToEx(dc, r.right - 1, t.pixel, nullptr);
            ::LineTo(dc, r.right - 1 - t.length, t.pixel);
            if (t.major) ::TextOutA(dc, 0, t.pixel - 2, t.label.c_str(), static_cast<int>(t.label.size()));
        }
    }
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::SelectObject(dc, oldPen);
}

bool TNVRuler::GetRulerArea(RECT* area) const {
    if (!Handle || !area) return false;
    HWND parent = ::GetParent(Handle);
    RECT client{};
    if (parent) ::GetClientRect(parent, &client);
    // Computed from the parent's present size, so after a resize this is where the ruler belongs,
    // not where it still stands.
    NVRulerLayout layout = NVCurrentRulerLayout(client);
    *area = Kind == NV_RULER_HORIZONTAL ? layout.horizontal : layout.vertical;
    return true;
}

// --- the guide mark ---

TNVGuideMark::TNVGuideMark(TWindow* parent, const RECT& area) : TWindow(parent) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    Attr.X = area.left;
    Attr.Y = area.top;
    Attr.W = area.right - area.left;
    Attr.H = area.bottom - area.top;
}

void TNVGuideMark::GetWindowClass(WNDCLASSEXA& wc) {
    TWindow::GetWindowClass(wc);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
}

void TNVGuideMark::Paint(HDC dc, bool, const TRect&) {
    RECT r;
    ::GetClientRect(Handle, &r);
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    ::MoveToEx(dc, cx, r.top + 3, nullptr);
    ::LineTo(dc, cx, r.bottom - 3);
    ::MoveToEx(dc, r.left + 3, cy, nullptr);
    ::LineTo(dc, r.right - 3, cy);
    ::SelectObject(dc, oldPen);
}

bool TNVGuideMark::GetGuideMarkArea(RECT* area) const {
    if (!Handle || !area) return false;
    HWND parent = ::GetParent(Handle);
    RECT client{};
    if (parent) ::GetClientRect(parent, &client);
    *area = NVCurrentRulerLayout(client).corner;
    return true;
}
