// Pictures of the resource library drawn into dialogs.
#pragma once
#include <windows.h>

// Draws bitmap `id` of the module into the rectangle: mode 1 stretches it over the rectangle, any
// other mode draws it at its own size at the rectangle's top-left corner (clipped to it). Non-zero
// when the bitmap was found and drawn.
int DisplayDialogBitMap(HINSTANCE instance, HDC dc, int id, const RECT* rect, int mode);
// A size the dialogs' pictures are drawn at, given in pixels of a 96-dot-per-inch screen, in pixels of
// this screen.
int xDeviceToDlgUnit(int pixels);
