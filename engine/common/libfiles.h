// The engine's library files of patterns, gradients and stripes (and a document's working lists of
// them): the 128-byte framing header of the native files, whose bytes 124-127 hold the index offset
// (0: an empty library, no index), the entries' records, and the index: a 16-bit count, then for
// each entry its kind, the record's offset from the start of the file and its length (32-bit each),
// every value in the byte order the header names.
//
// Standard C++ and the engine's binary helpers only.
#ifndef NV_ENGINE_COMMON_LIBFILES_H
#define NV_ENGINE_COMMON_LIBFILES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The kinds of list: 0 patterns, 1 gradients, 2 stripes.
enum : int { NV_LIST_PATTERNS = 0, NV_LIST_GRADIENTS = 1, NV_LIST_STRIPES = 2 };

struct NVLibraryEntry {
  int32_t kind, offset, length;
};

// Reads a library's index from its open stream; the byte order through *order. False (the index
// left empty) when the header cannot be read or the index or an entry does not lie in the file.
bool NVReadLibraryIndex(FILE* file, std::vector<NVLibraryEntry>& index, int* order);

// An empty library: the header alone, with index offset 0. 1 when written, 0 when not.
int CreateEmptyFileWithHeader(const char* path, int kind);
// A new library at `destination` holding the header and the first n entries of `source`. The
// number of entries copied; 0 when the source is empty, -1 when the source is missing or damaged or
// the destination cannot be written (then no destination is left).
int NVCopyFirstLibraryEntries(const char* source, const char* destination, int n);
// The same for the gradient (kind 0) or stripe (kind 1) library beside the program.
int CopyFirstNGradientFromLibrary(int kind, const char* source, const char* destination, int n);

// Where a document's working list came from.
enum class NVListSource { Preference, Library, Empty, Failed };
// Fills a working list: a copy of the user's saved list when it is sound, else the first n entries
// of the library beside the program, else an empty list of its kind (Failed when not even that can
// be written). A file found damaged on the way is named in *damaged (else it is left empty); a
// missing one is passed over quietly.
NVListSource NVFillWorkingList(const char* preference, const char* library, const char* list, int kind, int n,
                               std::string* damaged);

#endif
