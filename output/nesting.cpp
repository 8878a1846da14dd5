// The nesting command: the selection is packed into a box the user confirms in the dialog and
// places and sizes on the drawing; the effects library's nesting engine moves the objects there.
#include "output/nesting.h"

#include <algorithm>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "framework/module.h"
#include "output/targetbox.h"

namespace {

enum : int { MSG_TEXTS_LEFT_OUT = 39, STATUS_NESTING_CANCELLED = 10 };
enum : int { ITEM_WIDTH, ITEM_HEIGHT, ITEM_CLEARANCE, ITEM_HIDDEN, ITEM_REGION, ITEM_COUNT };
constexpr int kHiddenCheck = NV_ID_CHECK + 0;

class TNVNestingDialog : public TNVGenericDialog {
public:
    TNVNestingDialog(TWindow* parent, int resourceId, NestingDialogInfo* info, ItemDataInfo* items, short count,
                     TModule* module)
        : TNVGenericDialog(parent, resourceId, GetUnitType(), GetDecimalPoint(), items, count, module),
          Width(&info->width), Height(&info->height), RegionOption(&info->regionOption),
          Clearance(&info->clearance), HiddenOption(&info->hiddenOption),
          SmallerSide(std::min(info->extent[2] - info->extent[0], info->extent[3] - info->extent[1])) {}
    const char* GetClassName() const override { return "TNVNestingDialog"; }

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        if (HWND hidden = ::GetDlgItem(GetHandle(), kHiddenCheck)) ::ShowWindow(hidden, SW_HIDE);
    }
    void Ok() override {
        if (!ProcessOkValue()) return;
        short hidden = 0, outlines = 0;
        GetItemCurrData(ITEM_WIDTH, Width, sizeof *Width);
        GetItemCurrData(ITEM_HEIGHT, Height, sizeof *Height);
        GetItemCurrData(ITEM_CLEARANCE, Clearance, sizeof *Clearance);
        GetItemCurrData(ITEM_HIDDEN, &hidden, sizeof hidden);
        GetItemCurrData(ITEM_REGION, &outlines, sizeof outlines);
        *HiddenOption = !hidden;
        *RegionOption = !outlines;
        CloseWindow(IDOK);
    }
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override {
        TNVGenericDialog::WMChildResponse(indexInClass, controlClass);
        if (controlClass == NV_ID_VALUE && indexInClass == ITEM_CLEARANCE) CheckClearanceRange();
        return 0;
    }

private:
    // A clearance of more than half the selection's smaller side would keep every object apart from
    // any other, so the field never shows more (nor less than 0).
    void CheckClearanceRange() {
        double c = 0;
        if (!GetItemCurrData(ITEM_CLEARANCE, &c, sizeof c)) return;
        double kept = ClampClearance(c, SmallerSide);
        if (kept != c) SetItemCurrData(ITEM_CLEARANCE, &kept, sizeof kept);
    }

    double* Width;
    double* Height;
    short* RegionOption;
    double* Clearance;
    short* HiddenOption;
    double SmallerSide;
};

// Texts the text handling marked may not be moved: they leave the selection (true when any did).
bool DropMarkedTexts(DrawingDatabase& db) {
    bool dropped = false;
    for (size_t i = 0; i < db.Selection().size();) {
        int32_t e = db.Selection()[i];
        if (IsText(e) && (db.Entry(e).flags2 & kFlag2Marked)) {
            RemoveEntityFromStack(e);
            dropped = true;
        } else {
            ++i;
        }
    }
    return dropped;
}

// The real nesting into the accepted box: the drawing's status, as the engine gives it.
short NestSelection(DrawingDatabase& db, const NestingDialogInfo& info, short shapeCode, NVNestRegion** list) {
    const int32_t workList = CurrentEnvOrEmpty().workListHead;
    short r = BO_SelectStack2CompReglist(0, list, 2);
    if (r <= 0) return r;
    SetMark(5);
    r = NE_GenGroupReglistBBox(workList, 0, info.regionOption, list);
    NVNestRegion* target = nullptr;
    if (r > 0) r = BO_CreateReg(0, 0, 0, &target);
    if (r > 0) {
        target->box = NVExtent{info.extent[0], info.extent[1], info.extent[2], info.extent[3]};
        ListInsertHead(target, list);
        NVPoint a, b;
        short fit = 0;
        r = NE_Nestdoall(shapeCode, info.clearance, list, workList, &a, &b, 0, &fit);
        if (r > 0) {
            PortRegen(a.x, a.y, b.x, b.y, 5);
            for (int32_t e : db.Selection())
                if (db.Entry(e).type == kEntGroup) db.UpdateExtent(e);
        }
    }
    SetMark(6);
    ClearAllAttentions();  // the selection ends either way
    ResetSelectStack();
    if (r > 0) NVDrawingChanged();
    else NVSelectionChanged();
    return r;
}

}  // namespace

int DoNestingDialog(NestingDialogInfo* info) {
    // The check boxes ask the opposite of what the record keeps.
    short shown = !info->hiddenOption, outlines = !info->regionOption;
    ItemDataInfo items[ITEM_COUNT];
    SetItemDataInfo(&items[ITEM_WIDTH], NV_ITEM_VALUE, NV_DATA_SIZE, &info->width, sizeof info->width);
    SetItemDataInfo(&items[ITEM_HEIGHT], NV_ITEM_VALUE, NV_DATA_SIZE, &info->height, sizeof info->height);
    SetItemDataInfo(&items[ITEM_CLEARANCE], NV_ITEM_VALUE, NV_DATA_LENGTH, &info->clearance, sizeof info->clearance);
    SetItemDataInfo(&items[ITEM_HIDDEN], NV_ITEM_CHECK, NV_DATA_SWITCH, &shown, sizeof shown);
    SetItemDataInfo(&items[ITEM_REGION], NV_ITEM_CHECK, NV_DATA_SWITCH, &outlines, sizeof outlines);
    TModule* module = GetResModule();
    if (!module) return 0;
    TNVNestingDialog dialog(TWindow::FromHandle(CurrentEnvOrEmpty().docWindow), IDD_NESTING, info, items,
                            ITEM_COUNT, module);
    return module->ExecDialog(&dialog) == IDOK ? 1 : 0;
}

int HF_Nesting(FuncStatus* status, void* record) {
    auto* rec = static_cast<NestingRecord*>(record);
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!rec || !db || GetSelectCount() == 0) return NVFinish(status, FS_CANCELLED);
    if (DropMarkedTexts(*db)) {
        DrawStackAttentions();
        NVSelectionChanged();
        TellUser(MSG_TEXTS_LEFT_OUT);
        // Nothing may be left to nest.
        if (GetSelectCount() == 0) return NVFinish(status, FS_CANCELLED);
    }

    NestingDialogInfo info;
    info.shapeCode = rec->shapeCode;
    info.regionOption = rec->regionOption;
    info.clearance = NVRecordDouble(rec, offsetof(NestingRecord, clearance));
    info.hiddenOption = rec->hiddenOption;
    double* ex = info.extent;
    FindStackExtent(&ex[0], &ex[1], &ex[2], &ex[3], 0, 1);
    ScreenInfo* screen = *_gDrawScreen;
    screen->NewUpdateArea(ex[0], ex[1], ex[2], ex[3]);
    info.width = ex[2] - ex[0];
    info.height = ex[3] - ex[1];

    short result = STATUS_NESTING_CANCELLED;
    NVNestRegion* list = nullptr;
    if (!DoNestingDialog(&info)) {
        status->status = FS_DONE;
    } else {
        rec->shapeCode = info.shapeCode;
        rec->regionOption = info.regionOption;
        // A stored clearance can be out of the range the dialog keeps to when it was not edited.
        info.clearance = ClampClearance(info.clearance, std::min(ex[2] - ex[0], ex[3] - ex[1]));
        rec->clearance = info.clearance;
        rec->hiddenOption = info.hiddenOption;
        rec->width = info.width;
        rec->height = info.height;
        short shapeCode = static_cast<short>(NestShapeCode(info.width, info.height) + 3);

        // The box starts on the selection's lower left corner.
        ex[2] = ex[0] + info.width;
        ex[3] = ex[1] + info.height;
        short placed = InteractiveTargetBox(status, &ex[0], &ex[2], info.hiddenOption, info.regionOption, &shapeCode,
                                            info.clearance);
        if (placed < 1) {
            // The loop has cleaned up and redrawn; a failure it showed ends the command.
            if (placed < 0) status->status = FS_CANCELLED;
            screen->ClearUpdateArea();
            return 0;
        }
        AnimateWaitCursor(0);
        result = NestSelection(*db, info, shapeCode, &list);
        AnimateWaitCursor(2);
        status->status = result > 0 ? FS_DONE : FS_CANCELLED;
    }
    ShowStatusMsg(result);
    BO_FreeREGLISTall(&list);
    screen->AppendUpdateArea(ex[0], ex[1], ex[2], ex[3]);
    UpdateUpdateArea(5);
    return result > 0 ? 1 : 0;
}
