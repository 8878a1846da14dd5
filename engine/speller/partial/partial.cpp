// A speller library for the tests that lacks one entry point (AddUserWord): the program must find
// spelling unavailable with it. Its other entry points do nothing.
#include <windows.h>
#include "engine/speller/speller.h"

#define NV_SPELL_EXPORT extern "C" __declspec(dllexport)
NV_SPELL_EXPORT int NV_SPELLAPI OpenMainDictionary(NVSpellContext*, const char*, int) { return NV_DICT_NOT_FOUND; }
NV_SPELL_EXPORT void NV_SPELLAPI CloseMainDictionary(NVSpellContext*) {}
NV_SPELL_EXPORT void NV_SPELLAPI SetSpellerCharMap(NVSpellContext*, const unsigned char*) {}
NV_SPELL_EXPORT void NV_SPELLAPI SetSpellerAccess(NVSpellContext*, int) {}
NV_SPELL_EXPORT short NV_SPELLAPI SpellTextBlock(NVSpellContext*, const char*, int32_t, int32_t*, int32_t*, int32_t*,
                                                 NVUserDictContext*) { return NV_SPELL_CORRECT; }
NV_SPELL_EXPORT int NV_SPELLAPI DoCorrections(NVSpellContext*, const char*, NVSpellCorrections*, NVUserDictContext*) { return 0; }
NV_SPELL_EXPORT int NV_SPELLAPI OpenUserDictionary(NVUserDictContext*, const char*, const unsigned char*) { return 1; }
NV_SPELL_EXPORT int NV_SPELLAPI CreateUserDictionary(NVUserDictContext*, const char*, int, const unsigned char*) { return 1; }
NV_SPELL_EXPORT void NV_SPELLAPI CloseUserDictionary(NVUserDictContext*) {}
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
