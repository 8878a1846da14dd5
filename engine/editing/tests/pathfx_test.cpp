// The effects on outlines: smooth path, taking crossing paths apart, and contour and bleed.
#include "engine/edit2/tests/editfixture.h"
#include "engine/editing/editing.h"
#include "engine/editing/regions.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <numbers>

namespace {

using edittest::EditTest;
using edittest::Take;

class OutlineEffects : public EditTest {
protected:
    // Builds one filled object from closed rings. The compound has to exist before the paths can
    // be written into it, and the undo memory is emptied last so that a test counts the steps of
    // its command alone.
    int32_t Path(std::vector<std::vector<NVPoint>> rings) {
        std::vector<NVEditPath> paths;
        for (auto& r : rings) {
            NVEditPath p;
            p.nodes = r;
            p.closed = true;
            // A closed ring has one side per node: side i runs from node i to the next, and the
            // last returns to the first.
            p.sides.resize(r.size());
            paths.push_back(p);
        }
        int32_t e = 0, first = 0;
        EXPECT_EQ(d.db.StoreCompound(0, kFillSolid, &e, &first), 0);
        EXPECT_EQ(NVWriteEditPaths(d.db, e, paths), 0);
        d.db.FreeUndoMemory();
        return e;
    }
    // Returns the outline by value, so one read before a command still holds the old shape after
    // the object is rewritten.
    NVOutline OutlineOf(int32_t e) {
        NVOutline o;
        d.db.Outline(e, o);
        return o;
    }
    // Whether the two outlines fill the same points of a grid over the box (points near an edge aside).
    static void ExpectSameFill(const NVOutline& a, const NVOutline& b, const NVExtent& box) {
        // Both outlines are flattened far finer (1e-4) than the 0.01 margin below, so the
        // flattening itself does not decide on which side a tested point falls.
        std::vector<NVPolyline> la = FlattenOutline(a, 1e-4), lb = FlattenOutline(b, 1e-4);
        int inside = 0;
        for (double x = box.xmin; x <= box.xmax; x += 0.037)
            for (double y = box.ymin; y <= box.ymax; y += 0.041) {
                if (DistanceToPolylines(la, x, y) < 0.01) continue;
                bool in = PointInPolylines(la, x, y);
                inside += in;
                EXPECT_EQ(PointInPolylines(lb, x, y), in) << x << ", " << y;
            }
        // Two outlines that fill nothing would agree at every point; this makes sure the grid
        // really met the filled part.
        EXPECT_GT(inside, 10);
    }
    // Fills the command's record by byte position. The fields at 18 and 22 are not aligned for
    // their sizes, hence memcpy. The buffer is shared, so each call overwrites the values of the
    // one before.
    void* ContourRecord(int16_t kind, double offset, int32_t bleed, double width) {
        unsigned char* r = static_cast<unsigned char*>(bleedRecord);
        std::memcpy(r + 4, &kind, 2);
        std::memcpy(r + 8, &offset, 8);
        std::memcpy(r + 18, &bleed, 4);
        std::memcpy(r + 22, &width, 8);
        return r;
    }
    // The last field written starts at byte 22 and takes 8, so it ends at 30, within the 32.
    unsigned char bleedRecordBytes[32] = {};
    void* bleedRecord = bleedRecordBytes;
};

// Each step turns by 144 degrees, two fifths of a circle, so the points come at 90, 234, 18, 162
// and 306 degrees. Every side passes over one point of the star and crosses others.
std::vector<NVPoint> Pentagram(double cx, double cy, double r) {
    std::vector<NVPoint> v;
    for (int k = 0; k < 5; ++k) {
        double a = std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        v.push_back(NVPoint{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

TEST_F(OutlineEffects, ACrossingPathIsTakenApartAndFillsAsItDidBefore) {
    struct Case {
        const char* name;
        std::vector<std::vector<NVPoint>> rings;
    } cases[] = {
        {"a bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
        {"a five-pointed star drawn in one line", {Pentagram(2, 1.5, 1.2)}},
        {"two squares crossing each other", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t e = Path(c.rings);
        NVOutline was = OutlineOf(e);
        // Guards the case itself: with rings that did not cross, the checks below would prove
        // nothing.
        ASSERT_TRUE(NVOutlineCrosses(was, 0.002));
        edittest::Snapshot before = Take(d.db);
        {
            // The function is called directly and not through a command, so the test sets the
            // marks around it itself; the single Undo below must take back the whole change.
            d.db.SetMark(5);
            EXPECT_EQ(NVRemoveSelfIntersections(d.db, e), 1);
            d.db.SetMark(6);
        }
        NVOutline now = OutlineOf(e);
        EXPECT_FALSE(NVOutlineCrosses(now, 0.002));
        ExpectSameFill(was, now, d.db.EntityExtent(e));
        ASSERT_EQ(d.db.Undo(), 0);
        EXPECT_TRUE(Take(d.db) == before);
        d.db.Delete(e);
    }
    // A star of the star tool does not cross itself: it is left as it is.
    std::vector<NVPoint> star;
    // Ten points 36 degrees apart, with radius 1 and 0.5 in turn. They go round the centre just
    // once, so no two sides cross.
    for (int k = 0; k < 10; ++k) {
        double a = k * std::numbers::pi / 5, r = k % 2 ? 0.5 : 1.0;
        star.push_back(NVPoint{2 + r * std::cos(a), 1.5 + r * std::sin(a)});
    }
    int32_t e = Path({star});
    edittest::Snapshot before = Take(d.db);
    // The result tells three cases apart: 1 for a path taken apart, 0 for one without crossings,
    // -1 for an object that is not a path.
    EXPECT_EQ(NVRemoveSelfIntersections(d.db, e), 0);
    EXPECT_TRUE(Take(d.db) == before);
    EXPECT_EQ(NVRemoveSelfIntersections(d.db, d.Oval(1, 1, 0.5, 0.5)), -1) << "an oval is no path";
}

TEST_F(OutlineEffects, ACurvedPathCrossingItselfIsFollowedClosely) {
    // A bow tie of bulging curves.
    NVEditPath p;
    p.closed = true;
    p.nodes = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    for (size_t i = 0; i < 4; ++i) {
        NVPoint a = p.nodes[i], b = p.nodes[(i + 1) % 4];
        NVPoint n{-(b.y - a.y) * 0.1, (b.x - a.x) * 0.1};
        // The handles stand at a third and two thirds of the side, pushed out sideways by a tenth
        // of its length. From (0, 0) to (2, 2) the push is (-0.2, 0.2), so the first handle is at
        // about (0.467, 0.867).
        p.sides.push_back(NVEditSide{true, {a.x + (b.x - a.x) / 3 + n.x, a.y + (b.y - a.y) / 3 + n.y},
                                     {a.x + 2 * (b.x - a.x) / 3 + n.x, a.y + 2 * (b.y - a.y) / 3 + n.y}});
    }
    int32_t e = 0, first = 0;
    ASSERT_EQ(d.db.StoreCompound(0, kFillSolid, &e, &first), 0);
    ASSERT_EQ(NVWriteEditPaths(d.db, e, {p}), 0);
    NVOutline was = OutlineOf(e);
    ASSERT_EQ(NVRemoveSelfIntersections(d.db, e), 1);
    // Grid points within 0.01 of the old outline are not compared, so the new curves may stray by
    // a little less than that.
    ExpectSameFill(was, OutlineOf(e), d.db.EntityExtent(e));
}

TEST_F(OutlineEffects, SmoothPathCurvesThroughThePoints) {
    int32_t e = Path({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
    Select({e});
    int16_t smoothness = 100;
    std::memcpy(static_cast<char*>(d.Record(CMD_SMOOTHPATH)) + 4, &smoothness, 2);
    edittest::Snapshot before = Take(d.db);
    EXPECT_EQ(Run(HF_SmoothPath, CMD_SMOOTHPATH), FS_DONE);
    std::vector<NVEditPath> paths;
    ASSERT_TRUE(NVReadEditPaths(d.db, e, &paths));
    ASSERT_EQ(paths[0].nodes.size(), 4u);
    for (const NVEditSide& s : paths[0].sides) EXPECT_TRUE(s.curve);
    // At the first point the handles run along the line between its neighbours.
    EXPECT_NEAR(paths[0].sides[0].c1.x, 1.0 / 3, 1e-12);
    // The neighbours of (0, 0) are (0, 2) and (2, 0). A sixth of the way from one to the other,
    // (2, -2) / 6, gives the handle (1/3, -1/3).
    EXPECT_NEAR(paths[0].sides[0].c1.y, -1.0 / 3, 1e-12);
    EXPECT_EQ(d.db.UndoSteps(), 1u);
    ASSERT_EQ(d.db.Undo(), 0);
    EXPECT_TRUE(Take(d.db) == before);

    // No smoothness leaves it; without a path the user is told.
    smoothness = 0;
    std::memcpy(static_cast<char*>(d.Record(CMD_SMOOTHPATH)) + 4, &smoothness, 2);
    // Undo empties the selection, so the path has to be selected again before the second run.
    Select({e});
    Run(HF_SmoothPath, CMD_SMOOTHPATH);
    EXPECT_TRUE(Take(d.db) == before);
    Select({d.Oval(3, 1, 0.5, 0.5)});
    EXPECT_EQ(Run(HF_SmoothPath, CMD_SMOOTHPATH), FS_CANCELLED);
    ASSERT_FALSE(messages.Seen.empty());
    EXPECT_EQ(messages.Seen.back().number, IDS_PATH_SELECT_PATHS);
}

TEST_F(OutlineEffects, ContourAndBleedGoAroundTheArtwork) {
    int32_t box = d.Box(2, 1.5, 1, 0.5);  // 1 .. 3 by 1 .. 2
    d.db.SetFlags2(d.red, kFlag2Marked);  // red holds the contour lines
    d.db.FreeUndoMemory();
    struct Case {
        const char* name;
        int16_t kind;
        double offset;
        size_t rings;
    } cases[] = {{"around the outside", 0, 0.1, 1}, {"a box around", 2, 0.25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({box});
        edittest::Snapshot before = Take(d.db);
        fs = FuncStatus{};
        EXPECT_EQ(HF_ContourBleed(&fs, ContourRecord(c.kind, c.offset, 0, 0)), 0);
        EXPECT_EQ(fs.status, FS_DONE);
        std::vector<int32_t> objs = d.Objects();
        ASSERT_EQ(objs.size(), 2u);
        int32_t contour = objs.back();
        EXPECT_EQ(d.db.Entry(contour).colorId, d.db.Entry(d.red).colorId);
        EXPECT_EQ(d.db.Entry(contour).fill, kFillNone) << "a line to cut, not a shape";
        EXPECT_EQ(OutlineOf(contour).size(), c.rings);
        // The contour stands off by the offset on each side: 0.1 puts the left edge at 0.9 and the
        // top at 2.1, 0.25 puts them at 0.75 and 2.25.
        NVExtent x = d.Extent(contour);
        EXPECT_NEAR(x.xmin, 1 - c.offset, 1e-3);
        EXPECT_NEAR(x.ymax, 2 + c.offset, 1e-3);
        EXPECT_EQ(d.db.UndoSteps(), 1u);
        ASSERT_EQ(d.db.Undo(), 0);
        EXPECT_TRUE(Take(d.db) == before);
        d.db.FreeUndoMemory();
    }
    // A frame (a box with an inner frame): the contour around its hole too, and the bleed behind it.
    int32_t frame = 0;
    BoxData b;
    // Centre and half sizes put the outer edge at 5 to 7 by 0.5 to 2.5. The bleed of 0.05 must
    // therefore reach x = 7.05.
    b.cx = 6, b.cy = 1.5, b.hw = 1, b.hh = 1, b.option = 1, b.optionDistance = 0.3;
    ASSERT_EQ(d.db.StoreBox(b, kFillSolid, 0, &frame), 0);
    Select({frame});
    fs = FuncStatus{};
    HF_ContourBleed(&fs, ContourRecord(1, 0.1, 1, 0.05));
    EXPECT_EQ(fs.status, FS_DONE);
    std::vector<int32_t> objs = d.Objects();
    ASSERT_EQ(objs.size(), 4u);  // the box, the bleed, the frame, its contour
    int32_t bleed = objs[1], contour = objs[3];
    EXPECT_EQ(objs[2], frame) << "the bleed lies behind the artwork";
    EXPECT_EQ(d.db.Entry(bleed).colorId, d.db.Entry(frame).colorId);
    EXPECT_NEAR(d.Extent(bleed).xmax, 7.05, 1e-3);
    EXPECT_EQ(OutlineOf(bleed).size(), 2u) << "the hole shrinks by the bleed too";
    EXPECT_EQ(OutlineOf(contour).size(), 2u) << "around the outside and the hole";

    // Without a contour colour, or without a selection, nothing is made.
    d.db.SetFlags2(d.red, 0);
    messages.Seen.clear();
    // A refusal still returns 0; the status and the message are what tell it from success.
    EXPECT_EQ(HF_ContourBleed(&fs, ContourRecord(0, 0.1, 0, 0)), 0);
    EXPECT_EQ(fs.status, FS_CANCELLED);
    Select({});
    // Red is still unmarked here, so both reasons to refuse hold. The message expected is the one
    // about the selection, which means the selection is checked before the contour colour.
    HF_ContourBleed(&fs, ContourRecord(0, 0.1, 0, 0));
    ASSERT_EQ(messages.Seen.size(), 2u);
    EXPECT_EQ(messages.Seen[0].number, IDS_CONTOUR_NO_COLOUR);
    EXPECT_EQ(messages.Seen[1].number, IDS_EDIT_SELECT_FIRST);
    // The frame's command was not undone, so the four objects are the ones it left.
    EXPECT_EQ(d.Objects().size(), 4u);
}

}  // namespace
