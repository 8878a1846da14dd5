// The starburst and regular polygon tools: the builders that store the shapes and the previews their
// dialogs draw.
#pragma once
#include <windows.h>
#include "engine/common/shapeinput.h"

// Store the shape around the centre as one closed path in the current work list, as one undo step, and
// redraw it: 1 when stored; 0 when the description is not a shape or a store failed (nothing stays).
int BuildStarPath(double cx, double cy, const NVStarShape* star);
int BuildRegPolyPath(double cx, double cy, const NVPolyShape* poly);

// The previews of the dialogs in the frame (client pixels): the frame filled and outlined, the shape as
// large as fits and a grey line from the centre at the shape's angle. The interactive way of drawing
// (mode 0) shows a star of inner radius half the outer and no turn; the fixed size (mode 1) its own
// proportions and angle (radians).
void DrawStarPreview(HDC dc, const RECT& frame, short mode, short points, double inner, double outer, double angle);
void DrawPolyPreview(HDC dc, const RECT& frame, short mode, short sides, double angle);
