// Every command's record in the parameter block.
#pragma once

// The record offset of the command's row; -1 for an identifier the command table does not know.
short GetHDHParaOffset(short id);
// *out := block + the record offset, or null for an unknown identifier.
void GetHDHPara(void* block, short id, void** out);
