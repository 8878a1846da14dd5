// The quarter turn of a one-bit image that the scanner drivers ask for when a scanner delivers its
// rows across the page.
#include <cstring>

#include "engine/common/common.h"
#include "images/scanentry.h"

namespace {

// Pixel rows of a bottom-up DIB by their place from the top.
inline uint8_t* Row(uint8_t* pixels, size_t stride, int height, int y) { return pixels + stride * (height - 1 - y); }

}  // namespace

int ChangeOrient(tagNewImageRecord* image) {
    if (!image || !image->dib || !(image->flags & NV_IMAGE_HAS_DIB) || image->bitsPerPixel != 1) return 0;
    auto* old = static_cast<uint8_t*>(::GlobalLock(image->dib));
    if (!old) return 0;
    const auto* oh = reinterpret_cast<const BITMAPINFOHEADER*>(old);
    const int oldWidth = oh->biWidth, oldRows = oh->biHeight < 0 ? -oh->biHeight : oh->biHeight;
    const bool topDown = oh->biHeight < 0;
    const size_t header = oh->biSize + 2 * sizeof(RGBQUAD);
    const size_t oldStride = (static_cast<size_t>(oldWidth) + 31) / 32 * 4;
    const size_t newStride = (static_cast<size_t>(oldRows) + 31) / 32 * 4;
    if (oldWidth <= 0 || oldRows <= 0 || oh->biBitCount != 1) {
        ::GlobalUnlock(image->dib);
        return 0;
    }
    // Rows as long as the image needs: no fixed work buffer that a wide scan could overrun.
    HGLOBAL turned = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header + newStride * oldWidth);
    auto* out = turned ? static_cast<uint8_t*>(::GlobalLock(turned)) : nullptr;
    if (!out) {
        if (turned) ::GlobalFree(turned);
        ::GlobalUnlock(image->dib);
        return 0;
    }
    std::memcpy(out, old, header);
    auto* nh = reinterpret_cast<BITMAPINFOHEADER*>(out);
    nh->biWidth = oldRows;
    nh->biHeight = oldWidth;
    nh->biSizeImage = 0;
    std::swap(nh->biXPelsPerMeter, nh->biYPelsPerMeter);
    uint8_t* src = old + header;
    uint8_t* dst = out + header;
    AnimateWaitCursor(0);
    // Clockwise: old row i becomes new column (old rows - 1 - i); old column c becomes new row c.
    for (int i = 0; i < oldRows; ++i) {
        const uint8_t* row = topDown ? src + oldStride * i : Row(src, oldStride, oldRows, i);
        const int column = oldRows - 1 - i;
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (column & 7));
        for (int c = 0; c < oldWidth; ++c)
            if (row[c >> 3] & (0x80 >> (c & 7))) Row(dst, newStride, oldWidth, c)[column >> 3] |= mask;
        if ((i & 63) == 0) AnimateWaitCursor(1);
    }
    AnimateWaitCursor(2);
    ::GlobalUnlock(turned);
    ::GlobalUnlock(image->dib);
    ::GlobalFree(image->dib);
    image->dib = turned;
    const LONG left = image->rect.left, top = image->rect.top;
    image->rect = RECT{top, left, top + oldRows, left + oldWidth};
    image->bytesPerRow = static_cast<int32_t>(newStride);
    std::swap(image->width, image->height);
    std::swap(image->physicalWidth, image->physicalHeight);
    std::swap(image->xResolution, image->yResolution);
    NVImageChanged(image);
    return 1;
}
