// Pixel access to the 8-bit work images of colour reduction (inside the effects library only).
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/imagerec.h"

// The image's DIB locked for the life of the view; ok() false when it is no 8-bit image.
class CTView {
public:
    explicit CTView(const tagNewImageRecord* image);
    ~CTView();
    CTView(const CTView&) = delete;
    CTView& operator=(const CTView&) = delete;
    bool ok() const { return Bits != nullptr; }
    int width() const { return W; }
    int height() const { return H; }
    // Row 0 at the top.
    uint8_t* row(int y) const { return Bits + static_cast<size_t>(Stride) * (H - 1 - y); }
    uint8_t& at(int x, int y) const { return row(y)[x]; }
    RGBQUAD* palette() const { return Palette; }
    int stride() const { return Stride; }

private:
    HGLOBAL Handle = nullptr;
    uint8_t* Base = nullptr;
    uint8_t* Bits = nullptr;
    RGBQUAD* Palette = nullptr;
    int W = 0, H = 0, Stride = 0;
};

// A new 8-bit image record of w by h pixels (all index 0) at the resolution of like; null when memory
// runs out.
tagNewImageRecord* CTNewIndexedImage(int w, int h, const tagNewImageRecord* like);
