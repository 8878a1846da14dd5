/*
 * Shows the selection in a dialog frame with stripes painted over it, and computes the widths,
 * bands and wedges of those stripes. The constructor orders the corners, SetupPreview then needs
 * the dialog's window to make the bitmap and scroll bars, and after that each redraw runs through
 * DrawPreview. That method points the global drawing screen at the box from ViewBox, draws the
 * selected objects, calls DrawStripe and copies the result to the dialog. The Cover methods read
 * the screen mapping and the Background colour that DrawPreview sets, so they belong inside the
 * DrawStripe step. Drawing coordinates grow upwards, so a box's top is its larger y.
 */
#include "tools/effects/stripepreview.h"
#include "framework/tracking.h"
#include "tools/shapes/shapetool.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double kTiny = 1e-8;
enum : int { PREVIEW_FRAME = 1101 };

// A selection without width or height still needs a box to be shown in.
void KeepSpans(double* spanX, double* spanY) {
    // A selection of 300 by 0 becomes 300 by 300 and a single point 1 by 1, so the callers can
    // divide by either span.
    if (*spanX < kTiny && *spanY < kTiny) *spanX = *spanY = 1.0;
    else if (*spanX < kTiny) *spanX = *spanY;
    else if (*spanY < kTiny) *spanY = *spanX;
}

}  // namespace

// ---- boxes and sizes ---------------------------------------------------------------------------------------

void InitDrawingBox(DrawingBox* box, double left, double top, double right, double bottom) {
    box->left = left;
    box->top = top;
    box->right = right;
    box->bottom = bottom;
}

int IntersectDrawingBox(DrawingBox* out, const DrawingBox& a, const DrawingBox& b) {
    out->left = std::max(a.left, b.left);
    out->right = std::min(a.right, b.right);
    // On a horizontal miss top and bottom are not written, so out means something only when 1
    // comes back. Boxes that merely touch count as meeting.
    if (out->right < out->left) return 0;
    out->top = std::min(a.top, b.top);
    out->bottom = std::max(a.bottom, b.bottom);
    return out->bottom <= out->top ? 1 : 0;
}

void OffsetDrawingBox(DrawingBox* box, double dx, double dy) {
    box->left += dx;
    box->right += dx;
    box->top += dy;
    box->bottom += dy;
}

double ProjectedExtent(double x0, double y0, double x1, double y1, double angle, int acrossHeight) {
    const double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
    // At angle 0 the caller chooses the side; the formula below would give the height whatever
    // acrossHeight says.
    if (FEQ(angle, 0.0)) return acrossHeight ? dy : dx;
    double a = std::fmod(angle, 2 * NV_PI);
    if (a < 0) a += 2 * NV_PI;
    // A stripe direction and its opposite are the same, and mirrored directions have equal extent,
    // so the angle folds into 0 to pi/2. For a box of 300 by 100, 135 degrees folds to 45 and
    // gives (300 + 100) * 0.707, about 283.
    if (a > NV_PI) a -= NV_PI;
    if (a > NV_PI / 2) a = NV_PI - a;
    return dx * std::sin(a) + dy * std::cos(a);
}

double NVPlainStripeWidth(double L, int n, int gapKind, double p, double g) {
    if (n <= 0) return 0;
    // Solves n stripes plus n - 1 gaps = L, the gap being either the length g or p times the
    // stripe width. With L 100 and n 3, a gap of 5 gives 90 / 3 = 30, and p = 0.5 gives 100 / 4 =
    // 25. When the gaps use up the length the result is 0.
    double w = gapKind != 0 ? (L - (n - 1) * g) / n : L / (n + (n - 1) * std::max(p, 0.0));
    return std::isfinite(w) && w >= kTiny ? w : 0.0;
}

double NVPlainStripeGapLimit(double X, int n, double gap) {
    // Leaves every stripe at least 0.001 wide: X 10 with 3 stripes allows gaps up to 9.997 / 2 =
    // 4.9985. A single stripe has no gap to limit, and the lower bound applied last wins over this
    // one.
    if (n > 1) gap = std::min(gap, (X - n * 0.001) / (n - 1));
    return std::max(gap, 0.001);
}

void GradientStripeSizes(double x0, double y0, double x1, double y1, int n, double startOffset, double endOffset,
                         int gapKind, int acrossHeight, double gapLength, double ratio, int keepGaps, double* first,
                         double* second) {
    // The difference is signed, unlike in ProjectedExtent: swapped corners give a negative span.
    double span = acrossHeight ? y1 - y0 : x1 - x0;
    NVGradientStripeWidths(span, n, startOffset, endOffset, gapKind, gapLength, ratio, keepGaps != 0, first, second);
}

std::vector<NVInterval> NVPlainStripeCoverBands(int n, double width, double gap, bool keepGaps) {
    std::vector<NVInterval> out;
    if (n < 1 || !(width + gap > kTiny)) return out;
    // Bands are measured from the middle of the pattern, which is a stripe for odd n and a gap for
    // even n. The start is the first edge of what gets covered: the stripes with keepGaps,
    // otherwise the gaps.
    double start = n % 2 ? (keepGaps ? -width / 2 : width / 2) : (keepGaps ? gap / 2 : -gap / 2);
    const double step = keepGaps ? width : gap, pitch = width + gap;
    const int passes = (n + 2) / 2;
    for (int i = 0; i < passes; ++i, start += pitch) {
        // The last band runs on for two widths so that nothing shows beyond the pattern. For n 3,
        // width 30, gap 5 and the gaps covered, the bands are 15 to 20 and 50 to 110, each with
        // its mirror image; 50 is the pattern's outer edge.
        double a = start, b = i == passes - 1 ? start + 2 * width : start + step;
        out.push_back({a, b});
        out.push_back({-b, -a});
    }
    return out;
}

void RadiantWedgePoints(double cx, double cy, int n, int p, double x0, double y0, double x1, double y1,
                        NVPoint* first, NVPoint* second, int* degenerate) {
    // The box is stretched to take in the centre, so its diagonal is at least the distance from
    // the centre to any corner.
    if (cx > x1) x1 = cx;
    else if (cx < x0) x0 = cx;
    if (cy > y1) y1 = cy;
    else if (cy < y0) y0 = cy;
    const double d2 = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    if (FEQ(d2, 0.0) || n < 1) {
        *degenerate = 1;
        // first and second stay unwritten here, so the caller has to look at degenerate before
        // using them. Otherwise both need room for n points.
        return;
    }
    // p is the wedge's share of one step in percent: n 8 and p 25 give steps of 45 degrees and
    // wedges of 11.25.
    const double step = 2 * NV_PI / n, wedge = p * step * 0.01;
    // Far enough for the wider of a wedge and a gap, so that both kinds of triangle reach the box's corners.
    const double widest = std::min(std::max(wedge, step - wedge), NV_PI * 0.999);
    // The middle of a triangle's outer side lies only R * cos(half its angle) from the centre, so
    // R is the diagonal divided by that cosine. Capping the angle just below pi keeps the cosine
    // away from 0.
    const double R = std::fabs(std::sqrt(d2) / std::cos(widest / 2));
    double theta = 0;
    for (int i = 0; i < n; ++i, theta += step) {
        first[i] = NVPoint{cx + R * std::cos(theta), cy + R * std::sin(theta)};
        second[i] = NVPoint{cx + R * std::cos(theta + wedge), cy + R * std::sin(theta + wedge)};
    }
    *degenerate = 0;
}

NVScrolledView NVMakeScrolledView(double x0, double y0, double x1, double y1, int w, int h) {
    NVScrolledView v;
    double spanX = x1 - x0, spanY = y1 - y0;
    KeepSpans(&spanX, &spanY);
    w = std::max(w, 1), h = std::max(h, 1);
    v.sx = spanX / w;
    v.sy = spanY / h;
    // The axis with more drawing units per pixel is the one that scrolls; the other fills the
    // frame and sets the scale for both. A 400 by 100 selection in 100 by 100 pixels shows a width
    // of 100 and hides 300.
    v.across = v.sx >= v.sy;
    if (v.across) {
        InitDrawingBox(&v.view, x0, y1, x0 + w * v.sy, y1 - spanY);
        v.hidden = std::max(0.0, spanX - (v.view.right - v.view.left));
    } else {
        InitDrawingBox(&v.view, x0, y1, x0 + spanX, y1 - h * v.sx);
        v.hidden = std::max(0.0, spanY - (v.view.top - v.view.bottom));
    }
    // Nothing hidden: the bar moves nothing, at any step.
    if (v.hidden > kTiny) {
        float visible = static_cast<float>(v.across ? v.view.right - v.view.left : v.view.top - v.view.bottom);
        // The bar counts percent of the hidden part, so a line step is about a quarter of the
        // visible length and a page step half of it. 100 visible and 300 hidden give 8 and 16. The
        // cap at 100 comes before the conversion to int, since a tiny hidden part gives a huge
        // quotient.
        v.lineStep = static_cast<int>(std::min(100.0, std::trunc(visible * 25 / v.hidden)));
        v.pageStep = static_cast<int>(std::min(100.0, std::trunc(visible * 50 / v.hidden)));
        v.lineStep = std::max(v.lineStep, 1);
        v.pageStep = std::max(v.pageStep, 1);
    }
    return v;
}

DrawingBox NVScrolledViewAt(const NVScrolledView& v, int position) {
    DrawingBox box = v.view;
    // Position 50 with 300 hidden moves the view by 150, and 100 brings it to the far end.
    // Scrolling down lowers y, hence the minus below.
    double offset = std::clamp(position, 0, 100) * v.hidden * 0.01;
    if (v.across) OffsetDrawingBox(&box, offset, 0);
    else OffsetDrawingBox(&box, 0, -offset);
    return box;
}

RECT NVFitFrame(const RECT& frame, double spanX, double spanY) {
    KeepSpans(&spanX, &spanY);
    RECT r = frame;
    const int W = frame.right - frame.left, H = frame.bottom - frame.top;
    const double sx = spanX / std::max(1, W - 8), sy = spanY / std::max(1, H - 8);
    // The tighter axis keeps its full length and the other shrinks evenly on both sides. A 200 by
    // 100 frame for a 400 by 100 selection loses 25 at top and bottom and becomes 200 by 50.
    if (sx >= sy) {
        int shrink = static_cast<int>((H - W * spanY / spanX) / 2);
        r.top += shrink;
        r.bottom -= shrink;
    } else {
        int shrink = static_cast<int>((W - H * spanX / spanY) / 2);
        r.left += shrink;
        r.right -= shrink;
    }
    return r;
}

// ---- menus -----------------------------------------------------------------------------------------------

void DisplayBitMapInMenu(HINSTANCE instance, HDC dc, const char* bitmap, const RECT* rect, short look) {
    // look indexes the two colour tables below: 0 plain, 1 highlighted, 2 greyed.
    if (!instance || !dc || !rect || look < 0 || look > 2) return;
    HBITMAP bmp = ::LoadBitmapA(instance, bitmap);
    if (!bmp) return;
    HDC mem = ::CreateCompatibleDC(dc);
    if (!mem) {
        ::DeleteObject(bmp);
        return;
    }
    HGDIOBJ old = ::SelectObject(mem, bmp);
    BITMAP info{};
    ::GetObjectA(bmp, sizeof info, &info);
    static const int kBack[3] = {COLOR_MENU, COLOR_HIGHLIGHT, COLOR_MENU};
    static const int kText[3] = {COLOR_MENUTEXT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    // When a monochrome bitmap is copied to a colour context, Windows paints its 0 bits in the
    // text colour and its 1 bits in the background colour, so these two settings give the picture
    // its menu look.
    COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(kBack[look]));
    COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(kText[look]));
    int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, mem, 0, 0, info.bmWidth,
                 info.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(bmp);
}

// ---- the preview ---------------------------------------------------------------------------------------------

TNVStripePreviewDialog::TNVStripePreviewDialog(TWindow* parent, int resource, double x0, double y0, double x1,
                                               double y1, ItemDataInfo* items, short count, TModule* module)
    : TNVEffectDialog(parent, resource, GetUnitType(), GetDecimalPoint(), items, count, module) {
    // With the corners in order the spans are never negative, and Y1 is the top edge that the
    // views start from.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    X0 = x0, Y0 = y0, X1 = x1, Y1 = y1;
    SpanX = x1 - x0, SpanY = y1 - y0;
    // Only the objects are made here; their windows follow in SetupPreview. The dialog owns both
    // and deletes them in its destructor.
    Across = new TNVScrollBar(this, NV_ID_SCROLLBAR, 0);
    Down = new TNVScrollBar(this, NV_ID_SCROLLBAR + 1, 1);
}

TNVStripePreviewDialog::~TNVStripePreviewDialog() {
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first and Bitmap is deleted after the context is gone.
    if (Memory) {
        ::SelectObject(Memory, OldBitmap);
        ::DeleteDC(Memory);
    }
    if (Bitmap) ::DeleteObject(Bitmap);
    delete Across;
    delete Down;
}

void TNVStripePreviewDialog::SetupPreview(bool scrolled) {
    Scrolled = scrolled;
    Preview = GetItemRect(PREVIEW_FRAME);
    if (!scrolled) Preview = NVFitFrame(Preview, SpanX, SpanY);
    const int w = Preview.right - Preview.left, h = Preview.bottom - Preview.top;
    Local = RECT{0, 0, w, h};
    HDC reference = CurrentEnvOrEmpty().viewDC;
    // The window's own context is fetched only when there is no view context to copy the format
    // from, and only that one is released below.
    HDC own = reference ? nullptr : ::GetDC(Handle);
    if (w > 0 && h > 0) {
        Memory = ::CreateCompatibleDC(reference ? reference : own);
        // The bitmap is made from the reference context, not from Memory: a new memory context
        // holds a monochrome bitmap, and one made to match it would lose the colours.
        Bitmap = Memory ? ::CreateCompatibleBitmap(reference ? reference : own, w, h) : nullptr;
        if (Bitmap) {
            OldBitmap = ::SelectObject(Memory, Bitmap);
        } else if (Memory) {
            ::DeleteDC(Memory);
            // Memory doubles as the sign that off-screen drawing works; when it is null,
            // DrawPreview draws straight into the dialog.
            Memory = nullptr;
        }
    }
    if (own) ::ReleaseDC(Handle, own);
    Across->Create();
    Down->Create();
    if (scrolled) {
        Scroll = NVMakeScrolledView(X0, Y0, X1, Y1, w, h);
        // Both bars exist in either mode, so ViewBox and WindowProc can rely on them; the ones not
        // needed are only hidden.
        TNVScrollBar* used = Scroll.across ? Across : Down;
        used->SetRange(0, 100);
        used->SetPosition(0);
        used->LineStep = Scroll.lineStep;
        used->PageStep = Scroll.pageStep;
        ::ShowWindow((Scroll.across ? Down : Across)->GetHandle(), SW_HIDE);
    } else {
        ::ShowWindow(Across->GetHandle(), SW_HIDE);
        ::ShowWindow(Down->GetHandle(), SW_HIDE);
    }
}

DrawingBox TNVStripePreviewDialog::ViewBox() const {
    if (Scrolled) return NVScrolledViewAt(Scroll, (Scroll.across ? Across : Down)->GetPosition());
    DrawingBox box;
    double spanX = SpanX, spanY = SpanY;
    KeepSpans(&spanX, &spanY);
    double cx = (X0 + X1) / 2, cy = (Y0 + Y1) / 2;
    // The box grows about the selection's centre, so a flat selection appears in the middle of the
    // preview.
    InitDrawingBox(&box, cx - spanX / 2, cy + spanY / 2, cx + spanX / 2, cy - spanY / 2);
    return box;
}

namespace {

// Draws an object in its own colour; a group member by member.
void DrawObject(const DrawingDatabase& db, int32_t e, const DrawingBox& view, int depth) {
    // Bounds the recursion should groups be nested very deeply or in a circle.
    if (depth > 64) return;
    if (db.Entry(e).type == kEntGroup) {
        for (int32_t m : db.ChainMembers(db.Entry(e).ownChain)) DrawObject(db, m, view, depth + 1);
        return;
    }
    DrawingBox extent, meet;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!FindEntityExtent(&x1, &y1, &x2, &y2, e, 0)) return;
    // The extent arrives as low and high corners, while a box wants its top first, so y2 goes
    // before y1. Objects wholly outside the view are skipped.
    InitDrawingBox(&extent, x1, y2, x2, y1);
    if (!IntersectDrawingBox(&meet, extent, view)) return;
    RGBColor c{};
    GetColorInfoByEntityPtr(e, &c, nullptr);
    DrawOneElement(e, 1, RGB(c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF), 0);
}

}  // namespace

void TNVStripePreviewDialog::DrawPreview(HDC dc) {
    HDC target = Memory ? Memory : dc;
    // Off-screen the picture starts at 0, 0; drawn directly it lies at the frame's place in the
    // dialog.
    RECT rect = Memory ? Local : Preview;
    Background = ::GetBkColor(target);
    FillColorRectangle(target, &rect, Background);
    // The screen mapping is global and shared with other drawing code, so it is saved before being
    // overwritten. No path may leave this method before RestoreScreenValue.
    SaveScreen();
    ScreenInfo& screen = **_gDrawScreen;
    screen.left = static_cast<int16_t>(rect.left);
    screen.top = static_cast<int16_t>(rect.top);
    screen.right = static_cast<int16_t>(rect.right);
    screen.bottom = static_cast<int16_t>(rect.bottom);
    const DrawingBox view = ViewBox();
    screen.CalculateZoomBy2Points(view.left, view.bottom, view.right, view.top, 8);
    PreviewScale = screen.scale;
    LocalEnv* env = CurrentEnv();
    HDC oldView = env ? env->viewDC : nullptr;
    int32_t oldFills = env ? env->showFills : 0;
    if (env) {
        // Object drawing goes through the environment's view context, so it is redirected to the
        // preview, with fills on, and both settings are put back afterwards.
        env->viewDC = target;
        env->showFills = 1;
    }
    if (const DrawingDatabase* db = NVGetCurrentDrawing())
        for (int32_t e : db->Selection()) DrawObject(*db, e, view, 0);
    // The stripes cover parts of the objects, so they come after them; the black frame follows so
    // that no stripe paints over it.
    DrawStripe(target, rect);
    ZRTFrameRect(target, &rect, RGB(0, 0, 0));
    if (env) {
        env->viewDC = oldView;
        env->showFills = oldFills;
    }
    RestoreScreenValue();
    if (Memory)
        ::BitBlt(dc, Preview.left, Preview.top, Local.right, Local.bottom, Memory, 0, 0, SRCCOPY);
}

void TNVStripePreviewDialog::RedrawPreview() {
    if (!Handle) return;
    HDC dc = ::GetDC(Handle);
    DrawPreview(dc);
    ::ReleaseDC(Handle, dc);
}

void TNVStripePreviewDialog::CoverPolygon(HDC target, const std::vector<NVPoint>& points) {
    if (points.size() < 3) return;
    std::vector<POINT> px(points.size());
    for (size_t i = 0; i < points.size(); ++i) (*_gDrawScreen)->DrawingToScreen(points[i].x, points[i].y, &px[i]);
    // Polygon also outlines with the current pen, so the pen takes the background colour too;
    // another colour would leave a line around the covered area.
    HPEN pen = ::CreatePen(PS_SOLID, 1, Background);
    HBRUSH brush = ::CreateSolidBrush(Background);
    HGDIOBJ oldPen = ::SelectObject(target, pen), oldBrush = ::SelectObject(target, brush);
    ::Polygon(target, px.data(), static_cast<int>(px.size()));
    ::SelectObject(target, oldPen);
    ::SelectObject(target, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

void TNVStripePreviewDialog::CoverRows(HDC target, const RECT& rect, double a, double b) {
    int ya = (*_gDrawScreen)->yDrawingToScreen(a), yb = (*_gDrawScreen)->yDrawingToScreen(b);
    // Screen y runs opposite to drawing y, so the two rows are sorted first. A rectangle's bottom
    // edge is not part of it, and the added 1 takes in the last row; even a band of no height
    // covers one row.
    RECT r{rect.left, std::min(ya, yb), rect.right, std::max(ya, yb) + 1};
    FillColorRectangle(target, &r, Background);
}

void TNVStripePreviewDialog::CoverColumns(HDC target, const RECT& rect, double a, double b) {
    int xa = (*_gDrawScreen)->xDrawingToScreen(a), xb = (*_gDrawScreen)->xDrawingToScreen(b);
    RECT r{std::min(xa, xb), rect.top, std::max(xa, xb) + 1, rect.bottom};
    FillColorRectangle(target, &r, Background);
}

void TNVStripePreviewDialog::CoverAll(HDC target, const RECT& rect) { FillColorRectangle(target, &rect, Background); }

void TNVStripePreviewDialog::CoverRing(HDC target, NVPoint c, double inner, double outer) {
    if (!(outer > inner)) return;
    // Both circles in screen pixels, filled by the even-odd rule: the inner one stays as it was.
    const ScreenInfo& screen = **_gDrawScreen;
    const double pixels = outer * screen.scale;
    // The number of sides grows with the size on screen: a radius of 100 pixels gives 70 sides of
    // about 9 pixels each. The limits keep small rings round and large ones affordable.
    const int n = std::clamp(static_cast<int>(pixels * 0.7), 24, 720);
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (double r : {outer, inner}) {
        // Without a positive inner radius only the outer circle is added, and the ring becomes a
        // full disc.
        if (!(r > 0)) continue;
        for (int i = 0; i < n; ++i) {
            double t = 2 * NV_PI * i / n;
            POINT p;
            screen.DrawingToScreen(c.x + r * std::cos(t), c.y + r * std::sin(t), &p);
            points.push_back(p);
        }
        counts.push_back(n);
    }
    HPEN pen = ::CreatePen(PS_SOLID, 1, Background);
    HBRUSH brush = ::CreateSolidBrush(Background);
    HGDIOBJ oldPen = ::SelectObject(target, pen), oldBrush = ::SelectObject(target, brush);
    int oldMode = ::SetPolyFillMode(target, ALTERNATE);
    ::PolyPolygon(target, points.data(), counts.data(), static_cast<int>(counts.size()));
    ::SetPolyFillMode(target, oldMode);
    ::SelectObject(target, oldPen);
    ::SelectObject(target, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

void TNVStripePreviewDialog::DragInPreview(POINT press, const std::function<void(POINT, POINT, POINT)>& moved) {
    POINT last = press;
    NVTrackLeftButton(Handle, press, [&](POINT now) {
        // Reports without movement are dropped, so moved runs only when there is something to
        // redraw. It gets the press, the previous and the current point, and last advances only
        // after the call.
        if (now.x == last.x && now.y == last.y) return;
        moved(press, last, now);
        last = now;
    });
}

LRESULT TNVStripePreviewDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The scroll bars get each message first; one they handle does not reach the base dialog.
    if (TNVScrollBar::Route(msg, wp, lp, {Across, Down})) return TRUE;
    return TNVEffectDialog::WindowProc(msg, wp, lp);
}

LRESULT TNVStripePreviewDialog::WMChildResponse(WPARAM index, LPARAM controlClass) {
    LRESULT r = TNVEffectDialog::WMChildResponse(index, controlClass);
    // A moved bar has changed what ViewBox returns, so the picture is drawn again. Before Ready is
    // set, responses from the bars cause no drawing.
    if (controlClass == NV_ID_SCROLLBAR && index <= 1 && Ready) RedrawPreview();
    return r;
}
