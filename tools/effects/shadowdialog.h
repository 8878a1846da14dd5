// What the parameter dialogs of the shadow commands share: the preview of a sample letter A in the
// first selected object's colour with its shadow in the shadow colour, drawn off-screen into the
// dialog's preview frame (control 1000), which the user can drag in; the drop and block dialogs' offset
// and lengths in percent of the selection's height; and the steps of their parameter-dialog functions.
//
// The value fields take what is typed when the user leaves them (or confirms the dialog), so a value
// half typed never moves the others.
#pragma once
#include "engine/common/common.h"
#include "tools/effects/lettera.h"
#include "tools/effects/shadowmath.h"
#include <functional>
#include <string>

// The steps every shadow dialog function takes before its dialog: the selection's size, the colour list
// and the colour offered for the shadow, and the type list.
struct NVShadowSetup {
    double selHeight = 0, selWidth = 0;
    std::string colours;   // the combo list, last colour first
    int colourCount = 0;
    int objectColour = 0;  // the first selected object's colour
    short colourChoice = 0;  // the combo's entry of the colour offered
    std::string types;
};
// False, after telling the user, when nothing is selected.
bool NVBeginShadowDialog(int typeList, NVShadowSetup* setup);
// The colour of a colour combo entry and back (the list runs backwards).
int NVShadowColourOfChoice(int choice, int count);
// The record's 1-based type as the combo's entry (within the list of n) and back.
short NVShadowTypeChoice(int16_t type, int n);

// The values of the drop and block dialogs' first eleven items (TNVOffsetShadowDialog): lengths in
// drawing units, the angle in degrees, the type and colour as combo entries, the unit as the radio.
struct NVOffsetShadowValues {
    short type = 0, colour = 0, unit = 1;
    double size = 0, dx = 0, dy = 0, angle = 0, distance = 0, second = 0, height = 0, width = 0;
};
// The values a record's fields (type 1-based, of a list of n) are shown with first. A value a damaged
// preference file spoilt shows as 0; sizes never below 0.
NVOffsetShadowValues NVOffsetShadowStart(int16_t type, int n, double size, double dx, double dy, double second,
                                         int32_t showPercent, const NVShadowSetup& setup);
void NVBindOffsetShadowItems(ItemDataInfo* items, NVOffsetShadowValues& v, const NVShadowSetup& setup);
// After OK: the values read back, the lengths in drawing units whichever unit they were shown in.
void NVTakeOffsetShadowItems(const ItemDataInfo* items, NVOffsetShadowValues& v, const NVShadowSetup& setup);
// A stored value as a dialog shows it: 0 when not finite (and for a size, when below 0).
double NVFiniteValue(double v);
double NVFiniteSize(double v);

// The same for the drop and block records, which name these fields alike.
template <class Record>
NVOffsetShadowValues NVOffsetShadowStart(const Record& r, int n, const NVShadowSetup& setup) {
    return NVOffsetShadowStart(r.type, n, r.reliefSize, r.dx, r.dy, r.secondSize, r.showPercent, setup);
}
// The values confirmed into the record.
template <class Record>
void NVPutOffsetShadowValues(Record* r, const NVOffsetShadowValues& v, const NVShadowSetup& setup) {
    r->type = static_cast<int16_t>(v.type + 1);
    r->reliefSize = v.size;
    r->dx = v.dx;
    r->dy = v.dy;
    r->secondSize = v.second;
    r->showPercent = v.unit == 0 ? 1 : 0;
    r->colorIndex = static_cast<int16_t>(NVShadowColourOfChoice(v.colour, setup.colourCount));
}
// A record never confirmed yet (type 0) starts with this offset (a share of the selection's height),
// relief sizes and lengths shown in percent.
template <class Record>
void NVFirstOffsetShadow(Record* r, const NVShadowSetup& setup, double dx, double dy) {
    const double base = nvshadow::PercentBase(setup.selHeight, setup.selWidth);
    r->dx = dx * base;
    r->dy = dy * base;
    r->reliefSize = 0.05 * base;
    r->secondSize = 0.025 * base;
    r->showPercent = 1;
}

class TNVShadowDialog : public TNVGenericDialog {
public:
    TNVShadowDialog(TWindow* parent, int resourceId, double selHeight, double selWidth, ItemDataInfo* items,
                    short count, double letterScale, int objectColour, TModule* module);
    ~TNVShadowDialog() override;
    const char* GetClassName() const override { return "TNVShadowDialog"; }

protected:
    enum : int { PREVIEW_FRAME = 1000, TYPE_COMBO = 700, COLOUR_COMBO = 701 };

    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    void Paint(HDC dc, bool erase, const TRect& rect) override;
    void Ok() override;

    // Each dialog draws its preview between BeginPreview and EndPreview.
    virtual void DrawShadow(HDC dc) = 0;
    virtual void CheckRelief(UINT notifyCode) = 0;
    virtual void CheckColor(UINT notifyCode);
    virtual void EvLButtonDown(POINT at) = 0;
    // True when the cursor was set.
    virtual bool EvSetCursor();
    // The values the dialog can take on OK besides being numbers; false (after telling the user, the
    // dialog staying open) when one cannot be.
    virtual bool ValuesTaken() { return true; }

    // The context to draw the preview into (preview pixels, white) and the finish: the black frame and
    // the copy to the dialog.
    HDC BeginPreview(HDC target);
    void EndPreview(HDC target, HDC preview);
    // DrawShadow on the dialog's own context.
    void Redraw();
    // Preview pixels of a point of drawing units relative to the letter position, and the client pixel.
    POINT PreviewPoint(double u, double v) const;
    double PixelX(double u) const { return (LetterX + u) * PreviewScale + CentreX; }
    double PixelY(double v) const { return CentreY - (LetterY + v) * PreviewScale; }
    COLORREF ColourOf(int index) const;
    bool InFrame(POINT p) const { return ::PtInRect(&Frame, p) != FALSE; }

    // Runs the drag: move(cursor, shift) for every mouse move until the button is let go.
    void DragLoop(const std::function<void(POINT cursor, bool shift)>& move);
    // The letter dragged from start (the letter then at startX, startY) to the cursor, kept in view.
    void DragLetter(POINT start, POINT cursor, double startX, double startY, const RECT& box);
    // The object region at the letter and the shadow region at the letter moved by (dx, dy) drawing
    // units, in client pixels; PlaceRegions(false) moves them back.
    void PlaceRegions(bool place, double dx = 0, double dy = 0);

    double ItemValue(int index);
    void SetItemValue(int index, double v);
    // Selects the text of the focused field when it is one of the first n value fields.
    void SelectFocusedField(int n);

    RECT Frame{};
    int PreviewWidth = 0, PreviewHeight = 0;
    double CentreX = 0, CentreY = 0;
    HDC MemDC = nullptr;
    HBITMAP MemBitmap = nullptr;
    HGDIOBJ OldBitmap = nullptr;

    double LetterScale;
    TNVLetterA Letter;
    HRGN ObjectRgn = nullptr, ShadowRgn = nullptr;
    HCURSOR MoveCursor = nullptr;
    double PreviewScale;
    double SelHeight, SelWidth;
    double LetterX = 0, LetterY = 0;
    bool Dragging = false;
    POINT LastMouse{-1, -1};
    int ColourCount;
    int ObjectColour, ShadowColour = 0;
    double UnitFactor;

private:
    void Commit(int item);
    POINT Placed{0, 0}, ShadowPlaced{0, 0};
};

// The drop and block dialogs: relief type (item 0) and size (1), colour (2), the offset (3, 4) and its
// angle (5) and distance (6), the unit radio (7: 0 percent of the selection's height, 1 the drawing
// unit), the second relief size (8) and the selection's height and width (9, 10).
class TNVOffsetShadowDialog : public TNVShadowDialog {
public:
    enum : int {
        ITEM_TYPE, ITEM_SIZE, ITEM_COLOUR, ITEM_DX, ITEM_DY, ITEM_ANGLE, ITEM_DISTANCE, ITEM_UNIT, ITEM_SECOND,
        ITEM_HEIGHT, ITEM_WIDTH, OFFSET_ITEMS
    };
    TNVOffsetShadowDialog(TWindow* parent, int resourceId, double selHeight, double selWidth, ItemDataInfo* items,
                          short count, short unitSwitch, double letterScale, int objectColour, TModule* module);

    // A length item in drawing units, however it is shown; and set.
    double Length(int item);
    void SetLength(int item, double length);

protected:
    void SetupWindow() override;
    void CheckEnability() override;
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override;
    // The items shown in percent with the percent unit.
    virtual bool PercentItem(int item) const;
    // The offset dragged: dx, dy from the cursor, the angle snapped with Shift, the distance.
    void DragShadow(POINT start, POINT cursor, bool shift, double startDx, double startDy);
    // dx and dy from the angle and distance, and the other way.
    void OffsetFromPolar();
    void PolarFromOffset();
    double Shown(double length) const;
    double Unshown(double value) const;
    // The relief type (0-based); the first two have no size, which is then 0.
    short ReliefType();
    void ReliefSizeRule(short type);
    // A relief size below 0 is refused.
    bool ValuesTaken() override;

    short UnitChoice;       // as the unit radio: 0 lengths in percent of the selection's height, 1 drawing unit
    int SelectFields = 6;   // the value fields whose text is selected after a change when they have the focus

private:
    void ShowUnit(short unit);
};
