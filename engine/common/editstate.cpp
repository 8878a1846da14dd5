#include "engine/common/editstate.h"
#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/screen.h"

void NVSelectionChanged() {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (LocalEnv* env = CurrentEnv()) env->selectionCount = db ? db->SelectionCount() : 0;
    NVRedrawView();
}

void NVDrawingChanged() {
    if (LocalEnv* env = CurrentEnv(); env && env->docWindow) env->modified = 1;
    NVSelectionChanged();
}

int ToggleEntitySolid() {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->Selection().empty()) return 0;
    const uint8_t fill = db->Entry(db->Selection().front()).fill == kFillNone ? kFillSolid : kFillNone;
    db->SetMark(5);
    for (int32_t e : db->Selection()) db->SetFill(e, fill);
    db->SetMark(6);
    NVDrawingChanged();
    return 1;
}

