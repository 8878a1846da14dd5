/*
 * Shows the child tools of a button as a grid that pops up during a drag and lives for that one
 * drag. The button posts it a press, which starts tracking and takes the capture; moves then
 * highlight the tool under the pointer or, well outside, draw a tear-off frame on the screen. The
 * release sends the owner one of three notifications: a choice, a tear-off or no choice. The owner
 * deletes the window in answer, so the notification has to be the last thing done.
 */
#include "palettes/toolpalette.h"
#include <windowsx.h>

// Rows and columns are at least 1 because CellRect divides by Columns. The entries are copied, so
// the caller's list may go once the constructor returns.
BitmapPopupMenu::BitmapPopupMenu(TWindow* parent, BitmapButton* owner, const char* title, HWND paletteHandle,
                                 int x, int y, int tearOffAllowed, int count, const tagMenuList* list,
                                 const tagButtonDimension& dimension)
    : TFrameWindow(parent, title), Owner(owner), PaletteHandle(paletteHandle),
      Rows(dimension.rows < 1 ? 1 : dimension.rows), Columns(dimension.columns < 1 ? 1 : dimension.columns),
      TearOffAllowed(tearOffAllowed != 0) {
    if (count > PAL_MAX_BUTTONS) count = PAL_MAX_BUTTONS;
    if (list && count > 0) Entries.assign(list, list + count);
    PalSize s = CalculateMenuWindowSize(Rows, Columns);
    Width = s.width;
    Height = s.height;
    Client = {0, 0, Width, Height};
    // The pointer must leave this wider rectangle, 30 pixels beyond the client area on each side,
    // before a tear-off frame appears.
    Margin = {-30, -30, Width + 30, Height + 30};
    // Shown without taking the activation (the caller shows it): the fly-out works through the capture.
    Attr.Style = WS_POPUP | WS_BORDER;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = Width;
    Attr.H = Height;
}

void BitmapPopupMenu::GetWindowClass(WNDCLASSEXA& wc) {
    TFrameWindow::GetWindowClass(wc);
    // CS_SAVEBITS lets Windows keep the screen image behind this short-lived window and put it
    // back when it closes.
    wc.style = CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
}

// Cells fill row by row, one pixel in from the edge. With 3 columns, index 5 is column 2 of row 1.
// The index is not checked here.
RECT BitmapPopupMenu::CellRect(int index) const {
    const int x = 1 + (index % Columns) * PAL_CELL;
    const int y = 1 + (index / Columns) * PAL_CELL;
    return {x, y, x + PAL_CELL, y + PAL_CELL};
}

void BitmapPopupMenu::EvPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle, &ps);
    Paint(dc, ps);
    ::EndPaint(Handle, &ps);
}

void BitmapPopupMenu::Paint(HDC dc, PAINTSTRUCT&) {
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(dc, Client.left, Client.top, Client.right, Client.bottom);
    ::SelectObject(dc, brush);
    for (int i = 0; i < GetCount(); ++i) {
        RECT r = CellRect(i);
        DrawResourceBitmap(dc, Entries[i].normalImage, r.left + 1, r.top + 1, PAL_CELL, PAL_CELL);
        DrawButtonBorder(dc, r);
    }
}

void BitmapPopupMenu::DrawButtonBorder(HDC dc, const RECT& r) {
    HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    int mode = ::SetROP2(dc, R2_COPYPEN);
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SetROP2(dc, mode);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
}

// An index of -1 means no cell and is ignored, so the mouse handlers can pass Hilited without a
// test. It draws directly, outside a paint message, and redraws the border that the image runs
// over.
void BitmapPopupMenu::HiliteBmpButton(int index, int state) {
    if (index < 0 || index >= GetCount() || !Handle) return;
    if (state != 1) state = 0;
    HDC dc = ::GetDC(Handle);
    if (!dc) return;
    RECT r = CellRect(index);
    DrawResourceBitmap(dc, state ? Entries[index].pressedImage : Entries[index].normalImage, r.left + 1, r.top + 1,
                       PAL_CELL, PAL_CELL);
    DrawButtonBorder(dc, r);
    ::ReleaseDC(Handle, dc);
}

int BitmapPopupMenu::PointToBtnIndex(int x, int y) const {
    // The leading :: reaches the free function; the bare name would find this method.
    return ::PointToBtnIndex(x, y, Rows, Columns, GetCount());
}

void BitmapPopupMenu::DrawTearOffFrame(int x, int y) {
    HDC dc = ::GetDC(nullptr);
    if (!dc) return;
    HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    // R2_NOT inverts the screen pixels, so drawing the same frame a second time erases it. Every
    // frame drawn must be drawn again at the same centre before it moves or ends.
    int mode = ::SetROP2(dc, R2_NOT);
    ::Rectangle(dc, x - Width / 2, y - Height / 2, x + Width / 2, y + Height / 2);
    ::SetROP2(dc, mode);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
    ::ReleaseDC(nullptr, dc);
}

void BitmapPopupMenu::EvLButtonDown(UINT, POINT point) {
    Tracking = true;
    ::SetCapture(Handle);
    // A move is posted at once so that the cell under the pointer lights up without waiting for
    // the mouse to move.
    PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void BitmapPopupMenu::EvMouseMove(UINT, POINT point) {
    if (!Tracking) return;
    if (::PtInRect(&Client, point)) {
        Inside = true;
        const int index = PointToBtnIndex(point.x, point.y);
        if (index != Hilited) {
            HiliteBmpButton(Hilited, 0);
            HiliteBmpButton(index, 1);
            Hilited = index;
        }
        return;
    }
    // Between the client edge and the margin nothing is highlighted and no frame shows, so a
    // release there is no choice. At x = Width + 20 the pointer is still in that band; at Width +
    // 30 the frame appears, since PtInRect leaves out the right edge.
    if (TearOffAllowed) {
        if (Inside) {
            Inside = false;
            HiliteBmpButton(Hilited, 0);
            Hilited = -1;
        }
        if (!::PtInRect(&Margin, point)) {
            POINT s = point;
            ::ClientToScreen(Handle, &s);
            // The old frame is erased at its stored centre before the new one is drawn.
            // FrameCentre is in screen coordinates, because the frame is drawn on the screen and
            // not in this window.
            if (FrameShown) DrawTearOffFrame(FrameCentre.x, FrameCentre.y);
            else FrameShown = true;
            DrawTearOffFrame(s.x, s.y);
            FrameCentre = s;
        } else if (FrameShown) {
            DrawTearOffFrame(FrameCentre.x, FrameCentre.y);
            FrameShown = false;
        }
        return;
    }
    Inside = false;
    HiliteBmpButton(Hilited, 0);
    Hilited = -1;
}

void BitmapPopupMenu::EvLButtonUp(UINT modKeys, POINT) {
    Tracking = false;
    ::ReleaseCapture();
    // The owner deletes this fly-out when it takes the notification: nothing of it is touched after.
    BitmapButton* owner = Owner;
    if (Inside && Hilited >= 0 && Hilited < GetCount()) {
        const int index = Hilited;
        // With Ctrl held the id is negated, which marks the alternate command for the button.
        const int command = (modKeys & MK_CONTROL) ? -Entries[index].id : Entries[index].id;
        if (owner) owner->EvCommand(PN_FLYOUT_CHOICE, index, command);
        return;
    }
    if (TearOffAllowed && FrameShown) {
        // The frame is not part of this window, so deleting the window would leave it on the
        // screen; it is erased first.
        DrawTearOffFrame(FrameCentre.x, FrameCentre.y);
        FrameShown = false;
        // Centre to top left corner: with centre (400,300), Width 92 and Height 62, this gives x
        // 354 and y 269. EvCommand takes y before x.
        const int x = FrameCentre.x - Width / 2, y = FrameCentre.y - Height / 2;
        if (owner) owner->EvCommand(PN_TEAR_OFF, y, x);
        return;
    }
    // Sent even though nothing was picked, because the owner deletes the fly-out only on a
    // notification.
    if (owner) owner->EvCommand(PN_NO_CHOICE, 0, 0);
}

LRESULT BitmapPopupMenu::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Under capture the pointer can be left of or above the window, so the coordinates are read as
    // signed values.
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // A click must not activate the fly-out, which is shown without activation too.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        EvLButtonDown(static_cast<UINT>(wp), p);
        return 0;
    case WM_LBUTTONUP:
        EvLButtonUp(static_cast<UINT>(wp), p);
        return 0;
    case WM_MOUSEMOVE:
        EvMouseMove(static_cast<UINT>(wp), p);
        return 0;
    default:
        return TFrameWindow::WindowProc(msg, wp, lp);
    }
}
