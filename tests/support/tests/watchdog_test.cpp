// The watchdog that keeps a test from sitting on a box nobody answers.
#include "tests/support/watchdog.h"
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct Watchdog : ::testing::Test {
    void SetUp() override { before = nvtest::SetUnansweredDialogMs(300); }
    void TearDown() override { nvtest::SetUnansweredDialogMs(before); }
    DWORD before = 0;
};

int gAnswer = 0;

INT_PTR CALLBACK NoHandling(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A box that nobody answers fails the test with its text, and is cancelled: the test goes on.
TEST_F(Watchdog, ABoxNobodyAnswersFailsTheTestWithItsTextAndIsCancelled) {
    gAnswer = 0;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        gAnswer = ::MessageBoxA(nullptr, "The font Brush Script is missing.", "Watched", MB_YESNO | MB_ICONWARNING),
        "Watched: The font Brush Script is missing.");
    EXPECT_EQ(gAnswer, IDCANCEL);
}

// A modeless dialog may stay open as long as the test likes: only a modal wait is nobody's.
TEST_F(Watchdog, AModelessDialogIsLeftAlone) {
    struct {
        DLGTEMPLATE t;
        WORD menu, cls, title;
    } tpl{};
    tpl.t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    tpl.t.cx = 120;
    tpl.t.cy = 40;
    HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND box = ::CreateDialogIndirectParamA(nullptr, &tpl.t, owner, NoHandling, 0);
    ASSERT_NE(box, nullptr);
    const DWORD until = ::GetTickCount() + 1500;
    while (::GetTickCount() < until) {
        MSG m;
        while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
        ::Sleep(10);
    }
    EXPECT_TRUE(::IsWindowVisible(box));
    ::DestroyWindow(box);
    ::DestroyWindow(owner);
}

}  // namespace
