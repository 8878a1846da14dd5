// The main frame window: the MDI frame around the application window.
#pragma once
#include "framework/framework.h"
#include "engine/resources/cmdids.h"

class TNVAppWindow;

enum : UINT {
    NV_MSG_ACTIVATE_OURSELF = 0x401,  // a second start asks the running instance to come forward
};

// The frame's place as the settings file keeps it (section "NORVANE", keys "x", "y", "cx", "cy",
// "Reopen": 1 maximised, 2 placed by Windows, 0 as stored).
struct NVFramePlacement {
    int x = 0, y = 0, cx = 0, cy = 0;
    int reopen = 0;
};
// Reads the placement; missing keys default to the top left and the screen less the icon row and two
// captions. With "Reopen" 2, x and cx become CW_USEDEFAULT.
NVFramePlacement NVReadFramePlacement(const char* settingsFile, int screenW, int screenH, int iconH, int captionH);
// Writes the normal (restored) place of the window and how it stands (2 iconic, 1 maximised, else 0).
void NVWriteFramePlacement(const char* settingsFile, HWND window);

// The picture of an owner-drawn menu item: font kind 1-5 for font entries (0 for others).
int NVMenuItemBitmap(UINT id, int fontKind);
// The menu item size for a text of tw by th with check marks of cw by ch.
SIZE NVMenuItemSize(bool fontEntry, int tw, int th, int cw, int ch);
// The item's text without any "&", at most 31 characters.
void NVStripAmpersands(const char* text, char* out, int size);

class TNVMDIFrame : public TMDIFrame {
public:
    TNVMDIFrame(const char* title, HMENU menu, TNVAppWindow* client, TModule* module = nullptr);
    ~TNVMDIFrame() override;
    // The frame's class name is the one other programs and a second start look for.
    const char* GetClassName() const override { return "Norvane-Studio"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    // Writes the window placement to the settings file.
    void SaveWinInfo();
    // Lets the readout write its settings.
    void CleanUpBeforeDestroy();
    // The settings asked for a maximised frame.
    bool OpenMaximised = false;

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // 0x401: restore when iconic, else come to the front.
    LRESULT WMActivateOurself();
    // The palettes, floating boxes and dialogs of the program stand above the frame.
    void KeepOwnedWindowsAbove();
    static constexpr UINT_PTR kStackTimer = 11;
    static constexpr UINT_PTR kProgramTimer = 10;  // the program's 500 ms timer
    static constexpr UINT kStackCheckPeriod = 40;
    static constexpr int kStackChecks = 15;
    int StackChecks = 0;
    void EvDevModeChange(const char* device);
    void EvWinIniChange(const char* section);
    void EvMeasureItem(MEASUREITEMSTRUCT& item);
    void EvDrawItem(const DRAWITEMSTRUCT& item);
};

// The combine, shadow and stripe items of the Effects menu drawn with their pictures; prepared once
// at start-up.
void SetupCombineMenuItems();
void SetupShadowMenuItems();
void SetupStripeMenuItems();
