/*
 * Keeps the program's folders in static buffers, finds the settings file, cleans out temporary
 * files, runs the open dialog and allocates size-tagged memory. An empty path buffer means not
 * set: the getters then derive a path from the working folder, which itself defaults to the
 * executable's. The settings path is built on first use, and the dictionary settings are read and
 * written through it. Returned paths point into these buffers, so a later call can change the text
 * a caller still holds.
 */
#include "engine/common/files.h"
#include "engine/common/calltrace.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int gHomeDrive = 2;  // C:
char gWorkingPath[MAX_PATH] = "";
char gBordersPath[MAX_PATH] = "";
char gProfileName[MAX_PATH] = "";
char gTempFolder[MAX_PATH] = "";

// Filled once and kept; if the module path can't be had or doesn't fit, the result is empty and
// the next call tries again.
const char* ExecutableFolder() {
    static char folder[MAX_PATH] = "";
    if (!folder[0]) {
        char path[MAX_PATH];
        DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        if (n > 0 && n < MAX_PATH) {
            if (char* slash = std::strrchr(path, '\\')) *slash = '\0';
            std::snprintf(folder, sizeof folder, "%s", path);
        }
    }
    return folder;
}

// Refuses rather than truncates: 259 characters plus the terminator is the most that fits, and
// dest is untouched on failure.
bool CopyPath(char (&dest)[MAX_PATH], const std::string& value) {
    if (value.size() >= MAX_PATH) return false;
    std::memcpy(dest, value.c_str(), value.size() + 1);
    return true;
}

// The slash after a drive colon stays, since "C:" alone means that drive's current directory:
// "C:\WORK\" becomes "C:\WORK", but "C:\" is kept.
std::string WithoutTrailingSlash(const char* folder) {
    std::string s = folder ? folder : "";
    while (s.size() > 1 && (s.back() == '\\' || s.back() == '/') && s[s.size() - 2] != ':') s.pop_back();
    return s;
}
}  // namespace

int SetHomeDrive(int drive) {
    NVTraceCall("SetHomeDrive");
    if (drive < 0 || drive > 25) return 0;
    gHomeDrive = drive;
    return 1;
}

int GetHomeDrive() { return gHomeDrive; }

int NVSetDisk(int drive) {
    NVTraceCall("NVSetDisk");
    if (drive < 0 || drive > 25) return 0;
    char root[3] = {static_cast<char>('A' + drive), ':', '\0'};
    return ::SetCurrentDirectoryA(root) ? 1 : 0;
}

int SetWorkingPath(const char* folder) {
    NVTraceCall("SetWorkingPath");
    if (!folder) return 0;
    if (!CopyPath(gWorkingPath, WithoutTrailingSlash(folder))) return 0;
    // The cached settings path belongs to the old folder; emptying it makes the next
    // GetInitProfileName build a new one.
    gProfileName[0] = '\0';
    return 1;
}

const char* GetWorkingPath() { return gWorkingPath[0] ? gWorkingPath : ExecutableFolder(); }

int SetBordersPath(const char* folder) {
    NVTraceCall("SetBordersPath");
    if (!folder) return 0;
    return CopyPath(gBordersPath, WithoutTrailingSlash(folder) + "\\BORDERS") ? 1 : 0;
}

const char* GetBordersPath() {
    if (!gBordersPath[0]) CopyPath(gBordersPath, std::string(GetWorkingPath()) + "\\BORDERS");
    return gBordersPath;
}

const char* GetInitProfileName() {
    if (!gProfileName[0]) CopyPath(gProfileName, std::string(GetWorkingPath()) + "\\norvane.ini");
    return gProfileName;
}

void LoadDictionaryPaths(char* folder, char* name) {
    if (folder)
        ::GetPrivateProfileStringA("NORVANE", "DictionaryFolder", GetWorkingPath(), folder, kNVDictionaryFieldBytes,
                                   GetInitProfileName());
    if (name)
        ::GetPrivateProfileStringA("NORVANE", "Dictionary", "american", name, kNVDictionaryFieldBytes,
                                   GetInitProfileName());
}

void SaveDictionaryPaths(const char* folder, const char* name) {
    if (folder) ::WritePrivateProfileStringA("NORVANE", "DictionaryFolder", folder, GetInitProfileName());
    if (name) ::WritePrivateProfileStringA("NORVANE", "Dictionary", name, GetInitProfileName());
}

const char* NVGetTempFolder() {
    // Read each time: the folder follows TMP and TEMP as the system does.
    DWORD n = ::GetTempPathA(MAX_PATH, gTempFolder);
    // A length of MAX_PATH or more means the buffer was too small; an empty string then stands for
    // no temporary folder.
    if (n == 0 || n >= MAX_PATH) gTempFolder[0] = '\0';
    return gTempFolder;
}

int CleanUpTempFiles(const char* pattern) {
    NVTraceCall("CleanUpTempFiles");
    if (!pattern) return -1;
    const char* name = pattern;
    if (*name == '\\' || *name == '/') ++name;
    // Only one leading slash was skipped, so "\_nv*" passes as "_nv*" while "\_nv\*" is refused
    // for its second separator.
    if (!*name || std::strpbrk(name, "\\/:") || std::strstr(name, "..")) return -1;
    // Only the program's own kinds of working file: never a pattern that reaches other programs' files.
    bool ours = false;
    for (const char* prefix : {"_nv", "img", "fontmap"})
        if (_strnicmp(name, prefix, std::strlen(prefix)) == 0) ours = true;
    if (!ours) return -1;
    std::string folder = NVGetTempFolder();
    if (folder.empty()) return 0;
    if (folder.back() != '\\') folder += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((folder + name).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int deleted = 0;
    do {
        // In a do-while, continue jumps to the FindNextFileA test, so the search still moves on
        // past a folder.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (::DeleteFileA((folder + fd.cFileName).c_str())) ++deleted;
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return deleted;
}

// Each block carries its size in front, so that growth can be zero-filled.
namespace {
// alignas(8) makes the header 8 bytes in 32-bit and 64-bit builds alike, so the data after it
// keeps 8-byte alignment.
struct alignas(8) BlockHeader {
    size_t size;
};
BlockHeader* HeaderOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(const_cast<void*>(block)) - sizeof(BlockHeader));
}
}  // namespace

void* ZRTAlloc(size_t size) {
    // Keeps header plus size within 0x7FFFFFFF, so the sum below can't wrap.
    if (size > static_cast<size_t>(0x7FFFFFFF) - sizeof(BlockHeader)) return nullptr;
    auto* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
    if (!h) return nullptr;
    h->size = size;
    return h + 1;
}

// The block may move. On failure the old one stays valid and still belongs to the caller. Size 0
// doesn't free: it leaves a live block of size 0.
void* ZRTRealloc(void* block, size_t size) {
    if (!block) return ZRTAlloc(size);
    if (size > static_cast<size_t>(0x7FFFFFFF) - sizeof(BlockHeader)) return nullptr;
    BlockHeader* old = HeaderOf(block);
    size_t oldSize = old->size;
    auto* h = static_cast<BlockHeader*>(std::realloc(old, sizeof(BlockHeader) + size));
    if (!h) return nullptr;
    // Only the part past the recorded size is cleared: growing from 40 to 100 bytes zeroes bytes
    // 40 to 99.
    if (size > oldSize) std::memset(reinterpret_cast<char*>(h + 1) + oldSize, 0, size - oldSize);
    h->size = size;
    return h + 1;
}

void ZRTFree(void* block) {
    if (block) std::free(HeaderOf(block));
}

size_t ZRTSize(const void* block) { return block ? HeaderOf(block)->size : 0; }

int GetATempFileName(char* out) {
    if (!out) return 0;
    out[0] = '\0';
    const char* folder = NVGetTempFolder();
    if (!folder[0] || !::GetTempFileNameA(folder, "_nv", 0, out)) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int OpenVRPDoc(char* path, int filterIndex, const char* filter, HWND owner) {
    if (!path || !filter) return 0;
    // The dialog takes its entries separated by NULs.
    std::string entries(filter);
    for (char& c : entries)
        if (c == '|') c = '\0';
    // With the NUL that c_str adds, this gives the double NUL that ends the list, even when filter
    // lacks its closing bar.
    entries.push_back('\0');
    char chosen[MAX_PATH] = "";
    std::strncpy(chosen, path, MAX_PATH - 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = entries.c_str();
    ofn.nFilterIndex = filterIndex < 0 ? 1 : static_cast<DWORD>(filterIndex);
    ofn.lpstrFile = chosen;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!::GetOpenFileNameA(&ofn)) return 0;
    std::strcpy(path, chosen);
    return 1;
}
