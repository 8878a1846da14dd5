// Commands and dialogs that exist in the command table but are not built yet answer the user plainly
// instead of doing nothing: one message, then the command ends as "nothing done".
#pragma once

struct FuncStatus;

// Tells the user that the command is not available yet; status word 0 := -3. Returns 0.
int NVCommandUnavailable(FuncStatus* status);
// The same for a parameter dialog: tells the user and returns 0 (the command does not run).
int NVDialogUnavailable();
// The message alone, for entry points without a status.
void NVTellUnavailable();
