// Drawing image records: straight into pixels of ours, or into any device context in bands.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tiffimgs/imgsample.h"
#include "engine/tiffimgs/tiffimgs.h"

namespace {

// The record's pixels while its memory is locked.
struct Locked {
    // On an early return the view keeps its default values and locked_ stays false, so
    // NVIMG_DrawImage gives up on the view and the destructor unlocks nothing.
    explicit Locked(tagNewImageRecord* image) : image_(image) {
        if (!image || !image->dib || !(image->flags & NV_IMAGE_HAS_DIB)) return;
        auto* base = static_cast<const uint8_t*>(::GlobalLock(image->dib));
        if (!base) return;
        const auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(base);
        const int bits = bih->biBitCount;
        // Up to 8 bits a pixel is an index into a colour table; a biClrUsed of 0 means the full
        // table, such as 2 entries for 1 bit or 16 for 4. Deeper images count as having none.
        const int colours = bits <= 8 ? (bih->biClrUsed ? static_cast<int>(bih->biClrUsed) : 1 << bits) : 0;
        const bool bottomUp = bih->biHeight > 0;
        const int h = bottomUp ? bih->biHeight : -bih->biHeight;
        const ptrdiff_t stride = static_cast<ptrdiff_t>(NVImgDibStride(static_cast<uint64_t>(bih->biWidth), bits));
        const uint8_t* pixels = base + bih->biSize + colours * sizeof(RGBQUAD);
        // RGBQUAD is blue, green, red, unused: read as a 32-bit word it is 0x00RRGGBB.
        const auto* palette = reinterpret_cast<const uint32_t*>(base + bih->biSize);
        // A pixel byte can be any index up to 255, so a shorter table is copied and filled up with
        // black; otherwise an index past its end would read pixel data as colours.
        if (bits == 8 && colours < 256) {
            full_.assign(256, 0);
            std::copy(palette, palette + colours, full_.begin());
            palette = full_.data();
        }
        // A bottom-up bitmap has its top row last in memory. With 3 rows of 8 bytes, top is pixels
        // + 16 and the stride -8, so users of the view step downwards the same way for both
        // layouts.
        view.top = bottomUp ? pixels + stride * (h - 1) : pixels;
        view.stride = bottomUp ? -stride : stride;
        view.width = bih->biWidth;
        view.height = h;
        view.bitsPerPixel = bits;
        view.palette = palette;
        locked_ = true;
    }
    ~Locked() {
        // Unlocks through the record, so its dib must not be replaced while this object lives.
        if (locked_) ::GlobalUnlock(image_->dib);
    }
    // A copy would unlock the memory a second time, and its palette could point into the other
    // object's full_.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    NVImageView view;

private:
    tagNewImageRecord* image_;
    bool locked_ = false;
    std::vector<uint32_t> full_;
};

// Made at the first drawing and kept with the record for later ones. The cast is unchecked, so
// drawCache may hold nothing but an NVImagePyramid.
NVImagePyramid* PyramidOf(tagNewImageRecord* image) {
    if (!image->drawCache) image->drawCache = std::make_shared<NVImagePyramid>();
    return static_cast<NVImagePyramid*>(image->drawCache.get());
}

// Into a device context that is not ours: the covered part a band at a time, through a buffer of
// our own, each row's span of the image put with one call (all rows share it when upright).
int DrawThroughGdi(HDC dc, tagNewImageRecord* image, const Locked& px, const NVImageCorners& c, bool faded) {
    RECT clip{};
    int kind = ::GetClipBox(dc, &clip);
    int x0, y0, x1, y1;
    if (kind == ERROR || kind == NULLREGION) return 1;
    // An empty clip or an image outside it counts as drawn and returns 1; 0 is kept for buffers
    // that could not be had.
    if (!NVImageBounds(c, clip.left, clip.top, clip.right, clip.bottom, &x0, &y0, &x1, &y1)) return 1;
    const int w = x1 - x0;
    // A band takes about 8 MB at 4 bytes a pixel: a width of 2000 gives 1048 rows. The lower limit
    // of 1 keeps the loop advancing when a single row is larger than that.
    const int bandRows = std::max(1, std::min(y1 - y0, (8 << 20) / (4 * w)));
    std::vector<uint32_t> band;
    std::vector<uint8_t> covered;
    try {
        band.resize(static_cast<size_t>(w) * bandRows);
        covered.resize(band.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // Corners 0 and 1 share an edge, as do 0 and 3. The comparison is exact, so the slightest turn
    // takes the row-by-row way.
    const bool upright = c.y[0] == c.y[1] && c.x[0] == c.x[3];
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    for (int top = y0; top < y1; top += bandRows) {
        const int rows = std::min(bandRows, y1 - top);
        // A marker no pixel of the image has tells which pixels it covered.
        constexpr uint32_t kNone = 0xFF000000;
        // Refilled for each band, as the buffer still holds the pixels of the one before. Image
        // colours have a zero top byte, which keeps them apart from the marker.
        std::fill(band.begin(), band.end(), kNone);
        NVRaster r;
        r.bits = band.data();
        r.width = w, r.height = rows;
        r.clipX0 = 0, r.clipY0 = 0, r.clipX1 = w, r.clipY1 = rows;
        NVImageCorners shifted = c;
        // The raster starts at the band's own corner, so the image is moved by the band's position
        // on the device.
        for (int i = 0; i < 4; ++i) shifted.x[i] -= x0, shifted.y[i] -= top;
        NVDrawImagePixels(r, px.view, shifted, faded, PyramidOf(image));
        // A negative height declares the rows top-down, as the raster wrote them; the last band
        // may have fewer.
        bi.bmiHeader.biHeight = -rows;
        if (upright) {
            int from = 0, to = w;
            while (from < w && band[from] == kNone) ++from;
            while (to > from && band[to - 1] == kNone) --to;
            if (from < to)
                ::SetDIBitsToDevice(dc, x0 + from, top, to - from, rows, from, 0, 0, rows, band.data(), &bi, DIB_RGB_COLORS);
            continue;
        }
        // Each row is now handed over as a bitmap one row high, since a slanted edge gives each
        // its own span.
        bi.bmiHeader.biHeight = -1;
        for (int y = 0; y < rows; ++y) {
            const uint32_t* row = band.data() + static_cast<size_t>(y) * w;
            int from = 0, to = w;
            while (from < w && row[from] == kNone) ++from;
            while (to > from && row[to - 1] == kNone) --to;
            if (from < to) ::SetDIBitsToDevice(dc, x0 + from, top + y, to - from, 1, from, 0, 0, 1, row, &bi, DIB_RGB_COLORS);
        }
    }
    return 1;
}

int DrawPlaced(const NVImageTarget& target, const ImageData& placed) {
    tagNewImageRecord* image = GetImagePtrByImageID(placed.imageId);
    // The id may no longer belong to a record; then nothing is drawn.
    if (!image) return 0;
    return NVIMG_DrawImage(target.dc, target.raster, image, target.x, target.y, target.faded);
}

}  // namespace

int NVIMG_DrawImage(HDC dc, NVRaster* raster, tagNewImageRecord* image, const double cornersX[4],
                    const double cornersY[4], bool faded) {
    if (!image) return 0;
    // Keeps the pixels locked until the function returns, through either way of drawing.
    Locked px(image);
    if (!px.view.Valid()) return 0;
    NVImageCorners c;
    for (int i = 0; i < 4; ++i) c.x[i] = cornersX[i], c.y[i] = cornersY[i];
    // A usable raster takes precedence and the device context is then left alone.
    if (raster && raster->Valid()) {
        NVDrawImagePixels(*raster, px.view, c, faded, PyramidOf(image));
        return 1;
    }
    return dc ? DrawThroughGdi(dc, image, px, c, faded) : 0;
}

int NVIMG_L_PrintBitmapExt(HDC dc, tagNewImageRecord* image, int left, int top, int width, int height, int) {
    if (!dc || !image || width <= 0 || height <= 0) return 0;
    // Corners run from bottom left to bottom right, top right and top left. Left 10, top 20, width
    // 100 and height 50 give x 10, 110, 110, 10 and y 70, 70, 20, 20.
    const double x[4] = {static_cast<double>(left), static_cast<double>(left + width), static_cast<double>(left + width),
                         static_cast<double>(left)};
    const double y[4] = {static_cast<double>(top + height), static_cast<double>(top + height), static_cast<double>(top),
                         static_cast<double>(top)};
    return NVIMG_DrawImage(dc, nullptr, image, x, y, false);
}

// DrawPlaced is reached only through this hook, so placed images need this call before they are
// drawn that way.
void NVIMG_InstallDrawHook() { NVSetImageDrawHook(&DrawPlaced); }
