// The engine's data-driven dialog, as the shape and path dialogs build on it.
#pragma once
#include "engine/common/common.h"
#include "tools/shapes/shapetool.h"

// The size dialog of the oval and box tools: the way of drawing as a radio pair, then width and
// height as lengths. An invalid size shows message 41 and asks again with the values as they were.
// 1 on OK with the three values written, 0 when cancelled.
template <class SizeDialog>
int RunModeSizeDialog(int resourceId, short* mode, double* width, double* height) {
    for (;;) {
        short m = *mode;
        double w = *width, h = *height;
        ItemDataInfo items[3];
        SetRButtonDataInfo(&items[0], 2, 2, &m, 2);
        SetItemDataInfo(&items[1], 1, 5, &w, 8);
        SetItemDataInfo(&items[2], 1, 5, &h, 8);
        SizeDialog dialog(ShapeDialogParent(), resourceId, GetUnitType(), GetDecimalPoint(), items, 3,
                          GetResModule());
        if (ShapeRunDialog(dialog) != IDOK) return 0;
        GetItemData(&items[1], &w, sizeof w);
        GetItemData(&items[2], &h, sizeof h);
        if (ShapeBadSize(w) || ShapeBadSize(h)) {
            ShowPCMessage(NV_MSG_INVALID_SIZE);
            continue;
        }
        GetItemData(&items[0], &m, sizeof m);
        *mode = m;
        *width = w;
        *height = h;
        return 1;
    }
}
