// Pattern library files, as the library routines read and rewrite them: the 128-byte framing header
// of the native files (its bytes 124-127 the index offset, 0 for an empty library without an index),
// the records (engine/edit2/patternrec.h), and the index: a 16-bit count, then for each entry its
// kind (7 a pattern), its record's offset from the start of the file and its length, 32 bits each.
// Every value after the header is in the byte order the header's first selector names.
//
// A library is read as untrusted input. A header or index that cannot be read makes the whole file
// unreadable; an entry whose record does not lie in the file, or a pattern record without a proper
// name, is damaged: it is counted, and the rest stays usable. An entry of another kind carries no
// name and is kept by every rewrite; when the header's two selectors differ such entries lose their
// bytes (their length becomes 0).
//
// Standard C++ only.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/libfiles.h"

enum : int {
    kPatternEntryKind = 7,
    kMaxLibraryEntries = 65535,  // the index counts its entries in 16 bits
};

struct NVPatternIndex {
    tagGENERIC_HEADERINFO header{};       // the stream left null
    std::vector<NVLibraryEntry> entries;  // in index order, the damaged ones taken out
    std::vector<std::string> names;       // one per entry; empty for an entry that is no pattern
    int damaged = 0;                      // entries left out or without a name
};

// Reads the index and names of an open library: 1, or 0 when its header or index cannot be read.
int NVReadPatternIndex(FILE* file, NVPatternIndex* index);
// The first entry of exactly that name, -1 when there is none.
int NVFindPatternName(const NVPatternIndex& index, const std::string& name);
// Writes a library without patterns (the header alone, index offset 0) at the start of the file.
int NVWriteEmptyPatternLibrary(FILE* file);
// One entry of a library being written: its record copied from the file `from` (at entry.offset,
// entry.length bytes), or, without one, written by `make` at the position of the file it is given.
struct NVLibraryRecord {
    NVLibraryEntry entry{};
    FILE* from = nullptr;
    std::function<bool(FILE*)> make;
};
// Writes into `to` (an empty file) the header of the library `header` unchanged but for its index
// offset, the records in their order without gaps, and the index right behind them (none, and offset
// 0, without records); each entry takes its offset and length in `to`. 1 on success, 0 when a record
// cannot be read or made whole or a write fails.
int NVWritePatternLibrary(FILE* header, FILE* to, std::vector<NVLibraryRecord>& records);

// Names that are not taken yet. GetDupName makes the next candidate from a taken name: a name of 32
// characters or more becomes "Duplicate Pattern n"; one that ends in a space and a number (of up
// to nine digits) has that number raised by one (n is not used); any other gets " n" appended; a
// result longer than kMaxPatternName characters becomes "Duplicate Pattern n" too.
std::string GetDupName(const std::string& name, int n);
// The first of name, GetDupName(name, first), GetDupName(that, first + 1), ... that `taken` refuses;
// each candidate is made from the one before, so the search always ends.
std::string NVFreePatternName(const std::string& name, const std::function<bool(const std::string&)>& taken,
                              int first);
