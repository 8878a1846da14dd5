/*
 * Loads the speller DLL at run time, keeps its entry points in a table and opens and closes the
 * two dictionaries through it. The calls have an order: LoadSpellLib must succeed before
 * OpenSpeller, which calls through the table without checking it, and CloseSpeller must run before
 * FreeSpellLib, which empties the table and would leave CloseSpeller nothing to call. The library
 * handle, the table and both contexts are globals, so one speller is held at a time.
 */
#include "tools/text/spelllib.h"
#include "engine/common/common.h"
#include "tools/text/spellwords.h"

#include <cstdio>
#include <cstring>

HINSTANCE hSpellInst = nullptr;
NVSpellerEntries gSpeller{};
NVSpellContext spContext{};
NVUserDictContext userDictContext{};

namespace {

char gFolder[MAX_PATH] = "";

bool LibraryPath(char* path, size_t size) {
    char folder[MAX_PATH] = "";
    if (gFolder[0]) {
        std::snprintf(folder, sizeof folder, "%s", gFolder);
    } else {
        DWORD n = ::GetModuleFileNameA(nullptr, folder, sizeof folder);
        // GetModuleFileNameA returns the buffer size when it had to cut the path, so a result that
        // fills the buffer is refused like the failure value 0.
        if (n == 0 || n >= sizeof folder) return false;
        if (char* slash = std::strrchr(folder, '\\')) *slash = '\0';
    }
    int n = std::snprintf(path, size, "%s\\%s", folder, kNVSpellerLibrary);
    return n > 0 && static_cast<size_t>(n) < size;
}

void Warn(const char* text) { NVMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

uint32_t FirstWord(const NVUserDictContext& c) {
    uint32_t w;
    std::memcpy(&w, c.bytes, sizeof w);
    return w;
}

}  // namespace

void NVSetSpellerFolder(const char* folder) { std::snprintf(gFolder, sizeof gFolder, "%s", folder ? folder : ""); }

int LoadSpellLib() {
    // Dropping a library already held keeps its handle from being overwritten and its reference
    // from leaking.
    FreeSpellLib();
    char path[MAX_PATH];
    if (!LibraryPath(path, sizeof path)) return 0;
    hSpellInst = ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!hSpellInst) return 0;
    FARPROC found[10] = {};
    static_assert(sizeof found / sizeof found[0] == sizeof kNVSpellerEntries / sizeof kNVSpellerEntries[0]);
    for (size_t i = 0; i < 10; ++i) {
        found[i] = ::GetProcAddress(hSpellInst, kNVSpellerEntries[i]);
        if (!found[i]) {
            FreeSpellLib();
            return 0;
        }
    }
    // The index ties each slot to the name at the same place in kNVSpellerEntries, so reordering
    // that table means reordering these casts. They run only once all ten names were found; the
    // table is never half filled.
    gSpeller.OpenMainDictionary = reinterpret_cast<NVOpenMainDictionaryFn>(found[0]);
    gSpeller.CloseMainDictionary = reinterpret_cast<NVCloseMainDictionaryFn>(found[1]);
    gSpeller.SetSpellerCharMap = reinterpret_cast<NVSetSpellerCharMapFn>(found[2]);
    gSpeller.SetSpellerAccess = reinterpret_cast<NVSetSpellerAccessFn>(found[3]);
    gSpeller.SpellTextBlock = reinterpret_cast<NVSpellTextBlockFn>(found[4]);
    gSpeller.DoCorrections = reinterpret_cast<NVDoCorrectionsFn>(found[5]);
    gSpeller.OpenUserDictionary = reinterpret_cast<NVOpenUserDictionaryFn>(found[6]);
    gSpeller.CreateUserDictionary = reinterpret_cast<NVCreateUserDictionaryFn>(found[7]);
    gSpeller.CloseUserDictionary = reinterpret_cast<NVCloseUserDictionaryFn>(found[8]);
    gSpeller.AddUserWord = reinterpret_cast<NVAddUserWordFn>(found[9]);
    return 1;
}

void FreeSpellLib() {
    if (hSpellInst) ::FreeLibrary(hSpellInst);
    hSpellInst = nullptr;
    gSpeller = NVSpellerEntries{};
}

int OpenSpeller(const char* name, const char* folder, int mode) {
    const int access = mode == -1 ? 0 : mode == 1 ? -1 : 1024;
    char path[MAX_PATH];
    int r = NV_DICT_NOT_FOUND;
    std::memset(&spContext, 0, sizeof spContext);
    if (NVDictionaryPath(folder, name, ".spl", false, path, sizeof path)) r = gSpeller.OpenMainDictionary(&spContext, path, access);
    if (r != NV_DICT_OPENED) {
        char text[80];
        if (r == NV_DICT_NOT_FOUND) std::snprintf(text, sizeof text, "Dictionary not found.");
        else if (r == NV_DICT_NO_MEMORY) std::snprintf(text, sizeof text, "Not enough memory available to open dictionary.");
        else std::snprintf(text, sizeof text, "Error %02d: Can't open dictionary.", r);
        Warn(text);
        return r;
    }
    gSpeller.SetSpellerCharMap(&spContext, kNVSpellerCharMap);
    std::memset(&userDictContext, 0, sizeof userDictContext);
    r = NV_DICT_NOT_FOUND;
    bool named = NVDictionaryPath(folder, name, ".dct", true, path, sizeof path);
    if (named) r = gSpeller.OpenUserDictionary(&userDictContext, path, kNVSpellerCharMap);
    // A user dictionary that will not open is created, but only if its path could be built. If
    // that fails too, the main dictionary is closed again and r still carries the result of the
    // open attempt, not of the creation.
    if (r != NV_DICT_OPENED && (!named || gSpeller.CreateUserDictionary(&userDictContext, path, 0, kNVSpellerCharMap) != NV_DICT_OPENED)) {
        std::memset(userDictContext.bytes, 0, 4);
        gSpeller.CloseMainDictionary(&spContext);
        Warn("Warning: Cannot create user dictionary.");
        return r;
    }
    return 0;
}

void CloseSpeller() {
    if (gSpeller.CloseMainDictionary) gSpeller.CloseMainDictionary(&spContext);
    // The first four bytes of the context tell whether a user dictionary is open; clearing them
    // afterwards keeps a second call from closing it again.
    if (FirstWord(userDictContext) && gSpeller.CloseUserDictionary) gSpeller.CloseUserDictionary(&userDictContext);
    std::memset(userDictContext.bytes, 0, 4);
}
