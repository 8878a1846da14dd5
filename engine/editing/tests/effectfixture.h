// A drawing for the effects' tests: two colours (black, red), boxes stored as closed polygons, the
// messages recorded, and what an object fills measured (area, pieces, holes, corners).
#pragma once
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "engine/editing/regions.h"
#include "tests/support/drawsnapshot.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace fxtest {


inline double RingArea(const std::vector<NVPoint>& v) {
    double a = 0;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) a += v[j].x * v[i].y - v[i].x * v[j].y;
    return std::fabs(a) / 2;
}

// What an object fills, measured.
struct Shape {
    double area = 0;
    int pieces = 0, holes = 0, corners = 0;  // corners of the outer rings and the holes
    NVExtent extent;
};

class EffectDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        black = db.Entry(db.StoreColorLayer(RGBColor{0, 0, 0}, "Black")).colorId;
        red = db.Entry(db.StoreColorLayer(RGBColor{255, 0, 0}, "Red")).colorId;
        db.SetActiveColorIndex(0);
        db.FreeUndoMemory();
        NVSetCurrentDrawing(&db);
    }
    void TearDown() override { NVSetCurrentDrawing(nullptr); }

    // A closed box of straight sides in the colour, selected.
    int32_t Box(double x0, double y0, double x1, double y1, uint16_t colour = 0) {
        int32_t e = 0;
        EXPECT_EQ(db.StorePolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kFillSolid, 0, &e), 0);
        if (colour) db.SetColor(e, colour);
        db.InsertSelection(e);
        return e;
    }
    // A compound path of the outer box with the inner box as its hole, selected.
    int32_t Frame(double x0, double y0, double x1, double y1, double inset) {
        NVOutline o;
        for (double d : {0.0, inset}) {
            NVOutlinePath p;
            p.closed = true;
            p.start = {x0 + d, y0 + d};
            for (NVPoint q : {NVPoint{x1 - d, y0 + d}, NVPoint{x1 - d, y1 - d}, NVPoint{x0 + d, y1 - d}}) {
                NVOutlineSeg s;
                s.p = q;
                p.segs.push_back(s);
            }
            o.push_back(p);
        }
        int32_t e = 0;
        EXPECT_EQ(db.StoreOutlinePath(0, kFillSolid, o, &e), 0);
        db.InsertSelection(e);
        return e;
    }
    void Settle() {
        db.FreeUndoMemory();
        before = Take();
        selected = db.Selection();
    }

    std::vector<int32_t> Objects() const { return db.ChainMembers(db.WorkListHead()); }
    Shape Measure(int32_t e) const {
        Shape s;
        NVOutline o;
        if (!db.Outline(e, o)) return s;
        s.extent = OutlineExtent(o);
        for (const NVRegionPolygon& p : NVOutlineRegion(o, 0.001)) {
            ++s.pieces;
            s.area += RingArea(p.outer);
            s.corners += static_cast<int>(p.outer.size());
            for (const auto& h : p.holes) {
                ++s.holes;
                s.area -= RingArea(h);
                s.corners += static_cast<int>(h.size());
            }
        }
        return s;
    }
    double TotalArea() const {
        double a = 0;
        for (int32_t e : Objects()) a += Measure(e).area;
        return a;
    }
    nvtest::DrawingSnapshot Take() const { return nvtest::TakeSnapshot(db); }
    // The command left nothing changed and told the user this.
    void ExpectRefused(int message, const char* name) {
        EXPECT_EQ(fs.status, FS_CANCELLED) << name;
        ASSERT_EQ(messages.Seen.size(), 1u) << name;
        EXPECT_EQ(messages.Seen[0].resourceId, message) << name;
        EXPECT_TRUE(Take() == before) << name;
        EXPECT_EQ(db.UndoSteps(), 0u) << name;
    }
    // The command made one undo step, which takes the drawing back to what it was.
    void ExpectOneUndoStep(const char* name) {
        EXPECT_EQ(db.UndoSteps(), 1u) << name;
        EXPECT_EQ(db.MarkDepth(), 0) << name;
        EXPECT_EQ(db.Undo(), 0) << name;
        EXPECT_TRUE(Take() == before) << name;
        // Undo empties the selection; the next command works on the same objects again.
        db.FreeUndoMemory();
        for (int32_t e : selected) db.InsertSelection(e);
    }

    DrawingDatabase db;
    NVMessageRecorder messages;
    FuncStatus fs{};
    uint16_t black = 0, red = 0;
    nvtest::DrawingSnapshot before;
    std::vector<int32_t> selected;
};

}  // namespace fxtest
