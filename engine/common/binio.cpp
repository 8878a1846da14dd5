/*
 * Moves numbers and text between memory and a stdio stream, turning byte order where the two codes
 * differ. The typed functions only choose a width and hand over to ReadNumber or WriteNumber,
 * which check the codes, go through a local buffer and reverse it if needed. Text bypasses both
 * and is copied as it stands. There is no state here beyond the stream's own position, so fields
 * must be read in the order they were written, or reached with IOSeek.
 */
#include "engine/common/binio.h"

#include <bit>
#include <cstring>

// Values in memory are in code 2, the order of the machines the program runs on.
static_assert(std::endian::native == std::endian::little, "code 2 is the host's own byte order");

namespace {

bool KnownCode(int code) { return code == IO_CODE_BIG_ENDIAN || code == IO_CODE_LITTLE_ENDIAN; }

// Swaps from both ends inwards: 01 02 03 04 becomes 04 03 02 01. A single byte is left alone; n
// must be at least 1, as n - 1 is unsigned.
void Reverse(unsigned char* bytes, size_t n) {
  for (size_t i = 0, j = n - 1; i < j; ++i, --j) {
    unsigned char t = bytes[i];
    bytes[i] = bytes[j];
    bytes[j] = t;
  }
}

// Reads one number of N bytes and stores it in our order.
template <size_t N>
int ReadNumber(FILE* file, int ourCode, int fileCode, void* value) {
  // Both codes are checked even for one-byte values, where the order makes no difference.
  if (!file || !value || !KnownCode(ourCode) || !KnownCode(fileCode)) return 0;
  unsigned char bytes[N];
  if (std::fread(bytes, 1, N, file) != N) return 0;
  if (ourCode != fileCode) Reverse(bytes, N);
  // The caller's value is written only after a full read. Copying bytes also allows a destination
  // that is not aligned, such as a field of a packed record.
  std::memcpy(value, bytes, N);
  return 1;
}

// N must equal the size of the value pointed to. No null test is needed, because the callers pass
// the address of their own parameter.
template <size_t N>
int WriteNumber(FILE* file, int ourCode, int fileCode, const void* value) {
  if (!file || !KnownCode(ourCode) || !KnownCode(fileCode)) return 0;
  unsigned char bytes[N];
  std::memcpy(bytes, value, N);
  if (ourCode != fileCode) Reverse(bytes, N);
  // Success means the stream took the bytes; a disk error may still show up only at a flush or at
  // fclose.
  return std::fwrite(bytes, 1, N, file) == N ? 1 : 0;
}

}  // namespace

FILE* ZRT_FOPEN(const char* name, const char* mode) {
  if (!name || !mode || !*name) return nullptr;
  return std::fopen(name, mode);
}

int IOReadOneCHAR(FILE* file, int ourCode, int fileCode, char* value) {
  return ReadNumber<1>(file, ourCode, fileCode, value);
}
int IOReadOneBYTE(FILE* file, int ourCode, int fileCode, unsigned char* value) {
  return ReadNumber<1>(file, ourCode, fileCode, value);
}
int IOReadOneSHORT2(FILE* file, int ourCode, int fileCode, int16_t* value) {
  return ReadNumber<2>(file, ourCode, fileCode, value);
}
int IOReadOneSHORT2(FILE* file, int ourCode, int fileCode, uint16_t* value) {
  return ReadNumber<2>(file, ourCode, fileCode, value);
}
int IOReadOneLONG4(FILE* file, int ourCode, int fileCode, int32_t* value) {
  return ReadNumber<4>(file, ourCode, fileCode, value);
}
int IOReadOneLONG4(FILE* file, int ourCode, int fileCode, uint32_t* value) {
  return ReadNumber<4>(file, ourCode, fileCode, value);
}
int IOReadOneFLOAT4(FILE* file, int ourCode, int fileCode, float* value) {
  static_assert(sizeof(float) == 4, "IEEE single expected");
  return ReadNumber<4>(file, ourCode, fileCode, value);
}
int IOReadOneFLOAT8(FILE* file, int ourCode, int fileCode, double* value) {
  static_assert(sizeof(double) == 8, "IEEE double expected");
  return ReadNumber<8>(file, ourCode, fileCode, value);
}

int IOReadSTRING(FILE* file, int ourCode, int fileCode, char* dest, long length) {
  if (!file || !KnownCode(ourCode) || !KnownCode(fileCode) || length < 0) return 0;
  // An empty text succeeds even with a null buffer, but the file and codes must still be valid.
  if (length == 0) return 1;
  if (!dest) return 0;
  return std::fread(dest, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length) ? 1 : 0;
}

int IOWriteOneCHAR(FILE* file, int ourCode, int fileCode, char value) {
  return WriteNumber<1>(file, ourCode, fileCode, &value);
}
int IOWriteOneBYTE(FILE* file, int ourCode, int fileCode, unsigned char value) {
  return WriteNumber<1>(file, ourCode, fileCode, &value);
}
int IOWriteOneSHORT2(FILE* file, int ourCode, int fileCode, int16_t value) {
  return WriteNumber<2>(file, ourCode, fileCode, &value);
}
int IOWriteOneLONG4(FILE* file, int ourCode, int fileCode, int32_t value) {
  return WriteNumber<4>(file, ourCode, fileCode, &value);
}
int IOWriteOneFLOAT4(FILE* file, int ourCode, int fileCode, float value) {
  return WriteNumber<4>(file, ourCode, fileCode, &value);
}
int IOWriteOneFLOAT8(FILE* file, int ourCode, int fileCode, double value) {
  return WriteNumber<8>(file, ourCode, fileCode, &value);
}

int IOWriteSTRING(FILE* file, int ourCode, int fileCode, const char* text, long length) {
  if (!file || !KnownCode(ourCode) || !KnownCode(fileCode) || length < 0) return 0;
  if (length == 0) return 1;
  if (!text) return 0;
  return std::fwrite(text, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length) ? 1 : 0;
}

// Turns fseek's 0 for success into 1. On a stream opened for update, C requires a positioning call
// or a flush between a write and a following read.
int IOSeek(FILE* file, long offset, int origin) {
  if (!file) return 0;
  return std::fseek(file, offset, origin) == 0 ? 1 : 0;
}

long IOTell(FILE* file) {
  if (!file) return -1;
  return std::ftell(file);
}
