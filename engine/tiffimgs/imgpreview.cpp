#include "engine/tiffimgs/imgpreview.h"

// The library reads no raster files yet: no image file has a preview.
int NVIMG_Preview_bitmap(const char*, HDC, const RECT*) { return 0; }
int NVIMG_Preview_memory(const unsigned char*, size_t, HDC, const RECT*) { return 0; }
