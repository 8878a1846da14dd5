// Typed binary file helpers: every binary field the program reads or writes goes through these.
//
// Call shape: (file, our code, file's code, value...). A code names a byte order: 2 is
// little-endian (the program's own layout), 1 is big-endian. When the two codes differ, the bytes of
// a number are reversed on the way; text bytes are never reordered. Floating-point values are IEEE
// in both orders.
//
// Each function returns non-zero on success and 0 on failure: an unknown code, a missing argument,
// end of file or a short read or write. A failed read leaves its destination untouched, but the
// file position after a short read is wherever the stream stopped.
//
// Standard C only, so file formats built on these also compile and run on the build host.
#ifndef NV_ENGINE_COMMON_BINIO_H
#define NV_ENGINE_COMMON_BINIO_H

#include <cstdint>
#include <cstdio>

enum : int {
  IO_CODE_BIG_ENDIAN = 1,
  IO_CODE_LITTLE_ENDIAN = 2,
  IO_CODE_OURS = IO_CODE_LITTLE_ENDIAN,
};

// fopen with the program's path rules; null when the file cannot be opened.
FILE* ZRT_FOPEN(const char* name, const char* mode);

int IOReadOneCHAR(FILE* file, int ourCode, int fileCode, char* value);
int IOReadOneBYTE(FILE* file, int ourCode, int fileCode, unsigned char* value);
int IOReadOneSHORT2(FILE* file, int ourCode, int fileCode, int16_t* value);
int IOReadOneSHORT2(FILE* file, int ourCode, int fileCode, uint16_t* value);
int IOReadOneLONG4(FILE* file, int ourCode, int fileCode, int32_t* value);
int IOReadOneLONG4(FILE* file, int ourCode, int fileCode, uint32_t* value);
int IOReadOneFLOAT4(FILE* file, int ourCode, int fileCode, float* value);
int IOReadOneFLOAT8(FILE* file, int ourCode, int fileCode, double* value);
// Reads exactly `length` bytes as they stand (no terminating zero is added).
int IOReadSTRING(FILE* file, int ourCode, int fileCode, char* dest, long length);

int IOWriteOneCHAR(FILE* file, int ourCode, int fileCode, char value);
int IOWriteOneBYTE(FILE* file, int ourCode, int fileCode, unsigned char value);
int IOWriteOneSHORT2(FILE* file, int ourCode, int fileCode, int16_t value);
int IOWriteOneLONG4(FILE* file, int ourCode, int fileCode, int32_t value);
int IOWriteOneFLOAT4(FILE* file, int ourCode, int fileCode, float value);
int IOWriteOneFLOAT8(FILE* file, int ourCode, int fileCode, double value);
// Writes exactly `length` bytes of `text` as they stand.
int IOWriteSTRING(FILE* file, int ourCode, int fileCode, const char* text, long length);

// origin is SEEK_SET, SEEK_CUR or SEEK_END; non-zero on success.
int IOSeek(FILE* file, long offset, int origin);
// The current position, -1 on failure.
long IOTell(FILE* file);

#endif
