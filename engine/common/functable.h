// The command table: one FuncInfo row per command, with its flags and the size and offset of its
// record in the parameter block. The layout rules are at the top of functable.cpp; the commands'
// names (CMD_...) are in engine/resources/cmdids.h.
#pragma once
#include "engine/common/records.h"
#include "engine/resources/cmdids.h"

enum : int { NV_FUNC_ROWS = 330 };

// The table (NV_FUNC_ROWS rows). Rows past the last command have id 0 and size 0.
extern FuncInfo* funcInfo;

// The row of a command identifier, or -1 when the table does not know it (0 is never a command).
int GetFuncIndex(short id);

// Stores the table's first row in the caller's pointer.
void NVGetFuncInfo(FuncInfo** table);
