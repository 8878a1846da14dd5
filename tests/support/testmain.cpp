// Entry point of every test executable: points the engine at the built program folder, then runs.
#include "tests/support/testsupport.h"
#include "tests/support/watchdog.h"
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {
std::vector<std::string> gScratch;

// Empties the folder depth first, because RemoveDirectoryA takes only an empty one; a folder that
// does not exist is passed over quietly.
void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // Following these two entries would recurse into the same folder without end, or into
            // its parent.
            if (name == "." || name == "..") continue;
            std::string path = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else ::DeleteFileA(path.c_str());
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(dir.c_str());
}
}  // namespace

namespace nvtest {
std::string ProgramFolder() {
    // Wine maps the Linux root to drive Z:.
    std::string p = std::string("Z:") + NV_TEST_BIN_DIR;
    for (char& c : p) if (c == '/') c = '\\';
    return p;
}

std::string ScratchFolder(const char* name) {
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    // The process id keeps test executables running at the same time apart; a second call with the
    // same name in one process gets the same path and empties it.
    std::string dir = std::string(tmp) + "nvtest_" + name + "_" + std::to_string(::GetCurrentProcessId());
    RemoveTree(dir);
    ::CreateDirectoryA(dir.c_str(), nullptr);
    gScratch.push_back(dir);
    return dir;
}
}  // namespace nvtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    NVSetResourceFolder(nvtest::ProgramFolder().c_str());
    nvtest::StartWatchdog();
    int r = RUN_ALL_TESTS();
    // Reached only when the tests return: a run ended by the watchdog's TerminateProcess leaves
    // its folders behind.
    for (auto& d : gScratch) RemoveTree(d);
    return r;
}
