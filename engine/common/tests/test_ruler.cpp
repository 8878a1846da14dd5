// Rulers: where their ticks fall for a screen mapping, where they sit in a document window, and a
// real ruler window drawing them.
#include "engine/common/common.h"
#include "framework/window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds a mapping for a 400 by 320 pixel view. The scale, top-left point and unit have to be set
// first, because SetUnitConvertFactor reads drawingUnit and UpdateDrawingInfo works out the far
// corner from scale, x1 and y1.
ScreenInfo Screen(double scale, double x1, double y1, short unit = NV_UNIT_INCH) {
    ScreenInfo s;
    InitScreenInfo(&s);
    s.scale = scale;
    s.x1 = x1;
    s.y1 = y1;
    s.drawingUnit = unit;
    s.SetUnitConvertFactor();
    RECT r{0, 0, 400, 320};
    s.UpdateDrawingInfo(r);
    return s;
}

// Looks at major ticks only and returns the first match. A missing label gives -1, which no
// expectation here uses as a pixel, so an absent tick always fails the check.
int PixelOf(const std::vector<NVRulerTick>& ticks, const std::string& label) {
    for (const NVRulerTick& t : ticks)
        if (t.major && t.label == label) return t.pixel;
    return -1;
}

TEST(RulerTicks, MajorStepsAreOneTwoOrFiveAtLeastFiftyPixelsApart) {
    struct Case {
        double pixelsPerUnit, step;
    };
    // At 100 pixels per unit a step of 0.2 would be only 20 pixels, so 0.5 is chosen. At 100 /
    // 25.4, a step of 10 gives 39 pixels and 20 gives 79. Zero pixels per unit falls back to a
    // step of 1.
    for (const Case& c : {Case{100, 0.5}, Case{100 / 25.4, 20}, Case{1, 50}, Case{1000, 0.05}, Case{25, 2},
                          Case{0, 1}})
        EXPECT_DOUBLE_EQ(NVRulerMajorStep(c.pixelsPerUnit), c.step) << c.pixelsPerUnit;
}

TEST(RulerTicks, FollowTheMappingTheUnitAndTheOrigin) {
    ScreenInfo s = Screen(100, 0, 3);
    // The vertical ruler counts upwards: pixel 0 shows y = 3.
    auto v = NVRulerTicks(s, NV_RULER_VERTICAL, 0, 320);
    EXPECT_EQ(PixelOf(v, "3"), 0);
    EXPECT_EQ(PixelOf(v, "1"), 200);
    EXPECT_EQ(PixelOf(v, "0"), 300);
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[1].pixel - v[0].pixel, 5) << "minor ticks every twentieth of an inch at this scale";
    // Ticks come in strictly rising pixel order, even though the values on a vertical ruler fall
    // as pixels rise.
    for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1].pixel, v[i].pixel);

    // Labels count from the ruler origin: 0 now stands at y = 1, which is (3 - 1) * 100 = 200
    // pixels down.
    s.rulerOriginY = 1.0;
    EXPECT_EQ(PixelOf(NVRulerTicks(s, NV_RULER_VERTICAL, 0, 320), "0"), 200);
    // A horizontal ruler starting 16 pixels left of the view.
    EXPECT_EQ(PixelOf(NVRulerTicks(s, NV_RULER_HORIZONTAL, -16, 420), "0"), 16);

    ScreenInfo mm = Screen(100, 0, 3, NV_UNIT_MILLIMETRE);
    auto h = NVRulerTicks(mm, NV_RULER_HORIZONTAL, 0, 400);
    EXPECT_EQ(PixelOf(h, "20"), 79);  // 20 mm = 78.74 pixels
    EXPECT_EQ(PixelOf(h, "100"), 394);

    ScreenInfo broken = s;
    broken.scale = 0;
    // A zero scale or a zero length yields an empty list.
    EXPECT_TRUE(NVRulerTicks(broken, NV_RULER_HORIZONTAL, 0, 400).empty());
    EXPECT_TRUE(NVRulerTicks(s, NV_RULER_HORIZONTAL, 0, 0).empty());
}

TEST(RulerLayout, RulersGiveWayToDockedPalettes) {
    const RECT client{0, 0, 500, 400};
    struct Case {
        const char* name;
        bool docked, colorBar, infoBox, viewPalette;
        RECT horizontal, vertical, corner;
    };
    // Docking moves the rulers 32 pixels in from the left. The colour bar then takes 18 pixels off
    // the right, the information box 28 off the bottom. With the view palette as well the bottom
    // loses 30, not the sum. Floating palettes take nothing.
    const Case cases[] = {
        {"floating", false, true, true, true, {16, 0, 500, 16}, {0, 16, 16, 400}, {0, 0, 16, 16}},
        {"docked, colour bar", true, true, false, false, {48, 0, 482, 16}, {32, 16, 48, 400}, {32, 0, 48, 16}},
        {"docked, information box", true, false, true, false, {48, 0, 500, 16}, {32, 16, 48, 372}, {32, 0, 48, 16}},
        {"docked, view palette", true, false, true, true, {48, 0, 500, 16}, {32, 16, 48, 370}, {32, 0, 48, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NVRulerLayout l = NVCalculateRulerLayout(client, c.docked, c.colorBar, c.infoBox, c.viewPalette, false);
        EXPECT_TRUE(::EqualRect(&l.horizontal, &c.horizontal));
        EXPECT_TRUE(::EqualRect(&l.vertical, &c.vertical));
        EXPECT_TRUE(::EqualRect(&l.corner, &c.corner));
    }
}

TEST(RulerWindow, DrawsItsTicksInItsOwnWindow) {
    TWindow doc(nullptr, "ruler test");
    doc.Attr.Style = WS_POPUP | WS_VISIBLE;
    doc.Attr.X = 700;
    doc.Attr.Y = 600;
    doc.Attr.W = 300;
    doc.Attr.H = 200;
    ASSERT_TRUE(doc.Create());
    ScreenInfo s = Screen(100, 0, 3);
    TNVRuler ruler(&doc, NV_RULER_HORIZONTAL, RECT{16, 0, 300, 16}, &s);
    ASSERT_TRUE(ruler.Create());
    RECT area{};
    ASSERT_TRUE(ruler.GetRulerArea(&area));
    EXPECT_EQ(area.left, 16);
    EXPECT_EQ(area.bottom, NV_RULER_THICKNESS);

    ruler.DrawRuler();
    // GetLastTicks holds what DrawRuler last produced, so drawing comes first. Pixels count from
    // the ruler's own left edge, hence 100 and not 116.
    const int one = PixelOf(ruler.GetLastTicks(), "1");
    ASSERT_EQ(one, 100);
    HDC dc = ::GetDC(ruler.GetHandle());
    EXPECT_EQ(::GetPixel(dc, one, 10), RGB(0, 0, 0)) << "the major tick";
    // Minor ticks are 5 pixels apart at this scale, so two pixels past a major tick is clear of
    // both neighbours.
    EXPECT_NE(::GetPixel(dc, one + 2, 12), RGB(0, 0, 0)) << "between ticks";
    EXPECT_EQ(::GetPixel(dc, one + 2, NV_RULER_THICKNESS - 1), RGB(0, 0, 0)) << "the edge towards the drawing";
    ::ReleaseDC(ruler.GetHandle(), dc);
}

}  // namespace
