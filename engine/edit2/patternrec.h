// The records of pattern libraries: one pattern, its settings and its tile objects, as the library
// file (patterns/patternfile.h) frames them.
//
// A record, every number in the byte order of the library's header:
//   0   "NVPR"                      4   u16 record version (1)
//   6   u8 pattern id               7   u8 flags (bit 0: renamed in the library)
//   8   tile width, tile height, row shift, column shift, two further lengths (doubles)
//   56  i16 shift percent           58  i16 second number
//   60  u8 carried, keep proportions, shift mode, switch
//   64  u32 the record's length     68  3 bytes 0
//   71  u16 name length n (1 to kMaxPatternName), 73 the name (no terminator)
//   then horizontal and vertical spacing (doubles), u16 m and the library name (m bytes), u32 L and
//   L bytes: a drawing section of the native script (always little-endian) whose first drawing
//   layer holds the tile objects, with the colour layers they are drawn in.
// The reader treats a record as untrusted: every length must match, every value pass the drawing
// database's checks, and the tile section is read by the script reader with its own bounds.
//
// Standard C++ only.
#ifndef NV_ENGINE_EDIT2_PATTERNREC_H
#define NV_ENGINE_EDIT2_PATTERNREC_H

#include <cstdint>
#include <cstdio>

#include "engine/common/drawdb.h"
#include "engine/common/libfiles.h"
#include "engine/common/scriptfmt.h"

enum : int {
  kPatternRecordNameAt = 71,   // the name's length, then the name
  kPatternRecordFixed = 73,    // bytes before the name
  kMaxPatternRecord = 1 << 26, // a record longer than this is refused
};

// Writes the pattern (an entity of db's pattern list) as one record at the position of the
// context's stream, in the context's byte order; 1 on success, 0 when it is no pattern or a write
// failed.
int WriteOnePatternOut(tagGENERIC_HEADERINFO* context, const DrawingDatabase& db, int32_t pattern);

// Reads the record the index entry names into `into` as the last pattern of its pattern list (its
// tile objects' colours matched by name and colour, else added), as one undo step; the pattern
// keeps the record's id. 1 with the new entity; 0 when the record is not whole (nothing is left in
// `into` then).
int LoadOnePatternInfo(FILE* stream, const tagGENERIC_HEADERINFO* header, const NVLibraryEntry& entry,
                       DrawingDatabase& into, int32_t* pattern);

// The name stored in a record of an open library (the index entry's bytes); false when the entry
// holds no name of a pattern (too short, a length of 0 or over kMaxPatternName, a zero in it).
bool NVPatternRecordName(FILE* stream, int byteOrder, const NVLibraryEntry& entry, std::string* name);

#endif
