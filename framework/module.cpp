/*
 * Keeps the current module and drives the application from start-up to exit. Run has the main
 * window object made, then its handle, and enters the loop only if both exist. The loop alternates
 * between draining the queue and idle work, and sleeps when neither has anything left. Each
 * message is offered to accelerators and modeless dialogs before normal dispatch.
 */
#include "framework/module.h"
#include "framework/dialog.h"
#include "framework/frame.h"

namespace {
TModule* gCurrentModule = nullptr;
}

HINSTANCE TModule::ProgramInstance() { return ::GetModuleHandleA(nullptr); }
TModule* TModule::Current() { return gCurrentModule; }
void TModule::SetCurrent(TModule* m) { gCurrentModule = m; }

int TModule::ExecDialog(TDialog* dialog) {
    if (!dialog) return IDCANCEL;
    dialog->SetModule(this);
    return dialog->Execute();
}

TApplication::TApplication(const char* name, HINSTANCE instance, int cmdShow)
    : TModule(name, instance), CmdShow(cmdShow) {
    // The first application becomes current; a later one does not displace it.
    if (!TModule::Current()) TModule::SetCurrent(this);
}

TApplication::~TApplication() {
    // The application owns the main window, so SetMainWindow needs a heap object that nothing else
    // deletes.
    delete MainWindow;
    if (TModule::Current() == this) TModule::SetCurrent(nullptr);
}

void TApplication::InitInstance() {
    if (!MainWindow) return;
    if (MainWindow->Create()) {
        MainWindow->Show(CmdShow);
        MainWindow->UpdateWindow();
    }
}

int TApplication::Run() {
    InitMainWindow();
    InitInstance();
    if (!MainWindow || !MainWindow->GetHandle()) {
        Status = -1;
        return Status;
    }
    Status = MessageLoop();
    return Status;
}

bool TApplication::ProcessAppMsg(MSG& msg) {
    if (Accelerators && MainWindow && MainWindow->GetHandle() &&
        ::TranslateAcceleratorA(MainWindow->GetHandle(), Accelerators, &msg))
        return true;
    return TDialog::IsModelessDialogMessage(msg);
}

bool TApplication::PumpWaitingMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is not dispatched; its wParam becomes the exit status.
        if (msg.message == WM_QUIT) {
            Status = static_cast<int>(msg.wParam);
            return false;
        }
        if (!ProcessAppMsg(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

int TApplication::MessageLoop() {
    long idleCount = 0;
    for (;;) {
        if (!PumpWaitingMessages()) return Status;
        if (BreakMessageLoop) return Status;
        // The count runs 0, 1, 2 while IdleAction returns true, with the queue drained between
        // calls.
        if (IdleAction(idleCount++)) continue;
        idleCount = 0;
        // Nothing more to do until the next message: sleep instead of polling.
        ::WaitMessage();
    }
}
