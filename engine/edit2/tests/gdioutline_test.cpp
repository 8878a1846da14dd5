// Texts traced through the system's outline fonts: where the letters stand, how big, how many figures.
#include "engine/edit2/gdioutline.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

NVExtent ExtentOf(const NVOutline& o) {
    NVExtent e;
    auto add = [&](const NVPoint& p) {
        e.xmin = std::min(e.xmin, p.x), e.xmax = std::max(e.xmax, p.x);
        e.ymin = std::min(e.ymin, p.y), e.ymax = std::max(e.ymax, p.y);
    };
    for (const NVOutlinePath& p : o) {
        add(p.start);
        for (const NVOutlineSeg& s : p.segs) add(s.p);
    }
    return e;
}

TextData Text(const char* text, double x, double y, double size) {
    TextData t;
    t.text = text;
    t.x = x, t.y = y, t.size = size;
    return t;
}

TEST(GdiOutline, LettersStandOnTheBaseLineAtTheTextsSize) {
    NVOutline o;
    NVGdiTextOutliner(Text("I", 10, 20, 2), &o);
    ASSERT_EQ(o.size(), 1u) << "one figure for an I";
    EXPECT_TRUE(o[0].closed);
    NVExtent e = ExtentOf(o);
    EXPECT_NEAR(e.ymin, 20, 0.02) << "on the base line";
    EXPECT_GT(e.ymax - 20, 0.6 * 2) << "a capital about seven tenths of the size";
    EXPECT_LT(e.ymax - 20, 0.8 * 2);
    EXPECT_GE(e.xmin, 10);
    EXPECT_LT(e.xmax, 10 + 2);

    // Round letters come as curves, and a letter with a hole as two figures.
    NVGdiTextOutliner(Text("o", 0, 0, 1), &o);
    ASSERT_EQ(o.size(), 2u);
    bool curves = false;
    for (const NVOutlineSeg& s : o[0].segs) curves |= s.cubic;
    EXPECT_TRUE(curves);

    for (const TextData& t : {Text("", 0, 0, 1), Text("  ", 0, 0, 1), Text("A", 0, 0, 0)}) {
        NVGdiTextOutliner(t, &o);
        EXPECT_TRUE(o.empty()) << "'" << t.text << "' at " << t.size;
    }
}

TEST(GdiOutline, JustificationLinesAndAngle) {
    NVOutline left, centred, right;
    TextData t = Text("SIGN", 0, 0, 1);
    NVGdiTextOutliner(t, &left);
    t.justification = 0;
    NVGdiTextOutliner(t, &centred);
    t.justification = -1;
    NVGdiTextOutliner(t, &right);
    NVExtent l = ExtentOf(left), c = ExtentOf(centred), r = ExtentOf(right);
    EXPECT_GE(l.xmin, -0.01);
    EXPECT_NEAR(c.xmin + c.xmax, 0, 0.2) << "centred about the text's point";
    EXPECT_LE(r.xmax, 0.01);
    EXPECT_NEAR(l.xmax - l.xmin, r.xmax - r.xmin, 1e-9);

    // A second line stands one line spacing lower.
    NVOutline two;
    TextData lines = Text("I\nI", 0, 0, 1);
    lines.lineSpacing = 1.5;
    NVGdiTextOutliner(lines, &two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(ExtentOf({two[1]}).ymin, -1.5, 0.02);

    // Turned a quarter about its point, the text rises along the y axis, left of it.
    NVOutline turned;
    TextData up = Text("SIGN", 5, 5, 1);
    up.angle = 90;
    NVGdiTextOutliner(up, &turned);
    NVExtent u = ExtentOf(turned);
    EXPECT_NEAR(u.ymax - u.ymin, l.xmax - l.xmin, 0.05);
    EXPECT_LE(u.xmax, 5.01);
    EXPECT_GE(u.ymin, 4.99);
}

}  // namespace
