#include "engine/common/raster.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Smallest integer not below v (|v| < 2^30), without the library call, which is slow on this target.
int Ceil(double v) {
  double t = v + 6755399441055744.0;  // 1.5 * 2^52: the nearest integer lands in the low word
  int32_t i;
  std::memcpy(&i, &t, sizeof i);
  return i < v ? i + 1 : i;
}

void Span(NVRaster& r, int y, int x0, int x1, uint32_t pixel) {
  x0 = std::max(x0, r.clipX0);
  x1 = std::min(x1, r.clipX1);
  if (x0 < x1) std::fill_n(r.bits + static_cast<size_t>(y) * r.width + x0, x1 - x0, pixel);
}

// The pixels of a segment from a up to, not including, b: one per step of the longer axis, the
// shorter one rounded (halves up), stepped without a division per pixel.
void Segment(NVRaster& r, NVPixelPoint a, NVPixelPoint b, uint32_t pixel) {
  int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  int64_t steps = std::max(adx, ady);
  if (steps == 0) return;
  bool alongX = adx >= ady;
  int64_t major = alongX ? a.x : a.y, minor = alongX ? a.y : a.x;
  int64_t dMajor = alongX ? dx : dy, dMinor = alongX ? dy : dx;
  int64_t lo = alongX ? r.clipX0 : r.clipY0, hi = alongX ? r.clipX1 : r.clipY1;
  int64_t mlo = alongX ? r.clipY0 : r.clipX0, mhi = alongX ? r.clipY1 : r.clipX1;
  // Steps i whose major coordinate lies in the clip.
  int64_t from = 0, to = steps;
  if (dMajor > 0) {
    from = std::max(from, lo - major);
    to = std::min(to, hi - major);
  } else {
    from = std::max(from, major - hi + 1);
    to = std::min(to, major - lo + 1);
  }
  if (from >= to) return;
  // Minor offset at step i: floor((2 i dMinor + steps) / (2 steps)), kept as quotient and remainder.
  int64_t d = 2 * steps, num = 2 * from * dMinor + steps;
  int64_t q = num >= 0 ? num / d : -((-num + d - 1) / d), rem = num - q * d, inc = 2 * dMinor;
  int64_t sign = dMajor > 0 ? 1 : -1;
  for (int64_t i = from; i < to; ++i) {
    int64_t m = major + sign * i, n = minor + q;
    if (n >= mlo && n < mhi) {
      int64_t x = alongX ? m : n, y = alongX ? n : m;
      r.bits[static_cast<size_t>(y) * r.width + static_cast<size_t>(x)] = pixel;
    }
    rem += inc;
    if (rem >= d) {
      rem -= d;
      ++q;
    } else if (rem < 0) {
      rem += d;
      --q;
    }
  }
}

bool Clip(NVRaster& r) {
  r.clipX0 = std::max(r.clipX0, 0);
  r.clipY0 = std::max(r.clipY0, 0);
  r.clipX1 = std::min(r.clipX1, r.width);
  r.clipY1 = std::min(r.clipY1, r.height);
  return r.Valid() && r.clipX0 < r.clipX1 && r.clipY0 < r.clipY1;
}

}  // namespace

void NVRasterFillRect(NVRaster& r, int x0, int y0, int x1, int y1, uint32_t pixel) {
  if (!Clip(r)) return;
  y0 = std::max(y0, r.clipY0);
  y1 = std::min(y1, r.clipY1);
  for (int y = y0; y < y1; ++y) Span(r, y, x0, x1, pixel);
}

namespace {

// Floor division and the remainder that goes with it (0 <= remainder < d), for d > 0.
int64_t FloorDiv(int64_t a, int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }
int64_t Mod(int64_t a, int64_t d) { return a - FloorDiv(a, d) * d; }

// Fixed-point step from tile pixels to image pixels (16 fraction bits).
uint32_t ImageStep(int image, int tile) {
  return static_cast<uint32_t>((static_cast<uint64_t>(image) << 16) / static_cast<uint64_t>(tile));
}

// The rows of the polygons, each handed to span(y, x0, x1) with x0 <= x < x1 inside.
template <typename SpanFn>
void FillRows(NVRaster& r, const NVPixelPoint* points, const int* counts, int polygons, NVRasterScratch& s,
              SpanFn&& span) {
  if (!Clip(r) || !points || !counts) return;
  s.edges.clear();
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  const NVPixelPoint* p = points;
  for (int k = 0; k < polygons; p += counts[k], ++k) {
    int n = counts[k];
    if (n < 3) continue;
    for (int i = 0; i < n; ++i) {
      NVPixelPoint a = p[i], b = p[i + 1 < n ? i + 1 : 0];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      double dx = (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
      s.edges.push_back({a.y, b.y, static_cast<double>(a.x), dx});
      top = std::min(top, a.y);
      bottom = std::max(bottom, b.y);
    }
  }
  if (s.edges.empty()) return;
  int32_t y0 = std::max(top, static_cast<int32_t>(r.clipY0)), y1 = std::min(bottom, static_cast<int32_t>(r.clipY1));
  // Small shapes, by far the most, look at every edge on every row; large ones keep a list of the
  // edges that cross the row.
  bool few = s.edges.size() <= 24;
  if (!few) std::sort(s.edges.begin(), s.edges.end(), [](const auto& a, const auto& b) { return a.yTop < b.yTop; });
  s.active.clear();
  size_t next = 0;
  const std::vector<NVRasterScratch::Edge>& rowEdges = few ? s.edges : s.active;
  for (int32_t y = y0; y < y1; ++y) {
    if (!few) {
      while (next < s.edges.size() && s.edges[next].yTop <= y) s.active.push_back(s.edges[next++]);
      std::erase_if(s.active, [y](const auto& e) { return e.yEnd <= y; });
    }
    s.crossings.clear();
    for (const auto& e : rowEdges)
      if (y >= e.yTop && y < e.yEnd) s.crossings.push_back(e.x + (y - e.yTop) * e.dx);
    std::vector<double>& c = s.crossings;
    if (c.size() > 16) {
      std::sort(c.begin(), c.end());
    } else {
      for (size_t i = 1; i < c.size(); ++i)  // a row of a small shape has few crossings
        for (size_t k = i; k > 0 && c[k - 1] > c[k]; --k) std::swap(c[k - 1], c[k]);
    }
    // Pixels x with left <= x < right: the left edge is in, the right one out.
    for (size_t i = 0; i + 1 < c.size(); i += 2) span(y, Ceil(c[i]), Ceil(c[i + 1]));
  }
}

// Tile pixels of one row in row mode: the row's cell row and the line of the tile are fixed.
void RowModeSpan(uint32_t* row, int y, int x0, int x1, const NVTileImage& t) {
  int64_t j = FloorDiv(static_cast<int64_t>(y) - t.originY, t.cellHeight);
  int64_t v = static_cast<int64_t>(y) - t.originY - j * t.cellHeight;
  if (v >= t.tileHeight) return;
  const uint32_t* line = t.pixels.data() + static_cast<size_t>((v * t.imageHeight) / t.tileHeight) * t.imageWidth;
  int64_t shift = Mod(Mod(j, t.cellWidth) * Mod(t.shift, t.cellWidth), t.cellWidth);
  int u = static_cast<int>(Mod(static_cast<int64_t>(x0) - t.originX - shift, t.cellWidth));
  const uint32_t step = ImageStep(t.imageWidth, t.tileWidth);
  const int cell = t.cellWidth, tile = t.tileWidth;
  for (int x = x0; x < x1; ++x) {
    if (u < tile) {
      uint32_t p = line[(static_cast<uint32_t>(u) * step) >> 16];
      if (!(p & NV_TILE_CLEAR)) row[x] = p;
    }
    if (++u == cell) u = 0;
  }
}

// Column mode: the cell column, and with it the tile's line, changes every cellWidth pixels.
void ColumnModeSpan(uint32_t* row, int y, int x0, int x1, const NVTileImage& t) {
  const uint32_t step = ImageStep(t.imageWidth, t.tileWidth);
  int x = x0;
  while (x < x1) {
    int64_t i = FloorDiv(static_cast<int64_t>(x) - t.originX, t.cellWidth);
    int64_t cellLeft = t.originX + i * t.cellWidth;
    int end = static_cast<int>(std::min<int64_t>(x1, cellLeft + t.cellWidth));
    int64_t down = Mod(Mod(i, t.cellHeight) * Mod(t.shift, t.cellHeight), t.cellHeight);
    int64_t v = Mod(static_cast<int64_t>(y) - t.originY - down, t.cellHeight);
    if (v < t.tileHeight) {
      const uint32_t* line =
          t.pixels.data() + static_cast<size_t>((v * t.imageHeight) / t.tileHeight) * t.imageWidth;
      int stop = static_cast<int>(std::min<int64_t>(end, cellLeft + t.tileWidth));
      for (int u = static_cast<int>(x - cellLeft); x < stop; ++x, ++u) {
        uint32_t p = line[(static_cast<uint32_t>(u) * step) >> 16];
        if (!(p & NV_TILE_CLEAR)) row[x] = p;
      }
    }
    x = end;
  }
}

}  // namespace

void NVRasterFillPolygons(NVRaster& r, const NVPixelPoint* points, const int* counts, int polygons, uint32_t pixel,
                          NVRasterScratch& s) {
  FillRows(r, points, counts, polygons, s, [&](int y, int x0, int x1) { Span(r, y, x0, x1, pixel); });
}

void NVRasterTileSpan(NVRaster& r, int y, int x0, int x1, const NVTileImage& t) {
  if (!Clip(r) || !t.Valid() || y < r.clipY0 || y >= r.clipY1) return;
  x0 = std::max(x0, r.clipX0);
  x1 = std::min(x1, r.clipX1);
  if (x0 >= x1) return;
  uint32_t* row = r.bits + static_cast<size_t>(y) * r.width;
  if (t.columnShift)
    ColumnModeSpan(row, y, x0, x1, t);
  else
    RowModeSpan(row, y, x0, x1, t);
}

void NVRasterFillPolygonsTiled(NVRaster& r, const NVPixelPoint* points, const int* counts, int polygons,
                               const NVTileImage& tile, NVRasterScratch& s) {
  if (!tile.Valid()) return;
  FillRows(r, points, counts, polygons, s, [&](int y, int x0, int x1) { NVRasterTileSpan(r, y, x0, x1, tile); });
}

void NVRasterPolyline(NVRaster& r, const NVPixelPoint* points, int count, bool closed, uint32_t pixel) {
  if (!Clip(r) || !points || count < 2) return;
  for (int i = 1; i < count; ++i) Segment(r, points[i - 1], points[i], pixel);
  if (closed) Segment(r, points[count - 1], points[0], pixel);
}
