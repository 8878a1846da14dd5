// The box tool (CMD_DRAWRECT) and its dialogs.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/shapeinput.h"
#include "engine/resources/resids.h"
#include "tools/shapes/paramdialog.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/shapetool.h"

namespace {

enum : int { MSG_INVALID_SIZE = 41 };
enum : int { PROMPT_SECOND_CORNER = 6, PROMPT_BOX_CORNER = 103 };

class TNVBoxDialog : public TNVGenericDialog {
public:
    using TNVGenericDialog::TNVGenericDialog;

protected:
    // Mode 1 is placement at a fixed size, so width and height (items 1 and 2) can be typed only
    // then; otherwise the drag gives the size.
    void CheckEnability() override {
        short mode = 0;
        GetItemCurrData(0, &mode, sizeof mode);
        EnableItem(1, mode == 1);
        EnableItem(2, mode == 1);
    }
};

// Stores the box and redraws it; false when the store failed.
bool StoreShapeBox(double cx, double cy, double hw, double hh) {
    int32_t index = 0;
    // StoreBox reports failure with a nonzero result. hw and hh are half sizes, so a box of 4 by 2
    // arrives here as 2 and 1.
    if (StoreBox(cx, cy, hw, hh, 0, 0, ShapeFillMode(), ShapeWorkList(), &index)) return false;
    double x1, y1, x2, y2;
    if (GetBoxExtent(index, &x1, &y1, &x2, &y2)) PortRegen(x1, y1, x2, y2, 5);
    return true;
}

void BoxDrag(FuncStatus* fs, DrawBoxRecord* r) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ShapeStepBegin(PROMPT_BOX_CORNER);
    ShapeLive().firstPoint = 1;
    if (GetCoord(&x1, &y1, fs) != FS_POINT) return;

    // Both corners start on the first point, so the box has no size when the second prompt begins.
    double box[4] = {x1, y1, x1, y1};
    double fraction = 1.0;
    short style = 0;
    NVRoundBoxPercent corner{box, &fraction, &style};
    ShapeStepBegin(PROMPT_SECOND_CORNER);
    NVSetShiftConstraint(ShiftBox, box);
    NVSetOptionConstraint(OptionBox, box);
    NVSetRubberBand(RubRoundBoxPercent, &corner);
    ShapeLive().twoPoint = 1;
    if (GetCoord(&x2, &y2, fs) != FS_POINT) return;

    if (Distance(x1, y1, x2, y2) <= ShapePixels(3)) {
        // A click: ask for the size and centre the box on it.
        double w = r->width, h = r->height;
        // Set before the dialog opens, so cancelling it or entering a bad size still ends the
        // command as done, with nothing stored.
        fs->status = FS_DONE;
        if (!GetBoxSize(ShapeDocWindow(), &w, &h)) return;
        if (ShapeBadSize(w) || ShapeBadSize(h)) {
            ShowPCMessage(MSG_INVALID_SIZE);
            return;
        }
        // The record changes only after both sizes pass, so a refused size is not offered as the
        // default next time.
        r->width = w;
        r->height = h;
        if (!StoreShapeBox(x1, y1, w / 2, h / 2)) return;
    } else {
        bool centre = (fs->inputFlags & NV_KEY_CENTRE) != 0;
        // With the centre key the first point is the middle, otherwise it is a corner. From x1 = 2
        // to x2 = 6 a plain drag gives cx 4, hw 2 and width 4; with the key cx is 2, hw 4 and
        // width 8.
        double cx = centre ? x1 : (x1 + x2) / 2, cy = centre ? y1 : (y1 + y2) / 2;
        double hw = FloatABS(x2 - cx), hh = FloatABS(y2 - cy);
        // The record takes the dragged size at once, also a flat one.
        r->width = 2 * hw;
        r->height = 2 * hh;
        // A flat box is skipped and still ends as FS_DONE; a failed store returns first and keeps
        // the status GetCoord left.
        if (!FEQ(hw, 0.0) && !FEQ(hh, 0.0) && !StoreShapeBox(cx, cy, hw, hh)) return;
    }
    fs->status = FS_DONE;
}

void BoxFixedSize(FuncStatus* fs, DrawBoxRecord* r) {
    double cx, cy;
    if (!ShapePlaceBox(fs, r->width, r->height, &cx, &cy)) return;
    double hw = r->width / 2, hh = r->height / 2;
    if (!FEQ(hw, 0.0) && !FEQ(hh, 0.0) && !StoreShapeBox(cx, cy, hw, hh)) return;
    fs->status = FS_DONE;
}

}  // namespace

short HDH_DrawBox(void* record) {
    auto* r = static_cast<DrawBoxRecord*>(record);
    if (!r) return 0;
    return RunModeSizeDialog<TNVBoxDialog>(IDD_DRAW_BOX, &r->mode, &r->width, &r->height);
}

int HF_DrawRect(FuncStatus* fs, void* record) {
    auto* r = ShapeCommandRecord<DrawBoxRecord>(fs, record);
    if (!r) return 0;
    if (r->mode == 1) BoxFixedSize(fs, r);
    else BoxDrag(fs, r);
    return 0;
}

int GetBoxSize(HWND, double* width, double* height) {
    if (!width || !height) return 0;
    ItemDataInfo items[2];
    SetItemDataInfo(&items[0], 1, 5, width, sizeof *width);
    SetItemDataInfo(&items[1], 1, 5, height, sizeof *height);
    TNVGenericDialog dialog(ShapeDialogParent(), IDD_BOX_SIZE, GetUnitType(), GetDecimalPoint(), items, 2,
                            GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    // Copied out only after OK, so a cancelled dialog leaves the caller's width and height as they
    // were.
    GetItemData(&items[0], width, sizeof *width);
    GetItemData(&items[1], height, sizeof *height);
    return 1;
}
