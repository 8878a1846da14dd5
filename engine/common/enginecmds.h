// The core library's own command handlers: (status, record), reporting through status word 0.
#pragma once

struct FuncStatus;

// Sets the status word and returns 0, as every handler does.
int NVFinish(FuncStatus* status, short value);
// Shows a message (a resource string) and leaves "cancelled".
int NVRefuse(FuncStatus* status, int message);

int HF_Undo(FuncStatus* status, void* record);
int HF_Redo(FuncStatus* status, void* record);
int HF_UnGroup(FuncStatus* status, void* record);
int HF_Group(FuncStatus* status, void* record);
int HF_InstallNorvaFONT(FuncStatus* status, void* record);
