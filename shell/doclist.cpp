#include "shell/doclist.h"
#include "shell/appwindow.h"
#include "shell/docwalk.h"
#include "engine/common/common.h"

int FileMenuCount = 0;

namespace {
HMENU FileMenu() {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    return bar ? ::GetSubMenu(bar, 0) : nullptr;
}
}  // namespace

void InitChildList() {
    NVTraceCall("InitChildList");
    if (HMENU file = FileMenu()) FileMenuCount = ::GetMenuItemCount(file);
}

int CheckDocLimit() {
    int open = 0;
    ForEachDocWindow(gAppWindow ? gAppWindow->GetHandle() : nullptr, [&](HWND) { ++open; });
    if (open < NV_MAX_DOCUMENTS) return 1;
    char text[256] = "";
    GetResString(12038, text, sizeof text);
    NVMessageBox(text, MB_OK);
    return 0;
}
