/*
 * Starts the application and takes it down again. InitMainWindow builds the client window, a
 * private copy of the engine's menu and the frame; InitInstance then loads accelerators, connects
 * DDE, prepares the fonts and starts a periodic timer on the frame. Later steps allow for a
 * missing frame or client, so pointers are tested before use. The destructor stops the timer
 * before the windows are cleaned up.
 */
#include "shell/app.h"
#include "shell/help.h"
#include "shell/appwindow.h"
#include "shell/doclist.h"
#include "shell/frame.h"
#include "documents/docentry.h"
#include "palettes/toolpalette.h"
#include "engine/common/common.h"
#include <cstring>

namespace {
constexpr UINT_PTR kTimerId = 10;
constexpr UINT kTimerPeriod = 500;
}  // namespace

NorvaTimer::NorvaTimer(HWND window) : Window(window), Id(::SetTimer(window, kTimerId, kTimerPeriod, nullptr)) {}

NorvaTimer::~NorvaTimer() { Kill(); }

// May be called repeatedly: Id is 0 after the first call, and also when SetTimer failed, so the
// destructor can follow an explicit Kill.
void NorvaTimer::Kill() {
    if (!Id) return;
    // A timer on a window is known by the window and its own number; one without by what SetTimer gave.
    if (Window) ::KillTimer(Window, kTimerId);
    else ::KillTimer(nullptr, Id);
    Id = 0;
}

TNorvaneApp::TNorvaneApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine,
                         int cmdShow)
    : TApplication(name, instance, cmdShow), CmdLine(cmdLine ? cmdLine : ""), PrevInstance(prevInstance) {}

TNorvaneApp::~TNorvaneApp() {
    if (pTimer) {
        pTimer->Kill();
        delete pTimer;
        pTimer = nullptr;
    }
    CleanUpBeforeDestroy();
    // The window placement can be saved only while the frame still has a handle.
    if (MainWindow && MainWindow->GetHandle()) {
        if (Frame) Frame->SaveWinInfo();
    }
    NVCloseHelpViewer();
    gAppWindow = nullptr;
}

void TNorvaneApp::CleanUpBeforeDestroy() {
    if (Frame) Frame->CleanUpBeforeDestroy();
}

namespace {
void CopyMenuItems(HMENU from, HMENU to) {
    int n = ::GetMenuItemCount(from);
    for (int i = 0; i < n; ++i) {
        char text[256] = "";
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = text;
        // Set afresh for each item, because the call replaces cch with the length of the text it
        // found.
        mii.cch = sizeof text;
        if (!::GetMenuItemInfoA(from, static_cast<UINT>(i), TRUE, &mii)) continue;
        if (mii.hSubMenu) {
            // Popups are copied in depth: destroying a menu destroys its popups too, so a shared
            // one would vanish with the source menu.
            HMENU popup = ::CreatePopupMenu();
            CopyMenuItems(mii.hSubMenu, popup);
            mii.hSubMenu = popup;
        }
        mii.dwTypeData = text;
        ::InsertMenuItemA(to, static_cast<UINT>(i), TRUE, &mii);
    }
}
}  // namespace

HMENU NVCopyMenu(HMENU menu) {
    if (!menu) return nullptr;
    HMENU copy = ::CreateMenu();
    CopyMenuItems(menu, copy);
    return copy;
}

namespace {
// The match is exact, ampersand included, so a caption with another shortcut letter is left alone.
bool IsFontMenuCaption(const char* text) {
    return !std::strcmp(text, "Fo&nt") || !std::strcmp(text, "&Size") || !std::strcmp(text, "St&yle");
}

// Deletes the font popups of one menu; after a deletion the same position holds the next item.
void RemoveFontPopups(HMENU menu) {
    for (int i = 0; i < ::GetMenuItemCount(menu);) {
        char text[32] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // DeleteMenu also destroys the popup's handle. The position advances only when nothing was
        // deleted, or the item that moved up would be passed over.
        if (::GetSubMenu(menu, i) && IsFontMenuCaption(text)) ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
        else ++i;
    }
}
}  // namespace

void RemoveFontMenus(HMENU bar) {
    if (!bar) return;
    RemoveFontPopups(bar);
    // The font menus may also stand inside a popup of the bar (the Text menu).
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
        if (HMENU sub = ::GetSubMenu(bar, i)) RemoveFontPopups(sub);
}

void TNorvaneApp::InitMainWindow() {
    Client = new TNVAppWindow();
    HMENU engineMenu = CreateNVMenu();
    HMENU menu = NVCopyMenu(engineMenu);
    // The copy shares no popups with the engine's menu, so the original can go at once.
    if (engineMenu) ::DestroyMenu(engineMenu);
    Frame = new TNVMDIFrame(Name.c_str(), menu, Client);
    // A frame kept maximised comes back maximised unless the start asks for something else.
    if (Frame->OpenMaximised && (CmdShow == SW_SHOWNORMAL || CmdShow == SW_SHOWDEFAULT || CmdShow == SW_SHOW))
        CmdShow = SW_SHOWMAXIMIZED;
    SetMainWindow(Frame);
    gAppWindow = Client;
}

void TNorvaneApp::InitInstance() {
    TApplication::InitInstance();
    ShowStartUpLogo(CmdShow);
    ShowProgressMessage(22572);
    MySleep(500);
    ShowProgressMessage(22574);
    MySleep(500);
    // A failed accelerator load records -5 in Status but does not return: the steps below still
    // run.
    if (Status == 0) {
        Accelerators = NVLoadAccelerators();
        if (!Accelerators) {
            DisposeStartupLogo();
            char text[256] = "";
            GetResString(6017, text, sizeof text);
            NVMessageBox(text, MB_ICONEXCLAMATION | MB_TASKMODAL | MB_OK);
            Status = -5;
        }
    }
    HWND frame = MainWindow ? MainWindow->GetHandle() : nullptr;
    InitDDEConnect(frame ? reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(frame, GWLP_HINSTANCE)) : gHInstance);
    if (Client) Client->OpenDebug();
    SetupCombineMenuItems();
    SetupShadowMenuItems();
    SetupStripeMenuItems();
    UpdateResourceCheckMark();

    int haveTypeManager = MyLoadATM();
    ShowProgressMessage(22577);
    MySleep(500);
    // The argument is 0 when MyLoadATM reported success and 1 otherwise. A missing client takes
    // the same failure branch as a failed font list.
    if (Client && Client->InitFontList(haveTypeManager ? 0 : 1)) {
        GetFontFamilyInfo(&_gFontFamily, &_nFamilies);
        InitFontTableInfo();
        Set_gHasATM(1);
        Printf("DONE");
    } else {
        DisposeStartupLogo();
        ShowPCMessage(9);
    }
    // Without the font flag the font popups are removed from the live menu bar, which then has to
    // be redrawn.
    if (!Get_gHasATM() && frame) {
        RemoveFontMenus(::GetMenu(frame));
        ::DrawMenuBar(frame);
    }
    // The floating readout is made by the frame's set-up; its window and readouts come now.
    if (freadout) freadout->CreateReadouts();
    InitChildList();
    NVPolyInit();
    // With no frame there is no timer, hence the null test in the destructor.
    pTimer = frame ? new NorvaTimer(frame) : nullptr;
}
