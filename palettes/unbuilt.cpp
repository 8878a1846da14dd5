// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"

int HF_ToggleReadout(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleEditTool(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleInfoBox(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleColorBar(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleColorCommand(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleViewTool(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
