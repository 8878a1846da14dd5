// INTERIM: the global environment cell and the settings file's name are made by work that has not
// landed yet (start-up and the engine's folders). Until then the palettes keep their own; delete
// this file and define the three functions of paletteenv.h on those cells when they land.
#include "palettes/paletteenv.h"
#include <cstdio>
#include <cstring>

namespace {
GlobalEnv gInterimGlobal{};

const char* ProgramFolderProfile() {
    static char path[MAX_PATH] = "";
    if (!path[0]) {
        char exe[MAX_PATH];
        DWORD n = ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        if (n > 0 && n < MAX_PATH) {
            if (char* slash = std::strrchr(exe, '\\')) *slash = '\0';
            std::snprintf(path, sizeof path, "%s\\norvane.ini", exe);
        }
    }
    return path;
}
}  // namespace

HWND PaletteMainFrame() { return gInterimGlobal.mainFrame; }
GlobalEnv* PaletteGlobalEnv() { return &gInterimGlobal; }
const char* PaletteProfileName() { return ProgramFolderProfile(); }
