#include "shell/app.h"
#include "engine/common/common.h"

TNorvaneApp* nvApp = nullptr;
HINSTANCE gHInstance = nullptr;

namespace {
const char kProgramTitle[] = "Norvane-Studio";
constexpr UINT kCmdExit = 24310;
}

TNVAppWindow::TNVAppWindow() {}

TNVMDIFrame::TNVMDIFrame(const char* title, TNVAppWindow* client)
    : TMDIFrame(title, CreateNVMenu(), client) {}

void TNVMDIFrame::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    if (id == kCmdExit) {
        Destroy();
        return;
    }
    TMDIFrame::EvCommand(id, hWndCtl, notifyCode);
}

LRESULT TNVMDIFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        EvCommand(kCmdExit, nullptr, 0);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        break;
    }
    return TMDIFrame::WindowProc(msg, wp, lp);
}

TNorvaneApp::TNorvaneApp(const char* name, HINSTANCE instance, int cmdShow)
    : TApplication(name, instance, cmdShow) {}

void TNorvaneApp::InitMainWindow() {
    Client = new TNVAppWindow();
    Frame = new TNVMDIFrame(kProgramTitle, Client);
    SetMainWindow(Frame);
    if (HINSTANCE res = GetResHInstance()) Accelerators = ::LoadAcceleratorsA(res, "FileCommands1");
}
