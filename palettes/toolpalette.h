// The tool palettes: bitmap tool buttons (not windows: their palette paints them and hands them its
// mouse messages), the fly-out of a button's child tools, and the floating palette window that holds
// up to 19 buttons. A top palette reports a chosen tool to its parent (the document window) as
// WM_COMMAND 0xFFFB with the command id as notification code (negated when the tool's dialog is
// wanted) and the palette id as lParam; a tear-off palette reports to the button that owns it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "engine/common/records.h"
#include "framework/frame.h"
#include "framework/stacking.h"
#include "palettes/palettelayout.h"
#include "palettes/palettetables.h"

class TNVReadout;
class NV_SizeableCmdInfo;
class NV_FloatNewColorBar;
class BitmapToolPalette;
class BitmapPopupMenu;

// Names the command loop uses for the top palettes.
enum : short {
    NV_PALETTE_DRAW = PALETTE_DRAW,
    NV_PALETTE_PLOT = PALETTE_PLOT,
    NV_PALETTE_PAINT = PALETTE_PAINT,
    NV_PALETTE_VIEW = PALETTE_VIEW,
};

// Notifications between buttons, fly-outs and tear-off palettes (and the WM_COMMAND identifiers a
// top palette sends its parent).
enum : int {
    PN_CLOSED = 0xfff9,       // a tear-off palette was closed; also WM_COMMAND from a top palette's close box
    PN_REARRANGED = 0xfffa,   // a tear-off palette was re-arranged: rows, columns
    PN_TOOL = 0xfffb,         // WM_COMMAND from a top palette: a tool was chosen
    PN_TEAROFF_CHOICE = 0xfffc,  // a tool of a tear-off palette was chosen: index, command
    PN_FLYOUT_CHOICE = 0xfffd,   // a tool of a fly-out was chosen: index, command
    PN_TEAR_OFF = 0xfffe,     // the fly-out was torn off: y, x of the tear-off palette
    PN_NO_CHOICE = 0xffff,    // the fly-out ended with no choice
};

struct tagImagePair {
    int32_t normalImage;
    int32_t pressedImage;
};

// The child tools of a button.
struct tagHasChild {
    int32_t count;
    int32_t* ids;            // command ids
    tagImagePair* images;
    uint16_t paletteFlags;   // flags of the tear-off palette; PF_STARTS_VISIBLE when it starts visible
    int32_t rows, columns;   // the tear-off palette's arrangement
    int32_t x, y;            // its origin (screen pixels)
    int32_t activeIndex;
    int32_t paletteId;
};

// One button as the palette creators describe it.
struct tagBmpBtnContents {
    uint16_t flags;          // BF_...
    int32_t showChosenTool;  // a button with child tools shows the images of the child chosen last
    int32_t normalImage;     // a button without child tools
    int32_t pressedImage;
    tagHasChild child;       // a button with child tools
};

struct tagButtonList {
    int32_t id;
    tagBmpBtnContents contents;
};

struct tagMenuList {
    int32_t id;
    int32_t normalImage;
    int32_t pressedImage;
};

// Draws bitmap `id` of the resource library at (x, y), copying w by h pixels from its top left
// corner, or stretched over w by h when `stretch` is set. False when the bitmap cannot be loaded.
bool DrawResourceBitmap(HDC dc, int id, int x, int y, int w, int h, bool stretch = false);

class BitmapButton {
public:
    BitmapButton(TWindow* palette, int id, HWND hwnd, int x, int y, const tagBmpBtnContents& contents);
    virtual ~BitmapButton();
    BitmapButton(const BitmapButton&) = delete;
    BitmapButton& operator=(const BitmapButton&) = delete;

    // Draws the button into the palette's paint device context.
    virtual void Paint(HDC dc, PAINTSTRUCT& ps);
    // 0 up, 1 down; any other value only redraws. A tear-off palette shows the same tool in the same state.
    void display(int state);
    int GetActiveChildID() const;
    bool IsIDInOurCList(int id) const;
    void Reposition(int x, int y);
    // Makes the first child tool with that command active and takes its images (no redraw).
    void UpdateBitmapByID(int id);
    void EvLButtonDown(UINT modKeys, POINT point);
    void EvLButtonUp(UINT modKeys, POINT point);
    void EvMouseMove(UINT modKeys, POINT point);
    // Notifications of the fly-out, the tear-off palette and the palette placement (PN_...).
    void EvCommand(int code, int a, int b);
    void drawSubPaletteAttention(HDC dc);

    int GetId() const { return Id; }
    int GetState() const { return State; }
    int GetFlags() const { return Flags; }
    bool HasChildren() const { return (Flags & BF_HAS_CHILDREN) != 0; }
    bool IsToggle() const { return (Flags & BF_TOGGLE) != 0; }
    const RECT& GetRect() const { return Rect; }
    int GetNormalImage() const { return NormalImage; }
    int GetPressedImage() const { return PressedImage; }
    int GetActiveChildIndex() const { return ActiveIndex; }
    int GetChildCount() const { return static_cast<int>(ChildIds.size()); }
    int GetChildID(int i) const { return i >= 0 && i < GetChildCount() ? ChildIds[i] : -1; }
    tagButtonDimension GetTearOffDimension() const { return {Rows, Columns, 0}; }
    BitmapToolPalette* GetTearOffPalette() const { return TearOff; }
    BitmapPopupMenu* GetPopupMenu() const { return PopupMenu; }
    BitmapToolPalette* GetOwnerPalette() const { return Owner; }

private:
    void InitChildContents(const tagHasChild& child);
    void TakeChildImages(int index);
    void Draw(HDC dc) const;
    void SendCommand(int command, bool alternate) const;
    void DeletePopupMenu();
    HWND PaletteHandle() const;

    int Id;
    int State = 0;
    int Flags;
    BitmapToolPalette* Owner;
    HWND OwnerHandle;
    RECT Rect;
    POINT Origin;
    int NormalImage = 0, PressedImage = 0;
    std::vector<int32_t> ChildIds;
    std::vector<tagImagePair> ChildImages;
    uint16_t ChildPaletteFlags = 0;
    int Rows = 1, Columns = 1;
    POINT TearOffOrigin{0, 0};
    int ActiveIndex = 0;
    int TearOffId = 0;
    BitmapToolPalette* TearOff = nullptr;   // owned
    BitmapPopupMenu* PopupMenu = nullptr;   // owned
    int ShowChosenTool;
    // Input state.
    bool Armed = false;
    bool Alternate = false;
    bool FirstMovePending = false;
    POINT PressPoint{0, 0};
};

// The fly-out: a popup grid of a button's child tools, tracked with the mouse button held down.
class BitmapPopupMenu : public TFrameWindow {
public:
    BitmapPopupMenu(TWindow* parent, BitmapButton* owner, const char* title, HWND paletteHandle, int x, int y,
                    int tearOffAllowed, int count, const tagMenuList* list, const tagButtonDimension& dimension);
    const char* GetClassName() const override { return "NVBmpBtnPopup"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    void Paint(HDC dc, PAINTSTRUCT& ps);
    void DrawButtonBorder(HDC dc, const RECT& r);
    void HiliteBmpButton(int index, int state);
    int PointToBtnIndex(int x, int y) const;
    void DrawTearOffFrame(int x, int y);
    void EvLButtonDown(UINT modKeys, POINT point);
    void EvLButtonUp(UINT modKeys, POINT point);
    void EvMouseMove(UINT modKeys, POINT point);

    int GetHilitedIndex() const { return Hilited; }
    bool IsTracking() const { return Tracking; }
    bool IsFrameShown() const { return FrameShown; }
    int GetCount() const { return static_cast<int>(Entries.size()); }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }

protected:
    void EvPaint() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    RECT CellRect(int index) const;
    BitmapButton* Owner;
    HWND PaletteHandle;
    std::vector<tagMenuList> Entries;
    int Rows, Columns;
    int Width, Height;
    RECT Client;
    RECT Margin;
    bool TearOffAllowed;
    bool Tracking = false;
    bool Inside = false;
    bool FrameShown = false;
    POINT FrameCentre{0, 0};
    int Hilited = -1;
};

class BitmapToolPalette : public TFrameWindow {
public:
    BitmapToolPalette(TWindow* parent, BitmapButton* ownerButton, const char* title, HWND ownerHandle, int id,
                      int x, int y, uint16_t flags, int count, const tagButtonList* list, int visible,
                      const tagButtonDimension& dimension, int margin);
    // A palette of these commands, each button as the palette tables describe it (toggles stay
    // toggles; a child tool becomes a plain button with its images); no window until Create.
    BitmapToolPalette(short paletteId, std::vector<short> buttonIds);
    ~BitmapToolPalette() override;

    const char* GetClassName() const override { return "NVToolPalette"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;

    void Paint(HDC dc, PAINTSTRUCT& ps);
    void DrawHeader(HDC dc);
    void HiliteMoveArea(int on);
    // Makes button `index` the highlighted one, drawn in `state`; the previous one is drawn up.
    void HilightActiveButton(int index, int state = 1);
    // Follows the running command: highlights the button that carries it (toggle buttons excepted);
    // a command that is on no button draws the highlighted button up and keeps it as the active one.
    void AdjustHiliteStatusByID(int commandId);
    void AdjustToggleButtonHiliteStatusByID(int commandId, int state);
    void SetActiveIndex(int index) { ActiveIndex = index; }
    int GetActiveIndex() const { return ActiveIndex; }
    // -1 when no button is active; else the active button's command (its active child's).
    int GetActiveButtonID() const;
    bool IsOurButtonID(int id, int& index) const;
    bool IsOurFuncNo(int& index, int commandId) const;
    BitmapToolPalette* GetChildPaletteByID(int id);
    bool isOurChildWindow(HWND hwnd) const;
    void GetPaletteDimension(int& x, int& y, tagButtonDimension& dimension) const;
    void GetPaletteDimension(POINT* origin, tagButtonDimension* dimension) const;
    void MovePalette(int x, int y);
    void SetPaletteDimension(int x, int y, const tagButtonDimension& dimension, int force);
    void SetPaletteDimension(const POINT& origin, const tagButtonDimension& dimension);
    // remember: the palette's visible flag follows the command. Tear-off palettes go along, but
    // show only when they were left visible themselves.
    void Show(int command, int remember = 1);

    void CalculatePaletteSize();
    void AssignHeaderArea();
    void ChildButtonRepositions();
    bool AdjustPaletteDimension(const tagButtonDimension& dimension);
    void ArrangeButtons(int mode);

    int GetId() const { return Id; }
    uint16_t GetFlags() const { return Flags; }
    void SetFlags(uint16_t flags) { Flags = flags; }   // docking clears and restores the header
    int GetMargin() const { return Margin; }
    void SetMargin(int margin) { Margin = margin; }
    int GetButtonCount() const { return static_cast<int>(Buttons.size()); }
    BitmapButton* GetButton(int index) const;
    int GetButtonSlotId(int index) const;
    bool IsVisibleFlag() const { return Visible != 0; }
    bool IsShown() const { return Visible != 0; }
    BitmapButton* GetOwnerButton() const { return OwnerButton; }
    HWND GetOwnerHandle() const { return OwnerHandle; }
    tagButtonDimension GetDimension() const { return {Dim.rows, Dim.columns, Dim.horizontal}; }
    const PalHeader& GetHeader() const { return Header; }
    // The command of the highlighted button while it is drawn down, else 0.
    short GetHilitedId() const;
    bool IsToggleDown(short commandId) const;
    std::vector<short> GetButtonIds() const;

protected:
    void SetupWindow() override;
    void EvPaint() override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct Slot {
        int id;
        BitmapButton* button;  // owned
    };
    void MakeButtons(const tagButtonList* list, int count);
    void ApplySizeToAttr();
    void MoveAndSize();
    void EvLButtonDown(UINT modKeys, POINT point);
    void EvWindowPosChanging(WINDOWPOS& pos);
    void ActivateMainFrame() const;
    int ButtonAt(POINT point) const;
    bool InHeader(POINT point) const;

    int Id;
    HWND OwnerHandle;
    uint16_t Flags;
    int ActiveIndex = -1;
    int Visible;
    std::vector<Slot> Buttons;
    PalDim Dim;
    PalHeader Header;
    int Margin;
    BitmapButton* OwnerButton;
};

// The palette globals of the current document (swapped with the document).
extern BitmapToolPalette* drawToolPalette;
extern BitmapToolPalette* plotToolPalette;
extern BitmapToolPalette* paintToolPalette;
extern BitmapToolPalette* viewToolPalette;
// The palette of the current document's mode (one of the three above).
extern BitmapToolPalette* mainPalette;
extern NV_SizeableCmdInfo* fcmdinfo;
extern NV_FloatNewColorBar* fcolorBar;
// The floating coordinate readout (application-wide).
extern TNVReadout* freadout;
