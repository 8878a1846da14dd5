#include "shell/frame.h"
#include "shell/appwindow.h"
#include "palettes/palettecreate.h"
#include "palettes/palettesettings.h"
#include "engine/common/common.h"
#include <cstring>

TNVMDIFrame::TNVMDIFrame(const char* title, HMENU menu, TNVAppWindow* client) : TMDIFrame(title, menu, client) {}

void TNVMDIFrame::GetWindowClass(WNDCLASSEXA& wc) {
    TMDIFrame::GetWindowClass(wc);
    wc.style = 0;
    wc.hIcon = ::LoadIconA(TModule::ProgramInstance(), MAKEINTRESOURCEA(100));
    if (!wc.hIcon) wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
}

void TNVMDIFrame::SetupWindow() {
    // The Window menu lists the documents; the client finds it by its place from the right.
    if (HMENU bar = ::GetMenu(Handle)) {
        int n = ::GetMenuItemCount(bar);
        for (int i = 0; i < n; ++i) {
            char text[32] = "";
            ::GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (std::strcmp(text, "&Window") == 0) WindowMenuPosFromRight = n - i;
        }
    }
    TMDIFrame::SetupWindow();
    freadout = CreateFloatReadout(this, Handle);
}

TNVMDIFrame::~TNVMDIFrame() {
    delete freadout;
    freadout = nullptr;
}

// The placement is kept in the settings file once the frame keeps its place.
void TNVMDIFrame::SaveWinInfo() {}

void TNVMDIFrame::CleanUpBeforeDestroy() {
    if (freadout) WriteReadoutPaletteInitSetting();
}

void TNVMDIFrame::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    // Every menu command belongs to the application window.
    if (gAppWindow) gAppWindow->EvCommand(id, hWndCtl, notifyCode);
    else TMDIFrame::EvCommand(id, hWndCtl, notifyCode);
}

LRESULT TNVMDIFrame::WMActivateOurself() {
    if (::IsIconic(Handle)) {
        ::ShowWindow(Handle, SW_RESTORE);
    } else {
        ::SetActiveWindow(Handle);
        ::SetForegroundWindow(Handle);
    }
    return 0;
}

LRESULT TNVMDIFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case NV_MSG_ACTIVATE_OURSELF:
        return WMActivateOurself();
    case WM_SYSCOMMAND:
        // The close box ends the program only through the end command: documents close first.
        if ((wp & 0xFFF0) == SC_CLOSE) {
            PostMessage(WM_COMMAND, NV_CMD_END_PROGRAM, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        PostMessage(WM_COMMAND, NV_CMD_END_PROGRAM, 0);
        return 0;
    }
    return TMDIFrame::WindowProc(msg, wp, lp);
}

// The items keep their plain text until the frame draws their pictures.
void SetupCombineMenuItems() {}
void SetupShadowMenuItems() {}
void SetupStripeMenuItems() {}
