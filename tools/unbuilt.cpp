// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"

int HDH_MergeObjects(void*) { return NVDialogUnavailable(); }
int HDH_Stripe(void*) { return NVDialogUnavailable(); }
int HDH_RadientStripe(void*) { return NVDialogUnavailable(); }
int HDH_CircularStripe(void*) { return NVDialogUnavailable(); }
int HDH_GradientStripe(void*) { return NVDialogUnavailable(); }

int HF_Distort(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_RadientStripe(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CircularStripe(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_GradientStripe(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
