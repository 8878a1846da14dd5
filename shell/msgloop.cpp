#include "shell/msgloop.h"
#include "shell/app.h"
#include "shell/appwindow.h"
#include "shell/docwalk.h"
#include "shell/doclist.h"
#include "shell/frame.h"
#include "commands/cmdloop.h"
#include "palettes/toolpalette.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include <vector>

namespace {

// Menu items that work without a document.
const UINT kNoDocumentItems[] = {CMD_APP_NEWFILE, CMD_APP_OPENFILE, CMD_APP_ABOUTINFO, CMD_APP_NORVAHELP,
                                 CMD_APP_HELPFORHELP, CMD_SYSTEMINFO, CMD_EXIT, CMD_RECONNECT,
                                 CMD_PLOTTERSETUP, CMD_RESERVED206};

// The items that were enabled when the last drawing closed, with the bar they belong to: a drawing
// opened again gets them back (the drawings' own states then grey what they cannot do).
struct GreyedBar {
    HMENU bar = nullptr;
    std::vector<UINT> items;
};
GreyedBar gGreyed;

void RememberEnabledItems(HMENU menu, std::vector<UINT>& items) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            RememberEnabledItems(sub, items);
            continue;
        }
        UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        UINT id = ::GetMenuItemID(menu, i);
        if (id != 0 && id != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) items.push_back(id);
    }
}
}  // namespace

std::string NVCommandLinePath(const char* cmdLine) {
    std::string s = cmdLine ? cmdLine : "";
    size_t first = s.find_first_not_of(" \t"), last = s.find_last_not_of(" \t");
    if (first == std::string::npos) return "";
    s = s.substr(first, last - first + 1);
    // A path with spaces comes quoted.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

int NVProcessAppMsg(MSG* msg) { return nvApp && msg && nvApp->PreProcessMessage(*msg) ? 1 : 0; }

void NVWaitForMessage() {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

bool TNorvaneApp::NextMessage(MSG& msg) {
    if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        IdleCount = 0;
        return true;
    }
    // Only once the idle action has nothing more to do: sleep until the next message.
    if (!IdleAction(IdleCount++)) {
        IdleCount = 0;
        NVWaitForMessage();
    }
    return false;
}

void NVUpdateMenuBar(HWND frame) {
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    if (!bar) return;
    bool docOpen = gAppWindow && gAppWindow->IsAnyDocOpened();
    // Greyed while no drawing was open, the items come back with the next drawing.
    static HMENU greyed = nullptr;
    if (docOpen && greyed == bar) EnableAllMenus(bar);
    greyed = docOpen ? nullptr : bar;
    if (docOpen) {
        if (gGreyed.bar == bar)
            for (UINT id : gGreyed.items) ::EnableMenuItem(bar, id, MF_BYCOMMAND | MF_ENABLED);
        gGreyed = GreyedBar{};
        // New and Open stay enabled: with a drawing open the routing queues them as its commands
        // (the running command ends first), and New refuses a fifth drawing itself. Greyed, they
        // and their accelerators would leave no way to open a second drawing.
        ::EnableMenuItem(bar, CMD_APP_NEWFILE, MF_BYCOMMAND | MF_ENABLED);
        ::EnableMenuItem(bar, CMD_APP_OPENFILE, MF_BYCOMMAND | MF_ENABLED);
        ::EnableMenuItem(bar, CMD_CLOSEDOC, MF_BYCOMMAND | MF_ENABLED);
    } else {
        if (gGreyed.bar != bar) {
            gGreyed = GreyedBar{bar, {}};
            RememberEnabledItems(bar, gGreyed.items);
        }
        DisableAllMenus(bar);
        for (UINT id : kNoDocumentItems) ::EnableMenuItem(bar, id, MF_BYCOMMAND | MF_ENABLED);
    }
    HMENU file = NVMenuBarPopup(bar, NV_MENUPOS_FILE);
    if (!file) return;
    int count = ::GetMenuItemCount(file);
    if (FileMenuCount == 0) FileMenuCount = count;
    // The recent files follow the menu's own items and a separator.
    for (int pos = FileMenuCount + 1; pos < count; ++pos)
        ::EnableMenuItem(file, static_cast<UINT>(pos), MF_BYPOSITION | MF_ENABLED);
}

int TNorvaneApp::MessageLoop() {
    HWND frame = MainWindow ? MainWindow->GetHandle() : nullptr;
    gGlobalEnv->mainFrame = frame;
    DisposeStartupLogo();
    gGlobalEnv->pendingOpenKind = 0;
    gGlobalEnv->openKindInProgress = 0;
    if (gGlobalEnv->exitRequested) {
        Status = 0;
        return 0;
    }
    std::string path = NVCommandLinePath(CmdLine.c_str());
    if (!path.empty()) Client->SetupDoc(path.c_str(), 2, 0);
    else Client->NewFile();

    while (!gGlobalEnv->exitRequested || Client->IsAnyDocOpened()) {
        if (gGlobalEnv->pendingOpenKind) {
            gGlobalEnv->openKindInProgress = gGlobalEnv->pendingOpenKind;
            gGlobalEnv->pendingOpenKind = 0;
            Client->OpenFile();
            gGlobalEnv->openKindInProgress = 0;
        }
        MSG msg;
        if (!NextMessage(msg)) continue;

        if (msg.message == NV_MSG_DOC_ACTIVATION) {
            // Not dispatched: it only tells the loop which document became current.
            if (msg.wParam && FindDocByHandle(reinterpret_cast<HWND>(msg.lParam))) FuncMainLoop(CMD_SKETCH);
        } else if (msg.message == WM_SYSCOMMAND && msg.hwnd == frame && (msg.wParam & 0xFFF0) == SC_CLOSE) {
            ::PostMessageA(frame, WM_COMMAND, CMD_ENDPROGRAM, 0);
        } else if (msg.message == WM_QUIT) {
            // Ending is one command, so that every document is asked to close first.
            ::PostMessageA(frame, WM_COMMAND, CMD_ENDPROGRAM, 0);
        } else if (msg.message == WM_DESTROY) {
            ::PostQuitMessage(10);
        } else if (msg.message == WM_COMMAND && msg.hwnd == frame && LOWORD(msg.wParam) == CMD_ENDPROGRAM) {
            NVRequestExit(Client->GetHandle());
        } else {
            if (!ProcessAppMsg(msg)) {
                if (msg.message == WM_COMMAND && msg.hwnd == frame) {
                    Client->EvCommand(LOWORD(msg.wParam), reinterpret_cast<HWND>(msg.lParam), HIWORD(msg.wParam));
                } else {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
            }
            if (FindActiveDoc()) NVRunPendingCommand();
        }
        if (!MainWindow || !MainWindow->GetHandle()) break;
        NVUpdateMenuBar(frame);
    }
    Status = 0;
    return 0;
}

void NVRunPendingCommand() {
    LocalEnv* env = CurrentEnv();
    short pending = env ? env->pendingCommand : 0;
    // The request belongs to this command only: a menu command queued later must not inherit it.
    bool dialog = env && pending > 0 && env->dialogRequest;
    if (env) {
        env->pendingCommand = 0;
        env->dialogRequest = 0;
    }
    FuncMainLoop(pending, dialog);
}

void NVRequestExit(HWND client) {
    gGlobalEnv->exitRequested = 1;
    ForEachDocWindow(client, DoNVDrawCleanUp);
}
