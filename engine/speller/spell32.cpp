// SPELL32.DLL: the speller the program loads by name for each check. It keeps the main dictionary's
// words and the user's own in memory while they are open; a word the user teaches is written to the
// user dictionary at once, through a working file beside it, so the file is never half written.
#include <windows.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/speller/dictfile.h"
#include "engine/speller/speller.h"
#include "engine/speller/spellcore.h"

#define NV_SPELL_EXPORT extern "C" __declspec(dllexport)

namespace {

// Larger files are not dictionaries of ours (the main one made from a language's word list is about
// 1 MB).
constexpr DWORD kMaxFileBytes = 64u << 20;

// What an open main dictionary's context points to. It lives until CloseMainDictionary or the next
// successful open on the same context.
struct MainState {
    NVWordSet words;
    unsigned char map[256] = {};
    int access = 0;
    std::vector<std::string> suggestions;  // what the last request's pointers point at
};

// The path is kept because each added word rewrites the whole file.
struct UserState {
    std::string path;
    NVWordSet words;
};

// The context's first bytes hold the state pointer, copied out with memcpy so that the byte array
// needs no alignment. A context must hold a null pointer before its first open, because opening
// deletes whatever pointer it finds there.
template <typename State, typename Context>
State* StateOf(const Context* context) {
    State* s = nullptr;
    if (context) std::memcpy(&s, context->bytes, sizeof s);
    return s;
}
// Neither frees the old state nor checks the context for null; callers do both first.
template <typename State, typename Context>
void SetState(Context* context, State* s) {
    std::memcpy(context->bytes, &s, sizeof s);
}

// The file's bytes; the dictionary result when it cannot be read.
int ReadWholeFile(const char* path, std::vector<unsigned char>* bytes) {
    HANDLE f = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        DWORD e = ::GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? NV_DICT_NOT_FOUND : NV_DICT_UNREADABLE;
    }
    int result = NV_DICT_OPENED;
    DWORD size = ::GetFileSize(f, nullptr);
    // The size is checked before the buffer is allocated, so a huge file costs no memory.
    if (size == INVALID_FILE_SIZE || size > kMaxFileBytes) {
        result = NV_DICT_DAMAGED;
    } else {
        bytes->resize(size);
        DWORD got = 0;
        // A short read counts as a failure. An empty file skips the read and is left to the
        // parser, which refuses anything shorter than the header.
        if (size && (!::ReadFile(f, bytes->data(), size, &got, nullptr) || got != size)) result = NV_DICT_UNREADABLE;
    }
    ::CloseHandle(f);
    return result;
}

// Adds the parser's verdict to the read result. Both parser errors, damaged and too large, come
// back as NV_DICT_DAMAGED.
int LoadWords(const char* path, NVDictKind kind, std::vector<std::string>* words) {
    if (!path || !*path) return NV_DICT_NOT_FOUND;
    std::vector<unsigned char> bytes;
    int r = ReadWholeFile(path, &bytes);
    if (r != NV_DICT_OPENED) return r;
    return NVParseDictionary(bytes.data(), bytes.size(), kind, words) == NVDictError::None ? NV_DICT_OPENED
                                                                                          : NV_DICT_DAMAGED;
}

// Writes the words through a working file in the same folder that then takes the file's place.
bool WriteUserFile(const std::string& path, const std::vector<std::string>& words) {
    std::string folder = path;
    size_t slash = folder.find_last_of("\\/");
    // A bare file name means the current folder. The working file has to be on the same volume as
    // its target, because the move below is not allowed to fall back to copying.
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    char temp[MAX_PATH];
    // With 0 as its number this call also creates the file, which reserves the name. That is why
    // the open below uses CREATE_ALWAYS and a later failure has to delete the file.
    if (!::GetTempFileNameA(folder.c_str(), "_nv", 0, temp)) return false;
    std::vector<unsigned char> bytes = NVSerializeDictionary(words, NVDictKind::User);
    HANDLE f = ::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = f != INVALID_HANDLE_VALUE;
    if (ok) {
        DWORD put = 0;
        ok = ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
        // The call stands before "&& ok" here and in the next line, so the handle is flushed and
        // closed even after a failed write. The data must be on disk and the handle closed before
        // the move, or the old file could be replaced by an incomplete one.
        ok = ::FlushFileBuffers(f) && ok;
        ok = ::CloseHandle(f) && ok;
    }
    ok = ok && ::MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) ::DeleteFileA(temp);
    return ok;
}

// Shared by opening and creating. Creating writes a dictionary with no words, just the 20-byte
// header, and then goes on with the empty list without reading the file back.
int OpenUser(NVUserDictContext* user, const char* path, bool create) {
    if (!user || !path) return NV_DICT_NOT_FOUND;
    try {
        std::vector<std::string> words;
        if (create) {
            // Never over a file that is there: a damaged user dictionary keeps the user's words.
            if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return NV_DICT_EXISTS;
            if (!WriteUserFile(path, words)) return NV_DICT_NOT_WRITTEN;
        } else {
            int r = LoadWords(path, NVDictKind::User, &words);
            if (r != NV_DICT_OPENED) return r;
        }
        // The new state is complete before the old one is deleted, so a failed open or create
        // leaves the context with the dictionary it had.
        auto* s = new UserState{path, NVWordSet(std::move(words))};
        delete StateOf<UserState>(user);
        SetState(user, s);
        return NV_DICT_OPENED;
    } catch (const std::bad_alloc&) {
        return NV_DICT_NO_MEMORY;
    }
}

}  // namespace

// Replaces the context's dictionary only after the new one has loaded; on any error the earlier
// one stays open. Running out of memory becomes a result code, as no exception may cross the C
// interface.
NV_SPELL_EXPORT int NV_SPELLAPI OpenMainDictionary(NVSpellContext* context, const char* path, int access) {
    if (!context) return NV_DICT_NOT_FOUND;
    try {
        std::vector<std::string> words;
        int r = LoadWords(path, NVDictKind::Main, &words);
        if (r != NV_DICT_OPENED) return r;
        auto* s = new MainState;
        s->words = NVWordSet(std::move(words));
        s->access = access;
        // Until SetSpellerCharMap is called, each byte maps to itself.
        for (int i = 0; i < 256; ++i) s->map[i] = static_cast<unsigned char>(i);
        delete StateOf<MainState>(context);
        SetState(context, s);
        return NV_DICT_OPENED;
    } catch (const std::bad_alloc&) {
        return NV_DICT_NO_MEMORY;
    }
}

NV_SPELL_EXPORT void NV_SPELLAPI CloseMainDictionary(NVSpellContext* context) {
    if (!context) return;
    delete StateOf<MainState>(context);
    // With the pointer cleared, a second close deletes null, and the other calls see a dictionary
    // that is not open.
    SetState<MainState>(context, nullptr);
}

// Needs an open main dictionary and reads all 256 bytes of the map. A null map leaves the present
// one in place.
NV_SPELL_EXPORT void NV_SPELLAPI SetSpellerCharMap(NVSpellContext* context, const unsigned char* map) {
    // Kept for words with letters above 127; the words the program hands over have none.
    if (MainState* s = StateOf<MainState>(context); s && map) std::memcpy(s->map, map, sizeof s->map);
}

NV_SPELL_EXPORT void NV_SPELLAPI SetSpellerAccess(NVSpellContext* context, int access) {
    if (MainState* s = StateOf<MainState>(context)) s->access = access;
}

// Reports the first misspelling, its offset counted in bytes from the start of text. offset and
// wordLength are written only when one is found, so the caller must look at the result first.
// Without an open main dictionary everything counts as correct, even when a user dictionary is
// open.
NV_SPELL_EXPORT short NV_SPELLAPI SpellTextBlock(NVSpellContext* context, const char* text, int32_t length,
                                                 int32_t* offset, int32_t* wordLength, int32_t* extra,
                                                 NVUserDictContext* user) {
    if (extra) *extra = 0;
    MainState* s = StateOf<MainState>(context);
    if (!s || !text || length <= 0) return NV_SPELL_CORRECT;
    const UserState* u = StateOf<UserState>(user);
    NVSpellFinding f;
    if (!NVFirstMisspelling(text, static_cast<size_t>(length), s->words, u ? &u->words : nullptr, &f))
        return NV_SPELL_CORRECT;
    if (offset) *offset = static_cast<int32_t>(f.offset);
    if (wordLength) *wordLength = static_cast<int32_t>(f.length);
    return NV_SPELL_MISSPELLED;
}

NV_SPELL_EXPORT int NV_SPELLAPI DoCorrections(NVSpellContext* context, const char* word, NVSpellCorrections* request,
                                              NVUserDictContext* user) {
    MainState* s = StateOf<MainState>(context);
    if (!request) return 0;
    // Count and list are reset before the other checks, so an early return still leaves the caller
    // an empty, ended list.
    request->count = 0;
    if (request->list) request->list[0] = nullptr;
    if (!s || !word || !request->list || request->maxCount <= 0 || request->poolBytes <= 0) return 0;
    const UserState* u = StateOf<UserState>(user);
    try {
        s->suggestions = NVSuggest(word, s->words, u ? &u->words : nullptr, static_cast<size_t>(request->maxCount),
                                   static_cast<size_t>(request->poolBytes));
    } catch (const std::bad_alloc&) {
        // The failed assignment left the previous request's suggestions in place; without this
        // they would be returned as the answer for this word.
        s->suggestions.clear();
    }
    // The pointers lead into the strings held by the main state. They are good until the next
    // request on this context, or until its main dictionary is closed or replaced.
    for (size_t i = 0; i < s->suggestions.size(); ++i) request->list[i] = s->suggestions[i].data();
    // There can be maxCount suggestions, so the list needs room for maxCount + 1 pointers.
    request->list[s->suggestions.size()] = nullptr;
    request->count = static_cast<int32_t>(s->suggestions.size());
    return request->count;
}

NV_SPELL_EXPORT int NV_SPELLAPI OpenUserDictionary(NVUserDictContext* user, const char* path, const unsigned char*) {
    return OpenUser(user, path, false);
}

NV_SPELL_EXPORT int NV_SPELLAPI CreateUserDictionary(NVUserDictContext* user, const char* path, int,
                                                     const unsigned char*) {
    return OpenUser(user, path, true);
}

NV_SPELL_EXPORT void NV_SPELLAPI CloseUserDictionary(NVUserDictContext* user) {
    if (!user) return;
    delete StateOf<UserState>(user);
    SetState<UserState>(user, nullptr);
}

// Adds the word to a copy, writes the copy to disk and only then puts it in place of the set in
// memory. If the write fails, memory and file still agree on the old words.
NV_SPELL_EXPORT short NV_SPELLAPI AddUserWord(NVUserDictContext* user, const char* word, int, int, int) {
    UserState* u = StateOf<UserState>(user);
    if (!u) return NV_DICT_NOT_OPEN;
    if (!word || !NVValidWord(word)) return NV_DICT_BAD_WORD;
    try {
        // This asks whether the word is accepted, not whether it is stored: with "apple" in the
        // set, "Apple" succeeds and nothing is written. It comes before the size check, so a known
        // word succeeds even when the dictionary is full.
        if (u->words.Accepts(word)) return 0;
        if (u->words.Words().size() >= kNVMaxUserWords) return NV_DICT_FULL;
        NVWordSet grown = u->words;
        grown.Add(word);
        if (!WriteUserFile(u->path, grown.Words())) return NV_DICT_NOT_WRITTEN;
        u->words = std::move(grown);
        return 0;
    } catch (const std::bad_alloc&) {
        return NV_DICT_NO_MEMORY;
    }
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
