#include "engine/common/prefs.h"
#include "engine/common/calltrace.h"
#include "engine/common/binio.h"
#include "engine/common/files.h"
#include "engine/common/docdefaults.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>

namespace {
PrefMem* gPrefMem = nullptr;
char gPrefFile[MAX_PATH] = "";
std::string gPrefFileOverride;

constexpr int L = IO_CODE_OURS;
constexpr int F = IO_CODE_LITTLE_ENDIAN;

// Section byte counts above this are taken as damage.
constexpr int32_t kMaxSectionBytes = 1 << 20;

struct BlockRef {
    short* size;
    unsigned char* data;
    int capacity;  // data bytes the block holds in memory
};

BlockRef Block(PrefMem* p, int i) {
    switch (i) {
    case 0: return {&p->block1Size, p->block1, NV_PREFS_BLOCK1_BYTES - 2};
    case 1: return {&p->block2Size, p->block2, NV_PREFS_BLOCK2_BYTES - 2};
    default: return {&p->block3Size, reinterpret_cast<unsigned char*>(&p->lastOpenType), NV_PREFS_BLOCK3_BYTES - 2};
    }
}

long RemainingBytes(FILE* f) {
    long here = IOTell(f);
    if (here < 0 || !IOSeek(f, 0, SEEK_END)) return -1;
    long end = IOTell(f);
    if (!IOSeek(f, here, SEEK_SET)) return -1;
    return end - here;
}

// Sizes an array for `count` records of `size` bytes as the file needs it: grows a smaller one, takes a
// new one instead of a larger one or none, keeps an equal one.
bool SizeArray(int32_t& have, unsigned char*& records, int32_t count, int size) {
    if (records && have == count) return true;
    if (records && have < count) {
        void* grown = ZRTRealloc(records, static_cast<size_t>(count) * size);
        if (!grown) return false;
        records = static_cast<unsigned char*>(grown);
    } else {
        ZRTFree(records);
        records = nullptr;
        have = 0;
        if (count > 0) {
            records = static_cast<unsigned char*>(ZRTAlloc(static_cast<size_t>(count) * size));
            if (!records) return false;
        }
    }
    have = count;
    return true;
}

bool ReadArray(FILE* f, int32_t& have, unsigned char*& records, int size) {
    int32_t count = 0;
    if (!IOReadOneLONG4(f, L, F, &count)) return false;
    long left = RemainingBytes(f);
    // A count the rest of the file cannot hold is damage: nothing is allocated for it.
    if (count < 0 || count > NV_PREFS_MAX_RECORDS || left < 0 || static_cast<long long>(count) * size > left)
        return false;
    if (!SizeArray(have, records, count, size)) return false;
    if (count == 0 || !records) return true;
    return IOReadSTRING(f, L, F, reinterpret_cast<char*>(records), static_cast<long>(count) * size) != 0;
}

bool WriteArray(FILE* f, int32_t count, const unsigned char* records, int size) {
    if (count < 0 || !records) count = 0;
    if (!IOWriteOneLONG4(f, L, F, count)) return false;
    return count == 0 ||
           IOWriteSTRING(f, L, F, reinterpret_cast<const char*>(records), static_cast<long>(count) * size) != 0;
}
}  // namespace

namespace {
constexpr double kFirstPageWidth = 24.0, kFirstPageHeight = 12.0;  // inches

// A page without a size (a file saved by an early build, or edited by hand) would make every new
// drawing ask for a page that cannot be accepted as it stands: such a page takes the first-run size.
void KeepASoundPage(unsigned char* block) {
    double w, h;
    std::memcpy(&w, block + NV_BLOCK_PAGE_WIDTH, sizeof w);
    std::memcpy(&h, block + NV_BLOCK_PAGE_HEIGHT, sizeof h);
    if (!(w > 0.0 && w < 1e6 && h > 0.0 && h < 1e6)) {
        w = kFirstPageWidth;
        h = kFirstPageHeight;
        std::memcpy(block + NV_BLOCK_PAGE_WIDTH, &w, sizeof w);
        std::memcpy(block + NV_BLOCK_PAGE_HEIGHT, &h, sizeof h);
    }
}
}  // namespace

int NVInitPrefMem(PrefMem** prefs) {
    NVTraceCall("NVInitPrefMem");
    if (!gPrefMem) gPrefMem = static_cast<PrefMem*>(ZRTAlloc(sizeof(PrefMem)));
    if (prefs) *prefs = gPrefMem;
    return gPrefMem ? 1 : 0;
}

PrefMem* NVGetPrefMem() { return gPrefMem; }

int InitPrefs(PrefMem* p) {
    NVTraceCall("InitPrefs");
    if (!p) return 0;
    ZRTFree(p->records312);
    ZRTFree(p->records470);
    std::memset(p, 0, sizeof *p);
    p->block1Size = NV_PREFS_BLOCK1_BYTES;
    p->block2Size = NV_PREFS_BLOCK2_BYTES;
    p->block3Size = NV_PREFS_BLOCK3_BYTES;
    NVBlockDefaults(p->paramBlock);
    return 1;
}

void NVDisposePrefMem() {
    NVTraceCall("NVDisposePrefMem");
    if (!gPrefMem) return;
    NVSavePreferences();
    ZRTFree(gPrefMem->records312);
    ZRTFree(gPrefMem->records470);
    ZRTFree(gPrefMem);
    gPrefMem = nullptr;
}

const char* GetPreferenceFile() {
    if (!gPrefFileOverride.empty()) return gPrefFileOverride.c_str();
    std::string path = std::string(GetWorkingPath()) + "\\norvane.prf";
    if (path.size() >= MAX_PATH) return "";
    std::memcpy(gPrefFile, path.c_str(), path.size() + 1);
    return gPrefFile;
}

void NVSetPreferenceFile(const char* path) { gPrefFileOverride = path ? path : ""; }

int ReadHDHValFromFile(FILE* f, unsigned char* block) {
    if (!f || !block) return 0;
    int32_t n = 0;
    if (!IOReadOneLONG4(f, L, F, &n)) return 0;
    if (n < 0 || n > kMaxSectionBytes) return 0;
    int32_t take = std::min<int32_t>(n, NV_PARAM_BLOCK_SIZE);
    if (take > 0 && !IOReadSTRING(f, L, F, reinterpret_cast<char*>(block), take)) return 0;
    if (n > take && !IOSeek(f, n - take, SEEK_CUR)) return 0;
    return 1;
}

int WriteHDHValToFile(FILE* f, const unsigned char* block) {
    if (!f || !block) return 0;
    return IOWriteOneLONG4(f, L, F, NV_PARAM_BLOCK_SIZE) &&
           IOWriteSTRING(f, L, F, reinterpret_cast<const char*>(block), NV_PARAM_BLOCK_SIZE);
}

int NVWritePreferenceFile(const char* path, const PrefMem* prefs) {
    if (!path || !*path || !prefs) return 0;
    // Written beside the old file first, so that a failed write cannot cost the old preferences.
    std::string temp = std::string(path) + ".new";
    FILE* f = ZRT_FOPEN(temp.c_str(), "wb");
    if (!f) return 0;
    PrefMem* p = const_cast<PrefMem*>(prefs);
    bool ok = IOWriteOneLONG4(f, L, F, NV_PREFS_VERSION) && WriteHDHValToFile(f, p->paramBlock);
    for (int i = 0; ok && i < 3; ++i) {
        BlockRef b = Block(p, i);
        // The size word counts itself; one that does not fit the block is written as the full block.
        int size = *b.size;
        if (size < 2 || size > b.capacity + 2) size = b.capacity + 2;
        ok = IOWriteOneSHORT2(f, L, F, static_cast<int16_t>(size)) &&
             IOWriteSTRING(f, L, F, reinterpret_cast<const char*>(b.data), size - 2);
    }
    ok = ok && WriteArray(f, p->count312, p->records312, NV_PREFS_RECORD1_BYTES) &&
         WriteArray(f, p->count470, p->records470, NV_PREFS_RECORD2_BYTES);
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || !::MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileA(temp.c_str());
        return 0;
    }
    return 1;
}

int NVSavePreferences() { return gPrefMem ? NVWritePreferenceFile(GetPreferenceFile(), gPrefMem) : 0; }

int NVReadPreferenceFile(const char* path, PrefMem* p) {
    if (!path || !*path || !p) return 0;
    FILE* f = ZRT_FOPEN(path, "rb");
    if (!f) return 0;
    bool ok = false;
    int32_t version = 0;
    if (IOReadOneLONG4(f, L, F, &version) && version == NV_PREFS_VERSION && ReadHDHValFromFile(f, p->paramBlock)) {
        ok = true;
        KeepASoundPage(p->paramBlock);
        for (int i = 0; ok && i < 3; ++i) {
            BlockRef b = Block(p, i);
            int16_t len = 0;
            // A length below 2 cannot count itself: the file is damaged.
            if (!IOReadOneSHORT2(f, L, F, &len) || len < 2) {
                ok = false;
                break;
            }
            int take = std::min<int>(len - 2, b.capacity);
            if (take > 0 && !IOReadSTRING(f, L, F, reinterpret_cast<char*>(b.data), take)) ok = false;
            else if (len - 2 > take && !IOSeek(f, len - 2 - take, SEEK_CUR)) ok = false;
        }
        ok = ok && ReadArray(f, p->count312, p->records312, NV_PREFS_RECORD1_BYTES) &&
             ReadArray(f, p->count470, p->records470, NV_PREFS_RECORD2_BYTES);
    }
    std::fclose(f);
    return ok ? 1 : 0;
}
