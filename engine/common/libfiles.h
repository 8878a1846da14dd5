// The engine's library files of patterns, gradients and stripes beside the program: the 128-byte
// framing header of the native files, whose bytes 124-127 hold the index offset (0: an empty
// library, no index), the entries' records, and the index: a 16-bit count, then for each entry its
// kind, the record's offset from the start of the file and its length (32-bit each), every value in
// the byte order the header names. A record's name is the 16-bit length at its bytes 71-72 and that
// many bytes from byte 73; pattern entries are of kind 7.
//
// A new drawing's working lists (filllists.h) start with the names of a library's first entries.
//
// Standard C++ and the engine's binary helpers only.
#ifndef NV_ENGINE_COMMON_LIBFILES_H
#define NV_ENGINE_COMMON_LIBFILES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/common/scriptfmt.h"

struct NVLibraryEntry {
  int32_t kind, offset, length;
};

// A library's header and index as the file holds them. An entry is whole when its record lies inside
// the file (an emptied entry, of length 0, is whole).
struct NVLibraryIndex {
  tagGENERIC_HEADERINFO header{};  // the stream left null
  long size = 0;                   // of the file
  std::vector<NVLibraryEntry> entries;
  std::vector<uint8_t> whole;
};
// Reads the header and index of an open library. False when the header cannot be read, or the
// index offset is neither 0 (an empty library) nor a place behind the header, or the index does not
// lie inside the file.
bool NVReadLibraryTable(FILE* file, NVLibraryIndex* index);

// 0 when the file is a pattern library (a library header, words 1 and 1, and an index that can be
// read), else non-zero.
int CheckLibraryFormat(const char* path);

// Reads a library's index from its open stream; the byte order through *order. False (the index
// left empty) when the header cannot be read or the index or an entry does not lie in the file.
bool NVReadLibraryIndex(FILE* file, std::vector<NVLibraryEntry>& index, int* order);
// The names of the first n entries of a library that carry one (for the pattern list only
// patterns). False when the library is missing or damaged (a name that does not lie in its record
// or is no fill name).
bool NVFirstLibraryNames(const char* library, int listKind, int n, std::vector<std::string>* names);

// Where a document's working list came from.
enum class NVListSource { Preference, Library, Empty, Failed };
// Fills a working list of its kind: the user's saved list when it is sound, else the names of the
// first n entries of the library beside the program, else an empty list (Failed when not even that
// can be written). A file found damaged on the way is named in *damaged (else it is left empty); a
// missing one is passed over quietly.
NVListSource NVFillWorkingList(const char* preference, const char* library, const char* list, int kind, int n,
                               std::string* damaged);

#endif
