// The colour bars' cell grid without windows: layout in the eight cell orders, hit tests, scrolling,
// sizing, and the rules by which the bars change their entries.
#include "palettes/cellgrid.h"
#include "palettes/colorentries.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

CellGrid Grid(int cellCount, int visible, int left, int top, int rowsFirst, int rows, int columns, int least = 3,
              int most = 30) {
    return CellGrid::Make(cellCount, visible, left, top, rowsFirst, rows, columns, 18, 18, least, most);
}

// The cell of each position as "column,row".
std::vector<std::string> Layout(const CellGrid& g) {
    std::vector<std::string> out;
    for (int p = 0; p < g.visible; ++p) {
        PalRect r;
        if (!g.CellRect(p, r)) {
            out.push_back("-");
            continue;
        }
        out.push_back(std::to_string(r.left / 18) + "," + std::to_string(r.top / 18));
    }
    return out;
}

TEST(CellGrid, ConstructionKeepsTheVisibleCountWithinItsLimits) {
    struct Case {
        int visible, least, most, rows, columns;
        int wantVisible, wantRows, wantColumns;
    } cases[] = {
        {2, 0, 30, 1, 5, 3, 1, 3},     // never fewer than two arrows and one colour
        {40, 3, 30, 40, 1, 30, 30, 1}, // never more than the most
        {6, 3, 2, 6, 1, 3, 3, 1},      // a most below the least is the least
        {10, 3, 30, 1, 4, 10, 1, 10},  // one row takes the visible count as its columns
        {10, 3, 30, 0, 1, 10, 1, 10},  // no rows is one row, which takes the visible count
        {4, 3, 30, 2, 3, 6, 2, 3},     // several rows and columns: all their cells are visible
        {9, 3, 30, 2, 2, 4, 2, 2},     // ... and no more, so the forward arrow stays in the grid
    };
    for (const Case& c : cases) {
        CellGrid g = Grid(8, c.visible, 1, 1, 1, c.rows, c.columns, c.least, c.most);
        EXPECT_EQ(g.visible, c.wantVisible) << c.visible << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(g.rows, c.wantRows) << c.visible << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(g.columns, c.wantColumns) << c.visible << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(g.offset, -1);
    }
}

TEST(CellGrid, TheEightOrdersLayTheCellsOutAndPointTheArrows) {
    struct Case {
        int left, top, rowsFirst;
        int order;
        std::vector<std::string> cells;  // positions 0 to 5 of a 2 x 3 grid
        int back, forward;
    } cases[] = {
        {1, 1, 1, 0, {"0,0", "1,0", "2,0", "0,1", "1,1", "2,1"}, GRID_LEFT, GRID_RIGHT},
        {1, 1, 0, 1, {"0,0", "0,1", "1,0", "1,1", "2,0", "2,1"}, GRID_UP, GRID_DOWN},
        {1, 0, 1, 2, {"0,1", "1,1", "2,1", "0,0", "1,0", "2,0"}, GRID_LEFT, GRID_RIGHT},
        {1, 0, 0, 3, {"0,1", "0,0", "1,1", "1,0", "2,1", "2,0"}, GRID_DOWN, GRID_UP},
        {0, 1, 1, 4, {"2,0", "1,0", "0,0", "2,1", "1,1", "0,1"}, GRID_RIGHT, GRID_LEFT},
        {0, 1, 0, 5, {"2,0", "2,1", "1,0", "1,1", "0,0", "0,1"}, GRID_UP, GRID_DOWN},
        {0, 0, 1, 6, {"2,1", "1,1", "0,1", "2,0", "1,0", "0,0"}, GRID_RIGHT, GRID_LEFT},
        {0, 0, 0, 7, {"2,1", "2,0", "1,1", "1,0", "0,1", "0,0"}, GRID_DOWN, GRID_UP},
    };
    for (const Case& c : cases) {
        CellGrid g = Grid(10, 6, c.left, c.top, c.rowsFirst, 2, 3);
        EXPECT_EQ(g.Order(), c.order);
        EXPECT_EQ(Layout(g), c.cells) << "order " << c.order;
        EXPECT_EQ(g.BackDirection(), c.back) << "order " << c.order;
        EXPECT_EQ(g.ForwardDirection(), c.forward) << "order " << c.order;
    }
}

TEST(CellGrid, HitTestsFindTheCellUnderAPointInTheDocumentBarsOrder) {
    // The document and dialog bars: one column of 6 filled from the bottom, back arrow at the bottom.
    CellGrid g = Grid(4, 6, 1, 0, 0, 6, 1);
    ASSERT_EQ(g.Order(), 3);
    struct Case {
        int x, y, position;
    } cases[] = {
        {0, 107, 0}, {17, 90, 0},  // the back arrow is the bottom cell
        {9, 89, 1},                 // the cell above it
        {9, 0, 5}, {0, 17, 5},      // the forward arrow at the top
        {18, 50, -1}, {9, 108, -1}, {-1, 50, -1}, {9, -1, -1},  // right and bottom edges are outside
    };
    for (const Case& c : cases) {
        PalRect r;
        EXPECT_EQ(g.HitTest(c.x, c.y, &r), c.position) << c.x << "," << c.y;
    }
    PalRect r;
    EXPECT_EQ(g.HitTest(5, 40, &r), 3);
    EXPECT_EQ(r.top, 36);
    EXPECT_EQ(r.bottom, 54);
    // Two entries in six cells: positions 1 and 2 show them, 3 and 4 are empty.
    EXPECT_EQ(g.EntryAt(1), 0);
    EXPECT_EQ(g.EntryAt(2), 1);
    EXPECT_EQ(g.EntryAt(3), -1);
    EXPECT_EQ(g.EntryAt(0), -1);
    EXPECT_EQ(g.EntryAt(5), -1);
    // Neighbours stop at the two ends.
    EXPECT_FALSE(g.NextVisibleCellRect(0, 0, r));
    EXPECT_FALSE(g.NextVisibleCellRect(5, 1, r));
    ASSERT_TRUE(g.NextVisibleCellRect(0, 1, r));
    EXPECT_EQ(r.top, 72);
    ASSERT_TRUE(g.NextVisibleCellRect(5, 0, r));
    EXPECT_EQ(r.top, 18);
}

TEST(CellGrid, HalfCellsLieTowardsTheStartOfTheOrder) {
    const PalRect cell{18, 36, 36, 54};
    struct Case {
        int left, top, rowsFirst;
        PalRect nearStart, nearEnd;
    } cases[] = {
        {1, 1, 1, {18, 36, 27, 54}, {27, 36, 36, 54}},  // 0: left half first
        {1, 0, 1, {18, 36, 27, 54}, {27, 36, 36, 54}},  // 2
        {1, 1, 0, {18, 36, 36, 45}, {18, 45, 36, 54}},  // 1: upper half first
        {0, 1, 0, {18, 36, 36, 45}, {18, 45, 36, 54}},  // 5
        {1, 0, 0, {18, 45, 36, 54}, {18, 36, 36, 45}},  // 3: lower half first
        {0, 0, 0, {18, 45, 36, 54}, {18, 36, 36, 45}},  // 7
        {0, 1, 1, {27, 36, 36, 54}, {18, 36, 27, 54}},  // 4: right half first
        {0, 0, 1, {27, 36, 36, 54}, {18, 36, 27, 54}},  // 6
    };
    for (const Case& c : cases) {
        CellGrid g = Grid(10, 6, c.left, c.top, c.rowsFirst, 2, 3);
        for (bool start : {true, false}) {
            PalRect h = g.HalfCellRect(start, cell), want = start ? c.nearStart : c.nearEnd;
            EXPECT_TRUE(h.left == want.left && h.top == want.top && h.right == want.right && h.bottom == want.bottom)
                << "order " << g.Order() << (start ? " start" : " end");
        }
    }
}

TEST(CellGrid, ScrollingStopsAtBothEndsOfTheList) {
    // Ten entries in a column of six cells: four content cells.
    CellGrid g = Grid(12, 6, 1, 0, 0, 6, 1);
    g.CheckArrowStatus();
    EXPECT_EQ(g.backState, GRID_ARROW_DISABLED);
    EXPECT_EQ(g.forwardState, GRID_ARROW_ENABLED);
    // The back arrow at the start does nothing, not even its drawing.
    g.ScrollOneCell(0);
    EXPECT_EQ(g.offset, -1);
    EXPECT_EQ(g.backState, GRID_ARROW_DISABLED);
    std::vector<int> offsets;
    for (int i = 0; i < 8; ++i) {
        g.ScrollOneCell(1);
        offsets.push_back(g.offset);
    }
    // Entry 9 ends in the last content cell (offset 5: position 4 shows entry 9), then the arrow gives up.
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 5}));
    EXPECT_EQ(g.forwardState, GRID_ARROW_DISABLED);
    EXPECT_EQ(g.backState, GRID_ARROW_ENABLED);
    g.ReleaseArrows();
    EXPECT_EQ(g.forwardState, GRID_ARROW_DISABLED);
    g.ScrollOneCell(0);
    EXPECT_EQ(g.offset, 4);
    EXPECT_EQ(g.backState, GRID_ARROW_PRESSED);
    EXPECT_EQ(g.forwardState, GRID_ARROW_ENABLED);

    // Fewer entries than content cells: the list starts at entry 0, nothing scrolls.
    CellGrid few = Grid(5, 10, 1, 0, 0, 10, 1);
    few.offset = 3;
    few.AdjustFirstCell();
    few.CheckArrowStatus();
    EXPECT_EQ(few.offset, -1);
    EXPECT_EQ(few.backState, GRID_ARROW_DISABLED);
    EXPECT_EQ(few.forwardState, GRID_ARROW_DISABLED);
    // A list that shrank while scrolled to its end keeps its last entry in the last content cell.
    g.offset = 5;
    g.cellCount = 9;  // seven entries now
    g.AdjustFirstCell();
    EXPECT_EQ(g.offset, 2);
}

TEST(CellGrid, SizesForResizingAreWholeCells) {
    CellGrid g = Grid(12, 10, 1, 0, 0, 10, 1);
    PalSize min, max;
    ASSERT_TRUE(g.MinMaxSize(GRID_SIZE_HEIGHT, 18, 180, min, max));
    EXPECT_EQ(min.width, 18);
    EXPECT_EQ(min.height, 3 * 18);
    EXPECT_EQ(max.height, 12 * 18);  // no more cells than colours + 2
    ASSERT_TRUE(g.MinMaxSize(GRID_SIZE_WIDTH, 18, 180, min, max));
    EXPECT_EQ(min.width, 18);  // ceil(3 / 10 rows) = 1 cell
    EXPECT_EQ(max.height, 180);
    EXPECT_FALSE(g.MinMaxSize(0, 18, 180, min, max));

    struct Case {
        int w, h, type, wantW, wantH;
    } sizes[] = {
        {50, 50, 0, 18, 180}, {50, 50, 1, 18, 54}, {50, 54, 1, 18, 54}, {50, 0, 1, 18, 18},
        {50, 50, 2, 54, 180}, {-5, 37, 3, 18, 54},
    };
    for (const Case& c : sizes) {
        PalSize s = g.ClosestGridSize(c.w, c.h, c.type);
        EXPECT_EQ(s.width, c.wantW) << c.w << "x" << c.h << " type " << c.type;
        EXPECT_EQ(s.height, c.wantH) << c.w << "x" << c.h << " type " << c.type;
    }
    int rows, columns;
    g.ClosestGridDimension(40, 100, 1, rows, columns);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 1);
    g.ClosestGridDimension(40, 5, 3, rows, columns);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 2);
    g.SetDimension(4, 1);
    EXPECT_EQ(g.visible, 4);
    EXPECT_EQ(g.Height(), 72);
}

TEST(CellGrid, NameTagsStayOnTheScreen) {
    struct Case {
        int x, y, w, h, screen, wantX, wantY;
    } cases[] = {
        {100, 200, 80, 30, 1280, 100, 170},  // above the anchor
        {1250, 200, 80, 30, 1280, 1195, 170}, // pushed left, 5 pixels inside the edge
        {100, 34, 80, 30, 1280, 100, 5},       // no room above: at the top
        {100, 35, 80, 30, 1280, 100, 5},
        {100, 36, 80, 30, 1280, 100, 6},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        NameTagOrigin(x, y, c.w, c.h, c.screen);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
}

// --- the bars' entry rules ------------------------------------------------------------------------

std::vector<tagColorInfo> Entries(std::initializer_list<short> statuses) {
    std::vector<tagColorInfo> v;
    int i = 0;
    for (short s : statuses) {
        tagColorInfo c{};
        c.color = static_cast<uint32_t>(0x10 * (i + 1));
        c.colorIndex = i++;
        c.status = s;
        std::snprintf(c.name, sizeof c.name, "c%d", c.colorIndex);
        v.push_back(c);
    }
    return v;
}
std::string Statuses(const std::vector<tagColorInfo>& v) {
    std::string s;
    for (const tagColorInfo& c : v) s += static_cast<char>('0' + c.status);
    return s;
}
std::string Order(const std::vector<tagColorInfo>& v) {
    std::string s;
    for (const tagColorInfo& c : v) s += static_cast<char>('0' + c.colorIndex);
    return s;
}

TEST(ColorEntries, TheDialogBarsStatusRules) {
    struct Case {
        const char* what;
        int entry, mode;  // mode -1: a click (set active)
        const char* before;
        const char* after;
    } cases[] = {
        {"click makes one active", 2, -1, "1223", "2213"},
        {"click on the active one keeps it", 0, -1, "1223", "1223"},
        {"shift-click hides a shown one", 1, 0, "1223", "1323"},
        {"shift-click shows a hidden one", 3, 0, "1223", "1222"},
        {"shift-click leaves the active one", 0, 0, "1223", "1223"},
        {"shift-click shows an unknown status", 2, 0, "1203", "1223"},
        {"double-click: only this one", 2, 2, "1223", "3313"},
        {"shift-double-click: all shown", 2, 1, "1323", "2212"},
        {"an unknown mode", 1, 5, "1223", "1223"},
        {"out of range", 4, -1, "1223", "1223"},
        {"negative", -1, 2, "1223", "1223"},
    };
    for (const Case& c : cases) {
        std::vector<tagColorInfo> v;
        for (const char* s = c.before; *s; ++s) v.push_back(Entries({static_cast<short>(*s - '0')})[0]);
        ColorEntries e{v.data(), static_cast<int>(v.size())};
        if (c.mode < 0) e.SetActive(c.entry);
        else e.ChangeStatus(c.entry, c.mode);
        EXPECT_EQ(Statuses(v), c.after) << c.what;
    }
    ColorEntries none;
    none.SetActive(0);  // no array: nothing to do, nothing read
    none.ChangeStatus(0, 1);
}

TEST(ColorEntries, MovingAnEntryShiftsTheOthers) {
    struct Case {
        int from, to;
        const char* order;
    } cases[] = {
        {0, 3, "1230"}, {3, 0, "3012"}, {3, -1, "3012"}, {1, 2, "0213"}, {2, 2, "0123"}, {1, 9, "0231"}, {7, 0, "0123"},
    };
    for (const Case& c : cases) {
        auto v = Entries({1, 2, 2, 3});
        ColorEntries e{v.data(), 4};
        e.Move(c.from, c.to);
        EXPECT_EQ(Order(v), c.order) << c.from << " to " << c.to;
    }
    // All fields travel with the entry.
    auto v = Entries({1, 2, 2, 3});
    ColorEntries e{v.data(), 4};
    e.Move(0, 2);
    EXPECT_EQ(v[2].status, 1);
    EXPECT_STREQ(v[2].name, "c0");
    EXPECT_EQ(v[2].color, 0x10u);
}

TEST(ColorEntries, TheMultiSelectBarNeverSelectsEveryColour) {
    auto v = Entries({2, 2, 3});
    MultiSelectEntries e;
    e.entries = v.data();
    e.count = 3;
    EXPECT_EQ(e.ToggleSelection(0), SelectNotice::Selected);
    EXPECT_EQ(e.ToggleSelection(2), SelectNotice::SelectedHidden);
    EXPECT_EQ(Statuses(v), "121");
    // The last unselected colour stays so, and nothing is told.
    EXPECT_EQ(e.ToggleSelection(1), SelectNotice::None);
    EXPECT_EQ(Statuses(v), "121");
    e.SetSelect(1, true);
    EXPECT_EQ(Statuses(v), "121");
    EXPECT_EQ(e.ToggleSelection(0), SelectNotice::Deselected);
    EXPECT_EQ(Statuses(v), "221");
    e.SetSelect(0, true);
    e.SetSelect(2, false);
    EXPECT_EQ(Statuses(v), "122");
    EXPECT_EQ(e.ToggleSelection(7), SelectNotice::None);
}

TEST(ColorEntries, ShiftClicksHideAndAShiftDoubleClickShowsAllButKeepsTheSelection) {
    auto v = Entries({1, 2, 3, 2});
    MultiSelectEntries e;
    e.entries = v.data();
    e.count = 4;
    e.ToggleVisibility(1);
    EXPECT_EQ(Statuses(v), "1332");
    e.ToggleVisibility(2);
    EXPECT_EQ(Statuses(v), "1322");
    // The first click of a Shift-double-click on the selected colour hides it ...
    e.ToggleVisibility(0);
    EXPECT_EQ(Statuses(v), "3322");
    EXPECT_EQ(e.remembered, 0);
    // ... and the double-click shows every colour with that one still selected.
    EXPECT_TRUE(e.ShowAll(0));
    EXPECT_EQ(Statuses(v), "1222");
    EXPECT_EQ(e.remembered, -1);
    EXPECT_FALSE(e.ShowAll(1));
    // A remembered colour is forgotten by a Shift-click on another.
    e.ToggleVisibility(0);
    e.ToggleVisibility(3);
    EXPECT_EQ(e.remembered, -1);
    e.ShowAll(0);
    EXPECT_EQ(Statuses(v), "2222");
}

TEST(ColorEntries, WhereADraggedColourLands) {
    // Six entries in a column of six: four content cells, scrolled one down (offset 0).
    CellGrid g = Grid(8, 6, 1, 0, 0, 6, 1);
    g.offset = 0;
    g.CheckArrowStatus();
    ASSERT_EQ(g.backState, GRID_ARROW_ENABLED);
    struct Case {
        int release, lastHovered, docAfter, mulIndex;
    } cases[] = {
        {2, -1, 1, 2},    // onto position 2 (entry 2): after entry 1, in place 2
        {1, -1, 0, 1},
        {4, 3, 3, 4},
        {-1, 3, 2, 3},    // released outside: the last cell passed
        {-1, -1, GRID_NO_DROP, GRID_NO_DROP},
        {0, -1, -1, 0},   // onto the (enabled) back arrow: position 0 + offset 0
        {5, -1, 4, 5},    // onto the enabled forward arrow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DocBarDropAfter(g, c.release, c.lastHovered), c.docAfter) << c.release << "/" << c.lastHovered;
        EXPECT_EQ(MultiBarDropIndex(g, c.release, c.lastHovered), c.mulIndex) << c.release << "/" << c.lastHovered;
    }
    // At the ends, a disabled arrow sends the colour to the front or the end of the list.
    g.offset = -1;
    g.CheckArrowStatus();
    EXPECT_EQ(DocBarDropAfter(g, 0, -1), -1);
    EXPECT_EQ(MultiBarDropIndex(g, 0, -1), 0);
    g.offset = 2;
    g.CheckArrowStatus();
    ASSERT_EQ(g.forwardState, GRID_ARROW_DISABLED);
    EXPECT_EQ(DocBarDropAfter(g, 5, -1), 5);
    EXPECT_EQ(MultiBarDropIndex(g, 5, -1), 5);
    // An empty cell past the last colour counts as the end.
    CellGrid few = Grid(5, 10, 1, 0, 0, 10, 1);
    EXPECT_EQ(DocBarDropAfter(few, 7, -1), 2);
    EXPECT_EQ(MultiBarDropIndex(few, 7, -1), 2);
}

TEST(ColorEntries, TheBarImageIsOneRowOfPaletteIndexes) {
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xABCDEF};
    const std::vector<uint8_t> b = ColorbarDibBytes(colours, 1, 3);
    auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; };
    auto u16 = [&](size_t at) { return b[at] | b[at + 1] << 8; };
    ASSERT_EQ(b.size(), 40u + 1024u + 4u);  // three pixels padded to a 32-bit row
    EXPECT_EQ(u32(0), 40u);
    EXPECT_EQ(u32(4), 3u);
    EXPECT_EQ(u32(8), 1u);
    EXPECT_EQ(u16(12), 1);
    EXPECT_EQ(u16(14), 8);
    EXPECT_EQ(u32(16), 0u);
    EXPECT_EQ(u32(20), 4u);
    EXPECT_EQ(u32(24), 11811u);
    EXPECT_EQ(u32(28), 11811u);
    EXPECT_EQ(u32(32), 256u);
    EXPECT_EQ(u32(36), 3u);
    // Palette entries in blue, green, red order; entry 0 is colour 1 (green).
    EXPECT_EQ(u32(40), 0x0000FF00u);
    EXPECT_EQ(u32(44), 0x000000FFu);  // 0xFF0000 is blue
    EXPECT_EQ(u32(48), 0x00563412u);
    EXPECT_EQ(u32(52), 0u);
    EXPECT_EQ(b[1064], 0);
    EXPECT_EQ(b[1065], 1);
    EXPECT_EQ(b[1066], 2);
    EXPECT_EQ(b[1067], 0);
    EXPECT_TRUE(ColorbarDibBytes(colours, 3, 2).empty());
    EXPECT_TRUE(ColorbarDibBytes(nullptr, 0, 0).empty());
}

}  // namespace
