// The marks of printed pages: margins painted white, crop marks, registration targets and captions.
#include <algorithm>
#include <vector>

#include "engine/common/common.h"
#include "output/printing.h"
#include "output/printlayout.h"

namespace {

// Conversions made through this need the global draw screen to be set up for the page being drawn.
const ScreenInfo& Screen() { return **_gDrawScreen; }

POINT Px(double x, double y) {
    POINT p{};
    Screen().DrawingToScreen(x, y, &p);
    return p;
}

}  // namespace

void WhiteOutMargins(HDC dc, const RECT& device, double left, double top, double right, double bottom, double ppiX,
                     double ppiY) {
    NVPixRect strips[4];
    NVWhiteOutRects(NVPixRect{device.left, device.top, device.right, device.bottom}, left, top, right, bottom, ppiX, ppiY,
                    strips);
    for (const NVPixRect& s : strips) {
        RECT r{s.left, s.top, s.right, s.bottom};
        // A strip without positive width and height is skipped, so only real areas reach the fill.
        if (r.right > r.left && r.bottom > r.top) FillColorRectangle(dc, &r, RGB(255, 255, 255));
    }
}

void DrawCropMarks(HDC dc, double x0, double y0, double x1, double y1) {
    const POINT a = Px(x0, y0), b = Px(x1, y1);
    // A tile edge on the device's own edge gets its marks just inside it, where they still print.
    const int right = ::GetDeviceCaps(dc, HORZRES) - 1, bottom = ::GetDeviceCaps(dc, VERTRES) - 1;
    // With 2400 pixels across, right is 2399 and a mark at x 2400 moves to 2399. A device that
    // reports 0 gives -1; the coordinate then stays as it is, which also keeps std::clamp from
    // getting an upper bound below its lower one.
    for (const auto& line : NVCropMarkLines(a.x, a.y, b.x, b.y)) {
        std::vector<POINT> points;
        for (const NVPixPoint& p : line)
            points.push_back(POINT{right > 0 ? std::clamp(p.x, 0, right) : p.x, bottom > 0 ? std::clamp(p.y, 0, bottom) : p.y});
        ::Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
}

void DrawRegistrationTarget(HDC dc, const ScreenInfo& screen, double cx, double cy, double size) {
    POINT c{};
    screen.DrawingToScreen(cx, cy, &c);
    const int s = screen.xDrawingDistanceToScreen(size);
    // A size of 30 pixels gives a circle of radius 10 and cross arms of 15, so the cross sticks
    // out of the circle.
    const int a = s / 3, b = s / 2;
    // The hollow brush keeps Ellipse from filling over the artwork under the target. The previous
    // brush goes back into the DC afterwards.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Ellipse(dc, c.x - a, c.y - a, c.x + a, c.y + a);
    ::SelectObject(dc, old);
    ::MoveToEx(dc, c.x, c.y - b, nullptr);
    ::LineTo(dc, c.x, c.y + b);
    ::MoveToEx(dc, c.x - b, c.y, nullptr);
    ::LineTo(dc, c.x + b, c.y);
}

void DrawTileTargets(HDC dc, double x0, double y0, double x1, double y1, int16_t column, int16_t row,
                     int16_t columns, int16_t rows, double overlap) {
    // The centres are computed for the default target size, which must stay the size drawn here or
    // the insets no longer fit.
    for (const NVPoint& c : NVTileTargetCentres(NVPrintBox{x0, y0, x1, y1}, column, row, columns, rows, overlap))
        DrawRegistrationTarget(dc, Screen(), c.x, c.y, NV_PRINT_TARGET_SIZE);
}

void DrawTileCaption(HDC dc, double x0, double y0, double x1, double y1, int16_t flags, const char* text) {
    // Tiles in neither the top nor the bottom row get no caption; the left and right flags alone
    // draw nothing.
    if (!(flags & (NV_CAPTION_TOP | NV_CAPTION_BOTTOM))) return;
    const POINT a = Px(x0, y0), b = Px(x1, y1);
    const std::string caption = NVTileCaptionText(CurrentEnvOrEmpty().path, text ? text : "");
    SIZE size{};
    ::GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    // Corners at 100 and 301 with a text 51 wide give 200 - 26 = 174.
    const int x = ((a.x + b.x) >> 1) - (size.cx + 1) / 2;
    // Drawing and screen y may run in opposite directions, so top and bottom are sorted in pixels.
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const UINT align = ::SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    // In a grid of one row both flags can be set, and the caption is then drawn at both edges.
    if (flags & NV_CAPTION_TOP) ::TextOutA(dc, x, top, caption.c_str(), static_cast<int>(caption.size()));
    if (flags & NV_CAPTION_BOTTOM)
        ::TextOutA(dc, x, bottom - (size.cy + 1), caption.c_str(), static_cast<int>(caption.size()));
    ::SetBkMode(dc, mode);
    ::SetTextAlign(dc, align);
}
