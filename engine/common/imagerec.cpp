/*
 * Creates, empties and frees image records, and paints a record's bitmap on a device context. A
 * record owns its global memory block, so the block is freed when the record is emptied or
 * deleted, and it is locked only while its pixels are drawn.
 */
#include "engine/common/imagerec.h"
#include <new>

tagNewImageRecord* CreateImageRecord() { return new (std::nothrow) tagNewImageRecord; }

void InitImageRecord(tagNewImageRecord* image) {
    if (!image) return;
    if (image->dib) ::GlobalFree(image->dib);
    *image = tagNewImageRecord{};
}

void DisposeImageRecord(tagNewImageRecord* image) {
    if (!image) return;
    if (image->dib) ::GlobalFree(image->dib);
    delete image;
}

int StretchImage(HDC dc, tagNewImageRecord* image, const RECT& target) {
    if (!dc || !image || !image->dib || !(image->flags & NV_IMAGE_HAS_DIB)) return 0;
    auto* info = static_cast<BITMAPINFO*>(::GlobalLock(image->dib));
    if (!info) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Up to 8 bits per pixel, a colour table stands between header and pixels. A biClrUsed of 0
    // means a full table: 8 bits give 1 << 8 = 256 entries, 1024 bytes to skip.
    const int colours = h.biBitCount <= 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount) : 0;
    const auto* bits = reinterpret_cast<const BYTE*>(info) + h.biSize + colours * sizeof(RGBQUAD);
    const int old = ::SetStretchBltMode(dc, COLORONCOLOR);
    const int lines = ::StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                                      0, 0, h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, bits, info,
                                      DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(dc, old);
    ::GlobalUnlock(image->dib);
    return lines > 0 ? 1 : 0;
}
