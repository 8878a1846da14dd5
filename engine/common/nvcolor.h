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

// One colour of a colour bar or colour list: 74 bytes, as the dialogs allocate them.
enum : short { CI_SELECTED = 1, CI_SHOWN = 2, CI_HIDDEN = 3 };
// Colours set by the colour-trace dialog name a palette entry.
enum : uint32_t { CI_PALETTE_RELATIVE = 0x02000000 };
#pragma pack(push, 2)
struct tagColorInfo {
  NVColorRef color;    // a COLORREF
  int32_t colorIndex;  // index in the engine's colour list
  int16_t status;      // CI_...: 1 selected or current, 2 shown or included, 3 hidden or excluded
  char name[64];       // zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(tagColorInfo) == 74, "tagColorInfo is a 74-byte record");

#endif
