// Paint-mode commands whose whole work is fixed: the clipboard commands of paint mode do nothing, and
// the edit-template command has nothing to set up before painting starts.
#include "commands/handlers.h"
#include "engine/common/common.h"

namespace {
int NothingDone(FuncStatus* status) {
    status->status = FS_CANCELLED;
    return 1;
}
}  // namespace

int HF_PaintCut(FuncStatus* status, void*) { return NothingDone(status); }
int HF_PaintCopy(FuncStatus* status, void*) { return NothingDone(status); }
int HF_PaintPaste(FuncStatus* status, void*) { return NothingDone(status); }
int HF_PaintClear(FuncStatus* status, void*) { return NothingDone(status); }

int HF_EditTemplate(FuncStatus* status, void*) {
    status->status = FS_DONE;
    return 1;
}
