/*
 * Turns the command table's record sizes into offsets and resolves a command to its record in a
 * parameter block; StuffHDHOffset must fill the table before the lookups mean anything.
 */
#include "commands/hdhoffset.h"
#include "engine/common/calltrace.h"

int StuffHDHOffset() {
  NVTraceCall("StuffHDHOffset");
  short sum = 0;
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    funcInfo[row].recordOffset = sum;
    // Sizes 8, 12 and 4 give offsets 0, 8 and 20.
    sum = static_cast<short>(sum + funcInfo[row].recordSize);
  }
  return sum;
}

short GetHDHParaOffset(short id) {
  int row = GetFuncIndex(id);
  return row < 0 ? -1 : funcInfo[row].recordOffset;
}

void GetHDHPara(unsigned char* block, short id, void** out) {
  if (!out) return;
  short offset = GetHDHParaOffset(id);
  *out = (block && offset >= 0) ? block + offset : nullptr;
}

unsigned char* CurrentParamBlock() {
  return CurrentEnvOrEmpty().paramBlock;
}

void* GetCurrentHDHPara(short id) {
  void* record = nullptr;
  GetHDHPara(CurrentParamBlock(), id, &record);
  return record;
}
