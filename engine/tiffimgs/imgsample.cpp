/*
 * Draws an image into a pixel buffer by going over the target pixels and looking up the source
 * pixel for each. The drawing call clips the placement to the buffer, picks a reduced copy if the
 * image is drawn small, inverts the placement into a target-to-source mapping and runs a loop
 * specialised for the pixel depth. Because target ranges are worked out beforehand, the inner
 * loops need no test for being inside the image. Reduced copies are built one from another and
 * stay in the pyramid for later calls.
 */
#include "engine/tiffimgs/imgsample.h"

#include <algorithm>
#include <cmath>

namespace {

// One row of any kept kind as 0x00RRGGBB pixels.
void RowPixels(const NVImageView& v, int y, uint32_t* out) {
  // The signed stride lets the same expression step backwards through a bitmap stored bottom-up.
  const uint8_t* row = v.top + v.stride * y;
  switch (v.bitsPerPixel) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
      for (int x = 0; x < v.width; ++x) out[x] = v.palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 8:
      for (int x = 0; x < v.width; ++x) out[x] = v.palette[row[x]];
      break;
    case 24:
      for (int x = 0; x < v.width; ++x, row += 3) out[x] = row[0] | (uint32_t{row[1]} << 8) | (uint32_t{row[2]} << 16);
      break;
    default:
      for (int x = 0; x < v.width; ++x) out[x] = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
      break;
  }
}

// The pixel at (x, y) of a kept row; the kind is a template argument so that the loops stay tight.
template <int Bits>
inline uint32_t At(const uint8_t* row, const uint32_t* palette, int x) {
  if constexpr (Bits == 1) return palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
  if constexpr (Bits == 8) return palette[row[x]];
  if constexpr (Bits == 24) {
    const uint8_t* p = row + 3 * x;
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
  }
  if constexpr (Bits == 32) return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  return 0;
}

// Two parts white to one part colour for each channel value: 0 becomes 170, 128 becomes 212 and
// 255 stays 255.
struct FadeTable {
  uint8_t v[256];
  FadeTable() {
    for (int c = 0; c < 256; ++c) v[c] = static_cast<uint8_t>((c + 2 * 255) / 3);
  }
};
const FadeTable kFade;

inline uint32_t Fade(uint32_t p) {
  return kFade.v[p & 0xFF] | (uint32_t{kFade.v[(p >> 8) & 0xFF]} << 8) | (uint32_t{kFade.v[(p >> 16) & 0xFF]} << 16);
}

// The integer x with lo <= x + 0.5 ... : the pixels whose centres give a + b * (x + 0.5) in [0, limit).
bool Span(double a, double b, double limit, double* from, double* to) {
  // With no dependence on x, either the whole row qualifies or none of it; the huge ends are cut
  // down by the callers.
  if (b == 0) {
    if (a < 0 || a >= limit) return false;
    *from = -1e18, *to = 1e18;
    return true;
  }
  // Solves for both ends. With a = 0, b = 2 and limit 10 they are -0.5 and 4.5, which the callers
  // round up to x = 0 to 4.
  double p = (0 - a) / b - 0.5, q = (limit - a) / b - 0.5;
  // A mirrored image has a negative b, which reverses the ends. The first pixel may then land
  // exactly on the limit, one reason why the callers clamp the index they look up.
  if (p > q) std::swap(p, q);
  *from = p, *to = q;
  return true;
}

struct Mapping {
  // Source position at the centre of target pixel (x, y): u = u0 + ux x + uy y, v likewise.
  double u0, ux, uy, v0, vx, vy;
};

// Inverts the edge vectors to get from target pixels back to image positions. The half-pixel shift
// to the centre is folded into u0 and v0, so plain integer x and y can be put in: with the corner
// at 10 and ux = 2, u0 is -19 and pixel 10 gives 1, the source position at its centre.
bool MakeMapping(const NVImageCorners& c, int width, int height, Mapping* m) {
  // Image position (u, v) lands at c3 + u * ex + v * ey (u along the top edge, v down the left one).
  double exX = (c.x[2] - c.x[3]) / width, exY = (c.y[2] - c.y[3]) / width;
  double eyX = (c.x[0] - c.x[3]) / height, eyY = (c.y[0] - c.y[3]) / height;
  double det = exX * eyY - exY * eyX;
  // Edges that are nearly parallel or without length cannot be inverted. Written as a negation,
  // the test refuses NaN too.
  if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;
  m->ux = eyY / det, m->uy = -eyX / det;
  m->vx = -exY / det, m->vy = exX / det;
  // At target point (px, py): d = p - c3; u = ux dx + uy dy; pixel centres are at x + 0.5.
  m->u0 = -(m->ux * (c.x[3] - 0.5) + m->uy * (c.y[3] - 0.5));
  m->v0 = -(m->vx * (c.x[3] - 0.5) + m->vy * (c.y[3] - 0.5));
  return std::isfinite(m->u0) && std::isfinite(m->v0);
}

template <int Bits>
void Draw(NVRaster& t, const NVImageView& s, const Mapping& m, int x0, int y0, int x1, int y1, bool faded) {
  // Here u depends only on x and v only on y, so the source columns are worked out once and serve
  // every row.
  const bool upright = m.vx == 0 && m.uy == 0;
  std::vector<int> columns;
  int cFrom = 0, cTo = 0;
  if (upright) {
    double from, to;
    // Span adds half a pixel itself, while u0 already contains it, so half a step is taken off
    // first.
    if (!Span(m.u0 - 0.5 * m.ux, m.ux, s.width, &from, &to)) return;
    cFrom = static_cast<int>(std::clamp<double>(std::ceil(from), x0, x1));
    cTo = static_cast<int>(std::clamp<double>(std::ceil(to), x0, x1));
    for (int x = cFrom; x < cTo; ++x) {
      int u = static_cast<int>(std::floor(m.u0 + m.ux * x));
      columns.push_back(std::clamp(u, 0, s.width - 1));
    }
  }
  for (int y = y0; y < y1; ++y) {
    uint32_t* out = t.bits + static_cast<size_t>(y) * t.width;
    if (upright) {
      double v = std::floor(m.v0 + m.vy * y);
      if (v < 0 || v >= s.height || cFrom >= cTo) continue;
      const uint8_t* row = s.top + s.stride * static_cast<int>(v);
      const int* col = columns.data() - cFrom;
      if (faded)
        for (int x = cFrom; x < cTo; ++x) out[x] = Fade(At<Bits>(row, s.palette, col[x]));
      else
        for (int x = cFrom; x < cTo; ++x) out[x] = At<Bits>(row, s.palette, col[x]);
      continue;
    }
    // Turned: the pixels of the row whose centres fall inside the image, then each one looked up.
    double ua = m.u0 + m.uy * y - 0.5 * m.ux, va = m.v0 + m.vy * y - 0.5 * m.vx;
    double f1, t1, f2, t2;
    // One range keeps u inside the image and the other keeps v inside.
    if (!Span(ua, m.ux, s.width, &f1, &t1) || !Span(va, m.vx, s.height, &f2, &t2)) continue;
    // The overlap of both ranges and the clip: ends 2.5 to 8.5 and 4.5 to 20 leave x = 5 to 8.
    double from = std::max({static_cast<double>(x0), std::ceil(f1), std::ceil(f2)});
    double to = std::min({static_cast<double>(x1), std::ceil(t1), std::ceil(t2)});
    for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) {
      double u = m.u0 + m.ux * x + m.uy * y, v = m.v0 + m.vx * x + m.vy * y;
      // Rounding may put a position at the ends of the range just outside the image, so it is
      // clamped before the lookup.
      int iu = std::clamp(static_cast<int>(u), 0, s.width - 1), iv = std::clamp(static_cast<int>(v), 0, s.height - 1);
      uint32_t p = At<Bits>(s.top + s.stride * iv, s.palette, iu);
      out[x] = faded ? Fade(p) : p;
    }
  }
}

}  // namespace

// Other depths must be refused here, because the drawing code treats whatever is not 1, 8 or 24 as
// 32 bits.
bool NVImageView::Valid() const {
  if (!top || width <= 0 || height <= 0) return false;
  if ((bitsPerPixel == 1 || bitsPerPixel == 8) && !palette) return false;
  return bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Builds the missing levels in order, each from the one before. Nothing ties the copies to the
// image passed in, so a pyramid must serve one image whose pixels do not change; otherwise old
// copies come back. The returned view borrows its pixels from the pyramid.
NVImageView NVImagePyramid::Level(const NVImageView& image, int k) {
  if (k <= 0 || !image.Valid()) return image;
  while (static_cast<int>(levels_.size()) < k) {
    NVImageView from = levels_.empty() ? image : NVImageView{reinterpret_cast<const uint8_t*>(levels_.back().pixels.data()),
                                                             static_cast<ptrdiff_t>(levels_.back().width * 4),
                                                             levels_.back().width, levels_.back().height, 32, nullptr};
    if (from.width == 1 && from.height == 1) break;
    Copy c;
    // Odd sizes round up, 5 x 3 becoming 3 x 2, so the last column and row are not lost.
    c.width = (from.width + 1) / 2, c.height = (from.height + 1) / 2;
    c.pixels.resize(static_cast<size_t>(c.width) * c.height);
    std::vector<uint32_t> a(from.width), b(from.width);
    for (int y = 0; y < c.height; ++y) {
      RowPixels(from, 2 * y, a.data());
      // An odd last row has no partner and is averaged with itself.
      if (2 * y + 1 < from.height) RowPixels(from, 2 * y + 1, b.data());
      else b = a;
      uint32_t* out = c.pixels.data() + static_cast<size_t>(y) * c.width;
      for (int x = 0; x < c.width; ++x) {
        // The same for an odd last column: with width 5, x = 2 reads column 4 twice.
        int x2 = std::min(2 * x + 1, from.width - 1);
        uint32_t p[4] = {a[2 * x], a[x2], b[2 * x], b[x2]};
        uint32_t r = 0, g = 0, bl = 0;
        for (uint32_t q : p) r += (q >> 16) & 0xFF, g += (q >> 8) & 0xFF, bl += q & 0xFF;
        // Adding 2 rounds to the nearest: 10, 10, 11, 11 sum to 42 and give 11.
        out[x] = ((r + 2) / 4 << 16) | ((g + 2) / 4 << 8) | ((bl + 2) / 4);
      }
    }
    levels_.push_back(std::move(c));
  }
  const Copy& c = levels_[std::min<size_t>(static_cast<size_t>(k), levels_.size()) - 1];
  return NVImageView{reinterpret_cast<const uint8_t*>(c.pixels.data()), static_cast<ptrdiff_t>(c.width * 4), c.width,
                     c.height, 32, nullptr};
}

// Finds the box around the corners, so a turned image's box also holds pixels outside it. Edges
// are widened to whole pixels: 2.3 to 5.1 gives 2 to 6.
bool NVImageBounds(const NVImageCorners& c, int cx0, int cy0, int cx1, int cy1, int* x0, int* y0, int* x1, int* y1) {
  double minX = c.x[0], maxX = c.x[0], minY = c.y[0], maxY = c.y[0];
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, c.x[i]), maxX = std::max(maxX, c.x[i]);
    minY = std::min(minY, c.y[i]), maxY = std::max(maxY, c.y[i]);
  }
  // Infinite or NaN corners are refused before the conversion to int, which could not represent
  // them.
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
  *x0 = static_cast<int>(std::max<double>(cx0, std::floor(minX)));
  *y0 = static_cast<int>(std::max<double>(cy0, std::floor(minY)));
  *x1 = static_cast<int>(std::min<double>(cx1, std::ceil(maxX)));
  *y1 = static_cast<int>(std::min<double>(cy1, std::ceil(maxY)));
  return *x0 < *x1 && *y0 < *y1;
}

void NVDrawImagePixels(NVRaster& t, const NVImageView& image, const NVImageCorners& corners, bool faded,
                       NVImagePyramid* pyramid) {
  if (!t.Valid() || !image.Valid()) return;
  int x0, y0, x1, y1;
  // The clip may reach beyond the buffer; it is cut to it here because the drawing loops write
  // without checking.
  int cx0 = std::max(t.clipX0, 0), cy0 = std::max(t.clipY0, 0);
  int cx1 = std::min(t.clipX1, t.width), cy1 = std::min(t.clipY1, t.height);
  if (!NVImageBounds(corners, cx0, cy0, cx1, cy1, &x0, &y0, &x1, &y1)) return;
  // How many image pixels one target pixel spans along each edge: halve while that is two or more.
  double across = std::hypot(corners.x[2] - corners.x[3], corners.y[2] - corners.y[3]);
  double down = std::hypot(corners.x[0] - corners.x[3], corners.y[0] - corners.y[3]);
  // The less reduced direction decides. 1000 x 800 drawn at 100 x 200 has ratios 10 and 4, so it
  // is halved twice, to 250 x 200. The tiny minimum avoids a division by zero.
  double s = std::min(image.width / std::max(across, 1e-9), image.height / std::max(down, 1e-9));
  int k = 0;
  while (pyramid && s >= 2.0 && k < 24) s /= 2.0, ++k;
  NVImageView v = pyramid ? pyramid->Level(image, k) : image;
  Mapping m;
  // The mapping uses the chosen view's size, not the original's, so a reduced copy still fills the
  // same corners.
  if (!MakeMapping(corners, v.width, v.height, &m)) return;
  switch (v.bitsPerPixel) {
    case 1: Draw<1>(t, v, m, x0, y0, x1, y1, faded); break;
    case 8: Draw<8>(t, v, m, x0, y0, x1, y1, faded); break;
    case 24: Draw<24>(t, v, m, x0, y0, x1, y1, faded); break;
    default: Draw<32>(t, v, m, x0, y0, x1, y1, faded); break;
  }
}
