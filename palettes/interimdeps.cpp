// INTERIM: the global environment cell and the engine's folders come with work that has not landed
// yet (start-up and the engine's files). Until then the palettes define them here, with the same
// declarations and meaning; delete this file when they land.
#include "palettes/paletteenv.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {
GlobalEnv gInterimGlobal{};
char gWorkingPath[MAX_PATH] = "";
char gProfileName[MAX_PATH] = "";

const char* ExecutableFolder() {
    static char folder[MAX_PATH] = "";
    if (!folder[0]) {
        char path[MAX_PATH];
        DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        if (n > 0 && n < MAX_PATH) {
            if (char* slash = std::strrchr(path, '\\')) *slash = '\0';
            std::snprintf(folder, sizeof folder, "%s", path);
        }
    }
    return folder;
}
}  // namespace

GlobalEnv* gGlobalEnv = &gInterimGlobal;

int SetWorkingPath(const char* folder) {
    if (!folder) return 0;
    std::string s = folder;
    while (s.size() > 1 && (s.back() == '\\' || s.back() == '/') && s[s.size() - 2] != ':') s.pop_back();
    if (s.size() >= MAX_PATH) return 0;
    std::memcpy(gWorkingPath, s.c_str(), s.size() + 1);
    gProfileName[0] = '\0';
    return 1;
}

const char* GetInitProfileName() {
    if (!gProfileName[0]) {
        std::string p = std::string(gWorkingPath[0] ? gWorkingPath : ExecutableFolder()) + "\\norvane.ini";
        if (p.size() < MAX_PATH) std::memcpy(gProfileName, p.c_str(), p.size() + 1);
    }
    return gProfileName;
}
