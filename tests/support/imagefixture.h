// Image records made by the tests: a bottom-up bitmap of 1, 8 or 24 bits whose pixel (x, y), counted
// from the top left, is colour(x, y) (0x00RRGGBB; grey and black-and-white images take the red
// part, black and white setting the pixels of red 0x80 and above), at the resolution given.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/imagerec.h"

namespace nvtest {

template <class F>
tagNewImageRecord* MakeImageRecord(int w, int h, int bits, int dpi, F colour) {
    tagNewImageRecord* r = CreateImageRecord();
    const int colours = bits == 1 ? 2 : bits == 8 ? 256 : 0;
    const size_t stride = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
    const size_t header = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    r->dib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header + stride * h);
    auto* base = static_cast<uint8_t*>(::GlobalLock(r->dib));
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(base);
    bih->biSize = sizeof *bih;
    bih->biWidth = w;
    bih->biHeight = h;
    bih->biPlanes = 1;
    bih->biBitCount = static_cast<WORD>(bits);
    bih->biClrUsed = colours;
    auto* pal = reinterpret_cast<RGBQUAD*>(base + sizeof *bih);
    for (int i = 0; i < colours; ++i) {
        BYTE v = static_cast<BYTE>(bits == 1 ? i * 255 : i);
        pal[i] = RGBQUAD{v, v, v, 0};
    }
    uint8_t* px = base + header;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = px + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            if (bits == 24) {
                row[3 * x] = c & 0xFF, row[3 * x + 1] = (c >> 8) & 0xFF, row[3 * x + 2] = (c >> 16) & 0xFF;
            } else if (bits == 8) {
                row[x] = (c >> 16) & 0xFF;
            } else if ((c >> 16) & 0x80) {
                row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            }
        }
    }
    ::GlobalUnlock(r->dib);
    r->flags = NV_IMAGE_HAS_DIB;
    r->bitsPerPixel = static_cast<int16_t>(bits);
    r->xResolution = r->yResolution = dpi;
    r->rect = RECT{0, 0, w, h};
    return r;
}

}  // namespace nvtest
