// Where the selected tiles of a panel go on the media: the walk over strips (bottom up), copies and
// tiles (left to right) that both the cut/plot preview and the cut output follow, so that a job is cut
// where the preview shows it. Strips stack across the media while they fit beside the origin, else a
// new column begins along it; ticked strips are placed in pass 1, left-out strips after them in pass 0.
//
// Standard C++ only.
#ifndef NV_ENGINE_EDIT2_TILEPLACE_H
#define NV_ENGINE_EDIT2_TILEPLACE_H

#include <functional>
#include "engine/common/cutrecords.h"

struct NVPlacementSetup {
  double mediaWidth = 0;  // usable width across the media
  double originY = 0;     // the job's origin across the media
  int copies = 1;
  bool rotate = false;
  bool useOverlap = false;
};

// The running sums of a walk, carried from panel to panel of one output unit.
struct NVPlacementSums {
  double width = 0, column = 0, stack = 0, columnStart = 0, stackTop = 0;
};

// One tile as the walk meets it.
struct NVPlacedTile {
  int strip = 0, copy = 0, tile = 0;  // tiles count from 1 at the panel's right edge
  bool drawn = false;                 // selected, and its strip's tick equals the pass
  bool firstDrawn = false;            // the first drawn tile of its strip copy (it carries the tick box)
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // its source in drawing units
  double mediaX = 0, mediaY = 0;      // where the source's lower-left corner goes (along, across)
  double across = 0;                  // the strip's across length
  double stripLength = 0;             // the strip's selected length in this pass
};

// Sizes of the layout rules.
double NVAcrossLength(const PanelInfo& p, int strip, bool useOverlap);
// The along length of tile t; the overlap is left off tile `bare` (T for the measure, 1 for placing).
double NVAlongLength(const PanelInfo& p, int strip, int t, bool useOverlap, int bare);
// The selected length of a strip in a pass: 0 unless its tick equals the pass.
double NVStripLength(const PanelInfo& p, int strip, int pass, bool useOverlap);

// Walks the panel's tiles in a pass; fn sees every tile, drawn or not, and endStrip (when given) every
// strip copy once its tiles are placed.
void NVWalkTiles(const PanelInfo& p, const NVPlacementSetup& setup, NVPlacementSums& sums, int pass,
                 const std::function<void(const NVPlacedTile&)>& fn,
                 const std::function<void(int strip, int copy)>& endStrip = nullptr);

#endif
