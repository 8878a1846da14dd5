// The change-colour dialog: a new colour for traced colours, picked from the drawing's colour layers,
// from the traced colours, or by hue, saturation and value in percent with three sliders.
#pragma once
#include <windows.h>
#include "engine/common/nvcolor.h"

// Runs the dialog over parent, starting from `start` (a COLORREF); the traced colours are offered in
// the second bar. 1 with the chosen colour in *result when the user pressed OK, else 0.
int DoChangeColorParam(HWND parent, tagColorInfo* colours, short count, RGBQUAD* result, COLORREF start,
                       short unitType, int decimals);
