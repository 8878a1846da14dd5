// The pattern library entry start-up hands to the format library before the library code is built.
#include "patterns/patternlib.h"

int InitializePatternLoadEnv(char*, void*, HGLOBAL* index, HGLOBAL* names, void** table) {
    if (index) *index = nullptr;
    if (names) *names = nullptr;
    if (table) *table = nullptr;
    return 0;
}
