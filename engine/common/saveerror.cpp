/*
 * One file-local integer holds the latest number set; zero clears it.
 */
#include "engine/common/saveerror.h"

namespace {
int gSavingError = 0;
}

void SetSavingSectionErrorNo(int number) { gSavingError = number; }
void ResetSavingErrorNo() { gSavingError = 0; }
int GetSavingSectionErrorNo() { return gSavingError; }
