/*
 * Cuts a text block into words for the speller and turns its verdicts into offsets in that text.
 * NVFindMisspelling draws words one after another from NVNextSpellWord and asks the callback about
 * each, until a misspelling or the end of the text. The context line and the dictionary path are
 * made apart from that loop, and no function here keeps state between calls.
 */
#include "tools/text/spellwords.h"

#include <cstdio>
#include <cstring>

const unsigned char kNVSpellerCharMap[256] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,
    48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,
    64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
    176, 177, 180, 185, 186, 187, 188, 191, 192, 193, 194, 195, 196, 197, 200, 201,
    202, 203, 204, 205, 206, 213, 217, 218, 219, 220, 223, 231, 232, 236, 238, 159,
    240, 173, 189, 156, 207, 190, 221, 245, 242, 184, 166, 174, 170, 247, 169, 249,
    248, 241, 178, 179, 239, 230, 244, 250, 252, 251, 167, 175, 172, 171, 243, 168,
    183, 181, 182, 199, 142, 143, 146, 128, 212, 144, 210, 211, 222, 214, 215, 216,
    209, 165, 227, 224, 226, 229, 153, 158, 157, 235, 233, 234, 154, 237, 255, 225,
    133, 160, 131, 198, 132, 134, 145, 135, 138, 130, 136, 137, 141, 161, 140, 139,
    208, 164, 149, 162, 147, 228, 148, 246, 155, 151, 163, 150, 129, 253, 254, 152,
};

namespace {
// Compared as signed bytes: the space and below, and every byte with the high bit set.
bool IsSeparator(unsigned char b) { return static_cast<signed char>(b) <= 32; }
}  // namespace

// Punctuation above byte 32 belongs to the word: in "Hi, you" from offset 0 the first word is
// "Hi," with length 3. A found word has at least one byte, and on false both outputs stay as they
// were.
bool NVNextSpellWord(const char* text, int length, int* offset, int* wordLength,
                     const std::function<bool(unsigned char)>& isLeadByte) {
    int at = *offset;
    while (at < length) {
        unsigned char b = static_cast<unsigned char>(text[at]);
        if (isLeadByte(b)) at += 2;
        else if (IsSeparator(b)) ++at;
        else break;
    }
    // A lead byte in the last place moves at to length + 1, so the test must be >= and not ==.
    if (at >= length) return false;
    int end = at;
    while (end < length) {
        unsigned char b = static_cast<unsigned char>(text[end]);
        if (IsSeparator(b) || isLeadByte(b)) break;
        ++end;
    }
    *offset = at;
    *wordLength = end - at;
    return true;
}

bool NVFindMisspelling(const char* text, int length, int from, const NVSpellWordFn& spell,
                       const std::function<bool(unsigned char)>& isLeadByte, int* offset, int* wordLength) {
    int at = from < 0 ? 0 : from, n = 0;
    while (NVNextSpellWord(text, length, &at, &n, isLeadByte)) {
        int32_t found = 0, count = 0;
        short r = spell(text + at, n, &found, &count);
        // Comparing count with n - found, instead of adding the two, avoids an integer overflow on
        // huge values from the callback.
        const bool inside = found >= 0 && count >= 0 && found <= n && count <= n - found;
        if (r == 8) {
            *offset = inside && count > 0 ? at + found : at;
            *wordLength = inside && count > 0 ? count : n;
            return true;
        }
        // A correct word, or one with a finding outside it, is passed whole; otherwise the search
        // goes on one byte past the finding. With at 10, n 9, found 2 and count 3 it resumes at
        // 16, inside the same word. Either step is at least 1, so the loop ends.
        at += r == 0 || !inside ? n : found + count + 1;
    }
    return false;
}

std::string NVSpellContextLine(const char* text, int length, int offset) {
    std::string line;
    for (int i = offset; i >= 0 && i < length && line.size() < 511; ++i) {
        char c = text[i];
        if (c == '\0' || c == '\r' || c == '\n') break;
        line += c;
    }
    return line;
}

bool NVDictionaryPath(const char* folder, const char* name, const char* extension, bool upper, char* path,
                      size_t size) {
    if (!folder || !name || !*name || !extension || !path || size == 0) return false;
    path[0] = '\0';
    size_t f = std::strlen(folder);
    while (f > 0 && (folder[f - 1] == '\\' || folder[f - 1] == '/')) --f;
    int n = std::snprintf(path, size, "%.*s\\%s%s", static_cast<int>(f), folder, name, extension);
    // snprintf returns the length it needed, so a cut path shows as n >= size; the buffer is
    // emptied so that no partial path remains.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        path[0] = '\0';
        return false;
    }
    if (upper)
        for (char* p = path; *p; ++p)
            if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    return true;
}
