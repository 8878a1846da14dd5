// Starts the installed program as a user would: each test runs a copy of it in a folder of its own,
// so that its settings and preference files start empty and nothing of the build folder changes.
#include "engine/common/drawdb.h"
#include "engine/edit2/formats.h"
#include "engine/resources/cmdids.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

HWND WaitForWindow(const char* cls, DWORD pid, int ms) {
    for (int waited = 0; waited < ms; waited += 100) {
        HWND w = nullptr;
        while ((w = ::FindWindowExA(nullptr, w, cls, nullptr)) != nullptr) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(w, &owner);
            if (owner == pid) return w;
        }
        ::Sleep(100);
    }
    return nullptr;
}

std::vector<HWND> Drawings(HWND client) {
    std::vector<HWND> found;
    for (HWND w = ::GetWindow(client, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::GetWindow(w, GW_OWNER) == nullptr) found.push_back(w);
    return found;
}

bool WaitFor(int ms, const std::function<bool()>& done) {
    for (int waited = 0; waited <= ms; waited += 50) {
        if (done()) return true;
        ::Sleep(50);
    }
    return false;
}

// The program in a folder of its own.
class Program {
public:
    explicit Program(const char* name) : Folder(nvtest::ScratchFolder(name)) {
        for (const char* file : {"norvane.exe", "res1.dll", "res2.dll"})
            EXPECT_TRUE(::CopyFileA((nvtest::ProgramFolder() + "\\" + file).c_str(), (Folder + "\\" + file).c_str(), FALSE))
                << file;
    }
    ~Program() {
        if (Info.hProcess) {
            if (::WaitForSingleObject(Info.hProcess, 0) != WAIT_OBJECT_0) ::TerminateProcess(Info.hProcess, 1);
            ::CloseHandle(Info.hThread);
            ::CloseHandle(Info.hProcess);
        }
    }

    // Starts it with the command line's argument and waits for its frame to be shown.
    void Start(const std::string& argument = "") {
        if (Info.hProcess) {
            ::CloseHandle(Info.hThread);
            ::CloseHandle(Info.hProcess);
            Info = {};
        }
        std::string exe = Folder + "\\norvane.exe";
        std::string cmd = "\"" + exe + "\"" + (argument.empty() ? "" : " \"" + argument + "\"");
        STARTUPINFOA si{};
        si.cb = sizeof si;
        ASSERT_TRUE(::CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(), &si,
                                     &Info))
            << "cannot start " << exe;
        Frame = WaitForWindow("Norvane-Studio", Info.dwProcessId, 30000);
        ASSERT_NE(Frame, nullptr) << "no top-level window of class Norvane-Studio";
        // The window exists a moment before it is shown.
        WaitFor(5000, [&] { return ::IsWindowVisible(Frame) != 0; });
        Client = ::FindWindowExA(Frame, nullptr, "MDIClient", nullptr);
        ASSERT_NE(Client, nullptr);
    }
    // A new drawing asks for its page size first: OK keeps the page offered.
    void AcceptPageSize(size_t drawingsAfter) {
        HWND pageSize = nvtest::WaitForDialogOf(Info.dwProcessId, 0, "Page Size", 20000);
        ASSERT_NE(pageSize, nullptr) << "the new drawing did not ask for its page size";
        ::PostMessageA(pageSize, WM_COMMAND, IDOK, 0);
        // The drawing's window is there before it asks: the dialog going is what says it was taken.
        EXPECT_TRUE(WaitFor(10000, [&] { return !::IsWindow(pageSize); })) << "the page size was not taken";
        EXPECT_TRUE(WaitFor(10000, [&] { return Drawings(Client).size() == drawingsAfter; }))
            << Drawings(Client).size() << " drawings open, " << drawingsAfter << " expected";
    }
    // Closes it like the close box does; the exit status.
    DWORD Close() {
        ::PostMessageA(Frame, WM_CLOSE, 0, 0);
        DWORD wait = ::WaitForSingleObject(Info.hProcess, 20000);
        EXPECT_EQ(wait, WAIT_OBJECT_0) << "the program did not end after WM_CLOSE";
        DWORD code = 1;
        ::GetExitCodeProcess(Info.hProcess, &code);
        return code;
    }
    std::string Setting(const char* key) const {
        char value[MAX_PATH] = "";
        ::GetPrivateProfileStringA("NORVANE", key, "", value, sizeof value, (Folder + "\\norvane.ini").c_str());
        return value;
    }

    std::string Folder;
    PROCESS_INFORMATION Info{};
    HWND Frame = nullptr;
    HWND Client = nullptr;
};

TEST(Smoke, StartsShowsTheFrameAndExitsCleanlyOnClose) {
    Program program("smoke");
    program.Start();
    char caption[64] = "";
    ::GetWindowTextA(program.Frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Norvane-Studio");
    EXPECT_TRUE(::IsWindowVisible(program.Frame));
    // The program starts with a new drawing.
    program.AcceptPageSize(1);
    // Its drawing palette is shown above the frame (the page size dialog closing over the frame must
    // not leave it below), and only the drawing window scrolls.
    auto paletteAbove = [&] {
        for (HWND w = ::GetWindow(program.Frame, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV)) {
            char cls[32] = "";
            ::GetClassNameA(w, cls, sizeof cls);
            RECT r;
            ::GetWindowRect(w, &r);
            // The drawing palette: a column of tools.
            if (!std::strcmp(cls, "NVToolPalette") && ::IsWindowVisible(w) && r.bottom - r.top > r.right - r.left)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitFor(2000, paletteAbove)) << "the drawing palette is not shown above the frame";
    EXPECT_EQ(::GetWindowLongA(program.Client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_EQ(program.Close(), 0u);
}

TEST(Smoke, FourDrawingsAtMostAndEveryOneClosesOnExit) {
    Program program("fourdrawings");
    program.Start();
    program.AcceptPageSize(1);
    for (size_t n = 2; n <= 4; ++n) {
        ::PostMessageA(program.Frame, WM_COMMAND, CMD_APP_NEWFILE, 0);  // File New
        program.AcceptPageSize(n);
    }
    // A fifth is refused with a message, and no page size is asked.
    ::PostMessageA(program.Frame, WM_COMMAND, CMD_APP_NEWFILE, 0);
    HWND refusal = nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Norvane-Studio", 10000);
    ASSERT_NE(refusal, nullptr) << "no message for a fifth drawing";
    ::PostMessageA(refusal, WM_COMMAND, IDOK, 0);
    ::Sleep(300);
    EXPECT_EQ(nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Page Size", 200), nullptr);
    EXPECT_EQ(Drawings(program.Client).size(), 4u);
    EXPECT_EQ(program.Close(), 0u);
}

TEST(Smoke, RecentFilesAndTheFramesPlaceSurviveARestart) {
    Program program("restart");
    // A drawing saved earlier, opened from the command line as the desktop would open it.
    std::string drawing = program.Folder + "\\shop front.nv";
    {
        DrawingDatabase db;
        FILE* f = std::fopen(drawing.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        NVScriptResult result;
        ASSERT_EQ(NVWriteNativeFile(f, db, NVScriptPage{0, 0, 36, 24}, nullptr, 0, &result), 1);
        std::fclose(f);
    }
    program.Start(drawing);
    ASSERT_TRUE(WaitFor(10000, [&] { return Drawings(program.Client).size() == 1; })) << "the drawing did not open";
    EXPECT_EQ(nvtest::WaitForDialogOf(program.Info.dwProcessId, 0, "Page Size", 200), nullptr)
        << "an opened drawing has its page";
    ::ShowWindow(program.Frame, SW_RESTORE);
    ASSERT_TRUE(::SetWindowPos(program.Frame, nullptr, 40, 30, 700, 520, SWP_NOZORDER));
    RECT placed;
    ::GetWindowRect(program.Frame, &placed);
    EXPECT_EQ(program.Close(), 0u);

    // Closing the drawing put it first among the recent files, which the settings file keeps.
    std::string first = program.Setting("RecentFile1");
    EXPECT_EQ(_stricmp(first.c_str(), drawing.c_str()), 0) << first;

    program.Start();
    RECT again;
    ::GetWindowRect(program.Frame, &again);
    EXPECT_EQ(again.left, placed.left);
    EXPECT_EQ(again.top, placed.top);
    EXPECT_EQ(again.right - again.left, placed.right - placed.left);
    EXPECT_EQ(again.bottom - again.top, placed.bottom - placed.top);
    program.AcceptPageSize(1);
    EXPECT_EQ(program.Close(), 0u);
    EXPECT_EQ(_stricmp(program.Setting("RecentFile1").c_str(), drawing.c_str()), 0) << "kept over a second run";
}

}  // namespace
