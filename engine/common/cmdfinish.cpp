/*
 * NVRefuse shows its message first, then ends through NVFinish, which accepts a null status.
 */
#include "engine/common/cmdfinish.h"
#include "engine/common/messages.h"
#include "engine/common/records.h"

int NVFinish(FuncStatus* status, short value) {
    if (status) status->status = value;
    return 0;
}

int NVRefuse(FuncStatus* status, int message) {
    ShowAnyMessage(message);
    return NVFinish(status, FS_CANCELLED);
}
