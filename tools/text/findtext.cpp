/*
 * Searches plain bytes and replaces them in place, with no knowledge of blocks or dialogs. Callers
 * feed the offset from the search to the replacement and work out themselves where to go on.
 * Neither function keeps state between calls.
 */
#include "tools/text/findtext.h"
#include "engine/common/strutil.h"

#include <cstring>
#include <string>

// 35 bytes: the literal's 33 characters (its percent sign twice) and a carriage return and line feed.
const char kNVWordDelimiters[] = "~!@#$%%^&*()_-+={}[]|\\:;\"'< >,.?/\r\n";
static_assert(sizeof kNVWordDelimiters == 36);

int NVFindInText(const char* text, int length, int from, const char* what, int whatLength, NVFindOptions options) {
    if (!text || !what || whatLength <= 0 || from < 0 || length < whatLength) return -1;
    // Ignoring case compares lowered copies; the block's own text is never touched.
    std::string hay(text, static_cast<size_t>(length)), needle(what, static_cast<size_t>(whatLength));
    if (options.ignoreCase) {
        StringToLowerCase(hay.data());
        StringToLowerCase(needle.data());
    }
    // A match refused as part of a word moves the search on by one byte: whole word "cat" in
    // "concat cat" is refused at 3, after the "n", and accepted at 7.
    for (size_t at = static_cast<size_t>(from); (at = hay.find(needle, at)) != std::string::npos; ++at) {
        if (!options.wholeWord) return static_cast<int>(at);
        size_t end = at + needle.size();
        bool before = at == 0 || strBelong(text[at - 1], kNVWordDelimiters);
        bool after = end >= static_cast<size_t>(length) || strBelong(text[end], kNVWordDelimiters);
        if (before && after) return static_cast<int>(at);
    }
    return -1;
}

bool NVReplaceInBuffer(char* buffer, int size, int at, int length, const char* with) {
    if (!buffer || !with || size <= 0 || at < 0 || length < 0) return false;
    const int textLength = static_cast<int>(std::strlen(buffer));
    if (at + length > textLength) return false;
    const int withLength = static_cast<int>(std::strlen(with));
    // Equality is refused too, as the closing 0 needs a byte: with size 2048, a result of 2047
    // bytes fits and 2048 does not.
    if (textLength - length + withLength >= size) return false;
    // The tail moves first, its 0 included (the + 1), or a longer replacement would overwrite it.
    // The ranges can overlap, hence memmove.
    std::memmove(buffer + at + withLength, buffer + at + length, static_cast<size_t>(textLength - at - length + 1));
    std::memcpy(buffer + at, with, static_cast<size_t>(withLength));
    return true;
}
