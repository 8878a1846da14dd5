// The speller library as the spelling check uses it: loaded for one check, its ten entry points, the
// speller's and the user dictionary's contexts, and the two dictionaries opened and closed together.
#pragma once
#include <windows.h>
#include "engine/speller/speller.h"

struct NVSpellerEntries {
    NVOpenMainDictionaryFn OpenMainDictionary;
    NVCloseMainDictionaryFn CloseMainDictionary;
    NVSetSpellerCharMapFn SetSpellerCharMap;
    NVSetSpellerAccessFn SetSpellerAccess;
    NVSpellTextBlockFn SpellTextBlock;
    NVDoCorrectionsFn DoCorrections;
    NVOpenUserDictionaryFn OpenUserDictionary;
    NVCreateUserDictionaryFn CreateUserDictionary;
    NVCloseUserDictionaryFn CloseUserDictionary;
    NVAddUserWordFn AddUserWord;
};

extern HINSTANCE hSpellInst;
extern NVSpellerEntries gSpeller;
extern NVSpellContext spContext;
extern NVUserDictContext userDictContext;

// Loads SPELL32.DLL from the program folder (never through the search path, which holds the folder
// of the last drawing opened) and takes its entry points; 1, or 0 (and nothing held) when the library
// or an entry point is missing.
int LoadSpellLib();
void FreeSpellLib();
// Opens the main dictionary folder\name.spl and the user dictionary FOLDER\NAME.DCT (made when it is
// missing), telling the user what went wrong; 0 when both are open, else the failing result. mode -1
// opens the main dictionary with access 0.
int OpenSpeller(const char* name, const char* folder, int mode);
void CloseSpeller();
// The folder the library is loaded from; null or empty: the program's own folder.
void NVSetSpellerFolder(const char* folder);
