// The preference file as the program reads it at start-up (the engine writes it).
//
// Layout, little-endian: int32 version 6; the parameter-block section (the engine's format); three
// blocks, each an int16 length that counts itself and length - 2 data bytes; int32 N1 and N1
// records of 312 bytes; int32 N2 and N2 records of 470 bytes.
#pragma once
#include <cstdio>

struct PrefMem;

enum : int { NV_PREF_FILE_VERSION = 6, NV_PREF_RECORD1_SIZE = 312, NV_PREF_RECORD2_SIZE = 470 };

// Reads the engine's preference file into gPrefs. 1 when the whole file was read; 0 when it is
// missing, of another version, or any part of it cannot be read: what was read before the failure
// stays in use, the rest keeps its defaults.
int LoadPreferences();
// The same for a given file and preference memory.
int LoadPreferencesFrom(const char* path, PrefMem* prefs);
// A hook on the start-up path that accepts every configuration: 1.
int CheckSystemConfig();
