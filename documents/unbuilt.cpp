// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"

int HDH_SaveDoc(void*) { return NVDialogUnavailable(); }
int HDH_SaveAsDoc(void*) { return NVDialogUnavailable(); }

int HF_CloseDoc(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SaveDoc(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SaveAsDoc(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_RevertDoc(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_MergeDoc(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SaveTemplateAs(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
