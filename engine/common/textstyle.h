// The text editor's character handles and the conversion of a text entity into them, and the Text
// menus' check marks.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/resources/cmdids.h"

struct StringInstance;
struct StringInfo;

// A character-information handle with room for `capacity` characters; 0 when memory is short.
int NewCharInfoHandle(StringInstance* chars, int capacity = 256);
void DisposeCharInfoHandle(StringInstance* chars);
// A text entity of the current drawing as the editor's characters (grown as needed, ended by a
// character of code 0) and its own settings; count and justification receive the number of
// characters and the text's justification. 0 when the entity is not a text or memory is short.
int ConvertToMTEFormat(int32_t entity, StringInstance* chars, StringInfo* info, short* count,
                       short* justification);

// Size menu items: identifier CMD_SIZE_FIRST + the size in points.
// The text size (drawing units: inches) of a Size menu item; 0 for another identifier.
double DecodeFontSize(int menuId);

// Check marks of the current document's text style: the Size item of its size, the Font item of its
// family, the justification command (CMD_CHANGELEFTJUSTIFY, CMD_CHANGECENTERJUSTIFY,
// CMD_CHANGERIGHTJUSTIFY).
void UpdateFontSizeCheckMark();
void UpdateFontCheckMark();
void UpdateJustifyCheckMark();
