#include "tests/support/watchdog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace nvtest {
namespace {

constexpr DWORD kLookEveryMs = 100;
// After Cancel, and again after the close, before the next harder step.
constexpr DWORD kGraceMs = 3000;
// The longest test takes some ten seconds on a quiet machine; this is far past it even under load.
constexpr DWORD kTestLimitMs = 180000;

std::atomic<DWORD> gUnansweredMs{10000};

struct RunningTest {
    std::string name;
    DWORD started = 0;
    unsigned serial = 0;  // changes with every test start and end
};
std::mutex gLock;
RunningTest gTest;

RunningTest Current() {
    std::lock_guard<std::mutex> hold(gLock);
    return gTest;
}

class Listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& t) override {
        std::lock_guard<std::mutex> hold(gLock);
        gTest.name = std::string(t.test_suite_name()) + "." + t.name();
        gTest.started = ::GetTickCount();
        ++gTest.serial;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> hold(gLock);
        gTest.name.clear();
        ++gTest.serial;
    }
};

std::string ClassOf(HWND w) {
    char cls[64] = "";
    ::GetClassNameA(w, cls, sizeof cls);
    return cls;
}

// Asked of the window's own thread, which may be the stuck one: never waited on for long.
std::string TextOf(HWND w) {
    char text[512] = "";
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 500, &got))
        return "";
    text[sizeof text - 1] = 0;
    return text;
}

struct DialogTexts {
    std::string texts, buttons;
};
BOOL CALLBACK AddControlText(HWND child, LPARAM lp) {
    auto* out = reinterpret_cast<DialogTexts*>(lp);
    if (!::IsWindowVisible(child)) return TRUE;
    std::string t = TextOf(child);
    if (t.empty()) return TRUE;
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    if (ClassOf(child) == "Button") out->buttons += " [" + t + "]";
    else out->texts += " " + t;
    return TRUE;
}

// A dialog that holds its thread in a modal loop: one that waits for input over a window it disabled,
// or one with no owner at all (a task-modal box). A modeless dialog leaves its owner enabled.
bool WaitsModally(HWND w) {
    if (ClassOf(w) != "#32770" || !::IsWindowVisible(w) || !::IsWindowEnabled(w)) return false;
    HWND owner = ::GetWindow(w, GW_OWNER);
    return !owner || !::IsWindowEnabled(owner);
}

struct Windows {
    std::vector<HWND> modal, shown;
};
BOOL CALLBACK Collect(HWND w, LPARAM lp) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(w, &process);
    if (process != ::GetCurrentProcessId() || !::IsWindowVisible(w)) return TRUE;
    auto* found = reinterpret_cast<Windows*>(lp);
    found->shown.push_back(w);
    if (WaitsModally(w)) found->modal.push_back(w);
    return TRUE;
}

Windows Look() {
    Windows found;
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

void Say(const std::string& line) {
    std::fprintf(stderr, "[watchdog] %s\n", line.c_str());
    std::fflush(stderr);
}

[[noreturn]] void EndTheRun(const std::string& why) {
    Say(why);
    for (HWND w : Look().shown) Say("  open: " + ClassOf(w) + " \"" + DescribeDialog(w) + "\"");
    ::TerminateProcess(::GetCurrentProcess(), 3);
    for (;;) ::Sleep(1000);
}

struct Watched {
    DWORD since = 0;
    int stage = 0;  // 0 waiting, 1 cancelled, 2 closed
    DWORD stageAt = 0;
};

DWORD WINAPI Watch(void*) {
    std::map<HWND, Watched> watched;
    unsigned serial = 0;
    for (;;) {
        ::Sleep(kLookEveryMs);
        const RunningTest test = Current();
        // A dialog counts against the test it stays open in.
        if (test.serial != serial) watched.clear();
        serial = test.serial;
        const DWORD now = ::GetTickCount();
        const std::string who = test.name.empty() ? std::string("between the tests") : test.name;
        if (!test.name.empty() && now - test.started > kTestLimitMs)
            EndTheRun(who + " has run for " + std::to_string(kTestLimitMs / 1000) + " s: the run stops here");

        const std::vector<HWND> modal = Look().modal;
        for (auto it = watched.begin(); it != watched.end();)
            it = std::find(modal.begin(), modal.end(), it->first) == modal.end() ? watched.erase(it) : std::next(it);
        for (HWND w : modal) {
            auto seen = watched.emplace(w, Watched{now, 0, 0});
            Watched& d = seen.first->second;
            if (d.stage == 0 && now - d.since >= gUnansweredMs.load()) {
                const std::string what = "a dialog nobody answered, cancelled after " +
                                         std::to_string((now - d.since) / 1000) + " s: \"" + DescribeDialog(w) + "\"";
                Say(who + ": " + what);
                if (!test.name.empty()) ADD_FAILURE() << what;
                ::PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                d.stage = 1;
                d.stageAt = now;
            } else if (d.stage == 1 && now - d.stageAt >= kGraceMs) {
                ::PostMessageA(w, WM_CLOSE, 0, 0);
                d.stage = 2;
                d.stageAt = now;
            } else if (d.stage == 2 && now - d.stageAt >= kGraceMs) {
                EndTheRun(who + ": the dialog \"" + DescribeDialog(w) + "\" does not close: the run stops here");
            }
        }
    }
}

}  // namespace

std::string DescribeDialog(HWND dialog) {
    DialogTexts parts;
    ::EnumChildWindows(dialog, AddControlText, reinterpret_cast<LPARAM>(&parts));
    return TextOf(dialog) + ":" + parts.texts + parts.buttons;
}

DWORD SetUnansweredDialogMs(DWORD ms) { return gUnansweredMs.exchange(ms); }

void StartWatchdog() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    HANDLE t = ::CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
    if (t) ::CloseHandle(t);
}

}  // namespace nvtest
