// The auto-layout dialog of the format library: the texts of a layout template filled in by the
// user over a picture of the layout.
#pragma once
#include <windows.h>

// The texts travel in one movable block: a 16-bit count n, then n slots of {16-bit length, 4096
// bytes of text with its terminator}. Lines within a text are separated by a carriage return.
enum : int { kAutoLayoutTextBytes = 4096, kAutoLayoutSlotBytes = 2 + kAutoLayoutTextBytes };

// Shows the layout's picture (the bitmap, drawn fitted) and size, lists the texts and lets the
// user rewrite each. On OK the block holds the new texts and the result is 1; 0 when cancelled or
// when the block is not a sound text block (nothing changed then).
int DoAutoLayoutParam(HWND parent, HGLOBAL* texts, HBITMAP picture, double* width, double* height);
