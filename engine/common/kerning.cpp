// The kerning table file (layout in fonts.h).
#include "engine/common/fonts.h"
#include "engine/common/binio.h"
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <windows.h>

namespace {
using PairKey = std::tuple<std::string, unsigned short, unsigned short>;
// Keyed by folded face name, first character and second character. Loading, lookup, editing and
// saving all work on this one map.
std::map<PairKey, short> gKernPairs;
// Set by each load, even one that fails, and used by SaveKerningTable as the place to write.
std::string gKernPath;

// Lower-cases the name so that "Arial" and "ARIAL" share one key; a null face becomes the empty
// name. The cast to unsigned char is needed because tolower is undefined for negative values other
// than EOF.
std::string Folded(const char* face) {
    std::string s = face ? face : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Two characters and a value, 16 bits each.
constexpr long kPairBytes = 6;
}  // namespace

int LoadKerningTable(const char* path) {
    // The old table goes first, so a load that fails leaves no pairs at all.
    FreeKerningTable();
    gKernPath = path ? path : "";
    FILE* f = ZRT_FOPEN(path, "rb");
    if (!f) return 0;
    long size = -1;
    if (IOSeek(f, 0, SEEK_END)) size = IOTell(f);
    IOSeek(f, 0, SEEK_SET);
    char magic[4];
    uint16_t version = 0, faces = 0;
    // Magic, version and face count take 4 + 2 + 2 = 8 bytes. The chain stops at the first
    // failure, and ok then keeps the loops below from running.
    bool ok = size >= 8 && IOReadSTRING(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, magic, 4) &&
              std::memcmp(magic, "NVFK", 4) == 0 &&
              IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &version) && version == 1 &&
              IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &faces);
    std::map<PairKey, short> pairs;
    for (unsigned i = 0; ok && i < faces; ++i) {
        // One byte more than is read, so a name that fills all 32 bytes is still terminated.
        char name[33] = {};
        uint32_t count = 0;
        ok = IOReadSTRING(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, name, 32) &&
             IOReadOneLONG4(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &count);
        // A count the rest of the file cannot hold is not a kerning table.
        long left = size - IOTell(f);
        // With 20 bytes left, 20 / 6 = 3 pairs fit, so a count of 4 rejects the file before any
        // pair is read.
        if (!ok || left < 0 || count > static_cast<uint32_t>(left / kPairBytes)) ok = false;
        std::string face = Folded(name);
        for (uint32_t k = 0; ok && k < count; ++k) {
            uint16_t a = 0, b = 0;
            int16_t v = 0;
            ok = IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &a) &&
                 IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &b) &&
                 IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &v);
            // A pair listed twice keeps its last value.
            if (ok) pairs[PairKey(face, a, b)] = v;
        }
    }
    std::fclose(f);
    if (!ok) return 0;
    // Pairs are gathered aside and swapped in only once the whole file has been read, so a damaged
    // file never leaves half a table.
    gKernPairs.swap(pairs);
    return 1;
}

// Gives 0 both for a pair without an entry and for one stored as 0; FindKerningTableValue tells
// the two apart.
short GetKerningTableValue(const char* faceName, unsigned short first, unsigned short second) {
    auto it = gKernPairs.find(PairKey(Folded(faceName), first, second));
    return it == gKernPairs.end() ? 0 : it->second;
}

void FreeKerningTable() { gKernPairs.clear(); }

int FindKerningTableValue(const char* faceName, unsigned short first, unsigned short second, short* value) {
    auto it = gKernPairs.find(PairKey(Folded(faceName), first, second));
    if (it == gKernPairs.end()) return 0;
    if (value) *value = it->second;
    return 1;
}

// Changes the table in memory only; SaveKerningTable puts it on disk.
void SetKerningTableValue(const char* faceName, unsigned short first, unsigned short second, short value) {
    gKernPairs[PairKey(Folded(faceName), first, second)] = value;
}

int SaveKerningTable() {
    if (gKernPath.empty()) return 0;
    // Faces in the order of the table, each with its pairs; names as they are kept (folded).
    std::map<std::string, std::vector<std::pair<std::pair<uint16_t, uint16_t>, short>>> faces;
    for (const auto& [key, value] : gKernPairs)
        faces[std::get<0>(key)].push_back({{std::get<1>(key), std::get<2>(key)}, value});
    // Written beside the target and moved over it at the end, so a write that fails midway leaves
    // the previous file in place.
    std::string working = gKernPath + ".tmp";
    FILE* f = ZRT_FOPEN(working.c_str(), "wb");
    if (!f) return 0;
    bool ok = IOWriteSTRING(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, "NVFK", 4) &&
              IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, 1) &&
              IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, static_cast<uint16_t>(faces.size()));
    for (const auto& [face, pairs] : faces) {
        char name[32] = {};
        std::strncpy(name, face.c_str(), sizeof name - 1);
        ok = ok && IOWriteSTRING(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, name, 32) &&
             IOWriteOneLONG4(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, static_cast<uint32_t>(pairs.size()));
        for (const auto& p : pairs)
            ok = ok && IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, p.first.first) &&
                 IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, p.first.second) &&
                 IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, static_cast<uint16_t>(p.second));
    }
    // Closing writes out what is still buffered, so its failure counts as a failed save. It also
    // has to come before the move, while the stream would still hold the file open.
    if (std::fclose(f) != 0) ok = false;
    if (ok) ok = ::MoveFileExA(working.c_str(), gKernPath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok) ::DeleteFileA(working.c_str());
    return ok ? 1 : 0;
}
