// The contour and bleed dialog's preview: a grey ring standing for the artwork, in the frame (client
// pixels), grown when the bleed is on, and the contour in dark grey around it (kind 0 around the
// outside, 1 around the hole too, 2 a box), further out when it has a distance.
#pragma once
#include <windows.h>

void DrawContourPreview(HDC dc, const RECT& frame, short kind, bool offset, bool bleed);
