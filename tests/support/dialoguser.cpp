/*
 * Answers modal dialogs from within the thread that shows them, and finds dialogs of another
 * process by caption. A timer keeps ticking while a dialog runs its own message loop; a tick looks
 * for the dialog that the next queued step names and runs the step on it. Steps are taken in the
 * order they were added. Once none is left, a dialog that stays open is cancelled, so a test does
 * not hang on it.
 */
#include "tests/support/dialoguser.h"
#include "tests/support/watchdog.h"
#include <cstdio>
#include <cstring>

namespace nvtest {
namespace {

DialogUser* gUser = nullptr;
constexpr UINT kTickMs = 15;
constexpr int kCancelAfterTicks = 200;  // about 3 s without a step for an open dialog

struct Found {
    const std::string* caption;
    HWND dialog;
};

BOOL CALLBACK FindDialog(HWND w, LPARAM lp) {
    auto* f = reinterpret_cast<Found*>(lp);
    char cls[16] = {};
    ::GetClassNameA(w, cls, sizeof cls);
    // "#32770" is the system's window class for dialogs. A dialog that waits on a modal one of its
    // own is disabled, so skipping disabled windows leads to the inner one.
    if (std::string(cls) != "#32770" || !::IsWindowVisible(w) || !::IsWindowEnabled(w)) return TRUE;
    char title[128] = {};
    ::GetWindowTextA(w, title, sizeof title);
    if (f->caption && !f->caption->empty() && *f->caption != title) return TRUE;
    f->dialog = w;
    return FALSE;
}

HWND FindOpenDialog(const std::string* caption) {
    Found f{caption, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&f));
    return f.dialog;
}

}  // namespace

DialogUser::DialogUser() {
    gUser = this;
    // With no window given, the system picks the timer's id, which the destructor needs to stop
    // it. Ticks arrive only while this thread dispatches messages.
    Timer = ::SetTimer(nullptr, 0, kTickMs, Tick);
}

DialogUser::~DialogUser() {
    ::KillTimer(nullptr, Timer);
    // A DialogUser made later may have taken the pointer over; it must keep it.
    if (gUser == this) gUser = nullptr;
}

DialogUser& DialogUser::Then(const std::string& caption, std::function<void(HWND)> step) {
    Steps.push_back({caption, std::move(step)});
    return *this;
}

void CALLBACK DialogUser::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (gUser) gUser->OnTick();
}

void DialogUser::OnTick() {
    if (Next < Steps.size()) {
        HWND dialog = FindOpenDialog(&Steps[Next].caption);
        // While a step still waits for its dialog, the tick ends here and the idle count below
        // does not run.
        if (!dialog) return;
        char title[128] = {};
        ::GetWindowTextA(dialog, title, sizeof title);
        Worked.push_back(title);
        // Taken before the step runs: a step may open a further modal dialog, inside which this
        // timer goes on with the next step.
        Step& step = Steps[Next++];
        IdleTicks = 0;
        step.run(dialog);
        return;
    }
    HWND stray = FindOpenDialog(nullptr);
    if (!stray) {
        IdleTicks = 0;
        return;
    }
    if (++IdleTicks >= kCancelAfterTicks) {
        ++Cancelled;
        IdleTicks = 0;
        std::fprintf(stderr, "a dialog no step answers, cancelled: \"%s\"\n", DescribeDialog(stray).c_str());
        ::PostMessageA(stray, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

void SetText(HWND dialog, int id, const char* text) { ::SetDlgItemTextA(dialog, id, text); }

std::string Text(HWND dialog, int id) {
    char buf[256] = {};
    ::GetDlgItemTextA(dialog, id, buf, sizeof buf);
    return buf;
}

// Posted, not sent: the call returns before the dialog has acted on the button.
void Press(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

bool IsShown(HWND dialog, int id) {
    HWND item = ::GetDlgItem(dialog, id);
    // Reads the control's own style bit, which IsWindowVisible would combine with the state of its
    // parents.
    return item && (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace nvtest

namespace nvtest {
namespace {
struct DialogSearch {
    DWORD process, thread;
    const char* caption;
    HWND found;
};
BOOL CALLBACK LookAt(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<DialogSearch*>(lp);
    DWORD process = 0;
    DWORD thread = ::GetWindowThreadProcessId(w, &process);
    char cls[16] = "", text[128] = "";
    ::GetClassNameA(w, cls, sizeof cls);
    ::GetWindowTextA(w, text, sizeof text);
    if (process == s->process && (!s->thread || thread == s->thread) && !std::strcmp(cls, "#32770") &&
        ::IsWindowVisible(w) && !std::strcmp(text, s->caption)) {
        s->found = w;
        return FALSE;
    }
    // A Wine desktop or an owner keeps dialogs among the top-level windows; children are not searched.
    return TRUE;
}
}  // namespace

// A thread of 0 matches any thread of the process. It looks before it sleeps, so ms = 0 still
// looks once and ms = 200 looks five times; null means no match appeared.
HWND WaitForDialogOf(DWORD process, DWORD thread, const char* caption, int ms) {
    for (int waited = 0; waited <= ms; waited += 50) {
        DialogSearch s{process, thread, caption, nullptr};
        ::EnumWindows(LookAt, reinterpret_cast<LPARAM>(&s));
        if (s.found) return s.found;
        ::Sleep(50);
    }
    return nullptr;
}
}  // namespace nvtest
