// Colour values shared by the engine's records and its pure-logic parts (no windows.h).
#ifndef NV_ENGINE_COMMON_NVCOLOR_H
#define NV_ENGINE_COMMON_NVCOLOR_H

#include <cstdint>

// Red, green and blue, each 0 to 255; a COLORREF takes the low byte of each.
struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
  bool operator==(const RGBColor&) const = default;
};
static_assert(sizeof(RGBColor) == 6, "RGBColor is three 16-bit values");

// A colour as the Windows COLORREF holds it: red | green << 8 | blue << 16.
typedef uint32_t NVColorRef;

inline NVColorRef NVColorRefFromRGB(const RGBColor& c) {
  return static_cast<NVColorRef>((c.red & 0xFF) | ((c.green & 0xFF) << 8) | ((c.blue & 0xFF) << 16));
}

// The two colours are the same (the COLORREF bytes compared, as the colour is shown).
inline bool SameColor(const RGBColor& a, const RGBColor& b) { return NVColorRefFromRGB(a) == NVColorRefFromRGB(b); }

#endif
