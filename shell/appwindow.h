// The application window: the MDI client of the main frame. Every menu command of the frame reaches
// its EvCommand; it creates the document windows and starts what works with or without a document.
#pragma once
#include "framework/framework.h"

class TNVDocWindow;

enum : UINT {
    NV_CMD_NEW = 20480,
    NV_CMD_OPEN = 20481,
    NV_CMD_NEW_SCAN = 20482,
    NV_CMD_OPEN_BITMAP = 20483,
    NV_CMD_ABOUT = 20485,
    NV_CMD_SCANNER_SETUP = 20486,
    NV_CMD_NEW_SCAN_TRACE = 20487,
    NV_CMD_HELP = 20488,
    NV_CMD_HELP_ON_HELP = 20489,
    NV_CMD_OPEN_LAYOUT = 20490,
    NV_CMD_SYSTEM_INFO = 2863,
    NV_CMD_EXIT = 24340,
    NV_CMD_CLOSE_ALL = 24365,
};

class TNVAppWindow : public TMDIClient {
public:
    TNVAppWindow();
    ~TNVAppWindow() override;
    const char* GetClassName() const override { return "MDICLIENT"; }

    // Routes a menu command by its identifier.
    void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;

    // A new document window for the path: kind 1 new untitled drawing, 2 open a file, 5 open a native
    // drawing as a layout template. Null when none could be made.
    TNVDocWindow* SetupDoc(const char* path, short kind, short fileType);
    void NewFile();
    void OpenFile();
    void AboutInfo();
    void ScannerSetup();

    // Start with or without a document: queued as the current document's command when one is
    // open and active, else a new untitled drawing first (scanning, bitmaps) or at once (help).
    void NewScan();
    void NewScanAndTrace();
    void OpenBitmap();
    void NorvaHelp();
    void HelpForHelp();
    void SystemInfo();

    // 1 when one of the client's children is the current document's window.
    int IsAnyDocOpened();
    // Builds the engine's font list, the Font menu and the kerning table; 0 without a font list.
    int InitFontList(int noTypeManager);
    // Clears the engine's debug window pointer.
    void OpenDebug();

    // The document window last activated.
    TNVDocWindow* ActiveDoc = nullptr;

protected:
    void SetupWindow() override;
};

extern TNVAppWindow* gAppWindow;
// Numbers untitled drawings.
extern int ChildCount;
