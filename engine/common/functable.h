// The engine's command table.
#pragma once
#include "engine/common/records.h"

extern FuncInfo funcInfo[330];
// The row of a command identifier; negative when the table does not know it.
short GetFuncIndex(short id);
