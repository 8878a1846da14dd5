// Moving the real mouse pointer in a test.
#pragma once
#include <windows.h>

namespace nvtest {
// Puts the pointer on a screen point and waits until the system reports it there and it stays.
// Wine moves it a moment later, and the X server's motion events that follow a warp are read only
// when the thread waits for input: one of those, handled late, can put the reported pointer back
// where an earlier event had it. So input is let in between the checks, and the point set again
// until three checks in a row agree.
inline bool PointerTo(POINT p) {
    ::SetCursorPos(p.x, p.y);
    int steady = 0;
    for (int i = 0; i < 400; ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        POINT now;
        if (::GetCursorPos(&now) && now.x == p.x && now.y == p.y) {
            if (++steady == 3) return true;
        } else {
            steady = 0;
            ::SetCursorPos(p.x, p.y);
        }
    }
    return false;
}
}  // namespace nvtest
