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
