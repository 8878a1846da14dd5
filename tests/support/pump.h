// Handles every message waiting on the calling thread, as a message loop would, and returns.
#pragma once
#include <windows.h>

namespace nvtest {
inline void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}
}  // namespace nvtest
