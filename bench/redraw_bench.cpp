// Benchmark of the engine core with a large drawing: 10,000 mixed objects (ovals, boxes, Bézier
// paths, polygons, filled and stroked) on a 96 by 48 inch sign, or a user's own drawing file (the
// program's own, DXF or HPGL) read into a new drawing. It times a full redraw of a 1200 x 900 view at
// three zooms, the writing and reading of the drawing in the script format, and reports the
// process's memory before and after. Without a user's file it then times the redraw of 1,000 shapes
// filled with patterns. Run it through scripts/bench.sh [FILE].
#include "bench/benchsupport.h"
#include "bench/benchmemory.h"
#include "engine/edit2/formats.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Pump;
using bench::Time;
using bench::Timing;
using bench::Verdict;

constexpr int kObjects = 10000;
constexpr int kViewWidth = 1200, kViewHeight = 900;
constexpr int kRedrawRuns = 15;
constexpr int kFileRuns = 7;
constexpr double kPageWidth = 96.0, kPageHeight = 48.0;

// Aims on this machine.
constexpr double kRedrawAimMs = 100.0;
constexpr double kFileAimMs = 50.0;
constexpr double kMemoryAimMb = 50.0;
constexpr int kPatternObjects = 1000;

// A small fixed generator, so that every run draws the same drawing.
struct Random {
    uint32_t state = 12345;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
};

void BuildDrawing(DrawingDatabase& db) {
    const RGBColor colours[8] = {{200, 30, 30}, {30, 120, 200}, {20, 150, 60}, {230, 180, 20},
                                 {120, 40, 160}, {0, 0, 0}, {240, 110, 20}, {90, 90, 90}};
    for (int i = 0; i < 8; ++i) db.StoreColorLayer(colours[i], ("Colour " + std::to_string(i + 1)).c_str());
    db.SuspendUndo(true);  // as a reader fills a new drawing
    Random r;
    for (int i = 0; i < kObjects; ++i) {
        db.SetActiveColorIndex(static_cast<int>(r.Next() * 8));
        double cx = r.Range(1, kPageWidth - 1), cy = r.Range(1, kPageHeight - 1);
        double w = r.Range(0.2, 1.5), h = r.Range(0.2, 1.5);
        short fill = r.Next() < 0.65 ? kFillSolid : kFillNone;
        uint16_t pen = r.Next() < 0.2 ? 20 : 0;
        int32_t e = 0;
        switch (i % 4) {
            case 0:
                db.StoreOval(cx, cy, w / 2, h / 2, r.Range(0, 180), fill, 0, &e);
                break;
            case 1: {
                BoxData b;
                b.cx = cx;
                b.cy = cy;
                b.hw = w / 2;
                b.hh = h / 2;
                b.angle = r.Next() < 0.3 ? r.Range(0, 90) : 0;
                if (r.Next() < 0.4) {
                    b.style = 1;
                    b.hc = b.vc = std::min(w, h) * 0.2;
                }
                db.StoreBox(b, fill, 0, &e);
                break;
            }
            case 2: {
                // A closed blob of four curves, or an open wave of three.
                int32_t path = 0, seg = 0;
                db.StoreCompound(0, fill, &e, &path);
                if (fill == kFillSolid) {
                    double rx = w / 2, ry = h / 2;
                    db.StoreMoveTo(path, cx + rx, cy, true, &seg);
                    db.StoreCurveTo(path, cx + rx, cy + ry * 1.2, cx - rx * 0.3, cy + ry, cx - rx * 0.2, cy + ry * 0.4, &seg);
                    db.StoreCurveTo(path, cx - rx * 0.1, cy, cx - rx * 1.3, cy + ry * 0.2, cx - rx, cy - ry * 0.3, &seg);
                    db.StoreCurveTo(path, cx - rx * 0.7, cy - ry * 1.1, cx, cy - ry * 0.6, cx + rx * 0.4, cy - ry, &seg);
                    db.StoreCurveTo(path, cx + rx * 0.8, cy - ry * 1.2, cx + rx, cy - ry * 0.5, cx + rx, cy, &seg);
                } else {
                    double x = cx - w / 2;
                    db.StoreMoveTo(path, x, cy, false, &seg);
                    for (int k = 0; k < 3; ++k, x += w / 3)
                        db.StoreCurveTo(path, x + w / 9, cy + h / 2, x + 2 * w / 9, cy - h / 2, x + w / 3, cy, &seg);
                }
                break;
            }
            default: {
                // A star of 5 to 8 points.
                int points = 5 + static_cast<int>(r.Next() * 4);
                std::vector<NVPoint> pts;
                double turn = r.Range(0, 6.28);
                for (int k = 0; k < 2 * points; ++k) {
                    double a = turn + k * 3.14159265358979 / points, f = k % 2 ? 0.45 : 1.0;
                    pts.push_back({cx + std::cos(a) * w / 2 * f, cy + std::sin(a) * h / 2 * f});
                }
                db.StorePolygon(pts, fill, 0, &e);
                break;
            }
        }
        if (e && pen) db.SetPenWidth(e, pen);
    }
    db.SuspendUndo(false);
}

// Two patterns (a brick wall of two colours with its rows shifted, and spaced dots) and 1,000
// ovals, boxes and stars over the page filled with them.
void BuildPatternDrawing(DrawingDatabase& db) {
    const RGBColor colours[3] = {{180, 50, 30}, {230, 220, 200}, {30, 90, 160}};
    for (int i = 0; i < 3; ++i) db.StoreColorLayer(colours[i], ("Colour " + std::to_string(i + 1)).c_str());
    db.SuspendUndo(true);
    PatternData brick;
    brick.name = "Brick";
    brick.tileWidth = 1.0, brick.tileHeight = 0.5, brick.rowShift = 0.5, brick.shiftMode = 0;
    PatternData dots;
    dots.name = "Dots";
    dots.tileWidth = 0.6, dots.tileHeight = 0.6, dots.hSpacing = 50, dots.vSpacing = 50;
    int32_t wall = 0, spots = 0;
    db.StorePattern(kHeadPatterns, brick, &wall);
    db.SetPattern(wall, 1);
    db.SetActiveColorIndex(1);
    db.StoreBox(BoxData{0.5, 0.25, 0.5, 0.25}, kFillSolid, db.Entry(wall).ownChain, nullptr);
    db.SetActiveColorIndex(0);
    db.StoreBox(BoxData{0.5, 0.25, 0.45, 0.2}, kFillSolid, db.Entry(wall).ownChain, nullptr);
    db.UpdateExtent(wall);
    db.StorePattern(kHeadPatterns, dots, &spots);
    db.SetPattern(spots, 2);
    db.SetActiveColorIndex(2);
    db.StoreOval(0.3, 0.3, 0.3, 0.3, 0, kFillSolid, db.Entry(spots).ownChain, nullptr);
    db.UpdateExtent(spots);
    Random r;
    for (int i = 0; i < kPatternObjects; ++i) {
        db.SetActiveColorIndex(static_cast<int>(r.Next() * 3));
        double cx = r.Range(2, kPageWidth - 2), cy = r.Range(2, kPageHeight - 2);
        double w = r.Range(1, 4), h = r.Range(1, 4);
        int32_t e = 0;
        switch (i % 3) {
            case 0:
                db.StoreOval(cx, cy, w / 2, h / 2, r.Range(0, 180), kFillPattern, 0, &e);
                break;
            case 1:
                db.StoreBox(BoxData{cx, cy, w / 2, h / 2}, kFillPattern, 0, &e);
                break;
            default: {
                std::vector<NVPoint> pts;
                for (int k = 0; k < 10; ++k) {
                    double a = k * NV_PI / 5, f = k % 2 ? 0.45 : 1.0;
                    pts.push_back({cx + std::cos(a) * w / 2 * f, cy + std::sin(a) * h / 2 * f});
                }
                db.StorePolygon(pts, kFillPattern, 0, &e);
                break;
            }
        }
        if (e) db.SetPattern(e, i % 2 ? 1 : 2);
    }
    db.SuspendUndo(false);
}

// The program's message by its number, formatted with one text.
std::string ProgramMessage(int id, const std::string& text) {
    char format[512] = "";
    if (!GetResString(id, format, sizeof format)) std::snprintf(format, sizeof format, "%s", "%s");
    std::string f = format;
    size_t at = f.find("%s");
    return at == std::string::npos ? f : f.substr(0, at) + text + f.substr(at + 2);
}

// Reads a user's drawing file into db, as the program opens it: by its kind (its content, then its
// name). The page is the native file's own, else what the drawing holds. False with the program's
// message when it cannot.
bool ReadUserDrawing(const char* path, DrawingDatabase& db, NVScriptPage* page, std::string* message) {
    FILE* f = ZRT_FOPEN(path, "rb");
    if (!f) {
        *message = ProgramMessage(6172, "the file cannot be opened");
        return false;
    }
    unsigned char head[kRecogniseHeadBytes];
    size_t n = std::fread(head, 1, sizeof head, f);
    std::rewind(f);
    int kind = NVRecogniseDrawingFile(head, n, path);
    bool ok = false;
    if (kind < 0) {
        *message = ProgramMessage(6179, path);
    } else if (kind == kVecNative) {
        NVNativeInfo info;
        NVScriptResult r;
        ok = NVReadNativeFile(f, db, NVScriptReadOptions{}, &info, &r) == 1;
        if (ok) *page = info.page;
        else *message = ProgramMessage(6175, NVScriptErrorText(r.error));
    } else {
        NVFormatResult r;
        ok = NVImportVector(kind, f, db, &r);
        if (ok) {
            NVExtent e = db.DrawingExtent(false);
            *page = NVScriptPage{e.xmin, e.ymin, e.xmax - e.xmin, e.ymax - e.ymin};
        } else {
            *message = ProgramMessage(6172, r.error);
        }
    }
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's texts come from its resource library, beside the program.
    std::string bin = std::string("Z:") + NV_BENCH_BIN_DIR;
    for (char& c : bin) if (c == '/') c = '\\';
    NVSetResourceFolder(bin.c_str());
    const char* userFile = argc > 1 ? argv[1] : nullptr;
    Memory start = ProcessMemory();

    static bench::Document doc;
    if (!doc.Open("redraw benchmark", kViewWidth, kViewHeight, kPageWidth, kPageHeight)) return 1;
    RECT client = doc.client;
    LocalEnv& env = doc.env;
    ScreenInfo& screen = doc.screen;

    // A user's drawing is read first, timed as it is read into a new drawing each time.
    NVScriptPage scriptPage{0, 0, kPageWidth, kPageHeight};
    Timing userRead{};
    if (userFile) {
        std::string message;
        std::vector<double> t;
        for (int i = 0; i < kFileRuns; ++i) {
            DrawingDatabase probe;
            double t0 = Now();
            if (!ReadUserDrawing(userFile, probe, &scriptPage, &message)) {
                std::printf("%s\n", message.c_str());
                return 1;
            }
            t.push_back(Now() - t0);
        }
        std::sort(t.begin(), t.end());
        userRead = Timing{t.front(), t[t.size() / 2], t.back()};
    }
    doc.page[0] = scriptPage.x;
    doc.page[1] = scriptPage.y;
    doc.page[2] = scriptPage.width;
    doc.page[3] = scriptPage.height;
    screen.UpdateDrawingInfo(client);

    Memory beforeDrawing = ProcessMemory();
    static DrawingDatabase db;
    NVSetCurrentDrawing(&db);
    double buildStart = Now();
    if (userFile) {
        std::string message;
        if (!ReadUserDrawing(userFile, db, &scriptPage, &message)) {
            std::printf("%s\n", message.c_str());
            return 1;
        }
    } else {
        BuildDrawing(db);
    }
    double buildMs = Now() - buildStart;
    Memory afterDrawing = ProcessMemory();
    int objects = 0;
    db.ForEachInChain(db.DrawingLayerHead(), [&](int32_t) { return ++objects, true; });

    if (userFile) {
        std::printf("Drawing: %s\n%d objects, %d list entries; read into a new drawing in %.1f ms (median of %d; "
                    "min %.1f, max %.1f)\n",
                    userFile, objects, db.EntryCount(), userRead.median, kFileRuns, userRead.min, userRead.max);
        if (objects == 0) {
            std::printf("The drawing holds nothing to draw.\n");
            return 1;
        }
    } else {
        std::printf("Drawing: %d objects, %d list entries, built in %.0f ms\n", objects, db.EntryCount(), buildMs);
    }
    std::printf("View: %ld x %ld pixels\n\n", client.right, client.bottom);

    // Full redraws: render the whole drawing into the off-screen image and copy it to the window.
    NVExtent all = db.DrawingExtent(false);
    double cx = (all.xmin + all.xmax) / 2, cy = (all.ymin + all.ymax) / 2;
    screen.CalculateZoomBy2Points(all.xmin, all.ymin, all.xmax, all.ymax, 2);
    double fit = screen.scale;
    struct Zoom {
        const char* name;
        double factor;
    } zooms[] = {{"fit", 1}, {"2x", 2}, {"8x", 8}};
    double worstRedraw = 0;
    std::printf("Full redraw (render and copy to the window), and its parts (medians):\n");
    std::printf("%-6s %10s %10s %10s %10s %10s %8s %8s\n", "zoom", "min ms", "median ms", "max ms", "render ms", "copy ms",
                "drawn", "culled");
    for (const Zoom& z : zooms) {
        screen.scale = fit * z.factor;
        screen.x1 = cx - client.right / (2 * screen.scale);
        screen.y1 = cy + client.bottom / (2 * screen.scale);
        screen.UpdateDrawingInfo(client);
        Regen();  // makes the image at this size
        Timing full = Time(kRedrawRuns, [](int) { Regen(); });
        // Its two halves: rendering into the image, as the window's paint has it done, and the copy.
        Timing render = Time(kRedrawRuns, [&](int) {
            HDC cell = env.viewDC;
            env.viewDC = env.offscreenDC;
            GenerateDrawImage(1);
            env.viewDC = cell;
        });
        Timing copy = Time(kRedrawRuns, [](int) { SwapOffToForeground(); });
        NVRenderStats s = NVGetLastRenderStats();
        std::printf("%-6s %10.1f %10.1f %10.1f %10.1f %10.1f %8d %8d\n", z.name, full.min, full.median, full.max,
                    render.median, copy.median, s.drawn, s.culled);
        worstRedraw = std::max(worstRedraw, full.median);
    }
    Pump();
    Memory afterRedraw = ProcessMemory();

    // Pattern fills: every shape painted with the tiles of its pattern.
    double worstPattern = 0;
    if (!userFile) {
        static DrawingDatabase patterned;
        BuildPatternDrawing(patterned);
        NVSetCurrentDrawing(&patterned);
        std::printf("\nFull redraw of %d pattern-filled shapes (medians):\n", kPatternObjects);
        std::printf("%-6s %10s %10s %10s %8s\n", "zoom", "min ms", "median ms", "max ms", "drawn");
        for (const Zoom& z : zooms) {
            screen.scale = fit * z.factor;
            screen.x1 = cx - client.right / (2 * screen.scale);
            screen.y1 = cy + client.bottom / (2 * screen.scale);
            screen.UpdateDrawingInfo(client);
            Regen();
            Timing full = Time(kRedrawRuns, [](int) { Regen(); });
            std::printf("%-6s %10.1f %10.1f %10.1f %8d\n", z.name, full.min, full.median, full.max,
                        NVGetLastRenderStats().drawn);
            worstPattern = std::max(worstPattern, full.median);
        }
        NVSetCurrentDrawing(&db);
        Pump();
    }

    // The script format: a whole file written, then read into a new drawing.
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "nv_bench_drawing.nv";
    bool ok = true;
    Timing write = Time(kFileRuns, [&](int) {
        FILE* f = ZRT_FOPEN(path.c_str(), "wb");
        NVScriptResult result;
        ok = ok && f && WriteScriptDrawingFile(f, db, scriptPage, &result) == 1;
        if (f) std::fclose(f);
    });
    long fileSize = 0;
    if (FILE* f = ZRT_FOPEN(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        fileSize = std::ftell(f);
        std::fclose(f);
    }
    // Each read fills a new drawing, made and thrown away outside the timing.
    int readObjects = 0;
    std::vector<double> reads;
    for (int i = 0; i < kFileRuns; ++i) {
        auto copy = std::make_unique<DrawingDatabase>();
        double t0 = Now();
        FILE* f = ZRT_FOPEN(path.c_str(), "rb");
        NVScriptResult result;
        ok = ok && f && ReadScriptDrawingFile(f, *copy, NVScriptReadOptions{}, &result) == 1;
        if (f) std::fclose(f);
        reads.push_back(Now() - t0);
        readObjects = result.objects;
    }
    std::sort(reads.begin(), reads.end());
    Timing read{reads.front(), reads[reads.size() / 2], reads.back()};
    ::DeleteFileA(path.c_str());
    std::printf("\n%-6s %10s %10s %10s\n", "file", "min ms", "median ms", "max ms");
    std::printf("%-6s %10.1f %10.1f %10.1f   %.1f MB\n", "write", write.min, write.median, write.max, fileSize / 1048576.0);
    std::printf("%-6s %10.1f %10.1f %10.1f   %d objects\n", "read", read.min, read.median, read.max, readObjects);
    if (!ok) std::printf("the script format failed\n");
    Memory end = ProcessMemory();

    std::printf("\n%-28s %14s %14s\n", "memory (MB)", "working set", "private bytes");
    std::printf("%-28s %14.1f %14.1f\n", "at start", start.workingSet, start.privateBytes);
    std::printf("%-28s %14.1f %14.1f\n", "before the drawing", beforeDrawing.workingSet, beforeDrawing.privateBytes);
    std::printf("%-28s %14.1f %14.1f\n", "after the drawing", afterDrawing.workingSet, afterDrawing.privateBytes);
    std::printf("%-28s %14.1f %14.1f\n", "after the redraws", afterRedraw.workingSet, afterRedraw.privateBytes);
    std::printf("%-28s %14.1f %14.1f\n", "after writing and reading", end.workingSet, end.privateBytes);
    double drawingMb = afterDrawing.privateBytes - beforeDrawing.privateBytes;

    std::printf("\nAims: full redraw %.0f ms (%s, worst median %.1f); write %.0f ms (%s); read %.0f ms (%s); "
                "drawing %.0f MB (%s, %.1f MB private)\n",
                kRedrawAimMs, Verdict(worstRedraw, kRedrawAimMs), worstRedraw, kFileAimMs,
                Verdict(write.median, kFileAimMs), kFileAimMs, Verdict(read.median, kFileAimMs), kMemoryAimMb,
                Verdict(drawingMb, kMemoryAimMb), drawingMb);
    if (!userFile)
        std::printf("Aim: pattern-filled redraw %.0f ms (%s, worst median %.1f)\n", kRedrawAimMs,
                    Verdict(worstPattern, kRedrawAimMs), worstPattern);

    doc.Close();
    return ok ? 0 : 1;
}
