// The plane geometry that the drawing database, the renderer, the transforms and the file readers
// share: pi, the bound every stored coordinate keeps to, clipping to a box, and arcs as cubic Bézier
// pieces. One implementation of each, here.
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_GEOMETRY_H
#define NV_ENGINE_COMMON_GEOMETRY_H

#include <numbers>
#include <vector>

#include "engine/common/entities.h"

constexpr double NV_PI = std::numbers::pi;

// The largest coordinate a drawing holds, in drawing units (inches), either way from the origin. The
// native script reader refuses a file beyond it, so the transforms and the foreign readers keep every
// point they store within it, and a drawing that was stored can always be saved and read back. It
// lies well inside the empty extent's start (4e8).
constexpr double NV_MAX_COORDINATE = 1.0e8;

// Both coordinates finite and within NV_MAX_COORDINATE.
bool NVInCoordinateRange(NVPoint p);

// The part of segment a-b inside the box (its edges included), written back into a and b; false when
// no part of it is inside.
bool NVClipSegment(NVPoint& a, NVPoint& b, const NVExtent& box);
// The closed polygon cut to the box (Sutherland-Hodgman): fewer than three points when nothing of it
// is inside.
void NVClipPolygon(std::vector<NVPoint>& polygon, const NVExtent& box);

// One cubic Bézier piece from the previous end point: controls c1 and c2, end p.
struct NVCubicPiece {
  NVPoint c1, c2, p;
};
// The elliptic arc c + u cos t + v sin t for t from t0 to t1 (radians; either direction), as cubic
// pieces of at most a quarter turn each (at most 64). An axis-parallel ellipse has u = (rx, 0) and
// v = (0, ry).
std::vector<NVCubicPiece> NVArcToCubics(NVPoint c, NVPoint u, NVPoint v, double t0, double t1);

#endif
