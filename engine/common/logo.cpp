// The start-up logo window.
#include "engine/common/startup.h"
#include "engine/common/calltrace.h"
#include "engine/common/resmodule.h"
#include <cstring>

namespace {
const char kLogoClass[] = "NVStartupLogo";
HWND gLogo = nullptr;
// Kept outside the window procedure because each repaint draws the current text again.
char gProgress[256] = "";

// Draws the title in the upper two thirds and the progress text below it; other messages get the
// default handling.
LRESULT CALLBACK LogoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT r;
        ::GetClientRect(hwnd, &r);
        ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetBkMode(dc, TRANSPARENT);
        HFONT title = ::CreateFontA(-36, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                                    VARIABLE_PITCH | FF_SWISS, "Arial");
        HGDIOBJ old = ::SelectObject(dc, title);
        RECT top = r;
        // A client height of 210 puts the border at 140; the progress text then has 70 pixels less
        // the 16 of bottom margin.
        top.bottom = r.bottom * 2 / 3;
        ::SetTextColor(dc, RGB(0, 64, 128));
        ::DrawTextA(dc, "Norvane-Studio", -1, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        RECT bottom = r;
        bottom.top = top.bottom;
        bottom.bottom -= 16;
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::DrawTextA(dc, gProgress, -1, &bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(dc, old);
        ::DeleteObject(title);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}
}  // namespace

void ShowStartUpLogo(int showCommand) {
    NVTraceCall("ShowStartUpLogo");
    // One logo at a time: a second call while it is up changes nothing.
    if (gLogo) return;
    // A program started hidden or minimised shows no logo, and later progress messages then do
    // nothing.
    if (showCommand == SW_HIDE || showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
        showCommand == SW_SHOWMINNOACTIVE)
        return;
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // The class stays registered after the logo is destroyed, so it is registered only when the
    // lookup fails.
    if (!::GetClassInfoA(inst, kLogoClass, &wc)) {
        wc.lpfnWndProc = LogoProc;
        wc.hInstance = inst;
        wc.hCursor = ::LoadCursorA(nullptr, IDC_WAIT);
        wc.lpszClassName = kLogoClass;
        if (!::RegisterClassA(&wc)) return;
    }
    const int w = 420, h = 220;
    // Centred on the primary screen: a width of 1920 gives x = (1920 - 420) / 2 = 750.
    int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    // Cleared before the window exists, so its first paint cannot show text from an earlier logo.
    gProgress[0] = '\0';
    gLogo = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kLogoClass, "", WS_POPUP | WS_BORDER, x, y, w, h,
                              nullptr, nullptr, inst, nullptr);
    if (!gLogo) return;
    ::ShowWindow(gLogo, SW_SHOWNOACTIVATE);
    ::UpdateWindow(gLogo);
}

// UpdateWindow paints at once, without a message loop, so the text appears even while start-up
// work keeps the thread busy. An id without a string blanks the line.
void ShowProgressMessage(int stringId) {
    NVTraceCall("ShowProgressMessage");
    if (!gLogo) return;
    if (!GetResString(stringId, gProgress, sizeof gProgress)) gProgress[0] = '\0';
    ::InvalidateRect(gLogo, nullptr, TRUE);
    ::UpdateWindow(gLogo);
}

void DisposeStartupLogo() {
    NVTraceCall("DisposeStartupLogo");
    if (gLogo) ::DestroyWindow(gLogo);
    // Cleared so that later calls see no logo and ShowStartUpLogo can make a new one.
    gLogo = nullptr;
}

HWND NVGetStartupLogo() { return gLogo; }

void MySleep(int ms) {
    // Sleep handles no messages, so a pending repaint is done first.
    if (gLogo) ::UpdateWindow(gLogo);
    if (ms > 0) ::Sleep(static_cast<DWORD>(ms));
}
