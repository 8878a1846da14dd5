// The print dialog's rules and its preview's geometry.
#include "output/printoptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr double kTol = 1e-9;

// With a drawing, templates and panels all present, whatever is locked here comes from the mode,
// the layout or the last argument, not from something missing.
TEST(PrintRules, ModeAndLayoutDecideWhatMayBeSwitched) {
    const NVPrintPresence all{true, true, true};
    // The separation layout: tile mode locked, colours chosen on the bar, no templates or outline.
    NVPrintSwitchRules r = NVPrintRules(NV_PRINT_TILE, NV_LAYOUT_SEPARATION, all, false);
    EXPECT_FALSE(r.modeRadios);
    EXPECT_TRUE(r.colourBar && r.composite && r.marks && r.overlap);
    EXPECT_FALSE(r.scale || r.scaleList || r.outline || r.templates || r.edgeDistance || r.jobInfo || r.panels);
    // A switch that is locked also carries a forced value, and 0 turns it off, so a setting left
    // on from another mode cannot stay in force.
    EXPECT_EQ(r.templatesValue, 0);
    EXPECT_EQ(r.outlineValue, 0);
    EXPECT_EQ(r.panelsValue, 0);

    // Tiles of the standard layout: a scale and crop marks, never composite.
    r = NVPrintRules(NV_PRINT_TILE, NV_LAYOUT_STANDARD, all, false);
    EXPECT_TRUE(r.modeRadios && r.scale && r.scaleList && r.outline && r.templates && r.marks && r.panels);
    EXPECT_FALSE(r.colourBar || r.composite || r.overlap || r.edgeDistance || r.jobInfo);
    EXPECT_EQ(r.compositeValue, 0);
    EXPECT_EQ(r.jobInfoValue, 0);
    // The last argument alone makes the edge distance available here. The fit case below passes
    // true as well and still has none, so the mode counts too.
    EXPECT_TRUE(NVPrintRules(NV_PRINT_TILE, NV_LAYOUT_STANDARD, all, true).edgeDistance);

    // Fit mode: no marks or composite, the job information available.
    r = NVPrintRules(NV_PRINT_FIT, NV_LAYOUT_STANDARD, all, true);
    EXPECT_TRUE(r.jobInfo && r.outline && r.scaleListLast);
    EXPECT_FALSE(r.scale || r.composite || r.marks || r.overlap || r.edgeDistance);
    EXPECT_EQ(r.marksValue, 0);
    EXPECT_EQ(r.compositeValue, 0);
}

TEST(PrintRules, WhatIsPresentLocksTheTemplatesAndPanels) {
    // The second and third rows have the same contents and differ only in mode: without a drawing,
    // fit locks the templates while tile leaves them switchable.
    struct Case {
        NVPrintPresence present;
        int16_t mode;
        bool templates, panels;
        // -1 leaves the panels choice to the user; 0 or 1 is the value forced while the switch is
        // locked.
        int panelsValue;
    } cases[] = {
        {{true, true, true}, NV_PRINT_FIT, true, true, -1},
        {{false, true, true}, NV_PRINT_FIT, false, true, -1},   // templates and panels without a drawing
        {{false, true, true}, NV_PRINT_TILE, true, true, -1},
        {{true, false, false}, NV_PRINT_TILE, false, false, 0},
        {{false, false, true}, NV_PRINT_TILE, false, false, 1},  // panel objects alone always print
        {{false, true, false}, NV_PRINT_TILE, false, false, 0},
    };
    for (const Case& c : cases) {
        const NVPrintSwitchRules r = NVPrintRules(c.mode, NV_LAYOUT_STANDARD, c.present, false);
        // The label spells the presence flags as digits, so "011" is templates and panels without
        // a drawing.
        const std::string what = std::to_string(c.present.drawing) + std::to_string(c.present.templates) +
                                 std::to_string(c.present.panels) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(r.templates, c.templates) << what;
        EXPECT_EQ(r.panels, c.panels) << what;
        EXPECT_EQ(r.panelsValue, c.panelsValue) << what;
    }
}

TEST(PrintCopies, TheFieldTakesWholeNumbersUpTo2000) {
    // "remember" counts only for accepted text and "restore" only for refused text. A number over
    // the limit is replaced by the limit, so "2500" gives "2000", while other refused text goes
    // back to the last remembered entry. "0" is accepted but not remembered, which keeps "12" as
    // the entry to go back to.
    struct Case {
        const char* typed;
        const char* last;
        bool accepted, remember;
        const char* restore;
    } cases[] = {
        {"", "12", true, true, ""},  {"0", "12", true, false, ""}, {"12", "1", true, true, ""},
        {"2000", "1", true, true, ""}, {"2500", "250", false, false, "2000"}, {"1a", "1", false, false, "1"},
        {"00", "3", false, false, "3"}, {"a", "", false, false, ""},
    };
    for (const Case& c : cases) {
        const NVCopiesAnswer a = NVCheckCopiesText(c.typed, c.last);
        EXPECT_EQ(a.accepted, c.accepted) << c.typed;
        if (a.accepted) EXPECT_EQ(a.remember, c.remember) << c.typed;
        else EXPECT_EQ(a.restore, c.restore) << c.typed;
    }
}

TEST(PrintScales, TheListComesFromLabelledStringsAndTheLastStandsForATypedScale) {
    const std::map<int, std::string> strings = {
        {29700, "1:1 Full Size,1"}, {29701, "1:2,2"}, {29702, "1:12 (1 in to 1 ft),12"}, {29703, "Custom"}};
    // Ids are read upwards from the first one, and the first lookup that returns false ends the
    // list, so 29704 stops it after four entries.
    auto get = [&](int id, std::string* text) {
        auto it = strings.find(id);
        if (it == strings.end()) return false;
        *text = it->second;
        return true;
    };
    NVScaleList list;
    ASSERT_TRUE(NVLoadScaleList(get, 29700, &list));
    EXPECT_EQ(list.text, "1:1 Full Size|1:2|1:12 (1 in to 1 ft)|Custom|");
    // The number after the comma is the scale. "Custom" has no comma and gets 1 as a placeholder.
    EXPECT_EQ(list.values, (std::vector<double>{1, 2, 12, 1}));
    EXPECT_FALSE(NVLoadScaleList(get, 29750, &list));

    // The list is loaded again so that the lookups do not depend on what the failed load left in
    // it. The reference is to the list's own vector, not a copy.
    const std::vector<double>& v = (NVLoadScaleList(get, 29700, &list), list.values);
    EXPECT_EQ(NVScaleEditToCombo(v, 2.0), 1);
    EXPECT_EQ(NVScaleEditToCombo(v, 12.009), 2);  // within 0.01
    EXPECT_EQ(NVScaleEditToCombo(v, 12.02), 3);
    EXPECT_EQ(NVScaleEditToCombo(v, 1.0), 0);     // the typed entry's own 1 never matches
}

// Letter paper with quarter-inch margins, which leaves 8 by 10.5 printable, and artwork twice as
// wide as that. The mode is left to the tests.
TPrintOptionsInfo Page() {
    TPrintOptionsInfo i;
    i.paperWidth = 8.5;
    i.paperHeight = 11;
    i.printableWidth = 8;
    i.printableHeight = 10.5;
    i.leftMargin = i.rightMargin = i.topMargin = i.bottomMargin = 0.25;
    i.artwork = NVPrintBox{0, 0, 16, 10};
    return i;
}

TEST(PrintPage, FitModeCentresThePageOnTheArtwork) {
    TPrintOptionsInfo i = Page();
    i.mode = NV_PRINT_FIT;
    // Fit mode works out its own scale and ignores the 5 passed in. The larger ratio wins: 16 / 8
    // = 2 against 10 / 10.5, about 0.95.
    const double s = NVCalcPageBorder(&i, 5);
    EXPECT_NEAR(s, 2.0, kTol);  // 16 / 8 across
    EXPECT_NEAR(i.pageLeft, 0, kTol);
    // At scale 2 the page is 21 high around artwork of 10, so 5.5 is left over both below and
    // above.
    EXPECT_NEAR(i.pageBottom, -(10.5 * 2 - 10) / 2, kTol);
    EXPECT_NEAR(i.pageTop - i.pageBottom, 21, kTol);

    // In tile mode the left and bottom edges are inputs and the given scale is kept; only the
    // right and top edges are worked out, from the printable size times the scale.
    i.mode = NV_PRINT_TILE;
    i.pageLeft = 3;
    i.pageBottom = 4;
    EXPECT_NEAR(NVCalcPageBorder(&i, 0.5), 0.5, kTol);
    EXPECT_NEAR(i.pageRight, 3 + 4, kTol);
    EXPECT_NEAR(i.pageTop, 4 + 5.25, kTol);
}

TEST(PrintPage, ThePreviewFitsTheBoxToThePaperLessTheMargins) {
    TPrintOptionsInfo i = Page();
    i.mode = NV_PRINT_FIT;
    i.header = 1;
    i.artwork = NVPrintBox{0, 0, 8, 7.5};  // 10 high with the block's room
    EXPECT_NEAR(NVFitPreviewPage(&i, NVPrintBox{}), 1.0, kTol);
    // The page of 10.5 is centred on 0 to 10, the artwork plus 2.5 of room above it, so 0.25 is
    // left over at each end.
    EXPECT_NEAR(i.pageTop, 10 + 0.25, kTol);
    EXPECT_NEAR(i.pageBottom, -0.25, kTol);
    EXPECT_NEAR(i.tileOriginY, -0.25, kTol);

    // Margins that leave no paper, or nothing to fit: no page, no division by zero.
    i.leftMargin = 8.5;
    // The left and right margins now add up to 8.75 on paper 8.5 wide.
    EXPECT_EQ(NVFitPreviewPage(&i, NVPrintBox{}), 0.0);
    i = Page();
    i.artwork = NVPrintBox{};
    EXPECT_EQ(NVFitPreviewPage(&i, NVPrintBox{}), 0.0);
}

TEST(PrintPage, EdgeDistanceFollowsTheTileOriginBothWays) {
    TPrintOptionsInfo i = Page();
    i.mode = NV_PRINT_TILE;
    i.artwork = NVPrintBox{2, 3, 6, 9};
    const double s = 2;
    // Setting the origin from a distance and reading the distance back must agree for every strip.
    // That alone would not show a sign wrong in both functions, which is why the drag below is
    // checked separately.
    for (int16_t strip : {NV_STRIP_LEFT, NV_STRIP_RIGHT, NV_STRIP_TOP, NV_STRIP_BOTTOM}) {
        NVOriginForEdgeDistance(&i, strip, 1.5, s);
        EXPECT_NEAR(NVEdgeDistance(i, strip, s), 1.5, kTol) << "strip " << strip;
    }
    // Dragging the page right by an inch of paper at scale 2 brings the artwork an inch nearer the left edge.
    i.tileOriginX = 0;
    const double before = NVEdgeDistance(i, NV_STRIP_LEFT, s);
    // The origin is in artwork units and the distance in inches of paper, so a move of 2 units
    // changes the distance by 2 / 2 = 1.
    i.tileOriginX += 1 * s;
    EXPECT_NEAR(NVEdgeDistance(i, NV_STRIP_LEFT, s), before - 1, kTol);
}

TEST(PrintPreview, ScrollRangeAndZoomLimit) {
    TPrintOptionsInfo i = Page();
    i.artwork = NVPrintBox{0, 0, 10, 10};
    i.pageLeft = -2;
    i.pageBottom = 0;
    i.pageRight = 6;
    i.pageTop = 12;
    // A view of 4 by 3 units, 100 pixels a unit: the box is -2..10 by 0..12.
    NVPreviewScroll s = NVPreviewScrollInfo(i, -4, 11.5, 0, 8.5, 100, 400, 300);
    EXPECT_NEAR(s.step, 0.2, kTol);
    EXPECT_EQ(s.hRange, 60);
    EXPECT_EQ(s.vRange, 60);
    // Scrolled fully left, the view's centre is the box's left edge.
    EXPECT_NEAR(s.xMin + 2, -2, kTol);
    EXPECT_EQ(s.hPos, 0);
    // The vertical position counts downwards from the highest view top, as y grows upwards but
    // scroll positions grow downwards.
    EXPECT_EQ(s.vPos, NVScrollSteps(s.yMax, 11.5, s.step));
    EXPECT_EQ(NVScrollSteps(0, 0.5, 0.2), 3);  // 2.5 rounds away from zero

    EXPECT_TRUE(NVIsZoomAllowed(i.artwork, 0.31, 5));
    EXPECT_FALSE(NVIsZoomAllowed(i.artwork, 0.29, 5));
}

TEST(PrintPreview, TheTileGridDrawsSharedEdgesOnceWithoutOverlap) {
    TPrintOptionsInfo i = Page();
    i.rows = 2;
    i.columns = 3;
    i.tileOriginX = 0;
    i.tileOriginY = 0;
    for (double overlap : {0.0, 0.5}) {
        i.overlap = overlap;
        // Each tile after the first adds its width less the overlap: three columns cover 24
        // without overlap and 23 with 0.5.
        i.coveredWidth = overlap + (8 - overlap) * 3;
        i.coveredHeight = overlap + (10.5 - overlap) * 2;
        const auto lines = NVPreviewGridLines(i, 1);
        // Without overlap, neighbours share an edge, giving 3 + 4 = 7 lines. With overlap each row
        // and column has two edges of its own, giving 4 + 6 = 10.
        const size_t expected = overlap == 0 ? (2 + 1) + (3 + 1) : 2 * 2 + 3 * 2;
        EXPECT_EQ(lines.size(), expected) << "overlap " << overlap;
        // The grid's outer lines stand a target in from its edges.
        EXPECT_NEAR(lines.front().y0, 0.25, kTol);
        EXPECT_NEAR(lines.front().x0, 0.25, kTol);
        EXPECT_NEAR(lines.front().x1, i.coveredWidth - 0.25, kTol);
        const auto targets = NVPreviewTargetPositions(i, 1);
        EXPECT_EQ(targets.size(), 2u * (2 + 3));
        EXPECT_NEAR(targets.front().x, 0.125, kTol);
        // The last target stands mid-way across the strip shared by the second and third columns:
        // with 0.5 overlap that strip runs from 15 to 15.5, so x is 15.25.
        EXPECT_NEAR(targets.back().x, 2 * (8 - overlap) + overlap / 2, kTol);
    }
}

}  // namespace
