// CMD_RELEASEJXOWNER: the output link needs nothing released here; the status stays as the command
// loop set it.
#include "commands/handlers.h"

int HF_ReleaseJXOwner(FuncStatus*, void*) { return 1; }
