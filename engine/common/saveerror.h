// The saving-error state: the number of the step of a save that failed (1011 working file, 1012 copy
// to the target, 1013 rescue file, ...), kept until reset, so that the save failure message can say
// which step it was. Standard C++ only.
#pragma once

void SetSavingSectionErrorNo(int number);
void ResetSavingErrorNo();
// 0 when no step failed since the last reset.
int GetSavingSectionErrorNo();
