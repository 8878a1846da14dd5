// The application object, its timer and the program's start-up globals.
#pragma once
#include "framework/framework.h"
#include <string>

class TNVAppWindow;
class TNVMDIFrame;
struct NVFontFamily;

// Wakes the message loop every 500 ms (timer 10 on the main frame); nothing handles its messages.
class NorvaTimer {
public:
    explicit NorvaTimer(HWND window);
    ~NorvaTimer();
    NorvaTimer(const NorvaTimer&) = delete;
    NorvaTimer& operator=(const NorvaTimer&) = delete;
    void Kill();
    HWND Window;
    UINT_PTR Id;
};

class TNorvaneApp : public TApplication {
public:
    TNorvaneApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow);
    ~TNorvaneApp() override;

    TNVAppWindow* Client = nullptr;
    TNVMDIFrame* Frame = nullptr;

    // Lets the frame save its readout settings.
    void CleanUpBeforeDestroy();
    const std::string& GetCmdLine() const { return CmdLine; }
    // Accelerators and modeless dialogs; the engine's own message loops reach it through
    // NVProcessAppMsg.
    bool PreProcessMessage(MSG& msg) { return ProcessAppMsg(msg); }
    // Takes the next message into msg; while none is waiting runs the idle action and then sleeps
    // until one arrives. False after an idle pass (the caller tests its loop condition again).
    bool NextMessage(MSG& msg);

protected:
    void InitMainWindow() override;
    void InitInstance() override;
    int MessageLoop() override;

private:
    std::string CmdLine;
    HINSTANCE PrevInstance;
    long IdleCount = 0;
};

// Deletes the popups "Fo&nt", "&Size" and "St&yle" from the bar and from the bar's own popups (used
// when there is no font list).
void RemoveFontMenus(HMENU bar);
// A copy of a menu with all its popups (the frame keeps its own copy of the engine's menu).
HMENU NVCopyMenu(HMENU menu);

extern HINSTANCE gHInstance;
extern TNorvaneApp* nvApp;
extern NorvaTimer* pTimer;
extern int Win95DialogsFlag;
extern const char achPr[];
extern NVFontFamily* _gFontFamily;
extern short _nFamilies;

// The program's entry point proper (WinMain forwards to it).
int NVWinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
// Asks for a message queue of 120 messages, then one fewer until the request is granted; the size
// granted.
int NVAskMessageQueue(int (*request)(int));
// The single-instance guard: true when another instance of the program is running. Keeps the guard
// until NVReleaseInstanceGuard.
bool NVAnotherInstanceRuns();
void NVReleaseInstanceGuard();
