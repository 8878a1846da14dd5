// The main loop's waiting and the document-activation message.
#include "shell/app.h"
#include "shell/docwalk.h"
#include "shell/msgloop.h"
#include "shell/doclist.h"
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Runs the application's message fetch on a thread of its own, so the test thread can measure how
// it waits. The thread writes the atomics while the test reads them; threadId tells the test where
// to post.
struct IdleThread {
    TNorvaneApp* app;
    std::atomic<bool> ready{false};
    std::atomic<bool> gotMessage{false};
    std::atomic<int> idlePasses{0};
    DWORD threadId = 0;

    static DWORD WINAPI Run(void* p) {
        auto* t = static_cast<IdleThread*>(p);
        MSG m;
        ::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
        // A message posted to a thread that has no queue is lost, so the test may go on only after
        // the peek above has made one.
        t->ready = true;
        while (!t->gotMessage) {
            // A fetch without a message counts as one idle pass. A message other than WM_APP + 5
            // leaves gotMessage false and the loop goes round again.
            if (t->app->NextMessage(m)) t->gotMessage = m.message == WM_APP + 5;
            else ++t->idlePasses;
        }
        return 0;
    }
};

// Adds kernel and user time, the time the thread really ran; time spent asleep in a wait does not
// show here.
ULONGLONG ThreadCpuMs(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    ::GetThreadTimes(thread, &created, &exited, &kernel, &user);
    // FILETIME counts units of 100 ns, so 10000 of them make a millisecond: 156250 units give 15,
    // the rest being dropped.
    auto ms = [](const FILETIME& f) { return ((ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000; };
    return ms(kernel) + ms(user);
}

TEST(MainLoop, SleepsWithoutProcessorTimeUntilAMessageArrives) {
    TNorvaneApp app("idle", ::GetModuleHandleA(nullptr), nullptr, "", SW_HIDE);
    IdleThread t{&app};
    HANDLE thread = ::CreateThread(nullptr, 0, IdleThread::Run, &t, 0, &t.threadId);
    ASSERT_NE(thread, nullptr);
    while (!t.ready) ::Sleep(10);
    ::Sleep(600);
    // One pass is allowed, for the idle work done before the loop settles into waiting. A polling
    // loop would pass many times in the 600 ms.
    EXPECT_LE(t.idlePasses.load(), 1) << "the loop idled more than once with no message";
    EXPECT_LT(ThreadCpuMs(thread), 100u) << "waiting used the processor";
    EXPECT_FALSE(t.gotMessage);

    ::PostThreadMessageA(t.threadId, WM_APP + 5, 0, 0);
    // The thread ends only by leaving Run, which needs WM_APP + 5 to have come through
    // NextMessage.
    EXPECT_EQ(::WaitForSingleObject(thread, 5000), WAIT_OBJECT_0) << "the wait did not end on a message";
    EXPECT_TRUE(t.gotMessage);
    ::CloseHandle(thread);
}

struct OwnWindows : ::testing::Test {
    HWND frame = nullptr, other = nullptr;
    HWND savedFrame = nullptr;
    void SetUp() override {
        frame = ::CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        other = ::CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The environment is global and outlives the fixture, so its own frame is kept here for
        // TearDown to put back.
        savedFrame = gGlobalEnv->mainFrame;
        gGlobalEnv->mainFrame = frame;
        MSG m;
        // An activation left in this thread's queue by an earlier test would be taken for the one
        // posted here, so the queue is emptied of them first.
        while (::PeekMessageA(&m, nullptr, NV_MSG_DOC_ACTIVATION, NV_MSG_DOC_ACTIVATION, PM_REMOVE)) {}
    }
    // The saved frame goes back before the windows are destroyed, so the global never names a dead
    // window.
    void TearDown() override {
        gGlobalEnv->mainFrame = savedFrame;
        ::DestroyWindow(frame);
        ::DestroyWindow(other);
    }
};

TEST_F(OwnWindows, TheActivationMessageGoesToTheProgramsFrameOnlyAndCanBeHeldBack) {
    // The second window is only the message's payload, in lParam; the message itself must go to
    // mainFrame.
    NVPostActivation(1, reinterpret_cast<LPARAM>(other));
    MSG m;
    // The peek looks at messages for that window alone and removes nothing, so the flush below
    // still finds the activation.
    EXPECT_FALSE(::PeekMessageA(&m, other, NV_MSG_DOC_ACTIVATION, NV_MSG_DOC_ACTIVATION, PM_NOREMOVE));
    ASSERT_TRUE(FlushNVActiveMsg(&m));
    EXPECT_EQ(m.hwnd, frame);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(other));
    EXPECT_FALSE(FlushNVActiveMsg(&m)) << "one copy per activation";

    // Posts the held message back; the next flush must return it with the same frame and lParam.
    PostNVActiveMsg(&m);
    MSG again;
    ASSERT_TRUE(FlushNVActiveMsg(&again));
    EXPECT_EQ(again.hwnd, frame);
    EXPECT_EQ(again.lParam, m.lParam);
}

}  // namespace

namespace {
TEST(MainLoop, TheCommandLineNamesOneDrawingQuotedOrNot) {
    EXPECT_EQ(NVCommandLinePath(""), "");
    EXPECT_EQ(NVCommandLinePath("   "), "");
    EXPECT_EQ(NVCommandLinePath("C:\\signs\\shop.nv"), "C:\\signs\\shop.nv");
    // The outer blanks and the quotes go, while the blanks inside the quoted path stay.
    EXPECT_EQ(NVCommandLinePath(" \"C:\\my signs\\shop front.nv\" "), "C:\\my signs\\shop front.nv");
}
}  // namespace

namespace {
// Collects the ids in menu order, not in number order, so the caller sorts them before searching.
void EnabledItems(HMENU menu, std::vector<UINT>& out) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // An item that opens a submenu is not recorded itself; its items are looked at instead,
        // even if the item is greyed.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            EnabledItems(sub, out);
            continue;
        }
        UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (!(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) out.push_back(::GetMenuItemID(menu, i));
    }
}

TEST(MainLoop, WithoutADocumentOnlyTheApplicationsOwnItemsAndRecentFilesStayEnabled) {
    HMENU bar = CreateNVMenu();
    ASSERT_NE(bar, nullptr);
    // The window takes the menu bar, so destroying the window at the end destroys the bar too.
    HWND frame = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, bar, nullptr, nullptr);
    HMENU file = ::GetSubMenu(bar, 0);
    int savedCount = FileMenuCount;
    // Set before the recent files are appended, so the separator and the two names lie beyond the
    // counted items. The count is global and is put back at the end.
    FileMenuCount = ::GetMenuItemCount(file);
    ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(file, MF_STRING | MF_GRAYED, 9200, "c:\\signs\\one.nv");
    ::AppendMenuA(file, MF_STRING | MF_GRAYED, 9201, "c:\\signs\\two.nv");

    // Both names went in greyed, so if they come out enabled this call did it.
    NVUpdateMenuBar(frame);
    std::vector<UINT> enabled;
    EnabledItems(bar, enabled);
    std::sort(enabled.begin(), enabled.end());
    // In number order, for the search below.
    std::vector<UINT> allowed = {CMD_PLOTTERSETUP,    CMD_RESERVED206,      CMD_RECONNECT,     CMD_SYSTEMINFO,
                                 CMD_RECENT_FIRST, CMD_RECENT_FIRST + 1, CMD_APP_NEWFILE, CMD_APP_OPENFILE,
                                 CMD_APP_ABOUTINFO,   CMD_APP_NORVAHELP,    CMD_APP_HELPFORHELP, CMD_EXIT};
    // Checks one direction: nothing outside the list is enabled. The loop after it checks the
    // other, but for five ids only; the rest of the list may be enabled or greyed.
    for (UINT id : enabled) EXPECT_TRUE(std::binary_search(allowed.begin(), allowed.end(), id)) << id << " is enabled";
    for (UINT id : {CMD_APP_NEWFILE, CMD_APP_OPENFILE, CMD_EXIT, CMD_RECENT_FIRST, CMD_RECENT_FIRST + 1})
        EXPECT_TRUE(std::binary_search(enabled.begin(), enabled.end(), id)) << id << " is greyed";
    FileMenuCount = savedCount;
    ::DestroyWindow(frame);
}
}  // namespace
