// The Text menus' sizes and check marks.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/resources/cmdids.h"

// Size menu items: identifier CMD_SIZE_FIRST + the size in points.
// The text size (drawing units: inches) of a Size menu item; 0 for another identifier.
double DecodeFontSize(int menuId);

// Check marks of the current document's text style: the Size item of its size, the Font item of its
// family, the justification command (CMD_CHANGELEFTJUSTIFY, CMD_CHANGECENTERJUSTIFY,
// CMD_CHANGERIGHTJUSTIFY).
void UpdateFontSizeCheckMark();
void UpdateFontCheckMark();
void UpdateJustifyCheckMark();
