// The stripe layouts the effects cut by and the dialogs' previews draw: plain stripes about their centre
// line, gradient stripes between the offsets, rings and wedges.
#include "engine/editing/stripemath.h"
#include "engine/common/geometry.h"
#include "engine/editing/effectrecords.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

constexpr double kTol = 1e-9;

void ExpectBands(const std::vector<NVInterval>& got, const std::vector<NVInterval>& want, const char* name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].a, want[i].a, 1e-6) << name << " band " << i;
        EXPECT_NEAR(got[i].b, want[i].b, 1e-6) << name << " band " << i;
    }
}

TEST(PlainStripes, LieEvenlyAboutTheCentreLine) {
    struct Case {
        const char* name;
        int n;
        double width, gap;
        bool keep;
        std::vector<NVInterval> want;
    } cases[] = {
        // Three stripes with gaps of half their width: centred at -1.5 w, 0 and 1.5 w (w = 2).
        {"odd", 3, 2, 1, false, {{-4, -2}, {-1, 1}, {2, 4}}},
        {"odd, gaps kept", 3, 2, 1, true, {{-2, -1}, {1, 2}}},
        {"even: a gap on the line", 2, 1, 0.5, false, {{-1.25, -0.25}, {0.25, 1.25}}},
        {"even, gaps kept", 2, 1, 0.5, true, {{-0.25, 0.25}}},
        {"one stripe keeps no gaps", 1, 3, 1, true, {}},
        {"no stripes", 0, 1, 1, false, {}},
        {"no width", 3, 0, 1, false, {}},
        {"a negative gap counts as none", 2, 1, -1, false, {{-1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) ExpectBands(NVPlainStripeKept(c.n, c.width, c.gap, c.keep), c.want, c.name);
}

TEST(GradientStripes, SizesAtTheTwoEnds) {
    struct Case {
        const char* name;
        double span;
        int n;
        double start, end;
        int gapKind;
        double gap, ratio;
        bool keep;
        double first, second;
    } cases[] = {
        {"one stripe fills the span", -6, 1, 0, 0, 0, 0, 0.5, false, 6, 6},
        {"one stripe keeps no gaps", 6, 1, 0, 0, 0, 0, 0.5, true, 0, 0},
        // Fixed gaps: 10 - (2 gaps of 1 + offsets 1 and 1) = 6 for stripes from w to w / 2.
        {"fixed gaps", 10, 3, 1, 1, 1, 1, 0.5, false, 2.6666666667, 1.3333333333},
        {"fixed gaps kept", 10, 3, 1, 1, 1, 1, 0.5, true, 1, 1},
        // By ratio: (3 - 1 + 0.25) v = 9, so v = 4 and u = 1.
        {"by ratio", 10, 3, 1, 0, 0, 0, 0.25, false, 3, 1},
        {"by ratio, gaps kept", 10, 3, 1, 0, 0, 0, 0.25, true, 1, 3},
    };
    for (const Case& c : cases) {
        double first = -1, second = -1;
        NVGradientStripeWidths(c.span, c.n, c.start, c.end, c.gapKind, c.gap, c.ratio, c.keep, &first, &second);
        EXPECT_NEAR(first, c.first, 1e-6) << c.name;
        EXPECT_NEAR(second, c.second, 1e-6) << c.name;
    }
}

TEST(GradientStripes, GapsBetweenTheOffsetsInEitherDirection) {
    struct Case {
        const char* name;
        short n;
        double start, end;
        short gapKind, mode;
        double gap, ratio;
        int ok;
        std::vector<NVInterval> gaps;
    } cases[] = {
        // Box 0 to 10; fixed gaps of 1, stripes 2, 2, 2 after an offset of 1.
        {"fixed gaps", 3, 1, 1, 1, NV_GRADIENT_UP, 1, 1, 1, {{3, 4}, {6, 7}}},
        // Widths 8/3, 2, 4/3 from the bottom; from the top the same mirrored.
        {"narrowing", 3, 1, 1, 1, NV_GRADIENT_UP, 1, 0.5, 1, {{3.6666666667, 4.6666666667}, {6.6666666667, 7.6666666667}}},
        {"narrowing from the top", 3, 1, 1, 1, NV_GRADIENT_DOWN, 1, 0.5, 1,
         {{2.3333333333, 3.3333333333}, {5.3333333333, 6.3333333333}}},
        {"vertical modes run upwards", 3, 1, 1, 1, NV_GRADIENT_VERTICAL_BACK, 1, 1, 1, {{3, 4}, {6, 7}}},
        // By ratio 0.25 over 0 to 10: pitch 40/9, stripes from 3/4 to 1/4 of it.
        {"by ratio", 3, 0, 0, 0, NV_GRADIENT_UP, 0, 0.25, 1, {{3.3333333333, 4.4444444444}, {6.6666666667, 8.8888888889}}},
        {"one stripe has no gaps", 1, 2, 2, 0, NV_GRADIENT_UP, 0, 0.5, 1, {}},
        {"offsets fill the box", 3, 6, 4, 1, NV_GRADIENT_UP, 0.5, 1, 0, {}},
        {"gaps leave no room", 3, 0, 0, 1, NV_GRADIENT_UP, 5, 1, 0, {}},
        {"a ratio above 1 has no meaning by ratio", 3, 0, 0, 0, NV_GRADIENT_UP, 0, 1.5, 0, {}},
        {"no stripes", 0, 0, 0, 1, NV_GRADIENT_UP, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        // The arrays hold n + 2 pairs; a marker after them shows that nothing is written beyond.
        std::vector<NVPoint> from(c.n + 3, NVPoint{-99, -99}), to(c.n + 3, NVPoint{-99, -99});
        short count = -1;
        int ok = GSGetCuttingBox(NVPoint{0, 0}, NVPoint{5, 10}, c.n, c.start, c.end, c.gapKind, c.mode, 1, c.gap,
                                 c.ratio, from.data(), to.data(), &count);
        EXPECT_EQ(ok, c.ok) << c.name;
        ASSERT_EQ(count, static_cast<short>(c.gaps.size())) << c.name;
        std::vector<NVInterval> got;
        for (short i = 0; i < count; ++i) got.push_back({from[i].y, to[i].y});
        ExpectBands(got, c.gaps, c.name);
        EXPECT_EQ(from.back().y, -99) << c.name;
        EXPECT_EQ(to.back().y, -99) << c.name;
    }
    // Across x when the stripes run upright in the box.
    NVPoint from[5], to[5];
    short count = 0;
    ASSERT_EQ(GSGetCuttingBox(NVPoint{0, 0}, NVPoint{10, 5}, 3, 1, 1, 1, NV_GRADIENT_UP, 0, 1, 1, from, to, &count), 1);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(from[0].x, 3, kTol);
    EXPECT_NEAR(to[1].x, 7, kTol);
}

TEST(GradientStripes, WhatStaysMatchesTheSizesShown) {
    // The first and last stripe of the layout are the two sizes the dialog shows; with the gaps kept, the
    // first gap (the gaps follow the stripes, so by ratio the last one is a step short of its size).
    for (short gapKind : {0, 1})
        for (double ratio : {0.2, 0.5, 0.9}) {
            NVPoint from[8], to[8];
            short count = 0;
            ASSERT_EQ(GSGetCuttingBox(NVPoint{0, 2}, NVPoint{4, 14}, 6, 1.5, 0.5, gapKind, NV_GRADIENT_UP, 1, 0.3,
                                      ratio, from, to, &count), 1);
            double first = 0, last = 0, firstGap = 0, lastGap = 0;
            NVGradientStripeWidths(12, 6, 1.5, 0.5, gapKind, 0.3, ratio, false, &first, &last);
            NVGradientStripeWidths(12, 6, 1.5, 0.5, gapKind, 0.3, ratio, true, &firstGap, &lastGap);
            EXPECT_NEAR(from[0].y - (2 + 1.5), first, 1e-9) << gapKind << " " << ratio;
            EXPECT_NEAR((14 - 0.5) - to[count - 1].y, last, 1e-9) << gapKind << " " << ratio;
            EXPECT_NEAR(to[0].y - from[0].y, firstGap, 1e-9) << gapKind << " " << ratio;
            if (gapKind == 1) {
                EXPECT_NEAR(to[count - 1].y - from[count - 1].y, lastGap, 1e-9) << ratio;
            }
        }
}

TEST(CircularStripes, LargestRadiusAndRings) {
    double r = 0;
    CcStripeGetMaxR(1, 1, 0, 0, 4, 2, &r);
    EXPECT_NEAR(r, std::hypot(3, 1), kTol);
    CcStripeGetMaxR(-2, 1, 0, 0, 4, 2, &r);  // a centre outside the box
    EXPECT_NEAR(r, std::hypot(6, 1), kTol);

    EXPECT_NEAR(CcStripeGetGapSize(6, 0.5, 3, 1.0 / 3), 1, kTol);
    EXPECT_EQ(CcStripeGetGapSize(6, 0.5, 1, 0.5), 0);
    EXPECT_NEAR(CcStripeGetGapSize(6, 0.5, 4, 2.0), 2, kTol) << "the gaps take the span at most";

    struct Case {
        const char* name;
        short style, n;
        double ratio, gap;
        std::vector<NVInterval> gaps;
    } cases[] = {
        // Rings 1 to 7 with two gaps of 1: three rings of 4/3.
        {"even rings", 3, 3, 0, 1, {{7.0 / 3, 10.0 / 3}, {14.0 / 3, 17.0 / 3}}},
        // Weights 1, 2, 3 (ratio 1 makes the widest three times the narrowest): rings of 2/3, 4/3 and 2.
        {"widening", 3, 3, 1, 1, {{1 + 4.0 / 6, 2 + 4.0 / 6}, {4, 5}}},
        {"narrowing", 4, 3, 1, 1, {{3, 4}, {4 + 8.0 / 6, 5 + 8.0 / 6}}},
        {"one ring", 3, 1, 0, 1, {}},
    };
    for (const Case& c : cases) {
        NVPoint from[6], to[6];
        short count = -1;
        EXPECT_EQ(stp_gethorizontalgapboxes(1, c.ratio, c.style, c.gap, c.n, NVPoint{0, 1}, NVPoint{0, 7}, from, to,
                                            &count), 1) << c.name;
        std::vector<NVInterval> got;
        for (short i = 0; i < count; ++i) got.push_back({from[i].y, to[i].y});
        ExpectBands(got, c.gaps, c.name);
    }
    NVPoint from[5], to[5];
    short count = 0;
    EXPECT_EQ(stp_gethorizontalgapboxes(1, 0, 3, 4, 3, NVPoint{0, 1}, NVPoint{0, 7}, from, to, &count), 0)
        << "gaps wider than the span";
    EXPECT_EQ(stp_gethorizontalgapboxes(1, 0, 3, 0, 3, NVPoint{0, 5}, NVPoint{0, 5}, from, to, &count), 0);
}

TEST(RadiantStripes, WedgesAndGapsAroundTheTurn) {
    const double q = NV_PI / 2;
    struct Case {
        const char* name;
        int n, percent;
        bool keep;
        std::vector<NVInterval> want;
    } cases[] = {
        {"four wedges of half their step", 4, 50, false, {{0, q / 2}, {q, 1.5 * q}, {2 * q, 2.5 * q}, {3 * q, 3.5 * q}}},
        {"their gaps", 4, 50, true, {{q / 2, q}, {1.5 * q, 2 * q}, {2.5 * q, 3 * q}, {3.5 * q, 4 * q}}},
        {"a single wedge", 1, 30, false, {{0, 0.6 * NV_PI}}},
        {"wedges of nothing", 6, 0, false, {}},
        {"wedges of nothing keep all the gaps", 6, 0, true, {{0, 4 * q}}},
        {"whole wedges", 6, 100, false, {{0, 4 * q}}},
        {"whole wedges leave no gaps", 6, 100, true, {}},
        {"percentages are held to 0 to 100", 2, 150, false, {{0, 4 * q}}},
    };
    for (const Case& c : cases) ExpectBands(NVRadiantKeptAngles(c.n, c.percent, c.keep), c.want, c.name);
}

}  // namespace
