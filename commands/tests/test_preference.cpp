// The preferences command: the dialog edits the settings in place, only OK writes them, and the
// command always ends done.
#include "commands/handlers.h"
#include "engine/editing/editing.h"
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

// Works the dialog as a user would, from a timer that fires inside its modal loop.
std::function<void(HWND)> gUser;

// Enumeration callback: lp carries the address of the caller's HWND. Returning FALSE stops the
// search at the first match, and a hidden window is passed over, so the dialog is not driven
// before it is shown.
BOOL CALLBACK FindTitle(HWND w, LPARAM lp) {
    char title[64] = {};
    ::GetWindowTextA(w, title, sizeof title);
    if (std::string(title) == "Preferences" && ::IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

// Null means that no visible window of this thread has the title yet; OnTimer then waits for its
// next tick.
HWND FindPreferenceDialog() {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindTitle, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Until the dialog is up, the early return leaves the timer running, so it tries again. Once
// found, the timer is killed first, so the user's actions run only once.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindPreferenceDialog();
    if (!dialog || !gUser) return;
    ::KillTimer(nullptr, id);
    // The actions are moved out and gUser is emptied before they run. A moved-from std::function
    // has no guaranteed state, and Run reads an empty gUser as proof that the dialog appeared.
    auto user = std::move(gUser);
    gUser = nullptr;
    user(dialog);
}

// SendMessage returns only after the dialog has handled the click, so a test can press a second
// button straight afterwards.
void Press(HWND dialog, int button) { ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

class PreferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = LocalEnv{};
        env.docWindow = reinterpret_cast<HWND>(1);
        env.showFills = 1;
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
        screen = **_gDrawScreen;
        (*_gDrawScreen)->drawingUnit = NV_UNIT_INCH;
        (*_gDrawScreen)->gridX = 1.0;
    }
    void TearDown() override {
        **_gDrawScreen = screen;
        // env is a member of the fixture, so the global must stop pointing to it before the
        // fixture is destroyed.
        _gLocalEnv = savedEnv;
    }
    // Runs the command with the user's actions; the status it leaves.
    short Run(std::function<void(HWND)> user) {
        gUser = std::move(user);
        // With no window, SetTimer ignores the id passed in and returns a new one, which is needed
        // to kill the timer if the dialog never showed.
        UINT_PTR timer = ::SetTimer(nullptr, 0, 20, OnTimer);
        FuncStatus st{-3, 0, 0, 0};
        EXPECT_EQ(HF_Preference(&st, nullptr), 1);
        ::KillTimer(nullptr, timer);
        EXPECT_FALSE(gUser) << "the dialog was shown";
        return st.status;
    }
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    ScreenInfo screen{};
    NVMessageRecorder messages;
};

TEST_F(PreferenceTest, OkWritesTheEditedSettings) {
    short status = Run([](HWND d) {
        ::SetDlgItemTextA(d, IDC_PREF_GRIDX, "2.5");
        ::CheckDlgButton(d, IDC_PREF_SHOWFILLS, BST_UNCHECKED);
        Press(d, IDOK);
    });
    EXPECT_EQ(status, FS_DONE);
    EXPECT_DOUBLE_EQ((*_gDrawScreen)->gridX, 2.5);
    EXPECT_EQ(env.showFills, 0);
}

TEST_F(PreferenceTest, CancelChangesNothing) {
    short status = Run([](HWND d) {
        ::SetDlgItemTextA(d, IDC_PREF_GRIDX, "2.5");
        ::CheckDlgButton(d, IDC_PREF_SHOWFILLS, BST_UNCHECKED);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(status, FS_DONE);
    EXPECT_DOUBLE_EQ((*_gDrawScreen)->gridX, 1.0);
    EXPECT_EQ(env.showFills, 1);
}

TEST_F(PreferenceTest, InvalidValueIsRefusedAndNothingWritten) {
    struct { int id; const char* text; } cases[] = {
        {IDC_PREF_GRIDX, "0"}, {IDC_PREF_SNAPY, "-1"}, {IDC_PREF_GRIDY, "abc"},
    };
    for (auto& c : cases) {
        messages.Seen.clear();
        static int control;
        static const char* text;
        control = c.id;
        text = c.text;
        Run([](HWND d) {
            ::CheckDlgButton(d, IDC_PREF_SHOWFILLS, BST_UNCHECKED);
            ::SetDlgItemTextA(d, control, text);
            Press(d, IDOK);   // refused: the dialog stays
            // Cancel ends the modal loop that the refused OK left running; without it Run would
            // not return.
            Press(d, IDCANCEL);
        });
        ASSERT_EQ(messages.Seen.size(), 1u) << c.text;
        EXPECT_EQ(messages.Seen[0].number, 41) << "invalid size";
        EXPECT_EQ(env.showFills, 1) << "a refused OK writes nothing";
        EXPECT_DOUBLE_EQ((*_gDrawScreen)->gridX, 1.0);
    }
}

TEST(Unavailable, CommandsAndDialogsNotBuiltSaySoAndDoNothing) {
    NVMessageRecorder messages;
    FuncStatus st{-1, 0, 0, 0};
    HF_GinsuCut(&st, nullptr);
    EXPECT_EQ(st.status, FS_CANCELLED);
    EXPECT_EQ(HDH_Trapping(nullptr), 0);
    ASSERT_EQ(messages.Seen.size(), 2u);
    for (auto& m : messages.Seen) EXPECT_EQ(m.text, "This command is not available yet.");
}

}  // namespace
