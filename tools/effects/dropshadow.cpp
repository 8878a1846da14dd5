// The drop shadow dialog (CMD_DROPSHADOW): the relief, colour and offset of a copy of the selection
// behind it, with the sample letter and its shadow to drag. The shadow itself is the effects library's.
#include "commands/handlers.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "tools/effects/shadowdialog.h"
#include "tools/shapes/shapetool.h"

namespace {

constexpr double kLetterScale = 1.35;

class TNVDropShadowDialog : public TNVOffsetShadowDialog {
public:
    TNVDropShadowDialog(TWindow* parent, int resourceId, double selHeight, double selWidth, ItemDataInfo* items,
                        short count, short unitSwitch, int objectColour, TModule* module)
        : TNVOffsetShadowDialog(parent, resourceId, selHeight, selWidth, items, count, unitSwitch, kLetterScale,
                                objectColour, module) {}
    const char* GetClassName() const override { return "TNVDropShadowDialog"; }

protected:
    void SetupWindow() override {
        TNVOffsetShadowDialog::SetupWindow();
        // The rule for the chosen relief is applied once the base has set up the items. With false
        // the stored sizes stay as they are; a relief picked later may lower the second size.
        Relief(false);
    }
    void CheckRelief(UINT notifyCode) override {
        // Only a finished choice counts; moving through the open list changes nothing.
        if (notifyCode == CBN_SELENDOK) Relief(true);
    }
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override {
        LRESULT result = TNVOffsetShadowDialog::WMChildResponse(indexInClass, controlClass);
        // KeepSecondWithin writes an item itself. Should that be reported back here, the second
        // size no longer exceeds the first and the test ends it.
        if (controlClass == NV_ID_VALUE && (indexInClass == 0 || indexInClass == 5)) KeepSecondWithin();
        return result;
    }
    void EvLButtonDown(POINT at) override {
        if (!InFrame(at)) return;
        const double dx = Length(ITEM_DX), dy = Length(ITEM_DY), x = LetterX, y = LetterY;
        // The regions must be placed for the current offset before the hit test reads ObjectRgn. A
        // press on the letter drags the letter; a press elsewhere in the frame drags the shadow.
        // Both drags work from the values held at the press, not from the previous step.
        PlaceRegions(true, dx, dy);
        const bool letter = ::PtInRegion(ObjectRgn, at.x, at.y) != FALSE;
        RECT box{};
        ::GetRgnBox(ObjectRgn, &box);
        DragLoop([&](POINT cursor, bool shift) {
            if (letter) DragLetter(at, cursor, x, y, box);
            else DragShadow(at, cursor, shift, dx, dy);
        });
        PlaceRegions(false);
    }
    void DrawShadow(HDC dc) override {
        HDC p = BeginPreview(dc);
        const double dx = Length(ITEM_DX), dy = Length(ITEM_DY);
        // The shadow goes first so that the letter covers it where they overlap.
        Letter.ShowLetterA(p, PixelX(dx), PixelY(dy), LetterScale, LetterScale, ColourOf(ShadowColour));
        Letter.ShowLetterA(p, PixelX(0), PixelY(0), LetterScale, LetterScale, ColourOf(ObjectColour));
        EndPreview(dc, p);
    }

private:
    // Only the last two reliefs have a second size, which for the last never exceeds the first.
    void Relief(bool chosen) {
        const short t = ReliefType();
        ReliefSizeRule(t);
        EnableItem(ITEM_SECOND, t == 6 || t == 7);
        if (chosen) KeepSecondWithin();
    }
    void KeepSecondWithin() {
        // For relief 7, a second size of 5 with a first of 3 becomes 3; relief 6 lets the 5 stand.
        if (ReliefType() == 7 && ItemValue(ITEM_SECOND) > ItemValue(ITEM_SIZE)) SetItemValue(ITEM_SECOND, ItemValue(ITEM_SIZE));
    }
};

}  // namespace

int HDH_DropShadow(void* record) {
    auto* r = static_cast<DropShadowRecord*>(record);
    NVShadowSetup s;
    if (!r || !NVBeginShadowDialog(IDS_DROP_SHADOW_TYPES, &s)) return 0;
    // A record whose type is 0 gets its first values here, before NVOffsetShadowStart reads them.
    if (r->type == 0) NVFirstOffsetShadow(r, s, 0.1, -0.1);  // down and to the right
    NVOffsetShadowValues v = NVOffsetShadowStart(*r, kDropShadowTypes, s);
    ItemDataInfo items[TNVOffsetShadowDialog::OFFSET_ITEMS];
    NVBindOffsetShadowItems(items, v, s);
    TNVDropShadowDialog dialog(ShapeDialogParent(), IDD_DROP_SHADOW, s.selHeight, s.selWidth, items,
                               TNVOffsetShadowDialog::OFFSET_ITEMS, v.unit, s.objectColour, GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    // The items go into v first, because the record is then filled from v. Cancelling returns
    // before either step.
    NVTakeOffsetShadowItems(items, v, s);
    NVPutOffsetShadowValues(r, v, s);
    return 1;
}
