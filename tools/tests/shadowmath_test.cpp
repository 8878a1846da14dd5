// The arithmetic of the shadow dialogs: snapping, equalising, keeping the letter in view, rounding,
// percent lengths, the colour list and offer, the cast shadow's drag and the perspective sample.
#include "tools/effects/shadowmath.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace {
using namespace nvshadow;
constexpr double kPi = std::numbers::pi;

// EightAngle changes an angle in degrees in place and gives its sector, the direction divided by
// 45. A direction keeps the boundary above it: 67.5 still gives 45 and sector 1, 67.6 gives 90 and
// sector 2. Past 337.5 the result wraps to 0 and sector 0, not to 360 and sector 8.
TEST(ShadowMath, EightAngleSnapsWithTheBoundaryToTheDirectionBelow) {
    struct Case {
        double in, out;
        short sector;
    } cases[] = {
        {0, 0, 0},      {22.5, 0, 0},    {22.6, 45, 1},   {67.5, 45, 1},   {67.6, 90, 2},  {112.5, 90, 2},
        {157.5, 135, 3}, {180, 180, 4},  {202.5, 180, 4}, {247.5, 225, 5}, {270, 270, 6}, {292.5, 270, 6},
        {337.5, 315, 7}, {337.6, 0, 0},  {359.9, 0, 0},
    };
    for (const Case& c : cases) {
        double a = c.in;
        // Starts outside 0 to 7, so a sector left unwritten fails even where 0 is wanted.
        short s = -1;
        EightAngle(&a, &s);
        EXPECT_EQ(a, c.out) << c.in;
        EXPECT_EQ(s, c.sector) << c.in;
    }
}

// In the even sectors the component along the direction stays and the other becomes 0. On the
// diagonals both take one length: sectors 1, 5 and 7 take the shorter, so (3, 2) gives (2, 2), but
// sector 3 takes the longer, so (-3, 2) gives (-3, 3).
TEST(ShadowMath, ShiftEqualisingPutsTheOffsetOnItsSectorsDirection) {
    struct Case {
        short sector;
        double dx, dy, wantX, wantY;
    } cases[] = {
        {0, 3, 0.4, 3, 0},    {4, -3, 0.4, -3, 0},  {2, 0.4, 3, 0, 3},     {6, 0.4, -3, 0, -3},
        {1, 3, 2, 2, 2},      {1, 2, 3, 2, 2},      {5, -3, -2, -2, -2},   {5, -2, -3, -2, -2},
        {3, -3, 2, -3, 3},    {3, -2, 3, -3, 3},    {7, 2, -3, 2, -2},     {7, 3, -2, 2, -2},
    };
    for (const Case& c : cases) {
        double dx = c.dx, dy = c.dy;
        ShiftEqualise(c.sector, &dx, &dy);
        EXPECT_EQ(dx, c.wantX) << c.sector << " " << c.dx << "," << c.dy;
        EXPECT_EQ(dy, c.wantY) << c.sector << " " << c.dx << "," << c.dy;
    }
}

// The limit holds for the box, which moves with the dragged point. Far left gives 95, which is 135
// left of the start at 230, so the box's right edge goes from 260 to 125: 25 inside the frame's
// left edge at 100. The two axes are limited separately, as the corner case shows.
TEST(ShadowMath, KeepInViewLeavesTwentyFivePixelsOfTheBoxInTheFrame) {
    const PixelBox frame{100, 50, 400, 350}, box{200, 150, 260, 250};
    const Pixel start{230, 200};
    struct Case {
        const char* name;
        Pixel to, want;
    } cases[] = {
        {"inside: as it is", {250, 220}, {250, 220}},
        {"far left", {0, 200}, {230 + 100 - 260 + 25, 200}},
        {"far right", {900, 200}, {230 + 400 - 200 - 25, 200}},
        {"far up", {230, -500}, {230, 200 + 50 - 250 + 25}},
        {"far down", {230, 900}, {230, 200 + 350 - 150 - 25}},
        {"a corner", {-900, 900}, {230 + 100 - 260 + 25, 200 + 350 - 150 - 25}},
    };
    for (const Case& c : cases) {
        Pixel p = c.to;
        KeepInView(frame, start, &p, box);
        EXPECT_EQ(p.x, c.want.x) << c.name;
        EXPECT_EQ(p.y, c.want.y) << c.name;
    }
}

TEST(ShadowMath, LetterPixelsRoundHalvesUpAndStayWithin16Bits) {
    const double in[] = {0.5, 0.4999, -0.5, -0.6, 2.5, -2.5, 1e9, -1e9};
    const int want[] = {1, 0, 0, -1, 3, -2, 32767, -32768};
    // Halves go towards plus infinity on both sides of zero: -0.5 gives 0 and -2.5 gives -2, where
    // std::round would give -1 and -3.
    for (size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(LetterRound(in[i]), want[i]) << in[i];
    EXPECT_EQ(WrapIndex(-1, 4), 3);
    EXPECT_EQ(WrapIndex(9, 9), 0);
    // The % operator alone would leave -2, which is no index.
    EXPECT_EQ(WrapIndex(-10, 4), 2);
}

TEST(ShadowMath, PercentOfTheHeightAndBack) {
    // A tenth of a selection 50 inches high, shown in millimetres: the item holds what shows as 10.
    const double held = ToPercent(5, 50, 25.4);
    EXPECT_NEAR(held * 25.4, 10, 1e-12);
    EXPECT_NEAR(FromPercent(held, 50, 25.4), 5, 1e-12);
    EXPECT_EQ(PercentBase(2, 3), 2);
    EXPECT_EQ(PercentBase(0, 3), 3) << "a horizontal line: percent of its width";
    EXPECT_EQ(PercentBase(0, 0), 1);
    // With neither a height nor a width to use, the base falls back to 1, which can still be
    // divided by.
    EXPECT_EQ(PercentBase(NAN, NAN), 1);
}

TEST(ShadowMath, ColoursListLastFirstAndTheShadowIsOfferedAnotherColourThanTheObjects) {
    EXPECT_EQ(ColourList({"Black", "Red", "Blue"}), "Blue|Red|Black|");
    EXPECT_EQ(ColourList({"A|B", "C"}), "C,A|B,") << "a name with the separator in it";
    EXPECT_EQ(ColourList({}), "");
    struct Case {
        int active, object, count, want;
    } cases[] = {
        {2, 0, 3, 2},  // not the object's: the active one
        {1, 1, 3, 0},  // the object's: the one before
        {0, 0, 3, 1},  // the first and the object's: the next
        {0, 0, 1, 0},  // only one colour: that one
        {5, 0, 3, 2},  // out of the list: the last
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultShadowColour(c.active, c.object, c.count), c.want);
}

// The height is the upright reach in percent, not the slanted length: at 90 degrees, 50 high, a
// drag of 50 sideways keeps 50 and leans to 45 degrees. Dragging 60 down from 20 gives -40, which
// becomes height 40 at 270 degrees. A flat shadow has no height, so the sign of the sideways drag
// picks 0 or 180 degrees.
TEST(ShadowMath, CastDragRaisesTurnsCapsAndFlips) {
    struct Case {
        const char* name;
        double a, h0, px, py, wantH, wantDegrees;
    } cases[] = {
        {"straight up at 90 degrees", kPi / 2, 50, 0, 30, 80, 90},
        {"sideways at 90 degrees leans it", kPi / 2, 50, 50, 0, 50, 45},
        {"capped at 2000 percent", kPi / 2, 1900, 0, 500, 2000, 90},
        {"down past the base flips it", kPi / 2, 20, 0, -60, 40, 270},
        {"flat: up makes it stand", 0, 0, 0, 40, 40, 90},
        {"flat: along stays flat", 0, 0, -30, 0, 0, 180},
        {"flat at a half turn", kPi, 0, 30, 0, 0, 0},
        {"in front (past a half turn) turns with it", 3 * kPi / 2, 50, 0, 30, 80, 270},
    };
    for (const Case& c : cases) {
        double h = -1, t = -1;
        CastDrag(c.a, c.h0, c.px, c.py, &h, &t);
        EXPECT_NEAR(h, c.wantH, 1e-9) << c.name;
        EXPECT_NEAR(t * 180 / kPi, c.wantDegrees, 1e-9) << c.name;
    }
    EXPECT_NEAR(TurnInto(-kPi / 2), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(TurnInto(5 * kPi), kPi, 1e-12);
}

// The longer side fills 2 * 50 pixels and sets the scale; the other half side is rounded, so 50 *
// 1 / 4 = 12.5 gives 13. A side of zero gets the full 50 instead of vanishing, and with no size at
// all the divisor is 1.
TEST(ShadowMath, PerspectiveSampleKeepsTheSelectionsProportions) {
    struct Case {
        const char* name;
        double height, width;
        short halfWidth, halfHeight;
        double scale;
    } cases[] = {
        {"tall", 4, 1, 13, 50, 100.0 / 4},
        {"wide", 1, 4, 50, 13, 100.0 / 4},
        {"square", 2, 2, 50, 50, 100.0 / 2},
        {"no size", 0, 0, 50, 50, 100.0},
        {"a horizontal line", 0, 3, 50, 50, 100.0 / 3},
    };
    for (const Case& c : cases) {
        short hw = 0, hh = 0;
        double scale = 0;
        PerspectiveSample(c.height, c.width, 50, 50, &hw, &hh, &scale);
        EXPECT_EQ(hw, c.halfWidth) << c.name;
        EXPECT_EQ(hh, c.halfHeight) << c.name;
        EXPECT_NEAR(scale, c.scale, 1e-12) << c.name;
    }
}

}  // namespace
