// Break apart and join together: one line of a text stored as a text of its own, and a text's
// characters appended to another's as its next lines.
#pragma once
#include "engine/common/common.h"

// Stores line `line` (from 0) of the text as a text of its own in the list, standing where the line
// stood; the store's result (0 when nothing was stored: a blank line or no such line). lastLine is 0
// when text follows the line, else 1.
int MTEBreakApartText(StringInfo* info, StringInstance* chars, int32_t list, short line, int32_t* newEntity,
                      int* lastLine);
// Appends a line break and the next text's characters to the first text's, each keeping its size;
// the break's extra spacing makes the next text's ascent touch the first one's descent. 1 when done,
// 0 when the first text's handle cannot grow.
int MTEMergeCharInfo(StringInfo* first, StringInstance* a, StringInfo* next, StringInstance* b);
