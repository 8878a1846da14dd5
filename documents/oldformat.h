// Drawings of the older 2.5 format: the reader that recognises such a file and keeps its records in
// memory, the accessors the converter walks them with, and the converter that writes them as a
// current native drawing (file header, one drawing section of script commands, section table).
//
// The older file: [optional preview header] [30-byte header] [skip bytes] [tagged blocks: i16 tag,
// i16 length counting its 4 bytes; tag 210 the page block; a negative tag starts the records]
// [record count x 54-byte records]. Records chain by 16-bit indices; records 1 (colour layers), 19,
// 20, 21 and 22 are the chain heads the converter starts from.
//
// Everything read from the file is checked: indices outside the record array give the null record,
// every chain walk stops after as many steps as there are slots (a looping chain ends the
// conversion with a failure), texts and coordinate lists are cut to their buffers, and names are
// cut to their fields. The conversion fails with its reason on damage that would make a drawing
// the loader refuses: a record that two objects share, a value out of range, a group naming a
// colour layer that is not written, a path segment outside a path. Its output is bounded, and what
// it reports as written is read back first.
//
// Standard C++ only.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/common/entities.h"
#include "engine/common/scriptfmt.h"

#ifndef NV_EXPORT
#ifdef _WIN32
#define NV_EXPORT extern "C" __declspec(dllexport)
#else
#define NV_EXPORT extern "C"
#endif
#endif

enum : int {
  kOld25RecordSize = 54,
  kOld25SpareSlots = 2000,
  kOld25TextMax = 512,   // characters a text chain yields
  kOld25CoordMax = 1024, // floats a coordinate chain yields
};

// Why the last read did not take a file: 0 it is not an older-format file (or was read), 6 out of
// memory, 15 a record could not be read completely, 16 the file is of the older format but damaged.
enum : int { kOld25NotOld = 0, kOld25NoMemory = 6, kOld25ShortRecord = 15, kOld25Damaged = 16 };

// Reads the file when it is an older-format drawing: 1 read (the records stay in memory until the
// converter frees them), 0 not read, with *why saying whether it was not such a file or it was but
// could not be read. The file position is left undefined.
int Read25File(FILE* file, int* why);
// Skips a preview header in front of the data (a DOS binary EPS-style header, magic C5 D0 D3 C6,
// whose data offset at byte 4 is where the data begin); without one the data begin at 0. 1 when the
// stream is at the data, 0 when the header is damaged.
int OffsetPreviewHeaderInfo(FILE* file, long* dataOffset);

// The record with that index; an empty record (all zero) for an index outside the array.
const unsigned char* gListPtr25(unsigned short index);
// Copies up to n characters of the text chain that starts at the record `first` (48 per record, at
// most 512 in all) and ends it with a NUL: out must hold 513 bytes. The number of characters copied.
int ReadTextChain(int n, unsigned short first, char* out);
// Name (out: 33 bytes), colour and status of a colour-layer record; its description goes into the
// text buffer.
void ReadLayerRecord(unsigned short index, short* status, RGBColor* colour, char* name);
// Copies the record into the work copy and, for the types that carry coordinates, its coordinate
// chain into the coordinate buffer.
void ReadCoordinateChain(unsigned short index);
int HasNoMembers(unsigned short index);

double Page25Width();
double Page25Height();
int Record25Count();   // records read
int Record25Slots();   // slots of the record array (count + 2000), 0 when none
const char* Text25();  // the text buffer
const float* Coords25(int* count);
const unsigned char* Work25();
void Free25Memory();

// The converter: writes framing and content to the stream, from the records in memory. 1 written.
int WriteDrawingFile25(FILE* stream);
// Converts one record (compounds with their members); 1 on success.
int ConvertRecord25(tagGENERIC_HEADERINFO* context, unsigned short index);
// Writes the table (count, then type, offset and length of each entry) through the header's byte
// order; a table without entries fails. 1 on success.
int WriteSectionTable(tagGENERIC_HEADERINFO* header, const NVSectionTable* table);
// Why the last conversion failed (empty after a success).
const char* Convert25Error();
