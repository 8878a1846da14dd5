// The three dispatchers through which every command runs: the parameter-dialog dispatcher, the command
// dispatcher of the command loop, and the transparent-command dispatcher that the engine's point input
// calls while a command waits.
#pragma once

struct FuncStatus;

// Shows command id's parameter dialog over its record: 1 runs the command, 0 cancels it (0 also for an
// id the command table does not know; 1 for a command without a dialog of its own).
int DispatchHDHFunction(short id);
// Runs command id with its status and parameter record. The handler reports through status word 0;
// the result is the handler's and is not used by the command loop.
int DispatchHFFunction(short id, FuncStatus* status);
// Runs a transparent command while another command waits for input; the waiting command's point-input
// state is saved before and restored after it. The handler's result, 1 for an id without a handler.
int DispatchCallable(short id, FuncStatus* status);
