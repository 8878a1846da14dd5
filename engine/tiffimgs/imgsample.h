// Drawing an image's pixels scaled (and turned, when its placement is) into a 32-bit pixel buffer.
// Each target pixel takes the source pixel under its centre. An image drawn much smaller than its
// pixels is drawn from a reduced copy (halved as often as the scale allows, each pixel the mean of
// four), which keeps photographs from breaking up and costs only the pixels drawn; the copies are
// made once and kept with the image.
//
// Standard C++ only.
#ifndef NV_ENGINE_TIFFIMGS_IMGSAMPLE_H
#define NV_ENGINE_TIFFIMGS_IMGSAMPLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/raster.h"

// Pixels as they are kept: row 0 the top row, the next one `stride` bytes on (negative for a bitmap
// stored bottom-up). 1 and 8 bits per pixel index the palette (0x00RRGGBB); 24 and 32 are B, G, R(, x).
struct NVImageView {
  const uint8_t* top = nullptr;
  ptrdiff_t stride = 0;
  int width = 0, height = 0;
  int bitsPerPixel = 0;
  const uint32_t* palette = nullptr;  // 256 entries for 8 bits, 2 for 1 bit
  bool Valid() const;
};

// The reduced copies of an image (0x00RRGGBB, rows top-down): level k has the image halved k times.
class NVImagePyramid {
 public:
  // The view of level k (0: the image itself), made and kept on first use; the deepest level there
  // is when k goes further.
  NVImageView Level(const NVImageView& image, int k);

 private:
  struct Copy {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };
  std::vector<Copy> levels_;  // levels 1, 2, ...
};

// Where the image goes: its corners in target pixels (bottom left, bottom right, top right, top left
// of the upright image), so a turned or mirrored placement is a parallelogram.
struct NVImageCorners {
  double x[4], y[4];
};

// Draws the image into the target within its clip. Faded lightens every pixel two thirds of the way
// to white. A pyramid makes a much reduced image draw from its reduced copies.
void NVDrawImagePixels(NVRaster& target, const NVImageView& image, const NVImageCorners& corners, bool faded,
                       NVImagePyramid* pyramid);

// The target pixels the placement covers, within the clip (x0 <= x < x1, y0 <= y < y1); false when none.
bool NVImageBounds(const NVImageCorners& corners, int clipX0, int clipY0, int clipX1, int clipY1, int* x0, int* y0,
                   int* x1, int* y1);

#endif
