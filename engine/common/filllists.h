// The working lists of a document's gradients, stripes and patterns: one small file each (named in
// the document's environment), an 8-byte header ("NVLS", the list's kind, three zero bytes) and then
// one entry per fill: a 16-bit name length (1 to NV_FILL_NAME_MAX) and the name. A fill's name is
// in a list once. Reading treats the file as untrusted: it stops at the first entry that is not whole.
//
// Standard C++ only.
#pragma once
#include <string>
#include <vector>

enum : int {
    NV_FILL_LIST_PATTERNS = 0,
    NV_FILL_LIST_GRADIENTS = 1,
    NV_FILL_LIST_STRIPES = 2,
    NV_FILL_NAME_MAX = 64,
};

// A list without entries; 1 on success.
int NVCreateFillList(const char* path, int kind);
// The names of the list; false when the file is not such a list of that kind (a damaged entry ends
// the names read so far).
bool NVReadFillList(const char* path, int kind, std::vector<std::string>* names);
// Adds the name when the list does not hold it yet: 1 when the list holds it afterwards, 0 when the
// name cannot be kept (empty or too long) or the file is not such a list or cannot be written.
int NVAppendFillToList(const char* path, int kind, const std::string& name);
