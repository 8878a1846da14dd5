#include "framework/tracking.h"

namespace {
POINT At(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }
}  // namespace

POINT NVTrackLeftButton(HWND window, POINT from, const std::function<void(POINT)>& moved) {
    ::SetCapture(window);
    POINT last = from;
    for (;;) {
        MSG m;
        if (!::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            if (m.hwnd == window && m.message == WM_LBUTTONUP) last = At(m.lParam);
            break;
        }
        if (m.message == WM_MOUSEMOVE && m.hwnd == window) {
            if (!(m.wParam & MK_LBUTTON)) break;
            last = At(m.lParam);
            moved(last);
            continue;
        }
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
    if (::GetCapture() == window) ::ReleaseCapture();
    return last;
}
