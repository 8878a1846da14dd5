/*
 * Holds the engine core's process-wide state in file-local variables, which paired start-up and
 * shutdown calls set and clear. The work arrays and the DDE link own real resources, while the
 * fill list, globals and polygon calls record a flag here. Menu helpers walk a menu tree
 * recursively, and the data folder is worked out on first request unless a caller has set it.
 * There is no locking around this state.
 */
#include "engine/common/startup.h"
#include "engine/common/calltrace.h"
#include "engine/common/resmodule.h"
#include "engine/common/envcells.h"
#include <ddeml.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The engine's work arrays: scratch point buffers that path and polygon code borrow.
struct WorkArrays {
    std::vector<POINT> screenPoints;
    std::vector<double> drawingPoints;
};
WorkArrays* gArrays = nullptr;
bool gFillLists = false;
bool gGlobals = false;
bool gPoly = false;
DWORD gDDEInstance = 0;
HWND gDebugWin = nullptr;
char gDataFolder[MAX_PATH] = "";
NVChooserPrintFn gChooserPrint = nullptr;

// DDEML requires a callback even from a client. This one answers each transaction with null, so no
// data comes back through it.
HDDEDATA CALLBACK DDECallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}
}  // namespace

void ArrayInit() {
    NVTraceCall("ArrayInit");
    if (!gArrays) gArrays = new WorkArrays;
    // reserve sets capacity only: both vectors stay empty. A repeated call keeps the existing
    // arrays and their contents.
    gArrays->screenPoints.reserve(1024);
    gArrays->drawingPoints.reserve(2048);
}

// Works without a prior ArrayInit, since deleting null does nothing. Clearing the pointer lets
// ArrayInit create the arrays again.
void ArrayDestroy() {
    NVTraceCall("ArrayDestroy");
    delete gArrays;
    gArrays = nullptr;
}

void InitPatternGradientList() {
    NVTraceCall("InitPatternGradientList");
    gFillLists = true;
}

void FreePatternGradientList() {
    NVTraceCall("FreePatternGradientList");
    gFillLists = false;
}

void NVInitGlobals() {
    NVTraceCall("NVInitGlobals");
    gGlobals = true;
}

void NVDisposeGlobals() {
    NVTraceCall("NVDisposeGlobals");
    gGlobals = false;
}

void NVDisposeCoordMem() {
    NVTraceCall("NVDisposeCoordMem");
    // Overwrites the record in place with default values; the record itself is not freed.
    if (gGInfo) *gGInfo = GetCoordInfo{};
}

void NVPolyInit() {
    NVTraceCall("NVPolyInit");
    gPoly = true;
}

void InitDDE16Manager() {
    NVTraceCall("InitDDE16Manager");
    if (gDDEInstance) return;
    // DdeInitializeA takes a non-zero value as an instance to reinitialise, so a first
    // registration must pass 0. On failure gDDEInstance stays 0 and a later call tries again.
    DWORD inst = 0;
    if (::DdeInitializeA(&inst, DDECallback, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR) gDDEInstance = inst;
}

void NVDisposeDDE() {
    NVTraceCall("NVDisposeDDE");
    if (gDDEInstance) ::DdeUninitialize(gDDEInstance);
    gDDEInstance = 0;
}

DWORD NVDDEInstance() { return gDDEInstance; }

void DisableAllMenus(HMENU menu) {
    if (!menu) return;
    // The count is -1 on failure, so the loop then does not run.
    int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) DisableAllMenus(sub);
        else ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
    }
}

void EnableAllMenus(HMENU menu) {
    if (!menu) return;
    int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) EnableAllMenus(sub);
        else if (::GetMenuItemID(menu, i) != 0) ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
    }
}

void UpdateResourceCheckMark() {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    if (frame) MarkResourceLibraryInMenu(::GetMenu(frame));
}

void Clear_gDebugWin() { gDebugWin = nullptr; }
HWND Get_gDebugWin() { return gDebugWin; }
void Set_gDebugWin(HWND window) { gDebugWin = window; }

void Dispose_gDebugWin() {
    // The window may already have been destroyed elsewhere, hence the IsWindow test before
    // destroying it.
    if (gDebugWin && ::IsWindow(gDebugWin)) ::DestroyWindow(gDebugWin);
    gDebugWin = nullptr;
}

// Null or an empty string clears the setting, so the next GetNorvaDataDirectory falls back to the
// program folder.
void NVSetDataDirectory(const char* folder) {
    std::snprintf(gDataFolder, sizeof gDataFolder, "%s", folder ? folder : "");
}

void GetNorvaDataDirectory(char* buffer, int size) {
    if (!buffer || size <= 0) return;
    if (!gDataFolder[0]) {
        char path[MAX_PATH];
        DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        // A result of MAX_PATH means the path was cut off. It is then not used, and the caller
        // gets an empty string.
        if (n > 0 && n < MAX_PATH) {
            // Cuts at the last backslash: C:\App\prog.exe gives C:\App, with no trailing
            // backslash.
            if (char* slash = std::strrchr(path, '\\')) *slash = '\0';
            NVSetDataDirectory(path);
        }
    }
    std::snprintf(buffer, static_cast<size_t>(size), "%s", gDataFolder);
}

void NVHookChooserPrint(NVChooserPrintFn chooser) {
    NVTraceCall("NVHookChooserPrint");
    gChooserPrint = chooser;
}

NVChooserPrintFn NVGetChooserPrint() { return gChooserPrint; }
