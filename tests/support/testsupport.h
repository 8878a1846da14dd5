// Helpers shared by the test executables.
#pragma once
#include <string>

namespace nvtest {
// The installed program folder (build/bin) as a Windows path.
std::string ProgramFolder();
// A fresh empty folder for one test's files, as a Windows path; removed at exit.
std::string ScratchFolder(const char* name);
}
