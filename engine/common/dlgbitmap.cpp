/*
 * Paints resource bitmaps and small marks into a caller's device context, and scales design pixels
 * by the screen's dots per inch. The context stays the caller's; the bitmap and memory context
 * made for one call are released in it.
 */
#include "engine/common/dlgbitmap.h"
#include <algorithm>

int DisplayDialogBitMap(HINSTANCE instance, HDC dc, int id, const RECT* rect, int mode) {
    if (!instance || !dc || !rect) return 0;
    HBITMAP bmp = ::LoadBitmapA(instance, MAKEINTRESOURCEA(id));
    if (!bmp) return 0;
    BITMAP info{};
    ::GetObjectA(bmp, sizeof info, &info);
    HDC mem = ::CreateCompatibleDC(dc);
    // The old object is kept so it can be selected back before the deletes: a bitmap still
    // selected into a context cannot be deleted.
    HGDIOBJ old = ::SelectObject(mem, bmp);
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    BOOL ok;
    if (mode == 1) {
        int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
        ok = ::StretchBlt(dc, rect->left, rect->top, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SetStretchBltMode(dc, oldMode);
    } else {
        ok = ::BitBlt(dc, rect->left, rect->top, std::min<int>(w, info.bmWidth), std::min<int>(h, info.bmHeight),
                      mem, 0, 0, SRCCOPY);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(bmp);
    return ok ? 1 : 0;
}

namespace {
// The screen's pixels to the inch, across and down.
int ScreenDpi(int index) {
    HDC screen = ::GetDC(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen, index) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}
constexpr int kDotHalf = 3;
}  // namespace

// At 144 dots per inch, 10 design pixels give 10 * 144 / 96 = 15.
int xDeviceToDlgUnit(int n) { return ::MulDiv(n, ScreenDpi(LOGPIXELSX), 96); }
int yDeviceToDlgUnit(int n) { return ::MulDiv(n, ScreenDpi(LOGPIXELSY), 96); }

void SetDlgUnitPt(POINT* p, int x, int y) {
    if (!p) return;
    p->x = xDeviceToDlgUnit(x);
    p->y = yDeviceToDlgUnit(y);
}

void DrawAttentionDot(HDC dc, int x, int y) {
    // Rectangle leaves out its right and bottom edges, so the added 1 makes the mark 7 pixels
    // wide, centred on x.
    if (dc) ::Rectangle(dc, x - kDotHalf, y - kDotHalf, x + kDotHalf + 1, y + kDotHalf + 1);
}
