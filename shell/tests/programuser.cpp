#include "shell/tests/programuser.h"
#include "shell/app.h"
#include "shell/docwindow.h"
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace nvtest {
namespace {

ProgramUser* gUser = nullptr;
constexpr UINT kTickMs = 15;
constexpr int kWaitTicks = 600;  // about 9 s
// A program that has had no idle moment for this long, or has not ended this long after its last
// one, is stuck; a program that is only slow, on a busy machine, still has them.
constexpr DWORD kStuckMs = 60000;
std::atomic<DWORD> gLastIdle{0};

// Ends the process when the program on the test thread is stuck: a hung test fails, it does not
// hold the run.
DWORD WINAPI Watchdog(void* event) {
    while (::WaitForSingleObject(static_cast<HANDLE>(event), 1000) == WAIT_TIMEOUT) {
        if (::GetTickCount() - gLastIdle.load() < kStuckMs) continue;
        std::fprintf(stderr, "the program did not end; the test run stops here\n");
        std::fflush(stderr);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }
    return 0;
}

BOOL CALLBACK Unmodify(HWND child, LPARAM) {
    if (auto* doc = dynamic_cast<TNVDocWindow*>(TWindow::FromHandle(child))) doc->Env.modified = 0;
    return TRUE;
}

BOOL CALLBACK FindShownDialog(HWND w, LPARAM found) {
    char cls[16] = {};
    ::GetClassNameA(w, cls, sizeof cls);
    if (std::string(cls) == "#32770" && ::IsWindowVisible(w)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool DialogOpen() {
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindShownDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND ProgramFrame() {
    return nvApp && nvApp->GetMainWindow() ? nvApp->GetMainWindow()->GetHandle() : nullptr;
}

ProgramUser::ProgramUser() { gUser = this; }

ProgramUser::~ProgramUser() {
    if (Timer) ::KillTimer(nullptr, Timer);
    if (gUser == this) gUser = nullptr;
}

ProgramUser& ProgramUser::Do(std::function<void()> step) {
    Steps.push_back({[step] {
                         step();
                         return true;
                     },
                     ""});
    return *this;
}

ProgramUser& ProgramUser::Until(std::function<bool()> step, const std::string& what) {
    Steps.push_back({std::move(step), what});
    return *this;
}

void CALLBACK ProgramUser::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (gUser) gUser->OnTick();
}

void ProgramUser::OnTick() {
    // A step may start something that runs a loop of its own, inside which the timer fires again.
    if (Finished) return;
    gLastIdle = ::GetTickCount();
    if (Busy) return;
    Busy = true;
    if (Next < Steps.size()) {
        if (Steps[Next].run()) {
            WaitedTicks = Ticks;
            Ticks = 0;
            ++Next;
        } else if (++Ticks >= kWaitTicks) {
            ADD_FAILURE() << "waited in vain: " << Steps[Next].what;
            Next = Steps.size();
        }
    }
    if (Next >= Steps.size() || ::testing::Test::HasFatalFailure()) Finish();
    Busy = false;
}

void ProgramUser::Finish() {
    if (Finished) return;
    if (ClosesItself && !::testing::Test::HasFailure()) {
        Finished = true;
        return;
    }
    HWND frame = ProgramFrame();
    if (!frame) return;
    Finished = true;
    // The drawings are thrown away: closing asks nothing.
    ::EnumChildWindows(frame, Unmodify, 0);
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
}

int ProgramUser::Run(const std::string& preferenceFile) {
    NVSetPreferenceFile(preferenceFile.c_str());
    HANDLE ended = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    gLastIdle = ::GetTickCount();
    HANDLE dog = ::CreateThread(nullptr, 0, Watchdog, ended, 0, nullptr);
    Timer = ::SetTimer(nullptr, 0, kTickMs, Tick);
    int status = NVWinMain(::GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
    ::KillTimer(nullptr, Timer);
    Timer = 0;
    ::SetEvent(ended);
    ::WaitForSingleObject(dog, INFINITE);
    ::CloseHandle(dog);
    ::CloseHandle(ended);
    NVSetPreferenceFile(nullptr);
    // What the program left in the queue is not the next test's.
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
    EXPECT_GE(Next, Steps.size()) << "the program ended before the steps had run";
    return status;
}

void PostMouse(HWND view, UINT message, int x, int y, WPARAM keys) {
    WPARAM buttons = keys;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) buttons |= MK_LBUTTON;
    ::PostMessageA(view, message, buttons, MAKELPARAM(static_cast<short>(x), static_cast<short>(y)));
}

void PostDrag(HWND view, POINT a, POINT b, WPARAM keys) {
    PostMouse(view, WM_MOUSEMOVE, a.x, a.y, keys);
    PostMouse(view, WM_LBUTTONDOWN, a.x, a.y, keys);
    int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 4 + 1;
    for (int i = 1; i <= steps; ++i)
        PostMouse(view, WM_MOUSEMOVE, a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps, keys | MK_LBUTTON);
    PostMouse(view, WM_LBUTTONUP, b.x, b.y, keys);
}

void PostClick(HWND view, POINT p, WPARAM keys) { PostDrag(view, p, p, keys); }

void PostKey(HWND window, int virtualKey) {
    UINT scan = ::MapVirtualKeyA(static_cast<UINT>(virtualKey), 0);
    ::PostMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1 | (scan << 16));
    ::PostMessageA(window, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1 | (scan << 16) | 0xC0000000u);
}

}  // namespace nvtest
