// What the stripe dialogs compute before they draw: boxes, the extent across stripes, the widths and gaps
// their fields show, the views of the preview, and the wedges; the distort dialog's grid and the tour
// through a dialog's choices. The preview of plain stripes covers just what the effect takes away.
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "tools/choicetour.h"
#include "tools/effects/distortgrid.h"
#include "tools/effects/stripepreview.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(DrawingBoxes, ArgumentOrderAndMeeting) {
    DrawingBox a, b, out;
    InitDrawingBox(&a, 0, 4, 2, 1);  // left, top, right, bottom
    EXPECT_EQ(a.bottom, 1);
    EXPECT_EQ(a.top, 4);
    InitDrawingBox(&b, 2, 6, 5, 3);
    EXPECT_EQ(IntersectDrawingBox(&out, a, b), 1) << "sharing only an edge counts as meeting";
    EXPECT_EQ(out.left, 2);
    EXPECT_EQ(out.bottom, 3);
    EXPECT_EQ(out.top, 4);
    OffsetDrawingBox(&b, 0.5, -10);
    EXPECT_EQ(IntersectDrawingBox(&out, a, b), 0);
    EXPECT_EQ(b.top, -4);
}

TEST(StripeSizes, ExtentAcrossTheStripes) {
    const double d = NV_PI / 180;
    struct Case {
        double angle;
        int acrossHeight;
        double want;
    } cases[] = {
        // A box 4 wide and 2 high.
        {0, 1, 2}, {0, 0, 4}, {90 * d, 1, 4}, {45 * d, 1, 6 * std::sqrt(0.5)}, {135 * d, 1, 6 * std::sqrt(0.5)},
        {-45 * d, 1, 6 * std::sqrt(0.5)}, {225 * d, 0, 6 * std::sqrt(0.5)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ProjectedExtent(0, 0, 4, 2, c.angle, c.acrossHeight), c.want, 1e-9) << c.angle / d;
}

TEST(StripeSizes, WidthsAndGapLimits) {
    EXPECT_NEAR(NVPlainStripeWidth(8, 3, 1, 0, 1), 2, 1e-12) << "gaps of a length";
    EXPECT_NEAR(NVPlainStripeWidth(8, 3, 0, 0.5, 0), 2, 1e-12) << "8 / (3 + 2 x 0.5)";
    EXPECT_EQ(NVPlainStripeWidth(8, 3, 1, 0, 5), 0) << "gaps too large for any width";
    EXPECT_EQ(NVPlainStripeWidth(8, 0, 1, 0, 1), 0);
    EXPECT_NEAR(NVPlainStripeWidth(8, 3, 0, -1, 0), 8.0 / 3, 1e-12) << "a negative share counts as none";

    EXPECT_NEAR(NVPlainStripeGapLimit(10, 4, 5), (10 - 0.004) / 3, 1e-12);
    EXPECT_EQ(NVPlainStripeGapLimit(10, 4, 0), 0.001);
    EXPECT_EQ(NVPlainStripeGapLimit(10, 4, 2), 2);
    EXPECT_EQ(NVPlainStripeGapLimit(10, 1, 50), 50) << "one stripe: only the least gap";

    // The gradient sizes across the height or the width of the box.
    double first = 0, second = 0;
    GradientStripeSizes(0, 0, 4, 10, 3, 1, 1, 1, 1, 1, 0.5, 0, &first, &second);
    EXPECT_NEAR(first, 8.0 / 3, 1e-9);
    EXPECT_NEAR(second, 4.0 / 3, 1e-9);
    GradientStripeSizes(0, 0, 10, 4, 3, 1, 1, 1, 0, 1, 0.5, 0, &first, &second);
    EXPECT_NEAR(first, 8.0 / 3, 1e-9);
}

TEST(StripePreview, PlainStripesCoverExactlyWhatTheEffectTakesAway) {
    struct Case {
        int n;
        double width, gap;
        bool keep;
    } cases[] = {{3, 2, 1, false}, {3, 2, 1, true}, {4, 1, 0.5, false}, {4, 1, 0.5, true}, {1, 3, 1, false},
                 {1, 3, 1, true},  {2, 1, 0, false}, {5, 0.3, 0.7, true}};
    for (const Case& c : cases) {
        const double half = (c.n * c.width + (c.n - 1) * c.gap) / 2;  // the selection, as the width was made
        std::vector<NVInterval> kept = NVPlainStripeKept(c.n, c.width, c.gap, c.keep);
        std::vector<NVInterval> covered = NVPlainStripeCoverBands(c.n, c.width, c.gap, c.keep);
        auto in = [](const std::vector<NVInterval>& bands, double t) {
            for (const NVInterval& b : bands)
                if (t > std::min(b.a, b.b) && t < std::max(b.a, b.b)) return true;
            return false;
        };
        for (int i = 0; i < 999; ++i) {
            double t = -half + 2 * half * (i + 0.37) / 1000.0;  // never on an edge
            EXPECT_NE(in(kept, t), in(covered, t)) << c.n << " " << c.keep << " at " << t;
        }
    }
    // Three stripes with gaps of half their width lie at -1.5 w, 0 and 1.5 w.
    std::vector<NVInterval> kept = NVPlainStripeKept(3, 2, 1, false);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_NEAR((kept[0].a + kept[0].b) / 2, -3, 1e-12);
    EXPECT_NEAR((kept[1].a + kept[1].b) / 2, 0, 1e-12);
    EXPECT_NEAR((kept[2].a + kept[2].b) / 2, 3, 1e-12);
}

TEST(StripePreview, ScrolledAndFittedViews) {
    // A selection 8 x 2 in a preview 100 x 100: all of its height, a quarter of its width at a time.
    NVScrolledView wide = NVMakeScrolledView(0, 0, 8, 2, 100, 100);
    EXPECT_TRUE(wide.across);
    EXPECT_NEAR(wide.view.right - wide.view.left, 2, 1e-12);
    EXPECT_NEAR(wide.hidden, 6, 1e-12);
    EXPECT_EQ(wide.lineStep, 8);   // 2 x 25 / 6
    EXPECT_EQ(wide.pageStep, 16);  // 2 x 50 / 6
    DrawingBox end = NVScrolledViewAt(wide, 100);
    EXPECT_NEAR(end.right, 8, 1e-12);
    // A tall one scrolls down.
    NVScrolledView tall = NVMakeScrolledView(0, 0, 2, 8, 100, 100);
    EXPECT_FALSE(tall.across);
    EXPECT_NEAR(NVScrolledViewAt(tall, 100).bottom, 0, 1e-12);
    // Proportions like the preview's: nothing hidden, and the bar moves nothing.
    NVScrolledView same = NVMakeScrolledView(0, 0, 4, 3, 400, 300);
    EXPECT_EQ(same.hidden, 0);
    EXPECT_EQ(NVScrolledViewAt(same, 70).left, 0);
    // A line has no height: it is shown square.
    NVScrolledView line = NVMakeScrolledView(0, 1, 4, 1, 100, 100);
    EXPECT_GT(line.view.top - line.view.bottom, 0);

    RECT frame{10, 20, 110, 120};
    RECT fitted = NVFitFrame(frame, 4, 2);  // wider than high: the frame's height shrinks
    EXPECT_EQ(fitted.left, 10);
    EXPECT_EQ(fitted.right, 110);
    EXPECT_EQ(fitted.bottom - fitted.top, 50);
    fitted = NVFitFrame(frame, 1, 4);
    EXPECT_EQ(fitted.bottom - fitted.top, 100);
    EXPECT_EQ(fitted.right - fitted.left, 26);
}

TEST(StripePreview, WedgesStartEveryStepAndReachTheBox) {
    NVPoint first[4], second[4];
    int degenerate = -1;
    RadiantWedgePoints(0, 0, 4, 50, -1, -1, 1, 1, first, second, &degenerate);
    ASSERT_EQ(degenerate, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::atan2(first[i].y, first[i].x), std::remainder(i * NV_PI / 2, 2 * NV_PI), 1e-9) << i;
        double span = std::atan2(second[i].y, second[i].x) - std::atan2(first[i].y, first[i].x);
        EXPECT_NEAR(std::remainder(span, 2 * NV_PI), NV_PI / 4, 1e-9) << "45 degrees each";
    }
    // From a centre outside the box, every corner of the box still lies inside the reach of the sides'
    // triangles: the chord between two neighbouring points passes beyond the farthest corner.
    const double cx = -5, cy = 0.5;
    NVPoint a[6], b[6];
    RadiantWedgePoints(cx, cy, 6, 20, -1, -1, 1, 1, a, b, &degenerate);
    ASSERT_EQ(degenerate, 0);
    const double farthest = std::hypot(1 - cx, 1 + cy);
    for (int i = 0; i < 6; ++i) {
        NVPoint m{(a[(i + 1) % 6].x + b[i].x) / 2, (a[(i + 1) % 6].y + b[i].y) / 2};  // middle of a gap's chord
        EXPECT_GE(std::hypot(m.x - cx, m.y - cy), farthest) << i;
    }
    RadiantWedgePoints(3, 3, 4, 50, 3, 3, 3, 3, a, b, &degenerate);
    EXPECT_EQ(degenerate, 1) << "a box shrunk to its centre";
}

TEST(DistortGrid, ColumnsCellsAndClicks) {
    EXPECT_EQ(NVDistortFirstColumn(0), 0);
    EXPECT_EQ(NVDistortFirstColumn(8), 4);
    EXPECT_EQ(NVDistortFirstColumn(13), 0) << "row 1, column 4";
    EXPECT_EQ(NVDistortFirstColumn(25), 3);

    NVDistortGrid grid;
    grid.frame = RECT{10, 10, 10 + 4 + 5 * 36 + 60, 10 + 4 + 3 * 36};  // wider than five cells
    RECT cell;
    ASSERT_TRUE(NVDistortCellRect(grid, 10, 0, &cell));  // row 1, column 1
    EXPECT_EQ(cell.left, 10 + 4 + 36);
    EXPECT_EQ(cell.top, 10 + 4 + 36);
    EXPECT_EQ(cell.right - cell.left, 32);
    EXPECT_FALSE(NVDistortCellRect(grid, 5, 0, &cell)) << "column 5 is not shown from column 0";
    struct Case {
        int x, y, first, want;
    } cases[] = {
        {16, 16, 0, 0}, {16 + 36, 16 + 36, 0, 10}, {16, 16, 4, 4},
        {16 + 4 * 36, 16 + 2 * 36, 4, -1},  // the empty cell after the last type
        {16 + 33, 16, 0, -1},  // on the gap between two cells
        {16 + 5 * 36, 16, 0, -1},  // past the fifth column, though inside the frame
        {16 + 3 * 36, 16 + 2 * 36, 4, 25},
    };
    for (const Case& c : cases) EXPECT_EQ(NVDistortHit(grid, POINT{c.x, c.y}, c.first), c.want) << c.x << "," << c.y;
}

TEST(ChoiceTour, StepsRoundAndEndsWhereItBegan) {
    EXPECT_EQ(NVChoiceTour::StepFrom(0, false, 5), 4);
    EXPECT_EQ(NVChoiceTour::StepFrom(4, true, 5), 0);
    EXPECT_EQ(NVChoiceTour::StepFrom(0, false, 26), 25);
    HWND w = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    NVChoiceTour tour(5);
    ASSERT_TRUE(tour.Start(w, 1, false, 1000));
    EXPECT_FALSE(tour.Start(w, 2, true, 1000)) << "one tour at a time";
    int current = 2;
    EXPECT_FALSE(tour.Tick(w, 2, &current)) << "another timer";
    std::vector<int> seen;
    while (tour.Tick(w, 1, &current)) seen.push_back(current);
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 4, 3, 2}));
    EXPECT_FALSE(tour.Running());
    ::DestroyWindow(w);
}

// The stripe direction pictures in a menu's looks: the ink in the look's text colour on its background,
// nothing for a look there is none of.
TEST(StripePictures, MenuLooksTakeTheMenusColours) {
    struct Case {
        short look;
        int background, text;  // system colour indexes; -1: nothing drawn
    } cases[] = {{0, COLOR_MENU, COLOR_MENUTEXT}, {1, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
                 {2, COLOR_MENU, COLOR_GRAYTEXT}, {3, -1, -1}};
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP target = ::CreateCompatibleBitmap(screen, 36, 32);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, target);
    const COLORREF unset = RGB(1, 2, 3);
    for (const Case& c : cases) {
        RECT r{0, 0, 36, 32};
        HBRUSH b = ::CreateSolidBrush(unset);
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
        DisplayBitMapInMenu(GetResHInstance(), dc, MAKEINTRESOURCEA(1020), &r, c.look);
        int background = 0, text = 0, other = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 36; ++x) {
                COLORREF p = ::GetPixel(dc, x, y);
                if (c.background >= 0 && p == ::GetSysColor(c.background)) ++background;
                else if (c.background >= 0 && p == ::GetSysColor(c.text)) ++text;
                else ++other;
            }
        if (c.background < 0) {
            EXPECT_EQ(other, 36 * 32) << "look " << c.look;
            continue;
        }
        EXPECT_GT(background, 100) << "look " << c.look;
        EXPECT_GT(text, 100) << "look " << c.look;
        EXPECT_EQ(other, 0) << "look " << c.look;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}

}  // namespace
