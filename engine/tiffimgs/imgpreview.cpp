/*
 * Decodes an image from a path or from bytes in memory into a temporary record, draws it scaled
 * into part of a device context and frees the record again. The two entry points differ only in
 * the reader they call. Once reading succeeds they pass the record to one shared helper, which
 * disposes of it whether or not anything was drawn.
 */
#include "engine/tiffimgs/imgpreview.h"

#include <algorithm>

#include "engine/common/imagerec.h"
#include "engine/tiffimgs/tiffimgs.h"

namespace {

// The image fitted into the rectangle, centred, its proportions kept; the record is freed.
int DrawFitted(tagNewImageRecord* image, HDC dc, const RECT& r) {
    int drawn = 0;
    const long w = image->rect.right - image->rect.left, h = image->rect.bottom - image->rect.top;
    const long W = r.right - r.left, H = r.bottom - r.top;
    if (w > 0 && h > 0 && W > 0 && H > 0) {
        // The smaller ratio lets both sides fit: 400 x 200 in a 100 x 100 rectangle gives 0.25, so
        // 100 x 50, placed 25 down.
        const double s = std::min(static_cast<double>(W) / w, static_cast<double>(H) / h);
        // A very long, thin image would otherwise round to a side of zero.
        const long dw = std::max(1L, static_cast<long>(w * s)), dh = std::max(1L, static_cast<long>(h * s));
        RECT target{r.left + (W - dw) / 2, r.top + (H - dh) / 2, 0, 0};
        target.right = target.left + dw;
        target.bottom = target.top + dh;
        drawn = StretchImage(dc, image, target) ? 1 : 0;
    }
    DisposeImageRecord(image);
    return drawn;
}

}  // namespace

int NVIMG_Preview_bitmap(const char* path, HDC dc, const RECT* rect) {
    if (!path || !dc || !rect) return 0;
    tagNewImageRecord* image = CreateImageRecord();
    if (!image) return 0;
    if (NVIMG_ReadFile(path, image) != NVIMG_SUCCESS) {
        DisposeImageRecord(image);
        return 0;
    }
    return DrawFitted(image, dc, *rect);
}

int NVIMG_Preview_memory(const unsigned char* bytes, size_t size, HDC dc, const RECT* rect) {
    if (!bytes || !size || !dc || !rect) return 0;
    tagNewImageRecord* image = CreateImageRecord();
    if (!image) return 0;
    if (NVIMG_ReadMemory(bytes, size, image) != NVIMG_SUCCESS) {
        DisposeImageRecord(image);
        return 0;
    }
    return DrawFitted(image, dc, *rect);
}
