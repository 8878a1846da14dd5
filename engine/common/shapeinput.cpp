#include "engine/common/shapeinput.h"
#include "engine/common/drawdb.h"
#include "engine/common/envaccess.h"
#include "engine/common/resmodule.h"
#include "engine/common/screen.h"
#include "engine/common/units.h"
#include "engine/resources/resids.h"
#include "framework/dialog.h"
#include "framework/module.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const ScreenInfo& Screen() { return **_gDrawScreen; }

POINT ToPixel(double x, double y) {
    POINT p;
    Screen().DrawingToScreen(x, y, &p);
    return p;
}

int Pixels(double length) { return Screen().xDrawingDistanceToScreen(std::fabs(length)); }

void CentredEllipse(HDC dc, int cx, int cy, int rx, int ry) { ::Ellipse(dc, cx - rx, cy - ry, cx + rx + 1, cy + ry + 1); }

// The square from (x0, y0) towards (x, y) whose side is the larger (or smaller) distance.
void SquareFrom(double x0, double y0, double* x, double* y, bool larger) {
    double dx = *x - x0, dy = *y - y0;
    double ax = std::fabs(dx), ay = std::fabs(dy);
    double d = larger ? std::max(ax, ay) : std::min(ax, ay);
    *x = x0 + (dx < 0 ? -d : d);
    *y = y0 + (dy < 0 ? -d : d);
}

double gPrevX = 0.0, gPrevY = 0.0;

}  // namespace

// ---- rubber bands ---------------------------------------------------------------------------------

void RubOval(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const double* d = static_cast<const double*>(data);
    if (d[4] != 0.0) {
        CentredEllipse(dc, cursor->x, cursor->y, Pixels(d[0]), Pixels(d[1]));
        return;
    }
    POINT a = ToPixel(d[0], d[1]);
    ::Ellipse(dc, std::min(a.x, cursor->x), std::min(a.y, cursor->y), std::max(a.x, cursor->x) + 1,
              std::max(a.y, cursor->y) + 1);
}

void RubCircle0(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const NVCirclePair* pair = static_cast<const NVCirclePair*>(data);
    if (!pair->words) return;
    if (pair->words[0] == 1) {
        int r = pair->words[-2];
        CentredEllipse(dc, cursor->x, cursor->y, r, r);
        return;
    }
    int x1 = pair->words[-2], y1 = pair->words[-1];
    int dx = std::abs(cursor->x - x1), dy = std::abs(cursor->y - y1);
    int side = std::max(dx, dy);
    int left = cursor->x < x1 ? x1 - side : x1;
    int top = cursor->y < y1 ? y1 - side : y1;
    ::Ellipse(dc, left, top, left + side + 1, top + side + 1);
}

void Rub3PtsCircle(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const double* d = static_cast<const double*>(data);
    double x3, y3;
    Screen().ScreenToDrawing(cursor->x, cursor->y, &x3, &y3);
    double cx, cy, r;
    if (ThreePointCenter(&cx, &cy, &r, d[0], d[1], d[2], d[3], x3, y3)) {
        POINT c = ToPixel(cx, cy);
        int pr = Pixels(r);
        CentredEllipse(dc, c.x, c.y, pr, pr);
        return;
    }
    POINT a = ToPixel(d[0], d[1]), b = ToPixel(d[2], d[3]);
    ::MoveToEx(dc, a.x, a.y, nullptr);
    ::LineTo(dc, b.x, b.y);
    ::LineTo(dc, cursor->x, cursor->y);
}

void RubCenterCircle(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const double* d = static_cast<const double*>(data);
    POINT c = ToPixel(d[0], d[1]);
    int r = static_cast<int>(std::lround(std::hypot(cursor->x - c.x, cursor->y - c.y)));
    CentredEllipse(dc, c.x, c.y, r, r);
    ::MoveToEx(dc, c.x, c.y, nullptr);
    ::LineTo(dc, cursor->x, cursor->y);
}

void RubRoundBoxPercent(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const NVRoundBoxPercent* rb = static_cast<const NVRoundBoxPercent*>(data);
    if (!rb->box) return;
    POINT a = ToPixel(rb->box[0], rb->box[1]);
    int left = std::min(a.x, cursor->x), right = std::max(a.x, cursor->x) + 1;
    int top = std::min(a.y, cursor->y), bottom = std::max(a.y, cursor->y) + 1;
    short style = rb->style ? *rb->style : 0;
    double fraction = rb->fraction ? *rb->fraction : 0.0;
    if (style == 0 || fraction <= 0.0) {
        ::Rectangle(dc, left, top, right, bottom);
        return;
    }
    int corner = static_cast<int>(std::min(right - left, bottom - top) * std::min(fraction, 1.0));
    ::RoundRect(dc, left, top, right, bottom, corner, corner);
}

void RubPositionImage(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const NVPositionBox* pb = static_cast<const NVPositionBox*>(data);
    if (!pb->box) return;
    double px, py;
    Screen().ScreenToDrawing(cursor->x, cursor->y, &px, &py);
    double hw = std::fabs(pb->box[2] - pb->box[0]) / 2, hh = std::fabs(pb->box[3] - pb->box[1]) / 2;
    double cx, cy;
    NVAnchorCentre(pb->anchor ? *pb->anchor : 3, px, py, hw, hh, &cx, &cy);
    POINT a = ToPixel(cx - hw, cy + hh), b = ToPixel(cx + hw, cy - hh);
    ::Rectangle(dc, a.x, a.y, b.x + 1, b.y + 1);
    // The anchor point itself, so the user sees which one the step key chose.
    ::Rectangle(dc, cursor->x - 2, cursor->y - 2, cursor->x + 3, cursor->y + 3);
}

// ---- constraints ----------------------------------------------------------------------------------

void ShiftBox(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const double* d = static_cast<const double*>(data);
    SquareFrom(d[0], d[1], x, y, true);
}

void OptionBox(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const double* d = static_cast<const double*>(data);
    SquareFrom(d[0], d[1], x, y, false);
}

void OptionCircle(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const NVCircleOption* o = static_cast<const NVCircleOption*>(data);
    if (!o->point) return;
    SquareFrom(o->point[0], o->point[1], x, y, true);
}

// ---- geometry -------------------------------------------------------------------------------------

void NVAnchorCentre(short anchor, double px, double py, double hw, double hh, double* cx, double* cy) {
    double x = px, y = py;
    switch (anchor) {
    case 1: x = px + hw; y = py - hh; break;
    case 2: x = px + hw; y = py + hh; break;
    case 4: x = px - hw; y = py - hh; break;
    case 5: x = px - hw; y = py + hh; break;
    case 6: y = py - hh; break;
    case 7: y = py + hh; break;
    case 8: x = px + hw; break;
    case 9: x = px - hw; break;
    default: break;
    }
    if (cx) *cx = x;
    if (cy) *cy = y;
}

int ThreePointCenter(double* cx, double* cy, double* r, double x1, double y1, double x2, double y2,
                     double x3, double y3) {
    double bx = x2 - x1, by = y2 - y1, qx = x3 - x1, qy = y3 - y1;
    double det = 2.0 * (bx * qy - by * qx);
    // Relative to the size of the figure, so that tiny and huge circles are judged alike.
    double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(qx), std::fabs(qy)});
    if (scale == 0.0 || std::fabs(det) <= 1e-12 * scale * scale || !std::isfinite(det)) return 0;
    double b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
    double ux = (qy * b2 - by * q2) / det;
    double uy = (bx * q2 - qx * b2) / det;
    if (cx) *cx = x1 + ux;
    if (cy) *cy = y1 + uy;
    if (r) *r = std::hypot(ux, uy);
    return 1;
}

int SelectPoint(double x, double y, double x0, double y0, int* hit, double tolX, double tolY) {
    int in = std::fabs(x - x0) <= tolX && std::fabs(y - y0) <= tolY ? 1 : 0;
    if (hit) *hit = in;
    return in;
}

double NVPickDistance() { return Screen().ScreenDistanceToDrawing(NV_PICK_PIXELS); }

int32_t select_entity(double* x, double* y, const NVExtent* area, int, int) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !x || !y) return 0;
    if (area && !area->IsEmpty() && (*x < area->xmin || *x > area->xmax || *y < area->ymin || *y > area->ymax)) return 0;
    return db->PickAnyEntity(*x, *y, NVPickDistance());
}

void SetPreviousPoint(double x, double y) {
    gPrevX = x;
    gPrevY = y;
}

void GetPreviousPoint(double* x, double* y) {
    if (x) *x = gPrevX;
    if (y) *y = gPrevY;
}

// ---- the oval size dialog -------------------------------------------------------------------------

namespace {

class TOvalSizeDialog : public TDialog {
public:
    TOvalSizeDialog(TWindow* parent, double* w, double* h)
        : TDialog(parent, IDD_OVAL_SIZE, GetResModule()), W(w), H(h) {}

protected:
    void SetupWindow() override {
        Factor = GetUnitFactor();
        Decimals = GetDecimalPoint();
        Show(IDC_OVAL_SIZE_WIDTH, *W);
        Show(IDC_OVAL_SIZE_HEIGHT, *H);
        SetItemText(IDC_OVAL_SIZE_UNIT, GetUnitName(GetUnitType()));
    }
    bool CanClose() override {
        double w, h;
        if (!Read(IDC_OVAL_SIZE_WIDTH, &w)) return Refuse(IDC_OVAL_SIZE_WIDTH);
        if (!Read(IDC_OVAL_SIZE_HEIGHT, &h)) return Refuse(IDC_OVAL_SIZE_HEIGHT);
        *W = w;
        *H = h;
        return true;
    }

private:
    void Show(int id, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", Decimals, v * Factor);
        SetItemText(id, buf);
    }
    bool Read(int id, double* v) {
        std::string s = GetItemText(id);
        for (char& c : s)
            if (c == ',') c = '.';
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        if (!end || end == s.c_str() || *end || !std::isfinite(d)) return false;
        *v = d / Factor;
        return true;
    }
    bool Refuse(int id) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        HWND item = GetItemHandle(id);
        ::SetFocus(item);
        ::SendMessageA(item, EM_SETSEL, 0, -1);
        return false;
    }
    double* W;
    double* H;
    double Factor = 1.0;
    int Decimals = 3;
};

}  // namespace

int GetOvalSize(HWND parent, double* width, double* height) {
    if (!width || !height || !GetResModule()) return 0;
    TOvalSizeDialog dialog(TWindow::FromHandle(parent), width, height);
    return GetResModule()->ExecDialog(&dialog) == IDOK ? 1 : 0;
}
