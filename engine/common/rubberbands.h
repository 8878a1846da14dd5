// Rubber bands and constraints the engine offers to commands, for the point-input record (getcoord.h).
// Each band draws on the current view's device context, which GetCoord has set to inverting mode with a
// black pen and no brush, so that drawing the same shape twice takes it off again. Data are drawing
// points (inches); the cursor is in view pixels.
#pragma once
#include <windows.h>

// A line from the point in the data (two doubles) to the cursor.
void RubLine(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// A rectangle with slightly rounded corners from the corner in the data (two doubles) to the cursor:
// the zoom box.
void RubRoundRect(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// A small square around the cursor: where a zoom click centres the view. No data.
void RubZoom(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// Two lines across the whole view through the cursor. No data.
void RubCrossMark(POINT* cursor, void* data, short drawSwitch, short event, short* word);

// Shift constraint of a line from the point in the data (two doubles): the direction goes to the nearest
// multiple of 45 degrees, the point to its projection on that direction.
void ShiftLine(double* x, double* y, void* data);
