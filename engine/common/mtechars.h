// The text editor's characters: character-information handles (a movable block of CharInfo that
// grows), the 0-ended character arrays in them, and the 8 KB text buffers of the text dialogs, whose
// characters are bytes (a double-byte character two of them, lead byte first; line breaks "\r\n").
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/records.h"

// The text buffer of the text dialogs, and the longest text in bytes it holds beside its ending 0:
// the longest text there is. Typing, pasting and the dialogs refuse to go beyond it.
constexpr int NV_TEXT_BUFFER_BYTES = 8192;
constexpr int NV_MAX_TEXT_BYTES = NV_TEXT_BUFFER_BYTES - 1;
// Room a new handle has at least: the editor clears its first 512 characters.
constexpr int NV_CHARINFO_MIN_CAPACITY = 520;

// A handle with room for at least `capacity` characters; 1 on success, 0 when memory is short.
int NewCharInfoHandle(StringInstance* chars, int capacity = NV_CHARINFO_MIN_CAPACITY);
void DisposeCharInfoHandle(StringInstance* chars);
// Room for `count` characters (the handle grows; the locked pointer may move). 0 when memory is short.
int NVEnsureCharCapacity(StringInstance* chars, int count);
// The number of characters the handle has room for.
int NVCharCapacity(const StringInstance* chars);
// Writes one character at an index (growing the block when needed); 1 on success, 0 when it cannot.
int InsertCharInfoContent(StringInstance* chars, int index, const CharInfo* c);
// Characters before the 0 code.
int MTEStrLen(const CharInfo* chars);
// Clears the first count characters.
void MTECleanCharInfo(CharInfo* chars, int count);
// The index of the next line break at or after from, or length.
int MTEGetNextCROrEnd(const CharInfo* chars, int from, int length);
// Bytes the characters [from, to) take as text (a double-byte character two, a line break two).
int NVCharsTextBytes(const CharInfo* chars, int from, int to);

// Non-zero when the byte leads a double-byte character in the system's code page.
int MTEIsDBCSLeadByte(unsigned char byte);
// The character's 16-bit code from one or two bytes, and its double-byte marker.
void NVSetCharCode(CharInfo* c, uint16_t code);

// Buffers. MTEGetBufNextChar reads the character at *pos into c's code and marker (a "\r\n" pair is
// one line break, code 13) and moves *pos past it; 0 at the buffer's 0 or end. MTEPutBufNextChar
// writes one (a line break as "\r\n") and moves *pos; 0 when it would not fit before the buffer's
// last byte, which stays the ending 0. MTEBufStrLen counts the characters up to the 0, the line
// breaks only when countBreaks is set. The last argument of each is kept for the callers.
int MTEGetBufNextChar(const char* buffer, int* pos, CharInfo* c, int one);
int MTEPutBufNextChar(char* buffer, int* pos, uint16_t code, int one);
int MTEBufStrLen(const char* buffer, int countBreaks, int one);
// Writes the characters [from, to) and an ending 0 into a buffer of `size` bytes, line breaks left
// out when skipBreaks is set. The bytes written, or -1 (the buffer untouched past its first byte,
// which is 0) when they do not fit.
int NVCharsToBuffer(const CharInfo* chars, int from, int to, char* buffer, int size, bool skipBreaks);

// Turning a horizontal text into a vertical one: a line break after every character that has none.
// The record counts what was done (characters seen, breaks added) and keeps the tick count it began
// at; it is the caller's to clear.
struct NVHorzToVert {
    int32_t seen;
    int32_t added;
    DWORD started;
};
// 1 on success, 0 when the handle cannot grow (the text then stays as it was).
int MTETextHorzToVert(StringInstance* chars, NVHorzToVert* record);
