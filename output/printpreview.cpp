// The print dialog's preview: the drawing rendered into the dialog with the paper, margins and
// printable area (standard layout) or the tile grid and targets (separation layout) laid over it in
// XOR, its scroll bars, tool strip and zoom-all button, and the zoom, pan and move tools.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/tracking.h"
#include "output/printdialog.h"
#include "output/printing.h"
#include "output/printlayout.h"
#include "palettes/colorbars.h"

namespace {

// Draws the preview in two layers: the document's display lists are replayed through the view held
// in `Preview`, then the page or tile grid goes on top in XOR, so drawing the same overlay again
// removes it. Zooming, panning and scrolling change the edges of `Preview`, and a redraw must
// follow before the screen shows it. `UpdateScrollInfo` then brings the bars back in line with the
// new view. Each redraw also stores the page and margin strip rectangles in `Info`, and the move
// tool tests the mouse against these, so a drawing pass has to come before a press.
constexpr UINT_PTR kCursorTimer = 600;
constexpr UINT kCursorTimerMs = 200;
constexpr int kZoomAllMargin = 4;  // percent of the preview left free around everything
constexpr int kClickMoves = 3;     // fewer mouse moves than this make a zoom drag a click

// The high bit of the key state means "held down" and makes the signed result negative.
bool CtrlDown() { return ::GetKeyState(VK_CONTROL) < 0; }

// Uses the system cursor when the table or its slot is empty. Predefined system cursors are
// shared, so nobody has to destroy the result.
HCURSOR Cursor(int slot, LPCSTR fallback) {
    HCURSOR c = gCurAry ? gCurAry->cursor[slot] : nullptr;
    return c ? c : ::LoadCursorA(nullptr, fallback);
}

// `PtInRect` leaves out the right and bottom edges: in a rectangle from 0 to 10, 9 is inside and
// 10 is not.
bool Inside(const RECT& r, POINT p) { return ::PtInRect(&r, p) != 0; }

RECT ToRect(const NVPixRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The document's page (origin and size as the draw screen points to them).
NVPrintBox DrawingPage(const ScreenInfo& s) {
    // With any of the four pointers missing, a zero box stands for "no page".
    if (!s.pageX || !s.pageY || !s.pageWidth || !s.pageHeight) return NVPrintBox::Zero();
    return NVPrintBox{*s.pageX, *s.pageY, *s.pageX + *s.pageWidth, *s.pageY + *s.pageHeight};
}

}  // namespace

// The overlay goes through the same view as the drawing, which keeps the two aligned at each zoom.
POINT TNVPrintDialog::ToPixels(double x, double y) const {
    POINT p{};
    Preview.DrawingToScreen(x, y, &p);
    return p;
}

// The printable size has to be in `Info` before the calculation reads it. In fit mode the scale is
// a result and is written back to the dialog; in tile mode it is the user's own entry and stays as
// typed.
void TNVPrintDialog::CalcPageBorder() {
    Info.printableWidth = PrintableW;
    Info.printableHeight = PrintableH;
    Info.scale = NVCalcPageBorder(&Info, ItemDouble(PRINT_ITEM_SCALE));
    if (Info.mode == NV_PRINT_FIT) ShowWorkingScale();
}

// Changes the view only, so callers redraw and update the scroll bars themselves. An empty box
// leaves the view as it was.
void TNVPrintDialog::ZoomToAll() {
    NVPrintBox box = Info.outline ? DrawingPage(Preview) : Info.artwork;
    if (box.IsEmpty()) return;
    // Makes room for the header above the artwork: a box 6 high becomes 8, of which the header's 2
    // are a quarter, the share `DrawPreviewPage` paints.
    if (Info.header) box.y1 += box.Height() / 3;
    Preview.CalculateZoomBy2Points(box.x0, box.y0, box.x1, box.y1, kZoomAllMargin);
}

// Call this after a change of view or page; `ScrollPreview` turns bar positions back into
// coordinates with the `Scroll` values stored here.
void TNVPrintDialog::UpdateScrollInfo() {
    Scroll = NVPreviewScrollInfo(Info, Preview.x1, Preview.y1, Preview.x2, Preview.y2, Preview.scale, Preview.Width(),
                                 Preview.Height());
    // Range before position, since a Windows scroll bar limits a position to the range it has at
    // that moment.
    HBar->SetRange(0, Scroll.hRange);
    HBar->SetPosition(Scroll.hPos);
    VBar->SetRange(0, Scroll.vRange);
    VBar->SetPosition(Scroll.vPos);
    // A page step is half of a twentieth of the preview's width, for both bars: 800 pixels give
    // 20. The lower limit keeps a tiny preview from getting a step of 0.
    HBar->PageStep = VBar->PageStep = std::max(1, Preview.Width() / 20 / 2);
}

// Moves one pair of edges and keeps their distance, so the zoom does not change. With `xMin` -10,
// step 0.5 and position 30, the left edge lands at 5.
void TNVPrintDialog::ScrollPreview(int bar) {
    const double w = Preview.x2 - Preview.x1, h = Preview.y1 - Preview.y2;
    if (bar == 0) {
        Preview.x1 = Scroll.xMin + HBar->GetPosition() * Scroll.step;
        Preview.x2 = Preview.x1 + w;
    } else {
        // Drawing y grows upwards while the bar's position grows downwards, hence the subtraction
        // from the top: `yMax` 20, step 0.5 and position 4 give 18.
        Preview.y1 = Scroll.yMax - VBar->GetPosition() * Scroll.step;
        Preview.y2 = Preview.y1 - h;
    }
    RedrawPreview();
}

// Paints at once instead of invalidating, so callers see the new picture before they go on.
// Without a window it does nothing.
void TNVPrintDialog::RedrawPreview() {
    if (!Handle) return;
    HDC dc = ::GetDC(Handle);
    DrawPrintPreview(dc);
    ::ReleaseDC(Handle, dc);
}

void TNVPrintDialog::RedrawTools() {
    if (!Handle) return;
    HDC dc = ::GetDC(Handle);
    HiliteCommand(dc, CurrentTool);
    ::ReleaseDC(Handle, dc);
}

void TNVPrintDialog::DrawPrintPreview(HDC dc) {
    MySelectRectRegion(dc, PreviewFrame);
    // Drawing code reads the view from the global draw screen, so `Preview` takes its place for
    // this pass. The save must come before the assignment and the restore after the last drawing
    // call, or the main drawing window would be left with the preview's view.
    SaveScreen();
    **_gDrawScreen = Preview;
    RegenPrintPreview(dc, PreviewFrame);
    // Passes `Info` itself, not a copy: the fitted page, the strips and the page's screen
    // rectangle computed while drawing are kept for later mouse presses.
    DrawPaper(dc, Info);
    RestoreScreenValue();
    RECT client{};
    ::GetClientRect(Handle, &client);
    // The border lies one pixel outside the preview frame, so the clip has to be widened first.
    // The DC is left clipped to the whole client area.
    MySelectRectRegion(dc, client);
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, PreviewFrame.left - 1, PreviewFrame.top - 1, PreviewFrame.right + 1, PreviewFrame.bottom + 1);
    ::SelectObject(dc, pen);
    ::SelectObject(dc, brush);
}

// Borrows the current environment for one pass: DC, template display and mode are changed and put
// back before the end. Without an environment nothing is painted, not even the background.
void TNVPrintDialog::RegenPrintPreview(HDC dc, const RECT& rect) {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    const HDC view = env->viewDC;
    const int32_t templates = env->templateShown;
    const short mode = env->mode;
    env->viewDC = dc;
    MySelectRectRegion(dc, rect);
    FillColorRectangle(dc, &rect, env->substrate ? NVColorRefFromRGB(*env->substrate) : RGB(255, 255, 255));
    ::SetROP2(dc, R2_COPYPEN);
    // The switch can hide templates but cannot show ones the document has hidden.
    if (!Checked(PRINT_ITEM_TEMPLATES)) env->templateShown = 0;
    env->printPreview = 1;
    TraverseListPtrFromDrawHead(1);
    if (ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_STANDARD && Checked(PRINT_ITEM_PANELS)) {
        // Panel objects are drawn in plot mode, and the mode is put back straight after the
        // traversal.
        env->mode = DOC_MODE_PLOT;
        TraverseListPtrFromPanelHead(1);
        env->mode = mode;
    }
    env->printPreview = 0;
    env->templateShown = templates;
    env->viewDC = view;
    if (Info.outline) {
        const NVPrintBox page = DrawingPage(Preview);
        // Drawing y points up, so the top left pixel comes from `y1` and the bottom right from
        // `y0`.
        const POINT a = ToPixels(page.x0, page.y1), b = ToPixels(page.x1, page.y0);
        HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::Rectangle(dc, a.x, a.y, b.x + 1, b.y + 1);
        ::SelectObject(dc, pen);
        ::SelectObject(dc, brush);
    }
}

// Draws in XOR with a white pen, which flips every colour bit under it; a second call with the
// same values restores the picture, and `TrackMove` depends on this. The caller sets the clip.
// `info` may be written to, so pass a copy when the real state must not change.
void TNVPrintDialog::DrawPaper(HDC dc, TPrintOptionsInfo& info) {
    HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ pen = ::SelectObject(dc, white);
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::SetROP2(dc, R2_XORPEN);
    if (ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_SEPARATION)
        DrawPreviewTileGrid(dc, info);
    else
        DrawPreviewPage(dc, info);
    ::SetROP2(dc, R2_COPYPEN);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
    ::DeleteObject(white);
}

namespace {

// Dotted lines every `step` pixels from `from`, both ways, across the clip.
void DrawGridColumns(HDC dc, int from, int step, const RECT& clip) {
    // A page narrower than a pixel gives step 0, which would divide by zero below and then never
    // advance the loop.
    if (step <= 0) return;
    // Starts on a grid line at or before the left edge. From 130 with step 50 and the edge at 20,
    // it begins at 130 - 3 * 50 = -20; that one is skipped and 30, 80, 130 are drawn. It also
    // works with `from` left of the clip.
    int x = from - ((from - clip.left) / step + 1) * step;
    for (; x <= clip.right; x += step) {
        if (x < clip.left) continue;
        ::MoveToEx(dc, x, clip.top, nullptr);
        ::LineTo(dc, x, clip.bottom);
    }
}

void DrawGridRows(HDC dc, int from, int step, const RECT& clip) {
    if (step <= 0) return;
    // The same start as for the columns, measured from the top edge.
    int y = from - ((from - clip.top) / step + 1) * step;
    for (; y <= clip.bottom; y += step) {
        if (y < clip.top) continue;
        ::MoveToEx(dc, clip.left, y, nullptr);
        ::LineTo(dc, clip.right, y);
    }
}

}  // namespace

void TNVPrintDialog::DrawPreviewPage(HDC dc, TPrintOptionsInfo& info) {
    if (info.mode != NV_PRINT_FIT && info.mode != NV_PRINT_TILE) return;
    double s = info.scale;
    if (info.mode == NV_PRINT_FIT) {
        // Fit mode works the page out afresh on each draw and stores the page rectangle and tile
        // origin in `info`. A result of 0 means nothing can be fitted, so no overlay is drawn.
        s = NVFitPreviewPage(&info, DrawingPage(Preview));
        if (!(s > 0)) return;
    }
    const NVPreviewPaper p = NVPreviewPaperBox(&info, s);
    const POINT paperTL = ToPixels(p.paperLeft, p.paperTop), paperBR = ToPixels(p.paperRight, p.paperBottom);
    const POINT printTL = ToPixels(p.printLeft, p.printTop), printBR = ToPixels(p.printRight, p.printBottom);
    const NVPixRect preview = info.previewRect;
    // The stored rectangles are cut to the preview, so a press cannot hit a part of the page that
    // is scrolled out of sight.
    auto clip = [&](int l, int t, int r, int b) { return NVClipRectToPreview(NVPixRect{l, t, r, b}, preview); };
    info.pageScreenRect = clip(paperTL.x, paperTL.y, paperBR.x, paperBR.y);
    // Left, right, top, bottom: the order of the NV_STRIP_ values, which start at 1, so strip n is
    // at index n - 1. The strips stop at the printable area's corners, and the four corner squares
    // of the margin belong to none.
    info.strips[0] = clip(paperTL.x, printTL.y, printTL.x, printBR.y);
    info.strips[1] = clip(printBR.x, printTL.y, paperBR.x, printBR.y);
    info.strips[2] = clip(printTL.x, paperTL.y, printBR.x, printTL.y);
    info.strips[3] = clip(printTL.x, printBR.y, printBR.x, paperBR.y);

    // The margins inverted, the selected strip in grey.
    HRGN margins = ::CreateRectRgn(paperTL.x, paperTL.y, paperBR.x, paperBR.y);
    HRGN inner = ::CreateRectRgn(printTL.x, printTL.y, printBR.x, printBR.y);
    ::CombineRgn(margins, margins, inner, RGN_DIFF);
    // The selected strip is taken out of the inverted region so that it gets the grey alone, not
    // both effects on top of each other.
    if (info.selectedStrip != NV_STRIP_NONE) {
        const NVPixRect& sr = info.strips[info.selectedStrip - 1];
        HRGN strip = ::CreateRectRgn(sr.left, sr.top, sr.right, sr.bottom);
        ::CombineRgn(margins, margins, strip, RGN_DIFF);
        ::DeleteObject(strip);
    }
    ::InvertRgn(dc, margins);
    ::DeleteObject(margins);
    ::DeleteObject(inner);
    if (info.selectedStrip != NV_STRIP_NONE) {
        const NVPixRect& sr = info.strips[info.selectedStrip - 1];
        // `PATINVERT` with 128 flips the top bit of each channel: white 255 becomes 127, and a
        // second pass makes it 255 again. The strip can therefore be erased like the rest.
        HBRUSH grey = ::CreateSolidBrush(RGB(128, 128, 128));
        HGDIOBJ old = ::SelectObject(dc, grey);
        ::PatBlt(dc, sr.left, sr.top, sr.Width(), sr.Height(), PATINVERT);
        ::SelectObject(dc, old);
        ::DeleteObject(grey);
    }

    HPEN dotted = ::CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    HGDIOBJ pen = ::SelectObject(dc, dotted);
    // Otherwise the gaps between the dots would be filled with the background colour.
    const int bk = ::SetBkMode(dc, TRANSPARENT);
    if (info.mode == NV_PRINT_TILE) {
        const RECT all = ToRect(preview);
        // One printable area is one grid step, so the lines show where neighbouring sheets meet
        // all across the preview.
        DrawGridColumns(dc, printTL.x, printBR.x - printTL.x, all);
        DrawGridRows(dc, printTL.y, printBR.y - printTL.y, all);
    } else {
        for (int x : {printTL.x, printBR.x}) {
            ::MoveToEx(dc, x, paperTL.y, nullptr);
            ::LineTo(dc, x, paperBR.y);
        }
        for (int y : {printTL.y, printBR.y}) {
            ::MoveToEx(dc, paperTL.x, y, nullptr);
            ::LineTo(dc, paperBR.x, y);
        }
        if (info.header) {
            // The header takes the top quarter of the printable area: from 100 to 500 its bottom
            // is 100 + 100 - 1 = 199. The brush fill obeys the XOR mode too, so it also disappears
            // when drawn again.
            const int bottom = static_cast<int>(printTL.y + 0.25 * (printBR.y - printTL.y)) - 1;
            HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
            ::Rectangle(dc, printTL.x + 1, printTL.y + 1, printBR.x - 1, bottom);
            ::SelectObject(dc, old);
        }
    }
    ::SetBkMode(dc, bk);
    ::SelectObject(dc, pen);
    ::DeleteObject(dotted);
}

void TNVPrintDialog::DrawPreviewTileGrid(HDC dc, TPrintOptionsInfo& info) {
    if (info.columns <= 0 || info.rows <= 0) return;
    // Without a usable scale the grid is drawn at 1:1.
    const double s = info.scale > 0 ? info.scale : 1.0;
    for (const NVGridLine& l : NVPreviewGridLines(info, s)) {
        const POINT a = ToPixels(l.x0, l.y0), b = ToPixels(l.x1, l.y1);
        ::MoveToEx(dc, a.x, a.y, nullptr);
        ::LineTo(dc, b.x, b.y);
    }
    // The covered size is in paper units, so it is multiplied by the scale. With origin (2, 3),
    // size 10 by 8 and scale 2, the corners are (2, 19) and (22, 3).
    const POINT a = ToPixels(info.tileOriginX, info.tileOriginY + info.coveredHeight * s);
    const POINT b = ToPixels(info.tileOriginX + info.coveredWidth * s, info.tileOriginY);
    ::Rectangle(dc, a.x, a.y, b.x, b.y);
    for (const NVPoint& c : NVPreviewTargetPositions(info, s))
        DrawRegistrationTarget(dc, Preview, c.x, c.y, info.targetSize * s);
}

// Sorts the corners so that left is below right and top below bottom, as `PtInRect` needs to find
// any point inside.
RECT TNVPrintDialog::GetPaperRect() const {
    const POINT a = ToPixels(Info.pageLeft, Info.pageTop), b = ToPixels(Info.pageRight, Info.pageBottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Paints fresh bitmaps before inverting the current tool's cell, so repeated calls do not toggle
// the highlight off.
void TNVPrintDialog::HiliteCommand(HDC dc, int16_t tool) {
    RECT client{};
    ::GetClientRect(Handle, &client);
    const HINSTANCE res = GetResHInstance();
    MySelectRectRegion(dc, client);
    DisplayDialogBitMap(res, dc, IDB_PRINT_ZOOM_ALL, &ZoomAll, 1);
    const bool fit = Info.mode == NV_PRINT_FIT;
    DisplayDialogBitMap(res, dc, fit ? IDB_PRINT_TOOLS_FIT : IDB_PRINT_TOOLS_TILE, &ToolStrip, 1);
    const int c = (ToolStrip.right - ToolStrip.left) / 3;
    RECT cell{ToolStrip.left + tool * c, ToolStrip.top, ToolStrip.left + (tool + 1) * c, ToolStrip.bottom};
    ::InvertRect(dc, &cell);
    // In fit mode the frame leaves out the first cell.
    RECT frame{ToolStrip.left + (fit ? c : 0), ToolStrip.top, ToolStrip.left + 3 * c + 1, ToolStrip.bottom};
    ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    MySelectRectRegion(dc, client);
}

void TNVPrintDialog::EvPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle, &ps);
    HiliteCommand(dc, CurrentTool);
    DrawPrintPreview(dc);
    ::EndPaint(Handle, &ps);
    // Runs after `EndPaint` with a DC of its own, which is not limited to the area being repainted
    // as the paint DC is. The colour bar's screen rectangle is mapped to this window as two
    // points.
    if (ColorBar && ColorBar->GetHandle()) {
        RECT r{};
        ::GetWindowRect(ColorBar->GetHandle(), &r);
        ::MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&r), 2);
        HDC client = ::GetDC(Handle);
        HGDIOBJ brush = ::SelectObject(client, ::GetStockObject(HOLLOW_BRUSH));
        HGDIOBJ pen = ::SelectObject(client, ::GetStockObject(BLACK_PEN));
        ::Rectangle(client, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
        ::SelectObject(client, pen);
        ::SelectObject(client, brush);
        ::ReleaseDC(Handle, client);
    }
}

// ---- the mouse ----

void TNVPrintDialog::EvMouseMove(UINT, POINT point) {
    // Kept for `EvTimer`, which gets no mouse position.
    LastMouse = point;
    if (Inside(PreviewFrame, point)) {
        // Started once on entering the preview; the `TimerId` test keeps further moves from
        // resetting it.
        if (CurrentTool == PRINT_TOOL_ZOOM && !TimerId) TimerId = ::SetTimer(Handle, kCursorTimer, kCursorTimerMs, nullptr);
    } else if (TimerId) {
        ::KillTimer(Handle, TimerId);
        // Back to 0, or the next entry would take the timer as still running.
        TimerId = 0;
    }
}

void TNVPrintDialog::EvTimer(UINT_PTR id) {
    if (id != kCursorTimer) return;
    // The zoom cursor follows the Ctrl key without the mouse moving.
    if (Inside(PreviewFrame, LastMouse))
        ::SetCursor(CtrlDown() ? Cursor(CURS_ZOOM_OUT, IDC_CROSS) : Cursor(CURS_ZOOM, IDC_CROSS));
}

bool TNVPrintDialog::EvSetCursor(HWND window, UINT, UINT) {
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(Handle, &p);
    // False leaves the cursor to the default handling. During a drag the tool's cursor stays even
    // outside the frame.
    if (window != Handle || (!Inside(PreviewFrame, p) && !Dragging)) return false;
    switch (CurrentTool) {
    case PRINT_TOOL_MOVE: ::SetCursor(Cursor(CURS_DRAW, IDC_SIZEALL)); break;
    case PRINT_TOOL_ZOOM: ::SetCursor(CtrlDown() ? Cursor(CURS_ZOOM_OUT, IDC_CROSS) : Cursor(CURS_ZOOM, IDC_CROSS)); break;
    default: ::SetCursor(Cursor(CURS_PAN, IDC_HAND)); break;
    }
    return true;
}

// The first press of the pair has already gone through `EvLButtonDown` and zoomed; this replaces
// that view with everything. With Ctrl held the double click is ignored, so the zoom out stands.
void TNVPrintDialog::EvLButtonDblClk(UINT keys, POINT point) {
    if (keys & MK_CONTROL) return;
    if (Inside(PreviewFrame, point) && CurrentTool == PRINT_TOOL_ZOOM) {
        ZoomToAll();
        RedrawPreview();
        UpdateScrollInfo();
    }
}

void TNVPrintDialog::EvLButtonDown(UINT keys, POINT point) {
    if (Inside(ToolStrip, point)) {
        const int height = ToolStrip.bottom - ToolStrip.top;
        // Cells are taken as squares as wide as the strip is high, which agrees with the thirds in
        // `HiliteCommand` for a strip three times as wide as high. At height 24, a press 50 pixels
        // in gives cell 2. A strip of no height gives -1 and selects nothing.
        const int cell = height > 0 ? (point.x - ToolStrip.left) / height : -1;
        if (cell >= 0 && cell <= 2 && !(cell == PRINT_TOOL_MOVE && Info.mode == NV_PRINT_FIT)) {
            CurrentTool = static_cast<int16_t>(cell);
            RedrawTools();
        }
    } else if (Inside(ZoomAll, point)) {
        // The button is inverted while the view is rebuilt and inverted back afterwards. The
        // second inversion reaches it because `DrawPrintPreview` leaves this DC clipped to the
        // whole client area.
        HDC dc = ::GetDC(Handle);
        ::InvertRect(dc, &ZoomAll);
        ZoomToAll();
        DrawPrintPreview(dc);
        UpdateScrollInfo();
        ::InvertRect(dc, &ZoomAll);
        ::ReleaseDC(Handle, dc);
    } else if (Inside(PreviewFrame, point)) {
        // The tracking calls below return once the drag is over, so the flag covers exactly that
        // time.
        Dragging = true;
        if (CurrentTool == PRINT_TOOL_ZOOM) TrackZoom(point, (keys & MK_CONTROL) != 0);
        else if (CurrentTool == PRINT_TOOL_PAN) TrackPan(point);
        else if (Info.mode == NV_PRINT_TILE) TrackMove(point);
    }
    // A press anywhere in the dialog ends here, and also closes the lists of both combo boxes.
    Dragging = false;
    ::SendMessageA(GetItemHandle(NV_ID_COMBO), CB_SHOWDROPDOWN, FALSE, 0);
    ::SendMessageA(GetItemHandle(NV_ID_COMBO + 1), CB_SHOWDROPDOWN, FALSE, 0);
}

void TNVPrintDialog::TrackZoom(POINT press, bool ctrl) {
    HDC dc = ::GetDC(Handle);
    MySelectRectRegion(dc, PreviewFrame);
    HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ pen = ::SelectObject(dc, white);
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::SetROP2(dc, R2_XORPEN);
    int moves = 0;
    POINT shown = press;
    bool drawn = false;
    auto band = [&](POINT to) { ::Rectangle(dc, press.x, press.y, to.x, to.y); };
    // Each move first draws the old band again to remove it, then the new one. The first move has
    // none to remove, which is what `drawn` records.
    POINT release = NVTrackLeftButton(Handle, press, [&](POINT to) {
        if (drawn) band(shown);
        band(to);
        shown = to;
        drawn = true;
        ++moves;
    });
    // The last band must go while the pen is still in XOR mode.
    if (drawn) band(shown);
    ::SetROP2(dc, R2_COPYPEN);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
    ::DeleteObject(white);
    ::ReleaseDC(Handle, dc);

    double px = 0, py = 0;
    // Converted before the view changes, because the pixel belongs to the old view.
    Preview.ScreenToDrawing(press.x, press.y, &px, &py);
    const double width = Preview.x2 - Preview.x1, height = Preview.y1 - Preview.y2;
    // Ctrl counts as a click however far the mouse has moved.
    if (moves < kClickMoves || ctrl) {
        // A click: twice as near, or with Ctrl twice as far, around the point.
        const bool out = ctrl;
        // These are half sizes. A view 40 wide gets 10 each side when zooming in, so 20 in all,
        // and 40 each side when zooming out, so 80.
        const double hw = out ? width : width / 4, hh = out ? height : height / 4;
        if (out || NVIsZoomAllowed(Info.artwork, hw, hh))
            Preview.CalculateZoomBy2Points(px - hw, py - hh, px + hw, py + hh, 0);
    } else {
        double rx = 0, ry = 0;
        Preview.ScreenToDrawing(release.x, release.y, &rx, &ry);
        Preview.CalculateZoomBy2Points(px, py, rx, ry, 0);
    }
    RedrawPreview();
    UpdateScrollInfo();
}

// Only a line follows the mouse; the drawing itself is moved once, on release.
void TNVPrintDialog::TrackPan(POINT press) {
    HDC dc = ::GetDC(Handle);
    MySelectRectRegion(dc, PreviewFrame);
    HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ pen = ::SelectObject(dc, white);
    ::SetROP2(dc, R2_XORPEN);
    POINT shown = press;
    bool drawn = false;
    auto line = [&](POINT to) {
        ::MoveToEx(dc, press.x, press.y, nullptr);
        ::LineTo(dc, to.x, to.y);
    };
    POINT release = NVTrackLeftButton(Handle, press, [&](POINT to) {
        if (drawn) line(shown);
        line(to);
        shown = to;
        drawn = true;
    });
    if (drawn) line(shown);
    ::SetROP2(dc, R2_COPYPEN);
    ::SelectObject(dc, pen);
    ::DeleteObject(white);
    ::ReleaseDC(Handle, dc);
    double ax = 0, ay = 0, bx = 0, by = 0;
    Preview.ScreenToDrawing(press.x, press.y, &ax, &ay);
    Preview.ScreenToDrawing(release.x, release.y, &bx, &by);
    // The view moves against the mouse, so the point pressed ends up under the release. Pressed at
    // 10 and released at 14, a view starting at 0 starts at -4, and point 10 is then 14 units from
    // its left edge.
    const double dx = ax - bx, dy = ay - by;
    Preview.x1 += dx;
    Preview.x2 += dx;
    Preview.y1 += dy;
    Preview.y2 += dy;
    RedrawPreview();
    UpdateScrollInfo();
}

// Moves the page or grid over the artwork by shifting the tile origin. In the standard layout the
// press also picks the margin strip whose edge distance is shown and updated during the drag.
void TNVPrintDialog::TrackMove(POINT press) {
    const bool separation = ItemInt(PRINT_ITEM_FORMAT) == NV_LAYOUT_SEPARATION;
    if (separation) {
        const RECT paper = GetPaperRect();
        if (!Inside(paper, press)) return;
    } else {
        if (!Info.pageScreenRect.Contains(press.x, press.y)) return;
        // A press in the printable area or a margin corner hits no strip, which clears the
        // selection and disables the edge field.
        Info.selectedStrip = NV_STRIP_NONE;
        for (int16_t s = NV_STRIP_LEFT; s <= NV_STRIP_BOTTOM; ++s)
            if (Info.strips[s - 1].Contains(press.x, press.y)) {
                Info.selectedStrip = s;
                break;
            }
        const bool selected = Info.selectedStrip != NV_STRIP_NONE;
        EnableItem(PRINT_ITEM_EDGE, selected);
        LastEdge = selected ? NVEdgeDistance(Info, Info.selectedStrip, Info.scale) : 0.0;
        SetItemDouble(PRINT_ITEM_EDGE, LastEdge);
        // Needed before tracking: the first move erases the overlay by drawing it again, so the
        // new strip selection must already be on the screen.
        RedrawPreview();
    }
    double px = 0, py = 0;
    Preview.ScreenToDrawing(press.x, press.y, &px, &py);
    // Offsets are measured from these starting values, not added up move by move, so rounding does
    // not build up.
    const double originX = Info.tileOriginX, originY = Info.tileOriginY;
    HDC dc = ::GetDC(Handle);
    MySelectRectRegion(dc, PreviewFrame);
    double dx = 0, dy = 0;
    // The page or grid drawn at the origin moved by an offset (XOR: drawn twice it is gone).
    auto paper = [&](double ox, double oy) {
        // A copy, because drawing writes page and strip rectangles into its argument and `Info`
        // must keep the starting position until the end.
        TPrintOptionsInfo moved = Info;
        moved.tileOriginX = originX + ox;
        moved.tileOriginY = originY + oy;
        // In the standard layout the page rectangle follows from the moved tile origin while
        // drawing; the separation grid does not set it, so it is shifted here.
        if (separation) {
            moved.pageLeft += ox;
            moved.pageRight += ox;
            moved.pageTop += oy;
            moved.pageBottom += oy;
        }
        DrawPaper(dc, moved);
        return moved;
    };
    NVTrackLeftButton(Handle, press, [&](POINT to) {
        paper(dx, dy);  // off where it was
        double x = 0, y = 0;
        Preview.ScreenToDrawing(to.x, to.y, &x, &y);
        dx = x - px;
        dy = y - py;
        // The returned copy holds the page as just drawn, and the edge distance is measured on it.
        TPrintOptionsInfo moved = paper(dx, dy);
        if (!separation && Info.selectedStrip != NV_STRIP_NONE) {
            LastEdge = NVEdgeDistance(moved, Info.selectedStrip, Info.scale);
            SetItemDouble(PRINT_ITEM_EDGE, LastEdge);
        }
    });
    ::ReleaseDC(Handle, dc);
    // The final offset is applied to `Info` once. A press without movement leaves both offsets 0
    // and the position unchanged.
    Info.tileOriginX = originX + dx;
    Info.tileOriginY = originY + dy;
    Info.pageLeft += dx;
    Info.pageRight += dx;
    Info.pageTop += dy;
    Info.pageBottom += dy;
    // Besides cleaning up the picture, this stores the strips and page rectangle at the new
    // position for the next press.
    RedrawPreview();
}
