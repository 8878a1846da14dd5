// Packing pieces into a box on small fixtures: every piece inside, none overlapping, the clearance
// kept between them, the fill direction of each box shape, pieces that do not fit, and outlines that
// fit where their boxes would not.
#include "engine/editing/nestpack.h"
#include "engine/editing/shadowgeom.h"
#include <gtest/gtest.h>

namespace {

NVExtent Box(double x0, double y0, double x1, double y1) { return NVExtent{x0, y0, x1, y1}; }
NVRegion BoxShape(const NVExtent& b) {
    return NVRegion{NVRegionPolygon{{{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}}, {}}};
}
NVNestPiece Square(double x, double y, double side) { return NVNestPiece{Box(x, y, x + side, y + side), {}}; }
// A right triangle with its right angle at (x, y), legs along +x and +y.
NVNestPiece Triangle(double x, double y, double leg) {
    return NVNestPiece{Box(x, y, x + leg, y + leg), NVRegion{NVRegionPolygon{{{x, y}, {x + leg, y}, {x, y + leg}}, {}}}};
}

// The same with its right angle at the top right corner of its box.
NVNestPiece TriangleTopRight(double x, double y, double leg) {
    return NVNestPiece{Box(x, y, x + leg, y + leg),
                       NVRegion{NVRegionPolygon{{{x + leg, y}, {x + leg, y + leg}, {x, y + leg}}, {}}}};
}

NVExtent PlacedBox(const NVNestPiece& p, const NVNestPlace& at) {
    return Box(p.box.xmin + at.dx, p.box.ymin + at.dy, p.box.xmax + at.dx, p.box.ymax + at.dy);
}
NVRegion PlacedShape(const NVNestPiece& p, const NVNestPlace& at) {
    return NVRegionMoved(p.shape.empty() ? BoxShape(p.box) : p.shape, at.dx, at.dy);
}

// Every placed piece lies inside the box and no two come closer than the clearance.
void ExpectSoundPacking(const NVExtent& target, const std::vector<NVNestPiece>& pieces, const NVNestResult& r,
                        double clearance) {
    const double eps = 1e-6;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!r.places[i].placed) continue;
        NVExtent b = PlacedBox(pieces[i], r.places[i]);
        EXPECT_GE(b.xmin, target.xmin - eps) << i;
        EXPECT_GE(b.ymin, target.ymin - eps) << i;
        EXPECT_LE(b.xmax, target.xmax + eps) << i;
        EXPECT_LE(b.ymax, target.ymax + eps) << i;
        for (size_t j = 0; j < i; ++j) {
            if (!r.places[j].placed) continue;
            // Grown by a little less than the clearance, one piece must still miss the other.
            NVRegion grown = NVRegionOffset(PlacedShape(pieces[i], r.places[i]), clearance * 0.98);
            EXPECT_LT(NVRegionOverlapArea(grown, PlacedShape(pieces[j], r.places[j])), 1e-6) << i << " and " << j;
        }
    }
}

TEST(NestPack, SquaresByBoxesFillTheBoxWithTheClearanceBetweenThem) {
    const NVExtent target = Box(10, 10, 12.2, 12.2);
    std::vector<NVNestPiece> pieces{Square(0, 0, 1), Square(3, 0, 1), Square(0, 5, 1), Square(7, 7, 1)};
    NVNestResult r = NVNestPack(target, pieces, 0.1, NV_NEST_FILL_SQUARE, false);
    EXPECT_TRUE(r.AllPlaced());
    ExpectSoundPacking(target, pieces, r, 0.1);
    // The first goes to the box's lower left corner.
    EXPECT_DOUBLE_EQ(PlacedBox(pieces[0], r.places[0]).xmin, 10);
    EXPECT_DOUBLE_EQ(PlacedBox(pieces[0], r.places[0]).ymin, 10);
}

TEST(NestPack, WhatDoesNotFitIsLeftOutAndTold) {
    const NVExtent target = Box(0, 0, 2.2, 2.2);
    std::vector<NVNestPiece> pieces;
    for (int i = 0; i < 5; ++i) pieces.push_back(Square(i * 2, 5, 1));
    NVNestResult r = NVNestPack(target, pieces, 0.1, NV_NEST_FILL_SQUARE, false);
    EXPECT_FALSE(r.AllPlaced());
    EXPECT_EQ(r.placedCount, 4);
    ExpectSoundPacking(target, pieces, r, 0.1);
    // Larger than the box: never placed.
    std::vector<NVNestPiece> big{Square(0, 0, 3)};
    EXPECT_EQ(NVNestPack(target, big, 0, NV_NEST_FILL_SQUARE, false).placedCount, 0);
}

TEST(NestPack, TheBoxShapePicksTheDirectionItFills) {
    struct Case {
        const char* name;
        NVExtent target;
        NVNestFill fill;
        bool alongX;
    } cases[] = {
        {"wide box fills along x", Box(0, 0, 10, 2.5), NV_NEST_FILL_WIDE, true},
        {"tall box fills along y", Box(0, 0, 2.5, 10), NV_NEST_FILL_TALL, false},
    };
    for (const Case& c : cases) {
        std::vector<NVNestPiece> pieces{Square(0, 0, 1), Square(0, 0, 1), Square(0, 0, 1), Square(0, 0, 1)};
        NVNestResult r = NVNestPack(c.target, pieces, 0.05, c.fill, false);
        ASSERT_TRUE(r.AllPlaced()) << c.name;
        ExpectSoundPacking(c.target, pieces, r, 0.05);
        // Two rows (or columns) of two: the used length along the long side is two pieces.
        NVExtent used;
        for (size_t i = 0; i < pieces.size(); ++i) {
            NVExtent b = PlacedBox(pieces[i], r.places[i]);
            used.Add(b.xmin, b.ymin);
            used.Add(b.xmax, b.ymax);
        }
        double along = c.alongX ? used.xmax - used.xmin : used.ymax - used.ymin;
        double across = c.alongX ? used.ymax - used.ymin : used.xmax - used.xmin;
        EXPECT_NEAR(along, 2.05, 1e-9) << c.name;
        EXPECT_NEAR(across, 2.05, 1e-9) << c.name;
    }
}

TEST(NestPack, OutlinesFitWhereTheirBoxesWouldNot) {
    // Two triangles make a square; by their boxes they need twice the room.
    const NVExtent target = Box(0, 0, 2.2, 2.2);
    std::vector<NVNestPiece> pieces{Triangle(5, 5, 2), TriangleTopRight(9, 9, 2)};
    EXPECT_FALSE(NVNestPack(target, pieces, 0.05, NV_NEST_FILL_SQUARE, false).AllPlaced());
    NVNestResult r = NVNestPack(target, pieces, 0.05, NV_NEST_FILL_SQUARE, true);
    EXPECT_TRUE(r.AllPlaced());
    ExpectSoundPacking(target, pieces, r, 0.05);
}

TEST(NestPack, AnEmptyBoxOrABadClearancePlacesNothing) {
    std::vector<NVNestPiece> pieces{Square(0, 0, 1)};
    EXPECT_EQ(NVNestPack(NVExtent{}, pieces, 0, NV_NEST_FILL_SQUARE, false).placedCount, 0);
    EXPECT_EQ(NVNestPack(Box(0, 0, 5, 5), pieces, -1, NV_NEST_FILL_SQUARE, false).placedCount, 0);
}

}  // namespace
