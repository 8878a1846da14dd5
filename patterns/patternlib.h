// Pattern libraries: creating, opening, listing, appending to, deleting from, rewriting and copying
// the library files (their layout in patterns/patternfile.h). A library is never held open: each
// operation opens it, reads it, and closes it again, and every change is written into a working
// file that is then copied over the library, so the file on disk is whole between calls and a
// change that fails leaves it as it was.
//
// Each document works on a library of its own (LocalEnv::patternFile, a working file filled when the
// document is set up). Patterns taken from a library for a sample, a preview or an edit are loaded
// into the pattern workspace (patterns/patternfill.h), never into the drawing.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/nvexport.h"
#include "patterns/patternfile.h"

class DrawingDatabase;

// The index of a library as the engine's callers keep it: count and entries in a moveable block.
struct NVLookupEntry {
    int32_t kind, offset, length;
};
struct NVLookupTableType {
    unsigned short count;
    NVLookupEntry* entries;
};
enum : int { kPatternNameSlot = 40 };  // bytes per name of the names block

// Opens and indexes a library (a missing one is created empty): the header record
// (tagGENERIC_HEADERINFO, its stream closed again), the index block and the names block (count x 40
// bytes, one terminated name per entry), both moveable and the caller's to free, and the table
// pointing into the index block. 1 on success, 0 when it cannot be created (message 112) or read.
NV_EXPORT int InitializePatternLoadEnv(char* path, void* header, HGLOBAL* index, HGLOBAL* names, void* table);
// Writes a library that holds only the header; 1, or 0 when the file cannot be made.
NV_EXPORT int CreateNewPatternFile(const char* path);
// 1 when the file can be opened for reading.
int PatternFileExists(const char* path);
// Adds the name of every pattern of the library, in index order, to a list box or combo box: list
// kind 0, 1 or 2 says which of the three windows it is. The number added, -1 when the library cannot
// be read.
NV_EXPORT int GetAllPatternNamesFromFile(const char* path, int listKind, HWND list0, HWND list1, HWND list2);
// Stores a pattern of db into the library under its name, in place of an entry of that name, else
// as the last entry. 1; -1 when the library cannot be read or written, the pattern has no name, or
// the library is full (the user is told).
int AppendPatternIntoFile(const char* path, const DrawingDatabase& db, int32_t pattern);
// Stores a pattern of db in place of the library's entry `replacing` (a pattern renamed in the
// editor keeps its place), or of the entry of its own name, else as the last entry. As
// AppendPatternIntoFile.
int NVReplacePatternInFile(const char* path, const char* replacing, const DrawingDatabase& db, int32_t pattern);
// Removes the pattern of that name: 1; -1 when the library cannot be read or written or holds no
// such name.
NV_EXPORT int DeletePatternFromFile(const char* path, const char* name);
// Loads the pattern of that name as the document's temporary pattern (discarding the one before),
// its entity in the workspace through *entity when asked. 1; 0 when the library cannot be read,
// holds no such name or the record is not whole.
NV_EXPORT int RetrievePatternFromFile(const char* path, const char* name, int32_t* entity);
// Rewrites the library to hold exactly the records of the table, in its order. 1; 0 when the library
// cannot be read or the working file made or copied over it.
int ReorganizePatterns(const char* path, NVLookupTableType* table, HGLOBAL index);
// Writes a new library holding the first n patterns of the source (the source is only read: a
// missing one gives 0 and makes nothing); the number copied, 0 when nothing could be written.
NV_EXPORT int CopyFirstNPatternFromLibrary(const char* source, const char* destination, int n);
// Entry points the engine binds by name; they change nothing and return 1.
NV_EXPORT int ModifyPatternInFile(const char* library, const char* name, void* fillInfo);
NV_EXPORT int MovePatternDataFromDBToBuffer(int32_t entity, void* fillInfo);
NV_EXPORT int MovePatternDataFromBufferToDB(const char* name, void* fillInfo, int32_t* entity);

// CopyFirstNPatternFromLibrary telling more: the number copied (0 for a library without patterns),
// -1 when the source cannot be read or the destination written; *damaged counts the source's
// entries that are not whole.
int NVCopyFirstPatterns(const char* source, const char* destination, int n, int* damaged);
// The names of a library's patterns in index order; false when it cannot be read (a missing one is
// not made). *damaged counts the entries that are not whole.
bool NVPatternLibraryNames(const char* path, std::vector<std::string>* names, int* damaged = nullptr);
// Tells the user that a library is damaged and only its whole patterns can be used.
void NVTellDamagedPatternLibrary(const char* path, HWND owner = nullptr);
