// The application object, the main frame and the MDI client of the program.
#pragma once
#include "framework/framework.h"

class TNVAppWindow : public TMDIClient {
public:
    TNVAppWindow();
    const char* GetClassName() const override { return "MDICLIENT"; }
};

class TNVMDIFrame : public TMDIFrame {
public:
    TNVMDIFrame(const char* title, TNVAppWindow* client);
    // The frame's class name is the one other programs and a second instance look for.
    const char* GetClassName() const override { return "Norvane-Studio"; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
};

class TNorvaneApp : public TApplication {
public:
    TNorvaneApp(const char* name, HINSTANCE instance, int cmdShow);
    TNVAppWindow* Client = nullptr;
    TNVMDIFrame* Frame = nullptr;

protected:
    void InitMainWindow() override;
};

extern TNorvaneApp* nvApp;
extern HINSTANCE gHInstance;
