// The output subsystem's entry points that have an answer before printing is built.
#include "commands/handlers.h"
#include "engine/common/common.h"

// Registration marks of printed pages are drawn by the print command itself; this command does nothing.
int HF_DrawPrintRegMark(FuncStatus* status, void*) {
    status->status = FS_CANCELLED;
    return 1;
}

// The program holds no printer settings until printing is built, so a changed device needs nothing.
void SynchronizeDevModeChange(const char*) {}
void SynchronizePrinterDevice() {}
