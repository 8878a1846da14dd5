#include "commands/cmdloop.h"
#include "commands/dispatch.h"
#include "commands/menustatus.h"
#include "engine/common/common.h"

namespace {
const NVCommandLoopHooks* gHooks = nullptr;

int ShowDialog(short id) {
    if (gHooks && gHooks->dialog) return gHooks->dialog(id);
    return DispatchHDHFunction(id);
}

void RunCommand(short id, const FuncInfo* info, FuncStatus* status) {
    if (gHooks && gHooks->command) gHooks->command(id, status);
    // A transparent command that reaches the loop has no wait to run inside: it runs through its own
    // dispatcher all the same, as it would inside the default command's wait.
    else if (info && info->callable) DispatchCallable(id, status);
    else DispatchHFFunction(id, status);
}


bool IsModeSwitch(short id) {
    return id == CMD_DRAWMODE || id == CMD_PANELMODE || id == CMD_PAINTMODE;
}

// The selection goes before a command that does not work on it. Many highlighted objects are
// cheaper to clear by repainting the view from the off-screen image.
void ClearSelection(LocalEnv* env) {
    if (env->offscreenDC && env->selectionCount > 10) {
        RECT r{};
        ::GetClientRect(env->viewWindow, &r);
        SwapOffToForeground(&r);
    } else {
        ClearAllAttentions();
    }
    ResetSelectStack();
    env->selectionCount = 0;  // the menus and the next clearing read it
}
}  // namespace

void NVSetCommandLoopHooks(const NVCommandLoopHooks* hooks) { gHooks = hooks; }

NVNextCommand NVCommandAfter(short current, short status, bool repeats, short defaultCommand) {
    if (status == FS_DONE) return {repeats ? current : defaultCommand, false};
    if (status == FS_LEAVE_LOOP || status == FS_LEAVE_LOOP2 || status == FS_QUIT_LOOP) return {0, false};
    // A command chosen while another waited carries its dialog request into its own run.
    if (status > 0) return {status, true};
    return {defaultCommand, false};
}

void FuncMainLoop(short first, bool dialogRequest) {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    env->defaultCommand = CMD_SKETCH;
    env->savedDefaultCommand = env->defaultCommand;
    env->currentCommand = first > 0 ? first : env->defaultCommand;
    FuncStatus status{};
    if (dialogRequest && first > 0) status.inputFlags = FS_FLAG_DIALOG;
    DoTextMenuStatus(0);

    for (;;) {
        // The loop always works on the document that is current now.
        env = CurrentEnv();
        if (!env || !env->docWindow) return;
        int row = GetFuncIndex(env->currentCommand);
        if (row < 0) {
            env->currentCommand = env->defaultCommand;
            row = GetFuncIndex(env->currentCommand);
        }
        const FuncInfo* info = row >= 0 ? &funcInfo[row] : nullptr;
        short current = env->currentCommand;
        if (!IsModeSwitch(current)) HiliteActiveTool(current);

        if ((info && info->hasDialog) || (status.inputFlags & FS_FLAG_DIALOG)) {
            if (!ShowDialog(current)) {
                env = CurrentEnv();
                if (!env) return;
                env->currentCommand = env->defaultCommand;
                status.inputFlags = 0;
                continue;
            }
            env = CurrentEnv();
            if (!env || !env->docWindow) return;
        }
        if (!info || !info->keepsSelection) ClearSelection(env);
        DoTextMenuStatus(1);
        if (env->readout) env->readout->SetReadout(1, 0.0, 0.0);

        status.status = FS_CANCELLED;
        SetCommandText(0);
        if (gCurAry) SetActiveCursor(gCurAry->cursor[CURS_ARROW]);
        DoTextMenuStatus(0);
        NewProcessMenuStatus();

        RunCommand(current, info, &status);

        env = CurrentEnv();
        if (!env) return;
        NVNextCommand next = NVCommandAfter(current, status.status, info && info->repeats, env->defaultCommand);
        if (next.command == 0) return;
        env->currentCommand = next.command;
        if (!next.keepFlags) status.inputFlags = 0;
    }
}
