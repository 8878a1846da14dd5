/*
 * Draws and runs one square button of a tool palette, standing for a single tool or for a group of
 * child tools. A press sends its command at once or, with BF_ARM_AND_DRAG, only arms the button:
 * the release then sends the tool, while a drag opens a fly-out and hands the mouse over to it.
 * The fly-out reports back through EvCommand, which deletes it and updates the active child, the
 * face or the tear-off palette. Armed, Alternate and FirstMovePending carry a press from one mouse
 * handler to the next.
 */
#include "palettes/toolpalette.h"
#include "palettes/paletteenv.h"
#include "engine/common/common.h"
#include <windowsx.h>
#include <cstdlib>

// The result says that the bitmap loaded and a memory context was made, not that the copy worked.
// Without stretch the bitmap keeps its own scale, and w and h only limit the area copied.
bool DrawResourceBitmap(HDC dc, int id, int x, int y, int w, int h, bool stretch) {
    HBITMAP bmp = ::LoadBitmapA(GetResHInstance(), MAKEINTRESOURCEA(id));
    if (!bmp) return false;
    HDC mem = ::CreateCompatibleDC(dc);
    if (mem) {
        // The previous object must go back before the clean-up, because GDI does not delete a
        // bitmap that is still selected into a context.
        HGDIOBJ old = ::SelectObject(mem, bmp);
        if (stretch) {
            BITMAP info{};
            ::GetObjectA(bmp, sizeof info, &info);
            ::StretchBlt(dc, x, y, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        } else {
            ::BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
        }
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    ::DeleteObject(bmp);
    return mem != nullptr;
}

BitmapButton::BitmapButton(TWindow* palette, int id, HWND hwnd, int x, int y, const tagBmpBtnContents& c)
    : Id(id), Flags(c.flags), Owner(dynamic_cast<BitmapToolPalette*>(palette)), OwnerHandle(hwnd),
      ShowChosenTool(c.showChosenTool) {
    Reposition(x, y);
    if (!HasChildren()) {
        NormalImage = c.normalImage;
        PressedImage = c.pressedImage;
        return;
    }
    InitChildContents(c.child);
    TakeChildImages(ActiveIndex);
    // PF_SIZE_BOX decides whether a tear-off palette exists. BF_HAS_TEAR_OFF in Flags decides
    // separately whether a drag may tear it off, and EvCommand asks for both.
    if (!(ChildPaletteFlags & PF_SIZE_BOX)) return;
    // The tear-off palette: the same child tools as plain buttons.
    std::vector<tagButtonList> list(ChildIds.size());
    for (size_t i = 0; i < list.size(); ++i) {
        list[i] = {};
        list[i].id = ChildIds[i];
        list[i].contents.normalImage = ChildImages[i].normalImage;
        list[i].contents.pressedImage = ChildImages[i].pressedImage;
    }
    tagButtonDimension dim{Rows, Columns, 0};
    TearOff = new BitmapToolPalette(palette, this, nullptr, hwnd, TearOffId, TearOffOrigin.x, TearOffOrigin.y,
                                    ChildPaletteFlags, static_cast<int>(list.size()), list.data(),
                                    (ChildPaletteFlags & PF_STARTS_VISIBLE) ? 1 : 0, dim, 3);
    // The tear-off shows the same tool as this button from the start.
    TearOff->SetActiveIndex(ActiveIndex);
}

BitmapButton::~BitmapButton() {
    DeletePopupMenu();
    delete TearOff;
}

// Bad values are replaced here: a negative count or a null array gives no children, the grid has
// at least one row and column, and an active index outside the list becomes 0. With count 3, an
// activeIndex of 5 selects child 0.
void BitmapButton::InitChildContents(const tagHasChild& child) {
    int n = child.count < 0 ? 0 : child.count;
    if (!child.ids || !child.images) n = 0;
    ChildIds.assign(child.ids, child.ids + n);
    ChildImages.assign(child.images, child.images + n);
    Rows = child.rows < 1 ? 1 : child.rows;
    Columns = child.columns < 1 ? 1 : child.columns;
    TearOffOrigin = {child.x, child.y};
    ChildPaletteFlags = child.paletteFlags;
    ActiveIndex = child.activeIndex >= 0 && child.activeIndex < n ? child.activeIndex : 0;
    TearOffId = child.paletteId;
}

void BitmapButton::TakeChildImages(int index) {
    if (index < 0 || index >= GetChildCount()) return;
    NormalImage = ChildImages[index].normalImage;
    PressedImage = ChildImages[index].pressedImage;
}

HWND BitmapButton::PaletteHandle() const { return Owner ? Owner->GetHandle() : nullptr; }

void BitmapButton::Reposition(int x, int y) {
    Origin = {x, y};
    Rect = {x, y, x + PAL_CELL, y + PAL_CELL};
}

void BitmapButton::Draw(HDC dc) const {
    // The image is a full cell in size but starts one pixel in, so it runs over the right and
    // bottom border. The frame is therefore drawn after it, with a null brush to leave the image
    // showing.
    DrawResourceBitmap(dc, State == 1 ? PressedImage : NormalImage, Origin.x + 1, Origin.y + 1, PAL_CELL, PAL_CELL);
    HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, Rect.left, Rect.top, Rect.right, Rect.bottom);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
    if (HasChildren()) const_cast<BitmapButton*>(this)->drawSubPaletteAttention(dc);
}

void BitmapButton::Paint(HDC dc, PAINTSTRUCT&) { Draw(dc); }

void BitmapButton::drawSubPaletteAttention(HDC dc) {
    POINT tri[3] = {{Rect.right - 6, Rect.top + 3}, {Rect.right - 3, Rect.top + 3}, {Rect.right - 3, Rect.top + 6}};
    HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    ::Polygon(dc, tri, 3);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, pen);
}

// A state other than 0 or 1 keeps the current one, so such a call only repaints. The tear-off
// palette is told as well, to keep its active button in step.
void BitmapButton::display(int state) {
    if (state == 0 || state == 1) State = state;
    if (HWND h = PaletteHandle()) {
        HDC dc = ::GetDC(h);
        if (dc) {
            Draw(dc);
            ::ReleaseDC(h, dc);
        }
    }
    if (TearOff) TearOff->HilightActiveButton(ActiveIndex, State);
}

// Where a tear-off palette exists, its active button gives the answer and not ActiveIndex.
int BitmapButton::GetActiveChildID() const {
    if (!HasChildren()) return Id;
    if (TearOff) return TearOff->GetActiveButtonID();
    return GetChildID(ActiveIndex);
}

bool BitmapButton::IsIDInOurCList(int id) const {
    if (!HasChildren()) return id == Id;
    for (int c : ChildIds)
        if (c == id) return true;
    return false;
}

// Changes the face but draws nothing, so the caller has to repaint. An id that is not in the list
// leaves the button as it was.
void BitmapButton::UpdateBitmapByID(int id) {
    if (!HasChildren() || !ShowChosenTool || GetChildID(ActiveIndex) == id) return;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (ChildIds[i] == id) {
            ActiveIndex = i;
            TakeChildImages(i);
            return;
        }
    }
}

void BitmapButton::SendCommand(int command, bool alternate) const {
    HWND h = PaletteHandle();
    if (!h) return;
    // An alternate command travels as the negative id in the high word: 120 becomes -120, which is
    // 0xFF88. The low word holds this button's Id even when the command is a child's.
    const short code = static_cast<short>(alternate ? -command : command);
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id), static_cast<WORD>(code)), 0);
}

void BitmapButton::EvLButtonDown(UINT modKeys, POINT point) {
    FirstMovePending = true;
    if (modKeys & MK_CONTROL) Alternate = true;
    // A second press within the double-click time makes this an alternate press; the palette's class
    // has no double-click style, so it arrives as another WM_LBUTTONDOWN.
    if (HWND h = PaletteHandle()) {
        // The unsigned difference of tick counts stays right when the counter wraps. A release
        // does not end this wait; a second press, a move of more than 2 pixels or the time running
        // out does.
        const DWORD start = ::GetTickCount();
        const DWORD wait = ::GetDoubleClickTime();
        for (DWORD gone = 0; gone < wait; gone = ::GetTickCount() - start) {
            MSG m;
            if (::PeekMessageA(&m, h, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
                // The second press only arms the button; EvLButtonUp sends the command.
                Alternate = true;
                Armed = true;
                return;
            }
            // The move is only looked at and stays in the queue, so that EvMouseMove still gets it
            // and can start the drag.
            if (::PeekMessageA(&m, h, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE)) {
                const int dx = GET_X_LPARAM(m.lParam) - point.x, dy = GET_Y_LPARAM(m.lParam) - point.y;
                if (std::abs(dx) > 2 || std::abs(dy) > 2) break;
            }
            // Sleeps for at most 10 ms and never past the end: with 500 ms to wait and 495 gone,
            // the slice is 5. New input ends it early.
            DWORD slice = wait - gone < 10 ? wait - gone : 10;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT);
        }
    }
    PressPoint = point;
    // No command yet, since the press may still turn into a drag that picks another child.
    if (Flags & BF_ARM_AND_DRAG) {
        Armed = true;
        return;
    }
    if (IsToggle()) display(State == 1 ? 0 : 1);
    else display(1);
    // Copied and cleared before the send: SendMessage returns only after the command has been
    // handled, and the handler should find the press finished. Armed stays false on this path, so
    // the release sends nothing more.
    const bool alternate = Alternate;
    Alternate = false;
    SendCommand(Id, alternate);
}

void BitmapButton::EvLButtonUp(UINT modKeys, POINT) {
    if (!Armed) return;
    if (modKeys == MK_CONTROL) Alternate = true;
    display(1);
    // A button with children sends its active child's id, though the message still carries the
    // button's own Id. The flags are reset before the send, as in EvLButtonDown.
    const int command = HasChildren() ? GetChildID(ActiveIndex) : Id;
    const bool alternate = Alternate;
    Armed = false;
    Alternate = false;
    SendCommand(command, alternate);
}

void BitmapButton::EvMouseMove(UINT, POINT point) {
    Alternate = false;
    if (!Armed) return;
    if (FirstMovePending) {
        // Small jitter does not count as a drag. After a press at (10,10), a move to (12,11) is
        // ignored and one to (13,10) goes on; from then on the distance is not tested again.
        if (std::abs(point.x - PressPoint.x) <= 2 && std::abs(point.y - PressPoint.y) <= 2) return;
        FirstMovePending = false;
    }
    if (!(Flags & BF_ARM_AND_DRAG)) return;
    HWND palette = PaletteHandle();
    if (!palette) return;
    if (!PopupMenu) {
        // A popup window is placed in screen coordinates, so the button's corner is converted
        // first; the fly-out opens 30 pixels right of it and 10 below.
        POINT at = Origin;
        ::ClientToScreen(palette, &at);
        std::vector<tagMenuList> list(ChildIds.size());
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = {ChildIds[i], ChildImages[i].normalImage, ChildImages[i].pressedImage};
        tagButtonDimension dim{Rows, Columns, 0};
        PopupMenu = new BitmapPopupMenu(Owner, this, nullptr, palette, at.x + 30, at.y + 10,
                                        (Flags & BF_HAS_TEAR_OFF) ? 1 : 0, static_cast<int>(list.size()),
                                        list.data(), dim);
        if (!PopupMenu->Create()) DeletePopupMenu();
        else ::ShowWindow(PopupMenu->GetHandle(), SW_SHOWNOACTIVATE);
    }
    // If the fly-out could not be created the button stays armed, so a release still sends the
    // active tool.
    if (!PopupMenu) return;
    Armed = false;
    HWND fly = PopupMenu->GetHandle();
    // The fly-out gets a posted button press at the same spot in its own coordinates, and by
    // handling it takes the capture and carries on the drag. The point may be negative there; the
    // WORD casts keep the bits, and the receiver reads them back as signed.
    POINT q = point;
    ::MapWindowPoints(palette, fly, &q, 1);
    ::PostMessageA(palette, WM_ACTIVATE, WA_INACTIVE, 0);
    ::PostMessageA(fly, WM_ACTIVATE, WA_ACTIVE, 0);
    ::PostMessageA(fly, WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(q.x), static_cast<WORD>(q.y)));
}

// The member is cleared before the delete, so that anything reached during the destruction finds
// no fly-out.
void BitmapButton::DeletePopupMenu() {
    BitmapPopupMenu* p = PopupMenu;
    PopupMenu = nullptr;
    delete p;
}

// The meaning of a and b depends on the code: rows and columns for PN_REARRANGED, child index and
// signed tool id for a choice, y and then x for PN_TEAR_OFF. Known codes end by activating the
// main frame unless it is modal; an unknown code returns without that.
void BitmapButton::EvCommand(int code, int a, int b) {
    switch (code) {
    case PN_CLOSED:
        if (TearOff) TearOff->Show(SW_HIDE, 1);
        break;
    case PN_REARRANGED:
        // The next fly-out is built from these, so it takes the new shape.
        Rows = a < 1 ? 1 : a;
        Columns = b < 1 ? 1 : b;
        break;
    case PN_TOOL:
        break;
    case PN_TEAROFF_CHOICE:
    case PN_FLYOUT_CHOICE:
        DeletePopupMenu();
        // An index that names no child tool is no choice.
        if (a >= 0 && a < GetChildCount()) {
            // The choice is remembered even when ShowChosenTool is off; only the face then stays
            // the same. It is stored before the command goes out, so the handler already sees the
            // new child.
            ActiveIndex = a;
            if (ShowChosenTool) {
                TakeChildImages(a);
                display(1);
            }
            if (HWND h = PaletteHandle())
                ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id), static_cast<WORD>(static_cast<short>(b))), 0);
        }
        break;
    case PN_TEAR_OFF:
        DeletePopupMenu();
        if ((Flags & BF_HAS_TEAR_OFF) && TearOff) {
            TearOff->MovePalette(b, a);
            TearOff->Show(SW_SHOWNORMAL, 1);
        }
        break;
    case PN_NO_CHOICE:
        DeletePopupMenu();
        break;
    default:
        return;
    }
    NVActivateUnlessModal(PaletteMainFrame());
}
