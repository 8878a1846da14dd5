// A document's colour bar: the floating window with its menu button, the active-colour box, the grid
// of the drawing's colours and the resize button.
//
// The grid shows the drawing's colour layers in colour order: the active one framed, hidden ones and
// cut-only ones marked in a corner. A click makes a colour the foreground (new shapes take it; so do
// the selected objects), Ctrl-click makes it the substrate colour, Shift-click shows or hides it, a
// double-click hides every other colour (Shift: shows them all), dragging a colour moves it in the
// colour order, and holding the button on a colour shows its name. A click also ends the command in
// progress (pending command 10), so the document goes back to its default tool.
//
// The active-colour box shows the active colour, filled or hollow by the fill mode of new shapes, or
// the swatch of the pattern the Fill menu gave the selection last; a click switches the fill of the
// selection, or without one the fill mode, and shows the colour again. The menu button opens the
// colour commands: colour specification, new background colour, show all colours, sort used colours
// first.
#pragma once
#include <windows.h>
#include "engine/common/floatwin.h"
#include "palettes/colorbars.h"

struct LocalEnv;
class TNVDocWindow;

// Commands the floating bar takes by WM_COMMAND.
enum : UINT {
    NV_CBAR_RELOAD = 501,          // the colours anew, the active one scrolled into view, and as 502
    NV_CBAR_REPAINT = 502,         // the active-colour box and the grid repainted
    NV_CBAR_COLOR_SPEC = 1001,
    NV_CBAR_NEW_BACKGROUND = 1002,
    NV_CBAR_SHOW_ALL = 1003,
    NV_CBAR_SORT_USED_FIRST = 1004,
};
// The fills the active-colour box shows.
enum : int { NV_FILL_NONE_ID = 2048, NV_FILL_SOLID_ID = 2049 };
// Bitmaps of the floating bar: the resize button (disabled, normal, pressed) and the menu button.
enum : int { BMP_CBAR_RESIZE = 1075, BMP_CBAR_MENU = 1110, BMP_CBAR_MENU_PRESSED = 1111 };

// The document a colour bar belongs to (its floating bar's parent), its environment (the current
// one for a bar outside a document window), and whether it has a drawing to show.
TNVDocWindow* ColorBarDocument(TWindow* floatingBar);
LocalEnv* ColorBarEnv(TWindow* floatingBar);
bool ColorBarHasDrawing(TWindow* floatingBar);

class NV_ColorBar : public NVGridBase {
public:
    // One column filled from the bottom up: the back arrow at the bottom pointing down.
    NV_ColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int cellWidth, int cellHeight,
                int leastVisible, TModule* module = nullptr);
    ~NV_ColorBar() override;
    const char* GetClassName() const override { return "NV_ColorBar"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    // Repaints at once; with reload the drawing's colours are taken anew first.
    void updateColorBar(int reload);
    // Scrolls so that the active colour is in view.
    void adjustFirst();
    // 1 with the active colour's place in the colour list; 0 without colours or a drawing.
    int getActiveDBIndex(int& index);
    // Room for n colours (in steps of 16); fresh starts a new, empty table.
    void resizeColorInfoTable(int n, int fresh);
    // Fewer colours than cells: one column of the colours and the arrows (at least the least visible
    // count). 1 with the new rows, columns and size, else 0 and nothing changes.
    int compactDimension(int& rows, int& columns, int& width, int& height);
    // The colour at that cell becomes the substrate colour; the drawing is redrawn.
    void setSubStrateBKColor(int position);

    void doScrollOneCell(int direction) override;
    void drawOneCell(HDC dc, const RECT& r, int position) override;
    void drawOneHalfCell(HDC dc, const RECT& cell, int entry, int nearStart) override;
    void getNameTagString(int position, char* text, int size) override;

    int GetTableCount() const { return Grid.Entries(); }
    int GetTableCapacity() const { return Capacity; }
    int32_t GetTableEntry(int i) const { return Table && i >= 0 && i < Grid.Entries() ? Table[i] : 0; }
    // The user's own colours of the colour dialogs, kept as the user leaves them.
    COLORREF customColors[16];

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;
    void EvLButtonDown(UINT keys, POINT point) override;
    void EvLButtonUp(UINT keys, POINT point) override;
    void EvLButtonDblClk(UINT keys, POINT point) override;
    void EvMouseMove(UINT keys, POINT point) override;
    void EvTimer(UINT_PTR id) override;
    bool AcceptsMouse() const override;
    void DragOver(int position, const RECT& cell) override { MarkDropPlace(position, cell); }
    void RepaintCells() override { updateColorBar(0); }

private:
    TNVDocWindow* OwnerDocument() const { return ColorBarDocument(Parent); }
    LocalEnv* OwnerEnv() const { return ColorBarEnv(Parent); }
    bool OwnerHasDrawing() const { return ColorBarHasDrawing(Parent); }
    void ReloadTable();
    void FreeTable();
    void QueueLayerStatus(int mode, int entry);

    HGLOBAL TableHandle = nullptr;
    int32_t* Table = nullptr;
    short Capacity = 0;
    short Step = 16;
    int Reload = 1;
};

class NV_FloatNewColorBar : public NV_FloatFrame {
public:
    // CreateFloatColorBar passes frame style 3 (header and close box), 1 (cells added downwards),
    // 1 (visible) and border 3.
    NV_FloatNewColorBar(TWindow* parent, const char* title, HWND handle, int id, int x, int y, int visibleCells,
                        int cellWidth, int cellHeight, int leastVisible, int frameStyle, int sizingType,
                        int visible, int border, TModule* module = nullptr);
    ~NV_FloatNewColorBar() override;
    const char* GetClassName() const override { return "NV_NewFloatColorBar"; }

    bool isFloatColorBar() const;
    // The window's width and height, 1 (the document window's layout asks).
    int getColorBarArea(int& width, int& height) const;
    // The visible cells the user chose (the settings keep them).
    int numOfVCells() const;
    void setBKColor(COLORREF colour);
    COLORREF GetBKColor() const { return BkColor; }
    // Fewer colours than cells: the bar shrinks to them; more again: it grows back up to the cells
    // the user chose.
    void compactColorBar();
    // A new place and size (the docking gives the floating size back): the cells that fit.
    void updateColorBarSize(int x, int y, int width, int height);
    // The active-colour box repainted.
    void redraw(int send, int erase);
    short fillMode() const;
    void toggleFillMode();
    void processCloseBox() override;

    NV_ColorBar* GetGrid() const { return Grid; }
    int GetSelectedFill() const { return SelectedFill; }
    // The fill the active-colour box shows (a fill identifier, engine/common/patmenu.h): a pattern
    // chosen last shows its swatch; no fill and solid show the colour and the fill mode.
    void SetSelectedFill(int fillId) {
        SelectedFill = fillId;
        redraw(0, 0);
    }
    const RECT& GetMenuArea() const { return MenuArea; }
    const RECT& GetBoxArea() const { return BoxArea; }
    const RECT& GetGridArea() const { return GridArea; }
    const RECT& GetResizeArea() const { return ResizeArea; }
    bool IsResizing() const { return Resizing != 0; }
    // The frame around a grid of w by h (header, buttons, box and border).
    SIZE FrameSpace() const;

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    void EvPaint() override;
    void Paint(HDC dc, bool erase, const TRect& rect) override;
    void EvLButtonDown(UINT keys, POINT point) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    TNVDocWindow* OwnerDocument() const { return ColorBarDocument(const_cast<NV_FloatNewColorBar*>(this)); }
    LocalEnv* OwnerEnv() const { return ColorBarEnv(const_cast<NV_FloatNewColorBar*>(this)); }
    bool OwnerHasDrawing() const { return ColorBarHasDrawing(const_cast<NV_FloatNewColorBar*>(this)); }
    void AssignAreas();
    void ClientBegin(int& x, int& y) const;
    void ResizeToGrid();
    void drawActiveColorBox(HDC dc);
    void processColorSpec();
    void processNewBackground();
    void processPopupMenu(POINT point);
    void processShowAllColors();
    void processSortUsedFirst();
    void processToggleFill();
    void BeginResize();
    void TrackResize(POINT point);
    void EndResize();
    void DrawRubber() const;
    bool Rubberable(SIZE& size) const;
    void ActivateMainFrame() const;

    NV_ColorBar* Grid = nullptr;  // owned
    int HasGrid = 0;
    int PreferredCells;
    RECT MenuArea{}, BoxArea{}, GridArea{}, ResizeArea{};
    short ResizeState = 0, MenuState = 1, BoxState = 1;
    COLORREF BkColor = RGB(255, 255, 255);
    int SelectedFill = NV_FILL_SOLID_ID;
    // Resizing.
    int Resizing = 0;
    HWND Limit = nullptr;
    POINT RubberOrigin{0, 0};
    SIZE RubberSize{0, 0};
    SIZE MinSize{0, 0}, MaxSize{0, 0};
    HDC RubberDC = nullptr;
    HGDIOBJ OldPen = nullptr, OldBrush = nullptr;
    HPEN RubberPen = nullptr;
    int OldRop = 0;
};

// The current document's floating colour bar, made from the settings ("ColorBar", 9600, cells of 18
// by 18 pixels). Null when it cannot be made.
NV_FloatNewColorBar* CreateFloatColorBar(TWindow* parent, HWND handle);

// The current document's bar (fcolorBar): its place, size and the visible cells the user chose;
// false when the document has none.
bool CurrentColorBarPlace(int& x, int& y, int& width, int& height, int& visibleCells);
void CompactCurrentColorBar();
// Moves the current document's bar to a screen point, keeping its size.
void MoveCurrentColorBar(int x, int y);
