#include "documents/findsearch.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "documents/jobinfofile.h"

namespace {

// Folder links can lead back into a folder above (a tree of mounted drives does): the search goes
// no deeper than this and does not follow them.
constexpr int kMaxDepth = 64;

bool DosStamp(const FILETIME& written, uint16_t* date, uint16_t* time) {
    FILETIME local;
    WORD d = 0, t = 0;
    if (!::FileTimeToLocalFileTime(&written, &local) || !::FileTimeToDosDateTime(&local, &d, &t)) return false;
    *date = d;
    *time = t;
    return true;
}

bool IsDots(const char* name) { return name[0] == '.'; }

std::string Join(const std::string& folder, const char* name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

// One file: the name and date criteria first, then the job information read from the file.
void LookAt(const std::string& folder, const WIN32_FIND_DATAA& entry, const NVFindSearch& s) {
    uint16_t date = 0, time = 0;
    if (!DosStamp(entry.ftLastWriteTime, &date, &time)) return;
    if (s.criteria && !s.criteria->AcceptsFile(entry.cFileName, date, time)) return;
    const std::string path = Join(folder, entry.cFileName);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    unsigned char block[kJobInfoBlockBytes];
    long offset = 0;
    bool listed = ReadJobInfoFromFile(f, block, &offset) == 1 && (!s.criteria || s.criteria->AcceptsJobInfo(block));
    std::fclose(f);
    if (listed && s.found) s.found(NVFindResult{entry.cFileName, folder, date, time});
}

bool Search(const std::string& folder, const NVFindSearch& s, int depth) {
    const std::string pattern = Join(folder, "*.*");
    std::vector<std::string> subFolders;
    WIN32_FIND_DATAA entry;
    HANDLE h = ::FindFirstFileA(pattern.c_str(), &entry);
    if (h != INVALID_HANDLE_VALUE) {
        bool going = true;
        do {
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The folders a directory listing shows: not the dots, not hidden or system ones.
                if (!IsDots(entry.cFileName) &&
                    !(entry.dwFileAttributes &
                      (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_REPARSE_POINT)))
                    subFolders.push_back(entry.cFileName);
            } else {
                LookAt(folder, entry, s);
            }
            if (s.keepGoing && !s.keepGoing()) going = false;
        } while (going && ::FindNextFileA(h, &entry));
        ::FindClose(h);
        if (!going) return false;
    }
    if (!s.subFolders || depth >= kMaxDepth) return true;
    for (const std::string& name : subFolders) {
        const std::string sub = Join(folder, name.c_str());
        if (sub.size() >= MAX_PATH) continue;
        if (!Search(sub, s, depth + 1)) return false;
        if (s.keepGoing && !s.keepGoing()) return false;
    }
    return true;
}

}  // namespace

bool NVSearchFolder(const std::string& folder, const NVFindSearch& search) {
    std::string start = folder;
    // "C:\" keeps its backslash; "C:\drawings\" loses it.
    while (start.size() > 3 && start.back() == '\\') start.pop_back();
    return Search(start, search, 0);
}

bool NVFileDosDateTime(const std::string& path, uint16_t* date, uint16_t* time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!date || !time || !::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    return DosStamp(data.ftLastWriteTime, date, time);
}
