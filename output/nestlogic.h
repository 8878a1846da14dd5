// The pure rules of nesting: the shape code of a box, the range of the clearance, how a handle
// drag changes the target box, and which phase of a rubber band an event pair is.
//
// Standard C++ only.
#pragma once

// The proportion of a box: 3 wide (w > 1.6 h), 1 tall (h > 1.6 w), otherwise 2. Both tests are strict.
short NestShapeCode(double width, double height);
// The clearance kept between 0 and half the smaller side of the selection; a value within stays as
// it is, one that is no number becomes 0.
double ClampClearance(double clearance, double smallerSide);

// Handle codes of the target box: corners 1 (x1, y1), 2 (x1, y2), 3 (x2, y2), 4 (x2, y1); sides 5 x1,
// 6 x2, 7 y2, 8 y1; 10 inside.
enum : short { TB_CORNER_11 = 1, TB_CORNER_12, TB_CORNER_22, TB_CORNER_21, TB_SIDE_X1, TB_SIDE_X2, TB_SIDE_Y2,
               TB_SIDE_Y1, TB_INSIDE = 10 };
// The box after dragging handle `code` to (cx, cy), the anchor (the side or corner that stays) held:
// a corner spans from the point to the anchor, a side moves in its own direction only. The box stays
// normalised (x1 <= x2, y1 <= y2). Other codes leave it as it is.
void DragTargetBox(short code, double cx, double cy, const double anchor[2], double* p1, double* p2);

// What a rubber band is asked to do by (draw switch, event).
enum NVBandPhase { BAND_NONE, BAND_START, BAND_END, BAND_MOVE };
NVBandPhase TargetBandPhase(short drawSwitch, short event);
