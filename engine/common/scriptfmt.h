// The native script format: 128-byte file and section headers, the section table, the command
// stream of a drawing section, and the writer and reader of a drawing's whole content.
//
// A section starts with a 128-byte script header. A drawing section (identifying words 1, 1)
// then holds commands, each a 16-bit code, a 32-bit data length and the data, all little-endian:
//
//   0x3001 start (i16 1)                      0x3002 page (x, y, width, height)
//   0x3006 substrate colour of the page (u16 red, green, blue), after the page (from version 1.1)
//   0x3005 colour layer (i16 n, name[64], i16 red, green, blue, i16 status, u8 flags2, u8 0);
//          a 32-byte name field when the data is 42 or 68 bytes long
//   0x2023 active colour (i16 position)        0x2020 colour of what follows (i16 position)
//   0x2002 colour of what follows by name (i16 n, name[32])
//   0x2021 attributes of what follows (u8 fill, u8 flags, u8 flags2, u8 pattern, u16 pen width)
//   0x2006 pattern of what follows (i16)
//   0x2030 list begin (i32 head: 20 or 21 open a layer; 3, 11, 12, 19, 22)   0x2031 list end
//   0x101F/0x1020 and 0x1021/0x1022: list 22 and list 19 begin and end
//   0x1004 oval (cx, cy, rx, ry, angle)
//   0x2050 box (cx, cy, hw, hh, hc, vc, angle, i16 style, i16 option, option distance)
//   0x1005 box by corners (x1, y1, x2, y2, i16 style, i16 option, distance, angle, vc, hc)
//   0x2051 polygon (i32 count, count points)
//   0x2057 placed image (cx, cy, hw, hh, angle, units per inch, i32 image id, i16 n, name)
//   0x1001 line (x1, y1, x2, y2) and 0x1002 arc (cx, cy, r, start, end): each an open path
//   0x100D compound begin (i16 kind: 1 path, 3 group, 4 text, 5 coordinate shape) ... 0x100E end
//     pattern (a group of list 11, from version 1.2): 0x205B settings right after the begin (i16 n,
//            name[32], tile width and height, row and column shift, two further lengths, horizontal
//            and vertical spacing, i16 shift percent, i16, u8 carried, u8 keep proportions, u8 shift
//            mode, u8 switch, u8 changed, u8 pattern id, i16 n, library name[32]), then the tile
//     path:  0x100F move to (x, y) starts a subpath; 0x1010 line to (x, y);
//            0x1011 curve to (c1, c2, end); 0x2052 arc to (cx, cy, r, start, sweep);
//            0x2053 close the subpath; 0x2054 an empty subpath
//     text:  0x1012 position (x, y); 0x200A angle; 0x200E justification (i16 3 left, 6 centre,
//            9 right); 0x200F vertical (u8); 0x2013 line spacing; 0x2007 font (i16 n, name[32]);
//            0x2012 style (i16 n, name[32]); 0x2008 size; 0x1013 text (i16 n, n bytes);
//            0x205A arc (radius, start angle); 0x2059 a further font (i16 number from 1, family
//            name: i16 n, name[32], style name likewise); 0x2058 the characters' own values (i32 n,
//            per character: u8 double-byte, i16 font number (0 the text's own), kerning, size
//            offset, angle offset);
//            0x2055 outline begin, then move/line/curve/close, 0x2056 outline end
//     coordinate shape (older drawings): 0x101D placement (position, size, flags, spacings: 122
//            bytes, checked and not kept); 0x101E one stroke (double, 16 zero bytes, i16 n, then n
//            doubles taken as x, y pairs of an open polyline)
//   0x3003 end of the drawing
// Doubles are IEEE, angles degrees, coordinates drawing units (inches).
//
// The reader treats its input as untrusted: every length and count is bounded by the section,
// every position and list head is checked, nesting is bounded, and a damaged script stops with
// an error code and the offset of the command at fault; what was read before it stays in the
// drawing.
//
// Standard C++ only; files through the typed helpers of binio.h.
#ifndef NV_ENGINE_COMMON_SCRIPTFMT_H
#define NV_ENGINE_COMMON_SCRIPTFMT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/common/drawdb.h"

enum : int16_t {
  kScriptVersionMajor = 1,  // a reader refuses scripts of a higher major version
  kScriptVersionMinor = 2,  // a higher minor version may add commands; the reader skips them
};

enum : int {
  kScriptSectionDrawing = 1,
  kScriptSectionJobInfo = 4,
  kScriptSectionPattern = 7,
  kScriptHeaderSize = 128,
  kMaxSections = 256,
  kMaxScriptNesting = 64,
  kMaxCommandData = 1 << 26,
};

#pragma pack(push, 1)
// A file or section header in memory: the open stream, then the 128 bytes as they stand in the
// file (the file's byte n is the record's byte n + 4 on the 32-bit build).
struct tagGENERIC_HEADERINFO {
  FILE* stream;
  uint8_t byteOrder1;     // file 0: byte order of the values (2 little-endian)
  uint8_t headerByte2;    // file 1
  uint8_t byteOrder2;     // file 2
  uint8_t pad;            // file 3
  int16_t version[5];     // file 4
  char product[32];       // file 14, zero-padded
  uint8_t day;            // file 46
  uint8_t month;          // file 47
  int16_t year;           // file 48
  int16_t id1;            // file 50: 1
  int16_t id2;            // file 52: 0 file header, else the section type
  uint8_t reserved[70];   // file 54
  int32_t tableOffset;    // file 124: the section table's offset (file header only)
};
#pragma pack(pop)
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(tagGENERIC_HEADERINFO) == 132);
static_assert(offsetof(tagGENERIC_HEADERINFO, byteOrder1) == 4);
static_assert(offsetof(tagGENERIC_HEADERINFO, id1) == 54 && offsetof(tagGENERIC_HEADERINFO, id2) == 56);
static_assert(offsetof(tagGENERIC_HEADERINFO, tableOffset) == 128);
#endif

// A header record with the program's fixed values (byte orders 2, product text, today's date);
// the caller sets the identifying words and versions.
void InitScriptHeader(tagGENERIC_HEADERINFO* header, FILE* stream, int16_t id1, int16_t id2);
// Writes the 128 bytes at the current position; 1 on success, 0 on failure.
int WriteNorvaSCRIPTHeader(FILE* file, const tagGENERIC_HEADERINFO* header);
// Reads 128 bytes at the current position (either byte order); 1 on success.
int LoadNorvaSCRIPTHeader(FILE* file, tagGENERIC_HEADERINFO* header);
// Reads the file header at the start of the file; 1 on success.
int loadFileHeader(FILE* file, tagGENERIC_HEADERINFO* header);

struct NVSectionEntry {
  int32_t type;
  int32_t offset;  // from the start of the file, at the section's script header
  int32_t length;  // script header included
};
struct NVSectionTable {
  uint16_t count = 0;
  NVSectionEntry entries[kMaxSections];
};
// Reads the section table the file header names: fails when the offset, the count (at most
// kMaxSections) or any non-empty entry does not lie inside the file. 1 on success.
int LoadLookUpTable(const tagGENERIC_HEADERINFO* fileHeader, NVSectionTable* table);
// Writes a section table at the current position and patches its offset into byte 124.
int WriteLookUpTable(FILE* file, const NVSectionTable* table);

void QueryNScriptEngineVersion(int16_t* major, int16_t* minor);

// ---- command buffers ---------------------------------------------------------------------------
struct NSCRIPT_CMDINFO {
  int32_t length;    // bytes of data put so far
  int32_t capacity;
  unsigned char* data;
};
NSCRIPT_CMDINFO* ZeroInitNSCRIPT_CMDINFO(int32_t capacity);
void ZeroizeNSCRIPT_CMDINFO(NSCRIPT_CMDINFO* buffer, int clear);
void FreeNSCRIPT_CMDINFO(NSCRIPT_CMDINFO* buffer);
// Append little-endian values; the buffer grows. 1 on success.
int NScriptPutByte(NSCRIPT_CMDINFO* buffer, uint8_t value);
int NScriptPutShort(NSCRIPT_CMDINFO* buffer, int16_t value);
int NScriptPutLong(NSCRIPT_CMDINFO* buffer, int32_t value);
int NScriptPutDouble(NSCRIPT_CMDINFO* buffer, double value);
int NScriptPutBytes(NSCRIPT_CMDINFO* buffer, const void* bytes, int32_t length);
// Writes one command (code, the buffer's length, its data; a null buffer writes no data) to the
// header record's stream. 1 on success.
int WriteOneNScriptCMD(tagGENERIC_HEADERINFO* context, int code, const NSCRIPT_CMDINFO* buffer, int flags);

// ---- drawings -----------------------------------------------------------------------------------
enum : int {
  kScriptOK = 0,
  kScriptTruncated,
  kScriptBadHeader,
  kScriptNewerVersion,
  kScriptUnknownCommand,
  kScriptBadLength,
  kScriptBadValue,
  kScriptBadNesting,
  kScriptBadIndex,
  kScriptNoEnd,
  kScriptStoreFailed,
  kScriptWriteFailed,
  kScriptBadTable,
  kScriptUnwritable,
  kScriptNoMemory,
};
const char* NVScriptErrorText(int error);

struct NVScriptPage {
  double x = 0, y = 0, width = 0, height = 0;
  // The colour of the material the sign is made on; drawings written before it was kept have none.
  bool hasSubstrate = false;
  RGBColor substrate{255, 255, 255};
};
struct NVScriptReadOptions {
  double dx = 0, dy = 0;  // added to every coordinate
  // false: the drawing is emptied first and takes the script's colour layers and lists; true: the
  // objects join the current work list (colour layers matched by name and colour, else added) as
  // one undo step.
  bool merge = false;
};
struct NVScriptResult {
  int error = kScriptOK;
  long offset = -1;  // file offset of the command at fault
  NVScriptPage page;
  bool hasPage = false;  // the page command was read
  int objects = 0;   // objects stored
};

// Writes one drawing section (script header and commands) at the current position.
int WriteScriptDrawing(FILE* file, const DrawingDatabase& db, const NVScriptPage& page, NVScriptResult* result);
// Reads one drawing section from the current position; sectionLength bounds it (header
// included), -1 reads to the end command. 1 on success, 0 with result->error set.
int ReadScriptDrawing(FILE* file, long sectionLength, DrawingDatabase& db, const NVScriptReadOptions& options,
                      NVScriptResult* result);

// A whole file: file header, one drawing section and the section table.
int WriteScriptDrawingFile(FILE* file, const DrawingDatabase& db, const NVScriptPage& page, NVScriptResult* result);
// Finds the first drawing section through the section table and reads it.
int ReadScriptDrawingFile(FILE* file, DrawingDatabase& db, const NVScriptReadOptions& options,
                          NVScriptResult* result);

#endif
