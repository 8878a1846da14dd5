// CMD_PROGRAMSETUP, program set-up: it has no settings of its own, so its dialog lets it run at once and
// the command itself changes nothing.
#include "commands/handlers.h"
#include "engine/common/common.h"

short HDH_ProgramSetup(void*) { return 1; }

int HF_ProgramSetup(FuncStatus* status, void*) {
    status->status = FS_CANCELLED;
    return 1;
}
