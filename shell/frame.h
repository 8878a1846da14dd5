// The main frame window: the MDI frame around the application window.
#pragma once
#include "framework/framework.h"

class TNVAppWindow;

enum : UINT {
    NV_MSG_ACTIVATE_OURSELF = 0x401,  // a second start asks the running instance to come forward
    NV_CMD_END_PROGRAM = 24310,       // the one request that ends the program
};

class TNVMDIFrame : public TMDIFrame {
public:
    TNVMDIFrame(const char* title, HMENU menu, TNVAppWindow* client);
    ~TNVMDIFrame() override;
    // The frame's class name is the one other programs and a second start look for.
    const char* GetClassName() const override { return "Norvane-Studio"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    // Writes the window placement to the settings file.
    void SaveWinInfo();
    // Lets the readout write its settings.
    void CleanUpBeforeDestroy();

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // 0x401: restore when iconic, else come to the front.
    LRESULT WMActivateOurself();
};

// The combine, shadow and stripe items of the Effects menu drawn with their pictures; prepared once
// at start-up.
void SetupCombineMenuItems();
void SetupShadowMenuItems();
void SetupStripeMenuItems();
