// Case of Western single-byte text (the Windows Western character set): the letters A to Z, a to z,
// and above 127 the accented letters 192 to 222 (capitals) and 224 to 254 (small), with the pairs
// Š/š, Œ/œ, Ž/ž and Ÿ/ÿ at 138/154, 140/156, 142/158 and 159/255. The multiplication and division
// signs (215, 247) are no letters, and ß (223) has no capital of its own: they never change.
//
// Characters of a double-byte character set are never changed; codes above 255 are no letters.
//
// Standard C++ only.
#ifndef NV_TOOLS_TEXT_TEXTCASE_H
#define NV_TOOLS_TEXT_TEXTCASE_H

#include <cstdint>
#include <functional>

uint16_t CharToUpper(uint16_t code);
uint16_t CharToLower(uint16_t code);
bool IsUpperChar(uint16_t code);
bool IsLowerChar(uint16_t code);
// A letter of either case (ASCII or accented) or a digit: what keeps a word going in title case.
bool IsLetterOrDigit(uint16_t code);

// Case modes, one bit each.
enum : short { CASE_UPPER = 1, CASE_LOWER = 2, CASE_SWITCH = 4, CASE_TITLE = 8, CASE_SENTENCE = 16 };

// Changes the case of codes[0, n) by the mode; isDoubleByte tells the characters to leave alone.
void NVChangeCase(uint16_t* codes, int n, short mode, const std::function<bool(uint16_t)>& isDoubleByte);

#endif
