// Drawing into dialogs: pictures of the resource library, sizes of the dialogs' own drawings, marks.
#pragma once
#include <windows.h>

// Draws bitmap `id` of the module into the rectangle: mode 1 stretches it over the rectangle, any
// other mode draws it at its own size at the rectangle's top-left corner (clipped to it). Non-zero
// when the bitmap was found and drawn.
int DisplayDialogBitMap(HINSTANCE instance, HDC dc, int id, const RECT* rect, int mode);

// Sizes a dialog draws with are given in design pixels (a screen of 96 pixels to the inch) and drawn
// in the screen's own pixels, so that a drawing keeps its size beside the dialog's controls.
int xDeviceToDlgUnit(int n);
int yDeviceToDlgUnit(int n);
// The point (x, y) of design pixels in screen pixels.
void SetDlgUnitPt(POINT* p, int x, int y);
// A small square mark centred on (x, y) in the context's pen and brush (a handle to drag).
void DrawAttentionDot(HDC dc, int x, int y);
