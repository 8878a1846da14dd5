// The engraving tool database of a drawing, and the engine's odds and ends the shell hands over:
// the File menu's own item count and the display setting kept in the settings file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A new tag for an engine object; never 0.
long GetUniqueTagID();

enum : short { NV_TOOLDB_LOADED = 10, NV_TOOLDB_BAD = -1 };

// One engraving tool: its name, diameter (drawing units) and the pass depth.
struct NVEngraveTool {
    std::string name;
    double diameter = 0;
    double depth = 0;
};

// The engraving section: "NVTD", an int32 count (0 to 1024), then per tool a 32-byte name (NUL
// padded), two little-endian doubles (diameter, depth).
class CToolDatabase {
public:
    explicit CToolDatabase(long tag) : Tag(tag) {}
    // Reads the section at the file's position; NV_TOOLDB_LOADED when it was read whole.
    short loadData(FILE* file);
    void clearAll() { Tools.clear(); }
    long Tag;
    std::vector<NVEngraveTool> Tools;
};

// Told the File menu's own item count at start-up.
void InitFileMenuCount(int count);
int GetFileMenuCount();

// The engine's display setting (device-dependent bitmaps for off-screen images, key "DDB" of the
// settings file, default 1): read once at start-up and written back when the frame goes.
void GetNVDDBInitSetting();
void WriteDDBInitSetting();
int NVUseDDB();
void NVSetUseDDB(int on);
