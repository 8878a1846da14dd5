/*
 * Draws a preview of a file or an in-memory image straight onto a window, using a device context
 * borrowed for the length of the call. A drawing file is offered to the CMX reader, then the
 * native one, then the EPS one, while raster files and image records each have one route. Nothing
 * drawn is remembered here, so a repaint loses the picture and the caller must ask again. Clearing
 * the area first and showing the cross after a false result are also the caller's steps.
 */
#include "documents/filepreview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "documents/epsheader.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/tiffimgs/tiffimgs.h"

namespace {

// An EPS file's TIFF picture is read whole; one larger than this is no preview.
constexpr uint64_t kLargestTiffPicture = 64u << 20;

// A null window gives a null dc, because GetDC(nullptr) would return the DC of the whole screen.
struct WindowDC {
    explicit WindowDC(HWND w) : window(w), dc(w ? ::GetDC(w) : nullptr) {}
    ~WindowDC() {
        if (dc) ::ReleaseDC(window, dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HWND window;
    HDC dc;
};

bool FileSize(const char* path, uint64_t* size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

bool EpsPreview(HWND window, const char* path, const RECT& area) {
    uint64_t size = 0;
    if (!FileSize(path, &size)) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char head[kEpsHeaderBytes];
    const size_t n = std::fread(head, 1, sizeof head, f);
    const NVEpsPicture picture = NVEpsPictureOf(head, n, size);
    bool drawn = false;
    // The length comes from the file's own header, so it is limited before a buffer of that size
    // is allocated.
    if (picture.kind == NVEpsPicture::Tiff && picture.length <= kLargestTiffPicture) {
        std::vector<unsigned char> bytes(static_cast<size_t>(picture.length));
        if (std::fseek(f, static_cast<long>(picture.offset), SEEK_SET) == 0 &&
            std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size()) {
            WindowDC dc(window);
            drawn = dc.dc && NVIMG_Preview_memory(bytes.data(), bytes.size(), dc.dc, &area) == 1;
        }
    }
    // The file is closed first because PreviewWMF is given the path, not this handle.
    std::fclose(f);
    if (picture.kind == NVEpsPicture::Metafile)
        drawn = PreviewWMF(window, path, &area, static_cast<long>(picture.offset), static_cast<long>(picture.length), 1) != 0;
    return drawn;
}

}  // namespace

bool NVPreviewDrawingFile(HWND window, const char* path, const RECT& area) {
    if (!window || !path || !*path || area.right <= area.left || area.bottom <= area.top) return false;
    if (DoCMXFilePreview(window, area.left, area.top, area.right, area.bottom, path)) return true;
    int native;
    {
        WindowDC dc(window);
        native = NVDrawNativeFilePicture(dc.dc, path, area);
    }
    // A native file that could not be drawn ends here as false; just the "not native" answer goes
    // on to the EPS reader.
    if (native != kFilePictureNotNative) return native == kFilePictureDrawn;
    return EpsPreview(window, path, area);
}

bool NVPreviewRasterFile(HWND window, const char* path, const RECT& area) {
    if (!window || !path || !*path || area.right <= area.left || area.bottom <= area.top) return false;
    WindowDC dc(window);
    return dc.dc && NVIMG_Preview_bitmap(path, dc.dc, &area) == 1;
}

RECT NVFitImageInto(const RECT& area, long imageWidth, long imageHeight) {
    const long W = area.right - area.left, H = area.bottom - area.top;
    if (W <= 0 || H <= 0 || imageWidth <= 0 || imageHeight <= 0) return RECT{area.left, area.top, area.left, area.top};
    // Smaller area side over larger image side fits both ways whatever the orientation. A 400 by
    // 200 image in a 120 by 100 area gets s = 0.25, so 100 by 50, placed 10 from the left and 25
    // from the top.
    const double s = static_cast<double>(std::min(W, H)) / static_cast<double>(std::max(imageWidth, imageHeight));
    const long w = static_cast<long>(imageWidth * s), h = static_cast<long>(imageHeight * s);
    RECT r;
    r.left = area.left + (W - w) / 2;
    r.top = area.top + (H - h) / 2;
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

bool NVPreviewImageRecord(HWND window, tagNewImageRecord* image, const RECT& area) {
    if (!window || !image) return false;
    RECT box = area;
    ::InflateRect(&box, -1, -1);
    RECT target = NVFitImageInto(box, image->rect.right - image->rect.left, image->rect.bottom - image->rect.top);
    // Truncation can leave a thin image without height: 1000 by 5 in a 100 by 100 box scales to
    // 100 by 0, and nothing is drawn.
    if (target.right <= target.left || target.bottom <= target.top) return false;
    WindowDC dc(window);
    return dc.dc && StretchImage(dc.dc, image, target) != 0;
}

void NVPreviewClear(HWND window, const RECT& area) {
    WindowDC dc(window);
    if (!dc.dc) return;
    HBRUSH back = ::CreateSolidBrush(::GetBkColor(dc.dc));
    ::FillRect(dc.dc, &area, back);
    ::DeleteObject(back);
}

void NVPreviewCross(HWND window, const RECT& area) {
    WindowDC dc(window);
    if (!dc.dc) return;
    // Right and bottom lie outside a RECT, hence the -1. LineTo also leaves its end point undrawn.
    const int r = area.right - 1, b = area.bottom - 1;
    ::MoveToEx(dc.dc, area.left, area.top, nullptr);
    ::LineTo(dc.dc, r, b);
    ::MoveToEx(dc.dc, area.left, b, nullptr);
    ::LineTo(dc.dc, r, area.top);
}

RECT NVPreviewAreaOf(HWND dialog, int control) {
    RECT r{};
    HWND c = dialog ? ::GetDlgItem(dialog, control) : nullptr;
    // The all-zero rectangle of a missing control fails the size checks of the file preview
    // functions, so they return false.
    if (!c || !::GetWindowRect(c, &r)) return RECT{};
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    ::InflateRect(&r, -1, -1);
    return r;
}
