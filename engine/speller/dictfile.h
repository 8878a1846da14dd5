// The speller's two dictionary files, read and written as bytes. Standard C++ only (fuzzed natively).
//
// The main dictionary (.spl, made at build time from a word list) and the user dictionary (.dct, the
// words the user taught) share one layout, all numbers little-endian:
//
//   offset  size  field
//   0       4     tag: "NVSP" main dictionary, "NVUD" user dictionary
//   4       2     version, 1
//   6       2     0
//   8       4     number of words
//   12      4     bytes of word data that follow the header
//   16      4     FNV-1a hash (32-bit) of the word data
//   20      ...   the words: each a length byte (1 to kNVMaxWordLength) and that many characters, each
//                 a printable ASCII byte (33 to 126); in strictly increasing order of NVWordOrder (so
//                 each word once), and nothing after the last.
//
// The words keep their letter case; the order puts all case forms of a word side by side, so that a
// lookup finds them together.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum : size_t {
    kNVMaxWordLength = 64,
    kNVDictHeaderBytes = 20,
    kNVMaxMainWords = 1000000,  // far more than a language's list; a larger count is a damaged file
    kNVMaxUserWords = 100000,
};

enum class NVDictKind { Main, User };

enum class NVDictError {
    None,
    Damaged,    // not a dictionary of this kind, or its contents do not hold together
    TooLarge,   // more words than a dictionary may have
};

// A word a dictionary can hold: 1 to kNVMaxWordLength printable ASCII bytes.
bool NVValidWord(const std::string& word);
// The order of the words: by their letters folded to lower case, then by the bytes themselves.
bool NVWordOrder(const std::string& a, const std::string& b);
std::string NVFoldCase(const std::string& word);

// Reads a whole dictionary file's bytes; on success the words in their order.
NVDictError NVParseDictionary(const unsigned char* data, size_t size, NVDictKind kind, std::vector<std::string>* words);
// The file's bytes for the words (which must be valid and in order, as NVSortWords leaves them).
std::vector<unsigned char> NVSerializeDictionary(const std::vector<std::string>& words, NVDictKind kind);
// Puts the words in their order and drops repeats.
void NVSortWords(std::vector<std::string>* words);
