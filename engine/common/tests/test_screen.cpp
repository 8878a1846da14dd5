// The view mapping: conversions, zooming, the screen stack and cells, units and snapping.
#include "engine/common/common.h"
#include "engine/common/envcells.h"
#include "framework/framework.h"
#include <gtest/gtest.h>
#include <cstring>
#include <cmath>
#include <numbers>

namespace {

// Unlike a view starting at 0, 0, the rectangle may have any left and top; the drawing point (x1,
// y1) belongs to that corner pixel. UpdateDrawingInfo runs last since it derives x2 and y2 from
// the other values.
ScreenInfo MakeScreen(int left, int top, int right, int bottom, double scale, double x1, double y1) {
    ScreenInfo s;
    InitScreenInfo(&s);
    s.scale = scale;
    s.x1 = x1;
    s.y1 = y1;
    RECT r{left, top, right, bottom};
    s.UpdateDrawingInfo(r);
    return s;
}

TEST(Screen, DrawingAndPixelsMapBothWays) {
    // 100 pixels per inch, top-left pixel (10, 20) shows the drawing point (2, 10).
    ScreenInfo s = MakeScreen(10, 20, 810, 620, 100.0, 2.0, 10.0);
    EXPECT_DOUBLE_EQ(s.x2, 10.0);
    EXPECT_DOUBLE_EQ(s.y2, 4.0);
    // Pixel x is left + (x - x1) * scale and pixel y is top + (y1 - y) * scale, so y is flipped:
    // (3, 9) gives 10 + 100 and 20 + 100. Points outside the view still convert, to negative
    // pixels if need be, and 2.004 lands on 10.4, which becomes 10.
    struct Case { double x, y; int px, py; } cases[] = {
        {2.0, 10.0, 10, 20}, {3.0, 9.0, 110, 120}, {10.0, 4.0, 810, 620}, {1.5, 11.0, -40, -80}, {2.004, 9.996, 10, 20},
    };
    for (const Case& c : cases) {
        int px = 0, py = 0;
        s.DrawingToScreen(c.x, c.y, &px, &py);
        EXPECT_EQ(px, c.px) << c.x;
        EXPECT_EQ(py, c.py) << c.y;
        EXPECT_EQ(s.xDrawingToScreen(c.x), c.px);
        EXPECT_EQ(s.yDrawingToScreen(c.y), c.py);
        double x = 0, y = 0;
        s.ScreenToDrawing(c.px, c.py, &x, &y);
        // Going to whole pixels loses up to half a pixel, which is 0.005 at 100 pixels per inch.
        EXPECT_NEAR(x, c.x, 0.005);
        EXPECT_NEAR(y, c.y, 0.005);
    }
    EXPECT_DOUBLE_EQ(s.ScreenDistanceToDrawing(3), 0.03);
    EXPECT_EQ(s.xDrawingDistanceToScreen(0.5), 50);
}

// Results are clamped before they are narrowed: the short overload stops at 32767, the long one at
// a thousand million either way. Without that a distant point could wrap round to the opposite
// side of the view.
TEST(Screen, FarAwayPointsDoNotOverflowPixelTypes) {
    ScreenInfo s = MakeScreen(0, 0, 100, 100, NV_MAX_SCALE, 0.0, 0.0);
    short sx = 0, sy = 0;
    s.DrawingToScreen(1.0e6, -1.0e6, &sx, &sy);
    EXPECT_EQ(sx, 32767);
    EXPECT_EQ(sy, 32767);
    long lx = 0, ly = 0;
    s.DrawingToScreen(-1.0e12, 1.0e12, &lx, &ly);
    EXPECT_EQ(lx, -1000000000L);
    EXPECT_EQ(ly, -1000000000L);
}

TEST(Screen, NewClientRectangleKeepsTopLeftAndScale) {
    ScreenInfo s = MakeScreen(0, 0, 400, 300, 50.0, 1.0, 8.0);
    RECT r{0, 0, 600, 200};
    s.UpdateDrawingInfo(r);
    EXPECT_DOUBLE_EQ(s.scale, 50.0);
    EXPECT_DOUBLE_EQ(s.x1, 1.0);
    EXPECT_DOUBLE_EQ(s.y1, 8.0);
    // Only the far corner moves: 1 + 600 / 50 = 13 and 8 - 200 / 50 = 4.
    EXPECT_DOUBLE_EQ(s.x2, 13.0);
    EXPECT_DOUBLE_EQ(s.y2, 4.0);
}

TEST(Screen, ZoomFitsTheBoxCentredWithItsMargin) {
    ScreenInfo s = MakeScreen(0, 0, 800, 600, 72.0, 0.0, 8.0);
    // Corners given in any order.
    s.CalculateZoomBy2Points(5.0, 1.0, 1.0, 3.0, 0);
    EXPECT_DOUBLE_EQ(s.scale, 200.0);  // min(800 / 4, 600 / 2)
    int px, py;
    s.DrawingToScreen(3.0, 2.0, &px, &py);
    EXPECT_EQ(px, 400);
    EXPECT_EQ(py, 300);
    // The width decides the scale, so the box fills the view from side to side. Its height of 2
    // takes 400 of 600 pixels, leaving 100 above and 100 below.
    s.DrawingToScreen(1.0, 3.0, &px, &py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 100);

    // A margin leaves that percentage of the view free on each side.
    s.CalculateZoomBy2Points(0.0, 0.0, 8.0, 1.0, 10);
    EXPECT_DOUBLE_EQ(s.scale, 80.0);  // 800 * 0.8 / 8
    EXPECT_EQ(s.xDrawingToScreen(0.0), 80);
    EXPECT_EQ(s.xDrawingToScreen(8.0), 720);
}

TEST(Screen, ZoomOnALineOrAPointKeepsWhatItCan) {
    ScreenInfo s = MakeScreen(0, 0, 800, 600, 72.0, 0.0, 8.0);
    // A box with no size gives nothing to divide by, so the scale stays at 72 and the view is only
    // centred on the point.
    s.CalculateZoomBy2Points(2.0, 2.0, 2.0, 2.0, 6);
    EXPECT_DOUBLE_EQ(s.scale, 72.0);
    EXPECT_EQ(s.xDrawingToScreen(2.0), 400);
    EXPECT_EQ(s.yDrawingToScreen(2.0), 300);
    s.CalculateZoomBy2Points(1.0, 0.0, 1.0, 3.0, 0);  // no width: the height decides
    EXPECT_DOUBLE_EQ(s.scale, 200.0);
    // Extents this small count as zero too. Dividing by them would give an enormous scale, so the
    // 200 from the previous call must survive.
    s.CalculateZoomBy2Points(0.0, 0.0, 1.0e-15, 1.0e-15, 0);
    EXPECT_DOUBLE_EQ(s.scale, 200.0);
}

TEST(Screen, ZoomAndCentringRoundTrip) {
    ScreenInfo s = MakeScreen(0, 0, 640, 480, 72.0, -1.0, 7.0);
    ScreenInfo before = s;
    // Into a detail and back to the area shown before.
    s.ZoomBy2Points(1.0, 1.0, 1.5, 1.2, 6);
    EXPECT_GT(s.scale, before.scale);
    // The old view has the same proportions as the window, so with no margin it fits exactly and
    // the old scale returns. Any margin here would shrink it.
    s.ZoomBy2Points(before.x1, before.y1, before.x2, before.y2, 0);
    EXPECT_NEAR(s.scale, before.scale, 1e-9);
    EXPECT_NEAR(s.x1, before.x1, 1e-9);
    EXPECT_NEAR(s.y1, before.y1, 1e-9);
    EXPECT_NEAR(s.x2, before.x2, 1e-9);
    EXPECT_NEAR(s.y2, before.y2, 1e-9);

    // Doubling about the centre and halving again gives the first view back.
    double cx = (s.x1 + s.x2) * 0.5, cy = (s.y1 + s.y2) * 0.5;
    // AssignDrawingVars takes the centre of the view, not its corner. cx and cy are computed
    // beforehand because each call rewrites the corners; the second call halves the scale already
    // doubled.
    s.AssignDrawingVars(cx, cy, s.scale * 2.0);
    EXPECT_NEAR(s.x2 - s.x1, (before.x2 - before.x1) / 2.0, 1e-9);
    s.AssignDrawingVars(cx, cy, s.scale * 0.5);
    EXPECT_NEAR(s.x1, before.x1, 1e-9);
    EXPECT_NEAR(s.y1, before.y1, 1e-9);
    EXPECT_TRUE(IsSameScreenMapping(s, s));
}

TEST(Screen, ScaleStaysWithinItsLimits) {
    ScreenInfo s = MakeScreen(0, 0, 100, 100, 72.0, 0.0, 0.0);
    s.AssignDrawingVars(0.0, 0.0, 1.0e12);
    EXPECT_DOUBLE_EQ(s.scale, NV_MAX_SCALE);
    s.AssignDrawingVars(0.0, 0.0, 1.0e-9);
    EXPECT_DOUBLE_EQ(s.scale, NV_MIN_SCALE);
    // Negative and NaN scales must not reach the mapping, since the corners are found by dividing
    // by the scale and a NaN would spread into all of them.
    s.AssignDrawingVars(0.0, 0.0, -3.0);
    EXPECT_GT(s.scale, 0.0);
    s.AssignDrawingVars(0.0, 0.0, NAN);
    EXPECT_TRUE(std::isfinite(s.x1));
}

// Saves and restores act on whichever screen _gDrawScreen points to, last saved first. Both saves
// here hold scale 40, so each restore gives 40 again, and a restore on an empty stack returns 0
// and leaves the screen alone.
TEST(Screen, StackSavesAndRestoresTheDrawingScreen) {
    InitScreenStack();
    ScreenInfo doc = MakeScreen(0, 0, 300, 200, 40.0, 0.0, 5.0), prev;
    InitScreenInfo(&prev);
    NVSetCurrentScreens(&doc, &prev);
    NVInitScreen();
    ASSERT_EQ(*_gDrawScreen, &doc);
    ASSERT_EQ(*_gPrevScreen, &prev);

    EXPECT_EQ(SaveScreen(), 1);
    EXPECT_EQ(SaveScreen(), 1);
    EXPECT_EQ(GetScreenStackDepth(), 2);
    (*_gDrawScreen)->CalculateZoomBy2Points(0, 0, 1, 1, 0);
    EXPECT_EQ(RestoreScreenValue(), 1);
    EXPECT_DOUBLE_EQ(doc.scale, 40.0);
    EXPECT_EQ(RestoreScreenValue(), 1);
    EXPECT_EQ(RestoreScreenValue(), 0) << "an empty stack restores nothing";
    EXPECT_DOUBLE_EQ(doc.scale, 40.0);

    // doc and prev are locals, so the globals have to leave them before the test ends; passing
    // null selects the default screens.
    NVSetCurrentScreens(nullptr, nullptr);
    EXPECT_EQ(*_gDrawScreen, NVDefaultDrawScreen());
    EXPECT_EQ(*_gPrevScreen, NVDefaultPrevScreen());
    DisposeScreenStack();
    EXPECT_EQ(RestoreScreenValue(), 0);
}

// The two pointers must stay at byte offsets 164 and 168, four bytes apart, which means 32-bit
// pointers. Adding, removing or resizing a member ahead of them breaks code that reads by offset.
// Distinct targets in media also reveal the two being swapped.
TEST(Screen, MediaPointersSitWhereTheyAreReadByOffset) {
    ScreenInfo s;
    InitScreenInfo(&s);
    double media[4] = {0, 0, 120.0, 48.0};
    s.mediaX1 = &media[2];
    s.mediaY1 = &media[3];
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&s);
    double* atX = *reinterpret_cast<double* const*>(base + 164);
    double* atY = *reinterpret_cast<double* const*>(base + 168);
    EXPECT_EQ(atX, &media[2]);
    EXPECT_EQ(atY, &media[3]);
    ASSERT_NE(s.pageWidth, nullptr) << "a fresh screen points at a default page";
}

TEST(Units, CodesHaveFactorsAndDecimals) {
    // Factors are units per inch, so feet give 1 / 12 and points 72. The last row holds codes
    // outside 1 to 6, which act as inches in all three lookups.
    struct Case { short code; double perInch; int decimals; const char* name; } cases[] = {
        {1, 1.0, 3, "in"}, {2, 1.0 / 12.0, 4, "ft"}, {3, 25.4, 2, "mm"},
        {4, 2.54, 3, "cm"}, {5, 0.0254, 4, "m"},    {6, 72.0, 1, "pt"},
        {0, 1.0, 3, "in"}, {7, 1.0, 3, "in"},       {-1, 1.0, 3, "in"},
    };
    for (const Case& c : cases) {
        double out = 0;
        EXPECT_DOUBLE_EQ(GetUnitConvertFactor(c.code, &out), c.perInch) << c.code;
        EXPECT_DOUBLE_EQ(out, c.perInch);
        EXPECT_EQ(GetUnitDecimals(c.code), c.decimals);
        EXPECT_STREQ(GetUnitName(c.code), c.name);
    }
}

TEST(Units, CurrentUnitFollowsTheDrawingScreen) {
    ScreenInfo doc, prev;
    InitScreenInfo(&doc);
    InitScreenInfo(&prev);
    NVSetCurrentScreens(&doc, &prev);
    EXPECT_EQ(GetUnitType(), NV_UNIT_INCH);
    doc.drawingUnit = NV_UNIT_MILLIMETRE;
    // Writing drawingUnit does not refresh unitFactor; this call has to follow each change of
    // unit. For an unknown code it also puts inches back into the field, as the end of the test
    // shows.
    doc.SetUnitConvertFactor();
    EXPECT_EQ(GetUnitType(), NV_UNIT_MILLIMETRE);
    EXPECT_DOUBLE_EQ(GetUnitFactor(), 25.4);
    EXPECT_DOUBLE_EQ(doc.unitFactor, 25.4);
    EXPECT_EQ(GetDecimalPoint(), 2);
    doc.drawingUnit = 42;  // damaged: shown as inches
    EXPECT_EQ(GetUnitType(), NV_UNIT_INCH);
    doc.SetUnitConvertFactor();
    EXPECT_EQ(doc.drawingUnit, NV_UNIT_INCH);
    NVSetCurrentScreens(nullptr, nullptr);
}

TEST(Snap, PointsSnapFromTheRulerOriginWhileSnappingIsOn) {
    ScreenInfo doc, prev;
    InitScreenInfo(&doc);
    InitScreenInfo(&prev);
    doc.snapX = 0.5;
    doc.snapY = 0.25;
    doc.rulerOriginX = 0.1;
    NVSetCurrentScreens(&doc, &prev);

    // The temporary flag is a pair: the first value says that an override is in force, the second
    // whether it turns snapping on or off. Here it becomes 1, 0.
    TempGridSnapOff();
    int ovr = 0, val = 1;
    GetGridSnapTempFlag(&ovr, &val);
    EXPECT_EQ(ovr, 1);
    EXPECT_EQ(val, 0);
    double x = 1.37, y = 2.1;
    doc.GetGridSnapCoord(&x, &y);
    EXPECT_DOUBLE_EQ(x, 1.37) << "snapping is off";

    SetGridSnapTempFlag(1, 1);
    EXPECT_TRUE(NVIsSnapActive());
    doc.GetGridSnapCoord(&x, &y);
    // Steps count from the origin 0.1: (1.37 - 0.1) / 0.5 = 2.54 rounds to 3, giving 0.1 + 1.5 =
    // 1.6. For y, 2.1 / 0.25 = 8.4 rounds to 8, giving 2.0.
    EXPECT_NEAR(x, 1.6, 1e-12);
    EXPECT_NEAR(y, 2.0, 1e-12);
    x = -0.2;
    // Left of the origin it still goes to the nearest step: -0.3 / 0.5 = -0.6 rounds to -1, giving
    // -0.4. A null pointer skips that axis.
    doc.SnapToStep(&x, nullptr);
    EXPECT_NEAR(x, -0.4, 1e-12);
    // The flag is shared state that outlives the test, so the override is cleared for whatever
    // runs next.
    SetGridSnapTempFlag(0, 0);
    NVSetCurrentScreens(nullptr, nullptr);
}

TEST(Numbers, TolerantComparisonAndAngles) {
    // The default tolerance lies between 5e-9 and 2e-8; a third argument replaces it. FGT needs a
    // difference beyond the tolerance, while FGEQ accepts a value short by less than it.
    EXPECT_TRUE(FEQ(1.0, 1.0 + 5e-9));
    EXPECT_FALSE(FEQ(1.0, 1.0 + 2e-8));
    EXPECT_TRUE(FEQ(0.0, 0.1, 0.2));
    EXPECT_FALSE(FGT(1.0 + 5e-9, 1.0));
    EXPECT_TRUE(FGT(1.0 + 2e-8, 1.0));
    EXPECT_TRUE(FGEQ(1.0 - 5e-9, 1.0));
    EXPECT_FALSE(FGEQ(1.0 - 2e-8, 1.0));
    EXPECT_DOUBLE_EQ(RadToDegree(std::numbers::pi), 180.0);
    EXPECT_DOUBLE_EQ(DegreeToRad(90.0), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(Distance(0, 0, 3, 4), 5.0);
}

}  // namespace

namespace {

// The view window of a document with the drawing window's scroller (40 x 30 pixel units, 80 x 60 of them).
class ScrolledView : public ::testing::Test {
protected:
    struct TView : TWindow {
        TView() : TWindow(nullptr, "view") {
            Attr.Style = WS_POPUP | WS_HSCROLL | WS_VSCROLL;
            Attr.X = 0; Attr.Y = 0; Attr.W = 400; Attr.H = 300;
        }
        const char* GetClassName() const override { return "NVTestScrolledView"; }
    };
    // The window must exist before its handle goes into env and its client rectangle into draw.
    // Once env and the two screens are current, calls on draw can move this window's scroller.
    void SetUp() override {
        ASSERT_TRUE(view.Create());
        view.Scroller = new TScroller(&view, 40, 30, 80, 60);
        std::memset(&env, 0, sizeof env);
        env.docWindow = view.GetHandle();
        env.viewWindow = view.GetHandle();
        _gLocalEnv = &env;
        InitScreenInfo(&draw);
        InitScreenInfo(&prev);
        draw.UpdateDrawingInfo(view.GetClientRect());
        NVSetCurrentScreens(&draw, &prev);
    }
    // The globals are detached first, as env, draw and prev die with the fixture. The scroller
    // pointer is cleared after the delete so that Destroy does not meet a freed object.
    void TearDown() override {
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        delete view.Scroller;
        view.Scroller = nullptr;
        view.Destroy();
    }
    TView view;
    LocalEnv env{};
    ScreenInfo draw, prev;
};

TEST_F(ScrolledView, ViewChangesCentreTheScrollRangeAndRedraw) {
    draw.AssignDrawingVars(5.0, 4.0, 50.0);
    EXPECT_EQ(view.Scroller->XPos, 40) << "the new view sits in the middle of the range";
    EXPECT_EQ(view.Scroller->YPos, 30);
    // Scroll position 0 shows the range origin; positions are whole scroller units.
    EXPECT_NEAR(draw.originX, draw.x1 - 40 * 40 / 50.0, 1e-9);
    EXPECT_NEAR(draw.originY, draw.y1 + 30 * 30 / 50.0, 1e-9);

    // The bars follow a screen put back as a whole (previous view).
    draw.SetScrollValue(draw.x1 + 40 / 50.0 * 3, draw.y1 - 30 / 50.0 * 2);
    EXPECT_EQ(view.Scroller->XPos, 43);
    EXPECT_EQ(view.Scroller->YPos, 32);
    draw.SetScrollValue(draw.x1 - 1000.0, draw.y1 + 1000.0);
    EXPECT_EQ(view.Scroller->XPos, 0) << "kept within the range";
    EXPECT_EQ(view.Scroller->YPos, 0);

    // The hook's lambda captures nothing, so the counter needs static storage, and it is reset
    // here because a static keeps its value if the test is repeated.
    static int redraws;
    redraws = 0;
    NVSetViewRedrawHook([] { ++redraws; });
    draw.ZoomBy2Points(0, 0, 2, 2, 6);
    EXPECT_EQ(redraws, 1);
    draw.CalculateZoomBy2Points(0, 0, 3, 3, 6);
    EXPECT_EQ(redraws, 1) << "calculating only does not redraw";
    // The hook is global as well; leaving it set would let later tests keep counting.
    NVSetViewRedrawHook(nullptr);
}

}  // namespace
