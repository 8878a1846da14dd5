// The close command: the current document goes when its drawing may close.
#include "commands/handlers.h"
#include "documents/drawwindow.h"
#include "shell/docwindow.h"
#include "engine/common/common.h"

int HF_CloseDoc(FuncStatus* status, void*) {
    LocalEnv* env = CurrentEnv();
    TNVDocWindow* doc = env ? env->docWindowObj : nullptr;
    if (!doc) {
        if (status) status->status = FS_CANCELLED;
        return FS_CANCELLED;
    }
    if (env->drawWindow && !env->drawWindow->CanClose()) {
        // A refused close also stops a running exit.
        if (gGlobalEnv) gGlobalEnv->exitRequested = 0;
        env->lastActivity = ::GetTickCount();
        env->pendingCommand = 0;
        if (status) status->status = FS_CANCELLED;
        return FS_CANCELLED;
    }
    if (env->viewDC && env->viewWindow) ::ReleaseDC(env->viewWindow, env->viewDC);
    env->viewDC = env->viewDC2 = env->viewDC3 = nullptr;
    KillAllTemplates();
    delete doc;  // its destructor makes the next document current
    if (LocalEnv* env = CurrentEnv()) env->lastActivity = ::GetTickCount();
    if (status) status->status = -11;  // leaves the command loop
    return -11;
}
