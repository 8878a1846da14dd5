// The engine's folders, the settings file, working-file clean-up and its own memory.
#pragma once
#include <windows.h>
#include <cstddef>

// Home drive: 0 for A:, 1 for B:, ... 25 for Z:. Values outside 0..25 are refused (return 0).
int SetHomeDrive(int drive);
int GetHomeDrive();
// Makes the drive the current one; 0 when it cannot be.
int NVSetDisk(int drive);

// The program folder (working folder) and the folder of the border drawings (the working folder's
// "BORDERS"). Paths longer than MAX_PATH are refused (return 0) and the old value stays. Until set, the
// working folder is the folder of the running executable.
int SetWorkingPath(const char* folder);
const char* GetWorkingPath();
int SetBordersPath(const char* folder);
const char* GetBordersPath();

// The settings file: "norvane.ini" in the working folder. The program reads and writes it through
// GetPrivateProfileString / WritePrivateProfileString (section "NORVANE").
const char* GetInitProfileName();

// The speller's dictionaries: their folder and name (the main dictionary is folder\name.spl, the user's
// own FOLDER\NAME.DCT), from the settings file's "DictionaryFolder" and "Dictionary" keys; by default
// the program folder and "american", the dictionary that comes with the program. Each buffer holds
// kNVDictionaryFieldBytes bytes.
constexpr int kNVDictionaryFieldBytes = 256;
void LoadDictionaryPaths(char* folder, char* name);
// Keeps them in the settings file for the next start.
void SaveDictionaryPaths(const char* folder, const char* name);

// Deletes the program's working files in the temporary folder that match `pattern`: one of "\_nv*",
// "\img*" or "\fontmap" (the leading backslash may be left out). Only patterns that begin with one of
// those names are taken, and only in the temporary folder: a further path separator, a drive or ".."
// is refused. Folders are never deleted. The number of files deleted, -1 for a refused pattern.
int CleanUpTempFiles(const char* pattern);
// The temporary folder, with a trailing backslash.
const char* NVGetTempFolder();
// A new working file's name in the temporary folder (prefix "_nv", so the clean-up takes it); the
// empty file is made, so the name is the caller's. 1 with the name in out (MAX_PATH characters).
int GetATempFileName(char* out);
// The open dialog for one kind of file: filter entries "name|pattern|", the list ending with a second
// "|"; filterIndex -1 takes the first entry. The chosen path in path (MAX_PATH characters, a name there
// already is offered); 1 when the user chose a file, 0 when cancelled.
int OpenVRPDoc(char* path, int filterIndex, const char* filter, HWND owner);

// The engine's memory for its own records: zero-filled; growth through ZRTRealloc is zero-filled too.
// A null or failed allocation returns null; ZRTRealloc(nullptr, n) allocates, ZRTFree(nullptr) is fine.
void* ZRTAlloc(size_t size);
void* ZRTRealloc(void* block, size_t size);
void ZRTFree(void* block);
size_t ZRTSize(const void* block);
