// The cells through which the program and the engine reach the shared records.
#pragma once
#include "engine/common/records.h"

extern GlobalEnv* gGlobalEnv;
extern LocalEnv** _gLocalEnv;   // the current document's environment (null: none)
extern GetCoordInfo* gGInfo;
extern CursArray* gCurAry;
