// The distortions: where the types take the points of a box, and the command on the selection.
#include "engine/editing/warps.h"
#include "engine/editing/tests/effectfixture.h"
#include "engine/resources/resids.h"
#include <cmath>

namespace {
using namespace fxtest;

TEST(Distortions, WhereEachKindTakesThePointsOfABox) {
    // With half sizes of 1, a move of 0.5 in the table is half of a half size, or a quarter of the
    // box's full width or height.
    const NVExtent box{0, 0, 2, 2};  // centre (1, 1), half sizes 1
    // The corner lies (1, 1) from the centre and must come in to about (0.707, 0.707). That is a
    // distance of 1, the same as the sides' middles, which stay where they are.
    const double h = std::sqrt(0.5);
    struct Case {
        const char* name;
        int type;
        NVPoint from, to;
        bool strong = false;
    } cases[] = {
        {"arch up lifts the middle", 1, {1, 2}, {1, 2.5}},
        {"arch up leaves the ends", 1, {0, 2}, {0, 2}},
        {"arch up, strong", 1, {1, 0}, {1, 1}, true},
        {"arch down", 2, {1, 0}, {1, -0.5}},
        {"bulge", 3, {1, 0}, {1, -0.5}},
        {"pinch", 4, {1, 2}, {1, 1.5}},
        {"wave", 5, {0.5, 1}, {0.5, 1.25}},
        {"double wave", 6, {0.25, 1}, {0.25, 1.25}},
        {"flag: calm at the pole", 7, {0, 2}, {0, 2}},
        {"slant left", 8, {1, 2}, {0.5, 2}},
        {"slant right", 9, {1, 0}, {0.5, 0}},
        {"perspective left", 10, {0, 2}, {0, 1.5}},
        {"perspective right", 11, {2, 0}, {2, 0.5}},
        {"perspective top", 12, {2, 2}, {1.5, 2}},
        {"perspective bottom", 13, {0, 0}, {0.5, 0}},
        {"fish-eye leaves the corners", 14, {2, 2}, {2, 2}},
        {"fish-eye swells the middle", 14, {1.5, 1}, {1 + 0.75 / 1.0625, 1}},
        {"circle rounds the corners", 15, {2, 2}, {1 + h, 1 + h}},
        {"circle leaves the sides' middles", 15, {2, 1}, {2, 1}},
        {"cone up", 16, {2, 2}, {1.25, 2}},
        {"cone down", 17, {0, 0}, {0.75, 0}},
        {"bridge up leaves the bottom", 18, {1, 0}, {1, 0}},
        {"bridge up lifts the top", 18, {1, 2}, {1, 2.5}},
        {"bridge down lifts the bottom", 19, {1, 0}, {1, 0.5}},
        {"inflate", 20, {2, 1}, {2.5, 1}},
        {"deflate", 21, {1, 2}, {1, 1.5}},
        {"twist leaves the corners", 22, {2, 2}, {2, 2}},
        {"twist turns the middle", 22, {1, 1}, {1, 1}},
        {"squeeze", 23, {0, 1}, {0.5, 1}},
        {"widen", 24, {2, 1}, {2.5, 1}},
        {"rise", 25, {2, 1}, {2, 1.5}},
        {"fall", 26, {2, 1}, {2, 0.5}},
        {"no such type", 27, {2, 2}, {2, 2}},
        {"type 0", 0, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        NVPoint p = NVDistortPoint(c.type, c.from, box, c.strong);
        EXPECT_NEAR(p.x, c.to.x, 1e-9) << c.name;
        EXPECT_NEAR(p.y, c.to.y, 1e-9) << c.name;
    }
    // Twist turns a point near the middle furthest.
    NVPoint inner = NVDistortPoint(22, {1.1, 1}, box, false), outer = NVDistortPoint(22, {1.9, 1}, box, false);
    // Both points start straight to the right of the centre, at angle 0, so the angle each one
    // ends at is the angle it was turned by.
    EXPECT_GT(std::atan2(inner.y - 1, inner.x - 1), std::atan2(outer.y - 1, outer.x - 1));
    // A box without height bends nothing.
    EXPECT_EQ(NVDistortPoint(1, {1, 0}, NVExtent{0, 0, 2, 0}, false), (NVPoint{1, 0}));
}

class Distort : public EffectDrawing {
protected:
    DistortRecord Record(int16_t type) {
        DistortRecord r{};
        r.type = type;
        return r;
    }
};

// Three commands run on the same two boxes. ExpectOneUndoStep undoes each one and selects the
// boxes again, so the next starts from the drawing Settle recorded and not from shapes already
// bent.
TEST_F(Distort, BendsTheSelectionOverItsBoxOrEachObjectOverItsOwn) {
    Box(0, 0, 2, 2);
    Box(4, 0, 6, 2);
    Settle();
    // The whole selection (0 to 6) arches: its middle (x = 3) would rise most, the boxes' inner sides more
    // than their outer ones.
    DistortRecord r = Record(1);
    DoDistortion(&fs, &r);
    EXPECT_EQ(fs.status, FS_DONE);
    ASSERT_EQ(Objects().size(), 2u);
    Shape a = Measure(Objects()[0]);
    // Over 0 to 6 the lift is 0.5 * sin(pi * x / 6). The first box ends at x = 2, where that gives
    // about 0.433 and a top of 2.433; at x = 0 it gives nothing.
    EXPECT_NEAR(a.extent.ymax, 2 + 0.5 * std::sin(NV_PI / 3), 1e-3);
    EXPECT_NEAR(a.extent.ymin, 0, 1e-9) << "the outer bottom corner stays";
    EXPECT_TRUE(db.IsSelected(Objects()[0]) && db.IsSelected(Objects()[1]));
    ExpectOneUndoStep("whole");

    // Each object over its own box: both rise by half their height in the middle.
    r.eachObject = 1;
    DoDistortion(&fs, &r);
    for (int32_t e : Objects()) {
        Shape s = Measure(e);
        EXPECT_NEAR(s.extent.ymax, 2.5, 1e-3);
        EXPECT_NEAR(s.extent.ymin, 0, 1e-9);
        EXPECT_NEAR(s.area, 4, 1e-3) << "an arch moves the points up and down only";
        // An arch leaves the ends alone, and the four corners all sit at the ends of the object's
        // own box, so moving just the corners would change nothing.
        EXPECT_GT(s.corners, 50) << "the straight sides were cut into pieces to bend";
    }
    ExpectOneUndoStep("each");

    // The originals kept: the bent copies come on top, selected.
    r = Record(4);
    r.keepOriginals = 1;
    DoDistortion(&fs, &r);
    ASSERT_EQ(Objects().size(), 4u);
    EXPECT_NEAR(Measure(Objects()[0]).area, 4, 1e-9);
    // Index 1 is already a bent copy, so it lies below the second original and not after both
    // originals.
    EXPECT_LT(Measure(Objects()[1]).area, 4);
    EXPECT_FALSE(db.IsSelected(Objects()[0]));
    EXPECT_TRUE(db.IsSelected(Objects()[1]));
    ExpectOneUndoStep("kept");
}

TEST_F(Distort, RefusesWithoutShapes) {
    // Needed even with nothing drawn: ExpectRefused compares the drawing with the snapshot taken
    // here.
    Settle();
    DistortRecord r = Record(1);
    DoDistortion(&fs, &r);
    ExpectRefused(IDS_EDIT_SELECT_FIRST, "nothing selected");
}

}  // namespace
