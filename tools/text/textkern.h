// Kerning of texts: the font's pair kerning for characters that have none, and the automatic word
// kerning of the kerning modes 1 to 5 (0 takes it away).
#pragma once
#include "engine/common/common.h"

// Every character before the last, line breaks and characters that carry kerning already aside,
// takes the font's kerning towards the next one.
void ApplyPairKerning(StringInfo* info, StringInstance* chars);
// Kerns the words of the characters [first, end) by the mode; 1 on success, 0 when no scratch handle
// could be made.
int KernTextWords(StringInfo* info, StringInstance* chars, int first, int end, short mode);
