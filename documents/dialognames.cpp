/*
 * Joins typed names to folders and fits them with extensions by plain string work. No function
 * touches the disk or keeps state, so each result rests on its arguments alone.
 */
#include "documents/dialognames.h"

#include <cctype>

namespace {
bool IsFullPath(const std::string& n) {
    return (n.size() >= 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':') || n.rfind("\\\\", 0) == 0;
}
}  // namespace

std::string NVDialogPath(const std::string& folder, const std::string& name) {
    if (IsFullPath(name)) return name;
    if (!name.empty() && name[0] == '\\') return folder.size() >= 2 && folder[1] == ':' ? folder.substr(0, 2) + name : name;
    // Trailing backslashes go first, so that the root "C:\" and the folder "C:\jobs" both end up
    // with one separator before the name.
    std::string f = folder;
    while (!f.empty() && f.back() == '\\') f.pop_back();
    return f + "\\" + name;
}

bool NVNameHasExtension(const std::string& path) {
    // The search starts after the last backslash, so the dot in "C:\jobs.old\sign" does not count
    // as an extension.
    size_t slash = path.find_last_of('\\');
    return path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

std::string NVNameWithExtension(const std::string& path, const std::string& extension) {
    return NVNameHasExtension(path) ? path : path + extension;
}

std::string NVNameForPattern(const std::string& name, const std::string& pattern) {
    std::string p = pattern.substr(0, pattern.find(';'));
    if (!p.empty() && p[0] == '*') p.erase(0, 1);
    size_t slash = name.find_last_of('\\');
    size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + p;
}

bool NVOpenHasNoPreview(short code) { return code == 4 || (code >= 6 && code <= 12); }
bool NVSaveHasNoPreview(short code) { return code == 4 || (code >= 6 && code <= 11); }
