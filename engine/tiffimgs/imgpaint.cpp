// What paint mode needs of the image records: a view of a black-and-white record's pixels to paint
// on, the mapping between the drawing and the pixels, copies of records, and the one undo copy of
// the pixels the last paint step changed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "engine/tiffimgs/imgsample.h"
#include "engine/tiffimgs/tiffimgs.h"

namespace {

// Gives paint tools direct access to one-bit bitmaps held in global memory, and keeps a single
// copy of the pixels for undo. Access goes through Parts, which checks the header and sizes before
// handing out pointers that hold only while the memory is locked. A successful NVIMG_BeginPaint
// leaves it locked until NVIMG_EndPaint, while the undo functions lock for the length of one call.
// SaveUndoBitmap has to run before the painting it is to undo; UndoBitmap then exchanges the saved
// pixels with those of the current image. The rest converts coordinates and copies records.
struct DibParts {
    BITMAPINFOHEADER* header = nullptr;
    uint8_t* pixels = nullptr;
    size_t pixelBytes = 0;
    ptrdiff_t stride = 0;
    int width = 0, height = 0;
    bool bottomUp = true;
    const RGBQUAD* palette = nullptr;
};

bool Parts(uint8_t* base, size_t size, DibParts* p) {
    // Callers pass the result of GlobalLock unchecked, so a null base is turned away here.
    if (!base || size < sizeof(BITMAPINFOHEADER)) return false;
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(base);
    // The colour table is found from biSize, so a header smaller than BITMAPINFOHEADER is refused
    // along with other depths and empty sizes.
    if (h->biBitCount != 1 || h->biWidth <= 0 || h->biHeight == 0 || h->biSize < sizeof *h) return false;
    const size_t colours = h->biClrUsed ? h->biClrUsed : 2;
    p->header = h;
    p->width = h->biWidth;
    p->bottomUp = h->biHeight > 0;
    p->height = p->bottomUp ? h->biHeight : -h->biHeight;
    p->stride = static_cast<ptrdiff_t>(NVImgDibStride(static_cast<uint64_t>(p->width), 1));
    const size_t offset = h->biSize + colours * sizeof(RGBQUAD);
    p->pixelBytes = static_cast<size_t>(p->stride) * static_cast<size_t>(p->height);
    // Header, colour table and all rows must fit in the memory block. 10 by 4 pixels with a
    // 40-byte header need 40 + 8 + 4 * 4 = 64 bytes, as rows are padded to 4 bytes.
    if (offset + p->pixelBytes > size) return false;
    p->palette = reinterpret_cast<const RGBQUAD*>(base + h->biSize);
    p->pixels = base + offset;
    return true;
}

// An unweighted sum from 0 to 765, good enough to tell which of two colours is darker.
int Lightness(const RGBQUAD& q) { return q.rgbRed + q.rgbGreen + q.rgbBlue; }

// The one undo copy: the pixels of one image as they were before the last paint step.
struct UndoCopy {
    const tagNewImageRecord* image = nullptr;  // compared, never followed
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
// Shared by all images: saving for one drops what was kept for another.
UndoCopy gUndo;

// Runs f over the pixel bytes of the record (locked meanwhile); false when it holds no one-bit image.
template <class F>
bool WithPixels(tagNewImageRecord* image, F f) {
    if (!image || !image->dib || !(image->flags & NV_IMAGE_HAS_DIB)) return false;
    auto* base = static_cast<uint8_t*>(::GlobalLock(image->dib));
    DibParts p;
    const bool ok = Parts(base, ::GlobalSize(image->dib), &p);
    // f runs with the memory locked and nothing here catches exceptions, so it must handle its own
    // or the unlock is skipped. The pointers in p must not be kept after it returns.
    if (ok) f(p);
    if (base) ::GlobalUnlock(image->dib);
    return ok;
}

}  // namespace

bool NVIMG_BeginPaint(tagNewImageRecord* image, NVPaintCanvas* canvas) {
    if (!canvas) return false;
    *canvas = NVPaintCanvas{};
    if (!image || !image->dib || !(image->flags & NV_IMAGE_HAS_DIB)) return false;
    auto* base = static_cast<uint8_t*>(::GlobalLock(image->dib));
    DibParts p;
    if (!Parts(base, ::GlobalSize(image->dib), &p)) {
        // The lock may have worked although the contents were refused, so it has to be given back
        // here.
        if (base) ::GlobalUnlock(image->dib);
        return false;
    }
    // Row 0 of the canvas is the top of the picture in either layout; for bottom-up memory that is
    // the last row, walked with a negative stride.
    canvas->row0 = p.bottomUp ? p.pixels + p.stride * (p.height - 1) : p.pixels;
    canvas->stride = p.bottomUp ? -p.stride : p.stride;
    canvas->width = p.width;
    canvas->height = p.height;
    // The darker of the two colours is the ink.
    canvas->inkIsOne = Lightness(p.palette[1]) < Lightness(p.palette[0]);
    // The memory stays locked from here, since the canvas points into it.
    return true;
}

void NVIMG_EndPaint(tagNewImageRecord* image, NVPaintCanvas* canvas) {
    // A null row0 marks a canvas that holds no lock. It is cleared below, so ending twice does not
    // unlock twice.
    if (!canvas || !canvas->row0) return;
    *canvas = NVPaintCanvas{};
    if (image && image->dib) ::GlobalUnlock(image->dib);
}

void DrawingToBitmap(const tagNewImageRecord* image, double x, double y, int* px, int* py) {
    double fx = 0, fy = 0;
    if (image && image->width > 0 && image->height > 0) {
        // Drawing y grows upwards and pixel rows downwards, hence top - y. With left 1, top 5,
        // size 4 by 2 and a rect of 400 by 200 pixels at 0,0, the point (2, 4) gives pixel (100,
        // 100).
        fx = (x - image->left) * (image->rect.right - image->rect.left) / image->width;
        fy = (image->top - y) * (image->rect.bottom - image->rect.top) / image->height;
    }
    auto whole = [](double v) {
        // Rounding down keeps points just outside the left or top edge outside: -0.5 becomes -1,
        // where a plain cast would give 0. The limits come before the cast because a double out of
        // int range has no defined result.
        v = std::floor(v);
        return v < -1e9 ? -1000000000 : v > 1e9 ? 1000000000 : static_cast<int>(v);
    };
    if (px) *px = whole(fx) + (image ? image->rect.left : 0);
    if (py) *py = whole(fy) + (image ? image->rect.top : 0);
}

void BitmapToDrawing(const tagNewImageRecord* image, int px, int py, double* x, double* y) {
    const int w = image ? image->rect.right - image->rect.left : 0, h = image ? image->rect.bottom - image->rect.top : 0;
    if (!image || w <= 0 || h <= 0) {
        if (x) *x = 0;
        if (y) *y = 0;
        return;
    }
    // Gives the pixel's upper left corner. With the numbers used in DrawingToBitmap, pixel (100,
    // 100) leads back to (2, 4).
    if (x) *x = (px - image->rect.left) * image->width / w + image->left;
    if (y) *y = image->top - (py - image->rect.top) * image->height / h;
}

void UpdateBitmapBuffer(tagNewImageRecord* image, int, int, int, int) {
    // The tools paint into the record's own pixels: what was kept to draw them goes.
    NVImageChanged(image);
}

void GetImageBox(const tagNewImageRecord* image, double* minX, double* minY, double* maxX, double* maxY) {
    const double l = image ? image->left : 0, t = image ? image->top : 0;
    const double w = image ? image->width : 0, h = image ? image->height : 0;
    if (minX) *minX = l;
    // top is the larger y, so the box reaches down from it by the height.
    if (minY) *minY = t - h;
    if (maxX) *maxX = l + w;
    if (maxY) *maxY = t;
}

int DuplicateImageRecord(const tagNewImageRecord* source, tagNewImageRecord* target, const RECT* bounds, int) {
    // With source and target the same, freeing the target's old memory further down would free the
    // source's.
    if (!source || !target || source == target || !source->dib) return 0;
    // Only whole images are copied.
    if (bounds && !::EqualRect(bounds, &source->rect)) return 0;
    const SIZE_T size = ::GlobalSize(source->dib);
    HGLOBAL copy = size ? ::GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    if (!copy) return 0;
    const void* from = ::GlobalLock(source->dib);
    void* to = ::GlobalLock(copy);
    if (from && to) std::memcpy(to, from, size);
    if (from) ::GlobalUnlock(source->dib);
    if (to) ::GlobalUnlock(copy);
    if (!from || !to) {
        ::GlobalFree(copy);
        return 0;
    }
    // Freed only once the copy is complete, so a failure above leaves the target as it was.
    if (target->dib) ::GlobalFree(target->dib);
    // The assignment below overwrites the whole record; the target must keep its own place in the
    // list and its id.
    tagNewImageRecord* keepNext = target->next;
    const int32_t keepId = target->id;
    *target = *source;
    target->next = keepNext;
    target->id = keepId;
    // Replaces the source's handle that the assignment brought along, so each record owns its own
    // memory.
    target->dib = copy;
    // The assignment also shared the source's cache; the target builds its own when drawn.
    target->drawCache.reset();
    return 1;
}

void SaveUndoBitmap() {
    LocalEnv* env = CurrentEnv();
    tagNewImageRecord* image = env ? env->currentImage : nullptr;
    // Cleared first, so a failed save leaves nothing to undo and not an older state.
    gUndo = UndoCopy{};
    WithPixels(image, [&](const DibParts& p) {
        try {
            gUndo.pixels.assign(p.pixels, p.pixels + p.pixelBytes);
        } catch (const std::bad_alloc&) {
            gUndo.pixels.clear();
            return;
        }
        // Set only after the pixels are in, as CanUndoBitmap takes a non-null image for a finished
        // copy.
        gUndo.image = image;
        gUndo.width = p.width;
        gUndo.height = p.height;
    });
}

int CanUndoBitmap() {
    LocalEnv* env = CurrentEnv();
    return env && gUndo.image && gUndo.image == env->currentImage && !gUndo.pixels.empty();
}

int UndoBitmap() {
    if (!CanUndoBitmap()) return 0;
    // CanUndoBitmap has just checked that the environment exists and that this is the image saved.
    tagNewImageRecord* image = CurrentEnv()->currentImage;
    bool swapped = false;
    WithPixels(image, [&](const DibParts& p) {
        // The bitmap may have been replaced since the save; the exchange needs the same size on
        // both sides.
        if (p.width != gUndo.width || p.height != gUndo.height || p.pixelBytes != gUndo.pixels.size()) return;
        // Swapped, so that undoing again puts the painting back.
        std::swap_ranges(gUndo.pixels.begin(), gUndo.pixels.end(), p.pixels);
        swapped = true;
    });
    if (!swapped) return 0;
    // Undoing changes the pixels too, so the record counts as edited and its draw cache is
    // dropped.
    image->flags |= NV_IMAGE_EDITED;
    UpdateBitmapBuffer(image, image->rect.left, image->rect.top, image->rect.right, image->rect.bottom);
    return 1;
}

// The saved image is known by address alone, so dropping the copy keeps a later record at the same
// address from matching it.
void ResetBitmapUndoInfo() { gUndo = UndoCopy{}; }
