/*
 * Handles at most one queued message per call, so a long loop has to call it again and again.
 */
#include "engine/common/msgpump.h"

bool CheckStatus(HWND dialog) {
    MSG m;
    if (!::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) return true;
    if (m.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(m.wParam));
        return false;
    }
    if (dialog && ::IsWindow(dialog) && ::IsDialogMessageA(dialog, &m)) return true;
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
    return true;
}
