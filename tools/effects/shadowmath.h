// The arithmetic of the shadow dialogs' previews and values: snapping a dragged direction to eight
// directions, keeping the sample letter in view, lengths shown in percent of the selection's height,
// the list of colours, the cast shadow's drag and the perspective sample.
//
// Standard C++ only.
#pragma once
#include <string>
#include <vector>

namespace nvshadow {

struct Pixel {
    int x = 0, y = 0;
};
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Snaps an angle (degrees) to the nearest of the eight directions 0, 45, ... 315 in place; the sector
// (0 to 7) comes back. A boundary belongs to the direction below it (22.5 snaps to 0).
void EightAngle(double* angle, short* sector);
// With Shift held: the offset made to lie exactly along its sector's direction.
void ShiftEqualise(short sector, double* dx, double* dy);
// Keeps at least 25 pixels of a box dragged from start to point inside the frame: point is pulled
// back where the box, moved by point - start, would leave less.
void KeepInView(const PixelBox& frame, Pixel start, Pixel* point, const PixelBox& box);
// i brought into 0 to n - 1 (n > 0).
int WrapIndex(int i, int n);
// A pixel coordinate of the sample letter: halves round up, then kept to 16 bits.
int LetterRound(double v);

// Lengths in percent of the selection's height: a length becomes the value a length item holds so
// that the dialog, which shows it times the unit factor, shows the percentage; and back.
double ToPercent(double length, double height, double unitFactor);
double FromPercent(double value, double height, double unitFactor);
// The height percentages are taken of: the selection's height, or its width when it has none, or an
// inch.
double PercentBase(double height, double width);

// The combo list of the drawing's colours (names in colour order): last colour first, each name
// followed by the separator, '|' unless a name holds one.
std::string ColourList(const std::vector<std::string>& names);
// The colour offered for the shadow: the active one, or its neighbour when that is the object's own.
int DefaultShadowColour(int active, int objectColour, int count);

// The cast shadow dragged by (px, py) percent of the letter's height from its start (height h0
// percent, angle a radians in 0 to 2 pi): the new height (at most 2000, never negative) and angle
// (radians, 0 to 2 pi).
void CastDrag(double a, double h0, double px, double py, double* height, double* angle);
// The angle brought into 0 to 2 pi.
double TurnInto(double a);

// The perspective sample: a rectangle of the selection's proportions whose larger half side is
// tallSide pixels when the selection is taller than wide, else wideSide pixels; and the preview's
// pixels per drawing unit. A selection of no size gives a square.
void PerspectiveSample(double height, double width, double tallSide, double wideSide, short* halfWidth,
                       short* halfHeight, double* previewScale);

}  // namespace nvshadow
