// The border drawings the program ships in its borders folder, and how they are made: each is drawn
// here from its design and compared with the file beside the program. To make the files again (after a
// change of a design), run this suite with NV_REMAKE_BORDERS set to the folder they go to
// (tools/shapes/borders in the sources).
#include "engine/edit2/formats.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kArc = 0.5522847498307936;  // a quarter circle's handle, as a part of its radius

// A compound path being drawn in a design.
struct Path {
    DrawingDatabase& db;
    int32_t compound = 0, sub = 0;
    explicit Path(DrawingDatabase& d) : db(d) { EXPECT_EQ(db.StoreCompound(0, kFillSolid, &compound, &sub), 0); }
    Path& Start(double x, double y) {
        if (db.FirstMember(sub)) {
            EXPECT_EQ(db.StoreSubPath(compound, &sub), 0);
        }
        EXPECT_EQ(db.StoreMoveTo(sub, x, y, true, nullptr), 0);
        return *this;
    }
    Path& Line(double x, double y) {
        EXPECT_EQ(db.StoreLineTo(sub, x, y, nullptr), 0);
        return *this;
    }
    Path& Curve(NVPoint c1, NVPoint c2, NVPoint p) {
        EXPECT_EQ(db.StoreCurveTo(sub, c1.x, c1.y, c2.x, c2.y, p.x, p.y, nullptr), 0);
        return *this;
    }
    // A closed polygon as a further subpath.
    Path& Polygon(const std::vector<NVPoint>& pts) {
        Start(pts[0].x, pts[0].y);
        for (size_t i = 1; i <= pts.size(); ++i) Line(pts[i % pts.size()].x, pts[i % pts.size()].y);
        return *this;
    }
    Path& Rect(double x0, double y0, double x1, double y1) { return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    // Half a circle from a to b bulging towards the unit normal n.
    Path& Bump(NVPoint a, NVPoint b, NVPoint n) {
        double r = std::hypot(b.x - a.x, b.y - a.y) / 2;
        NVPoint t{(b.x - a.x) / (2 * r), (b.y - a.y) / (2 * r)};
        NVPoint top{(a.x + b.x) / 2 + n.x * r, (a.y + b.y) / 2 + n.y * r};
        double h = kArc * r;
        Curve({a.x + n.x * h, a.y + n.y * h}, {top.x - t.x * h, top.y - t.y * h}, top);
        return Curve({top.x + t.x * h, top.y + t.y * h}, {b.x + n.x * h, b.y + n.y * h}, b);
    }
};

// The four designs, each on an 8 by 4 inch box at the origin, filled in black.
void Scallops(DrawingDatabase& db) {
    Path p(db);
    const double d = 0.5;
    p.Start(0, 0);
    for (int i = 0; i < 16; ++i) p.Bump({i * d, 0}, {(i + 1) * d, 0}, {0, -1});
    for (int i = 0; i < 8; ++i) p.Bump({8, i * d}, {8, (i + 1) * d}, {1, 0});
    for (int i = 0; i < 16; ++i) p.Bump({8 - i * d, 4}, {8 - (i + 1) * d, 4}, {0, 1});
    for (int i = 0; i < 8; ++i) p.Bump({0, 4 - i * d}, {0, 4 - (i + 1) * d}, {-1, 0});
    p.Rect(0.35, 0.35, 7.65, 3.65);
}

void DoubleLine(DrawingDatabase& db) {
    Path(db).Rect(0, 0, 8, 4).Rect(0.06, 0.06, 7.94, 3.94);
    Path(db).Rect(0.22, 0.22, 7.78, 3.78).Rect(0.28, 0.28, 7.72, 3.72);
    for (NVPoint c : {NVPoint{0.14, 0.14}, NVPoint{7.86, 0.14}, NVPoint{7.86, 3.86}, NVPoint{0.14, 3.86}}) {
        const double r = 0.3;
        Path(db).Polygon({{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}});
    }
}

void SteppedCorners(DrawingDatabase& db) {
    // The outer edge steps in twice at every corner.
    const double s = 0.3;
    std::vector<NVPoint> outer;
    const NVPoint corners[4] = {{0, 0}, {8, 0}, {8, 4}, {0, 4}};
    const double sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
    for (int c = 0; c < 4; ++c) {
        NVPoint k = corners[c];
        // Coming in along the side before the corner, stepping round it, leaving along the next side.
        std::vector<NVPoint> steps = {{k.x + sx[c] * 0, k.y + sy[c] * 2 * s}, {k.x + sx[c] * s, k.y + sy[c] * 2 * s},
                                      {k.x + sx[c] * s, k.y + sy[c] * s},     {k.x + sx[c] * 2 * s, k.y + sy[c] * s},
                                      {k.x + sx[c] * 2 * s, k.y + sy[c] * 0}};
        if (c % 2) std::reverse(steps.begin(), steps.end());
        outer.insert(outer.end(), steps.begin(), steps.end());
    }
    Path(db).Polygon(outer).Rect(0.8, 0.8, 7.2, 3.2);
}

void Dots(DrawingDatabase& db) {
    const double r = 0.1;
    for (int i = 0; i <= 15; ++i)
        for (double y : {0.15, 3.85}) EXPECT_EQ(db.StoreOval(0.25 + i * 0.5, y, r, r, 0, kFillSolid, 0, nullptr), 0);
    for (int i = 1; i <= 6; ++i)
        for (double x : {0.15, 7.85}) EXPECT_EQ(db.StoreOval(x, 0.25 + i * 0.5, r, r, 0, kFillSolid, 0, nullptr), 0);
    Path(db).Rect(0.35, 0.35, 7.65, 3.65).Rect(0.4, 0.4, 7.6, 3.6);
}

struct Design {
    const char* file;
    void (*draw)(DrawingDatabase&);
};
const Design kDesigns[] = {
    {"BORDER1.NV", Scallops}, {"BORDER2.NV", DoubleLine}, {"BORDER3.NV", SteppedCorners}, {"BORDER10.NV", Dots}};

void Draw(const Design& d, DrawingDatabase& db) {
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    db.SetActiveColorIndex(0);
    d.draw(db);
}

NVOutline OutlineOf(const DrawingDatabase& db) {
    NVOutline all;
    for (int32_t e : db.ChainMembers(db.DrawingLayerHead())) {
        NVOutline o;
        db.Outline(e, o);
        all.insert(all.end(), o.begin(), o.end());
    }
    return all;
}

TEST(BorderFiles, TheShippedBordersAreTheirDesigns) {
    if (const char* remake = std::getenv("NV_REMAKE_BORDERS")) {
        for (const Design& d : kDesigns) {
            DrawingDatabase db;
            Draw(d, db);
            std::string path = std::string(remake) + "\\" + d.file;
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr) << path;
            NVScriptResult result;
            EXPECT_EQ(NVWriteNativeFile(f, db, NVScriptPage{0, 0, 8, 4}, nullptr, 0, &result), 1) << d.file;
            std::fclose(f);
        }
    }
    for (const Design& d : kDesigns) {
        SCOPED_TRACE(d.file);
        std::string path = nvtest::ProgramFolder() + "\\BORDERS\\" + d.file;
        ASSERT_EQ(IsNV40File(path.c_str()), 1);
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        DrawingDatabase shipped, designed;
        NVScriptResult result;
        EXPECT_EQ(NVReadNativeFile(f, shipped, NVScriptReadOptions{}, nullptr, &result), 1);
        std::fclose(f);
        Draw(d, designed);
        EXPECT_EQ(OutlineOf(shipped), OutlineOf(designed)) << "make the file again (see the top of this file)";
        NVExtent x = shipped.DrawingExtent(true);
        EXPECT_GT(x.xmax - x.xmin, 7.8);
        EXPECT_GT(x.ymax - x.ymin, 3.8);
    }
}

}  // namespace
