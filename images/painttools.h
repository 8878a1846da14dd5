// The pixel rules of the paint tools, apart from the mouse (their commands are in handlers.h).
#pragma once
#include "images/paintmode.h"

// One piece of a pencil stroke: from the previous pixel to the cursor's, both included. Returns the
// pixels it may have touched.
NVPaintRect NVPaintPencilSegment(NVPaintCanvas& c, int ax, int ay, int bx, int by, int width, bool ink);
// The line tool's line in ink: its end pixel is left out (with a one-pixel pen).
NVPaintRect NVPaintStraightLine(NVPaintCanvas& c, int ax, int ay, int bx, int by, int width);
// One move of the eraser: the square under the cursor cleared, and again at steps towards the
// previous cursor (dx, dy from the cursor's pixel cx, cy), so that a fast move leaves no gaps. A
// square narrower than 2 pixels both ways clears single pixels instead.
NVPaintRect NVPaintEraseAlong(NVPaintCanvas& c, const NVPaintRect& square, int dx, int dy, int cx, int cy);
