#include "shell/appwindow.h"
#include "engine/edit2/edit2.h"
#include "shell/docwindow.h"
#include "shell/app.h"
#include "shell/docwalk.h"
#include "shell/doclist.h"
#include "shell/frame.h"
#include "shell/cmdroute.h"
#include "documents/docentry.h"
#include "palettes/palettesettings.h"
#include "palettes/paletteplace.h"
#include "commands/docservices.h"
#include "commands/handlers.h"
#include "palettes/toolpalette.h"
#include "palettes/viewlayout.h"
#include "images/scanentry.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include <cstdio>
#include <cstring>
#include <string>

TNVAppWindow* gAppWindow = nullptr;
int ChildCount = 0;

namespace {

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
    []() -> TNVDocWindow* { return CurrentEnvOrEmpty().docWindowObj; },
    GetPalettesPos, SetPalettesPos, NVStoreCurrentMainPalette, NVDocEnvToLocalEnv, NVPaintCurrentDrawWindow,
    [](TNVDocWindow* doc, int command) { if (doc) doc->ShowFloatPalettes(command); },
    NVCurrentScrollStep, NVRedrawRulers,
    [](short id, bool on) { if (viewToolPalette) viewToolPalette->AdjustToggleButtonHiliteStatusByID(id, on); },
};
}  // namespace

void NVNextUntitledName(char* out, size_t size) { UntitledName(out, size, ++ChildCount, true); }

TNVAppWindow::TNVAppWindow() {
    // Each drawing window scrolls its own drawing; scroll bars of the client around it would show a
    // second pair beside a maximised drawing. The Window menu arranges the (at most four) drawings.
    Attr.Style &= ~(WS_HSCROLL | WS_VSCROLL);
    if (gGlobalEnv) gGlobalEnv->exitRequested = 0;
    InitPalettes();
    // What runs through the framework when no document takes it.
    BindCommand(CMD_SYSTEMINFO, [this] { SystemInfo(); });
    BindCommand(CMD_APP_NORVAHELP, [this] { NorvaHelp(); });
    BindCommand(CMD_APP_HELPFORHELP, [this] { HelpForHelp(); });
}

TNVAppWindow::~TNVAppWindow() {
    CleanUpBeforeDestroy();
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
        LoadDictionaryPaths(gGlobalEnv->mainDictPath, gGlobalEnv->userDictPath);
    }
}

void TNVAppWindow::NewFile() {
    if (!CheckDocLimit()) return;
    char name[MAX_PATH];
    UntitledName(name, sizeof name, ++ChildCount, true);
    if (LocalEnv* env = CurrentEnv()) env->openFileType = 0;
    if (!SetupDoc(name, 1, 0)) return;
    if (LocalEnv* env = CurrentEnv()) env->defaultCommand = env->currentCommand = env->pendingCommand = CMD_SKETCH;
}

void TNVAppWindow::AboutInfo() { NVTellUnavailable(); }

void TNVAppWindow::NewScan() { QueueWithDocument(this, CMD_NEWSCAN, true); }
void TNVAppWindow::NewScanAndTrace() { QueueWithDocument(this, CMD_NEWSCANANDTRACE, false); }
void TNVAppWindow::OpenBitmap() { QueueWithDocument(this, CMD_OPENTEMPLATE, false); }
void TNVAppWindow::NorvaHelp() { RunOrQueue(CMD_NORVAHELP, HF_NorvaHelp); }
void TNVAppWindow::HelpForHelp() { RunOrQueue(CMD_HELPHELP, HF_HelpHelp); }
void TNVAppWindow::SystemInfo() { RunOrQueue(CMD_SYSTEMINFO, HF_SystemInfo); }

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
    UpdateFontSizeMenu();
    char folder[MAX_PATH] = "";
    GetNorvaDataDirectory(folder, sizeof folder);
    char path[MAX_PATH + 16];
    std::snprintf(path, sizeof path, "%s\\norva.fkn", folder);
    LoadKerningTable(path);  // without a table texts are set without pair kerning
    return 1;
}

void TNVAppWindow::OpenDebug() { Clear_gDebugWin(); }

namespace {
// Resource string `id` with the path put where it says "%s". The text comes from a library the user
// may switch, so it is never used as a format.
std::string TextWithPath(int id, const char* path) {
    char text[512] = "";
    GetResString(id, text, sizeof text);
    std::string s = text;
    size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, path ? path : "");
    else if (path) s += std::string(s.empty() ? "" : " ") + path;
    return s;
}

HMENU BarPopupAt(int position) {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    if (!bar) return nullptr;
    HWND doc = CurrentEnvOrEmpty().docWindow;
    if (doc && ::IsWindow(doc) && ::IsZoomed(doc)) ++position;
    return ::GetSubMenu(bar, position);
}

// The open document window whose title is `title` (case-insensitive).
HWND DocWindowWithTitle(HWND client, const char* title) {
    HWND found = nullptr;
    ForEachDocWindow(client, [&](HWND child) {
        char text[260] = "";
        ::GetWindowTextA(child, text, sizeof text);
        if (!found && ::lstrcmpiA(text, title) == 0) found = child;
    });
    return found;
}

void StoreMainPalette() {
    if (const NVDocumentServices* s = NVGetDocumentServices(); s && s->StoreMainPalette) s->StoreMainPalette();
}
}  // namespace

HWND gCloseAllTarget = nullptr;

void NVCloseAllContinue(HWND closed) {
    if (!closed || closed != gCloseAllTarget) return;
    gCloseAllTarget = nullptr;
    // The next step comes as a command of its own, after the closed document's command has ended.
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    if (frame) ::PostMessageA(frame, WM_COMMAND, CMD_CLOSEALL, 0);
}

void TNVAppWindow::CloseAllDocuments() {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->docWindow) {
        gCloseAllTarget = nullptr;
        return;
    }
    // A close refused leaves the document open and no further step comes: Close All stops there.
    env->lastActivity = ::GetTickCount();
    gCloseAllTarget = env->docWindow;
    env->pendingCommand = CMD_CLOSEDOC;
}

void TNVAppWindow::ActivateDoc(HWND doc) {
    if (!doc) return;
    ::PostMessageA(Handle, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc), 0);
    ::PostMessageA(doc, WM_CHILDACTIVATE, 0, 0);
    if (::IsIconic(doc)) ::PostMessageA(Handle, WM_MDIRESTORE, reinterpret_cast<WPARAM>(doc), 0);
}

void TNVAppWindow::OpenFile() {
    if (!CheckDocLimit()) return;
    short type = gPrefs ? gPrefs->lastOpenType : 0;
    char path[MAX_PATH] = "";
    if (!OpenNorvaDoc(path, &type, 0)) {
        // Cancelled: the open kind ends with this dialog, so the main loop does not show it again.
        if (gGlobalEnv) gGlobalEnv->pendingOpenKind = gGlobalEnv->openKindInProgress = 0;
        return;
    }
    if (HWND open = DocWindowWithTitle(Handle, path)) {
        NVMessageBox(TextWithPath(1574, path).c_str(), MB_OK, Handle);
        ActivateDoc(open);
        if (gGlobalEnv) gGlobalEnv->pendingOpenKind = gGlobalEnv->openKindInProgress = 0;
        return;
    }
    OpenFileName(path, type);
}

void TNVAppWindow::OpenFileName(const char* path, short fileType) {
    if (gPrefs) gPrefs->lastOpenType = fileType;
    bool layout = gGlobalEnv && gGlobalEnv->openKindInProgress == OPEN_KIND_LAYOUT_TEMPLATE;
    SetupDoc(path, layout ? 5 : 2, fileType);
    if (gGlobalEnv) gGlobalEnv->pendingOpenKind = gGlobalEnv->openKindInProgress = 0;
}

void TNVAppWindow::OpenRecentFile(UINT id) {
    if (!CheckDocLimit()) return;
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    char path[260] = "";
    if (!bar || !::GetMenuStringA(bar, id, path, sizeof path, MF_BYCOMMAND) || !path[0]) return;
    WIN32_FIND_DATAA found;
    HANDLE h = ::FindFirstFileA(path, &found);
    if (h == INVALID_HANDLE_VALUE) {
        NVMessageBox(TextWithPath(1120, path).c_str(), MB_OK, Handle);
        RemoveRecentMenuItem(path);
        return;
    }
    ::FindClose(h);
    int type = gRecentList ? gRecentList->FindFileType(path) : -1;
    if (type < 0) type = 0;
    if (HWND open = DocWindowWithTitle(Handle, path)) {
        NVMessageBox(TextWithPath(1574, path).c_str(), MB_OK, Handle);
        ActivateDoc(open);
        return;
    }
    OpenFileName(path, static_cast<short>(type));
    NVPostActivation(1, reinterpret_cast<LPARAM>(CurrentEnv() ? CurrentEnv()->docWindow : nullptr));
}

void TNVAppWindow::ActivateFromWindowMenu(UINT id) {
    HMENU window = BarPopupAt(NV_MENUPOS_WINDOW);
    if (!window) return;
    int checked = -1, n = ::GetMenuItemCount(window);
    for (int pos = NV_WINDOWMENU_OWNITEMS + 1; pos < n; ++pos)
        if (::GetMenuState(window, static_cast<UINT>(pos), MF_BYPOSITION) & MF_CHECKED) checked = pos;
    int chosen = static_cast<int>(id) - 31995;
    char text[264] = "";
    if (chosen >= n || !::GetMenuStringA(window, static_cast<UINT>(chosen), text, sizeof text, MF_BYPOSITION)) return;
    // The entries read "&1 title".
    if (std::strlen(text) < 3) return;
    HWND doc = DocWindowWithTitle(Handle, text + 3);
    if (doc && chosen != checked) ActivateDoc(doc);
}

bool TNVAppWindow::SwitchResourceLibrary(int number) {
    if (SwitchNewResource(number)) {
        UpdateResourceCheckMark();
        return true;
    }
    char text[256] = "";
    GetResString(1119, text, sizeof text);
    NVMessageBox(text, MB_OK, Handle);
    if (HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr)
        ::PostMessageA(frame, WM_COMMAND, CMD_ENDPROGRAM, 0);
    return false;
}

void TNVAppWindow::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    id &= 0xFFFF;
    if (id != CMD_CLOSEALL) gCloseAllTarget = nullptr;  // any other command ends a Close All
    switch (id) {
    case CMD_RECONNECT: ReConnect(Handle, 0, 0, 0); break;
    case CMD_PLOTTERSETUP: PlotterSetup(Handle); break;
    case CMD_KEEPOWNERSHIP: KeepOwnership(); break;
    default: break;
    }
    LocalEnv* env = CurrentEnv();
    bool haveDoc = env && env->docWindow;
    HWND active = GetActiveChild();
    HWND debug = Get_gDebugWin();
    // A test or a start without an MDI activation yet: the current document stands for the active one.
    if (!active && haveDoc) active = env->docWindow;
    bool toDocument = active && active != debug;
    NVRouteResult r = NVClassifyCommand(id, hWndCtl != nullptr || notifyCode != 0, toDocument, debug != nullptr);
    switch (r.route) {
    case NVRoute::AppFile:
        switch (id) {
        case CMD_APP_NEWFILE:
            if (haveDoc) env->pendingCommand = CMD_NEWDOC;  // the running command ends first
            else NewFile();
            return;
        case CMD_APP_OPENLAYOUT:
            if (gGlobalEnv) gGlobalEnv->openKindInProgress = gGlobalEnv->pendingOpenKind = OPEN_KIND_LAYOUT_TEMPLATE;
            [[fallthrough]];
        case CMD_APP_OPENFILE:
            if (haveDoc) env->pendingCommand = CMD_OPENDOC;
            else OpenFile();
            return;
        case CMD_APP_NEWSCAN: NewScan(); return;
        case CMD_APP_OPENBITMAP: OpenBitmap(); return;
        case CMD_APP_ABOUTINFO: AboutInfo(); return;
        case CMD_APP_SCANNERSETUP: ScannerSetup(); return;
        case CMD_APP_NEWSCANANDTRACE: NewScanAndTrace(); return;
        case CMD_APP_NORVAHELP: NorvaHelp(); return;
        case CMD_APP_HELPFORHELP: HelpForHelp(); return;
        case CMD_CLOSEALL: CloseAllDocuments(); return;
        case CMD_EXIT:
            ForEachDocWindow(Handle, DoNVDrawCleanUp);
            if (gGlobalEnv) gGlobalEnv->exitRequested = 1;
            return;
        default: break;
        }
        StoreMainPalette();
        if (id == CMD_CASCADE || id == CMD_TILE || id == CMD_ARRANGEICONS) {
            TNVDocWindow* before = env ? env->docWindowObj : nullptr;
            if (id == CMD_CASCADE) CascadeChildren();
            else if (id == CMD_TILE) TileChildren();
            else ArrangeIcons();
            // Arranging may activate another document; the one that was current stays current.
            LocalEnv* now = CurrentEnv();
            const NVDocumentServices* s = NVGetDocumentServices();
            if (now && before && now->docWindowObj != before && s && s->DocEnvToLocalEnv) {
                if (now->viewDC && now->viewWindow) ::ReleaseDC(now->viewWindow, now->viewDC);
                now->viewDC = now->viewDC2 = now->viewDC3 = nullptr;
                s->DocEnvToLocalEnv(before);
                now = CurrentEnv();
                if (now && !now->viewDC && now->viewWindow)
                    now->viewDC = now->viewDC2 = now->viewDC3 = ::GetDC(now->viewWindow);
            }
            ResyncDocPalettes();
            return;
        }
        TMDIClient::EvCommand(id, hWndCtl, notifyCode);
        return;
    case NVRoute::RecentFile: OpenRecentFile(id); return;
    case NVRoute::WindowMenu: ActivateFromWindowMenu(id); return;
    case NVRoute::Framework: TMDIClient::EvCommand(id, hWndCtl, notifyCode); return;
    case NVRoute::DebugWindow: ::SendMessageA(debug, WM_SYSCOMMAND, id, 0); return;
    case NVRoute::Nothing: return;
    case NVRoute::Pending:
        if (env) {
            env->pendingCommand = r.command;
            if (r.subId) env->subId = r.subId;
        }
        return;
    case NVRoute::SwitchResource: SwitchResourceLibrary(r.command); return;
    case NVRoute::DocSysCommand:
        StoreMainPalette();
        if (active) ::SendMessageA(active, WM_SYSCOMMAND, id, 0);
        if (id == SC_RESTORE) ResyncDocPalettes();
        return;
    }
}

LRESULT TNVAppWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MDIDESTROY: {
        LRESULT r = TMDIClient::WindowProc(msg, wp, lp);
        NVCloseAllContinue(reinterpret_cast<HWND>(wp));
        return r;
    }
    case WM_PARENTNOTIFY:
        if (LOWORD(wp) == WM_DESTROY) NVCloseAllContinue(reinterpret_cast<HWND>(lp));
        break;
    case WM_NCACTIVATE:
        break;
    }
    return TMDIClient::WindowProc(msg, wp, lp);
}

void TNVAppWindow::InitPalettes() { ReadPalettePlacementMemory(); }

void TNVAppWindow::ShutDownWindow() {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    if (frame && ::IsWindow(frame)) {
        HMENU menu = ::GetMenu(frame);
        ::SetMenu(frame, nullptr);
        if (menu) ::DestroyMenu(menu);
    }
    if (Handle && ::IsWindow(Handle)) ::DestroyWindow(Handle);
}

void TNVAppWindow::CleanUpBeforeDestroy() {
    DeleteDocLists();
    gDDEPtr()->TDDEDisconnect(0);
    gDDEPtr()->TDDEDisconnect(1);
    gLimit.ReleaseMem();
}
