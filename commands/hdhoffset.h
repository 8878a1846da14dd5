// Where each command's record lies in a document's parameter block.
#pragma once
#include "engine/common/common.h"

// Writes every row's record offset: the running sum, in 16-bit arithmetic, of the record sizes of
// the rows before it in table order. Run once at start-up. Returns the sum over all rows.
int StuffHDHOffset();

// The command's record offset, or -1 when the command table does not know the id.
short GetHDHParaOffset(short id);

// Stores block + the command's offset into out; null when the offset is negative or there is no
// block.
void GetHDHPara(unsigned char* block, short id, void** out);

// The current document's parameter block, reached through _gLocalEnv (null while no document is
// open), and a command's record in it.
unsigned char* CurrentParamBlock();
void* GetCurrentHDHPara(short id);
