/*
 * Stores fill names in a small binary list file and reads them back. WriteList makes every file,
 * header first; NVCreateFillList gives it no names, and NVAppendFillToList reads the whole list,
 * adds one name and writes it all again. An append therefore needs an existing file of the same
 * kind.
 */
#include "engine/common/filllists.h"
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 8;
// Lists longer than this are taken as damaged.
constexpr size_t kMaxEntries = 100000;

bool HeaderOk(const unsigned char* h, int kind) {
    return std::memcmp(h, "NVLS", 4) == 0 && h[4] == static_cast<unsigned char>(kind) && h[5] == 0 && h[6] == 0 &&
           h[7] == 0;
}

int WriteList(const char* path, int kind, const std::vector<std::string>& names) {
    FILE* f = path && *path ? std::fopen(path, "wb") : nullptr;
    if (!f) return 0;
    const unsigned char header[kHeaderSize] = {'N', 'V', 'L', 'S', static_cast<unsigned char>(kind), 0, 0, 0};
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    for (const std::string& n : names) {
        // Low byte first, as the reader puts it together: a 20-character name is stored with
        // length bytes 14 00 hex.
        const unsigned char length[2] = {static_cast<unsigned char>(n.size()), static_cast<unsigned char>(n.size() >> 8)};
        ok = ok && std::fwrite(length, 1, 2, f) == 2 && std::fwrite(n.data(), 1, n.size(), f) == n.size();
    }
    // The file is closed even after a failed write, and a failed close counts as failure because
    // buffered data may reach the disk only then.
    return std::fclose(f) == 0 && ok ? 1 : 0;
}

}  // namespace

int NVCreateFillList(const char* path, int kind) { return WriteList(path, kind, {}); }

bool NVReadFillList(const char* path, int kind, std::vector<std::string>* names) {
    if (names) names->clear();
    FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    unsigned char header[kHeaderSize];
    bool ok = std::fread(header, 1, sizeof header, f) == sizeof header && HeaderOk(header, kind);
    for (size_t n = 0; ok && n < kMaxEntries; ++n) {
        unsigned char length[2];
        // A complete list ends here as well: ok stays true and the names read so far are kept.
        if (std::fread(length, 1, 2, f) != 2) break;
        size_t len = length[0] | (length[1] << 8);
        if (len == 0 || len > NV_FILL_NAME_MAX) break;
        char name[NV_FILL_NAME_MAX];
        if (std::fread(name, 1, len, f) != len) break;
        if (names) names->emplace_back(name, len);
    }
    std::fclose(f);
    return ok;
}

int NVAppendFillToList(const char* path, int kind, const std::string& name) {
    if (name.empty() || name.size() > NV_FILL_NAME_MAX || name.find('\0') != std::string::npos) return 0;
    std::vector<std::string> names;
    if (!NVReadFillList(path, kind, &names)) return 0;
    // A name already there counts as success and leaves the file untouched.
    for (const std::string& n : names)
        if (n == name) return 1;
    // The list is written again whole: a damaged tail is dropped rather than read into the new entry.
    names.push_back(name);
    return WriteList(path, kind, names);
}
