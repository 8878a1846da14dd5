// The oval (CMD_DRAWOVAL) and circle (CMD_DRAWCIRCLE) tools and their dialogs.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/shapeinput.h"
#include "engine/resources/resids.h"
#include "tools/shapes/paramdialog.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/shapetool.h"

namespace {

// Draws ovals and circles by mouse or at a preset size, and runs the dialogs that fill their
// records. The HDH_ functions edit a record, and the HF_ functions pick a way of drawing from its
// mode. A way of drawing sets up a step, gives it a rubber band and waits in GetCoord; a result it
// does not handle ends it without FS_DONE. Both shapes end up in StoreShapeOval as a centre and
// two half axes, a circle having them equal. Dragged or typed sizes go back into the record, from
// which the dialogs start.
enum : int { MSG_INVALID_SIZE = 41 };
enum : int { PROMPT_SECOND_CORNER = 6, PROMPT_PLACE_OVAL = 9, PROMPT_OVAL_CORNER = 10, PROMPT_PLACE = 12,
             PROMPT_CENTRE = 38, PROMPT_RIM = 39, PROMPT_POINT1 = 40, PROMPT_POINT2 = 41,
             PROMPT_POINT3 = 42, PROMPT_CIRCLE_EDGE = 81 };

// Stores an ellipse into the document's current work list; 0 on success.
int StoreShapeOval(double cx, double cy, double rx, double ry, int32_t* index) {
    return StoreOval(cx, cy, rx, ry, 0, 0, ShapeFillMode(), ShapeWorkList(), index);
}

// Callers test this after their last GetCoord, which is given the same fs. Its effect differs: in
// OvalFixedSize it makes the click a corner instead of the centre, in the drags it makes the first
// point the centre.
bool CentreFlag(const FuncStatus* fs) { return (fs->inputFlags & NV_KEY_CENTRE) != 0; }

class TNVOvalDialog : public TNVGenericDialog {
public:
    using TNVGenericDialog::TNVGenericDialog;

protected:
    // Width and height can be edited in mode 1 alone, the mode HF_DrawOval sends to OvalFixedSize.
    // In the other mode the drag gives the size.
    void CheckEnability() override {
        short mode = 0;
        GetItemCurrData(0, &mode, sizeof mode);
        EnableItem(1, mode == 1);
        EnableItem(2, mode == 1);
    }
};

// Radius and diameter follow each other while either is edited.
class TNVCircleDialog : public TNVGenericDialog {
public:
    using TNVGenericDialog::TNVGenericDialog;

protected:
    // These indexes follow the order of the items array in HDH_DrawCircle, so the two must change
    // together.
    enum { ITEM_MODE = 0, ITEM_RADIUS = 1, ITEM_DIAMETER = 2 };
    // Mode 3 is the one HF_DrawCircle sends to CircleFixedRadius; the other modes take the radius
    // from the mouse.
    void CheckEnability() override {
        short mode = 0;
        GetItemCurrData(ITEM_MODE, &mode, sizeof mode);
        EnableItem(ITEM_RADIUS, mode == 3);
        EnableItem(ITEM_DIAMETER, mode == 3);
    }
    // index 0: the radius field changed; 1: the diameter field.
    void UpdateValue(short index) {
        // A radius of 12.5 puts 25 into the diameter field, and a diameter of 25 puts 12.5 back.
        // Any other index changes nothing.
        double v = 0.0;
        if (index == 0) {
            GetItemCurrData(ITEM_RADIUS, &v, sizeof v);
            v *= 2.0;
            SetItemCurrData(ITEM_DIAMETER, &v, sizeof v);
        } else if (index == 1) {
            GetItemCurrData(ITEM_DIAMETER, &v, sizeof v);
            v *= 0.5;
            SetItemCurrData(ITEM_RADIUS, &v, sizeof v);
        }
    }
    // The base class handles the message first. With lp 100, wp is the index UpdateValue expects;
    // Ok sends the same pair by hand.
    LRESULT WMChildResponse(WPARAM wp, LPARAM lp) override {
        LRESULT r = TNVGenericDialog::WMChildResponse(wp, lp);
        if (lp == 100) UpdateValue(static_cast<short>(wp));
        return r;
    }
    // A value typed and confirmed with Enter has not left its field yet: match the other one first.
    void Ok() override {
        // HDH_DrawCircle reads back the radius alone, so a diameter still being typed would be
        // lost if it were not carried over before the base Ok runs.
        HWND focus = ::GetFocus();
        if (focus && focus == GetItemHandle(GetItemControlId(ITEM_RADIUS))) WMChildResponse(0, 100);
        else if (focus && focus == GetItemHandle(GetItemControlId(ITEM_DIAMETER))) WMChildResponse(1, 100);
        TNVGenericDialog::Ok();
    }
};

// ---- oval -----------------------------------------------------------------------------------------

void OvalFixedSize(FuncStatus* fs, DrawOvalRecord* r) {
    // RubOval takes two layouts: here half sizes with 1.0 at the end, in OvalDrag two corner
    // points with 0.0 at the end.
    double data[NV_OVAL_DATA_DOUBLES] = {r->width / 2, r->height / 2, 0.0, 0.0, 1.0};
    ShapeStepBegin(PROMPT_PLACE_OVAL);
    NVSetRubberBand(RubOval, data);
    double x = 0.0, y = 0.0;
    if (GetCoord(&x, &y, fs) != FS_POINT) return;

    double rx = r->width / 2, ry = r->height / 2;
    double cx = x, cy = y;
    // A click at (10, 20) with width 8 and height 4 gives the centre (14, 22).
    if (CentreFlag(fs)) {  // the click is the corner with the smallest coordinates
        cx = x + rx;
        cy = y + ry;
    }
    int32_t index = 0;
    bool stored = false;
    // A zero half axis stores nothing and still ends with FS_DONE, while a failed store returns
    // before the status is set.
    if (!FEQ(rx, 0.0) && !FEQ(ry, 0.0)) {
        if (StoreShapeOval(cx, cy, rx, ry, &index)) return;
        stored = true;
    }
    if (stored) ShapeRedraw(index);
    fs->status = FS_DONE;
}

void OvalDrag(FuncStatus* fs, DrawOvalRecord* r) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ShapeStepBegin(PROMPT_OVAL_CORNER);
    ShapeLive().firstPoint = 1;
    if (GetCoord(&x1, &y1, fs) != FS_POINT) return;

    // Both corners start at the first point. The two constraints and the rubber band share this
    // array, so it has to stay alive until GetCoord returns.
    double data[NV_OVAL_DATA_DOUBLES] = {x1, y1, x1, y1, 0.0};
    ShapeStepBegin(PROMPT_SECOND_CORNER);
    NVSetShiftConstraint(ShiftBox, data);
    NVSetOptionConstraint(OptionBox, data);
    NVSetRubberBand(RubOval, data);
    ShapeLive().twoPoint = 1;
    if (GetCoord(&x2, &y2, fs) != FS_POINT) return;

    int32_t index = 0;
    bool stored = false;
    if (Distance(x1, y1, x2, y2) <= ShapePixels(3)) {
        // A click: ask for the size and centre the oval on it.
        SetCommandText(PROMPT_OVAL_CORNER);
        double w = r->width, h = r->height;
        // Set before the dialog, so that a cancelled dialog or a refused size also ends the
        // command.
        fs->status = FS_DONE;
        if (!GetOvalSize(ShapeDocWindow(), &w, &h)) return;
        if (ShapeBadSize(w) || ShapeBadSize(h)) {
            ShowPCMessage(MSG_INVALID_SIZE);
            return;
        }
        // The record takes the size after both checks have passed, so a refused value does not
        // replace the old one.
        r->width = w;
        r->height = h;
        if (StoreShapeOval(x1, y1, w / 2, h / 2, &index)) return;
        stored = true;
    } else {
        // A drag from (0, 0) to (10, 6) gives the centre (5, 3) and half axes 5 and 3. With the
        // centre flag the centre is (0, 0), the half axes are 10 and 6, and the record gets 20 by
        // 12.
        double cx = CentreFlag(fs) ? x1 : (x1 + x2) / 2;
        double cy = CentreFlag(fs) ? y1 : (y1 + y2) / 2;
        double rx = FloatABS(x2 - cx), ry = FloatABS(y2 - cy);
        // A purely horizontal or vertical drag encloses nothing: no oval is stored and the record
        // keeps its former size.
        if (!FEQ(rx, 0.0) && !FEQ(ry, 0.0)) {
            r->width = 2 * rx;
            r->height = 2 * ry;
            if (StoreShapeOval(cx, cy, rx, ry, &index)) return;
            stored = true;
        }
    }
    if (stored) ShapeRedraw(index);
    fs->status = FS_DONE;
}

// ---- circle ---------------------------------------------------------------------------------------

// Stores a circle and remembers its radius; false when the store failed.
bool StoreCircle(DrawCircleRecord* r, double cx, double cy, double radius) {
    int32_t index = 0;
    // The radius is remembered after the store has succeeded, so a failure leaves the record as it
    // was.
    if (StoreShapeOval(cx, cy, radius, radius, &index)) return false;
    r->radius = radius;
    ShapeRedraw(index);
    return true;
}

void CircleDrag(FuncStatus* fs, DrawCircleRecord* r) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ShapeStepBegin(PROMPT_CIRCLE_EDGE);
    ShapeLive().firstPoint = 1;
    if (GetCoord(&x1, &y1, fs) != FS_POINT) return;

    double first[2] = {x1, y1};
    short words[4] = {0, 0, -1, -1};  // screen position, mode word, the option's word
    (*_gDrawScreen)->DrawingToScreen(x1, y1, &words[0], &words[1]);
    // The band and the option constraint share the first point but have a word each. They hold
    // pointers to these locals, which must live until GetCoord returns.
    NVCirclePair pair{first, &words[2]};
    NVCircleOption option{first, &words[3]};
    ShapeStepBegin(PROMPT_SECOND_CORNER);
    NVSetOptionConstraint(OptionCircle, &option);
    NVSetRubberBand(RubCircle0, &pair);
    ShapeLive().twoPoint = 1;
    if (GetCoord(&x2, &y2, fs) != FS_POINT) return;

    double d = Distance(x1, y1, x2, y2);
    double cx = x1, cy = y1, radius;
    if (FEQ(d, 0.0, ShapePixels(2))) {
        // A click: ask for the diameter and centre the circle on it.
        double diameter = 2 * r->radius;
        if (!GetCircleSize(&diameter)) return;
        radius = diameter / 2;
        if (FEQ(radius, 0.0) || radius < 0.0) return;
    } else if (CentreFlag(fs)) {
        radius = d;
    } else {
        // The circle sits in the square of side max(dx, dy) from the first point towards the second.
        double dx = FloatABS(x2 - x1), dy = FloatABS(y2 - y1);
        // From (0, 0) to (10, 4) the longer side is 10, so the radius is 5 and the centre (5, 5);
        // the circle reaches y = 10, beyond the pointer. Ending at (10, -4) puts the centre at (5,
        // -5). With equal y values the circle goes to the side of larger y.
        if (dx >= dy) {
            radius = dx / 2;
            cx = (x1 + x2) / 2;
            cy = y1 > y2 ? y1 - radius : y1 + radius;
        } else {
            radius = dy / 2;
            cy = (y1 + y2) / 2;
            cx = x1 > x2 ? x1 - radius : x1 + radius;
        }
        if (FEQ(radius, 0.0)) return;
    }
    if (!StoreCircle(r, cx, cy, radius)) return;
    fs->status = FS_DONE;
}

void CircleThreePoints(FuncStatus* fs, DrawCircleRecord* r) {
    // Filled one pair at a time; the line band and then the three-point band read the points
    // already set from the same array.
    double p[6] = {};
    ShapeStepBegin(PROMPT_POINT1);
    if (GetCoord(&p[0], &p[1], fs) != FS_POINT) return;
    ShapeStepBegin(PROMPT_POINT2);
    NVSetRubberBand(RubLine, p);
    if (GetCoord(&p[2], &p[3], fs) != FS_POINT) return;
    ShapeStepBegin(PROMPT_POINT3);
    NVSetRubberBand(Rub3PtsCircle, p);
    if (GetCoord(&p[4], &p[5], fs) != FS_POINT) return;

    double cx, cy, radius;
    // The radius has no value until ThreePointCenter succeeds, so it is tested second. Points that
    // give no circle end the command with nothing stored.
    if (!ThreePointCenter(&cx, &cy, &radius, p[0], p[1], p[2], p[3], p[4], p[5]) || FEQ(radius, 0.0)) {
        fs->status = FS_DONE;
        return;
    }
    if (!StoreCircle(r, cx, cy, radius)) return;
    fs->status = FS_DONE;
}

// Several concentric circles in one undo step; a radius may be typed into the readout.
void CircleCentreRim(FuncStatus* fs, DrawCircleRecord* r) {
    double centre[2] = {};
    ShapeStepBegin(PROMPT_CENTRE);
    if (GetCoord(&centre[0], &centre[1], fs) != FS_POINT) return;

    // Set after the centre is known, so leaving at the first prompt opens no mark. From here on,
    // each way out passes SetMark(6).
    SetMark(5);
    // GetCoord can deliver a typed radius here, so it is declared outside the loop and outlives
    // the steps that point to it.
    struct { double value; } typed{};
    for (;;) {
        SetPreviousPoint(centre[0], centre[1]);
        ShapeStepBegin(PROMPT_RIM);
        ShapeLive().readoutEntry = 1;
        // Cleared for each circle, so that the radius typed for the last one is not taken again.
        typed.value = 0.0;
        ShapeLive().readoutValue = &typed;
        NVSetRubberBand(RubCenterCircle, centre);
        if (TNVReadout* readout = CurrentEnvOrEmpty().readout) readout->SetReadout(READOUT_ENTRY, &typed);
        double x = 0.0, y = 0.0;
        short st = GetCoord(&x, &y, fs);
        double radius;
        // FS_ACCEPTED is the normal end and leads to FS_DONE. A result that is neither this, a
        // point nor a typed value closes the undo step and returns without it.
        if (st == FS_ACCEPTED) break;
        if (st == FS_READOUT) {
            radius = typed.value;
        } else if (st == FS_POINT) {
            radius = Distance(centre[0], centre[1], x, y);
        } else {
            SetMark(6);
            return;
        }
        // A typed radius of zero or less draws nothing; the next one is asked for.
        if (FEQ(radius, 0.0) || radius < 0.0) continue;
        if (!StoreCircle(r, centre[0], centre[1], radius)) {
            SetMark(6);
            return;
        }
    }
    SetMark(6);
    fs->status = FS_DONE;
}

void CircleFixedRadius(FuncStatus* fs, DrawCircleRecord* r) {
    double radius = r->radius;
    // A radius within ShapePixels(2) of zero cancels the command before anything is asked.
    if (FEQ(radius, 0.0, ShapePixels(2))) {
        fs->status = FS_CANCELLED;
        return;
    }
    // The pair carries a radius and the word 1 here, where CircleDrag passes its first point and
    // the word -1.
    double size[2] = {radius, 0.0};
    short words[3] = {static_cast<short>((*_gDrawScreen)->xDrawingDistanceToScreen(radius)), 0, 1};
    NVCirclePair pair{size, &words[2]};
    ShapeStepBegin(PROMPT_PLACE);
    NVSetRubberBand(RubCircle0, &pair);
    double x = 0.0, y = 0.0;
    if (GetCoord(&x, &y, fs) != FS_POINT) return;
    int32_t index = 0;
    // Stored directly, as the radius came from the record and need not be written back. The click
    // is the centre whatever the centre flag says.
    if (StoreShapeOval(x, y, radius, radius, &index)) return;
    ShapeRedraw(index);
    fs->status = FS_DONE;
}

}  // namespace

int HDH_DrawOval(void* record) {
    auto* r = static_cast<DrawOvalRecord*>(record);
    if (!r) return 0;
    return RunModeSizeDialog<TNVOvalDialog>(IDD_DRAW_OVAL, &r->mode, &r->width, &r->height);
}

int HF_DrawOval(FuncStatus* fs, void* record) {
    auto* r = ShapeCommandRecord<DrawOvalRecord>(fs, record);
    if (!r) return 0;
    // Mode 1 places an oval of the record's size; other values drag one out.
    if (r->mode == 1) OvalFixedSize(fs, r);
    else OvalDrag(fs, r);
    return 0;
}

short HDH_DrawCircle(void* record) {
    auto* r = static_cast<DrawCircleRecord*>(record);
    if (!r) return 0;
    // After a refused radius the fields are filled from the record again, so the rejected entries
    // are dropped.
    for (;;) {
        short mode = r->mode;
        double radius = r->radius, diameter = 2 * r->radius;
        ItemDataInfo items[3];
        SetRButtonDataInfo(&items[0], 4, 2, &mode, 2);
        SetItemDataInfo(&items[1], 1, 5, &radius, 8);
        SetItemDataInfo(&items[2], 1, 5, &diameter, 8);
        TNVCircleDialog dialog(ShapeDialogParent(), IDD_DRAW_CIRCLE, GetUnitType(), GetDecimalPoint(), items, 3,
                               GetResModule());
        if (ShapeRunDialog(dialog) != IDOK) return 0;
        // The diameter item is not read, because the dialog keeps the radius in step with it.
        GetItemData(&items[1], &radius, sizeof radius);
        if (ShapeBadSize(radius)) {
            ShowPCMessage(MSG_INVALID_SIZE);
            continue;
        }
        GetItemData(&items[0], &mode, sizeof mode);
        r->mode = mode;
        r->radius = radius;
        return 1;
    }
}

int HF_DrawCircle(FuncStatus* fs, void* record) {
    auto* r = ShapeCommandRecord<DrawCircleRecord>(fs, record);
    if (!r) return 0;
    // Modes 1 to 3 have their own ways of drawing, and any other value falls back to dragging.
    switch (r->mode) {
    case 1: CircleThreePoints(fs, r); break;
    case 2: CircleCentreRim(fs, r); break;
    case 3: CircleFixedRadius(fs, r); break;
    default: CircleDrag(fs, r); break;
    }
    return 0;
}

// The caller's value is both the starting entry and the result. Zero or negative diameters are not
// refused here; CircleDrag checks for them.
int GetCircleSize(double* diameter) {
    if (!diameter) return 0;
    ItemDataInfo item;
    SetItemDataInfo(&item, 1, 6, diameter, sizeof *diameter);
    TNVGenericDialog dialog(ShapeDialogParent(), IDD_CIRCLE_SIZE, GetUnitType(), GetDecimalPoint(), &item, 1,
                            GetResModule());
    if (ShapeRunDialog(dialog) != IDOK) return 0;
    GetItemData(&item, diameter, sizeof *diameter);
    return 1;
}
