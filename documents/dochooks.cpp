#include "documents/dochooks.h"

namespace {
NVDocFileHooks gHooks;
}

void NVSetDocFileHooks(const NVDocFileHooks& hooks) { gHooks = hooks; }
const NVDocFileHooks& NVGetDocFileHooks() { return gHooks; }

LocalEnv* NVDocEnv() { return gHooks.currentEnv ? gHooks.currentEnv() : nullptr; }

void NVDocWaitCursor(int step) {
    if (gHooks.waitCursor) gHooks.waitCursor(step);
}
