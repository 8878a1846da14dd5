// Engine commands not built yet: each tells the user so and does nothing.
#include "engine/editing/editing.h"
#include "engine/common/unavailable.h"

// The command entries pass the caller's status to one shared call and return its result, while the
// dialog entries further down return that of a second shared call. The record pointer is unnamed
// and never read, so a command accepts null or a record of any type here. No entry keeps state or
// depends on another having run first.
int HF_DrawInline(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DrawOutline(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Trapping(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Stroke(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SolidPaths(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_HolePaths(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_AutomaticPaths(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_GinsuCut(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Vectorize(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Centerlining(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PhotoCut(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_HoleFilling(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_NoiseCleaning(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

// Dialog entries get no status, so the return value is all they hand back to the caller.
int HDH_Trapping(void*) { return NVDialogUnavailable(); }
int HDH_Vectorize(void*) { return NVDialogUnavailable(); }
int HDH_Centerlining(void*) { return NVDialogUnavailable(); }
int HDH_PhotoCut(void*) { return NVDialogUnavailable(); }
