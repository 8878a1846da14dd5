#include "shell/appwindow.h"
#include "shell/app.h"
#include "shell/docwalk.h"
#include "shell/doclist.h"
#include "shell/frame.h"
#include "commands/docservices.h"
#include "commands/handlers.h"
#include "palettes/toolpalette.h"
#include "images/scanentry.h"
#include "engine/common/common.h"
#include <cstdio>
#include <cstring>

TNVAppWindow* gAppWindow = nullptr;
int ChildCount = 0;

namespace {
LocalEnv* CurrentEnv() { return _gLocalEnv; }

// The untitled name n from resource string 8223 (its first seven characters) and ".NV". The number
// is formatted on its own, so a "%" in the resource text is never taken as a format.
void UntitledName(char* out, size_t size, int n, bool fromResource) {
    char stem[8] = "Untitle";
    if (fromResource) {
        char text[256] = "";
        if (GetResString(8223, text, sizeof text)) std::snprintf(stem, sizeof stem, "%s", text);
    }
    std::snprintf(out, size, "%s%d%s", stem, n, ".NV");
}

// Queues a command in the current document, or opens an untitled drawing first when none is open.
void QueueWithDocument(TNVAppWindow* client, short command, bool nameFromResource) {
    LocalEnv* env = CurrentEnv();
    // With a document open the command waits in the current one, active or not: no further drawing
    // is made for it.
    if (env && (FindActiveDoc() || client->IsAnyDocOpened())) {
        env->pendingCommand = command;
        return;
    }
    if (!CheckDocLimit()) return;
    char name[MAX_PATH];
    if (nameFromResource) {
        UntitledName(name, sizeof name, ++ChildCount, true);
    } else {
        UntitledName(name, sizeof name, ChildCount + 1, false);
        ++ChildCount;
    }
    if (client->SetupDoc(name, 1, 0) && (env = CurrentEnv())) env->pendingCommand = command;
}

// Help and system information: queued while a document is open so that the running command ends
// first; run at once without one.
void RunOrQueue(short command, int (*handler)(FuncStatus*, void*)) {
    LocalEnv* env = CurrentEnv();
    if (env && env->docWindow) {
        env->pendingCommand = command;
        return;
    }
    FuncStatus status{};
    unsigned char record[64] = {};
    handler(&status, record);
}

// What the dispatchers reach through the application window; the document windows add theirs.
const NVDocumentServices kServices = {
    [] { if (gAppWindow) gAppWindow->NewFile(); },
    [] { if (gAppWindow) gAppWindow->OpenFile(); },
    []() -> TNVDocWindow* { return gAppWindow ? gAppWindow->ActiveDoc : nullptr; },
    []() -> TNVDocWindow* { return _gLocalEnv ? _gLocalEnv->docWindowObj : nullptr; },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](short id, bool on) { if (viewToolPalette) viewToolPalette->AdjustToggleButtonHiliteStatusByID(id, on); },
};
}  // namespace

TNVAppWindow::TNVAppWindow() {
    if (gGlobalEnv) gGlobalEnv->exitRequested = 0;
}

TNVAppWindow::~TNVAppWindow() {
    if (NVGetDocumentServices() == &kServices) NVSetDocumentServices(nullptr);
}

void TNVAppWindow::SetupWindow() {
    TMDIClient::SetupWindow();
    NVSetDocumentServices(&kServices);
    if (gGlobalEnv) {
        TWindow* main = Parent;
        gGlobalEnv->mainFrame = main ? main->GetHandle() : nullptr;
        gGlobalEnv->pendingOpenKind = 0;
        gGlobalEnv->openKindInProgress = 0;
    }
}

TNVDocWindow* TNVAppWindow::SetupDoc(const char* path, short kind, short fileType) {
    // Document windows come with their own window class; until then no drawing can be made. A new
    // drawing that fails gives its untitled number back.
    Printf("SetupDoc(%s, %d, %d): no document window", path ? path : "", kind, fileType);
    if (kind == 1 && ChildCount > 0) --ChildCount;
    return nullptr;
}

void TNVAppWindow::NewFile() {
    if (!CheckDocLimit()) return;
    char name[MAX_PATH];
    UntitledName(name, sizeof name, ++ChildCount, true);
    if (LocalEnv* env = CurrentEnv()) env->openFileType = 0;
    if (!SetupDoc(name, 1, 0)) return;
    if (LocalEnv* env = CurrentEnv()) env->defaultCommand = env->currentCommand = env->pendingCommand = 700;
}

void TNVAppWindow::OpenFile() {
    if (!CheckDocLimit()) return;
    // The open dialogs come with the document files.
    NVTellUnavailable();
}

void TNVAppWindow::AboutInfo() { NVTellUnavailable(); }

void TNVAppWindow::NewScan() { QueueWithDocument(this, 1320, true); }
void TNVAppWindow::NewScanAndTrace() { QueueWithDocument(this, 1322, false); }
void TNVAppWindow::OpenBitmap() { QueueWithDocument(this, 170, false); }
void TNVAppWindow::NorvaHelp() { RunOrQueue(2210, HF_NorvaHelp); }
void TNVAppWindow::HelpForHelp() { RunOrQueue(2200, HF_HelpHelp); }
void TNVAppWindow::SystemInfo() { RunOrQueue(2863, HF_SystemInfo); }

int TNVAppWindow::IsAnyDocOpened() {
    int found = 0;
    ForEachDocWindow(Handle, [&](HWND child) {
        if (IsCurrentDoc(child)) found = 1;
    });
    return found;
}

int TNVAppWindow::InitFontList(int noTypeManager) {
    if (!CreateFontList(Handle, noTypeManager)) return 0;
    UpdateFontMenu(1);
    char folder[MAX_PATH] = "";
    GetNorvaDataDirectory(folder, sizeof folder);
    char path[MAX_PATH + 16];
    std::snprintf(path, sizeof path, "%s\\norva.fkn", folder);
    LoadKerningTable(path);  // without a table texts are set without pair kerning
    return 1;
}

void TNVAppWindow::OpenDebug() { Clear_gDebugWin(); }

void TNVAppWindow::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    LocalEnv* env = CurrentEnv();
    bool haveDoc = env && env->docWindow;
    if ((id & 0xF000) == 0x5000) {
        switch (id) {
        case NV_CMD_NEW:
            if (haveDoc) env->pendingCommand = 100;
            else NewFile();
            return;
        case NV_CMD_OPEN_LAYOUT:
            if (gGlobalEnv) gGlobalEnv->openKindInProgress = gGlobalEnv->pendingOpenKind = OPEN_KIND_LAYOUT_TEMPLATE;
            [[fallthrough]];
        case NV_CMD_OPEN:
            if (haveDoc) env->pendingCommand = 110;
            else OpenFile();
            return;
        case NV_CMD_NEW_SCAN: NewScan(); return;
        case NV_CMD_OPEN_BITMAP: OpenBitmap(); return;
        case NV_CMD_ABOUT: AboutInfo(); return;
        case NV_CMD_SCANNER_SETUP: ScannerSetup(); return;
        case NV_CMD_NEW_SCAN_TRACE: NewScanAndTrace(); return;
        case NV_CMD_HELP: NorvaHelp(); return;
        case NV_CMD_HELP_ON_HELP: HelpForHelp(); return;
        default: break;
        }
    }
    if (id == NV_CMD_EXIT) {
        ForEachDocWindow(Handle, DoNVDrawCleanUp);
        if (gGlobalEnv) gGlobalEnv->exitRequested = 1;
        return;
    }
    if (id == NV_CMD_SYSTEM_INFO) {
        SystemInfo();
        return;
    }
    if (id < 3001 && haveDoc) {
        env->pendingCommand = static_cast<short>(id);
        return;
    }
    TMDIClient::EvCommand(id, hWndCtl, notifyCode);
}
