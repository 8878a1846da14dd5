// The Text menus' sizes and check marks.
#pragma once
#include <windows.h>
#include <cstdint>

// Size menu items: identifier NV_SIZE_MENU_FIRST + the size in points.
constexpr int NV_SIZE_MENU_FIRST = 0x2000;
constexpr int NV_SIZE_MENU_LAST = 0x23EF;
// The text size (drawing units: inches) of a Size menu item; 0 for another identifier.
double DecodeFontSize(int menuId);

// Check marks of the current document's text style: the Size item of its size, the Font item of its
// family, the justification command (1560 left, 1561 centre, 1562 right).
void UpdateFontSizeCheckMark();
void UpdateFontCheckMark();
void UpdateJustifyCheckMark();
