// Measuring outlines on the current document's drawing. Standard C++ only.
#pragma once
#include <cstdint>

// Length in drawing units (inches) of the outline of an entity (a path, or the path a shape or
// text converts into), curves included; closed subpaths count their closing side. Measures
// without storing anything, so it leaves the drawing and its undo steps alone. -1 when the
// entity has no outline.
double SplineDistance(int32_t entity);
// True when the drawing layer holds no objects.
bool IsLayerEmptyByPtr(int32_t layer);
