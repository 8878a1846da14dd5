// What a raster file says about itself, read from its bytes before any decoder sees them: its format,
// its size in pixels and depth, and whether the file holds as much as its headers promise. A file
// that is cut short or whose headers point outside it is called damaged here, so that no decoder is
// handed it; an image whose pixels would not fit the memory there is is refused before anything is
// allocated for it.
//
// Standard C++ only (fuzzed natively).
#ifndef NV_ENGINE_TIFFIMGS_IMGPROBE_H
#define NV_ENGINE_TIFFIMGS_IMGPROBE_H

#include <cstddef>
#include <cstdint>

enum class NVImgFormat { Unknown, TIFF, BMP, PNG, JPEG };

enum class NVImgProbeResult {
  OK,
  Unknown,   // not a format the library reads
  Damaged,   // a known format, but cut short or inconsistent
  TooLarge,  // sizes beyond what the library takes
};

struct NVImgInfo {
  NVImgFormat format = NVImgFormat::Unknown;
  uint32_t width = 0, height = 0;
  int bitsPerPixel = 0;  // per pixel, all samples together
};

// The largest side the library takes, and the largest image in pixels.
constexpr uint32_t kNVImgMaxSide = 65535;
constexpr uint64_t kNVImgMaxPixels = 200ull * 1000 * 1000;

NVImgProbeResult NVImgProbe(const uint8_t* bytes, size_t size, NVImgInfo* info);

// Bytes of one row of a bottom-up device-independent bitmap (rows padded to 4 bytes), 0 on overflow.
uint64_t NVImgDibStride(uint64_t width, int bitsPerPixel);
// Whether an image of the size and depth fits: its pixels at most `available` bytes. False for an
// empty image or a side beyond the largest.
bool NVImgFitsMemory(uint64_t width, uint64_t height, int bitsPerPixel, uint64_t available);

#endif
