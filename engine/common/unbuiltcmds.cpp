// Engine commands not built yet: each tells the user so and does nothing.
#include "engine/common/enginecmds.h"
#include "engine/common/unavailable.h"

int HF_InstallNorvaFONT(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
