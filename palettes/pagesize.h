// The page size of a drawing: its width and height and its substrate colour (the colour of the material
// the sign is made on), with a preview of the page's proportions in that colour. Shown by the page size
// command and by the set-up of every new drawing, which also offers to open a drawing instead.
#pragma once
#include <windows.h>
#include "engine/common/genericdlg.h"
#include "engine/common/nvcolor.h"

struct FuncStatus;
struct SetupRecord;

// What the page size needs of the floating colour bar: its 16 custom colours (which the colour choice
// shows and keeps) and its background, which follows the substrate colour. The colour bar registers
// it; until then the custom colours are kept here and no background is set.
struct NVColorBarLink {
    COLORREF* (*CustomColors)();             // 16 colours; null: the bar has none
    void (*SetBackground)(COLORREF colour);
};
void NVSetColorBarLink(const NVColorBarLink* link);
// The custom colours the page size dialog uses now (never null).
COLORREF* NVPageSizeCustomColors();
// The floating colour bar's background becomes the substrate colour (nothing without a bar).
void NVColorBarTakeSubstrate(const RGBColor& substrate);

// Modes of the dialog: a new drawing (with Open and Auto layout) or the page size command.
enum : int { NV_PAGESIZE_NEW_DRAWING = 0, NV_PAGESIZE_COMMAND = 1 };
// Results of DoDrawingSizeDialog.
enum : int { NV_PAGESIZE_CANCELLED = 0, NV_PAGESIZE_ACCEPTED = 1, NV_PAGESIZE_OPEN = 2, NV_PAGESIZE_AUTO_LAYOUT = 3 };
// Controls of the dialog besides its two value fields (100 height, 101 width) and the combo 700.
enum : int { IDC_PAGESIZE_OPEN = 500, IDC_PAGESIZE_HIDDEN = 501, IDC_PAGESIZE_AUTO_LAYOUT = 502,
             IDC_PAGESIZE_PREVIEW = 1500 };

// Command 210.
int HF_SetPageSize(FuncStatus* status, void* record);
// Runs the dialog for the current document and applies an accepted page: the page origin becomes
// (0, 0), the view zooms to the page and the colour bar takes the substrate colour. Returns 1 when the
// page was accepted; 0 when cancelled or when Open (pending-open kind 1) or Auto layout (kind 2) was
// chosen: the caller reads the global environment's pending-open kind.
int GetDrawingSize(int mode);
// Builds and runs the dialog until it gives a valid page: a width or height not greater than 0 is
// refused (message 41) and the dialog opens again with the values it had. Returns NV_PAGESIZE_....
// On acceptance width, height and substrate hold the new values and the current document is marked
// modified when any of them changed.
int DoDrawingSizeDialog(HWND docWindow, double* width, double* height, RGBColor* substrate,
                        COLORREF* customColors, int mode);

// Where the page shows in a preview frame: the frame less 4 pixels on every side, the page scaled to
// fit it and centred. False when the width or height is not greater than 0.0005.
bool NVPagePreviewRect(const RECT& frame, double width, double height, RECT* page);

class TNVDrawSizeDialog : public TNVGenericDialog {
public:
    TNVDrawSizeDialog(TWindow* parent, int resourceId, RGBColor* substrate, COLORREF* customColors, int mode,
                      SetupRecord* setup, ItemDataInfo* items, short count, TModule* module);
    const char* GetClassName() const override { return "TNVDrawSizeDialog"; }
    const RECT& GetPreviewRect() const { return Preview; }
    // The page rectangle the preview shows for the typed sizes; false when they give none.
    bool getDrawingRect(RECT* page);

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override;
    void EvPaint() override;

private:
    void OpenButtonMsg();
    void AutoLayoutButtonMsg();
    void EvLButtonDown(POINT point);
    void DeviceSetup() {}
    void drawPreviewArea(HDC dc);
    void processSubStrateColor();

    RECT Preview{};
    RGBColor* Substrate;
    COLORREF* CustomColors;
    int Mode;
    SetupRecord* Setup;
};
