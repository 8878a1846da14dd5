/*
 * Keeps at most one resource DLL mapped as data and serves strings, menus and accelerators from
 * it. The handle, number and wrapper object are shared state that changes together: a successful
 * load replaces all three and freeing clears them. The getters for resources go through
 * GetResHInstance, which loads the default library on demand, so no start-up call is needed. A
 * handle or TModule pointer obtained before a switch is stale afterwards and has to be fetched
 * again.
 */
#include "engine/common/resmodule.h"
#include "engine/common/calltrace.h"
#include "engine/resources/resids.h"
#include "framework/module.h"
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
HINSTANCE gResInstance = nullptr;
int gResNumber = 0;
std::unique_ptr<TModule> gResModule;
char gResFolder[MAX_PATH] = "";

const char* ProgramFolder() {
    if (!gResFolder[0]) {
        char path[MAX_PATH];
        DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        // A result as large as the buffer means the path was cut off. The folder then stays empty,
        // so the next call tries again.
        if (n == 0 || n >= MAX_PATH) return gResFolder;
        char* slash = std::strrchr(path, '\\');
        if (slash) *slash = '\0';
        std::snprintf(gResFolder, sizeof gResFolder, "%s", path);
    }
    return gResFolder;
}
}  // namespace

// Null or "" empties the cached folder, so the next lookup goes back to the program's own. A
// library already loaded stays.
void NVSetResourceFolder(const char* folder) {
    std::snprintf(gResFolder, sizeof gResFolder, "%s", folder ? folder : "");
}

const char* NVGetResourceFolder() { return ProgramFolder(); }

bool LoadResourceModule(int number) {
    if (number < 0 || number > 0x3FF) return false;
    char path[MAX_PATH];
    int n = std::snprintf(path, sizeof path, "%s\\res%d.dll", ProgramFolder(), number);
    if (n < 0 || n >= static_cast<int>(sizeof path)) return false;
    // Only resources are taken from it: no code of it runs.
    HINSTANCE h = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!h) return false;
    // The old library goes only once the new one is mapped, so a failed load leaves the current
    // one in use.
    FreeResourceModule();
    gResInstance = h;
    gResNumber = number;
    gResModule = std::make_unique<TModule>(path, h);
    return true;
}

BOOL SwitchNewResource(int number) { return LoadResourceModule(number) ? TRUE : FALSE; }

void FreeResourceModule() {
    NVTraceCall("FreeResourceModule");
    gResModule.reset();
    if (gResInstance) ::FreeLibrary(gResInstance);
    gResInstance = nullptr;
    gResNumber = 0;
}

HINSTANCE GetResHInstance() {
    if (!gResInstance) LoadResourceModule(NV_DEFAULT_RESOURCE_LIBRARY);
    return gResInstance;
}

TModule* GetResModule() {
    GetResHInstance();
    return gResModule.get();
}

int GetResLibraryNumber() { return gResNumber; }

int GetResString(int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    HINSTANCE h = GetResHInstance();
    if (!h) return 0;
    return ::LoadStringA(h, static_cast<UINT>(id), buffer, size);
}

HMENU CreateNVMenu() {
    HINSTANCE h = GetResHInstance();
    return h ? ::LoadMenuA(h, MAKEINTRESOURCEA(IDM_NVMAINMENU)) : nullptr;
}

HACCEL NVLoadAccelerators() {
    NVTraceCall("NVLoadAccelerators");
    HINSTANCE h = GetResHInstance();
    return h ? ::LoadAcceleratorsA(h, NV_ACCEL_FILECOMMANDS) : nullptr;
}

void MarkResourceLibraryInMenu(HMENU menu) {
    if (!menu) return;
    int count = ::GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        // A submenu has no command identifier to test, so it is searched instead.
        if (HMENU sub = ::GetSubMenu(menu, pos)) {
            MarkResourceLibraryInMenu(sub);
            continue;
        }
        UINT id = ::GetMenuItemID(menu, pos);
        if (id < CMD_RESLIB_FIRST || id > CMD_RESLIB_LAST) continue;
        // The number is also 0 when nothing is loaded, so the handle is tested too; otherwise
        // library 0's item would be checked.
        bool current = gResInstance && static_cast<int>(id - CMD_RESLIB_FIRST) == gResNumber;
        ::CheckMenuItem(menu, pos, MF_BYPOSITION | (current ? MF_CHECKED : MF_UNCHECKED));
    }
}
