// Small byte-string helpers of the engine. Standard C++ only.
#pragma once

// Non-zero when the byte is one of the set's (a 0-ended string; the 0 itself is never a member).
int strBelong(char c, const char* set);
// Lowers the letters A to Z of a 0-ended string in place; other bytes stay.
void StringToLowerCase(char* s);
