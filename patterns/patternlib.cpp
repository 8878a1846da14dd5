/*
 * Reads, lists and changes pattern library files, opening them only for the length of one
 * operation. ReadIndex gives the entries and names, and changes are expressed as a list of records
 * that Rewrite turns into a complete working file and then copies over the library. Replacing,
 * deleting and reordering differ only in how they arrange that list before calling Rewrite.
 * Copying to another library builds its own working file in the same way, and retrieval goes
 * through the index to load one record into the pattern workspace as the temporary pattern.
 */
#include "patterns/patternlib.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "engine/common/common.h"
#include "engine/edit2/patternrec.h"
#include "engine/resources/resids.h"
#include "patterns/patternfill.h"

namespace {

// A library file open for one operation, closed whatever way the operation ends.
struct LibraryFile {
    FILE* f = nullptr;
    // A null or empty path leaves f null, just as a failed open does, so callers need to test only
    // f.
    LibraryFile(const char* path, const char* mode) : f(path && *path ? ZRT_FOPEN(path, mode) : nullptr) {}
    ~LibraryFile() { Close(); }
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;
    // Reports whether buffered data reached the disk, which a writer must know before using the
    // file. Clearing f keeps the destructor from closing it twice, and closing nothing counts as
    // success.
    bool Close() {
        bool ok = !f || std::fclose(f) == 0;
        f = nullptr;
        return ok;
    }
};

// A working file in the temporary folder, deleted when it goes.
struct WorkingFile {
    char path[MAX_PATH] = "";
    WorkingFile() { GetATempFileName(path); }
    ~WorkingFile() {
        if (path[0]) ::DeleteFileA(path);
    }
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;
};

// Shows a message whose resource text takes the file name as its one string: "C:\Lib\Basic.pat"
// appears as "Basic.pat". If the resource is missing, the bare name is shown.
void TellWithName(int id, const char* path, HWND owner) {
    char format[256] = "", text[MAX_PATH + 256];
    if (!GetResString(id, format, sizeof format)) std::strcpy(format, "%s");
    const char* name = path ? std::strrchr(path, '\\') : nullptr;
    std::snprintf(text, sizeof text, format, name ? name + 1 : path ? path : "");
    NVMessageBox(text, MB_OK | MB_ICONWARNING, owner);
}

// Reads a library's index; a missing library is created empty first when `create` is set.
bool ReadIndex(const char* path, bool create, NVPatternIndex* index) {
    // Only a failed creation is reported to the user here; a library that cannot be read just
    // gives false.
    if (create && !PatternFileExists(path) && !CreateNewPatternFile(path)) {
        TellUser(112, CurrentEnv() ? CurrentEnv()->docWindow : nullptr);
        return false;
    }
    LibraryFile f(path, "rb");
    return f.f && NVReadPatternIndex(f.f, index);
}

// Writes the library anew through a working file: the records of the library itself, in the
// order of `records`. The library is replaced only when the working file is whole.
bool Rewrite(const char* path, std::vector<NVLibraryRecord>& records) {
    WorkingFile work;
    if (!work.path[0]) return false;
    {
        LibraryFile from(path, "rb");
        LibraryFile to(work.path, "w+b");
        if (!from.f || !to.f) return false;
        // Records copied from the library need its handle, which exists only within this block. A
        // record with a make function writes itself and needs no source.
        for (NVLibraryRecord& r : records)
            if (!r.make) r.from = from.f;
        // The explicit Close matters because the destructor drops the result, and a failed last
        // flush would otherwise let a truncated file replace the library.
        if (!NVWritePatternLibrary(from.f, to.f, records) || !to.Close()) return false;
    }
    // By now the block has ended and both files are closed. The working file outlives the copy and
    // is deleted on return.
    return ::CopyFileA(work.path, path, FALSE) != 0;
}

// The source handle stays null here; Rewrite fills it in once it has opened the library.
std::vector<NVLibraryRecord> RecordsOf(const NVPatternIndex& index) {
    std::vector<NVLibraryRecord> records;
    for (const NVLibraryEntry& e : index.entries) records.push_back(NVLibraryRecord{e, nullptr, {}});
    return records;
}

void AddToList(HWND list, const char* text) {
    char cls[16] = "";
    ::GetClassNameA(list, cls, sizeof cls);
    // The two kinds of control use different messages for adding a string, so the window class
    // decides; anything but a combo box is treated as a list box.
    const bool combo = ::lstrcmpiA(cls, "ComboBox") == 0;
    ::SendMessageA(list, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace

int PatternFileExists(const char* path) {
    LibraryFile f(path, "rb");
    return f.f ? 1 : 0;
}

int CreateNewPatternFile(const char* path) {
    // This mode empties a file already at the path, so ReadIndex calls here only after
    // PatternFileExists has returned 0.
    LibraryFile f(path, "wb");
    if (!f.f) return 0;
    const bool ok = NVWriteEmptyPatternLibrary(f.f) && f.Close();
    if (!ok) ::DeleteFileA(path);
    return ok ? 1 : 0;
}

int InitializePatternLoadEnv(char* path, void* header, HGLOBAL* index, HGLOBAL* names, void* table) {
    auto* t = static_cast<NVLookupTableType*>(table);
    // The results are cleared before anything can fail, so a caller that gets 0 holds no stale
    // handles or pointers.
    if (index) *index = nullptr;
    if (names) *names = nullptr;
    if (t) *t = NVLookupTableType{0, nullptr};
    NVPatternIndex lib;
    if (!index || !names || !t || !ReadIndex(path, true, &lib)) return 0;
    if (header) {
        auto* h = static_cast<tagGENERIC_HEADERINFO*>(header);
        *h = lib.header;
        // ReadIndex has closed its file, so the stream in the copied header must not be used.
        h->stream = nullptr;
    }
    const size_t n = lib.entries.size();
    // An empty library still gets room for one entry, because a moveable block of size zero could
    // not be locked to a usable pointer.
    HGLOBAL ib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (n ? n : 1) * sizeof(NVLookupEntry));
    HGLOBAL nb = ib ? ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (n ? n : 1) * kPatternNameSlot) : nullptr;
    if (!nb) {
        if (ib) ::GlobalFree(ib);
        return 0;
    }
    auto* entries = static_cast<NVLookupEntry*>(::GlobalLock(ib));
    auto* slots = static_cast<char*>(::GlobalLock(nb));
    for (size_t i = 0; i < n; ++i) {
        entries[i] = NVLookupEntry{lib.entries[i].kind, lib.entries[i].offset, lib.entries[i].length};
        // Slots have a fixed width, so name 2 starts at byte 80. Only the characters are copied;
        // the zeroed block supplies the terminator.
        std::memcpy(slots + i * kPatternNameSlot, lib.names[i].data(), lib.names[i].size());
    }
    ::GlobalUnlock(nb);
    ::GlobalUnlock(ib);
    *index = ib;
    *names = nb;
    t->count = static_cast<unsigned short>(n);
    t->entries = entries;  // the block is moveable but kept where it is while nobody locks it again
    return 1;
}

// Entries without a name are left out, so a position in names need not match the position in the
// index. On failure names is empty and *damaged is untouched.
bool NVPatternLibraryNames(const char* path, std::vector<std::string>* names, int* damaged) {
    names->clear();
    NVPatternIndex lib;
    if (!ReadIndex(path, false, &lib)) return false;
    for (const std::string& n : lib.names)
        if (!n.empty()) names->push_back(n);
    if (damaged) *damaged = lib.damaged;
    return true;
}

void NVTellDamagedPatternLibrary(const char* path, HWND owner) { TellWithName(IDS_PATTERN_LIBRARY_DAMAGED, path, owner); }

int GetAllPatternNamesFromFile(const char* path, int listKind, HWND list0, HWND list1, HWND list2) {
    // Any other list kind selects no window; the names are then only counted.
    HWND list = listKind == 0 ? list0 : listKind == 1 ? list1 : listKind == 2 ? list2 : nullptr;
    std::vector<std::string> names;
    if (!NVPatternLibraryNames(path, &names)) return -1;
    if (list)
        for (const std::string& n : names) AddToList(list, n.c_str());
    return static_cast<int>(names.size());
}

int AppendPatternIntoFile(const char* path, const DrawingDatabase& db, int32_t pattern) {
    const PatternData* p = db.Pattern(pattern);
    return p ? NVReplacePatternInFile(path, p->name.c_str(), db, pattern) : -1;
}

int NVReplacePatternInFile(const char* path, const char* replacing, const DrawingDatabase& db, int32_t pattern) {
    const PatternData* p = db.Pattern(pattern);
    NVPatternIndex lib;
    if (!p || !replacing || !ReadIndex(path, true, &lib)) return -1;
    std::vector<NVLibraryRecord> records = RecordsOf(lib);
    NVLibraryRecord fresh;
    fresh.entry.kind = kPatternEntryKind;
    // A copy of the header lets the stream point at the working file without touching the index.
    // The lambda holds it by reference, so Rewrite must run before this function returns.
    tagGENERIC_HEADERINFO context = lib.header;
    fresh.make = [&](FILE* to) {
        context.stream = to;
        return WriteOnePatternOut(&context, db, pattern) == 1;
    };
    // The entry replaced keeps its place; another entry of the pattern's own name goes, so that a
    // name stands for one pattern.
    const int at = NVFindPatternName(lib, replacing);
    // Searched only when the pattern's name differs from the one replaced; otherwise the first
    // search already covers it.
    const int same = p->name == replacing ? -1 : NVFindPatternName(lib, p->name);
    if (at >= 0) {
        records[static_cast<size_t>(at)] = fresh;
    } else if (same >= 0) {
        records[static_cast<size_t>(same)] = fresh;
    } else {
        if (records.size() >= kMaxLibraryEntries) {
            TellWithName(IDS_PATTERN_LIBRARY_FULL, path, CurrentEnv() ? CurrentEnv()->docWindow : nullptr);
            return -1;
        }
        records.push_back(fresh);
    }
    // With entries A, B, C and A replaced by a pattern named C, at is 0 and same is 2: the new
    // record takes place 0 and the old C goes, leaving C, B. Erasing comes after the assignment
    // because it may shift the indexes.
    if (at >= 0 && same >= 0) records.erase(records.begin() + same);
    return Rewrite(path, records) ? 1 : -1;
}

int DeletePatternFromFile(const char* path, const char* name) {
    NVPatternIndex lib;
    if (!name || !ReadIndex(path, false, &lib)) return -1;
    const int at = NVFindPatternName(lib, name);
    // An unknown name returns before anything is written.
    if (at < 0) return -1;
    std::vector<NVLibraryRecord> records = RecordsOf(lib);
    records.erase(records.begin() + at);
    return Rewrite(path, records) ? 1 : -1;
}

int RetrievePatternFromFile(const char* path, const char* name, int32_t* entity) {
    NVPatternIndex lib;
    if (!name || !ReadIndex(path, false, &lib)) return 0;
    const int at = NVFindPatternName(lib, name);
    if (at < 0) return 0;
    // Discarded only once the name is found, so an unknown name keeps the previous temporary
    // pattern. A failure after this point leaves the document without one.
    DiscardTempPattern();
    LibraryFile f(path, "rb");
    if (!f.f) return 0;
    int32_t loaded = 0;
    if (!LoadOnePatternInfo(f.f, &lib.header, lib.entries[static_cast<size_t>(at)], NVPatternWorkspace(), &loaded))
        return 0;
    // The flag is set only after a complete load, since it says that the workspace holds a
    // temporary pattern.
    if (LocalEnv* env = CurrentEnv()) env->tempPattern = 1;
    if (entity) *entity = loaded;
    return 1;
}

int ReorganizePatterns(const char* path, NVLookupTableType* table, HGLOBAL) {
    // An empty table is accepted and leaves a library without patterns; a count without entries is
    // refused.
    if (!table || (table->count && !table->entries) || !PatternFileExists(path)) return 0;
    std::vector<NVLibraryRecord> records;
    for (unsigned i = 0; i < table->count; ++i) {
        const NVLookupEntry& e = table->entries[i];
        records.push_back(NVLibraryRecord{NVLibraryEntry{e.kind, e.offset, e.length}, nullptr, {}});
    }
    if (!Rewrite(path, records)) return 0;
    // Records have moved in the new file, so the table takes over their new offsets and lengths.
    // If the rewrite fails, the table keeps its old values.
    for (unsigned i = 0; i < table->count; ++i) {
        table->entries[i].offset = records[i].entry.offset;
        table->entries[i].length = records[i].entry.length;
    }
    return 1;
}

int CopyFirstNPatternFromLibrary(const char* source, const char* destination, int n) {
    // Folds the -1 for failure into 0, so this caller cannot tell a failure from a source without
    // patterns.
    const int copied = NVCopyFirstPatterns(source, destination, n, nullptr);
    return copied > 0 ? copied : 0;
}

int NVCopyFirstPatterns(const char* source, const char* destination, int n, int* damaged) {
    NVPatternIndex lib;
    if (damaged) *damaged = 0;
    if (!ReadIndex(source, false, &lib) || !destination || !*destination) return -1;
    if (damaged) *damaged = lib.damaged;
    std::vector<NVLibraryRecord> records;
    // Nameless entries do not count towards n: with names "A", "", "B" and n of 2, both A and B
    // are copied. An n of zero or less still writes a library, but with no patterns.
    for (size_t i = 0; i < lib.entries.size() && static_cast<int>(records.size()) < n; ++i)
        if (!lib.names[i].empty()) records.push_back(NVLibraryRecord{lib.entries[i], nullptr, {}});
    // The copy is made through a working file too, so a failed copy leaves no half library behind.
    WorkingFile work;
    {
        LibraryFile from(source, "rb");
        LibraryFile to(work.path, "w+b");
        if (!from.f || !to.f) return -1;
        for (NVLibraryRecord& r : records) r.from = from.f;
        if (!NVWritePatternLibrary(from.f, to.f, records) || !to.Close()) return -1;
    }
    if (!::CopyFileA(work.path, destination, FALSE)) return -1;
    return static_cast<int>(records.size());
}

int ModifyPatternInFile(const char*, const char*, void*) { return 1; }
int MovePatternDataFromDBToBuffer(int32_t, void*) { return 1; }
int MovePatternDataFromBufferToDB(const char*, void*, int32_t*) { return 1; }
