// Filling and outlining straight-edged shapes straight into a 32-bit top-down pixel buffer (the
// off-screen image's DIB section), with the pixel rules of GDI: a polygon covers the pixels whose
// corner point lies inside it by the even-odd rule, left and top edges included, right and bottom
// edges left out; a line covers every pixel from its start up to, not including, its end.
//
// The view's renderer uses these for the image it owns, because going through GDI costs several
// microseconds for every small shape under some GDI implementations, and a drawing has tens of
// thousands of them. Everything else (text, wide pens, other targets) still goes through GDI.
//
// Coordinates are pixels within +-2^30 (the renderer keeps them to 16-bit values).
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_RASTER_H
#define NV_ENGINE_COMMON_RASTER_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct NVPixelPoint {
  int32_t x, y;
};

// A pixel buffer and the part of it that may be drawn (x0 <= x < x1, y0 <= y < y1).
struct NVRaster {
  uint32_t* bits = nullptr;  // rows top-down, `width` pixels each, 0x00RRGGBB
  int width = 0, height = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  bool Valid() const { return bits && width > 0 && height > 0; }
};

// The pixel value of a COLORREF (0x00BBGGRR).
inline uint32_t NVRasterPixel(uint32_t colorref) {
  return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

// Working memory kept between calls, so that drawing many shapes allocates nothing.
struct NVRasterScratch {
  struct Edge {
    int32_t yTop, yEnd;  // rows yTop <= y < yEnd
    double x, dx;        // x at yTop, change per row
  };
  std::vector<Edge> edges, active;
  std::vector<double> crossings;
};

// A fill pattern's tile as pixels, and how the tiles stand in the image. Cells of cellWidth by
// cellHeight pixels each hold one tile of tileWidth by tileHeight pixels at their top left (the gap
// beyond it shows what lies below); the cell with its top left at (originX, originY) is cell (0, 0).
// Row mode (columnShift false): each row of cells stands `shift` pixels further right than the row
// above it. Column mode: each column stands `shift` pixels further down than the column to its left.
// The tile's pixels come from an image of imageWidth by imageHeight pixels stretched over the tile
// (when the tile is larger than an image may be); image pixels whose top byte is not 0 stay clear.
struct NVTileImage {
  std::vector<uint32_t> pixels;  // rows top-down, imageWidth each
  int imageWidth = 0, imageHeight = 0;
  int tileWidth = 0, tileHeight = 0;
  int cellWidth = 1, cellHeight = 1;
  int64_t originX = 0, originY = 0;  // view pixels, far beyond the view at deep zooms
  bool columnShift = false;
  int64_t shift = 0;
  bool Valid() const {
    return imageWidth > 0 && imageHeight > 0 && tileWidth > 0 && tileHeight > 0 && cellWidth >= tileWidth &&
           cellHeight >= tileHeight && pixels.size() == static_cast<size_t>(imageWidth) * imageHeight;
  }
};
// The top byte of a tile pixel that nothing of the tile covers.
constexpr uint32_t NV_TILE_CLEAR = 0xFF000000u;

// Pixels x0 <= x < x1, y0 <= y < y1.
void NVRasterFillRect(NVRaster& r, int x0, int y0, int x1, int y1, uint32_t pixel);
// Polygons (each closed from its last point back to its first) filled together by the even-odd
// rule, so that inner ones cut holes.
void NVRasterFillPolygons(NVRaster& r, const NVPixelPoint* points, const int* counts, int polygons, uint32_t pixel,
                          NVRasterScratch& scratch);
// The same polygons painted with a pattern's tiles instead of one colour.
void NVRasterFillPolygonsTiled(NVRaster& r, const NVPixelPoint* points, const int* counts, int polygons,
                               const NVTileImage& tile, NVRasterScratch& scratch);
// One row of pixels x0 <= x < x1 at y painted with the tiles (clipped like the rest).
void NVRasterTileSpan(NVRaster& r, int y, int x0, int x1, const NVTileImage& tile);
// A one-pixel line through the points; closed adds the segment back to the first point.
void NVRasterPolyline(NVRaster& r, const NVPixelPoint* points, int count, bool closed, uint32_t pixel);

#endif
