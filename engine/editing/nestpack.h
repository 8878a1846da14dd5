// Packing pieces into a rectangle: where each piece goes so that no two come closer than the
// clearance and every piece lies inside the box. Pieces keep their turn; they are only moved.
//
// By boxes every piece takes up its bounding box; by outlines it takes up what it covers, so that a
// piece may sit in the bay of another. Larger pieces go first, each to the free place that keeps the
// used part of the box smallest along the box's long side (a tall box fills from the bottom up, a
// wide one from the left, a square one from the lower left corner outwards).
//
// Standard C++ and Boost only.
#ifndef NV_ENGINE_EDITING_NESTPACK_H
#define NV_ENGINE_EDITING_NESTPACK_H

#include <vector>

#include "engine/editing/regions.h"

// How a box is filled, from its proportions.
enum NVNestFill : int { NV_NEST_FILL_TALL = 4, NV_NEST_FILL_SQUARE = 5, NV_NEST_FILL_WIDE = 6 };

struct NVNestPiece {
  NVExtent box;     // where the piece stands now
  NVRegion shape;   // what it covers, where it stands; empty: its box
};

struct NVNestPlace {
  bool placed = false;
  double dx = 0.0, dy = 0.0;  // the move that takes the piece to its place
};

struct NVNestResult {
  std::vector<NVNestPlace> places;  // one per piece, in the pieces' order
  int placedCount = 0;
  bool failed = false;  // the geometry of an outline could not be tested (nothing is placed then)
  bool AllPlaced() const { return placedCount == static_cast<int>(places.size()); }
};

NVNestResult NVNestPack(const NVExtent& target, const std::vector<NVNestPiece>& pieces, double clearance,
                        NVNestFill fill, bool byOutline);

#endif
