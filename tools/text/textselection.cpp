/*
 * Brackets a change to the selection: Begin starts the update area from the extent before the
 * change, End adds the extent after it, so the redraw covers both.
 */
#include "tools/text/textselection.h"
#include "engine/common/common.h"
#include <algorithm>

std::vector<int32_t> SelectedEntities() {
    std::vector<int32_t> out;
    TraverseSelectStack([&](int32_t e) { out.push_back(e); });
    return out;
}

bool BeginSelectionUpdate() {
    double x0, y0, x1, y1;
    if (!FindStackExtent(&x0, &y0, &x1, &y1, 0, 0)) return false;
    (*_gDrawScreen)->NewUpdateArea(x0, y0, x1, y1);
    return true;
}

void EndSelectionUpdate() {
    double x0, y0, x1, y1;
    if (FindStackExtent(&x0, &y0, &x1, &y1, 0, 0)) (*_gDrawScreen)->AppendUpdateArea(x0, y0, x1, y1);
    UpdateUpdateArea(5);
}
