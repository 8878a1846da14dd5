/*
 * Lays the strips of a panel out along the media and hands each tile, with its source box and its
 * media position, to a callback. NVAcrossLength, NVAlongLength and NVStripLength give the sizes
 * with margin and overlap; NVWalkTiles combines them with the running sums in NVPlacementSums. The
 * sums are read and changed, so panels of one output unit have to be walked one after another with
 * the same object. After a walk the last column is still in column and not yet in columnStart, so
 * the length used along the media is columnStart plus column.
 */
#include "engine/edit2/tileplace.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTol = 1e-8;
bool Zero(double v) { return std::fabs(v) <= kTol; }
// The tolerance lets a strip that fills the remaining width exactly still count as fitting,
// despite rounding in the sums.
bool Greater(double a, double b) { return a - b > kTol; }
double Max(double a, double b) { return a > b ? a : b; }
}  // namespace

double NVAcrossLength(const PanelInfo& p, int strip, bool useOverlap) {
  double a = StripHeight(p, strip) + p.tileMargin;
  // The overlap reaches down into the strip below, so the bottom strip, which has the highest
  // index, gets none.
  if (useOverlap && strip != p.stripCount - 1) a += p.overlap;
  return a;
}

double NVAlongLength(const PanelInfo& p, int strip, int t, bool useOverlap, int bare) {
  double a = TileWidth(p, strip, t);
  // Tile 1 ends the strip, so it alone carries the margin. With width 100, margin 2, overlap 5 and
  // bare 1, tile 1 is 102 long and tile 2 is 105.
  if (t == 1) a += p.tileMargin;
  if (useOverlap && t != bare) a += p.overlap;
  return a;
}

double NVStripLength(const PanelInfo& p, int strip, int pass, bool useOverlap) {
  PanelGridView g = GridOf(p);
  if (g.Tick(strip) != pass) return 0;
  int tiles = g.TileCount(strip);
  // Here the overlap is left off the leftmost tile, while placing leaves it off tile 1. With all
  // tiles selected both agree: three tiles of 100 with overlap 5 give 310 either way. The margin
  // is not included; the walk adds it.
  double l = g.TileSelected(strip, tiles) ? TileWidth(p, strip, tiles) : 0;
  for (int t = 1; t < tiles; ++t)
    if (g.TileSelected(strip, t)) l += TileWidth(p, strip, t) + (useOverlap ? p.overlap : 0);
  return l;
}

void NVWalkTiles(const PanelInfo& p, const NVPlacementSetup& setup, NVPlacementSums& s, int pass,
                 const std::function<void(const NVPlacedTile&)>& fn,
                 const std::function<void(int, int)>& endStrip) {
  PanelGridView g = GridOf(p);
  const double tm = p.tileMargin;
  const double bottom = p.centerY - p.halfHeight, left = p.centerX - p.halfWidth;
  const int strips = std::clamp<int>(p.stripCount, 1, NV_GRID_ROWS);
  double stripTop = bottom;
  for (int strip = strips - 1; strip >= 0; --strip) {
    // Added before use, so stripTop is the top edge of the current strip, and once per strip, not
    // per copy: the copies share one source.
    stripTop += StripHeight(p, strip);
    int tiles = g.TileCount(strip);
    if (tiles < 1) tiles = 1;
    if (tiles > NV_GRID_MAX_TILES) tiles = NV_GRID_MAX_TILES;
    for (int copy = 0; copy < setup.copies; ++copy) {
      const double across = NVAcrossLength(p, strip, setup.useOverlap);
      const double L = NVStripLength(p, strip, pass, setup.useOverlap);
      double tileLeft = left, walkedAlong = 0, walkedWidths = 0, skipped = 0;
      bool first = true;
      for (int t = tiles; t >= 1; --t) {
        const double along = NVAlongLength(p, strip, t, setup.useOverlap, 1);
        // Worked out again for each tile, because the first tile of a copy changes stack.
        const double avail = setup.mediaWidth - s.stack - setup.originY;
        if (!setup.rotate) {
          // Only a later copy can join the stack; copy 0 of a strip opens a new column. With media
          // width 600, origin 10, margin 2 and across 252, copy 1 finds 338 free and stacks, copy
          // 2 finds 86 and starts a column.
          if (t == tiles && copy != 0 && !Greater(across - tm, avail)) {
            if (!Zero(L)) {
              s.column = Max(s.column, L + tm);
              s.stack += across;
              s.stackTop += across;
            }
          } else {
            if (!Zero(L)) s.width = Max(s.width, across - tm);
            // The finished column is added before column is overwritten below. A strip of the
            // other pass has length 0, so it leaves an empty column and takes no room.
            if (t == tiles) s.columnStart += s.column;
            if (copy == 0 || Greater(across - tm, avail)) s.column = Zero(L) ? 0 : L + tm;
            if (t == tiles) s.stack = s.stackTop = Zero(L) ? 0 : across;
          }
        } else if (t == tiles && (copy == 0 || Greater(L, avail))) {
          s.columnStart += s.column;
          if (Zero(L)) {
            s.stackTop = s.stack = s.column = 0;
          } else {
            s.stackTop = across;
            s.stack = L + tm;
            s.column = across;
          }
        } else {
          if (t == tiles && !Zero(L)) s.stack += L + tm;
          if (!Zero(L)) {
            s.column = Max(s.column, across);
            s.stackTop += across;
          }
        }

        NVPlacedTile tile;
        tile.strip = strip;
        tile.copy = copy;
        tile.tile = t;
        tile.drawn = g.TileSelected(strip, t) && g.Tick(strip) == pass;
        tile.across = across;
        tile.stripLength = L;
        const double width = TileWidth(p, strip, t);
        tile.x1 = tileLeft;
        tile.x2 = tileLeft + along - (t == 1 ? tm : 0);
        tile.y2 = stripTop;
        tile.y1 = stripTop - across + tm;
        tile.mediaY = s.stackTop - across;
        // Unrotated tiles follow each other along the media, and skipped closes the gap of those
        // left out: with three tiles of 105, 105 and 100 and the middle one left out, tile 1
        // starts at 105, not 210.
        tile.mediaX = setup.rotate ? s.columnStart
                                   : s.columnStart + (setup.useOverlap ? walkedAlong : walkedWidths) - skipped;
        if (tile.drawn) {
          tile.firstDrawn = first;
          first = false;
          // Swaps the across length for the along length, so that a rotated tile starts where the
          // last one ended. With across 252 and along 105, stackTop goes 252, 105, 357, and mediaY
          // is 0, then 105.
          if (setup.rotate) s.stackTop += along - across;
        }
        fn(tile);
        walkedAlong += along;
        walkedWidths += width;
        if (!tile.drawn) skipped += along;
        tileLeft += width;
      }
      s.width = Max(s.width, s.stack - tm);
      if (endStrip) endStrip(strip, copy);
    }
  }
}
