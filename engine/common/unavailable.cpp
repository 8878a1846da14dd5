/*
 * Answers commands and dialogs with one shared message and returns 0; a command's status, when
 * given, becomes cancelled.
 */
#include "engine/common/unavailable.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"

void NVTellUnavailable() { ShowAnyMessage(IDS_NOT_AVAILABLE_YET); }

int NVCommandUnavailable(FuncStatus* status) {
    NVTellUnavailable();
    if (status) status->status = FS_CANCELLED;
    return 0;
}

int NVDialogUnavailable() {
    NVTellUnavailable();
    return 0;
}
