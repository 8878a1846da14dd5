// Moving the real mouse pointer in a test.
#pragma once
#include <windows.h>

namespace nvtest {
// Puts the pointer on a screen point and waits until the system reports it there (Wine moves it a
// moment later).
inline void PointerTo(POINT p) {
    ::SetCursorPos(p.x, p.y);
    for (int i = 0; i < 200; ++i) {
        POINT now;
        if (::GetCursorPos(&now) && now.x == p.x && now.y == p.y) return;
        ::Sleep(5);
    }
}
}  // namespace nvtest
