// The words of a text block as the spelling check hands them to the speller, the line a word stands
// in, and the dictionaries' paths. Standard C++ only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The character map the speller is given: bytes 0 to 127 to themselves, the rest as the program's
// own table has them (one-to-one).
extern const unsigned char kNVSpellerCharMap[256];

// The next word of text[0, length) at or after *offset: separators (bytes 0 to 32 and 128 to 255; a
// double-byte lead byte with the byte after it) are passed over, and a word is the run of bytes 33
// to 127 that follows. False at the end of the text; else the word's offset and length.
bool NVNextSpellWord(const char* text, int length, int* offset, int* wordLength,
                     const std::function<bool(unsigned char)>& isLeadByte);

// The speller's verdict on one word (its text and length): 8 with a misspelling at *at (from the
// word's start) of *count bytes, 0 for a correct word, another value for a finding passed over.
using NVSpellWordFn = std::function<short(const char* word, int length, int32_t* at, int32_t* count)>;

// The first misspelling of text[0, length) from `from` on, word by word; its offset and length in the
// text. A finding the speller reports outside the word counts as the whole word.
bool NVFindMisspelling(const char* text, int length, int from, const NVSpellWordFn& spell,
                       const std::function<bool(unsigned char)>& isLeadByte, int* offset, int* wordLength);

// The text from offset up to the first 0, carriage return or line feed, at most 511 bytes.
std::string NVSpellContextLine(const char* text, int length, int offset);

// folder + "\" + name + extension (in capitals when upper is set); false when it would not fit a
// path of `size` bytes (MAX_PATH) or a part is missing.
bool NVDictionaryPath(const char* folder, const char* name, const char* extension, bool upper, char* path,
                      size_t size);
