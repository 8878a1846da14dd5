// The items of fill menus, drawn with their pictures: no fill and solid as a square in the active
// colour (hollow or filled), a pattern as its swatch. The Fill menu of the menu bar and any fill
// menu a colour bar shows draw their items through these.
#pragma once
#include <windows.h>

// The fill identifier (engine/common/patmenu.h) a menu item stands for: the Fill menu's items and
// the fill identifiers themselves; 0 for any other item.
int NVFillIdOfMenuItem(UINT itemId);
// Measures and draws an owner-drawn fill item (its item data the item's text); false for an item
// that is no fill, which is left to the caller.
bool NVMeasureFillItem(HWND owner, MEASUREITEMSTRUCT& item);
bool NVDrawFillItem(const DRAWITEMSTRUCT& item);
// Draws the picture of a fill into a rectangle: a pattern's swatch, or the square of no fill and
// solid; false for a fill that has no picture.
bool NVDrawFillPicture(HDC dc, const RECT& rect, int fillId);
