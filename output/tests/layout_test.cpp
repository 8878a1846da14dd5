// The data of a cut job as tables: the set-up list, the output colours, the division into strips and
// tiles and the measure of their layout, the copies' marks, and the dialog data built from a drawing.
#include "output/tests/cutfixture.h"

namespace {
using namespace cuttest;

TEST(SetupList, ANameMatchesTheFirstEntryThatBeginsWithIt) {
    const char* list = "A4 Cutter;B2 Plotter;";
    struct Case { const char* name; int index; } cases[] = {{"B2", 1}, {"Plotter", -1}, {"", -1}, {"A4", 0},
                                                            {"A4 Cutter", 0}, {"B3", -1}};
    for (const Case& c : cases) EXPECT_EQ(GetSetupIndexByName(list, c.name), c.index) << c.name;
    EXPECT_EQ(GetSetupIndexByName("", "A4"), -1);
}

// A panel with a grid of the given strips (heights from the top) and tiles (widths from the right).
struct Grid {
    PanelInfo panel{};
    std::vector<unsigned char> bytes = std::vector<unsigned char>(NV_GRID_BYTES);
    Grid(std::vector<double> heights, std::vector<double> widths, double tileMargin = 0, double overlap = 0) {
        panel.grid = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes.data()));
        double h = 0, w = 0;
        for (double v : heights) h += v;
        for (double v : widths) w += v;
        panel.halfHeight = h / 2;
        panel.halfWidth = w / 2;
        panel.centerX = panel.halfWidth;
        panel.centerY = panel.halfHeight;
        panel.stripCount = static_cast<int16_t>(heights.size());
        panel.tileMargin = tileMargin;
        panel.overlap = overlap;
        PanelGridView g = GridOf(panel);
        for (size_t s = 0; s < heights.size(); ++s) {
            if (s + 1 < heights.size()) g.SetStoredHeight(static_cast<int>(s), heights[s]);
            g.SetTileCount(static_cast<int>(s), static_cast<int16_t>(widths.size()));
            g.SetTick(static_cast<int>(s), 1);
            for (size_t t = 1; t <= widths.size(); ++t) {
                g.SetTileSelected(static_cast<int>(s), static_cast<int>(t), true);
                if (t < widths.size()) g.SetStoredWidth(static_cast<int>(s), static_cast<int>(t), widths[t - 1]);
            }
        }
    }
    PanelGridView View() { return GridOf(panel); }
};

// Dialog data over one panel of one colour: the measure runs on slot 0.
struct OneUnit {
    TPlotDialogInfo info{};
    tagColorInfo colour{};
    OneUnit(Grid& g, double mediaWidth, int copies, bool useOverlap = false) {
        colour.status = CI_SELECTED;
        info.colors = &colour;
        info.colorCount = 1;
        info.panels = &g.panel;
        info.byColor = 1;
        info.mediaWidth = mediaWidth;
        info.copies = static_cast<int16_t>(copies);
        info.useOverlap = useOverlap;
        info.previewScale = 10;
    }
};

TEST(PanelGrid, LastStripAndTileTakeTheRemainder) {
    Grid g({3, 4, 2.5}, {10, 6, 1});
    EXPECT_EQ(StripHeight(g.panel, 0), 3);
    EXPECT_EQ(StripHeight(g.panel, 2), 2.5);
    EXPECT_EQ(TileWidth(g.panel, 0, 1), 10);
    EXPECT_EQ(TileWidth(g.panel, 0, 3), 1);
    // Stored sizes larger than the panel leave a negative remainder, used as it is.
    g.View().SetStoredWidth(1, 1, 20);
    EXPECT_EQ(TileWidth(g.panel, 1, 3), 17 - 20 - 6);
    // Fifty strips use every row: strip 48's height sits in row 49, strip 49 takes the rest.
    Grid fifty(std::vector<double>(50, 1.0), {5});
    EXPECT_EQ(fifty.View().Get<double>(49, 0), 1.0);
    EXPECT_EQ(StripHeight(fifty.panel, 49), 1.0);
}

TEST(PanelLayout, StripLengthCountsSelectedTilesOfTheTickedPass) {
    Grid g({2}, {5, 4, 3}, 0, 0.5);
    struct Case { bool overlap; int unselect; int pass; double length; } cases[] = {
        {false, 0, 1, 12}, {true, 0, 1, 13},      // tiles 1 and 2 carry the overlap, tile T does not
        {false, 3, 1, 9},  {true, 1, 1, 7.5},     // unselected tile T adds nothing; tile 1 its width and overlap
        {false, 0, 0, 0},                         // a ticked strip in the pass of left-out strips
    };
    for (const Case& c : cases) {
        Grid h({2}, {5, 4, 3}, 0, 0.5);
        if (c.unselect) h.View().SetTileSelected(0, c.unselect, false);
        EXPECT_EQ(NVStripLength(h.panel, 0, c.pass, c.overlap), c.length) << c.unselect << c.overlap;
    }
}

TEST(PanelLayout, CopiesStackAcrossTheMediaWhileTheyFit) {
    // One strip 2 across, 6 along, tile margin 0.25: the column is 6.25 long.
    Grid g({2}, {6}, 0.25);
    OneUnit u(g, 10, 3);
    MeasureLayout(&u.info);
    EXPECT_DOUBLE_EQ(u.info.layoutTotal, 6);  // one column holds all three copies
    EXPECT_EQ(u.info.singleTile, 1);
    Grid narrow({2}, {6}, 0.25);
    OneUnit v(narrow, 2.1, 3);  // room for one across length only: three columns
    MeasureLayout(&v.info);
    EXPECT_DOUBLE_EQ(v.info.layoutTotal, 3 * 6.25 - 0.25);
    EXPECT_DOUBLE_EQ(v.info.layoutWidth, 2);
    EXPECT_DOUBLE_EQ(v.info.layoutPixels, v.info.layoutTotal * 10 + 1);
}

TEST(PanelLayout, SingleTileAndLeftOutStrips) {
    Grid two({3, 3}, {5});
    OneUnit u(two, 10, 1);
    MeasureLayout(&u.info);
    EXPECT_EQ(u.info.singleTile, 0);
    Grid tiles({3}, {5, 5});
    OneUnit v(tiles, 10, 1);
    MeasureLayout(&v.info);
    EXPECT_EQ(v.info.singleTile, 0);
    // A left-out strip is laid out after the ticked ones, in a column of its own; a strip with
    // nothing selected takes no room.
    Grid g({3, 3}, {5});
    g.View().SetTick(0, 0);
    OneUnit w(g, 3.5, 1);
    MeasureLayout(&w.info);
    EXPECT_DOUBLE_EQ(w.info.layoutTotal, 10);
    g.View().SetTileSelected(0, 1, false);
    MeasureLayout(&w.info);
    EXPECT_DOUBLE_EQ(w.info.layoutTotal, 5);
    EXPECT_TRUE(IsAnyTileSelected(g.panel));
    g.View().SetTick(1, 0);
    EXPECT_FALSE(IsAnyTileSelected(g.panel));
}

TEST(TilePlacement, StripsOfOnePanelFollowEachOtherAlongNarrowMedia) {
    // Two strips (8 on top, 4 below) of two tiles (15 on the right, 1 on the left), media 8 across.
    Grid g({8, 4}, {15, 1});
    g.panel.centerX = 10, g.panel.centerY = 8;  // the panel from (2, 2) to (18, 14)
    NVPlacementSetup setup;
    setup.mediaWidth = 8;
    NVPlacementSums sums;
    std::vector<NVPlacedTile> tiles;
    NVWalkTiles(g.panel, setup, sums, 1, [&](const NVPlacedTile& t) { tiles.push_back(t); });
    ASSERT_EQ(tiles.size(), 4u);
    struct Want { int strip, tile; double x1, x2, y1, y2, mx, my; bool first; } want[] = {
        {1, 2, 2, 3, 2, 6, 0, 0, true},   {1, 1, 3, 18, 2, 6, 1, 0, false},
        {0, 2, 2, 3, 6, 14, 16, 0, true}, {0, 1, 3, 18, 6, 14, 17, 0, false}};
    for (size_t i = 0; i < 4; ++i) {
        const NVPlacedTile& t = tiles[i];
        EXPECT_EQ(t.strip, want[i].strip);
        EXPECT_EQ(t.tile, want[i].tile);
        EXPECT_DOUBLE_EQ(t.x1, want[i].x1);
        EXPECT_DOUBLE_EQ(t.x2, want[i].x2);
        EXPECT_DOUBLE_EQ(t.y1, want[i].y1);
        EXPECT_DOUBLE_EQ(t.y2, want[i].y2);
        EXPECT_DOUBLE_EQ(t.mediaX, want[i].mx) << i;
        EXPECT_DOUBLE_EQ(t.mediaY, want[i].my) << i;
        EXPECT_EQ(t.firstDrawn, want[i].first);
    }
    EXPECT_DOUBLE_EQ(sums.width, 8);
}

TEST(CopyMarks, ResizingKeepsTheMarksOfTheCopiesBothCountsHave) {
    TPlotDialogInfo info{};
    SelectionRecord s[2]{};
    info.selections = s;
    info.slotCount = 2;
    info.copies = 2;
    for (SelectionRecord& r : s) r.marks = static_cast<unsigned char*>(NVAllocLocked(&r.hMarks, 2 * NV_MARKS_PER_COPY));
    StripMark(info, 1, 0, 3) = 1;
    StripMark(info, 1, 1, 7) = 1;
    ASSERT_TRUE(ResizeCopyMarks(&info, 4));
    EXPECT_EQ(info.copies, 4);
    EXPECT_EQ(StripMark(info, 1, 0, 3), 1);
    EXPECT_EQ(StripMark(info, 1, 1, 7), 1);
    for (int c = 2; c < 4; ++c)
        for (int strip = 0; strip < 50; ++strip) EXPECT_EQ(StripMark(info, 1, c, strip), 0);
    ASSERT_TRUE(ResizeCopyMarks(&info, 2));
    EXPECT_EQ(StripMark(info, 1, 1, 7), 1);
    EXPECT_EQ(::GlobalSize(s[0].hMarks), SIZE_T(2 * NV_MARKS_PER_COPY));
    for (SelectionRecord& r : s) NVFreeLocked(&r.hMarks);
}

// ---- on a drawing ---------------------------------------------------------------------------------

class CutData : public CutDocument {};

TEST_F(CutData, NothingToCutAndTheColoursOfAJob) {
    int32_t byColor = 0, locked = 0;
    EXPECT_EQ(NothingToCut(0, &byColor, &locked), 0);
    // Two selected objects of one colour and one of the next: two entries in colour order.
    db.SetColor(oval, Id(red));
    InsertSelectStack(triangle);
    InsertSelectStack(oval);
    InsertSelectStack(box);
    std::vector<tagColorInfo> colors(2);
    ASSERT_EQ(FillColorsFromSelection(colors.data(), 2), 2);
    EXPECT_EQ(colors[0].colorIndex, 0);
    EXPECT_STREQ(colors[0].name, "Red");
    EXPECT_EQ(colors[0].color, 255u);
    EXPECT_EQ(colors[1].colorIndex, 1);
    EXPECT_EQ(colors[1].status, CI_SHOWN);
    // A hidden colour gets no entry.
    db.SetLayerStatus(blue, kLayerHidden);
    std::memset(colors.data(), 0, 2 * sizeof(tagColorInfo));
    EXPECT_EQ(FillColorsFromSelection(colors.data(), 2), 1);
    EXPECT_EQ(colors[1].name[0], '\0');
    // The colour value keeps red in its low byte.
    db.SetLayerInfo(red, RGBColor{255, 128, 0}, "Orange");
    EXPECT_EQ(FillColorsFromSelection(colors.data(), 2), 1);
    EXPECT_EQ(colors[0].color, 33023u);
}

TEST_F(CutData, PlotModeSelections) {
    env.mode = DOC_MODE_PLOT;
    int32_t panel = 0;
    ASSERT_EQ(db.StorePanelObject(0, 0, 20, 15, PanelSettingsData{}, &panel), 0);
    // Only an object locked to a panel: nothing, and the lock is told.
    db.SetFlags2Bits(box, kFlag2PanelLock, true);
    InsertSelectStack(box);
    int32_t byColor = 0, locked = 0;
    EXPECT_EQ(NothingToCut(0, &byColor, &locked), 1);
    EXPECT_EQ(locked, 1);
    // Ordinary objects without a panel object go by colour.
    db.SetFlags2Bits(box, kFlag2PanelLock, false);
    locked = 0;
    EXPECT_EQ(NothingToCut(0, &byColor, &locked), 0);
    EXPECT_EQ(byColor, 1);
    // A selected panel object: by panel.
    byColor = 0;
    InsertSelectStack(panel);
    EXPECT_EQ(NothingToCut(0, &byColor, &locked), 0);
    EXPECT_EQ(byColor, 0);
    EXPECT_EQ(IsThereAnyPanel(0), 1);
    EXPECT_EQ(IsThereAnyPanel(1), 0);
    ResetSelectStack();
    SelectAllPanels(0);
    EXPECT_EQ(db.Selection(), std::vector<int32_t>{panel});
    env.mode = DOC_MODE_DRAW;
    ResetSelectStack();
    SelectAllPanels(0);
    EXPECT_TRUE(db.Selection().empty());
}

TEST_F(CutData, OnlyTemplatesOrExcludedSubtypesLeaveNothingToCut) {
    DrawingDatabase only;
    only.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    only.SetActiveColorIndex(0);
    ImageData im;
    im.hw = im.hh = 1;
    int32_t image = 0;
    only.StoreImage(im, 0, &image);
    NVSetCurrentDrawing(&only);
    int32_t byColor = 0, locked = 0;
    EXPECT_EQ(NothingToCut(0, &byColor, &locked), 1);
    EXPECT_EQ(locked, 0);
    NVSetCurrentDrawing(&db);
}

TEST_F(CutData, TheDialogDataOfACutByColour) {
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    Record().artworkMargin = 0.5;
    Data d;
    d->byColor = 0;
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    EXPECT_EQ(d->colorCount, 2);
    EXPECT_EQ(d->slotCount, 3);
    EXPECT_EQ(d->byColor, 1);
    EXPECT_EQ(d->colors[0].status, CI_SELECTED);
    EXPECT_EQ(d->mediaChoice, 0);  // 48 by 24 is the set-up's size A
    // Red's box with the margin: 17 by 13, one strip and one tile of the 24-inch media.
    EXPECT_DOUBLE_EQ(d->extentX1, 1.5);
    EXPECT_DOUBLE_EQ(d->extentY2, 14.5);
    const PanelInfo& redPanel = d->panels[0];
    EXPECT_EQ(redPanel.stripCount, 1);
    EXPECT_DOUBLE_EQ(redPanel.halfWidth, 8.5);
    EXPECT_EQ(d->singleTile, 1);
    EXPECT_DOUBLE_EQ(d->layoutTotal, 17);
    EXPECT_TRUE(IsCurrentUnitSelected(&d.info));
    // The all-colours panel spans both colours.
    EXPECT_DOUBLE_EQ(d->panels[2].halfWidth, (35.5 - 1.5) / 2);
    EXPECT_EQ(d->currentStrips[0], 0);
    EXPECT_EQ(d->currentStrips[1], 0);
    EXPECT_EQ(StripMark(d.info, 0, 0, 0), 1);
}

TEST_F(CutData, NarrowMediaGivesStripsAndTiles) {
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    NVCopyField(Record().setupName, sizeof Record().setupName, "Narrow Cutter");
    Record().mediaX1 = 15;
    Record().mediaY1 = 8;
    Data d;
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    const PanelInfo& p = d->panels[0];
    ASSERT_EQ(p.stripCount, 2);
    EXPECT_EQ(GridOf(p).TileCount(0), 2);
    EXPECT_DOUBLE_EQ(StripHeight(p, 0), 8);
    EXPECT_DOUBLE_EQ(StripHeight(p, 1), 4);
    EXPECT_DOUBLE_EQ(TileWidth(p, 0, 1), 15);
    EXPECT_DOUBLE_EQ(TileWidth(p, 0, 2), 1);
    EXPECT_EQ(d->singleTile, 0);
    // The bottom strip of copy 0 is current after the division.
    EXPECT_EQ(d->currentStrips[1], 1);
    EXPECT_EQ(StripMark(d.info, 0, 0, 1), 1);
    EXPECT_EQ(StripMark(d.info, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(d->layoutTotal, 32);
}

TEST_F(CutData, AStoredSetupTheQueueLostBecomesItsFirst) {
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    NVCopyField(Record().setupName, sizeof Record().setupName, "Gone Cutter");
    Data d;
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    EXPECT_STREQ(Record().setupName, "Test Cutter");
    EXPECT_EQ(d->setupIndex, 0);
    // A device margin of 0.5 takes 1 inch off each way; a size of neither A nor B is custom.
    NVCopyField(Record().setupName, sizeof Record().setupName, "File Cutter");
    Record().mediaX1 = 1000;
    Record().mediaY1 = 24;
    Data e;
    ASSERT_TRUE(BuildPlotDialogInfo(&e.info, 0, &Record()));
    EXPECT_DOUBLE_EQ(e->mediaWidth, 23);
    EXPECT_DOUBLE_EQ(e->mediaLength, 999);
    EXPECT_EQ(e->mediaChoice, 2);
    EXPECT_EQ(Record().useDeviceMargin, 1);
}

TEST_F(CutData, ExcludedSubtypesGetOnlyTheCommonExtent) {
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    // Every colour left out with all colours on: the empty box is no layout.
    Data d;
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    d->allColors = 1;
    for (int i = 0; i < d->colorCount; ++i) d->colors[i].status = CI_HIDDEN;
    double b[4];
    GetLayoutExtent(&b[0], &b[1], &b[2], &b[3], &d.info);
    EXPECT_EQ(b[0], 400000000.0);
    EXPECT_EQ(b[2], -400000000.0);
    EXPECT_FALSE(RefreshExtent(&d.info));
    EXPECT_EQ(d->imageRect.right, 0);
}

}  // namespace
