// The case commands' work on one text: its characters by a case mode (textcase.h), and a stored text
// changed and stored again.
#pragma once
#include "engine/common/common.h"

// Changes the case of every character before the 0 code; 0 for an empty text, else 1. The settings
// are not used.
int MTEModifyCase(CharInfo* chars, StringInfo* info, short mode);
// The case changed, the pair kerning filled in and the text stored into the list; the store's result
// (0 for an empty text) and the new entity (0 unless one was made).
int _MTEModifyCaseAttrs(StringInfo* info, StringInstance* chars, unsigned long list, short mode,
                        unsigned long* newEntity);
// The same for a text entity: opened, changed and stored again in its own list (the old one stays for
// the caller to remove). 0 when it cannot be opened.
int MTEModifyCaseAttrs(unsigned long entity, unsigned long* newEntity, short mode);
