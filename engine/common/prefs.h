// The preference memory and the preference file.
//
// The preference memory (PrefMem, records.h) holds the application-wide copy of the parameter block that
// every new document starts from, three fixed blocks (the third begins with the last file types used)
// and two record arrays of engine memory. It lives from NVInitPrefMem at start-up to NVDisposePrefMem at
// shutdown, which saves it to the preference file first.
//
// Preference file (little-endian):
//   int32   version, 6
//   the parameter-block section: int32 byte count n, then n bytes (the block is 10922 bytes)
//   three blocks, each an int16 length that counts itself followed by length - 2 data bytes
//   int32   N1, then N1 records of 312 bytes
//   int32   N2, then N2 records of 470 bytes
#pragma once
#include <cstdio>
#include "engine/common/records.h"

enum : int {
    NV_PREFS_VERSION = 6,
    NV_PREFS_RECORD1_BYTES = 312,
    NV_PREFS_RECORD2_BYTES = 470,
    NV_PREFS_BLOCK1_BYTES = 2 + 2072,
    NV_PREFS_BLOCK2_BYTES = 2 + 26,
    NV_PREFS_BLOCK3_BYTES = 2 + 34,
    // Record counts above this are taken as a damaged file.
    NV_PREFS_MAX_RECORDS = 10000,
};

// Allocates the preference memory (zeroed) and stores it in *prefs; 1 on success, 0 when the memory
// cannot be had. A second call keeps the memory it has.
int NVInitPrefMem(PrefMem** prefs);
// The preference memory, null outside its lifetime.
PrefMem* NVGetPrefMem();
// Fills the preference memory with the defaults: a zeroed parameter block, the blocks' size words,
// no file types used yet, empty record arrays. 1 on success, 0 without memory.
int InitPrefs(PrefMem* prefs);
// Saves the preference memory to the preference file, then frees it and its arrays.
void NVDisposePrefMem();

// The preference file: "norvane.prf" in the working folder.
const char* GetPreferenceFile();
// Sets another preference file (tests); null or "" goes back to the default.
void NVSetPreferenceFile(const char* path);

// The parameter-block section. Reading fills the first min(n, 10922) bytes of the block and skips the
// rest, leaving the stream after the section; 0 on a damaged count or a short read (the block then holds
// what was read). Writing writes the whole block; 0 on failure.
int ReadHDHValFromFile(FILE* file, unsigned char* block);
int WriteHDHValToFile(FILE* file, const unsigned char* block);

// Writes the whole file; 1 on success. An unwritable file leaves the old one in place.
int NVWritePreferenceFile(const char* path, const PrefMem* prefs);
int NVSavePreferences();
// Reads a preference file into the preference memory, block by block: each block fills only its data
// (the size words in memory stay), a longer block in the file is skipped, a shorter one fills only the
// start. Each record array is resized to the file's count before its records are read. 1 when the
// whole file was read; 0 when it is missing, has another version or is damaged or short: what was read
// before stays, and an array whose count the rest of the file cannot hold is left as it was.
int NVReadPreferenceFile(const char* path, PrefMem* prefs);
