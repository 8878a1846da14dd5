// The preference file as the program reads it at start-up (the engine writes it; the layout is in
// the engine's prefs.h).
#pragma once

struct PrefMem;

// Reads the engine's preference file into gPrefs. 1 when the whole file was read; 0 when it is
// missing, of another version, or any part of it cannot be read: what was read before the failure
// stays in use, the rest keeps its defaults. A count or length that the rest of the file cannot hold
// fails the load before anything is allocated for it.
int LoadPreferences();
// The same for a given file and preference memory.
int LoadPreferencesFrom(const char* path, PrefMem* prefs);
// A hook on the start-up path that accepts every configuration: 1.
int CheckSystemConfig();
