// What start-up takes from the pattern library code.
#pragma once
#include <windows.h>
#include "engine/common/nvexport.h"

// Opens and indexes a pattern library: its header, the index and names blocks and the index table;
// 1 on success (the caller owns both blocks), 0 on failure.
NV_EXPORT int InitializePatternLoadEnv(char* path, void* header, HGLOBAL* index, HGLOBAL* names, void** table);
