// The colour bars: the cell grid window every colour bar is built on, its name tag, and the colour
// bars of dialogs.
//
// NV_DLGColorBar is the bar of the cut/plot and print dialogs: a column of colour cells over the
// dialog's own array of tagColorInfo entries. A click makes a colour active, Shift-click shows or
// hides it, a double-click shows only it (Shift: shows all), holding the button shows the colour's
// name. Each click and double-click is posted to the dialog as WM_COMMAND with wParam the bar's
// control id and lParam the low 16 bits of the bar's handle, plus 0x10000 for a double-click.
//
// NV_MULDLGColorBar is the one-row bar of the colour-trace dialog: several colours may be selected
// (never all), hidden and shown, dragged to another place, and a double-click asks the dialog to
// edit one. It tells the dialog WM_USER+2 after a scroll (wParam the first-cell offset), WM_USER+3
// on a change of selection or visibility (wParam the control id; lParam 0xFFFF in the high word and
// 1 in the low word when visibility changed, 0 when only the selection did; or the entry in the
// high word with 0 in the low word: edit this colour) and WM_USER+7 after each repaint.
//
// NV_VisibleColorBar is the bar of the change-colour dialog: a click picks one colour and sends
// WM_USER+3 with the entry in lParam, besides the WM_COMMAND of a click.
//
// The entry arrays stay the dialogs': a bar changes them in place and never frees them, so an array
// must live as long as its bar.
#pragma once
#include <windows.h>
#include "framework/frame.h"
#include "palettes/cellgrid.h"
#include "palettes/colorentries.h"

struct tagNewImageRecord;

// Messages of the multi-select bars to their dialog.
enum : UINT {
    NV_CB_SCROLLED = WM_USER + 2,
    NV_CB_STATUS = WM_USER + 3,
    NV_CB_PAINTED = WM_USER + 7,
};
// lParam of NV_CB_STATUS for a change of the selection (low word 0) or of visibility (1).
inline LPARAM NVColorBarStatusParam(bool visibility) { return static_cast<LPARAM>(0xFFFF0000u | (visibility ? 1 : 0)); }

// The bitmaps of the scroll arrows: 1060 + 3 * direction + state.
enum : int { BMP_GRID_ARROWS = 1060 };

class NV_NameTagPOPUP : public TFrameWindow {
public:
    // Anchored at the screen point (x, y): the tag sits above it, kept on the screen.
    NV_NameTagPOPUP(TWindow* parent, int x, int y, const char* text, TModule* module = nullptr);
    const char* GetClassName() const override { return "NV_NameTagPOPUP"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    // At most NAMETAG_MAX_TEXT characters; empty or null clears the text. Neither resizes nor repaints.
    void setNameTag(const char* text);
    // With adjust the tag is placed above the anchor (x, y), else its bottom goes to y, x unchanged.
    void movePalette(int x, int y, int adjust);
    void calculateMinSize();
    void adjustOrigin(int x, int y);
    // Shown without taking the activation from the bar's window.
    void ShowTag();
    void HideTag();

    const char* GetText() const { return Text; }
    bool HasText() const { return HasTextFlag != 0; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;

private:
    char Text[NAMETAG_MAX_TEXT + 1] = "";
    int HasTextFlag = 0;
    short Width = 75, Height = 30;
};

class NVGridBase : public TFrameWindow {
public:
    NVGridBase(TWindow* parent, int id, int x, int y, int cellCount, int visibleCells, int startLeft, int startTop,
               int rowsFirst, int rows, int columns, int cellWidth, int cellHeight, int leastVisible, int mostVisible,
               TModule* module = nullptr);
    ~NVGridBase() override;
    const char* GetClassName() const override { return "NVGridBase"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    int GetId() const { return Id; }
    const CellGrid& GetGrid() const { return Grid; }
    NV_NameTagPOPUP* GetNameTag() const { return NameTag; }

    // Sizes for resizing (type 1 the height varies, 2 the width); 0 for another type.
    virtual int getMinMaxSize(int type, POINT& min, POINT& max);
    void getClosestGridSize(int width, int height, int type, int& outWidth, int& outHeight) const;
    void getClosestGridDimension(int width, int height, int type, int& rows, int& columns) const;
    void getGridSize(int& width, int& height) const;
    // New rows and columns; the window takes the grid's size but is not moved (callers move it).
    void setGridDimension(int rows, int columns);
    // Moves the window to (x, y) of its parent, keeping its size.
    virtual void movePalette(int x, int y);
    // Invalidates the whole window and sends (send) or posts WM_PAINT.
    virtual void redraw(int send, int erase);
    // 1 with the position and rectangle of the cell under a client point; else 0 and position -1.
    int isPtInCell(POINT point, int& position, RECT& rect) const;
    virtual int getNextVisibleCellRect(int position, int direction, RECT& rect) const;
    void assignHalfCellRect(int nearStart, const RECT& cell, RECT& out) const;
    int getCellOrderCase() const { return Grid.Order(); }
    // A name tag above the centre of a cell of `parent` (client coordinates), made but not shown.
    NV_NameTagPOPUP* createNameTagPopupWindow(TWindow* parent, const RECT& cell, const char* text);

    virtual void adjustFirstCell();
    virtual void checkArrowStatus();
    // One cell back (0) or forward (1), then the repaint.
    virtual void doScrollOneCell(int direction);
    virtual void drawActiveFrame(HDC dc, const RECT& r);
    virtual void drawInvisibleMark(HDC dc, const RECT& r);
    virtual void drawCutOnlyMark(HDC dc, const RECT& r);
    virtual void drawArrow(HDC dc, const RECT& r, int direction, int state);
    virtual void drawOneCell(HDC dc, const RECT& r, int position);
    virtual void eraseOneCell(HDC dc, const RECT& r, int position);
    // Filled with the colour of `entry` and framed white: where a dragged colour would land.
    virtual void drawOneHalfCell(HDC dc, const RECT& cell, int entry, int nearStart) {}
    virtual void getNameTagString(int position, char* text, int size);

    // A rectangle filled with one colour and outlined in another.
    static void FillFramed(HDC dc, const RECT& r, COLORREF fill, COLORREF frame);
    // The 7 by 7 corner squares of a cell's hidden and cut-only marks.
    static RECT HiddenMarkRect(const RECT& cell);
    static RECT CutOnlyMarkRect(const RECT& cell);

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // The framework's own handling: the button's state, nothing more.
    virtual void EvLButtonDown(UINT keys, POINT point);
    virtual void EvLButtonUp(UINT keys, POINT point);
    virtual void EvLButtonDblClk(UINT keys, POINT point) {}
    virtual void EvMouseMove(UINT keys, POINT point);

    // ---- press, hold and drag, as every colour bar handles them ----------------------------------
    // A press the bar takes (on an arrow, or on a cell that shows an entry): the mouse is captured,
    // the hold timer (the bar's id, 300 ms) started, an arrow scrolls at once, a colour cell becomes
    // the drag source. False when the press is not on such a cell.
    bool BeginPress(POINT point);
    // A move with the button down: within 2 pixels of the press nothing; else a drag, and the hold
    // step at once.
    void TrackMove(POINT point);
    // The hold step (timer and counted moves): an arrow held scrolls, a colour held shows its name
    // tag, which follows the pointer from cell to cell; a drag marks where the colour would land.
    // The pointer is where a move put it (client coordinates), or for a tick where the cursor is.
    void HoldStep(const POINT* at = nullptr);
    enum class PressEnd { NotDown, Arrow, Hold, Click, Drag };
    // The release: capture and timer let go; what kind of press it was. The caller acts on Click and
    // Drag and then calls FinishRelease.
    PressEnd EndPress();
    void FinishRelease();
    // A colour dragged over a cell (bars that reorder their entries mark where it would land).
    virtual void DragOver(int position, const RECT& cell) {}
    // The landing mark: on an arrow the bar scrolls and marks the cell beside it, on a colour cell
    // newly reached the near-start half of that cell.
    void MarkDropPlace(int position, const RECT& cell);
    // Repaints the cells now, without taking the entries anew.
    virtual void RepaintCells() { redraw(1, 0); }
    // Whether the bar has entries to press on at all.
    virtual bool AcceptsMouse() const { return true; }
    // The press timer could not start: the press goes on without auto-repeat or name tag.
    virtual void PressTimerFailed() {}

    void ShowNameTagFor(int position, const RECT& cell);
    void DestroyNameTag();

    CellGrid Grid;
    int Id;
    // Interaction state.
    int buttonDown = 0, dragging = 0, nameTagHeld = 0, nameTagExists = 0, timerRunning = 0;
    int backPressed = 0, forwardPressed = 0, moved = 0;
    int dragSourceEntry = -1, dragSourcePosition = -1, lastHovered = -1;
    POINT pressPoint{0, 0};
    int pressPending = 0;
    NV_NameTagPOPUP* NameTag = nullptr;  // owned
};

class NV_DLGColorBar : public NVGridBase {
public:
    // The cut/plot dialog makes it as (dialog, 1100, 478, 69, 6, count, entries, 6, 1, 18, 18, 30, 0),
    // the print dialog as (dialog, 1100, 430, 180, 6, count, entries, 6, 1, 18, 18, 15, 0): one column
    // filled from the bottom up.
    NV_DLGColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int count, tagColorInfo* entries, int rows,
                   int columns, int cellWidth, int cellHeight, int mostVisible, int rowsFirst,
                   TModule* module = nullptr);
    ~NV_DLGColorBar() override;
    const char* GetClassName() const override { return "NV_DLGColorBar"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    int GetCount() const { return Entries.count; }
    tagColorInfo* GetEntries() const { return Entries.entries; }

    // One active entry: every other active entry becomes shown.
    virtual void setActiveColor(int entry);
    // 0 switches between shown and hidden (an active entry stays), 1 shows all with this one
    // active, 2 hides all others with this one active.
    virtual void changeLayerStatus(int entry, int mode);
    // Moves entry `from` to index `to` (-1: to the front).
    void changeLayerPosition(int from, int to);
    void drawOneCell(HDC dc, const RECT& r, int position) override;
    void drawOneHalfCell(HDC dc, const RECT& cell, int entry, int nearStart) override;
    void getNameTagString(int position, char* text, int size) override;

protected:
    void EvLButtonDown(UINT keys, POINT point) override;
    void EvLButtonUp(UINT keys, POINT point) override;
    void EvLButtonDblClk(UINT keys, POINT point) override;
    void EvMouseMove(UINT keys, POINT point) override;
    void EvTimer(UINT_PTR id) override;
    bool AcceptsMouse() const override { return Entries.entries != nullptr; }
    void PressTimerFailed() override;
    // The click and double-click report to the dialog.
    void NotifyParent(bool doubleClick) const;
    // A click on a content cell showing entry e (not after a drag or hold).
    virtual void ClickEntry(UINT keys, int entry);
    // A release after dragging an entry: the bar itself does not reorder.
    virtual void DropEntry(int releasePosition) {}
    // Framed with its marks; the colour itself painted by the caller or by the cell.
    void DrawEntryMarks(HDC dc, const RECT& r, int entry);
    void ActivateDialog() const;

    MultiSelectEntries Entries;
};

class NV_MULDLGColorBar : public NV_DLGColorBar {
public:
    // The colour-trace dialog makes it as (dialog, 1100, 6, 282, 17, count, entries, 1, count, 18, 18,
    // 30, 1): one row, the back arrow at the left.
    NV_MULDLGColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int count, tagColorInfo* entries,
                      int rows, int columns, int cellWidth, int cellHeight, int mostVisible, int rowsFirst,
                      TModule* module = nullptr);
    ~NV_MULDLGColorBar() override;

    void refreshColors(tagColorInfo* entries, int count);
    void clearColors();
    // The entry's colour from a palette quad (blue, green, red, reserved), palette-relative, selected.
    void setColorSelected(int entry, RGBQUAD quad);
    void setSelect(int entry, int on);
    int isSelected(int entry) const;
    // Colour, colour index and status into `out`; the colour index, 0 (out untouched) out of range.
    int getColor(int entry, tagColorInfo& out) const;
    COLORREF getColor(int entry) const;
    short getColorIndex(int entry) const;
    short getColorStatus(int entry) const;
    int getNumOfSelected() const;
    // Colour, colour index and status of every selected entry, in order, to the front of `out`.
    void getSelectedColors(tagColorInfo* out) const;
    int isAnyColorSelected() const;
    void changeColorsStatus(int count, const int* entries, const short* statuses);
    int getColorPositionByColorIndex(short index) const;
    // The entry under the dialog's x coordinate along the bar; -1 over an arrow or an empty cell.
    int getActiveIndex(int x) const;

    void setActiveColor(int entry) override;
    void changeLayerStatus(int entry, int mode) override;
    void doScrollOneCell(int direction) override;
    void drawOneCell(HDC dc, const RECT& r, int position) override;
    virtual void moveHalfCell(int position, const RECT& cell);
    virtual void exchangeCells(int position, int inside);

    tagNewImageRecord* GetImage() const { return Image; }

protected:
    void Paint(HDC dc, bool erase, const TRect& rect) override;
    void EvTimer(UINT_PTR id) override;
    void DropEntry(int releasePosition) override;
    void DragOver(int position, const RECT& cell) override { moveHalfCell(position, cell); }

    int BarX = 0, HalfCell = 0;
    tagNewImageRecord* Image = nullptr;  // owned
    int ImageStale = 1;
    int Ticks = 0, ShownAgain = 0;
    enum : UINT { STATUS_TIMER = 100, STATUS_TICK_MS = 50 };
};

class NV_VisibleColorBar : public NV_MULDLGColorBar {
public:
    // The change-colour dialog makes them as (dialog, 1100, 128, 124, 12, count, entries, 1, count, 18,
    // 18, 30, 0) and (dialog, 1101, 128, 158, ...): every entry starts shown, none picked.
    NV_VisibleColorBar(TWindow* parent, int id, int x, int y, int visibleCells, int count, tagColorInfo* entries,
                       int rows, int columns, int cellWidth, int cellHeight, int mostVisible, int singleActive,
                       TModule* module = nullptr);

    int GetPicked() const { return Picked; }
    void setActiveColor(int entry) override;
    void changeLayerStatus(int, int) override {}
    void moveHalfCell(int, const RECT&) override {}
    void exchangeCells(int, int) override {}

private:
    int SingleActive;
    int Picked = -1;
};

// An 8-bit image one pixel high holding colours first to last (pixel j is palette entry j), at 300
// dots per inch, in a new image record. 1 with the record; 0 (no record) when memory runs out.
int IM_CreateColorbarImage(tagNewImageRecord** image, const COLORREF* colours, int first, int last);
