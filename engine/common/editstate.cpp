#include "engine/common/editstate.h"
#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/screen.h"

void NVSelectionChanged() {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (_gLocalEnv) _gLocalEnv->selectionCount = db ? db->SelectionCount() : 0;
    NVRedrawView();
}

void NVDrawingChanged() {
    if (_gLocalEnv && _gLocalEnv->docWindow) _gLocalEnv->modified = 1;
    NVSelectionChanged();
}
