// The distortions: each type maps the points of a box onto a bent copy of it (arches, bulges, waves,
// perspectives, ...). The box's corners may move, its middle stays where it is.
//
// Standard C++ only.
#pragma once
#include "engine/common/entities.h"

// Type 1 to NV_DISTORT_TYPES (the order of the distortion names in the resource library); strong
// bends twice as far. A type out of range leaves the point where it is, as does an empty box.
NVPoint NVDistortPoint(int type, NVPoint p, const NVExtent& box, bool strong);
