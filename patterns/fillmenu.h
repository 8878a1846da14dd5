// The Fill menu of the menu bar: no fill, solid and the current document's pattern menu, each drawn
// with its picture; and the command its items run for the selection (CMD_APPLYFILL).
#pragma once
#include <windows.h>

// Makes the Fill popup show the current document's patterns; true when the popup is the Fill menu.
// Called as it opens.
bool NVRefreshFillMenu(HMENU popup);
