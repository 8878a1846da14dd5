// What the shape tools ask of point input besides the plain line: the rubber bands of ovals, circles
// and boxes with their Shift and option constraints, the circle through three points, the pick test
// of a point, the previous point of relative input and the oval size dialog.
//
// The rubber bands follow rubberbands.h: they draw on the current view's device context (inverting),
// their data are drawing points (inches) and the cursor is in view pixels.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "engine/common/entities.h"

// ---- rubber-band data ---------------------------------------------------------------------------

// Oval and box data: five doubles. Drag (d[4] == 0): the first point twice (x, y, x, y); the box runs
// from the first point to the cursor. Fixed size (d[4] == 1): half width and half height, two unused
// doubles; the oval is centred on the cursor. ShiftBox and OptionBox read the first two doubles only
// and also take the four-double box data of the box tool.
enum : int { NV_OVAL_DATA_DOUBLES = 5 };

// The circle band's pair record. words points at the third of three 16-bit words: words[-2] and
// words[-1] are a screen position or length, words[0] the mode:
//   -1 drag: point holds the first point, words[-2..-1] its pixel position; the circle sits in the
//      square of side max(dx, dy) that starts at the first point and grows towards the cursor.
//    1 fixed radius: point holds the radius and 0.0, words[-2] the radius in pixels; the circle is
//      centred on the cursor.
struct NVCirclePair {
    double* point;
    short* words;
};
// The circle's option record: the first point, and a 16-bit word (-1) after the pair's mode word.
struct NVCircleOption {
    double* point;
    short* word;
};
// The box band of the box tools: the box data (its first point), the corner size as a fraction of
// the shorter side (a double) and the corner style (16-bit: 0 square, 1 rounded, 2 inverted,
// 3 round ends).
struct NVRoundBoxPercent {
    double* box;
    double* fraction;
    short* style;
};
// A box of given size hanging at the cursor by one of nine anchor points: the anchor (16-bit, 1 to
// 9, see NVAnchorCentre) and the box (0, 0, width, height).
struct NVPositionBox {
    short* anchor;
    double* box;
};

// ---- rubber bands ---------------------------------------------------------------------------------

void RubOval(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubCircle0(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// Circle through the two points of the data (four doubles) and the cursor; a line through them
// while the three lie on one line.
void Rub3PtsCircle(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// Circle around the centre in the data (two doubles) through the cursor.
void RubCenterCircle(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubRoundBoxPercent(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubPositionImage(POINT* cursor, void* data, short drawSwitch, short event, short* word);

// ---- constraints ----------------------------------------------------------------------------------

// Shift: a square from the first point, its side the larger of the two distances.
void ShiftBox(double* x, double* y, void* data);
// Option: a square from the first point, its side the smaller of the two distances.
void OptionBox(double* x, double* y, void* data);
// Option of the circle drag: the point moves onto the diagonal through the first point.
void OptionCircle(double* x, double* y, void* data);

// ---- geometry -------------------------------------------------------------------------------------

// The centre of a box of half sizes (hw, hh) hung at (px, py) by anchor 1 to 9: 1 the corner at the
// smallest x and largest y, 2 smallest x and y, 3 the centre, 4 largest x and y, 5 largest x and
// smallest y, 6 the middle of the largest-y side, 7 of the smallest-y side, 8 of the smallest-x side,
// 9 of the largest-x side. Other anchors count as the centre.
void NVAnchorCentre(short anchor, double px, double py, double hw, double hh, double* cx, double* cy);

// The circle through three points: non-zero with the centre and radius, 0 when the points lie on one
// line (or two of them coincide).
int ThreePointCenter(double* cx, double* cy, double* r, double x1, double y1, double x2, double y2,
                     double x3, double y3);

// Non-zero when (x, y) lies within tolX horizontally and tolY vertically of (x0, y0); *hit gets the
// same answer.
int SelectPoint(double x, double y, double x0, double y0, int* hit, double tolX, double tolY);
// The pick distance of the current view in drawing units (a few pixels).
enum : int { NV_PICK_PIXELS = 4 };
double NVPickDistance();
// The topmost object of the current drawing under (x, y) within the pick distance, not-selectable
// ones included (the caller judges them), when the point lies in the area; 0 for none. The words are
// kept for the callers.
int32_t select_entity(double* x, double* y, const NVExtent* area, int a, int b);

// The previous point, from which the readout's relative input counts.
void SetPreviousPoint(double x, double y);
void GetPreviousPoint(double* x, double* y);

// The oval size dialog: width and height in the drawing unit, shown in the current unit. Non-zero on
// OK with both values updated (whatever numbers were typed; the caller judges them), 0 on cancel.
int GetOvalSize(HWND parent, double* width, double* height);

// ---- stars and regular polygons -------------------------------------------------------------------

// A star: inner and outer radius (inches), the angle of its first outer point (radians, counter-
// clockwise from the x axis) and its number of points; the freehand band also reads the centre and
// keeps `state` (0 before the third point of the interactive star).
struct NVStarShape {
    double inner = 0.0, outer = 0.0, angle = 0.0;
    short points = 0;
    double cx = 0.0, cy = 0.0;
    int state = 0;
};
// A regular polygon: centre-to-vertex radius, the angle of its first vertex, its number of sides; the
// freehand band also reads the centre.
struct NVPolyShape {
    double radius = 0.0, angle = 0.0;
    short sides = 0;
    double cx = 0.0, cy = 0.0;
};

// The outline points of a star, outer and inner points alternating from the first outer point (2 x
// points of them), and of a polygon (sides of them); empty when the shape has too few points.
std::vector<NVPoint> NVStarVertices(double cx, double cy, double inner, double outer, double angle, int points);
std::vector<NVPoint> NVPolyVertices(double cx, double cy, double radius, double angle, int sides);

// A star or polygon of the description's size centred on the cursor.
void RubStar(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubPoly(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// The interactive star: its outer radius is the description's, the cursor gives the inner radius (at
// most the outer one) and the turn, so that an inner point lies under the cursor; both are written back.
void RubStarFreehand(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// The interactive polygon: a vertex follows the cursor; the angle is written back.
void RubPolyFreeHand(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// Shift: the direction from the centre in the data (two doubles) goes to the nearest 15 degrees.
void ShiftAngularLine(double* x, double* y, void* data);

// Draws the shape around the pixel centre at the current view's scale, with the device context's pen
// and brush (mode is kept for the callers).
void DrawStar(HDC dc, const POINT* centre, const NVStarShape* star, int mode);
void DrawPoly(HDC dc, const POINT* centre, const NVPolyShape* poly, int mode);

// ---- boxes with corners ----------------------------------------------------------------------------

// The band of the rounded box: the box data (its first point), the corner size in pixels across and
// up (twice the corner's radius) and the style (0 square, 1 rounded, 2 inverted, 3 round
// ends: half the shorter side, whatever the corner size).
struct NVRoundBoxPixels {
    double* box;
    short* across;
    short* up;
    short* style;
};
void RubRoundBox(POINT* cursor, void* data, short drawSwitch, short event, short* word);
// A box frame of a style between pixel corners, with corners of so many pixels across and up (twice
// their radius); the device context's pen, and its brush when filled.
void NVFrameBoxStyle(HDC dc, int left, int top, int right, int bottom, int across, int up, int style);
// A frame with corners: cx and cy above 0 round them (the corner's size across and up), below 0 turn
// them inwards; 0 square.
void MyFrameRect(HDC dc, const RECT* rect, int cx, int cy);
