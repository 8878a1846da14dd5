// Engine commands not built yet: each tells the user so and does nothing.
#include "engine/common/enginecmds.h"
#include "engine/common/unavailable.h"

int HF_Undo(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Redo(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_UnGroup(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Group(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_InstallNorvaFONT(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
