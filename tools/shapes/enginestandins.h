// Stand-ins for engine calls of the shape tools that are being built elsewhere (the view's partial
// redraw, drawing one element at once). Remove this file
// and enginestandins.cpp when those land; the calls keep their names and arguments.
#pragma once
#include <windows.h>
#include <cstdint>

// Redraws the box (drawing units) of the current view.
void PortRegen(double x1, double y1, double x2, double y2, int mode);
// Draws one entity of the current drawing at once in the colour given.
int DrawOneElement(int32_t entity, int mode, COLORREF colour, int flag);
