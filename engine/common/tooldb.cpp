/*
 * Reads a drawing's engraving tools from an open file and holds three process-wide values: the tag
 * counter, the File menu count and the bitmap setting. The setting stays 1 until it is read from
 * the settings file or set, and reaches that file only through WriteDDBInitSetting.
 */
#include "engine/common/tooldb.h"
#include "engine/common/binio.h"
#include "engine/common/files.h"
#include <windows.h>
#include <cstring>

namespace {
long gNextTag = 0;
int gFileMenuCount = 0;
int gUseDDB = 1;

// Copies raw bytes, so the values are right only on a little-endian machine.
bool ReadLE(FILE* f, void* out, size_t n) { return std::fread(out, 1, n, f) == n; }
}  // namespace

long GetUniqueTagID() {
    if (++gNextTag <= 0) gNextTag = 1;
    return gNextTag;
}

short CToolDatabase::loadData(FILE* file) {
    Tools.clear();
    if (!file) return NV_TOOLDB_BAD;
    char magic[4];
    int32_t count = 0;
    if (!ReadLE(file, magic, 4) || std::memcmp(magic, "NVTD", 4) != 0) return NV_TOOLDB_BAD;
    if (!ReadLE(file, &count, 4) || count < 0 || count > 1024) return NV_TOOLDB_BAD;
    for (int32_t i = 0; i < count; ++i) {
        // The 33rd byte stays zero, ending a name that fills all 32.
        char name[33] = {};
        NVEngraveTool t;
        if (!ReadLE(file, name, 32) || !ReadLE(file, &t.diameter, 8) || !ReadLE(file, &t.depth, 8)) {
            // A section cut short leaves no tools, not a partial list.
            Tools.clear();
            return NV_TOOLDB_BAD;
        }
        t.name = name;
        Tools.push_back(t);
    }
    return NV_TOOLDB_LOADED;
}

void InitFileMenuCount(int count) { gFileMenuCount = count; }
int GetFileMenuCount() { return gFileMenuCount; }

void GetNVDDBInitSetting() {
    gUseDDB = ::GetPrivateProfileIntA("NORVANE", "DDB", 1, GetInitProfileName()) != 0;
}

void WriteDDBInitSetting() {
    ::WritePrivateProfileStringA("NORVANE", "DDB", gUseDDB ? "1" : "0", GetInitProfileName());
}

int NVUseDDB() { return gUseDDB; }
void NVSetUseDDB(int on) { gUseDDB = on != 0; }
