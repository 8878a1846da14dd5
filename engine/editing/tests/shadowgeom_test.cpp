// The shapes of the shadows on small fixtures: the reliefs on a square and its moved copy, the block
// and perspective sweeps, and the cast shadow's point transform.
#include "engine/editing/shadowgeom.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// A quarter of a round corner's square that a round corner leaves out, per radius squared.
constexpr double kCorner = 1 - kPi / 4;

NVRegion Box(double x0, double y0, double x1, double y1) {
    return NVRegion{NVRegionPolygon{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}}};
}
// A square of the side grown by r with round corners.
double Grown(double side, double r) { return (side + 2 * r) * (side + 2 * r) - 4 * kCorner * r * r; }

TEST(ShadowRelief, EachKindOnASquareAndItsCopyMovedDownRight) {
    // The artwork [0,1]x[0,1]; its shadow [0.5,1.5]x[-0.5,0.5] covers a quarter of it.
    const NVRegion art = Box(0, 0, 1, 1), shadow = NVRegionMoved(art, 0.5, -0.5);
    struct Case {
        const char* name;
        int kind;
        double size, second, area;
    } cases[] = {
        {"plain", kReliefPlain, 0.1, 0.2, 1.0},
        {"cut out", kReliefCutOut, 0.1, 0, 0.75},
        {"spread", kReliefSpread, 0.1, 0, Grown(1, 0.1)},
        // The spread copy's round corner at (0.4, 0.6) lies on the artwork.
        {"spread and cut out", kReliefSpreadCutOut, 0.1, 0, Grown(1, 0.1) - (0.36 - kCorner * 0.01)},
        // The grown artwork's round corner at (1.1, -0.1) lies on the shadow.
        {"gap", kReliefGap, 0.1, 0, 1 - (0.36 - kCorner * 0.01)},
        {"outline", kReliefOutline, 0.1, 0, 1 - 0.64},
        {"outline of no width", kReliefOutline, 0, 0, 0},
        {"spread with gap", kReliefSpreadGap, 0.1, 0.2, Grown(1, 0.1) - (0.64 - kCorner * 0.04 - kCorner * 0.01)},
        {"spread outline", kReliefSpreadOutline, 0.2, 0.1, Grown(1, 0.2) - Grown(1, 0.1)},
        {"spread outline touching the copy", kReliefSpreadOutline, 0.1, 0, Grown(1, 0.1) - 1},
        {"spread outline of no width", kReliefSpreadOutline, 0.1, 0.1, 0},
        {"outline cut out", kReliefOutlineCutOut, 0.1, 0, 0.36 - 0.09},
        {"negative sizes count as none", kReliefSpread, -1, 0, 1.0},
    };
    for (const Case& c : cases) {
        bool failed = true;
        NVRegion r = NVShadowRelief(shadow, art, c.kind, c.size, c.second, &failed);
        EXPECT_FALSE(failed) << c.name;
        EXPECT_NEAR(NVRegionArea(r), c.area, 2e-4) << c.name;
        EXPECT_EQ(r.empty(), c.area == 0) << c.name;
    }
}

TEST(BlockSweep, ExtrudesTowardsTheFarFaceAndShrinksItAboutTheCentre) {
    // A ring: the square [0,3]x[0,3] with the hole [1,2]x[1,2].
    NVRegion ring{NVRegionPolygon{{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}}}};
    struct Case {
        const char* name;
        NVRegion art;
        NVPoint centre;
        double scale;
        NVPoint offset;
        double area;
        NVExtent box;
    } cases[] = {
        // A square swept along (2, 1): the square and a band along each side facing the sweep.
        {"block", Box(0, 0, 1, 1), {0.5, 0.5}, 1, {2, 1}, 1 + 2 + 1, {0, 0, 3, 2}},
        {"block along an edge", Box(0, 0, 1, 1), {0.5, 0.5}, 1, {2, 0}, 3, {0, 0, 3, 1}},
        // The hole is swept too: only its part that nothing passes over stays.
        {"hole", ring, {1.5, 1.5}, 1, {0.5, 0}, 3.5 * 3 - 0.5, {0, 0, 3.5, 3}},
        // Far face a point three up: the square and the triangle over its top side.
        {"perspective to a point", Box(-1, -1, 1, 1), {0, 0}, 0, {0, 3}, 4 + 2, {-1, -1, 1, 3}},
        {"far face inside", Box(-1, -1, 1, 1), {0, 0}, 0.5, {0, 0}, 4, {-1, -1, 1, 1}},
        {"no offset", Box(0, 0, 1, 1), {0.5, 0.5}, 1, {0, 0}, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        bool failed = true;
        NVRegion r = NVBlockSweep(c.art, c.centre, c.scale, c.offset, &failed);
        EXPECT_FALSE(failed) << c.name;
        EXPECT_NEAR(NVRegionArea(r), c.area, 1e-9) << c.name;
        NVExtent e = NVRegionExtent(r);
        EXPECT_NEAR(e.xmin, c.box.xmin, 1e-9) << c.name;
        EXPECT_NEAR(e.ymin, c.box.ymin, 1e-9) << c.name;
        EXPECT_NEAR(e.xmax, c.box.xmax, 1e-9) << c.name;
        EXPECT_NEAR(e.ymax, c.box.ymax, 1e-9) << c.name;
    }
    NVPoint far = NVBlockFarPoint({3, 1}, {1, 1}, 0.5, {0, 2});
    EXPECT_EQ(far, (NVPoint{2, 3}));
    EXPECT_TRUE(NVBlockFarFace(Box(0, 0, 1, 1), {0, 0}, 0, {1, 1}).empty()) << "a far face of no size";
}

TEST(CastShadow, PointsOnTheBaseLineStayAndTheHeightLiesAlongTheCastVector) {
    const double base[2] = {1, 1}, axis1[2] = {2, 0}, axis2[2] = {0, 2}, cast[2] = {3, 1};
    struct Case {
        double x, y, wantX, wantY;
    } cases[] = {
        {1, 1, 1, 1},          // the base point
        {3, 1, 3, 1},          // on the base line
        {1, 3, 4, 2},          // the top of the second axis: the cast vector's end
        {2, 2, 2 + 1.5, 1.5},  // half way up: half the cast vector
        {2, 0, 2 - 1.5, 0.5},  // below the base line: the other way
    };
    for (const Case& c : cases) {
        const double p[2] = {c.x, c.y};
        double out[2];
        EXPECT_EQ(CSH_CastXformPt(base, axis1, axis2, cast, p, out), 1);
        EXPECT_NEAR(out[0], c.wantX, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(out[1], c.wantY, 1e-12) << c.x << "," << c.y;
    }
    const double flat[2] = {4, 0}, p[2] = {2, 3};
    double out[2];
    EXPECT_EQ(CSH_CastXformPt(base, axis1, flat, cast, p, out), 0) << "parallel axes";
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
}

TEST(CastShadow, VectorByAngleAndTheFlatAngles) {
    struct Case {
        double r, degrees;
        bool made;
        double vx, vy;
    } cases[] = {
        {1, 90, true, 0, 1},     {1, 45, true, 1, 1},     {2, 135, true, -2, 2},
        {1, 270, true, 0, -1},   {1, 405, true, 1, 1},    {1, -45, true, 1, -1},
        {1, 0, false, 0, 0},     {1, 180, false, 0, 0},   {1, 360, false, 0, 0},
        {1, 0.05, false, 0, 0},  {1, 179.96, false, 0, 0},
    };
    for (const Case& c : cases) {
        double vx = 0, vy = 0;
        EXPECT_EQ(NVCastVector(c.r, c.degrees * kPi / 180, &vx, &vy), c.made) << c.degrees;
        if (!c.made) continue;
        EXPECT_NEAR(vx, c.vx, 1e-12) << c.degrees;
        EXPECT_NEAR(vy, c.vy, 1e-12) << c.degrees;
    }
}

TEST(CastShadow, SlantsTheArtworkFromItsBaseLine) {
    const NVRegion art = Box(0, 0, 1, 2);
    struct Case {
        const char* name;
        double height, degrees, area;
        NVExtent box;
    } cases[] = {
        // Half as high, thrown to the right: a parallelogram on the same base.
        {"45 degrees", 0.5, 45, 1, {0, 0, 2, 1}},
        {"straight up, twice as high", 2, 90, 4, {0, 0, 1, 4}},
        {"in front, falling down", 0.5, 270, 1, {0, -1, 1, 0}},
        {"flat: under the artwork", 0.5, 0, 2, {0, 0, 1, 2}},
        {"no height", 0, 60, 0, {}},
    };
    for (const Case& c : cases) {
        bool failed = true;
        NVRegion r = NVCastShadowRegion(art, c.height, c.degrees * kPi / 180, &failed);
        EXPECT_FALSE(failed) << c.name;
        EXPECT_NEAR(NVRegionArea(r), c.area, 1e-9) << c.name;
        NVExtent e = NVRegionExtent(r);
        if (c.area == 0) {
            EXPECT_TRUE(e.IsEmpty()) << c.name;
            continue;
        }
        EXPECT_NEAR(e.xmin, c.box.xmin, 1e-9) << c.name;
        EXPECT_NEAR(e.ymin, c.box.ymin, 1e-9) << c.name;
        EXPECT_NEAR(e.xmax, c.box.xmax, 1e-9) << c.name;
        EXPECT_NEAR(e.ymax, c.box.ymax, 1e-9) << c.name;
    }
}

}  // namespace
