// The estimate price database: groups of price types, each with its price items.
//
// One binary file in the estimate folder, written by the database editor program and only read
// here. It is loaded whole each time the estimate sheet opens and freed when the sheet closes.
#ifndef NV_ESTIMATE_ESTDATABASE_H
#define NV_ESTIMATE_ESTDATABASE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum : int {
  EST_NAME_SIZE = 32,          // group, type and item names, terminating zero included
  EST_UNIT_CODE_SIZE = 16,     // unit codes
  EST_PASSWORD_SIZE = 32,
  EST_LEADING_TEXT_SIZE = 512,
  EST_PATH_SIZE = 512,         // room for any estimate file path: folder of a 259-character program path
  EST_FILE_NAME_SIZE = 80,     // file names from resource strings, at most 79 characters
};

// The folder separator of the host: the program runs on Windows; tests also run on the build host.
#ifdef _WIN32
constexpr char kEstPathSep = '\\';
#else
constexpr char kEstPathSep = '/';
#endif

// Also the shape of the buffers into which callers receive a chosen item; copied whole.
struct TEstItemInfo {
  char name[EST_NAME_SIZE];
  double unitCost;
  double markup;         // percent
  double minimum;        // least price of a row with a quantity
  double surchargeRate;  // percent
  char unit[EST_UNIT_CODE_SIZE];
};

struct TEstTypeInfo {
  char name[EST_NAME_SIZE];
  int16_t itemCount;
  TEstItemInfo* items;  // null when the type has no items
};

struct TEstGroupInfo {
  char name[EST_NAME_SIZE];
  int32_t typeCount;
  TEstTypeInfo* types;  // null when the group has no types
};

struct TEstDataBase {
  char password[EST_PASSWORD_SIZE];  // as stored (scrambled); wiped once it has been checked
  char areaUnitEnglish[EST_UNIT_CODE_SIZE];
  char areaUnitMetric[EST_UNIT_CODE_SIZE];
  int32_t groupCount;
  TEstGroupInfo* groups;  // null when there are no groups
};

// Roles of the groups, fixed by the lookups.
enum : int {
  EST_GROUP_BUILT_IN = 3,   // one type per built-in row name; its first item is used
  EST_GROUP_LETTERING = 4,  // one type per lettering style; item names are height thresholds
};

// The loaded database, null when none is loaded.
extern TEstDataBase* pEstDB;

// Writes the estimate folder ("ESTIMATE" in the program's folder) into buf. 1 when it fit and the
// program's path was known; otherwise 0 and an empty text.
int GetHeaderFooterDirectory(char* buf, int size);
// The database file's path: estimate folder, separator, resource string 22105. 1 when it fit.
int GetEstDataBasePath(char* buf, int size);

// Creates a new root in pEstDB and reads the database file into it: 1 read, 0 missing, damaged or
// out of memory, -1 the user did not give the file's password. The caller always calls
// ClearEstDataBase when done with it.
int16_t ReadEstDataBase();
// The same from a given file.
int16_t ReadEstDataBaseFile(const char* path);
// Frees the whole tree and sets pEstDB to null; nothing when none is loaded.
void ClearEstDataBase();

// The password prompt on a stored (scrambled) password: up to three tries; 1 when the user typed
// it, 0 otherwise. The plain copy and the typed text are wiped before it returns.
int AskEstDataBasePassword(const char* stored);
// Turns a stored password back into the typed form, in place, on at most 32 characters up to the
// first zero; returns the number of characters passed.
int UnscrambleEstPassword(char* text);
// The database editor's side of the same rule.
int ScrambleEstPassword(char* text);

// Writes a database file in the program's own layout (format code 2); the password is written as
// the tree holds it (scrambled). 1 when every write went through. The database editor's side.
int WriteEstDataBaseFile(FILE* file, const TEstDataBase& db, const char* leadingText);

// Bounded access to the tree: null when the entry does not exist.
const TEstGroupInfo* EstGroupAt(int group);
const TEstTypeInfo* EstTypeAt(const TEstGroupInfo* group, int type);
const TEstItemInfo* EstItemAt(const TEstTypeInfo* type, int item);
// The first type of a group with that name (case counts); null when none.
const TEstTypeInfo* EstFindType(int group, const char* typeName);

// How the tree's arrays are allocated (zero-filled); tests replace it to run out of memory.
extern void* (*gEstDbCalloc)(size_t count, size_t size);

#endif
