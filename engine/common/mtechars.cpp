/*
 * Keeps edited text as an array of CharInfo ended by code 0 in a movable global block, and
 * converts it to and from byte buffers. The block stays locked between calls, and growing it
 * unlocks, reallocates and locks it again, so a pointer taken from the handle earlier must be read
 * again afterwards. The buffer functions share a position that moves past each whole character, so
 * a double-byte character or a "\r\n" pair is not split.
 */
#include "engine/common/mtechars.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsBreak(uint16_t code) { return code == 10 || code == 13; }

}  // namespace

int NewCharInfoHandle(StringInstance* chars, int capacity) {
    if (!chars) return 0;
    capacity = std::max(capacity, NV_CHARINFO_MIN_CAPACITY);
    // Zeroed memory makes a new handle an empty text at once, since code 0 ends the array.
    chars->handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(capacity) * sizeof(CharInfo));
    chars->chars = chars->handle ? static_cast<CharInfo*>(::GlobalLock(chars->handle)) : nullptr;
    if (chars->chars) return 1;
    if (chars->handle) ::GlobalFree(chars->handle);
    chars->handle = nullptr;
    return 0;
}

void DisposeCharInfoHandle(StringInstance* chars) {
    if (!chars || !chars->handle) return;
    ::GlobalUnlock(chars->handle);
    ::GlobalFree(chars->handle);
    chars->handle = nullptr;
    chars->chars = nullptr;
}

int NVCharCapacity(const StringInstance* chars) {
    if (!chars || !chars->handle) return 0;
    // The system may round a block up, so this can be more than was asked for.
    return static_cast<int>(::GlobalSize(chars->handle) / sizeof(CharInfo));
}

// Refuses a handle without a block. With room for exactly 520 characters, a request for 521 asks
// for 780; one for 2000 asks for 2000.
int NVEnsureCharCapacity(StringInstance* chars, int count) {
    if (!chars || !chars->handle || count < 0) return 0;
    int have = NVCharCapacity(chars);
    if (count <= have) return 1;
    // Grows by half again at least, so that typing does not move the block at every key.
    SIZE_T want = static_cast<SIZE_T>(std::max(count, have + have / 2)) * sizeof(CharInfo);
    ::GlobalUnlock(chars->handle);
    // The old block survives a failed reallocation, so it is locked again below either way and the
    // text stays usable although the result is 0. The added room is zeroed.
    HGLOBAL grown = ::GlobalReAlloc(chars->handle, want, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown) chars->handle = grown;
    chars->chars = static_cast<CharInfo*>(::GlobalLock(chars->handle));
    return grown && chars->chars ? 1 : 0;
}

// Overwrites the character at the index: nothing is shifted and no ending 0 is written, so a
// caller that appends must see to the end itself.
int InsertCharInfoContent(StringInstance* chars, int index, const CharInfo* c) {
    if (!chars || !chars->chars || !c || index < 0 || !NVEnsureCharCapacity(chars, index + 1)) return 0;
    chars->chars[index] = *c;
    return 1;
}

int MTEStrLen(const CharInfo* chars) {
    if (!chars) return 0;
    int n = 0;
    while (chars[n].code != 0) ++n;
    return n;
}

void MTECleanCharInfo(CharInfo* chars, int count) {
    if (chars && count > 0) std::memset(chars, 0, static_cast<size_t>(count) * sizeof(CharInfo));
}

int MTEGetNextCROrEnd(const CharInfo* chars, int from, int length) {
    int i = std::max(from, 0);
    while (i < length && !IsBreak(chars[i].code)) ++i;
    // A start beyond the length gives the length, not the start.
    return std::min(i, length);
}

int NVCharsTextBytes(const CharInfo* chars, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += IsBreak(chars[i].code) || chars[i].code > 0xFF ? 2 : 1;
    return n;
}

int MTEIsDBCSLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) ? 1 : 0; }

void NVSetCharCode(CharInfo* c, uint16_t code) {
    c->code = code;
    // The marker is set when the high byte leads a double-byte character in the system's code
    // page; otherwise a code above 0xFF keeps marker 0, though it still counts as two bytes of
    // text.
    c->doubleByte = code > 0xFF && MTEIsDBCSLeadByte(static_cast<unsigned char>(code >> 8)) ? 2 : 0;
}

// Sets the code and the marker alone, so whatever style the caller put into c stays.
int MTEGetBufNextChar(const char* buffer, int* pos, CharInfo* c, int) {
    if (!buffer || !pos || !c || *pos < 0 || *pos >= NV_TEXT_BUFFER_BYTES) return 0;
    auto byte = [&](int at) { return static_cast<unsigned char>(buffer[at]); };
    unsigned char b = byte(*pos);
    if (b == 0) return 0;
    if (b == '\r' || b == '\n') {
        // "\r\n" is one line break; so are a lone "\r" and a lone "\n".
        int next = *pos + 1;
        if (b == '\r' && next < NV_TEXT_BUFFER_BYTES && byte(next) == '\n') ++next;
        c->code = 13;
        c->doubleByte = 0;
        *pos = next;
        return 1;
    }
    // A lead byte followed by the ending 0 is read as a single byte; taking the pair would carry
    // the position past the end of the text.
    if (MTEIsDBCSLeadByte(b) && *pos + 1 < NV_TEXT_BUFFER_BYTES && byte(*pos + 1) != 0) {
        NVSetCharCode(c, static_cast<uint16_t>(b << 8 | byte(*pos + 1)));
        *pos += 2;
        return 1;
    }
    c->code = b;
    c->doubleByte = 0;
    *pos += 1;
    return 1;
}

int MTEPutBufNextChar(char* buffer, int* pos, uint16_t code, int) {
    if (!buffer || !pos || *pos < 0) return 0;
    bool two = IsBreak(code) || code > 0xFF;
    // At position 8190 a one-byte character still fits and its ending 0 goes to 8191, the buffer's
    // last byte; a two-byte one is refused whole, with nothing written.
    if (*pos + (two ? 2 : 1) > NV_MAX_TEXT_BYTES) return 0;
    if (IsBreak(code)) {
        buffer[(*pos)++] = '\r';
        buffer[(*pos)++] = '\n';
    } else if (two) {
        buffer[(*pos)++] = static_cast<char>(code >> 8);
        buffer[(*pos)++] = static_cast<char>(code & 0xFF);
    } else {
        buffer[(*pos)++] = static_cast<char>(code);
    }
    buffer[*pos] = '\0';
    return 1;
}

int MTEBufStrLen(const char* buffer, int countBreaks, int one) {
    int n = 0, pos = 0;
    CharInfo c{};
    while (MTEGetBufNextChar(buffer, &pos, &c, one))
        if (countBreaks || !IsBreak(c.code)) ++n;
    return n;
}

int NVCharsToBuffer(const CharInfo* chars, int from, int to, char* buffer, int size, bool skipBreaks) {
    if (!buffer || size <= 0) return -1;
    buffer[0] = '\0';
    int need = 0;
    // The size is added up before anything is written, so a text that is too long is not cut
    // short. "A", a break and "B" need 4 bytes and a buffer of at least 5; with skipBreaks they
    // need 2 and at least 3.
    for (int i = from; i < to; ++i)
        if (!(skipBreaks && IsBreak(chars[i].code))) need += IsBreak(chars[i].code) || chars[i].code > 0xFF ? 2 : 1;
    if (need >= size || need > NV_MAX_TEXT_BYTES) return -1;
    int pos = 0;
    for (int i = from; i < to; ++i)
        if (!(skipBreaks && IsBreak(chars[i].code))) MTEPutBufNextChar(buffer, &pos, chars[i].code, 1);
    buffer[pos] = '\0';
    return pos;
}

// The new text is built aside and copied back once there is room, which is why a failed growth
// leaves the old one whole. The last character gets no break: "AB", a break and "C" become A,
// break, B, break, C, with 4 seen and 1 added.
int MTETextHorzToVert(StringInstance* chars, NVHorzToVert* record) {
    if (!chars || !chars->chars) return 0;
    int n = MTEStrLen(chars->chars);
    std::vector<CharInfo> out;
    out.reserve(static_cast<size_t>(n) * 2 + 1);
    int added = 0;
    for (int i = 0; i < n; ++i) {
        const CharInfo& c = chars->chars[i];
        out.push_back(c);
        if (IsBreak(c.code)) continue;
        bool followed = i + 1 < n && IsBreak(chars->chars[i + 1].code);
        if (!followed && i + 1 < n) {
            // The break is a copy of the character before it, so it carries the same style, but
            // with no kerning.
            CharInfo br = c;
            br.code = 13;
            br.doubleByte = 0;
            br.kerning = 0;
            out.push_back(br);
            ++added;
        }
    }
    // The ending 0 is part of the size asked for, so it is copied with the text.
    out.push_back(CharInfo{});
    if (!NVEnsureCharCapacity(chars, static_cast<int>(out.size()))) return 0;
    std::copy(out.begin(), out.end(), chars->chars);
    if (record) {
        record->seen += n;
        record->added += added;
    }
    return 1;
}
