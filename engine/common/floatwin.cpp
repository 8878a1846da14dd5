/*
 * Draws and moves small floating popups with their own border and header strip in place of a
 * system caption, and builds the command box and the coordinate readout on them. Attr holds
 * position and size: constructors and setPaletteSize write it, and WM_WINDOWPOSCHANGED copies back
 * what the system settled on. From it assignHeaderArea derives the stored rectangles that painting
 * and mouse clicks use, so it must run after a change of size, border or header style. The derived
 * constructors replace the base's size and then call it.
 */
#include "engine/common/floatwin.h"
#include "engine/common/resmodule.h"
#include "engine/common/screen.h"
#include "engine/common/units.h"
#include "engine/resources/cmdids.h"
#include "framework/module.h"
#include <windowsx.h>
#include <cstdio>

namespace {
const int kHeader = 12;
const int kCloseBoxBitmap = 3001;  // the palettes' close box
const int kToolCommand = 0xfffb;   // WM_COMMAND to the owner: run the command in the notification code
}  // namespace

// --- floating frame -------------------------------------------------------------------------------

NV_FloatFrame::NV_FloatFrame(TWindow* parent, const char* title, HWND ownerHandle, int id, int x, int y,
                             int frameStyle, int sizingType, int visible, int border, TModule* module)
    : TFrameWindow(parent, title, nullptr, module), headerStyle(static_cast<short>(frameStyle)),
      borderWidth(border < 0 ? 0 : border), Id(id), OwnerHandle(ownerHandle), SizingType(sizingType),
      Visible(visible ? 1 : 0) {
    Attr.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (Visible ? WS_VISIBLE : 0);
    Attr.X = x;
    Attr.Y = y;
    // The smallest size that holds the border, one pixel of gap on each side and the header:
    // border 1 with a top header gives 4 by 16. Derived classes put their own size over it.
    Attr.W = 2 * borderWidth + 2 + (hasHeader() && sideHeader() ? kHeader : 0);
    Attr.H = 2 * borderWidth + 2 + (hasHeader() && !sideHeader() ? kHeader : 0);
}

void NV_FloatFrame::GetWindowClass(WNDCLASSEXA& wc) {
    TFrameWindow::GetWindowClass(wc);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
    // The edges are drawn inside the client area: a window that changes size paints itself whole, or
    // the old bottom edge stays across it.
    wc.style |= CS_HREDRAW | CS_VREDRAW;
}

// The flag is recorded even before a window exists. With remember 0 the frame can be hidden for a
// while and isShown still tells what was wanted.
void NV_FloatFrame::show(int command, int remember) {
    if (remember) Visible = command != SW_HIDE ? 1 : 0;
    if (!Handle) return;
    ::ShowWindow(Handle, command == SW_SHOW ? SW_SHOWNOACTIVATE : command);
}

void NV_FloatFrame::getPaletteSize(int& x, int& y, int& width, int& height) const {
    x = Attr.X;
    y = Attr.Y;
    width = Attr.W;
    height = Attr.H;
}

void NV_FloatFrame::setPaletteSize(int x, int y, int width, int height) {
    Attr.X = x;
    Attr.Y = y;
    Attr.W = width < 1 ? 1 : width;
    Attr.H = height < 1 ? 1 : height;
    assignHeaderArea();
    if (Handle) ::MoveWindow(Handle, Attr.X, Attr.Y, Attr.W, Attr.H, TRUE);
}

void NV_FloatFrame::assignHeaderArea() {
    HeaderArea = CloseBox = RECT{};
    if (!hasHeader()) return;
    const int b = borderWidth;
    if (sideHeader()) HeaderArea = {b, b, b + kHeader, Attr.H - b};
    else HeaderArea = {b, b, Attr.W - b, b + kHeader};
    if (headerStyle & FF_CLOSE_BOX) CloseBox = {b, b, b + kHeader, b + kHeader};
}

void NV_FloatFrame::getClientBeginPosition(int& x, int& y) const {
    // The extra pixel is the gap counted in the constructor: border 1 and a side header put the
    // content at 14, 2.
    x = borderWidth + 1;
    y = borderWidth + 1;
    if (!hasHeader()) return;
    if (sideHeader()) x += kHeader;
    else y += kHeader;
}

void NV_FloatFrame::copyBmpToScreen(HDC dc, int bitmapId, const RECT& r) {
    HBITMAP bmp = ::LoadBitmapA(GetResHInstance(), MAKEINTRESOURCEA(bitmapId));
    if (!bmp) return;
    if (HDC mem = ::CreateCompatibleDC(dc)) {
        BITMAP info{};
        ::GetObjectA(bmp, sizeof info, &info);
        // The previously selected bitmap goes back before the cleanup, since a bitmap can't be
        // deleted while a DC holds it.
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    ::DeleteObject(bmp);
}

// The frame is hidden and its flag cleared before the owner hears of it. Posting lets the mouse
// handler finish first; the high word of the WPARAM carries the command, the LPARAM the frame's
// Id.
void NV_FloatFrame::processCloseBox() {
    show(SW_HIDE, 1);
    if (CloseCommand && OwnerHandle)
        ::PostMessageA(OwnerHandle, WM_COMMAND, MAKEWPARAM(kToolCommand, CloseCommand), Id);
}

void NV_FloatFrame::Paint(HDC dc, bool, const TRect&) {
    RECT client;
    ::GetClientRect(Handle, &client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    RECT edge = client;
    for (int i = 0; i < borderWidth; ++i) {
        ::DrawEdge(dc, &edge, i == 0 ? BDR_RAISEDOUTER : BDR_RAISEDINNER, BF_RECT);
        ::InflateRect(&edge, -1, -1);
    }
    if (!hasHeader()) return;
    HBRUSH caption = ::CreateSolidBrush(::GetSysColor(COLOR_INACTIVECAPTION));
    ::FillRect(dc, &HeaderArea, caption);
    ::DeleteObject(caption);
    if (headerStyle & FF_CLOSE_BOX) copyBmpToScreen(dc, kCloseBoxBitmap, CloseBox);
}

void NV_FloatFrame::EvLButtonDown(UINT, POINT p) {
    if (!hasHeader() || !::PtInRect(&HeaderArea, p)) return;
    // Tested before the move, because the close box lies inside the header area and a click on it
    // would otherwise start a drag.
    if ((headerStyle & FF_CLOSE_BOX) && ::PtInRect(&CloseBox, p)) {
        processCloseBox();
        return;
    }
    // The system's own move loop takes over, as if a caption had been dragged; it wants the point
    // in screen coordinates.
    POINT s = p;
    ::ClientToScreen(Handle, &s);
    ::SendMessageA(Handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(static_cast<WORD>(s.x), static_cast<WORD>(s.y)));
}

LRESULT NV_FloatFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // A click leaves the frame active (see stacking.h).
        if (NVIsFloating(Handle)) return MA_NOACTIVATE;
        break;
    case WM_LBUTTONDOWN:
        EvLButtonDown(static_cast<UINT>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // A floating frame stays on the screen.
        auto& pos = *reinterpret_cast<WINDOWPOS*>(lp);
        if (!(pos.flags & SWP_NOMOVE) && !(::GetWindowLongA(Handle, GWL_STYLE) & WS_CHILD)) {
            const int w = (pos.flags & SWP_NOSIZE) ? Attr.W : pos.cx, h = (pos.flags & SWP_NOSIZE) ? Attr.H : pos.cy;
            const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
            // Right and bottom come first, left and top last, so a frame larger than the screen
            // shows its top left corner. On a 1024-pixel screen a 325-wide frame moved to x 900
            // lands at 699.
            if (pos.x + w > sw) pos.x = sw - w;
            if (pos.y + h > sh) pos.y = sh - h;
            if (pos.x < 0) pos.x = 0;
            if (pos.y < 0) pos.y = 0;
        }
        return TFrameWindow::WindowProc(msg, wp, lp);
    }
    case WM_WINDOWPOSCHANGED: {
        const auto& pos = *reinterpret_cast<const WINDOWPOS*>(lp);
        if (!(pos.flags & SWP_NOMOVE)) Attr.X = pos.x, Attr.Y = pos.y;
        if (!(pos.flags & SWP_NOSIZE)) Attr.W = pos.cx, Attr.H = pos.cy;
        assignHeaderArea();
        // Passing this on matters: default handling turns it into WM_SIZE, which the command box
        // needs to place its text field.
        return TFrameWindow::WindowProc(msg, wp, lp);
    }
    default:
        break;
    }
    return TFrameWindow::WindowProc(msg, wp, lp);
}

// --- command information box ----------------------------------------------------------------------

NV_SizeableCmdInfo::NV_SizeableCmdInfo(TWindow* parent, const char* title, HWND ownerHandle, int id, int x, int y,
                                       int width, int height, int frameStyle, int visible, int, int, TModule* module)
    : NV_FloatFrame(parent, title, ownerHandle, id, x, y, frameStyle, 0, visible, 1, module) {
    Attr.W = width < 1 ? 1 : width;
    Attr.H = height < 1 ? 1 : height;
    CloseCommand = CMD_TOGGLEINFOBOX;  // the information box's toggle
    assignHeaderArea();
}

void NV_SizeableCmdInfo::SetupWindow() {
    NV_FloatFrame::SetupWindow();
    Text = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0, 0, 1, 1, Handle,
                             nullptr, TModule::ProgramInstance(), nullptr);
    if (Text) ::SendMessageA(Text, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
    // A WM_SIZE that came before the field existed had no effect in PlaceText, so the field gets
    // its first real size here.
    PlaceText();
}

// Fits the field inside the content area with a small margin. With border 1, a top header and a
// client area of 200 by 40, it lands at 4, 16 and measures 192 by 20.
void NV_SizeableCmdInfo::PlaceText() {
    if (!Text) return;
    int x, y;
    getClientBeginPosition(x, y);
    RECT c;
    ::GetClientRect(Handle, &c);
    ::MoveWindow(Text, x + 2, y + 2, (c.right - borderWidth - 3) - (x + 2), (c.bottom - borderWidth - 3) - (y + 2), TRUE);
}

void NV_SizeableCmdInfo::SetText(const char* text) {
    if (Text) ::SetWindowTextA(Text, text ? text : "");
}

std::string NV_SizeableCmdInfo::GetText() const {
    if (!Text) return {};
    char buf[512] = "";
    ::GetWindowTextA(Text, buf, sizeof buf);
    return buf;
}

// The field's handle leads to its box through the parent window, so no pointer is stored with the
// field. If no box is found, messages go to default handling.
LRESULT CALLBACK NV_SizeableCmdInfo::TextProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* box = dynamic_cast<NV_SizeableCmdInfo*>(TWindow::FromHandle(::GetParent(hwnd)));
    WNDPROC prev = box ? box->TextPrevProc : nullptr;
    if (msg == WM_SETFOCUS && box && box->OwnerHandle) {
        ::SetFocus(box->OwnerHandle);
        return 0;
    }
    return prev ? ::CallWindowProcA(prev, hwnd, msg, wp, lp) : ::DefWindowProcA(hwnd, msg, wp, lp);
}

void NV_SizeableCmdInfo::subClassMe() {
    // A second call must do nothing: it would save TextProc itself as the previous procedure, and
    // a forwarded message would then call it again without end.
    if (!Text || TextPrevProc) return;
    TextPrevProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(Text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NV_SizeableCmdInfo::TextProc)));
}

bool NV_SizeableCmdInfo::getInfoBoxArea(RECT& r) const {
    if (!Handle) return false;
    ::GetWindowRect(Handle, &r);
    // GetParent gives the owner for a popup, so WS_CHILD decides: only a docked box is converted,
    // a floating one keeps screen coordinates. The 2 maps the rectangle's two corners.
    if (HWND parent = ::GetParent(Handle); parent && (::GetWindowLongA(Handle, GWL_STYLE) & WS_CHILD))
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return true;
}

LRESULT NV_SizeableCmdInfo::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = NV_FloatFrame::WindowProc(msg, wp, lp);
    if (msg == WM_SIZE) PlaceText();
    // A window gets WM_DESTROY before its children are destroyed, so the field still exists and
    // receives its last messages through its own procedure.
    if (msg == WM_DESTROY && Text && TextPrevProc) {
        ::SetWindowLongPtrA(Text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TextPrevProc));
        TextPrevProc = nullptr;
    }
    return r;
}

// --- coordinate readout ---------------------------------------------------------------------------

TNVReadout::TNVReadout(TWindow* frame, int id, int x, int y, int status, int v1, int v2, TModule* module)
    : NV_FloatFrame(frame, nullptr, frame ? frame->GetHandle() : nullptr, id, x, y,
                    FF_HEADER | FF_SIDE_HEADER | (v1 ? FF_CLOSE_BOX : 0), 0, 0, v2, module),
      Status(status) {
    Attr.W = 325;
    Attr.H = 24;
    CloseCommand = CMD_TOGGLEREADOUT;  // the readout's toggle
    assignHeaderArea();
}

bool TNVReadout::CreateReadouts() { return Create(); }

void TNVReadout::SetReadout(int kind, double a, double b) {
    Kind = kind;
    A = a;
    B = b;
    if (Handle) ::InvalidateRect(Handle, nullptr, TRUE);
}

// The value is copied now; a later change to the record shows only after another call. A null
// record shows 0.
void TNVReadout::SetReadout(int kind, void* record) {
    SetReadout(kind, record ? *static_cast<const double*>(record) : 0.0, 0.0);
}

std::string TNVReadout::GetReadoutText() const {
    // Lengths come in drawing units and are shown in the current drawing unit.
    const short unit = GetUnitType();
    // The factor applies to lengths only; angles, percents and entries are shown as given. With
    // factor 2.54, 2 decimals and unit name cm, a size of 10 by 4 reads "W: 25.40 cm   H: 10.16
    // cm".
    const double f = GetUnitFactor();
    const int d = GetDecimalPoint();
    const char* u = GetUnitName(unit);
    char buf[128];
    switch (Kind) {
    case READOUT_SIZE: std::snprintf(buf, sizeof buf, "W: %.*f %s   H: %.*f %s", d, A * f, u, d, B * f, u); break;
    case READOUT_DISTANCE: std::snprintf(buf, sizeof buf, "D: %.*f %s   A: %.2f", d, A * f, u, B); break;
    case READOUT_SCALE: std::snprintf(buf, sizeof buf, "H: %.1f%%   V: %.1f%%", A, B); break;
    case READOUT_ENTRY: std::snprintf(buf, sizeof buf, "R: %.3f", A); break;
    default: std::snprintf(buf, sizeof buf, "X: %.*f %s   Y: %.*f %s", d, A * f, u, d, B * f, u); break;
    }
    return buf;
}

void TNVReadout::getReadoutDimension(int& x, int& y, int& status, int& width, int& height) const {
    getPaletteSize(x, y, width, height);
    status = Status;
}

void TNVReadout::setReadoutDimension(int x, int y, int status, int width, int height) {
    Status = status;
    setPaletteSize(x, y, width, height);
}

void TNVReadout::Paint(HDC dc, bool erase, const TRect& rect) {
    NV_FloatFrame::Paint(dc, erase, rect);
    int x, y;
    getClientBeginPosition(x, y);
    RECT c;
    ::GetClientRect(Handle, &c);
    // With border 1 and the side header, the default 325 by 24 window gives a text area from 18, 2
    // to 323, 22.
    RECT text{x + 4, y, c.right - borderWidth - 1, c.bottom - borderWidth - 1};
    HGDIOBJ font = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    const std::string s = GetReadoutText();
    ::DrawTextA(dc, s.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, font);
}
