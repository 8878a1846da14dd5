// Start-up and shutdown: the order of the engine calls, the single instance, the question when the
// output queue program runs, the message queue request and the font menus.
#include "shell/app.h"
#include "shell/frame.h"
#include "engine/common/common.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Handed to the engine's trace sink as its data pointer. The calls stay in the order they arrive,
// so a test can check what was started and what was not.
struct Trace {
    std::vector<std::string> calls;
    HWND frame = nullptr;
};

// The sink receives an untyped pointer, so NVSetCallTraceSink must be given this function together
// with a Trace, as the cast relies on it. WM_CLOSE is posted rather than sent, so the traced step
// returns before the frame handles it.
void Record(const char* name, void* data) {
    auto* t = static_cast<Trace*>(data);
    t->calls.push_back(name);
    // The last step of the instance's start-up: the test ends the program as the close box would.
    if (!std::strcmp(name, "NVPolyInit") && nvApp && nvApp->GetMainWindow()) {
        t->frame = nvApp->GetMainWindow()->GetHandle();
        ::PostMessageA(t->frame, WM_CLOSE, 0, 0);
    }
}

// A working file of the kind start-up and shutdown delete.
std::string MakeWorkingFile(const char* name) {
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    // GetTempPathA ends its result with a backslash, so the name follows directly.
    std::string path = std::string(tmp) + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // If the file can't be created the path is still returned; a later Exists on it then fails the
    // test.
    if (f) std::fclose(f);
    return path;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(Startup, AsksForTheLargestMessageQueueThatIsGranted) {
    // A lambda without captures can still use a static local. It outlives the test, so it is
    // cleared for repeated runs.
    static std::vector<int> asked;
    asked.clear();
    int granted = NVAskMessageQueue([](int n) -> int {
        asked.push_back(n);
        return n <= 117;
    });
    EXPECT_EQ(granted, 117);
    // The whole list is compared: 120, 119 and 118 are refused, 117 is granted, and no smaller
    // size is asked for after that.
    EXPECT_EQ(asked, (std::vector<int>{120, 119, 118, 117}));
}

std::vector<std::string> Captions(HMENU menu) {
    std::vector<std::string> out;
    // For an invalid menu handle the count is -1, so the loop is skipped and the list comes back
    // empty.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Starts empty because a separator has no text to copy; it then counts as "" in the list.
        // Longer captions are cut to 31 characters.
        char text[32] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

TEST(Startup, WithoutAFontListTheFontSizeAndStyleMenusGoWhereverTheyStand) {
    HMENU bar = ::CreateMenu();
    HMENU text = ::CreatePopupMenu();
    for (const char* t : {"Fo&nt", "&Size", "St&yle"})
        ::AppendMenuA(text, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), t);
    ::AppendMenuA(text, MF_STRING, CMD_TEXTSPECS, "&Size");  // an item, not one of the menus
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "&File");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(text), "&Text");
    // The same three menus stand on the bar as well, between menus that must stay, so both levels
    // are searched.
    for (const char* t : {"Fo&nt", "&Size", "St&yle", "&Window"})
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), t);
    RemoveFontMenus(bar);
    EXPECT_EQ(Captions(bar), (std::vector<std::string>{"&File", "&Text", "&Window"}));
    // The plain item has the same caption as a removed menu and survives, so the caption alone
    // must not decide.
    EXPECT_EQ(Captions(text), std::vector<std::string>{"&Size"});
    ::DestroyMenu(bar);
}

TEST(Startup, TheFrameKeepsItsOwnCopyOfTheMenu) {
    HMENU bar = ::CreateMenu();
    // Once attached, this popup belongs to the bar, and DestroyMenu on the bar destroys it too. A
    // copy that merely shared the popup would fail the checks below.
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, CMD_APP_NEWFILE, "&New");
    ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(file, MF_STRING | MF_GRAYED, CMD_EXIT, "E&xit");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HMENU copy = NVCopyMenu(bar);
    ::DestroyMenu(bar);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Captions(copy), std::vector<std::string>{"&File"});
    HMENU copiedFile = ::GetSubMenu(copy, 0);
    ASSERT_NE(copiedFile, nullptr);
    EXPECT_EQ(Captions(copiedFile), (std::vector<std::string>{"&New", "", "E&xit"}));
    // The separator takes position 1, so Exit is at position 2.
    EXPECT_EQ(::GetMenuItemID(copiedFile, 2), CMD_EXIT);
    EXPECT_TRUE(::GetMenuState(copiedFile, 2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(copiedFile, 1, MF_BYPOSITION) & MF_SEPARATOR);
    ::DestroyMenu(copy);
}

TEST(Startup, ASecondStartBringsTheFirstForwardAndDeletesNothing) {
    std::string work = MakeWorkingFile("_nvsecondstart.tmp");
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "Norvane-Studio";
    // A program run earlier in this process registered the class already.
    ASSERT_TRUE(::RegisterClassA(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
    HWND running = ::CreateWindowExA(0, "Norvane-Studio", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                     wc.hInstance, nullptr);
    ASSERT_NE(running, nullptr);

    // Each case gives one sign of a running instance without the other, so each sign must be
    // enough by itself.
    struct Case {
        const char* name;
        bool mutexHeld;
        HINSTANCE previous;
    } cases[] = {
        {"another instance holds the guard", true, nullptr},
        {"a previous instance handle is given", false, wc.hInstance},
    };
    for (const auto& c : cases) {
        // The named mutex exists as long as a handle to it is open, so the handle is kept until
        // the end of the case. It is created unowned: its existence is the sign.
        HANDLE guard = c.mutexHeld ? ::CreateMutexA(nullptr, FALSE, "Norvane-Studio.Instance") : nullptr;
        Trace t;
        NVSetCallTraceSink(Record, &t);
        EXPECT_EQ(NVWinMain(wc.hInstance, c.previous, const_cast<char*>(""), SW_HIDE), 0) << c.name;
        // The sink holds a pointer to the local Trace, so it is taken off before the Trace goes
        // out of scope.
        NVSetCallTraceSink(nullptr, nullptr);
        MSG m;
        // Finds a posted message of exactly this number. PM_REMOVE takes it off the queue, so the
        // second case can't pass on the first one's message.
        EXPECT_TRUE(::PeekMessageA(&m, running, NV_MSG_ACTIVATE_OURSELF, NV_MSG_ACTIVATE_OURSELF, PM_REMOVE)) << c.name;
        EXPECT_TRUE(Exists(work)) << c.name << ": the running instance's working file was deleted";
        EXPECT_TRUE(t.calls.empty()) << c.name << ": the engine was started";
        if (guard) ::CloseHandle(guard);
    }
    ::DestroyWindow(running);
    ::UnregisterClassA("Norvane-Studio", wc.hInstance);
    ::DeleteFileA(work.c_str());
}

TEST(Startup, NoToStartingBesideTheQueueProgramEndsBeforeAnythingIsSetUp) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "Runwell";
    ASSERT_TRUE(::RegisterClassA(&wc));
    // A window of this class stands in for the queue program. It is created without WS_VISIBLE and
    // doesn't appear.
    HWND queue = ::CreateWindowExA(0, "Runwell", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    NVMessageRecorder messages;
    // Set before the start, so the question is answered No without a user.
    messages.Answer(IDNO);
    Trace t;
    NVSetCallTraceSink(Record, &t);
    EXPECT_EQ(NVWinMain(wc.hInstance, nullptr, const_cast<char*>(""), SW_HIDE), 0);
    NVSetCallTraceSink(nullptr, nullptr);
    // Stops the test here if no question came, since the next checks read the first entry.
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_NE(messages.Seen[0].text.find("Runwell"), std::string::npos);
    EXPECT_TRUE(messages.Seen[0].style & MB_YESNO);
    // Looks for this one engine call rather than an empty trace, so other recorded calls would not
    // fail the test.
    EXPECT_TRUE(std::find(t.calls.begin(), t.calls.end(), "ArrayInit") == t.calls.end());
    ::DestroyWindow(queue);
    ::UnregisterClassA("Runwell", wc.hInstance);
}

}  // namespace
