// Keeping a window responsive during long work done inside one of its messages.
#pragma once
#include <windows.h>

// Dispatches one pending message of the thread, if there is one: a dialog's keys go through the
// dialog (so that Esc and Tab work in it). A quit request is put back for the loop above and
// answered false; otherwise true.
bool CheckStatus(HWND dialog = nullptr);
