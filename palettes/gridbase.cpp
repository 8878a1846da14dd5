// The cell grid window of every colour bar and its name tag.
#include "palettes/colorbars.h"
#include "palettes/toolpalette.h"
#include <windowsx.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The hold timer runs at 300 ms, and a press becomes a drag once the pointer is more than 2 pixels
// away.
enum : int { kHoldMs = 300, kDragThreshold = 2 };

RECT ToRect(const PalRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
PalRect ToPal(const RECT& r) { return PalRect{r.left, r.top, r.right, r.bottom}; }

void FrameRect(HDC dc, const RECT& r, COLORREF colour) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}
}  // namespace

// --- name tag -------------------------------------------------------------------------------------

NV_NameTagPOPUP::NV_NameTagPOPUP(TWindow* parent, int x, int y, const char* text, TModule* module)
    : TFrameWindow(parent, nullptr, nullptr, module) {
    // Shown only when asked, and then without taking the activation.
    Attr.Style = WS_POPUP | WS_BORDER;
    Attr.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // Order matters: the size is measured from the text, and the origin is worked out from the
    // size.
    setNameTag(text);
    calculateMinSize();
    adjustOrigin(x, y);
    Attr.W = Width;
    Attr.H = Height;
}

void NV_NameTagPOPUP::GetWindowClass(WNDCLASSEXA& wc) {
    TFrameWindow::GetWindowClass(wc);
    wc.style = CS_SAVEBITS;
    // With no background brush the system erases nothing; Paint covers the whole client area
    // itself.
    wc.hbrBackground = nullptr;
}

void NV_NameTagPOPUP::setNameTag(const char* text) {
    if (!text || !*text) {
        Text[0] = 0;
        HasTextFlag = 0;
        return;
    }
    std::snprintf(Text, sizeof Text, "%.*s", static_cast<int>(NAMETAG_MAX_TEXT), text);
    HasTextFlag = 1;
}

// 75 by 30 is kept for an empty text or when measuring fails. A text of 40 by 16 gives 57 by 29.
// Before the window exists Handle is null and the screen's DC does the measuring, which is why
// createNameTagPopupWindow measures again afterwards.
void NV_NameTagPOPUP::calculateMinSize() {
    Width = 75;
    Height = 30;
    if (!HasTextFlag) return;
    HWND w = Handle;
    HDC dc = ::GetDC(w);
    if (!dc) return;
    SIZE s{};
    if (::GetTextExtentPoint32A(dc, Text, static_cast<int>(std::strlen(Text)), &s)) {
        Width = static_cast<short>(s.cx + 17);
        Height = static_cast<short>(s.cy + 13);
    }
    ::ReleaseDC(w, dc);
}

void NV_NameTagPOPUP::adjustOrigin(int x, int y) {
    NameTagOrigin(x, y, Width, Height, ::GetSystemMetrics(SM_CXFULLSCREEN));
    Attr.X = x;
    Attr.Y = y;
}

void NV_NameTagPOPUP::movePalette(int x, int y, int adjust) {
    calculateMinSize();
    if (adjust) {
        adjustOrigin(x, y);
    } else {
        Attr.Y = y - Height;
    }
    Attr.W = Width;
    Attr.H = Height;
    if (Handle) ::SetWindowPos(Handle, nullptr, Attr.X, Attr.Y, Attr.W, Attr.H, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NV_NameTagPOPUP::ShowTag() {
    // The window is created at the first showing if it does not exist; SWP_NOACTIVATE leaves the
    // keyboard focus where it is.
    if (!Handle && !Create()) return;
    ::SetWindowPos(Handle, HWND_TOPMOST, Attr.X, Attr.Y, Attr.W, Attr.H, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void NV_NameTagPOPUP::HideTag() {
    if (Handle) ::ShowWindow(Handle, SW_HIDE);
}

void NV_NameTagPOPUP::Paint(HDC dc, bool, const TRect&) {
    RECT c;
    ::GetClientRect(Handle, &c);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(dc, c.left, c.top, c.right, c.bottom);
    ::SelectObject(dc, oldBrush);
    // A sunken frame inside: light at the right and bottom, grey at the left and top.
    RECT in{c.left + 4, c.top + 4, c.right - 5, c.bottom - 5};
    HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), grey = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = ::SelectObject(dc, white);
    ::MoveToEx(dc, in.right, in.top, nullptr);
    ::LineTo(dc, in.right, in.bottom);
    ::LineTo(dc, in.left - 1, in.bottom);
    ::SelectObject(dc, grey);
    ::MoveToEx(dc, in.left, in.bottom - 1, nullptr);
    ::LineTo(dc, in.left, in.top);
    ::LineTo(dc, in.right, in.top);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(white);
    ::DeleteObject(grey);
    ::SetBkColor(dc, RGB(192, 192, 192));
    ::SetBkMode(dc, OPAQUE);
    ::TextOutA(dc, in.left + 2, in.top + 1, Text, static_cast<int>(std::strlen(Text)));
}

// --- grid -----------------------------------------------------------------------------------------

NVGridBase::NVGridBase(TWindow* parent, int id, int x, int y, int cellCount, int visibleCells, int startLeft,
                       int startTop, int rowsFirst, int rows, int columns, int cellWidth, int cellHeight,
                       int leastVisible, int mostVisible, TModule* module)
    : TFrameWindow(parent, nullptr, nullptr, module),
      Grid(CellGrid::Make(cellCount, visibleCells, startLeft, startTop, rowsFirst, rows, columns, cellWidth,
                          cellHeight, leastVisible, mostVisible)),
      Id(id) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = Grid.Width();
    Attr.H = Grid.Height();
}

NVGridBase::~NVGridBase() {
    // Ends a press still under way, so that neither the timer nor the capture nor the tag outlasts
    // the grid.
    if (timerRunning && Handle) KillTimer(static_cast<UINT_PTR>(Id));
    if (buttonDown && ::GetCapture() == Handle) ::ReleaseCapture();
    DestroyNameTag();
}

void NVGridBase::GetWindowClass(WNDCLASSEXA& wc) {
    TFrameWindow::GetWindowClass(wc);
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a second click would arrive
    // as a plain press.
    wc.style = CS_DBLCLKS;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
}

int NVGridBase::getMinMaxSize(int type, POINT& min, POINT& max) {
    PalSize a, b;
    if (!Grid.MinMaxSize(type, Attr.W, Attr.H, a, b)) return 0;
    min = {a.width, a.height};
    max = {b.width, b.height};
    return 1;
}

void NVGridBase::getClosestGridSize(int width, int height, int type, int& outWidth, int& outHeight) const {
    PalSize s = Grid.ClosestGridSize(width, height, type);
    outWidth = s.width;
    outHeight = s.height;
}

void NVGridBase::getClosestGridDimension(int width, int height, int type, int& rows, int& columns) const {
    Grid.ClosestGridDimension(width, height, type, rows, columns);
}

void NVGridBase::getGridSize(int& width, int& height) const {
    width = Grid.Width();
    height = Grid.Height();
}

// Dimensions under 1 are raised to 1, so 0 by 3 becomes 1 by 3 with 3 visible. The new size goes
// into Attr and not to the window: movePalette passes it on. The first cell is adjusted before the
// arrow states are checked against the new layout.
void NVGridBase::setGridDimension(int rows, int columns) {
    Grid.rows = rows < 1 ? 1 : rows;
    Grid.columns = columns < 1 ? 1 : columns;
    Grid.visible = Grid.rows * Grid.columns;
    Attr.W = Grid.Width();
    Attr.H = Grid.Height();
    adjustFirstCell();
    checkArrowStatus();
}

// Also applies the size in Attr, which setGridDimension may have changed.
void NVGridBase::movePalette(int x, int y) {
    Attr.X = x;
    Attr.Y = y;
    if (Handle) ::SetWindowPos(Handle, nullptr, x, y, Attr.W, Attr.H, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NVGridBase::redraw(int send, int erase) {
    if (!Handle) return;
    ::InvalidateRect(Handle, nullptr, erase ? TRUE : FALSE);
    if (send) ::UpdateWindow(Handle);
}

// On a miss position is negative and rect is not written.
int NVGridBase::isPtInCell(POINT point, int& position, RECT& rect) const {
    PalRect r;
    position = Grid.HitTest(point.x, point.y, &r);
    if (position < 0) return 0;
    rect = ToRect(r);
    return 1;
}

int NVGridBase::getNextVisibleCellRect(int position, int direction, RECT& rect) const {
    PalRect r;
    if (!Grid.NextVisibleCellRect(position, direction, r)) return 0;
    rect = ToRect(r);
    return 1;
}

void NVGridBase::assignHalfCellRect(int nearStart, const RECT& cell, RECT& out) const {
    out = ToRect(Grid.HalfCellRect(nearStart != 0, ToPal(cell)));
}

// The caller owns the tag returned and gets null if its window could not be made. The cell's
// centre is turned into screen coordinates, which a popup window needs.
NV_NameTagPOPUP* NVGridBase::createNameTagPopupWindow(TWindow* parent, const RECT& cell, const char* text) {
    POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    if (parent && parent->GetHandle()) ::ClientToScreen(parent->GetHandle(), &centre);
    auto* tag = new NV_NameTagPOPUP(this, centre.x, centre.y, text, GetModule());
    if (!tag->Create()) {
        delete tag;
        return nullptr;
    }
    // Measured again in its own window, where the font is the one it paints with.
    tag->movePalette(centre.x, centre.y, 1);
    return tag;
}

void NVGridBase::adjustFirstCell() { Grid.AdjustFirstCell(); }
void NVGridBase::checkArrowStatus() { Grid.CheckArrowStatus(); }

// Paints at once, so a held arrow shows its steps and MarkDropPlace can draw its mark over
// finished cells.
void NVGridBase::doScrollOneCell(int direction) {
    Grid.ScrollOneCell(direction);
    redraw(1, 0);
}

// White around black, so the frame shows on light and on dark colours. The outermost pixel line
// stays free for the frame of drawOneCell.
void NVGridBase::drawActiveFrame(HDC dc, const RECT& r) {
    FrameRect(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, RGB(255, 255, 255));
    FrameRect(dc, RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, RGB(0, 0, 0));
}

void NVGridBase::drawInvisibleMark(HDC dc, const RECT& r) {
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::MoveToEx(dc, r.right - 1, r.top, nullptr);
    ::LineTo(dc, r.left, r.bottom - 1);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
}

void NVGridBase::drawCutOnlyMark(HDC dc, const RECT& r) { drawInvisibleMark(dc, r); }

void NVGridBase::FillFramed(HDC dc, const RECT& r, COLORREF fill, COLORREF frame) {
    HBRUSH brush = ::CreateSolidBrush(fill);
    HPEN pen = ::CreatePen(PS_SOLID, 1, frame);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush), oldPen = ::SelectObject(dc, pen);
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

// The two marks take opposite corners: in a cell from 0 to 18 one spans 11 to 18 and the other 0
// to 7, so both fit on one cell.
RECT NVGridBase::HiddenMarkRect(const RECT& cell) { return RECT{cell.right - 7, cell.bottom - 7, cell.right, cell.bottom}; }
RECT NVGridBase::CutOnlyMarkRect(const RECT& cell) { return RECT{cell.left, cell.top, cell.left + 7, cell.top + 7}; }

// A direction has three bitmaps in a row, one for a state: direction 2 in state 1 is
// BMP_GRID_ARROWS + 7. Values outside the ranges draw nothing.
void NVGridBase::drawArrow(HDC dc, const RECT& r, int direction, int state) {
    if (direction < 0 || direction > 3 || state < 0 || state > 2) return;
    DrawResourceBitmap(dc, BMP_GRID_ARROWS + 3 * direction + state, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       true);
}

void NVGridBase::drawOneCell(HDC dc, const RECT& r, int) { FrameRect(dc, r, RGB(0, 0, 0)); }

void NVGridBase::eraseOneCell(HDC dc, const RECT& r, int) {
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
}

void NVGridBase::getNameTagString(int position, char* text, int size) {
    if (text && size > 0) std::snprintf(text, static_cast<size_t>(size), "cell_%d", position);
}

// The first and last visible positions hold the scroll arrows and not entries. Cells outside the
// area to paint are passed over.
void NVGridBase::Paint(HDC dc, bool, const TRect& area) {
    for (int p = 0; p < Grid.visible; ++p) {
        PalRect pr;
        if (!Grid.CellRect(p, pr)) continue;
        RECT r = ToRect(pr), overlap;
        if (!::IntersectRect(&overlap, &r, &area)) continue;
        if (p == 0) drawArrow(dc, r, Grid.BackDirection(), Grid.backState);
        else if (p == Grid.visible - 1) drawArrow(dc, r, Grid.ForwardDirection(), Grid.forwardState);
        else drawOneCell(dc, r, p);
    }
}

LRESULT NVGridBase::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    const UINT keys = static_cast<UINT>(wp);
    switch (msg) {
    case WM_LBUTTONDOWN: EvLButtonDown(keys, p); return 0;
    case WM_LBUTTONUP: EvLButtonUp(keys, p); return 0;
    case WM_LBUTTONDBLCLK: EvLButtonDblClk(keys, p); return 0;
    case WM_MOUSEMOVE: EvMouseMove(keys, p); return 0;
    // The cells' rectangle is cut out of the client area before filling, so the cells do not
    // flicker between erasing and painting. Returning 1 tells Windows that the background is done.
    case WM_ERASEBKGND: {
        // Cells paint themselves; only the part outside the cells is cleared.
        RECT c;
        ::GetClientRect(Handle, &c);
        HRGN outside = ::CreateRectRgnIndirect(&c);
        HRGN cells = ::CreateRectRgn(0, 0, Grid.Width(), Grid.Height());
        ::CombineRgn(outside, outside, cells, RGN_DIFF);
        ::FillRgn(reinterpret_cast<HDC>(wp), outside, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
        ::DeleteObject(cells);
        ::DeleteObject(outside);
        return 1;
    }
    default: return TFrameWindow::WindowProc(msg, wp, lp);
    }
}

void NVGridBase::EvLButtonDown(UINT, POINT) { buttonDown = 1; }

void NVGridBase::EvLButtonUp(UINT, POINT) {
    if (!buttonDown) return;
    dragging = 0;
    buttonDown = 0;
}

void NVGridBase::EvMouseMove(UINT, POINT) {
    if (buttonDown) dragging = 1;
}

// --- press, hold and drag -------------------------------------------------------------------------

bool NVGridBase::BeginPress(POINT point) {
    // Starts a press on an arrow or on a cell with an entry; on false no press has begun. The
    // capture makes the release arrive here even outside the window, and EndPress gives it back
    // with the timer. An arrow scrolls once right away, while a content cell waits for a hold or a
    // drag.
    if (!AcceptsMouse()) return false;
    int p;
    RECT r;
    if (!isPtInCell(point, p, r)) return false;
    const bool arrow = Grid.IsArrow(p);
    if (!arrow && Grid.EntryAt(p) < 0) return false;
    buttonDown = 1;
    ::SetCapture(Handle);
    timerRunning = SetTimer(static_cast<UINT_PTR>(Id), kHoldMs) != 0;
    if (!timerRunning) PressTimerFailed();
    if (p == 0) {
        backPressed = 1;
        doScrollOneCell(0);
    } else if (p == Grid.visible - 1) {
        forwardPressed = 1;
        doScrollOneCell(1);
    } else {
        dragSourcePosition = p;
        // -1 matches no position, so the first cell reached counts as new.
        lastHovered = -1;
        dragSourceEntry = Grid.EntryAt(p);
        pressPoint = point;
        pressPending = 1;
    }
    nameTagHeld = 0;
    return true;
}

void NVGridBase::TrackMove(POINT point) {
    if (!buttonDown) return;
    // With the press at (10, 10), (12, 8) is still within the threshold and (13, 10) starts the
    // drag. Once past it, pressPending is cleared, so coming back does not turn the drag into a
    // click.
    if (pressPending && std::abs(point.x - pressPoint.x) <= kDragThreshold &&
        std::abs(point.y - pressPoint.y) <= kDragThreshold)
        return;
    pressPending = 0;
    dragging = 1;
    moved = 1;
    // A held arrow repeats on the timer alone: a shaky hand must not race the bar along.
    if (!backPressed && !forwardPressed) HoldStep(&point);
}

void NVGridBase::ShowNameTagFor(int position, const RECT& cell) {
    char text[NAMETAG_MAX_TEXT + 1] = "";
    getNameTagString(position, text, sizeof text);
    if (!NameTag) {
        NameTag = createNameTagPopupWindow(this, cell, text);
        nameTagExists = NameTag != nullptr;
    } else {
        // Hidden while text, size and place change, so the new name does not appear at the old
        // cell.
        NameTag->HideTag();
        NameTag->setNameTag(text);
        POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        ::ClientToScreen(Handle, &centre);
        NameTag->movePalette(centre.x, centre.y, 1);
        ::InvalidateRect(NameTag->GetHandle(), nullptr, TRUE);
    }
    if (NameTag) NameTag->ShowTag();
}

// Shows the place a dragged entry is over. Over an arrow the grid scrolls one cell and the mark
// goes on the cell beside the arrow, as the arrow itself can take none. Over a content cell the
// mark is drawn again after a move to another cell.
void NVGridBase::MarkDropPlace(int position, const RECT& cell) {
    HDC dc = nullptr;
    RECT mark;
    if (position == 0) {
        doScrollOneCell(0);
        // The DC is fetched when there is a neighbour to mark; otherwise dc stays null and is not
        // released below.
        if (getNextVisibleCellRect(0, 1, mark) && (dc = ::GetDC(Handle))) drawOneHalfCell(dc, mark, dragSourceEntry, 1);
    } else if (position == Grid.visible - 1) {
        doScrollOneCell(1);
        if (getNextVisibleCellRect(position, 0, mark) && (dc = ::GetDC(Handle)))
            drawOneHalfCell(dc, mark, dragSourceEntry, 0);
    } else if (moved && position != lastHovered) {
        // The old mark goes with the repaint.
        RepaintCells();
        if ((dc = ::GetDC(Handle))) drawOneHalfCell(dc, cell, dragSourceEntry, 1);
    } else {
        return;
    }
    lastHovered = position;
    if (dc) ::ReleaseDC(Handle, dc);
}

void NVGridBase::DestroyNameTag() {
    delete NameTag;
    NameTag = nullptr;
    nameTagExists = 0;
}

// One step of a held press, at the point of a move or, with null, at the cursor's present place.
// The cases are tried in order: off the cells, arrow held, hold without movement, movement with
// the name tag up, and drag. So a press that has shown a tag does not become a drag of the colour,
// even when the mouse moves on.
void NVGridBase::HoldStep(const POINT* at) {
    POINT cursor;
    if (at) {
        cursor = *at;
    } else {
        ::GetCursorPos(&cursor);
        ::ScreenToClient(Handle, &cursor);
    }
    int p;
    RECT r;
    // An empty content cell is no cell at all.
    if (!isPtInCell(cursor, p, r) || (!Grid.IsArrow(p) && Grid.EntryAt(p) < 0)) {
        // Hidden, not destroyed, so that it can be shown again when the pointer comes back.
        if (nameTagHeld && NameTag) NameTag->HideTag();
    } else if (backPressed || forwardPressed) {
        const int arrow = backPressed ? 0 : Grid.visible - 1;
        const int state = backPressed ? Grid.backState : Grid.forwardState;
        // Scrolling pauses while the pointer is off the pressed arrow and goes on when it returns.
        if (p == arrow && state != GRID_ARROW_DISABLED) doScrollOneCell(backPressed ? 0 : 1);
    } else if (!dragging) {
        // Held still for a timer period: the colour's name.
        if (timerRunning) {
            nameTagHeld = 1;
            ShowNameTagFor(p, r);
        }
    } else if (nameTagHeld) {
        if (moved && p != lastHovered) {
            lastHovered = p;
            ShowNameTagFor(p, r);
        } else if (NameTag) {
            NameTag->ShowTag();
        }
    } else {
        DragOver(p, r);
    }
    // Cleared so that a later step without a move does not count as one.
    moved = 0;
}

// Ends the press and tells how it went. The arrow and the hold are tested before the drag, because
// dragging can be set in those cases too. dragging and the drag source are left for the caller to
// read; FinishRelease clears them afterwards. A second call gives NotDown.
NVGridBase::PressEnd NVGridBase::EndPress() {
    moved = 0;
    if (!buttonDown) return PressEnd::NotDown;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED during the call.
    buttonDown = 0;
    if (::GetCapture() == Handle) ::ReleaseCapture();
    if (timerRunning) KillTimer(static_cast<UINT_PTR>(Id));
    timerRunning = 0;
    pressPending = 0;
    if (backPressed || forwardPressed) {
        backPressed = forwardPressed = 0;
        return PressEnd::Arrow;
    }
    if (nameTagHeld) {
        nameTagHeld = 0;
        DestroyNameTag();
        return PressEnd::Hold;
    }
    return dragging ? PressEnd::Drag : PressEnd::Click;
}

// Belongs after EndPress and after the drag source has been used, since it resets that to -1. The
// repaint also clears a drop mark left on the cells.
void NVGridBase::FinishRelease() {
    Grid.ReleaseArrows();
    if (Handle) ::InvalidateRect(Handle, nullptr, FALSE);
    dragSourceEntry = dragSourcePosition = lastHovered = -1;
    dragging = 0;
}
