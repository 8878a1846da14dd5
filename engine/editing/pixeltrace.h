// Tracing an indexed image into outlines: every 4-connected region of one colour index becomes one
// outer ring with the rings of its holes, along the pixel edges, straight runs joined into single
// edges and, with a tolerance, steps within it smoothed away.
//
// Standard C++ only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/common/entities.h"

struct NVTracedRegion {
    int colourIndex = 0;
    // rings[0] the outline, the rest its holes; points in pixel units, x to the right and y down
    // from the image's top left corner, each ring closed (its last point is not repeated).
    std::vector<std::vector<NVPoint>> rings;
    long pixels = 0;  // the region's area in pixels
};

// The regions of the listed colour indexes in an image of w by h indexes (row 0 at the top), in the
// order of the list and, within one colour, of their first pixel row by row. tolerance is in pixels
// (0 keeps the pixel edges exactly).
std::vector<NVTracedRegion> NVTraceIndexedRegions(const uint8_t* indexes, int w, int h,
                                                  const std::vector<int>& colours, double tolerance);

// The signed area of a ring (positive for an outline as traced, negative for a hole).
double NVRingArea(const std::vector<NVPoint>& ring);
