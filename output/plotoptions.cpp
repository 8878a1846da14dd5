// The plot options of the panel set-up record and the panel set-up command.
#include "output/cutplot.h"
#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include <cstring>

namespace {
// These are positions in the item array that DoPlotOptions fills, so they must change together
// with the order used there.
enum : int { ITEM_OPTION5 = 5, ITEM_CHECK8 = 8, ITEMS = 14 };

class TNVPlotSetupDialog : public TNVGenericDialog {
public:
    using TNVGenericDialog::TNVGenericDialog;

protected:
    // The length of item 5 can be edited only while check 8 is on.
    void CheckEnability() override {
        int32_t on = 0;
        GetItemCurrData(ITEM_CHECK8, &on, sizeof on);
        EnableItem(ITEM_OPTION5, on != 0);
    }
    LRESULT WMChildResponse(WPARAM index, LPARAM controlClass) override {
        // The base class handles the response first, so the value read below is the one it has
        // already taken in.
        TNVGenericDialog::WMChildResponse(index, controlClass);
        // Overlap and the two margins cannot be negative.
        if (controlClass == NV_ID_VALUE && index <= 2) {
            double v = 0;
            GetItemCurrData(static_cast<int>(index), &v, sizeof v);
            if (v < 0) {
                v = 0;
                SetItemCurrData(static_cast<int>(index), &v, sizeof v);
            }
        } else if (controlClass == NV_ID_CHECK) {
            CheckEnability();
        }
        return 0;
    }
};
}  // namespace

bool DoPlotOptions(TWindow* parent, PanelSetupRecord* r) {
    // Items 0 to 2 are the lengths, 3 to 5 the single values and 6 to 13 the eight switches. The
    // byte count given for an item must match the type of its field: 8 for a double, 2 for the
    // whole number, 4 for a switch.
    ItemDataInfo items[ITEMS];
    double* lengths[] = {&r->overlap, &r->artworkMargin, &r->tileMargin};
    for (int i = 0; i < 3; ++i) SetItemDataInfo(&items[i], NV_ITEM_VALUE, NV_DATA_LENGTH, lengths[i], 8);
    SetItemDataInfo(&items[3], NV_ITEM_VALUE, NV_DATA_WHOLE, &r->optionValue3, 2);
    SetItemDataInfo(&items[4], NV_ITEM_VALUE, NV_DATA_LENGTH, &r->optionValue4, 8);
    SetItemDataInfo(&items[5], NV_ITEM_VALUE, NV_DATA_LENGTH, &r->optionValue5, 8);
    int32_t* checks[] = {&r->optionCheck6, &r->useOverlap, &r->optionCheck8, &r->optionCheck9,
                         &r->includeAll,   &r->optionCheck11, &r->optionCheck12, &r->promptVinyl};
    for (int i = 0; i < 8; ++i) SetItemDataInfo(&items[6 + i], NV_ITEM_CHECK, NV_DATA_SWITCH, checks[i], 4);
    TNVPlotSetupDialog dialog(parent, IDD_PLOT_OPTIONS, GetUnitType(), GetDecimalPoint(), items, ITEMS, GetResModule());
    TModule* module = GetResModule();  // the dialog's template is the resource library's
    if (!module || module->ExecDialog(&dialog) != IDOK) return false;
    // The fields are read back only after OK, in the same order and with the same sizes as they
    // were set.
    for (int i = 0; i < 3; ++i) GetItemData(&items[i], lengths[i], 8);
    GetItemData(&items[3], &r->optionValue3, 2);
    GetItemData(&items[4], &r->optionValue4, 8);
    GetItemData(&items[5], &r->optionValue5, 8);
    for (int i = 0; i < 8; ++i) GetItemData(&items[6 + i], checks[i], 4);
    return true;
}

int HF_PanelSetup(FuncStatus* status, void* record) {
    auto* r = static_cast<PanelSetupRecord*>(record);
    status->status = FS_CANCELLED;
    // A full copy is kept, so that a cancelled or failed dialog hands the record back unchanged.
    // The caller must pass a valid record, as it is copied without a test.
    PanelSetupRecord kept;
    std::memcpy(&kept, r, sizeof kept);
    AnimateWaitCursor(0);
    AnimateWaitCursor(2);
    LocalEnv* env = CurrentEnv();
    TWindow* parent = env && env->docWindow ? TWindow::FromHandle(env->docWindow) : nullptr;
    if (DoPlotOptions(parent, r)) {
        status->status = FS_DONE;
        return 1;
    }
    std::memcpy(r, &kept, sizeof kept);
    // Cancelling returns 0, unlike the mode commands, which return 1 in that case too.
    return 0;
}
