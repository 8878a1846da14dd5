// The document window: the MDI child of one drawing. It holds the drawing's environment, its two
// screens, its own drawing database and its palettes; the engine works on whichever document was
// made current last (DocEnvToLocalEnv).
#pragma once
#include "framework/framework.h"
#include "engine/common/records.h"
#include "engine/common/screen.h"
#include "engine/common/drawdb.h"
#include <memory>

class BitmapToolPalette;
class NV_SizeableCmdInfo;
class NV_FloatNewColorBar;
class TNVDrawWindow;

enum : UINT {
    NV_DOC_ACTIVE_BUTTON = 0xFFF5,
    NV_DOC_POINTERS = 0xFFF6,
    NV_DOC_SHOW_RULER = 0xFFF7,
    NV_DOC_RESTORE_PALETTES = 0xFFF8,
    NV_DOC_PALETTE_CLOSED = 0xFFF9,
    NV_DOC_NOTHING = 0xFFFA,
    NV_DOC_PALETTE_BUTTON = 0xFFFB,
};

class TNVDocWindow : public TMDIChild {
public:
    // Makes the new document's environment current for the engine.
    TNVDocWindow(TMDIClient& client, const char* path, TModule* module = nullptr);
    ~TNVDocWindow() override;
    const char* GetClassName() const override { return "TNVDocWindow"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    // Points the engine's cells (environment, screens, drawing database) at this document.
    void DocPointersToGlobalPointers();
    // The engine's cells and the palette globals from this document.
    void DocEnvToLocalEnv();
    // Takes the engine's current drawing pointers into the document once its drawing exists.
    void GetGlobalPointers();
    void StoreMainPalette();

    // The palettes, colour bar, readout and information box; 1 when all exist.
    int OpenPalettes();
    // The drawing window and its drawing (kind: 1 new, 2 open, 4 revert, 5 layout template).
    int OpenDrawArea(short kind, short fileType);
    void ShowRuler();
    void HideRuler();
    // Shows (SW_SHOW) or hides the document's floating palettes by the global switches; a minimised
    // document hides them. Nothing while the palettes are docked.
    void ShowFloatPalettes(int command);
    // Places every child window (DoMovePalette); the document is to be current.
    void LayoutChildren();
    // A document whose creation failed: its close does not record its palettes' places.
    static void SkipNextPalettesPos();

    // Working files of the gradient, stripe and pattern lists: six temporary names; then the lists
    // filled from the preference files (fromPreferences 1, a new drawing) or empty. 1 on success.
    int MakeWorkingFileNames();
    int FillWorkingLists(int fromPreferences);
    void DeleteWorkingFiles();

    // Handles the document's private commands; returns the result the sender sees.
    LRESULT DocCommand(UINT id, HWND control, int notifyCode);

    LocalEnv Env;
    ScreenInfo DrawScreen, PrevScreen;
    BitmapToolPalette* DrawPalette = nullptr;
    BitmapToolPalette* PlotPalette = nullptr;
    BitmapToolPalette* MainPalette = nullptr;
    BitmapToolPalette* PaintPalette = nullptr;
    BitmapToolPalette* ViewPalette = nullptr;
    NV_SizeableCmdInfo* CmdInfo = nullptr;
    NV_FloatNewColorBar* ColorBar = nullptr;
    // The document's own drawing: the engine's lists, undo stack and colours live in it.
    std::unique_ptr<DrawingDatabase> Drawing;

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
    void EvClose() override;
    void EvSize(UINT sizeType, const TSize& size) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void EvMDIActivate(HWND activated, HWND deactivated);
    void WritePaletteSettings();
};

// Makes the document current for the engine, its view device context cached (the one of the document
// current before released).
void NVMakeDocCurrent(TNVDocWindow* doc);
// Makes a document current while it lives and the one current before again afterwards; nothing when
// it is current already or no document was current.
class NVCurrentDocScope {
public:
    explicit NVCurrentDocScope(TNVDocWindow* doc);
    ~NVCurrentDocScope();
    NVCurrentDocScope(const NVCurrentDocScope&) = delete;
    NVCurrentDocScope& operator=(const NVCurrentDocScope&) = delete;

private:
    TNVDocWindow* Former = nullptr;
};

// Places one child of the current document window (the drawing window, rulers, docked palettes).
void DoMovePalette(HWND child, void* unused);
// After the documents were arranged: every document made current in turn, the active one showing its
// floating palettes, every other one laid out anew with its floating palettes hidden.
void ResyncDocPalettes();
// 1 when the handle is one of the current document's floating windows.
int OurFloatPalettes(HWND hwnd);
// 1 when the file opens for reading.
int FileExists(const char* path);
// Frees the drawing's memory of the current document (its blocks and off-screen image).
void ReleaseDocMemory(TNVDocWindow* doc);

// The document services the application window hands the dispatchers (its service table).
void NVDocEnvToLocalEnv(TNVDocWindow* doc);
void NVStoreCurrentMainPalette();
// Repaints the current document's drawing window.
void NVPaintCurrentDrawWindow();
// The scroll-step percentage of the current document's drawing window; null without one.
short* NVCurrentScrollStep();
