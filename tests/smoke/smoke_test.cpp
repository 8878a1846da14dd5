// Starts the installed program as a user would, takes the page size of its first drawing, and closes
// it like the close box does.
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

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
}  // namespace

TEST(Smoke, StartsShowsTheFrameAndExitsCleanlyOnClose) {
    std::string exe = nvtest::ProgramFolder() + "\\norvane.exe";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + exe + "\"";
    ASSERT_TRUE(::CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nvtest::ProgramFolder().c_str(), &si, &pi))
        << "cannot start " << exe;

    HWND frame = WaitForWindow("Norvane-Studio", pi.dwProcessId, 30000);
    ASSERT_NE(frame, nullptr) << "no top-level window of class Norvane-Studio";
    char caption[64] = "";
    ::GetWindowTextA(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Norvane-Studio");
    // The window exists a moment before it is shown.
    for (int waited = 0; !::IsWindowVisible(frame) && waited < 5000; waited += 50) ::Sleep(50);
    EXPECT_TRUE(::IsWindowVisible(frame));

    // The program starts with a new drawing, which first asks for its page size.
    HWND pageSize = nvtest::WaitForDialogOf(pi.dwProcessId, 0, "Page Size", 20000);
    ASSERT_NE(pageSize, nullptr) << "the new drawing did not ask for its page size";
    ::PostMessageA(pageSize, WM_COMMAND, IDOK, 0);
    HWND client = ::FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    ASSERT_NE(client, nullptr);
    HWND drawing = nullptr;
    for (int waited = 0; !drawing && waited < 10000; waited += 50) {
        drawing = ::GetWindow(client, GW_CHILD);
        if (!drawing) ::Sleep(50);
    }
    EXPECT_NE(drawing, nullptr) << "no drawing window after the page size";

    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD wait = ::WaitForSingleObject(pi.hProcess, 20000);
    EXPECT_EQ(wait, WAIT_OBJECT_0) << "the program did not end after WM_CLOSE";
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    if (wait != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
}
