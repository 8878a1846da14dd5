#include "shell/prefs.h"
#include "engine/common/common.h"
#include <cstring>

namespace {
// Bytes between the stream's position and its end; -1 when unknown.
long BytesLeft(FILE* f) {
    long here = IOTell(f);
    if (here < 0 || !IOSeek(f, 0, SEEK_END)) return -1;
    long end = IOTell(f);
    if (!IOSeek(f, here, SEEK_SET) || end < here) return -1;
    return end - here;
}

// One size-prefixed block: the data that fits goes to dest (capacity bytes), the rest is skipped.
// The length word in memory keeps the engine's value.
bool ReadBlock(FILE* f, unsigned char* dest, long capacity) {
    int16_t length = 0;
    if (!IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &length)) return false;
    // The length counts its own two bytes; one that the rest of the file cannot hold is damage.
    long data = static_cast<long>(length) - 2;
    long left = BytesLeft(f);
    if (data < 0 || left < 0 || data > left) return false;
    long kept = data < capacity ? data : capacity;
    if (kept > 0 && !IOReadSTRING(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, reinterpret_cast<char*>(dest), kept))
        return false;
    return data == kept || IOSeek(f, data - kept, SEEK_CUR);
}

// A counted array of fixed-size records, kept in engine memory.
bool ReadRecords(FILE* f, int32_t& count, unsigned char*& array, long recordSize) {
    int32_t n = 0;
    if (!IOReadOneLONG4(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &n)) return false;
    // Checked before anything is allocated: a count the file cannot hold fails the load.
    long left = BytesLeft(f);
    if (n < 0 || left < 0 || n > left / recordSize) return false;
    size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(recordSize);
    if (array && count < n) {
        void* grown = ZRTRealloc(array, bytes);
        if (!grown) return false;  // the old array and its count stay
        array = static_cast<unsigned char*>(grown);
    } else if (!array || count > n) {
        ZRTFree(array);
        array = nullptr;
        count = 0;
        if (n > 0) {
            array = static_cast<unsigned char*>(ZRTAlloc(bytes));
            if (!array) return false;
        }
    }
    count = n;
    if (!array || n == 0) return true;
    return IOReadSTRING(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, reinterpret_cast<char*>(array),
                        static_cast<long>(bytes)) != 0;
}
}  // namespace

int LoadPreferencesFrom(const char* path, PrefMem* prefs) {
    if (!prefs) return 0;
    FILE* f = ZRT_FOPEN(path, "rb");
    if (!f) return 0;
    int32_t version = 0;
    bool ok = IOReadOneLONG4(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, &version) && version == NV_PREF_FILE_VERSION &&
              ReadHDHValFromFile(f, prefs->paramBlock) != 0 &&
              ReadBlock(f, prefs->block1, sizeof prefs->block1) &&
              ReadBlock(f, prefs->block2, sizeof prefs->block2) &&
              ReadBlock(f, reinterpret_cast<unsigned char*>(&prefs->lastOpenType), 34) &&
              ReadRecords(f, prefs->count312, prefs->records312, NV_PREF_RECORD1_SIZE) &&
              ReadRecords(f, prefs->count470, prefs->records470, NV_PREF_RECORD2_SIZE);
    std::fclose(f);
    return ok ? 1 : 0;
}

int LoadPreferences() {
    NVTraceCall("LoadPreferences");
    return LoadPreferencesFrom(GetPreferenceFile(), gPrefs);
}

int CheckSystemConfig() {
    NVTraceCall("CheckSystemConfig");
    return 1;
}
