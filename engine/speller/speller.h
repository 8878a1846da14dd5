// The speller library SPELL32.DLL as the program and the library both see it: the ten entry points
// the program takes by name, their calling convention and the records that pass between them.
// Standard C++ only.
//
// The contexts are the caller's memory, zeroed before opening; the library keeps a pointer to its own
// state in their first 32-bit word (non-zero exactly while the dictionary is open).
#pragma once
#include <cstdint>

#define NV_SPELLAPI __stdcall

inline constexpr const char kNVSpellerLibrary[] = "SPELL32.DLL";
// In the order the program takes them.
inline constexpr const char* kNVSpellerEntries[] = {
    "OpenMainDictionary", "CloseMainDictionary", "SetSpellerCharMap",    "SetSpellerAccess",    "SpellTextBlock",
    "DoCorrections",      "OpenUserDictionary",  "CreateUserDictionary", "CloseUserDictionary", "AddUserWord",
};

struct NVSpellContext {
    unsigned char bytes[120];
};
struct NVUserDictContext {
    unsigned char bytes[20];
};
static_assert(sizeof(NVSpellContext) == 120 && sizeof(NVUserDictContext) == 20);

// A request for corrections. The caller gives the array (room for maxCount pointers and the null
// after them); the library fills it with suggestions, best first, which stay valid until the next
// request or until the main dictionary is closed.
struct NVSpellCorrections {
    int32_t reserved0;
    int32_t count;      // out: how many suggestions were made
    char** list;
    int32_t reserved12;
    int32_t poolBytes;  // at most this many bytes of suggestions, each with its terminator
    int32_t maxCount;   // at most this many suggestions
};

// Results of SpellTextBlock.
enum : short { NV_SPELL_CORRECT = 0, NV_SPELL_MISSPELLED = 8 };
// Results of the dictionary calls (an other value is shown as an error number).
enum : int {
    NV_DICT_OPENED = 0,
    NV_DICT_NOT_FOUND = 1,
    NV_DICT_DAMAGED = 2,
    NV_DICT_UNREADABLE = 3,
    NV_DICT_EXISTS = 4,       // a user dictionary is not made over a file that is there already
    NV_DICT_NOT_WRITTEN = 5,
    NV_DICT_BAD_WORD = 6,
    NV_DICT_NOT_OPEN = 7,
    NV_DICT_FULL = 8,
    NV_DICT_NO_MEMORY = 22,
};

typedef int(NV_SPELLAPI* NVOpenMainDictionaryFn)(NVSpellContext* context, const char* path, int access);
typedef void(NV_SPELLAPI* NVCloseMainDictionaryFn)(NVSpellContext* context);
typedef void(NV_SPELLAPI* NVSetSpellerCharMapFn)(NVSpellContext* context, const unsigned char* map);
typedef void(NV_SPELLAPI* NVSetSpellerAccessFn)(NVSpellContext* context, int access);
// The first word of text[0, length) that is in neither dictionary: its offset and length (without
// the punctuation around it). extra receives 0. The user context may be closed (first word 0).
typedef short(NV_SPELLAPI* NVSpellTextBlockFn)(NVSpellContext* context, const char* text, int32_t length,
                                                int32_t* offset, int32_t* wordLength, int32_t* extra,
                                                NVUserDictContext* user);
typedef int(NV_SPELLAPI* NVDoCorrectionsFn)(NVSpellContext* context, const char* word, NVSpellCorrections* request,
                                            NVUserDictContext* user);
typedef int(NV_SPELLAPI* NVOpenUserDictionaryFn)(NVUserDictContext* user, const char* path, const unsigned char* map);
typedef int(NV_SPELLAPI* NVCreateUserDictionaryFn)(NVUserDictContext* user, const char* path, int flags,
                                                   const unsigned char* map);
typedef void(NV_SPELLAPI* NVCloseUserDictionaryFn)(NVUserDictContext* user);
// Adds a word and writes the user dictionary at once; 0 when it is kept.
typedef short(NV_SPELLAPI* NVAddUserWordFn)(NVUserDictContext* user, const char* word, int a, int b, int c);
