/*
 * Draws drawings into off-screen 32-bit pictures and plays Windows metafiles from raw bytes.
 * NVPictureImage ties together a bitmap, the memory device context it is selected into and a
 * pointer to its pixels. The drawing preview and the selection picture each fit a screen mapping
 * to their area and render into such an image; the first then copies it to the target, the second
 * hands the bitmap out. Metafiles take a separate path: PreviewWMF reads a slice of a file and
 * NVPlayWMFBytes checks its record structure before GDI gets it.
 */
#include "engine/common/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <variant>

#include "engine/common/render.h"
#include "engine/common/screen.h"

namespace {

constexpr int kLongestSide = 1024;
// A preview leaves this much of its rectangle free around the drawing (percent of each side).
constexpr int kPictureMargin = 5;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened to unsigned before the shift, since shifting it as an int could reach
// the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int16_t S16(const unsigned char* p) { return static_cast<int16_t>(U16(p)); }

// A screen mapping that fits the box into a w by h picture.
ScreenInfo FittedScreen(int w, int h, const NVExtent& box, int margin) {
    ScreenInfo screen;
    InitScreenInfo(&screen);
    RECT r{0, 0, w, h};
    screen.UpdateDrawingInfo(r);
    screen.CalculateZoomBy2Points(box.xmin, box.ymin, box.xmax, box.ymax, margin);
    return screen;
}

// Draws each selected object, the members of groups one by one, in its own colour.
void DrawSelected(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen, int32_t entity, int depth) {
    // The depth limit ends the descent even if groups led back to themselves; a group at depth 64
    // is passed to the renderer as one object.
    if (db.Entry(entity).type == kEntGroup && depth < 64) {
        for (int32_t m : db.ChainMembers(db.Entry(entity).ownChain)) DrawSelected(dc, db, screen, m, depth + 1);
        return;
    }
    NVRenderInfo info = db.RenderInfo(entity);
    if (info.hidden) return;
    NVRenderEntity(dc, db, screen, entity, info.colour, info.filled);
}

}  // namespace

NVPictureImage::NVPictureImage(HDC like, int width, int height) {
    // A constructor has no result to return, so callers must ask Valid() before drawing.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // With rows from the top and 32 bits a pixel, pixel (x, y) is Bits[y * W + x].
    bi.bmiHeader.biHeight = -height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap = ::CreateDIBSection(like, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!Bitmap || !bits) {
        if (Bitmap) ::DeleteObject(Bitmap);
        Bitmap = nullptr;
        return;
    }
    Memory = ::CreateCompatibleDC(like);
    if (!Memory) {
        ::DeleteObject(Bitmap);
        Bitmap = nullptr;
        return;
    }
    // The previous bitmap is remembered because ours has to be deselected before it can be deleted
    // or handed out.
    Old = ::SelectObject(Memory, Bitmap);
    Bits = static_cast<uint32_t*>(bits);
    W = width;
    H = height;
    std::fill(Bits, Bits + static_cast<size_t>(W) * static_cast<size_t>(H), 0x00FFFFFFu);
}

NVPictureImage::~NVPictureImage() {
    if (Memory) {
        ::SelectObject(Memory, Old);
        ::DeleteDC(Memory);
    }
    if (Bitmap) ::DeleteObject(Bitmap);
}

HBITMAP NVPictureImage::Release() {
    if (Memory) {
        ::SelectObject(Memory, Old);
        ::DeleteDC(Memory);
        Memory = nullptr;
    }
    // The caller owns the bitmap from here on; with the members cleared, the destructor has
    // nothing left to free.
    HBITMAP b = Bitmap;
    Bitmap = nullptr;
    Bits = nullptr;
    return b;
}

bool NVDrawDrawingPicture(HDC dc, const RECT& rect, const DrawingDatabase& db, const NVExtent& area) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!dc || w <= 0 || h <= 0 || area.IsEmpty()) return false;
    NVPictureImage image(dc, w, h);
    if (!image.Valid()) return false;
    ScreenInfo screen = FittedScreen(w, h, area, kPictureMargin);
    NVRenderOptions options;
    options.drawPage = false;
    options.showTemplates = false;
    // Written straight into the image's pixels: a preview of a large drawing stays quick.
    options.raster.bits = image.Pixels();
    options.raster.width = w;
    options.raster.height = h;
    options.raster.clipX1 = w;
    options.raster.clipY1 = h;
    NVRenderDrawing(image.DC(), db, screen, options, &area);
    ::GdiFlush();
    // GDI may hold drawing calls back in a batch, hence the flush before the pixels are copied.
    return ::BitBlt(dc, rect.left, rect.top, w, h, image.DC(), 0, 0, SRCCOPY) != 0;
}

HBITMAP CopySelectedDrawingToBitmap(double x0, double y0, double x1, double y1, double scale) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    const double bw = std::fabs(x1 - x0), bh = std::fabs(y1 - y0);
    // Written as !(x > 0) so that NaN is refused along with zero.
    if (!db || !(bw > 0) || !(bh > 0) || !(scale > 0) || !std::isfinite(bw * bh * scale)) return nullptr;
    double ppi = 72.0 * scale;
    // The longer side is held to 1024 pixels: a box of 8 by 4 at scale 2 asks for 144 per unit, or
    // 1152 pixels, so 128 is used and the picture is 1024 by 512.
    ppi = std::min(ppi, kLongestSide / std::max(bw, bh));
    const int w = std::max(1, static_cast<int>(std::lround(bw * ppi)));
    const int h = std::max(1, static_cast<int>(std::lround(bh * ppi)));
    HDC screenDC = ::GetDC(nullptr);
    NVPictureImage image(screenDC, w, h);
    ::ReleaseDC(nullptr, screenDC);
    if (!image.Valid()) return nullptr;
    // The corners may come in either order.
    NVExtent box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    ScreenInfo screen = FittedScreen(w, h, box, 0);
    for (int32_t e : db->Selection()) DrawSelected(image.DC(), *db, screen, e, 0);
    ::GdiFlush();
    return image.Release();
}

bool NVPlayWMFBytes(HDC dc, const RECT& rect, const unsigned char* bytes, size_t length) {
    if (!dc || !bytes) return false;
    const unsigned char* p = bytes;
    size_t n = length;
    // A placeable header gives the picture's size.
    METAFILEPICT pict{};
    bool placed = false;
    if (n >= 22 && U32(p) == 0x9AC6CDD7u) {
        const int left = S16(p + 6), top = S16(p + 8), right = S16(p + 10), bottom = S16(p + 12);
        const int inch = U16(p + 14);
        if (inch > 0 && right != left && bottom != top) {
            pict.mm = MM_ANISOTROPIC;
            // In hundredths of a millimetre, 2540 to the inch: 1440 units at 1440 per inch give
            // 2540. The 16-bit coordinates keep the product within an int.
            pict.xExt = std::abs(right - left) * 2540 / inch;
            pict.yExt = std::abs(bottom - top) * 2540 / inch;
            placed = pict.xExt > 0 && pict.yExt > 0;
        }
        // The header is skipped even when its size is unusable; the metafile is then converted
        // without a given size.
        p += 22;
        n -= 22;
    }
    // The header, then records up to the end record, each within the bytes.
    if (n < 18 || (U16(p) != 1 && U16(p) != 2) || U16(p + 2) != 9) return false;
    // Sizes count 16-bit words. The least accepted is 12: 9 for the header and 3 for the end
    // record. Bytes past the stated size are ignored.
    const uint64_t words = U32(p + 6);
    if (words * 2 > n || words < 9 + 3) return false;
    n = static_cast<size_t>(words * 2);
    size_t at = 18;
    bool ended = false;
    while (at + 6 <= n) {
        const uint64_t size = U32(p + at);
        // A record holds at least its size and function, 3 words; a size of 0 would also keep the
        // loop in place for ever.
        if (size < 3 || at + size * 2 > n) return false;
        if (U16(p + at + 4) == 0) {
            ended = true;
            break;
        }
        at += static_cast<size_t>(size * 2);
    }
    // Running out of bytes without meeting the end record counts as damaged.
    if (!ended) return false;
    HENHMETAFILE emf = ::SetWinMetaFileBits(static_cast<UINT>(n), p, nullptr, placed ? &pict : nullptr);
    if (!emf) return false;
    ENHMETAHEADER head{};
    bool drawn = false;
    if (::GetEnhMetaFileHeader(emf, sizeof head, &head)) {
        const double fw = head.rclFrame.right - head.rclFrame.left, fh = head.rclFrame.bottom - head.rclFrame.top;
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        if (fw > 0 && fh > 0 && w > 0 && h > 0) {
            // The smaller ratio keeps the proportions: a 2000 by 1000 frame in a 250 by 250
            // rectangle gives 0.125, so 250 by 125, set 62 pixels down to centre it.
            const double s = std::min(w / fw, h / fh);
            const int dw = std::max(1, static_cast<int>(fw * s)), dh = std::max(1, static_cast<int>(fh * s));
            RECT target{rect.left + (w - dw) / 2, rect.top + (h - dh) / 2, 0, 0};
            target.right = target.left + dw;
            target.bottom = target.top + dh;
            // Played records can change the context's state, so it is saved here and restored
            // afterwards, clipping included.
            const int saved = ::SaveDC(dc);
            ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
            drawn = ::PlayEnhMetaFile(dc, emf, &target) != 0;
            ::RestoreDC(dc, saved);
        }
    }
    ::DeleteEnhMetaFile(emf);
    return drawn;
}

int PreviewWMF(HWND window, const char* path, const RECT* rect, long offset, long length, int) {
    // The length is capped at 64 MiB before any memory is taken for it.
    if (!window || !path || !rect || offset < 0 || length <= 0 || length > (64L << 20)) return 0;
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    // A slice running past the end of the file reads short and counts as a failure.
    bool read = std::fseek(f, offset, SEEK_SET) == 0 && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!read) return 0;
    HDC dc = ::GetDC(window);
    if (!dc) return 0;
    bool drawn = NVPlayWMFBytes(dc, *rect, bytes.data(), bytes.size());
    ::ReleaseDC(window, dc);
    return drawn ? 1 : 0;
}
