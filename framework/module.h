// Modules (a program or a DLL whose resources we use) and the application object with its message loop.
#pragma once
#include <windows.h>
#include <string>

class TDialog;
class TFrameWindow;

class TModule {
public:
    TModule(const char* name, HINSTANCE instance) : Name(name ? name : ""), Instance(instance) {}
    virtual ~TModule() = default;
    HINSTANCE GetInstance() const { return Instance; }
    operator HINSTANCE() const { return Instance; }
    const std::string& GetName() const { return Name; }
    // Runs a dialog modally with this module's templates; the result of the dialog.
    int ExecDialog(TDialog* dialog);

    // The program's own module (the executable) and the module windows get when none is given.
    static HINSTANCE ProgramInstance();
    static TModule* Current();
    static void SetCurrent(TModule* m);

protected:
    std::string Name;
    HINSTANCE Instance;
};

class TApplication : public TModule {
public:
    TApplication(const char* name, HINSTANCE instance, int cmdShow = SW_SHOWNORMAL);
    ~TApplication() override;

    // Runs the application: InitApplication, InitInstance, then the message loop. The result is Status.
    virtual int Run();
    int Status = 0;

    TFrameWindow* GetMainWindow() const { return MainWindow; }
    void SetMainWindow(TFrameWindow* w) { MainWindow = w; }
    HACCEL Accelerators = nullptr;
    int CmdShow;
    bool BreakMessageLoop = false;

protected:
    // Creates the main window object (not yet its handle).
    virtual void InitMainWindow() {}
    // Creates and shows the main window; derived classes add their own start-up after it.
    virtual void InitInstance();
    // Pumps messages until WM_QUIT; runs IdleAction while the queue is empty.
    virtual int MessageLoop();
    // Called while no message waits, with a count that grows until the next message. True: call again.
    virtual bool IdleAction(long idleCount) { return false; }
    // Offers a message before it is dispatched (accelerators, modeless dialogs). True: it was handled.
    virtual bool ProcessAppMsg(MSG& msg);
    // Takes and dispatches the messages waiting; false once WM_QUIT was seen (Status holds its code).
    bool PumpWaitingMessages();

    TFrameWindow* MainWindow = nullptr;
};
