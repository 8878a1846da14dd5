// Menu routing by identifier range, Close All one document at a time, the recent file that is gone
// and the failed resource-library switch.
#include "shell/appwindow.h"
#include "shell/cmdroute.h"
#include "shell/doclist.h"
#include "shell/frame.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "tests/support/dialoguser.h"
#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(CommandRoute, EveryRangeAndItsBoundaries) {
    struct Case {
        unsigned id;
        bool control, doc, debug;
        NVRoute route;
        short command, subId;
    } table[] = {
        {CMD_NEWDOC, false, true, false, NVRoute::Pending, CMD_NEWDOC, 0},
        {3000, false, true, false, NVRoute::Pending, 3000, 0},
        {3001, false, true, false, NVRoute::DocSysCommand, 0, 0},
        {3001, true, true, false, NVRoute::Framework, 0, 0},
        {0x0FFF, false, true, false, NVRoute::DocSysCommand, 0, 0},
        {0x1000, false, true, false, NVRoute::Pending, CMD_CHANGEFONT, 0x1000},
        {0x1FFF, false, true, false, NVRoute::Pending, CMD_CHANGEFONT, 0x1FFF},
        {0x2000, false, true, false, NVRoute::Pending, CMD_CHANGESIZE, 0x2000},
        {0x23EF, false, true, false, NVRoute::Pending, CMD_CHANGESIZE, 0x23EF},
        {0x23F0, false, true, false, NVRoute::RecentFile, 0, 0},
        {0x23FF, false, false, false, NVRoute::RecentFile, 0, 0},
        {0x2400, false, true, false, NVRoute::SwitchResource, 0, 0},
        {0x27FF, false, true, false, NVRoute::SwitchResource, 0x3FF, 0},
        {CMD_FILLMENU_NONE, false, true, false, NVRoute::Pending, CMD_APPLYFILL, CMD_FILLMENU_NONE},
        {CMD_FILLMENU_PATTERN_LAST, false, true, false, NVRoute::Pending, CMD_APPLYFILL, CMD_FILLMENU_PATTERN_LAST},
        {CMD_FILLMENU_PATTERN_LAST + 1, false, true, false, NVRoute::DocSysCommand, 0, 0},
        {0x5000, false, false, false, NVRoute::AppFile, 0, 0},
        {0x5FFF, false, true, false, NVRoute::AppFile, 0, 0},
        {32000, false, true, false, NVRoute::DocSysCommand, 0, 0},
        {32001, false, true, false, NVRoute::WindowMenu, 0, 0},
        {32032, false, false, false, NVRoute::WindowMenu, 0, 0},
        {32033, false, true, false, NVRoute::DocSysCommand, 0, 0},
        {SC_RESTORE, false, true, false, NVRoute::DocSysCommand, 0, 0},
        // No document (or the debug window active): commands go to the framework's own handlers.
        {CMD_SYSTEMINFO, false, false, false, NVRoute::Framework, 0, 0},
        {CMD_NEWDOC, false, false, true, NVRoute::Framework, 0, 0},
        {0x1000, false, false, false, NVRoute::Nothing, 0, 0},
        {0x1000, false, false, true, NVRoute::DebugWindow, 0, 0},
        {0x2400, false, false, false, NVRoute::Nothing, 0, 0},
        {5000, true, false, false, NVRoute::Framework, 0, 0},
    };
    for (const Case& c : table) {
        NVRouteResult r = NVClassifyCommand(c.id, c.control, c.doc, c.debug);
        EXPECT_EQ(r.route, c.route) << "id " << c.id;
        EXPECT_EQ(r.command, c.command) << "id " << c.id;
        EXPECT_EQ(r.subId, c.subId) << "id " << c.id;
    }
}

// A current document environment of our own, with a stand-in document and frame window.
struct FakeDocument : ::testing::Test {
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    HWND savedFrame = nullptr;
    HWND doc = nullptr, frame = nullptr;
    HMENU bar = nullptr, file = nullptr;
    TNVAppWindow* client = nullptr;
    int savedCount = 0;

    void SetUp() override {
        savedEnv = _gLocalEnv;
        savedFrame = gGlobalEnv->mainFrame;
        savedCount = FileMenuCount;
        doc = ::CreateWindowExA(0, "STATIC", "c:\\work\\sign.nv", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        bar = ::CreateMenu();
        file = ::CreatePopupMenu();
        ::AppendMenuA(file, MF_STRING, CMD_APP_NEWFILE, "&New");
        ::AppendMenuA(file, MF_STRING, CMD_EXIT, "E&xit");
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        frame = ::CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, bar, nullptr, nullptr);
        gGlobalEnv->mainFrame = frame;
        env.docWindow = doc;
        _gLocalEnv = &env;
        client = new TNVAppWindow();
        FileMenuCount = 2;
        Flush();
    }
    void TearDown() override {
        delete client;
        _gLocalEnv = savedEnv;
        gGlobalEnv->mainFrame = savedFrame;
        gGlobalEnv->pendingOpenKind = gGlobalEnv->openKindInProgress = 0;
        FileMenuCount = savedCount;
        ::DestroyWindow(frame);
        ::DestroyWindow(doc);
        Flush();
    }
    void Flush() {
        MSG m;
        while (frame && ::PeekMessageA(&m, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    }
    // The command posted to the frame, 0 when none.
    UINT PostedToFrame() {
        MSG m;
        return ::PeekMessageA(&m, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE) ? LOWORD(m.wParam) : 0;
    }
};

TEST_F(FakeDocument, MenuCommandsLandInTheCurrentDocument) {
    struct Case {
        UINT id;
        short pending, subId;
    } table[] = {
        {CMD_NEWDOC, CMD_NEWDOC, 0}, {2999, 2999, 0},      {3000, 3000, 0},
        {0x1000, CMD_CHANGEFONT, 0x1000}, {0x1ABC, CMD_CHANGEFONT, 0x1ABC}, {0x1FFF, CMD_CHANGEFONT, 0x1FFF},
        {0x2000, CMD_CHANGESIZE, 0x2000}, {0x23EF, CMD_CHANGESIZE, 0x23EF},
        // New and Open while a drawing is open wait until the running command has ended.
        {CMD_APP_NEWFILE, CMD_NEWDOC, 0}, {CMD_APP_OPENFILE, CMD_OPENDOC, 0}, {CMD_CLOSEALL, CMD_CLOSEDOC, 0},
        // System information and help with a drawing open are its commands too.
        {CMD_SYSTEMINFO, CMD_SYSTEMINFO, 0},
    };
    for (const Case& c : table) {
        env.pendingCommand = 0;
        env.subId = 0;
        client->EvCommand(c.id, nullptr, 0);
        EXPECT_EQ(env.pendingCommand, c.pending) << "id " << c.id;
        EXPECT_EQ(env.subId, c.subId) << "id " << c.id;
    }
    env.pendingCommand = 0;
    client->EvCommand(CMD_APP_OPENLAYOUT, nullptr, 0);
    EXPECT_EQ(env.pendingCommand, CMD_OPENDOC);
    EXPECT_EQ(gGlobalEnv->pendingOpenKind, OPEN_KIND_LAYOUT_TEMPLATE);
    EXPECT_EQ(gGlobalEnv->openKindInProgress, OPEN_KIND_LAYOUT_TEMPLATE);
}

TEST_F(FakeDocument, CloseAllClosesOneDocumentAtATimeThroughItsOwnCommand) {
    client->EvCommand(CMD_CLOSEALL, nullptr, 0);
    // Nothing is destroyed inside the menu command: the document closes through its close command.
    EXPECT_TRUE(::IsWindow(doc));
    EXPECT_EQ(env.pendingCommand, CMD_CLOSEDOC);
    EXPECT_EQ(gCloseAllTarget, doc);
    EXPECT_EQ(PostedToFrame(), 0u);

    // Once that document has gone, the next step comes as a command of its own.
    NVCloseAllContinue(doc);
    EXPECT_EQ(PostedToFrame(), CMD_CLOSEALL);
    EXPECT_EQ(gCloseAllTarget, nullptr);

    // A refused close leaves the document open: no step follows, and a later close of it by hand
    // does not take the others with it.
    env.pendingCommand = 0;
    client->EvCommand(CMD_CLOSEALL, nullptr, 0);
    client->EvCommand(CMD_CUTTOCLIPBOARD, nullptr, 0);
    NVCloseAllContinue(doc);
    EXPECT_EQ(PostedToFrame(), 0u);
}

TEST_F(FakeDocument, WithoutADocumentNothingIsQueued) {
    _gLocalEnv = nullptr;
    for (UINT id : {UINT(CMD_NEWDOC), 0x1000u, 0x2000u, 3000u}) client->EvCommand(id, nullptr, 0);
    EXPECT_EQ(env.pendingCommand, 0);
    _gLocalEnv = &env;
}

TEST_F(FakeDocument, ACancelledLayoutTemplateOpenIsNotShownAgain) {
    _gLocalEnv = nullptr;
    nvtest::DialogUser user;  // the open dialog, cancelled
    user.Then("Open Drawing", [](HWND d) { nvtest::Press(d, IDCANCEL); });
    client->EvCommand(CMD_APP_OPENLAYOUT, nullptr, 0);
    // The main loop opens while the pending open kind is set: it must be clear after one dialog.
    EXPECT_EQ(gGlobalEnv->pendingOpenKind, 0);
    EXPECT_EQ(gGlobalEnv->openKindInProgress, 0);
    _gLocalEnv = &env;
}

TEST_F(FakeDocument, ARecentFileThatIsGoneIsReportedAndRemoved) {
    RecentList* saved = gRecentList;
    RecentList list("");
    gRecentList = &list;
    const char* gone = "c:\\no\\such\\folder\\gone.nv";
    NVResetRecentCounter();
    NVAddRecentFile(file, list, gone, 3);
    ASSERT_EQ(::GetMenuItemCount(file), 4);  // own items, separator, the recent file

    NVMessageRecorder rec;
    client->EvCommand(CMD_RECENT_FIRST, nullptr, 0);
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_NE(rec.Seen[0].text.find(gone), std::string::npos) << rec.Seen[0].text;
    EXPECT_EQ(::GetMenuItemCount(file), 2) << "the entry and its separator stay";
    EXPECT_EQ(list.Count(), 0);
    gRecentList = saved;
}

TEST_F(FakeDocument, AFailedLibrarySwitchSaysSoAndEndsTheProgram) {
    NVMessageRecorder rec;
    client->EvCommand(CMD_RESLIB_FIRST + 0x3FE, nullptr, 0);  // no such library
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_EQ(PostedToFrame(), CMD_ENDPROGRAM);
}

}  // namespace
