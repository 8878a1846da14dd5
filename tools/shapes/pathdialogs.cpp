// The parameter dialogs of the path-editing commands, and the command that takes crossing paths apart.
// The other commands are the format and effects libraries' handlers; these dialogs bind their records
// and refuse values the commands cannot work with. Angles are kept in radians and shown in degrees by
// the value type that binds them.
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "tools/shapes/paramdialog.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/shapetool.h"
#include <cstdio>

namespace {

enum : short { TYPE_SWITCH = 1, TYPE_WHOLE = 2, TYPE_LENGTH = 5, TYPE_ANGLE = 7 };
enum : int { MSG_NO_OUTLINE = 71 };

// What a value must be for its command to work with it.
enum ValueNeed { ANY_VALUE, ABOVE_ZERO, NOT_BELOW_ZERO, NOT_ZERO };

// Radio group and value field of most path dialogs; the value enabled only in one mode (or always,
// for mode -1). A value its command cannot work with is refused (message 41) and the dialog stays.
class TNVModeValueDialog : public TNVGenericDialog {
public:
    TNVModeValueDialog(int resourceId, ItemDataInfo* items, int count, int valueItem, short valueMode,
                       ValueNeed need = ANY_VALUE)
        : TNVGenericDialog(ShapeDialogParent(), resourceId, GetUnitType(), GetDecimalPoint(), items, count,
                           GetResModule()),
          ValueItem(valueItem), ValueMode(valueMode), Need(need) {}

protected:
    void CheckEnability() override {
        if (ValueMode < 0) return;
        short mode = 0;
        GetItemCurrData(0, &mode, sizeof mode);
        EnableItem(ValueItem, mode == ValueMode);
    }
    void Ok() override {
        if (!ProcessOkValue()) return;
        double v = 0.0;
        HWND field = GetItemHandle(GetItemControlId(ValueItem));
        if (Need != ANY_VALUE && field && ::IsWindowEnabled(field) && GetItemData(GetItem(ValueItem), &v, sizeof v)) {
            bool bad = Need == ABOVE_ZERO ? v <= 0.0 || FEQ(v, 0.0) : Need == NOT_BELOW_ZERO ? v < 0.0 : FEQ(v, 0.0);
            if (bad) {
                RefuseItem(ValueItem, NV_MSG_INVALID_SIZE);
                return;
            }
        }
        CloseWindow(IDOK);
    }
    int ValueItem;
    short ValueMode;
    ValueNeed Need;
};

typedef TNVModeValueDialog TNVRoundCornerDialog;
typedef TNVModeValueDialog TNVAlignPointsDialog;
typedef TNVModeValueDialog TNVJoinPointsDialog;

// Nothing is enabled or disabled here: the angle applies in both modes.
class TNVApplyAngleDialog : public TNVGenericDialog {
public:
    using TNVGenericDialog::TNVGenericDialog;

protected:
    void CheckEnability() override {}
};

// Shows the picture of the arc beside the choices.
class TNVMakeArcDialog : public TNVModeValueDialog {
public:
    TNVMakeArcDialog(ItemDataInfo* items, int count) : TNVModeValueDialog(IDD_MAKE_ARC, items, count, 1, 1, NOT_ZERO) {}

protected:
    void SetupWindow() override {
        TNVModeValueDialog::SetupWindow();
        Picture = GetItemRect(1101);
    }
    void Paint(HDC dc, bool, const TRect&) override {
        DisplayDialogBitMap(GetResHInstance(), dc, IDB_MAKE_ARC, &Picture, 1);
    }

public:
    RECT Picture{};
};

// The smoothness (0 to 100) on a scroll bar with its number beside it.
class TNVSmoothOptionDialog : public TNVGenericDialog {
public:
    TNVSmoothOptionDialog(TWindow* parent, short* value)
        : TNVGenericDialog(parent, IDD_SMOOTH_PATH, GetUnitType(), GetDecimalPoint(), nullptr, 0, GetResModule()),
          Value(value) {
        if (*Value > 100 || *Value < 0) *Value = 50;
        Bar = new TNVScrollBar(this, 800);
        Number = new TStatic(this, 1100);
    }
    ~TNVSmoothOptionDialog() override {
        delete Bar;
        delete Number;
    }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        Bar->Create();
        Number->Create();
        Bar->SetRange(0, 100);
        Bar->SetPosition(*Value);
        ShowNumber();
        Arrow = GetItemRect(1500);
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (TNVScrollBar::Route(msg, wp, lp, {Bar})) return TRUE;
        return TNVGenericDialog::WindowProc(msg, wp, lp);
    }
    LRESULT WMChildResponse(WPARAM wp, LPARAM lp) override {
        LRESULT result = TNVGenericDialog::WMChildResponse(wp, lp);
        if (lp == 800) {
            *Value = static_cast<short>(Bar->GetPosition());
            ShowNumber();
        }
        return result;
    }
    void Paint(HDC dc, bool, const TRect& rect) override {
        if (TRect(Arrow).Touches(rect)) drawArrowArea(dc);
    }

private:
    void ShowNumber() {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", *Value);
        Number->SetText(buf);
    }
    void drawArrowArea(HDC dc) {
        HBITMAP bmp = ::LoadBitmapA(GetResHInstance(), MAKEINTRESOURCEA(IDB_SMOOTH_ARROW));
        if (!bmp) return;
        BITMAP info{};
        ::GetObjectA(bmp, sizeof info, &info);
        HDC mem = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(mem, bmp);
        ::BitBlt(dc, Arrow.left, Arrow.top, Arrow.right - Arrow.left, Arrow.bottom - Arrow.top, mem, 0, 0, SRCAND);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::DeleteObject(bmp);
    }

    short* Value;
    TNVScrollBar* Bar;
    TStatic* Number;
    RECT Arrow{};
};

bool Confirmed(TNVGenericDialog& dialog) { return ShapeRunDialog(dialog) == IDOK; }

// A record of a mode alone.
template <typename Record>
int ModeOnly(void* record, int resourceId, short buttons) {
    auto* r = static_cast<Record*>(record);
    if (!r) return 0;
    short mode = r->mode;
    ItemDataInfo items[1];
    SetRButtonDataInfo(&items[0], buttons, TYPE_WHOLE, &mode, 2);
    TNVGenericDialog dialog(ShapeDialogParent(), resourceId, GetUnitType(), GetDecimalPoint(), items, 1,
                            GetResModule());
    if (!Confirmed(dialog)) return 0;
    GetItemData(&items[0], &mode, 2);
    r->mode = mode;
    return 1;
}

// Runs a dialog of a mode (item 0) and a double (item 1); on OK both are read back.
int ModeAndValue(TNVGenericDialog& dialog, ItemDataInfo* items, short& mode, double& value) {
    if (!Confirmed(dialog)) return 0;
    GetItemData(&items[0], &mode, 2);
    GetItemData(&items[1], &value, sizeof value);
    return 1;
}

// A mode and a switch (the align commands).
int ModeAndSwitch(void* record, int resourceId) {
    auto* r = static_cast<AlignRecord*>(record);
    if (!r) return 0;
    short mode = r->mode, sw = r->sw;
    ItemDataInfo items[2];
    SetRButtonDataInfo(&items[0], 2, TYPE_WHOLE, &mode, 2);
    SetItemDataInfo(&items[1], NV_ITEM_CHECK, TYPE_SWITCH, &sw, 2);
    TNVGenericDialog dialog(ShapeDialogParent(), resourceId, GetUnitType(), GetDecimalPoint(), items, 2,
                            GetResModule());
    if (!Confirmed(dialog)) return 0;
    GetItemData(&items[0], &mode, 2);
    GetItemData(&items[1], &sw, 2);
    r->mode = mode;
    r->sw = sw;
    return 1;
}

// A radio group of `buttons` and one length; value enabled only in `valueMode` (-1 always).
template <typename Record>
int ModeLength(void* record, int resourceId, short buttons, short valueMode, ValueNeed need) {
    auto* r = static_cast<Record*>(record);
    if (!r) return 0;
    short mode = r->mode;
    double value = r->length;
    ItemDataInfo items[2];
    SetRButtonDataInfo(&items[0], buttons, TYPE_WHOLE, &mode, 2);
    SetItemDataInfo(&items[1], NV_ITEM_VALUE, TYPE_LENGTH, &value, sizeof value);
    TNVModeValueDialog dialog(resourceId, items, 2, 1, valueMode, need);
    if (!ModeAndValue(dialog, items, mode, value)) return 0;
    r->mode = mode;
    r->length = value;
    return 1;
}

}  // namespace

int HDH_RoundCorner(void* record) {
    auto* r = static_cast<RoundCornerRecord*>(record);
    if (!r) return 0;
    short mode = r->mode;
    double diameter = 2 * r->radius;  // shown and edited as twice the radius
    ItemDataInfo items[2];
    SetRButtonDataInfo(&items[0], 2, TYPE_WHOLE, &mode, 2);
    SetItemDataInfo(&items[1], NV_ITEM_VALUE, TYPE_LENGTH, &diameter, sizeof diameter);
    TNVRoundCornerDialog dialog(IDD_ROUND_CORNER, items, 2, 1, 1, ABOVE_ZERO);
    if (!ModeAndValue(dialog, items, mode, diameter)) return 0;
    r->mode = mode;
    r->radius = diameter * 0.5;
    return 1;
}

int HDH_Smoothen(void* record) { return ModeOnly<SmoothenRecord>(record, IDD_SMOOTHEN, 3); }

int HDH_AlignPoints(void* record) {
    auto* r = static_cast<AlignPointsRecord*>(record);
    if (!r) return 0;
    short mode = r->mode, sw = r->sw;
    double value = r->value;
    ItemDataInfo items[3];
    SetRButtonDataInfo(&items[0], 3, TYPE_WHOLE, &mode, 2);
    SetItemDataInfo(&items[1], NV_ITEM_CHECK, TYPE_SWITCH, &sw, 2);
    SetItemDataInfo(&items[2], NV_ITEM_VALUE, TYPE_ANGLE, &value, sizeof value);
    TNVAlignPointsDialog dialog(IDD_ALIGN_POINTS, items, 3, 2, 2);
    if (!Confirmed(dialog)) return 0;
    GetItemData(&items[0], &mode, 2);
    GetItemData(&items[1], &sw, 2);
    GetItemData(&items[2], &value, sizeof value);
    r->mode = mode;
    r->sw = sw;
    r->value = value;
    return 1;
}

int HDH_SmoothPath(void* record) {
    auto* r = static_cast<SmoothPathRecord*>(record);
    if (!r) return 0;
    short value = r->smoothness;
    TNVSmoothOptionDialog dialog(ShapeDialogParent(), &value);
    if (!Confirmed(dialog)) return 0;
    r->smoothness = value;
    return 1;
}

int HDH_ApplyLength(void* record) {
    return ModeLength<ApplyLengthRecord>(record, IDD_APPLY_LENGTH, 2, -1, ABOVE_ZERO);
}

int HDH_ApplyAngle(void* record) {
    auto* r = static_cast<ApplyAngleRecord*>(record);
    if (!r) return 0;
    short mode = r->mode;
    double angle = r->angle;
    ItemDataInfo items[2];
    SetRButtonDataInfo(&items[0], 2, TYPE_WHOLE, &mode, 2);
    SetItemDataInfo(&items[1], NV_ITEM_VALUE, TYPE_ANGLE, &angle, sizeof angle);
    TNVApplyAngleDialog dialog(ShapeDialogParent(), IDD_APPLY_ANGLE, GetUnitType(), GetDecimalPoint(), items, 2,
                               GetResModule());
    if (!ModeAndValue(dialog, items, mode, angle)) return 0;
    r->mode = mode;
    r->angle = angle;
    return 1;
}

int HDH_JoinPoints(void* record) {
    return ModeLength<JoinPointsRecord>(record, IDD_JOIN_POINTS, 3, 2, NOT_BELOW_ZERO);
}

int HDH_MakeArc(void* record) {
    auto* r = static_cast<MakeArcRecord*>(record);
    if (!r) return 0;
    short mode = r->mode;
    double length = r->length;
    ItemDataInfo items[2];
    SetRButtonDataInfo(&items[0], 2, TYPE_WHOLE, &mode, 2);
    SetItemDataInfo(&items[1], NV_ITEM_VALUE, TYPE_LENGTH, &length, sizeof length);
    TNVMakeArcDialog dialog(items, 2);
    if (!ModeAndValue(dialog, items, mode, length)) return 0;
    r->mode = mode;
    r->length = length;
    return 1;
}

int HDH_HorizontalAlign(void* record) { return ModeAndSwitch(record, IDD_HORIZONTAL_ALIGN); }
int HDH_VerticalAlign(void* record) { return ModeAndSwitch(record, IDD_VERTICAL_ALIGN); }

// CMD_RMSFINTERSECT: every selected path that crosses itself is taken apart at its crossings into
// outlines that fill what it filled, as one undo step; the command loop then goes back to the default
// command.
int HF_RmSfIntersect(FuncStatus* fs, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    std::vector<int32_t> paths;
    if (db)
        for (int32_t e : db->Selection())
            if (NVIsPathObject(*db, e)) paths.push_back(e);
    if (paths.empty()) {
        ShowAnyMessage(IDS_PATH_SELECT_PATHS);
        return 1;
    }
    int changed = 0, failed = 0;
    SetMark(5);
    for (int32_t e : paths) {
        int r = NVRemoveSelfIntersections(*db, e);
        changed += r > 0;
        failed += r < 0;
    }
    SetMark(6);
    if (changed) {
        NVDrawingChanged();
        if (fs) fs->status = FS_DONE;
    }
    if (failed) ShowPCMessage(MSG_NO_OUTLINE);
    else if (!changed) ShowAnyMessage(IDS_PATH_NO_CROSSING);
    return 1;
}
