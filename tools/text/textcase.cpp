/*
 * Changes the case of single-byte Western codes by arithmetic: a small letter lies 32 above its
 * capital, apart from four pairs kept in a table. The single-code functions classify or convert,
 * and NVChangeCase applies them in place to a run of codes, carrying one flag from code to code
 * for the title and sentence modes.
 */
#include "tools/text/textcase.h"

namespace {

bool AsciiUpper(uint16_t c) { return c >= 'A' && c <= 'Z'; }
bool AsciiLower(uint16_t c) { return c >= 'a' && c <= 'z'; }
bool Digit(uint16_t c) { return c >= '0' && c <= '9'; }

// The capitals of the Western set above 127 whose small letter is not 32 further on.
struct Pair {
    uint16_t upper, lower;
};
constexpr Pair kOddPairs[] = {{138, 154}, {140, 156}, {142, 158}, {159, 255}};

bool IsBreakOrBlank(uint16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

uint16_t CharToUpper(uint16_t c) {
    if (AsciiLower(c)) return static_cast<uint16_t>(c - 32);
    // 233 becomes 201 here; 255 falls outside the range and reaches 159 through the table.
    if (c >= 224 && c <= 254 && c != 247) return static_cast<uint16_t>(c - 32);
    for (const Pair& p : kOddPairs)
        if (c == p.lower) return p.upper;
    return c;
}

uint16_t CharToLower(uint16_t c) {
    if (AsciiUpper(c)) return static_cast<uint16_t>(c + 32);
    if (c >= 192 && c <= 222 && c != 215) return static_cast<uint16_t>(c + 32);
    for (const Pair& p : kOddPairs)
        if (c == p.upper) return p.lower;
    return c;
}

bool IsUpperChar(uint16_t c) {
    if (AsciiUpper(c) || (c >= 192 && c <= 222 && c != 215)) return true;
    for (const Pair& p : kOddPairs)
        if (c == p.upper) return true;
    return false;
}

bool IsLowerChar(uint16_t c) {
    // The range starts at 223, one below that of CharToUpper, so ß counts as a small letter
    // although converting it gives it back unchanged.
    if (AsciiLower(c) || (c >= 223 && c <= 255 && c != 247)) return true;
    for (const Pair& p : kOddPairs)
        if (c == p.lower) return true;
    return false;
}

bool IsLetterOrDigit(uint16_t c) { return IsUpperChar(c) || IsLowerChar(c) || Digit(c); }

void NVChangeCase(uint16_t* codes, int n, short mode, const std::function<bool(uint16_t)>& isDoubleByte) {
    bool start = true;  // at a word's (title) or a sentence's (sentence) start
    for (int i = 0; i < n; ++i) {
        uint16_t& c = codes[i];
        // A double-byte code leaves start as it is, so a Western letter after it can still be the
        // first of its word.
        if (isDoubleByte && isDoubleByte(c)) continue;
        switch (mode) {
            case CASE_UPPER:
                c = CharToUpper(c);
                break;
            case CASE_LOWER:
                c = CharToLower(c);
                break;
            case CASE_SWITCH:
                if (IsUpperChar(c)) c = CharToLower(c);
                else if (IsLowerChar(c)) c = CharToUpper(c);
                break;
            case CASE_TITLE:
                // Codes that are no letter or digit leave start set, so "(hELLO" becomes "(Hello";
                // an apostrophe does not set it again, so "don't" becomes "Don't".
                if (start) {
                    if (IsLowerChar(c)) c = CharToUpper(c);
                    // Accented letters start a word as much as plain ones do.
                    if (IsLetterOrDigit(c)) start = false;
                } else if (IsBreakOrBlank(c) || c == '"') {
                    start = true;
                } else if (IsUpperChar(c)) {
                    c = CharToLower(c);
                }
                break;
            case CASE_SENTENCE:
                if (c == '"') {
                    // A quotation keeps its own case; the letter after it goes on the sentence.
                    for (++i; i < n && codes[i] != '"'; ++i)
                        if (isDoubleByte && isDoubleByte(codes[i])) ++i;
                    start = false;
                } else if (c == '.' || c == '?' || c == '!' || c == 191 || c == 161) {
                    start = true;
                } else if (!start) {
                    c = CharToLower(c);
                } else if (IsLetterOrDigit(c)) {
                    c = CharToUpper(c);
                    start = false;
                }
                break;
            default:
                return;
        }
    }
}
