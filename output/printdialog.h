// The print dialog (template 6071) with its live preview, colour bar, scroll bars and tool strip, and
// the print margins dialog (template 6070) it opens.
//
// The dialog works on the print command's record through the generic dialog's items; its own working
// record (TPrintOptionsInfo) holds the page geometry the preview shows and OK writes back: the tile
// origin and the margins.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "engine/common/common.h"
#include "output/printoptions.h"
#include "output/printrecord.h"

class NV_DLGColorBar;
class TNVScrollBar;

enum : int {
    IDD_PRINT_MARGINS = 6070,
    IDD_PRINT = 6071,
    // Controls of template 6071 besides the items.
    IDC_PRINT_MARGINS = 500,
    IDC_PRINT_PREVIEW = 1101,
    IDC_PRINT_TOOLS = 1102,
    IDC_PRINT_ZOOM_ALL = 1103,
    IDC_PRINT_COLOUR_PLACE = 1104,
    IDC_PRINT_HSCROLL = 800,
    IDC_PRINT_VSCROLL = 801,
    // Bitmaps of the tool strip (tile mode, fit mode) and of the zoom-all button.
    IDB_PRINT_TOOLS_TILE = 1120,
    IDB_PRINT_ZOOM_ALL = 1121,
    IDB_PRINT_TOOLS_FIT = 1122,
};

// The items of the print dialog, in binding order.
enum : int {
    PRINT_ITEM_MODE, PRINT_ITEM_SCALE, PRINT_ITEM_SCALE_LIST, PRINT_ITEM_FORMAT, PRINT_ITEM_ART_WIDTH,
    PRINT_ITEM_ART_HEIGHT, PRINT_ITEM_PAPER_WIDTH, PRINT_ITEM_PAPER_HEIGHT, PRINT_ITEM_OUTLINE,
    PRINT_ITEM_TEMPLATES, PRINT_ITEM_COMPOSITE, PRINT_ITEM_MARKS, PRINT_ITEM_OVERLAP, PRINT_ITEM_EDGE,
    PRINT_ITEM_JOB_INFO, PRINT_ITEM_COPIES, PRINT_ITEM_PANELS, PRINT_ITEM_COUNT
};

// The preview's tools.
enum : int16_t { PRINT_TOOL_MOVE = 0, PRINT_TOOL_ZOOM = 1, PRINT_TOOL_PAN = 2 };

// The four page margins of the record, with a button that centres the printable area on the paper.
class TNVPrintingMargin : public TNVGenericDialog {
public:
    TNVPrintingMargin(TWindow* parent, int resourceId, double horizontal, double vertical, ItemDataInfo* items,
                      short count, TModule* module);
    const char* GetClassName() const override { return "TNVPrintingMargin"; }

protected:
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override;
    void SetToDefaultMsg();

private:
    double Horizontal, Vertical;
};

class TNVPrintDialog : public TNVGenericDialog {
public:
    TNVPrintDialog(TWindow* parent, int resourceId, const NVPrintBox* drawing, const NVPrintBox* templates,
                   const NVPrintBox* panels, const int16_t* present, PrintingRecord* record,
                   const std::vector<double>& scaleValues, double ppiX, double ppiY, tagColorInfo* colours,
                   int16_t colourCount, ItemDataInfo* items, const std::string& printerName, TModule* module);
    ~TNVPrintDialog() override;
    const char* GetClassName() const override { return "TNVPrintDialog"; }

    // What the dialog shows, for those who look at it from outside (tests).
    const TPrintOptionsInfo& Options() const { return Info; }
    int16_t Tool() const { return CurrentTool; }
    const ScreenInfo& PreviewScreen() const { return Preview; }
    const RECT& PreviewRect() const { return PreviewFrame; }
    const RECT& ToolRect() const { return ToolStrip; }
    const RECT& ZoomAllRect() const { return ZoomAll; }
    NV_DLGColorBar* ColourBar() const { return ColorBar; }
    bool TimerRunning() const { return TimerId != 0; }

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    void CheckEnability() override;
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Ok() override;
    void EvPaint() override;
    void EvTimer(UINT_PTR id) override;

    void SetPrintMargin();
    void SelectScale(UINT notifyCode);
    void SelectFormat(UINT notifyCode);
    void ScaleEditToCombo();

    // ---- the preview (printpreview.cpp) ----
    void CalcPageBorder();
    void UpdateScrollInfo();
    void DrawPrintPreview(HDC dc);
    void RegenPrintPreview(HDC dc, const RECT& rect);
    void DrawPaper(HDC dc, TPrintOptionsInfo& info);
    RECT GetPaperRect() const;
    void HiliteCommand(HDC dc, int16_t tool);
    void ZoomToAll();
    // Redraws the preview (and the tool strip) at once.
    void RedrawPreview();
    void RedrawTools();
    bool EvSetCursor(HWND window, UINT hitTest, UINT message);
    void EvMouseMove(UINT keys, POINT point);
    void EvLButtonDown(UINT keys, POINT point);
    void EvLButtonDblClk(UINT keys, POINT point);
    void ScrollPreview(int bar);
    // After a change that redraws: no move tool in fit mode, the tool strip and preview drawn again,
    // the working scale shown.
    void AfterChange();
    void ShowWorkingScale();

private:
    // The item values the dialog works with.
    double ItemDouble(int item);
    int ItemInt(int item);
    void SetItemDouble(int item, double value);
    void SetItemInt(int item, int value);
    bool Checked(int item) { return ItemInt(item) != 0; }
    // The artwork box from the boxes and the switches.
    void ComputeArtwork(bool templatesOn, bool panelsOn);
    bool ApplyEnableRules();
    double EdgeDistanceShown();
    // The drag and rubber-band loops of the preview.
    void TrackZoom(POINT press, bool ctrl);
    void TrackPan(POINT press);
    void TrackMove(POINT press);
    void DrawPreviewPage(HDC dc, TPrintOptionsInfo& info);
    void DrawPreviewTileGrid(HDC dc, TPrintOptionsInfo& info);
    POINT ToPixels(double x, double y) const;

    const NVPrintBox *DrawingBox, *TemplateBox, *PanelBox;
    ScreenInfo Preview{};
    double PrintableW = 0, PrintableH = 0;
    NVPreviewScroll Scroll;
    RECT PreviewFrame{}, ToolStrip{}, ZoomAll{};
    bool Dragging = false;
    UINT_PTR TimerId = 0;
    const int16_t* Present;
    TNVScrollBar *HBar = nullptr, *VBar = nullptr;
    NV_DLGColorBar* ColorBar = nullptr;
    int16_t CurrentTool = PRINT_TOOL_ZOOM;
    int16_t LastMode = -1;
    PrintingRecord* Record;
    std::vector<double> ScaleValues;
    POINT LastMouse{-1, -1};
    TPrintOptionsInfo Info;
    bool SetupDone = false;
    std::string PrinterName;
    std::string LastCopies;
    double LastEdge = 0, LastOverlap = 0, LastScale = 0;
    int16_t LastScaleIndex = 0, LastFormat = 0;
    bool FormatLocked = false;
};
