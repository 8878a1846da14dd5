// Moving the real mouse pointer in a test.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

namespace nvtest {
// Puts the pointer on a screen point and waits until the system reports it there and it stays.
// Under Wine the position is kept twice: by the server, which every report of the display's pointer
// sets, and by the display itself, which is asked once the server's position is a moment (a tenth of
// a second) old. The motion events that follow a warp are read only when a thread waits for input,
// ours or another program's (the desktop's): one of them, handled late on a busy machine, puts the
// reported pointer back where an earlier event had it. So input is let in between the checks, the
// point is set again whenever it reads wrong, and it is reached only once it has read right for longer
// than that moment, the last reading being the display's. A move to the position the server holds
// already would not reach the display: the point is set again from one pixel aside.
inline bool PointerTo(POINT p) {
    constexpr DWORD kSteadyMs = 150;
    ::SetCursorPos(p.x, p.y);
    POINT now{};
    DWORD steadySince = 0;
    bool steady = false;
    for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < 5000;) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        const bool there = ::GetCursorPos(&now) && now.x == p.x && now.y == p.y;
        if (there && !steady) steadySince = ::GetTickCount();
        steady = there;
        if (steady && ::GetTickCount() - steadySince >= kSteadyMs) return true;
        if (!there) {
            ::SetCursorPos(p.x > 0 ? p.x - 1 : p.x + 1, p.y);
            ::SetCursorPos(p.x, p.y);
        }
    }
    ADD_FAILURE() << "the pointer stays at " << now.x << "," << now.y << ", not at " << p.x << "," << p.y;
    return false;
}
}  // namespace nvtest
