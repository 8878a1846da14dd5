// What the benchmarks share besides the clock: timings of repeated runs, and a document to draw in: a view
// window of a given size, its document environment, screens and page.
#pragma once
#include "bench/benchclock.h"
#include "engine/common/common.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace bench {

struct Timing {
    double min = 0, median = 0, max = 0;
};

// Runs fn (with the run's number) so many times; GDI's queue is emptied inside each run's time.
inline Timing Time(int runs, const std::function<void(int)>& fn) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        double start = Now();
        fn(i);
        ::GdiFlush();
        t.push_back(Now() - start);
    }
    std::sort(t.begin(), t.end());
    return Timing{t.front(), t[t.size() / 2], t.back()};
}

inline const char* Verdict(double value, double aim) { return value <= aim ? "within aim" : "OVER AIM"; }

inline void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The current document of a benchmark: its view window, environment, screens and page.
struct Document {
    HWND view = nullptr;
    RECT client{};
    LocalEnv env{};
    ScreenInfo screen{}, prev{};
    double page[4] = {0, 0, 0, 0};
    RGBColor substrate{255, 255, 255};

    // False (said why) when no window can be made.
    bool Open(const char* title, int width, int height, double pageWidth, double pageHeight) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ViewProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NVBenchView";
        wc.style = CS_OWNDC;
        ::RegisterClassA(&wc);
        view = ::CreateWindowExA(0, "NVBenchView", title, WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        if (!view) {
            std::printf("no window: is a display running?\n");
            return false;
        }
        Pump();
        ::GetClientRect(view, &client);
        std::memset(&env, 0, sizeof env);
        env.docWindow = view;
        env.viewWindow = view;
        env.viewDC = env.viewDC2 = env.viewDC3 = ::GetDC(view);
        env.showColors = env.showFills = env.templateShown = 1;
        env.substrate = &substrate;
        _gLocalEnv = &env;
        page[2] = pageWidth;
        page[3] = pageHeight;
        InitScreenInfo(&screen);
        InitScreenInfo(&prev);
        screen.pageX = &page[0];
        screen.pageY = &page[1];
        screen.pageWidth = &page[2];
        screen.pageHeight = &page[3];
        screen.UpdateDrawingInfo(client);
        NVSetCurrentScreens(&screen, &prev);
        return true;
    }
    void Close() {
        DisposeOffScreenBitmap();
        ::ReleaseDC(view, env.viewDC);
        ::DestroyWindow(view);
    }

    static LRESULT CALLBACK ViewProc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            ::BeginPaint(h, &ps);
            ::EndPaint(h, &ps);
            return 0;
        }
        return ::DefWindowProcA(h, m, w, l);
    }
};

}  // namespace bench
