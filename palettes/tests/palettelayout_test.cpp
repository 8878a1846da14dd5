// Palette geometry: window size, header strip, re-arrangement by the size box and the fly-out's hit test.
#include "palettes/palettelayout.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Text(const PalDim& d) { return std::to_string(d.rows) + "x" + std::to_string(d.columns); }

std::vector<std::string> Clicks(PalDim d, int count, int clicks) {
    std::vector<std::string> seen;
    d = ArrangeButtons(d, count, -1);
    for (int i = 0; i < clicks; ++i) {
        d = ArrangeButtons(d, count, 1);
        seen.push_back(Text(d));
    }
    return seen;
}

TEST(PaletteLayout, SizeCarriesTheHeaderOnTopOrAtTheSide) {
    // A drawing palette of 9 x 1 with margin 3 and a header; docked: no margin, no header.
    EXPECT_EQ(CalculatePaletteSize({9, 1, 0}, 5, 3).width, 38);
    EXPECT_EQ(CalculatePaletteSize({9, 1, 0}, 5, 3).height, 290);
    EXPECT_EQ(CalculatePaletteSize({9, 1, 0}, 0, 0).width, 32);
    EXPECT_EQ(CalculatePaletteSize({9, 1, 0}, 0, 0).height, 272);
    // One row: the 12 pixels go on the width.
    EXPECT_EQ(CalculatePaletteSize({1, 7, 1}, 7, 3).width, 7 * 30 + 8 + 12);
    EXPECT_EQ(CalculatePaletteSize({1, 7, 1}, 7, 3).height, 38);
}

TEST(PaletteLayout, HeaderPartsForBothOrientations) {
    const unsigned flags = PF_MOVE_AREA | PF_CLOSE_BOX | PF_SIZE_BOX;
    // 6 rows x 1 column: header along the top, size box at its right end.
    PalDim tall{6, 1, 0};
    PalSize ts = CalculatePaletteSize(tall, flags, 3);
    PalHeader t = AssignHeaderArea(tall, flags, 3, ts);
    EXPECT_EQ(ts.width, 38);
    EXPECT_EQ(t.closeBox.left, 3);
    EXPECT_EQ(t.closeBox.right, 15);
    EXPECT_EQ(t.sizeBox.right, ts.width - 4);
    EXPECT_EQ(t.sizeBox.left, ts.width - 17);
    EXPECT_EQ(t.sizeBox.top, 3);
    EXPECT_EQ(t.moveArea.left, t.closeBox.right);
    EXPECT_EQ(t.moveArea.right, t.sizeBox.left);
    EXPECT_EQ(t.areaLeft, 3);
    EXPECT_EQ(t.areaTop, 15);
    // 1 row x 6 columns: header down the left side, size box at the bottom of that strip.
    PalDim wide{1, 6, 1};
    PalSize ws = CalculatePaletteSize(wide, flags, 3);
    PalHeader w = AssignHeaderArea(wide, flags, 3, ws);
    EXPECT_EQ(ws.height, 38);
    EXPECT_EQ(w.sizeBox.left, 3);
    EXPECT_EQ(w.sizeBox.right, 15);
    EXPECT_EQ(w.sizeBox.bottom, ws.height - 4);
    EXPECT_EQ(w.moveArea.top, w.closeBox.bottom);
    EXPECT_EQ(w.moveArea.bottom, w.sizeBox.top);
    EXPECT_EQ(w.areaLeft, 15);
    EXPECT_EQ(w.areaTop, 3);
    // Without a close box the move area starts at the margin; without a size box it runs to the edge.
    PalHeader m = AssignHeaderArea(tall, PF_MOVE_AREA, 3, ts);
    EXPECT_EQ(m.moveArea.left, 3);
    EXPECT_EQ(m.moveArea.right, ts.width - 3);
    EXPECT_TRUE(m.closeBox.Empty());
    // No flags: the cells start at the margin.
    PalHeader none = AssignHeaderArea(tall, 0, 0, CalculatePaletteSize(tall, 0, 0));
    EXPECT_EQ(none.areaLeft, 0);
    EXPECT_EQ(none.areaTop, 0);
}

TEST(PaletteLayout, ButtonsFillRowByRow) {
    PalHeader h;
    h.areaLeft = 3;
    h.areaTop = 15;
    PalRect c = ButtonCell(h, {3, 3, 0}, 4);
    EXPECT_EQ(c.left, 33);
    EXPECT_EQ(c.top, 45);
    EXPECT_EQ(c.right, 63);
}

TEST(PaletteLayout, SizeBoxWalksTheLayoutsWithoutEmptyRowsOrColumns) {
    EXPECT_EQ(Clicks({10, 2, 0}, 19, 9),
              (std::vector<std::string>{"7x3", "5x4", "4x5", "3x7", "2x10", "1x19", "2x10", "3x7", "4x5"}));
    EXPECT_EQ(Clicks({10, 2, 1}, 19, 1), (std::vector<std::string>{"19x1"}));
    EXPECT_EQ(Clicks({9, 1, 1}, 9, 8),
              (std::vector<std::string>{"5x2", "3x3", "2x5", "1x9", "2x5", "3x3", "5x2", "9x1"}));
    // A single button has nothing to re-arrange.
    EXPECT_EQ(Text(ArrangeButtons({1, 1, 0}, 1, 1)), "1x1");
    // Settling only fixes the direction at a single row or column.
    EXPECT_EQ(ArrangeButtons({1, 7, 0}, 7, -1).horizontal, 1);
    EXPECT_EQ(ArrangeButtons({7, 1, 1}, 7, -1).horizontal, 0);
}

TEST(PaletteLayout, FittingRecomputesTheLargerSide) {
    struct Case {
        PalDim current, given;
        int count;
        bool changed;
        const char* result;
        int horizontal;
    } cases[] = {
        {{9, 1, 0}, {30, 1, 0}, 9, false, "9x1", 0},   // docked column: all buttons in one column
        {{2, 5, 0}, {30, 1, 1}, 9, true, "9x1", 0},
        {{9, 1, 0}, {1, 30, 0}, 9, true, "1x9", 1},   // one row
        {{9, 1, 0}, {3, 3, 0}, 9, true, "3x3", 0},
        {{9, 1, 0}, {9, 1, 1}, 9, false, "9x1", 1},   // same layout: only the direction is taken
        {{9, 1, 0}, {0, 0, 0}, 9, true, "1x9", 1},    // no zero division on empty counts
    };
    for (const Case& c : cases) {
        PalDim d = c.current;
        EXPECT_EQ(AdjustPaletteDimension(d, c.given, c.count), c.changed) << Text(c.given);
        EXPECT_EQ(Text(d), c.result) << Text(c.given);
        EXPECT_EQ(d.horizontal, c.horizontal) << Text(c.given);
    }
}

TEST(PaletteLayout, FlyOutHitTest) {
    // 19 tools in 10 rows of 2 columns: 64 x 304 pixels.
    EXPECT_EQ(CalculateMenuWindowSize(10, 2).width, 64);
    EXPECT_EQ(CalculateMenuWindowSize(10, 2).height, 304);
    struct Case {
        int x, y, index;
    } cases[] = {
        {2, 2, 0},     {31, 31, 0},   {32, 2, 1},    {61, 31, 1},  {2, 32, 2},
        {45, 295, -1},  // the last row beyond the last entry
        {15, 295, 18},
        {62, 2, -1},    // past the last column
        {0, 10, -1},    {10, 0, -1},  // left of or above the grid
        {1, 10, -1},    {10, 1, -1},  {1, 1, -1},   // on the grid's origin line: no entry, never a negative one
        {1, 40, -1},    {40, 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PointToBtnIndex(c.x, c.y, 10, 2, 19), c.index) << c.x << "," << c.y;
}

}  // namespace
