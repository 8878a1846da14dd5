// Outline helpers for renderers and hit tests: exact extents of outlines, flattening of Bézier
// segments into polylines, and point tests against them (even-odd rule for insides).
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_OUTLINE_H
#define NV_ENGINE_COMMON_OUTLINE_H

#include <vector>

#include "engine/common/entities.h"

struct NVPolyline {
  std::vector<NVPoint> points;
  bool closed = false;  // closed by its flag, or because it ends where it starts
};

// The smallest box around the outline (Bézier extrema included).
NVExtent OutlineExtent(const NVOutline& outline);
// Each subpath as a polyline whose points lie within tolerance of the curves.
std::vector<NVPolyline> FlattenOutline(const NVOutline& outline, double tolerance);
// Inside by the even-odd rule over the closed polylines (holes are subpaths inside others).
bool PointInPolylines(const std::vector<NVPolyline>& lines, double x, double y);
// Shortest distance from the point to any edge.
double DistanceToPolylines(const std::vector<NVPolyline>& lines, double x, double y);

#endif
