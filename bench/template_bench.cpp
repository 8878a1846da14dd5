// Benchmark of bitmap templates: a 4000 x 3000 photograph (24-bit JPEG) read once, then placed in a
// drawing and the drawing redrawn with it in a 1200 x 900 view, shown fully and faded, and zoomed in
// on it. The first redraw after the read counts with the placing (it makes the reduced copies the
// view draws from). Run it through scripts/bench.sh.
#include "bench/benchsupport.h"
#include "engine/tiffimgs/tiffimgs.h"
#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kViewWidth = 1200, kViewHeight = 900;
constexpr int kRuns = 15;
constexpr double kPlaceAimMs = 150.0;

// A photograph-like picture: smooth colour with some detail, so that the JPEG is of a usual size.
tagNewImageRecord* Photo() {
    tagNewImageRecord* r = CreateImageRecord();
    const int stride = (kWidth * 3 + 3) & ~3;
    r->dib = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + static_cast<size_t>(stride) * kHeight);
    auto* bih = static_cast<BITMAPINFOHEADER*>(::GlobalLock(r->dib));
    *bih = BITMAPINFOHEADER{};
    bih->biSize = sizeof *bih, bih->biWidth = kWidth, bih->biHeight = kHeight, bih->biPlanes = 1, bih->biBitCount = 24;
    auto* px = reinterpret_cast<uint8_t*>(bih + 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = px + static_cast<size_t>(y) * stride + 3 * x;
            p[0] = static_cast<uint8_t>(x / 16 + ((x ^ y) & 15));
            p[1] = static_cast<uint8_t>(y / 12);
            p[2] = static_cast<uint8_t>((x + y) / 28);
        }
    ::GlobalUnlock(r->dib);
    r->flags = NV_IMAGE_HAS_DIB, r->xResolution = r->yResolution = 100;
    return r;
}

}  // namespace

int main() {
    bench::Document doc;
    if (!doc.Open("template benchmark", kViewWidth, kViewHeight, 48.0, 36.0)) return 1;
    static DrawingDatabase db;
    NVSetCurrentDrawing(&db);
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");

    char tmp[MAX_PATH];
    ::GetTempPathA(sizeof tmp, tmp);
    std::string path = std::string(tmp) + "nv_bench_photo.jpg";
    {
        tagNewImageRecord* photo = Photo();
        double start = Now();
        int written = NVIMG_WriteFile(photo, path.c_str(), NVIMG_FILE_JPEG, 85);
        std::printf("Photograph: %d x %d pixels, JPEG written in %.0f ms (%s)\n", kWidth, kHeight, Now() - start,
                    written == NVIMG_SUCCESS ? "ok" : "FAILED");
        DisposeImageRecord(photo);
    }
    tagNewImageRecord* image = CreateImageRecord();
    double start = Now();
    int read = OpenAnyImage(nullptr, path.c_str(), image, 0, 0, 0);
    std::printf("First decode: %.0f ms (%s)\n\n", Now() - start, read ? "ok" : "FAILED");
    if (!read) return 1;

    // Placing: linked, stored as an entity, the view zoomed to the page and drawn with it.
    doc.env.templateShown = 2;
    double placeStart = Now();
    LinkImageRecord(image);
    int32_t entity = 0;
    StoreImage(4 + image->width / 2, 3 + image->height / 2, image->width / 2, image->height / 2, 1.0, image->id,
               db.WorkListHead(), &entity, image->fileName);
    doc.screen.CalculateZoomBy2Points(0, 0, 48, 36, 2);
    Regen();
    ::GdiFlush();
    double placeMs = Now() - placeStart;
    // What the view shows in the middle of the photograph: its pixel, not the page's white.
    POINT mid{};
    doc.screen.DrawingToScreen(4 + image->width / 2, 3 + image->height / 2, &mid);
    COLORREF seen = ::GetPixel(doc.env.offscreenDC, mid.x, mid.y);
    std::printf("The photograph drawn: %s (0x%06lx in its middle)\n", seen != RGB(255, 255, 255) ? "yes" : "NO",
                static_cast<unsigned long>(seen));
    std::printf("Placing and the first redraw: %.1f ms (aim %.0f ms: %s)\n\n", placeMs, kPlaceAimMs,
                bench::Verdict(placeMs, kPlaceAimMs));

    std::printf("%-26s %10s %10s %10s\n", "redraw (1200 x 900)", "min ms", "median ms", "max ms");
    struct Case {
        const char* name;
        int shown;
        double zoom;
    } cases[] = {{"whole page, shown", 2, 1}, {"whole page, faded", 1, 1}, {"zoomed 8x, shown", 2, 8}};
    double fit = doc.screen.scale;
    double worst = 0;
    for (const Case& c : cases) {
        doc.env.templateShown = c.shown;
        doc.screen.scale = fit * c.zoom;
        doc.screen.x1 = 4 + image->width / 2 - doc.client.right / (2 * doc.screen.scale);
        doc.screen.y1 = 3 + image->height / 2 + doc.client.bottom / (2 * doc.screen.scale);
        doc.screen.UpdateDrawingInfo(doc.client);
        Regen();
        bench::Timing t = bench::Time(kRuns, [](int) { Regen(); });
        worst = std::max(worst, t.median);
        std::printf("%-26s %10.1f %10.1f %10.1f\n", c.name, t.min, t.median, t.max);
    }
    std::printf("\nAim: placing and every redraw within %.0f ms (%s)\n", kPlaceAimMs,
                bench::Verdict(std::max(placeMs, worst), kPlaceAimMs));
    ::DeleteFileA(path.c_str());
    doc.Close();
    return 0;
}
