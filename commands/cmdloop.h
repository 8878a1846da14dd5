// The command loop: every drawing and editing command of the current document runs inside it.
#pragma once
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "engine/resources/cmdids.h"

struct FuncStatus;

// Runs commands of the current document, starting with first (the default command when first is 0
// or negative), until a command leaves -10, -11 or 3000 or there is no current document.
// dialogRequest: the first command was chosen with its dialog (a palette double-click or Ctrl-click).
void FuncMainLoop(short first, bool dialogRequest = false);

// The next command after one that left `status`: the status itself for a positive one (3000 and the
// other leaving statuses give 0: the loop ends), the same command again after -2 when its row
// repeats, else the default command. keepFlags tells whether the input flags carry over.
struct NVNextCommand {
    short command;  // 0: leave the loop
    bool keepFlags;
};
NVNextCommand NVCommandAfter(short current, short status, bool repeats, short defaultCommand);

// Test seam: while set, the loop calls these in place of the parameter-dialog and command
// dispatchers (null members call the dispatchers).
struct NVCommandLoopHooks {
    int (*dialog)(short id);
    int (*command)(short id, FuncStatus* status);
};
void NVSetCommandLoopHooks(const NVCommandLoopHooks* hooks);
