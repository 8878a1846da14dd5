/*
 * Reads item values, resource lists and the selection box for the effect dialogs. The item getters
 * start from 0, so a read that fills nothing gives 0.
 */
#include "tools/effects/effectdialogs.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include <algorithm>

std::string NVResourceList(int id) {
    char text[512] = "";
    GetResString(id, text, sizeof text);
    return text;
}

std::string NVComboEntry(const char* name) {
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '|', '/');
    return s;
}

short TNVEffectDialog::ItemShort(int item) {
    short v = 0;
    GetItemCurrData(item, &v, sizeof v);
    return v;
}

int32_t TNVEffectDialog::ItemLong(int item) {
    int32_t v = 0;
    GetItemCurrData(item, &v, sizeof v);
    return v;
}

double TNVEffectDialog::ItemReal(int item) {
    double v = 0;
    GetItemCurrData(item, &v, sizeof v);
    return v;
}

bool NVStripeSelectionBox(double* x0, double* y0, double* x1, double* y1) {
    // The extent is looked up only with something selected; failing either test shows the message.
    if (GetSelectCount() > 0 && FindStackExtent(x0, y0, x1, y1, 1, 0)) return true;
    ShowAnyMessage(IDS_EDIT_SELECT_FIRST);
    return false;
}
