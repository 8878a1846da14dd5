// Moving the real mouse pointer in a test.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

namespace nvtest {
// Puts the pointer on a screen point and waits until the system reports it there.
// Wine moves the display's pointer only when the position it keeps changes, and it keeps whatever
// the display last reported: on a busy machine a report of an earlier move can come in late and
// set that position again, and a move to it then leaves the display's pointer where it was, to be
// read back a moment later. So the pointer is always moved off the point first: both moves reach
// the display.
inline void PointerTo(POINT p) {
    const int aside = p.x > 0 ? p.x - 1 : p.x + 1;
    ::SetCursorPos(aside, p.y);
    ::SetCursorPos(p.x, p.y);
    POINT now{};
    for (int i = 0; i < 200; ++i) {
        if (::GetCursorPos(&now) && now.x == p.x && now.y == p.y) return;
        ::Sleep(5);
    }
    ADD_FAILURE() << "the pointer stays at " << now.x << "," << now.y << ", not at " << p.x << "," << p.y;
}
}  // namespace nvtest
