// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"

int HDH_MergeObjects(void*) { return NVDialogUnavailable(); }
int HDH_DropShadow(void*) { return NVDialogUnavailable(); }
int HDH_BlockShadow(void*) { return NVDialogUnavailable(); }
int HDH_CastShadow(void*) { return NVDialogUnavailable(); }
int HDH_PerspectiveShadow(void*) { return NVDialogUnavailable(); }
int HDH_Stripe(void*) { return NVDialogUnavailable(); }
int HDH_RadientStripe(void*) { return NVDialogUnavailable(); }
int HDH_CircularStripe(void*) { return NVDialogUnavailable(); }
int HDH_GradientStripe(void*) { return NVDialogUnavailable(); }
short HDH_CheckSelectedSpelling(void*) { return (short)NVDialogUnavailable(); }
short HDH_CheckDocumentSpelling(void*) { return (short)NVDialogUnavailable(); }

int HF_Distort(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_RadientStripe(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CircularStripe(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_GradientStripe(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_FindReplace(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CheckSelectedSpelling(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CheckDocumentSpelling(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
