// The application window: the MDI client of the main frame. Every menu command of the frame reaches
// its EvCommand; it creates the document windows and starts what works with or without a document.
#pragma once
#include "framework/framework.h"
#include "engine/resources/cmdids.h"

class TNVDocWindow;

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
    // The open dialog; a file already open is brought forward instead of opened twice.
    void OpenFile();
    // Opens the path (kind 5 while a layout template is being opened, else 2) and ends the open kind.
    void OpenFileName(const char* path, short fileType);
    void AboutInfo();
    // Destroys the main frame's menu first.
    void ShutDownWindow();
    // The client's clean-up before the program ends: the lists (the recent files are written).
    void CleanUpBeforeDestroy();
    // Reads the palettes' saved places into the placement memory.
    void InitPalettes();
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

    // Activates an open document (restored when iconic).
    void ActivateDoc(HWND doc);
    const char* NVGetClassName() const { return "TNVAppWindow"; }

    // The document window last activated.
    TNVDocWindow* ActiveDoc = nullptr;

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void CloseAllDocuments();
    void OpenRecentFile(UINT id);
    void ActivateFromWindowMenu(UINT id);
    bool SwitchResourceLibrary(int number);
};

extern TNVAppWindow* gAppWindow;
// Close All closes one document at a time, each through its own close command, so that no document
// goes while its command still runs. The document being closed; a document leaving the list while it
// is set asks for the next one (NVCloseAllContinue).
extern HWND gCloseAllTarget;
void NVCloseAllContinue(HWND closed);
// Numbers untitled drawings.
extern int ChildCount;
// The name of the next untitled drawing; the untitled counter goes up.
void NVNextUntitledName(char* out, size_t size);
