/*
 * Runs a private message loop for a drag, with the mouse captured so that moves outside the window
 * still arrive.
 */
#include "framework/tracking.h"
#include "framework/window.h"

namespace {
// Coordinates are signed: left of the window, 0xFFFB must read as -5, not 65531.
POINT At(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }
}  // namespace

POINT NVTrackLeftButton(HWND window, POINT from, const std::function<void(POINT)>& moved) {
    ::SetCapture(window);
    POINT last = from;
    MSG m;
    while (NVNextDragMessage(&m)) {
        if (m.message == WM_MOUSEMOVE && m.hwnd == window) {
            if (!(m.wParam & MK_LBUTTON)) break;
            last = At(m.lParam);
            moved(last);
            continue;
        }
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
    if (m.message == WM_LBUTTONUP && m.hwnd == window) last = At(m.lParam);
    if (::GetCapture() == window) ::ReleaseCapture();
    return last;
}
