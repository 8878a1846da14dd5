// The core library's own command handlers: (status, record), reporting through status word 0.
#pragma once

struct FuncStatus;

int HF_Undo(FuncStatus* status, void* record);
int HF_Redo(FuncStatus* status, void* record);
int HF_UnGroup(FuncStatus* status, void* record);
int HF_Group(FuncStatus* status, void* record);
int HF_InstallNorvaFONT(FuncStatus* status, void* record);
