/*
 * Byte helpers that accept null strings and ignore the locale when lowering letters.
 */
#include "engine/common/strutil.h"

#include <cstring>

int strBelong(char c, const char* set) { return c != '\0' && set && std::strchr(set, c) ? 1 : 0; }

void StringToLowerCase(char* s) {
    for (; s && *s; ++s)
        if (*s >= 'A' && *s <= 'Z') *s = static_cast<char>(*s - 'A' + 'a');
}
