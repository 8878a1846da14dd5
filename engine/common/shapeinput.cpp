/*
 * Draws the previews that follow the cursor while ovals, circles, boxes, images, stars and
 * polygons are placed, and supplies the point constraints, geometry, picking and size dialog that
 * go with them. The preview functions take the cursor in pixels and an untyped data pointer that
 * each casts to its own layout, so the caller must pair function and data correctly. They draw on
 * the current view's device context with whatever pen and brush are selected there, converting
 * through the current screen record. The constraint functions instead change a point in drawing
 * units in place. Two preview functions also write the shape they show back into the caller's
 * data.
 */
#include "engine/common/shapeinput.h"
#include "engine/common/drawdb.h"
#include "engine/common/envaccess.h"
#include "engine/common/pathedit.h"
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
#include <numbers>
#include <string>

namespace {

// Both pointers are followed on each call, so a changed screen record takes effect at once;
// _gDrawScreen must point to a valid one before anything here converts a coordinate.
const ScreenInfo& Screen() { return **_gDrawScreen; }

POINT ToPixel(double x, double y) {
    POINT p;
    Screen().DrawingToScreen(x, y, &p);
    return p;
}

// The sign is dropped because the results serve as radii, where only the size counts.
int Pixels(double length) { return Screen().xDrawingDistanceToScreen(std::fabs(length)); }

// GDI leaves out the right and bottom edge of the bounding box, so one pixel is added to keep the
// ellipse symmetric: cx 100 and rx 10 give 90 to 111, covering pixels 90 to 110.
void CentredEllipse(HDC dc, int cx, int cy, int rx, int ry) { ::Ellipse(dc, cx - rx, cy - ry, cx + rx + 1, cy + ry + 1); }

// The square from (x0, y0) towards (x, y) whose side is the larger (or smaller) distance.
void SquareFrom(double x0, double y0, double* x, double* y, bool larger) {
    // The sign of each difference keeps the square in the cursor's quadrant; a zero difference
    // counts as positive. From (0, 0) towards (3, -2) the larger distance gives (3, -3) and the
    // smaller (2, -2).
    double dx = *x - x0, dy = *y - y0;
    double ax = std::fabs(dx), ay = std::fabs(dy);
    double d = larger ? std::max(ax, ay) : std::min(ax, ay);
    *x = x0 + (dx < 0 ? -d : d);
    *y = y0 + (dy < 0 ? -d : d);
}

// The pixels of the box from the first point of the box data to the cursor, both included.
void PixelBox(const double* box, const POINT* cursor, int* left, int* top, int* right, int* bottom) {
    // Only the first point needs converting, as the cursor is already in pixels. Sorting the edges
    // lets the user drag in any direction, and callers can rely on right and bottom being greater
    // than left and top.
    POINT a = ToPixel(box[0], box[1]);
    *left = std::min(a.x, cursor->x), *right = std::max(a.x, cursor->x) + 1;
    *top = std::min(a.y, cursor->y), *bottom = std::max(a.y, cursor->y) + 1;
}

// The point shared by SetPreviousPoint and GetPreviousPoint; it reads as (0, 0) until one is set.
double gPrevX = 0.0, gPrevY = 0.0;

}  // namespace

// ---- rubber bands ---------------------------------------------------------------------------------

void RubOval(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const double* d = static_cast<const double*>(data);
    // A nonzero fifth value means the size is fixed: the first two values are then radii in
    // drawing units and the cursor is the centre. Otherwise they are the first corner of a box
    // that the cursor stretches, so the data needs at least five doubles either way.
    if (d[4] != 0.0) {
        CentredEllipse(dc, cursor->x, cursor->y, Pixels(d[0]), Pixels(d[1]));
        return;
    }
    POINT a = ToPixel(d[0], d[1]);
    ::Ellipse(dc, std::min(a.x, cursor->x), std::min(a.y, cursor->y), std::max(a.x, cursor->x) + 1,
              std::max(a.y, cursor->y) + 1);
}

// Works wholly in pixels. The values lie just before the address in words, so that pointer must
// stand at least two elements into its array.
void RubCircle0(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const NVCirclePair* pair = static_cast<const NVCirclePair*>(data);
    if (!pair->words) return;
    // With 1 in words[0], words[-2] is a fixed radius and the cursor the centre; otherwise
    // words[-2] and words[-1] are the first point.
    if (pair->words[0] == 1) {
        int r = pair->words[-2];
        CentredEllipse(dc, cursor->x, cursor->y, r, r);
        return;
    }
    int x1 = pair->words[-2], y1 = pair->words[-1];
    int dx = std::abs(cursor->x - x1), dy = std::abs(cursor->y - y1);
    // The larger distance makes the box square, and it grows from the first point towards the
    // cursor. From (100, 100) with the cursor at (70, 110) the side is 30, left is 70 and top
    // stays 100.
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
    // The cursor is the third point. When no circle passes through the three, the points are
    // joined by two lines instead, so the user still sees a preview.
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
    // The radius is measured in pixels after the centre is converted, so the circle passes through
    // the cursor to within rounding.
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
    int left, top, right, bottom;
    PixelBox(rb->box, cursor, &left, &top, &right, &bottom);
    short style = rb->style ? *rb->style : 0;
    // A missing fraction gives square corners. The limit of 0.5 is where the corner's diameter
    // equals the shorter side; at 0.25 a shorter side of 100 pixels gives a diameter of 50, hence
    // a radius of 25.
    double fraction = rb->fraction ? std::clamp(*rb->fraction, 0.0, 0.5) : 0.0;
    // The corner's radius is the fraction of the shorter side, as the box is stored.
    int across = static_cast<int>(2.0 * std::min(right - left, bottom - top) * fraction);
    NVFrameBoxStyle(dc, left, top, right, bottom, across, across, style);
}

void RubRoundBox(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const NVRoundBoxPixels* rb = static_cast<const NVRoundBoxPixels*>(data);
    if (!rb->box) return;
    int left, top, right, bottom;
    PixelBox(rb->box, cursor, &left, &top, &right, &bottom);
    // The corner sizes are full widths and heights in pixels, not radii; a missing one counts as
    // 0, which gives a plain rectangle unless the style is 3.
    NVFrameBoxStyle(dc, left, top, right, bottom, rb->across ? *rb->across : 0, rb->up ? *rb->up : 0,
                    rb->style ? *rb->style : 0);
}

void RubPositionImage(POINT* cursor, void* data, short, short, short*) {
    HDC dc = NVEnvViewDC();
    if (!dc || !cursor || !data) return;
    const NVPositionBox* pb = static_cast<const NVPositionBox*>(data);
    if (!pb->box) return;
    double px, py;
    Screen().ScreenToDrawing(cursor->x, cursor->y, &px, &py);
    // Only the size of the box is used; its position comes from the cursor and the anchor. Without
    // an anchor the cursor is the centre.
    double hw = std::fabs(pb->box[2] - pb->box[0]) / 2, hh = std::fabs(pb->box[3] - pb->box[1]) / 2;
    double cx, cy;
    NVAnchorCentre(pb->anchor ? *pb->anchor : 3, px, py, hw, hh, &cx, &cy);
    // Drawing y grows upwards and screen y downwards, so the top left pixel comes from the larger
    // y.
    POINT a = ToPixel(cx - hw, cy + hh), b = ToPixel(cx + hw, cy - hh);
    ::Rectangle(dc, a.x, a.y, b.x + 1, b.y + 1);
    // The anchor point itself, so the user sees which one the step key chose.
    ::Rectangle(dc, cursor->x - 2, cursor->y - 2, cursor->x + 3, cursor->y + 3);
}

// ---- constraints ----------------------------------------------------------------------------------

void ShiftBox(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const double* d = static_cast<const double*>(data);
    // The larger distance wins, so the square reaches at least as far as the cursor in both
    // directions.
    SquareFrom(d[0], d[1], x, y, true);
}

void OptionBox(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const double* d = static_cast<const double*>(data);
    // The smaller distance wins, so the square stays within the box the cursor spans; it shrinks
    // to the start point when the cursor is level with it or straight above or below.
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
    NVPoint centre;
    double radius;
    // On failure the outputs keep their old values, so callers must test the result before using
    // them. Each output may be null.
    if (!NVCircleThrough(NVPoint{x1, y1}, NVPoint{x2, y2}, NVPoint{x3, y3}, &centre, &radius)) return 0;
    if (cx) *cx = centre.x;
    if (cy) *cy = centre.y;
    if (r) *r = radius;
    return 1;
}

int SelectPoint(double x, double y, double x0, double y0, int* hit, double tolX, double tolY) {
    // The tolerance area is a rectangle, not a circle, and its edges count as hits.
    int in = std::fabs(x - x0) <= tolX && std::fabs(y - y0) <= tolY ? 1 : 0;
    if (hit) *hit = in;
    return in;
}

// The reach is fixed in pixels and converted at the current view, so picking feels the same at
// each zoom.
double NVPickDistance() { return Screen().ScreenDistanceToDrawing(NV_PICK_PIXELS); }

int32_t select_entity(double* x, double* y, const NVExtent* area, int, int) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !x || !y) return 0;
    // A null or empty area sets no limit; otherwise a point outside it picks nothing, while one on
    // its edge still counts.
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

// Edits the caller's two values in place: W and H point at them, so they must outlive the dialog.
// They are held in drawing units and shown in the user's unit.
class TOvalSizeDialog : public TDialog {
public:
    TOvalSizeDialog(TWindow* parent, double* w, double* h)
        : TDialog(parent, IDD_OVAL_SIZE, GetResModule()), W(w), H(h) {}

protected:
    void SetupWindow() override {
        // The factor and decimals must be fetched before the first Show, which formats with them.
        Factor = GetUnitFactor();
        Decimals = GetDecimalPoint();
        Show(IDC_OVAL_SIZE_WIDTH, *W);
        Show(IDC_OVAL_SIZE_HEIGHT, *H);
        SetItemText(IDC_OVAL_SIZE_UNIT, GetUnitName(GetUnitType()));
    }
    bool CanClose() override {
        // Both fields are read into locals first, so a bad height does not leave a new width
        // stored beside the old height.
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
        // Read divides by the same factor: a value of 2 with a factor of 25.4 and one decimal
        // shows as 50.8 and reads back as 2.
        std::snprintf(buf, sizeof buf, "%.*f", Decimals, v * Factor);
        SetItemText(id, buf);
    }
    // Accepts a comma as the decimal sign, so 2,5 reads as 2.5, and allows blanks after the
    // number. Other trailing text is refused, as are the infinities and NaN that strtod itself
    // would take. The target is written only on success.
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
    // Selects the whole entry so that typing replaces it, and returns false so that CanClose can
    // pass the refusal straight on.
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
    // The current values fill the fields at the start, and accepted entries come back through the
    // same pointers.
    TOvalSizeDialog dialog(TWindow::FromHandle(parent), width, height);
    return GetResModule()->ExecDialog(&dialog) == IDOK ? 1 : 0;
}

// ---- stars and regular polygons -------------------------------------------------------------------

std::vector<NVPoint> NVStarVertices(double cx, double cy, double inner, double outer, double angle, int points) {
    std::vector<NVPoint> v;
    if (points < 2) return v;
    // Outer and inner points alternate, half a point's spacing apart: 5 points give 10 vertices 36
    // degrees apart, the first an outer one at the given angle in radians. Fewer than 2 points
    // give an empty list, which the drawing helpers ignore.
    const double step = std::numbers::pi / points;
    v.reserve(static_cast<size_t>(2 * points));
    for (int k = 0; k < 2 * points; ++k) {
        double r = k % 2 ? inner : outer, a = angle + k * step;
        v.push_back(NVPoint{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

std::vector<NVPoint> NVPolyVertices(double cx, double cy, double radius, double angle, int sides) {
    std::vector<NVPoint> v;
    if (sides < 3) return v;
    v.reserve(static_cast<size_t>(sides));
    for (int k = 0; k < sides; ++k) {
        // The first corner lies at the given angle in radians and the rest follow evenly, 60
        // degrees apart for 6 sides.
        double a = angle + k * 2.0 * std::numbers::pi / sides;
        v.push_back(NVPoint{cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return v;
}

namespace {

// The closed outline through drawing points, on the view's device context.
void BandPolygon(HDC dc, const std::vector<NVPoint>& pts) {
    if (!dc || pts.size() < 2) return;
    std::vector<POINT> px(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) px[i] = ToPixel(pts[i].x, pts[i].y);
    ::Polygon(dc, px.data(), static_cast<int>(px.size()));
}

// The same shape around a pixel centre at the view's scale.
void PixelPolygon(HDC dc, const POINT* centre, const std::vector<NVPoint>& pts) {
    if (!dc || !centre || pts.size() < 2) return;
    // The points are offsets from (0, 0) in drawing units, turned into pixels by the scale alone,
    // so the view's scroll position plays no part. Their y is subtracted because screen y grows
    // downwards.
    const double scale = Screen().scale;
    std::vector<POINT> px(pts.size());
    for (size_t i = 0; i < pts.size(); ++i)
        px[i] = POINT{centre->x + static_cast<LONG>(std::lround(pts[i].x * scale)),
                      centre->y - static_cast<LONG>(std::lround(pts[i].y * scale))};
    ::Polygon(dc, px.data(), static_cast<int>(px.size()));
}

NVPoint CursorPoint(const POINT* cursor) {
    NVPoint p;
    Screen().ScreenToDrawing(cursor->x, cursor->y, &p.x, &p.y);
    return p;
}

}  // namespace

void RubStar(POINT* cursor, void* data, short, short, short*) {
    if (!cursor || !data) return;
    const NVStarShape* s = static_cast<const NVStarShape*>(data);
    NVPoint c = CursorPoint(cursor);
    // The cursor is the centre here; the centre stored in the shape is not used.
    BandPolygon(NVEnvViewDC(), NVStarVertices(c.x, c.y, s->inner, s->outer, s->angle, s->points));
}

void RubPoly(POINT* cursor, void* data, short, short, short*) {
    if (!cursor || !data) return;
    const NVPolyShape* p = static_cast<const NVPolyShape*>(data);
    NVPoint c = CursorPoint(cursor);
    BandPolygon(NVEnvViewDC(), NVPolyVertices(c.x, c.y, p->radius, p->angle, p->sides));
}

void RubStarFreehand(POINT* cursor, void* data, short, short, short*) {
    if (!cursor || !data) return;
    NVStarShape* s = static_cast<NVStarShape*>(data);
    // Checked before the angle is worked out, because that step divides by the number of points.
    if (s->points < 2) return;
    NVPoint c = CursorPoint(cursor);
    double dx = c.x - s->cx, dy = c.y - s->cy;
    // The inner radius and angle are written back, so the caller's shape matches the last preview.
    // The radius stops at the outer one. Inner points sit half a spacing after outer ones, so that
    // much is taken off the cursor's direction: with 5 points and the cursor straight up, 90 less
    // 36 gives 54 degrees. A cursor exactly on the centre keeps the old angle.
    s->inner = std::min(std::hypot(dx, dy), s->outer);
    // The inner point between the first two outer ones lies under the cursor.
    if (dx != 0.0 || dy != 0.0) s->angle = std::atan2(dy, dx) - std::numbers::pi / s->points;
    BandPolygon(NVEnvViewDC(), NVStarVertices(s->cx, s->cy, s->inner, s->outer, s->angle, s->points));
}

void RubPolyFreeHand(POINT* cursor, void* data, short, short, short*) {
    if (!cursor || !data) return;
    NVPolyShape* p = static_cast<NVPolyShape*>(data);
    NVPoint c = CursorPoint(cursor);
    double dx = c.x - p->cx, dy = c.y - p->cy;
    // Puts the first corner under the cursor. Only the angle is written back; the radius is worked
    // out for this preview and p->radius stays as it was.
    if (dx != 0.0 || dy != 0.0) p->angle = std::atan2(dy, dx);
    BandPolygon(NVEnvViewDC(), NVPolyVertices(p->cx, p->cy, std::hypot(dx, dy), p->angle, p->sides));
}

void ShiftAngularLine(double* x, double* y, void* data) {
    if (!x || !y || !data) return;
    const double* c = static_cast<const double*>(data);
    double dx = *x - c[0], dy = *y - c[1];
    // At the centre there is no direction to snap, so the point stays.
    if (dx == 0.0 && dy == 0.0) return;
    // Directions snap to multiples of 15 degrees while the distance is kept: from (0, 0), the
    // point (10, 3) lies at about 16.7 degrees and moves to about (10.08, 2.70).
    constexpr double step = std::numbers::pi / 12.0;
    double a = std::round(std::atan2(dy, dx) / step) * step, d = std::hypot(dx, dy);
    *x = c[0] + d * std::cos(a);
    *y = c[1] + d * std::sin(a);
}

void DrawStar(HDC dc, const POINT* centre, const NVStarShape* star, int) {
    if (!star) return;
    // The star is built around (0, 0) because PixelPolygon adds the pixel centre; the shape's own
    // centre is not used.
    PixelPolygon(dc, centre, NVStarVertices(0.0, 0.0, star->inner, star->outer, star->angle, star->points));
}

void DrawPoly(HDC dc, const POINT* centre, const NVPolyShape* poly, int) {
    if (!poly) return;
    PixelPolygon(dc, centre, NVPolyVertices(0.0, 0.0, poly->radius, poly->angle, poly->sides));
}

// ---- boxes with corners ----------------------------------------------------------------------------

void NVFrameBoxStyle(HDC dc, int left, int top, int right, int bottom, int across, int up, int style) {
    if (!dc) return;
    if (style == 3) across = up = std::min(right - left, bottom - top);  // round ends: half the shorter side
    // Halving gives radii, limited so that opposite corners cannot overlap. For style 3 a box of
    // 200 by 100 gets radii of 50, making each short end a half circle.
    int rx = std::clamp(across / 2, 0, (right - left) / 2), ry = std::clamp(up / 2, 0, (bottom - top) / 2);
    if (style == 0 || rx <= 0 || ry <= 0) {
        ::Rectangle(dc, left, top, right, bottom);
        return;
    }
    // RoundRect wants the full width and height of the corner ellipse, hence the doubled radii.
    if (style != 2) {
        ::RoundRect(dc, left, top, right, bottom, 2 * rx, 2 * ry);
        return;
    }
    // Inverted corners: a quarter ellipse turned inwards around each corner point. Around the box:
    // bottom right, top right, top left, bottom left.
    struct Corner {
        int x, y;
        double ax, ay, bx, by;  // offset at t = 0: (ax rx, ay ry); at t = 90 degrees: (bx rx, by ry)
    };
    // The order and the start and end directions matter, since Polygon joins each arc's end to the
    // next arc's start with a straight edge. The bottom right arc runs from the bottom edge to the
    // right edge, and the top right one carries on from there.
    const Corner corners[4] = {{right, bottom, -1, 0, 0, -1}, {right, top, 0, 1, -1, 0},
                               {left, top, 1, 0, 0, 1}, {left, bottom, 0, -1, 1, 0}};
    constexpr int steps = 8;
    std::vector<POINT> pts;
    for (const Corner& c : corners)
        for (int i = 0; i <= steps; ++i) {
            // The arc is centred on the corner point, so it cuts into the box: at the bottom right
            // with radii of 10, the middle step (45 degrees) lies 7 pixels left of the corner and
            // 7 above it.
            double t = static_cast<double>(i) / steps * std::numbers::pi / 2, u = std::cos(t), v = std::sin(t);
            double ox = c.ax * u + c.bx * v, oy = c.ay * u + c.by * v;
            pts.push_back(POINT{c.x + static_cast<LONG>(std::lround(rx * ox)), c.y + static_cast<LONG>(std::lround(ry * oy))});
        }
    ::Polygon(dc, pts.data(), static_cast<int>(pts.size()));
}

void MyFrameRect(HDC dc, const RECT* rect, int cx, int cy) {
    if (!dc || !rect) return;
    // An empty brush keeps the inside from being filled; the previous brush is put back at the
    // end.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    // The signs choose the corners: both positive rounded, both negative inverted, anything else
    // square. Sizes of -20 and -20 give inverted corners with a radius of 10 where the box has
    // room.
    int style = cx > 0 && cy > 0 ? 1 : cx < 0 && cy < 0 ? 2 : 0;
    NVFrameBoxStyle(dc, rect->left, rect->top, rect->right, rect->bottom, std::abs(cx), std::abs(cy), style);
    ::SelectObject(dc, old);
}
