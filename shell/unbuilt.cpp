// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"
#include "shell/engrave.h"

int HF_SystemInfo(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_HelpHelp(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_NorvaHelp(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CmdHelp(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

// The engraving tool section of a drawing is passed over until the engraving tool database is built.
int NV_LoadEngraveDocCallback(FILE*, long, long) { return 1; }
