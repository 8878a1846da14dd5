// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"

int HDH_SaveJobEstHeader(void*) { return NVDialogUnavailable(); }
int HDH_SaveJobEstFooter(void*) { return NVDialogUnavailable(); }

int HF_AccountInfo(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_EstEditor(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SaveJobEstHeader(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SaveJobEstFooter(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

