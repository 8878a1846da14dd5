// The geometry of printed pages: the printer's page, tiles of the separation layout, marks, the
// job-information block and the plan of whole print jobs.
#include "output/printlayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kTol = 1e-9;

// The page of the PDF printer the tests print on, as its device context reports it: A4 at 300 dpi.
NVPrinterCaps A4Caps() {
    NVPrinterCaps c;
    c.horzRes = 2479;
    c.vertRes = 3508;
    c.horzSize = 209;
    c.vertSize = 297;
    c.logPixelsX = c.logPixelsY = 300;
    c.physWidth = 2479;
    c.physHeight = 3508;
    return c;
}

// A letter page with unprintable borders: 0.25 in left and top, 0.5 in right and bottom.
NVPrinterPage LetterWithBorders() {
    NVPrinterCaps c;
    c.logPixelsX = c.logPixelsY = 300;
    c.physWidth = 2550;
    c.physHeight = 3300;
    c.offsetX = c.offsetY = 75;
    c.horzRes = 2550 - 75 - 150;
    c.vertRes = 3300 - 75 - 150;
    return NVPrinterPageFromCaps(c);
}

TEST(PrinterPage, PixelsPerInchAreThePrintersOwnSoFullSizeStaysFullSize) {
    const NVPrinterPage p = NVPrinterPageFromCaps(A4Caps());
    // The whole millimetres (209) would give 301.3 pixels per inch and print 10 in as 10.04 in.
    EXPECT_DOUBLE_EQ(p.ppiX, 300.0);
    EXPECT_DOUBLE_EQ(p.ppiY, 300.0);
    EXPECT_NEAR(p.printableWidth, 2479 / 300.0, kTol);
    EXPECT_NEAR(p.paperHeight, 3508 / 300.0, kTol);
    EXPECT_NEAR(p.offsetLeft + p.borderRight + p.offsetTop + p.borderBottom, 0.0, kTol);

    NVPrinterCaps noInches = A4Caps();
    noInches.logPixelsX = noInches.logPixelsY = 0;
    const NVPrinterPage mm = NVPrinterPageFromCaps(noInches);
    EXPECT_NEAR(mm.printableWidth, 209 / 25.4, kTol);
    EXPECT_NEAR(mm.ppiX, 2479 / (209 / 25.4), kTol);
}

TEST(PrinterPage, BordersComeFromTheOffsetsAndMarginsAreRaisedToThem) {
    const NVPrinterPage p = LetterWithBorders();
    EXPECT_NEAR(p.paperWidth, 8.5, kTol);
    EXPECT_NEAR(p.offsetLeft, 0.25, kTol);
    EXPECT_NEAR(p.offsetTop, 0.25, kTol);
    EXPECT_NEAR(p.borderRight, 0.5, kTol);
    EXPECT_NEAR(p.borderBottom, 0.5, kTol);

    PrintingRecord r{};
    r.leftMargin = 0.1;    // below the border: raised
    r.topMargin = 1.0;     // above: kept
    r.rightMargin = 0.5;   // on it
    r.bottomMargin = 0.0;
    NVRaiseMarginsToBorders(&r, p);
    EXPECT_NEAR(r.leftMargin, 0.25, kTol);
    EXPECT_NEAR(r.topMargin, 1.0, kTol);
    EXPECT_NEAR(r.rightMargin, 0.5, kTol);
    EXPECT_NEAR(r.bottomMargin, 0.5, kTol);

    const NVExtraMargins e = NVExtraPageMargins(r, p);
    EXPECT_NEAR(e.top, 0.75, kTol);
    const NVPixRect printable = NVPrintableRect(p, e);
    EXPECT_EQ(printable, (NVPixRect{0, 225, 2325, 3075}));
}

TEST(SeparationTiles, CountsAndCoveredSizes) {
    struct Case {
        double width, tile, overlap;
        int count;
        double covered;
    } cases[] = {
        {10, 7.5, 0.5, 2, 14.5},   // trunc((0.5 + 10 - 0.5) / 7) + 1
        {6, 7.5, 0.5, 1, 7.5},
        {7, 7.5, 0.5, 2, 14.5},    // a target's room round the artwork needs a second tile
        {10, 0.5, 0.5, 0, 0.5},    // no tile larger than the overlap
        {10, 0.4, 0.5, 0, 0.5},
    };
    for (const Case& c : cases) {
        int16_t cols = -1, rows = -1;
        double cw = 0, ch = 0;
        CountPrintTiles(c.width, 1.0, c.tile, 10.0, NV_PRINT_TARGET_SIZE, c.overlap, &cols, &rows, &cw, &ch);
        EXPECT_EQ(cols, c.count) << "width " << c.width << " tile " << c.tile;
        EXPECT_NEAR(cw, c.covered, kTol) << "width " << c.width << " tile " << c.tile;
        EXPECT_EQ(rows, 1);
    }
}

TEST(SeparationTiles, AnyNumberOneWayOnlyWhileTheOtherHasAtMostTwo) {
    struct Case {
        double width, height;
        int cols, rows;
        bool accepted;
    } cases[] = {{10, 30, 2, 5, true}, {18, 18, 3, 3, false}, {4, 60, 1, 9, true}, {0, 0, 1, 1, true}};
    for (const Case& c : cases) {
        TPrintOptionsInfo info;
        info.artwork = NVPrintBox{1, 2, 1 + c.width, 2 + c.height};
        info.printableWidth = info.printableHeight = 7.5;
        info.overlap = 0.5;
        const int ok = LayoutSeparationTiles(&info);
        EXPECT_EQ(ok != 0, c.accepted) << c.width << " x " << c.height;
        if (!c.accepted) {
            EXPECT_EQ(info.columns, 0);
            EXPECT_EQ(info.rows, 0);
            continue;
        }
        EXPECT_EQ(info.columns, c.cols);
        EXPECT_EQ(info.rows, c.rows);
        // The grid is centred on the artwork.
        EXPECT_NEAR(info.tileOriginX + info.coveredWidth / 2, 1 + c.width / 2, kTol);
        EXPECT_NEAR(info.tileOriginY + info.coveredHeight / 2, 2 + c.height / 2, kTol);
    }
    TPrintOptionsInfo wide;
    wide.artwork = NVPrintBox{0, 0, 10, 10};
    wide.printableWidth = wide.printableHeight = 7.5;
    wide.overlap = 7.5;
    EXPECT_EQ(LayoutSeparationTiles(&wide), 0);
}

TEST(PageMarks, CropMarksAreAThirtySecondOfTheLongerSide) {
    // A tile 640 by 320 pixels: arms and mid-side ticks of 20.
    const auto lines = NVCropMarkLines(101, 421, 741, 101);
    ASSERT_EQ(lines.size(), 8u);
    const NVPixPoint topLeft[3] = {{100, 120}, {100, 100}, {120, 100}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[0][i], topLeft[i]);
    EXPECT_EQ(lines[2][1], (NVPixPoint{741, 421}));          // the bottom right corner
    EXPECT_EQ(lines[4][0], (NVPixPoint{420 - 10, 100}));     // the top tick, centred
    EXPECT_EQ(lines[4][1], (NVPixPoint{420 + 10, 100}));
    EXPECT_EQ(lines[7][0], (NVPixPoint{741, 260 - 10}));     // the right tick
}

TEST(PageMarks, TargetsStandOnTheGridsOutlineAndTheEndsOfInnerBoundaries) {
    // One tile: all four corners, half a target in.
    const auto one = NVTileTargetCentres(NVPrintBox{0, 0, 8, 10}, 0, 0, 1, 1, 0.5);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0], (NVPoint{0.125, 0.125}));
    EXPECT_EQ(one[3], (NVPoint{7.875, 9.875}));

    // Two columns, three rows: every target, in drawing units, counted over all tiles.
    std::map<std::pair<double, double>, int> seen;
    const double step = 7.5, overlap = 0.5;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            NVPrintBox t{col * step, row * step, col * step + 8, row * step + 8};
            for (const NVPoint& p : NVTileTargetCentres(t, col, row, 2, 3, overlap)) ++seen[{p.x, p.y}];
        }
    // The inner vertical boundary (x = 7.75) only at its bottom and top, on the tiles either side.
    std::set<double> innerYs;
    for (const auto& [p, n] : seen)
        if (p.first == 7.75) {
            innerYs.insert(p.second);
            EXPECT_EQ(n, 2);
        }
    EXPECT_EQ(innerYs, (std::set<double>{0.125, 22.875}));
    // The outer left edge carries the grid's corners and the inner horizontal boundaries.
    std::set<double> leftYs;
    for (const auto& [p, n] : seen)
        if (p.first == 0.125) leftYs.insert(p.second);
    EXPECT_EQ(leftYs, (std::set<double>{0.125, 7.75, 15.25, 22.875}));
}

TEST(PageMarks, CaptionFlagsAndText) {
    EXPECT_EQ(NVTileCaptionFlags(0, 0, 2, 1), NV_CAPTION_BOTTOM | NV_CAPTION_TOP | NV_CAPTION_LEFT);
    EXPECT_EQ(NVTileCaptionFlags(1, 1, 3, 3), 0);
    EXPECT_EQ(NVTileCaptionFlags(2, 2, 3, 3), NV_CAPTION_TOP | NV_CAPTION_RIGHT);
    EXPECT_EQ(NVTileCaptionText("C:\\SIGNS\\SHOP.NV", "Red"), "C:\\SIGNS\\SHOP:Red");
    EXPECT_EQ(NVTileCaptionText("Untitled", "Red,Blue"), "Untitled:Red,Blue");
    EXPECT_EQ(NVTileCaptionText("C:\\V1.2\\SHOP.NV", "Red"), "C:\\V1:Red");
}

TEST(PageMarks, WhiteOutStripsReachBeyondThePage) {
    NVPixRect s[4];
    NVWhiteOutRects(NVPixRect{0, 0, 2400, 3000}, 0.5, 0.25, 1.0, 0.0, 300, 300, s);
    EXPECT_EQ(s[0], (NVPixRect{0, 0, 150, 3100}));
    EXPECT_EQ(s[1], (NVPixRect{0, 0, 2500, 75}));
    EXPECT_EQ(s[2], (NVPixRect{2100, 0, 2500, 3100}));
    EXPECT_EQ(s[3], (NVPixRect{0, 3000, 2500, 3100}));
}

// ---- the job-information block ----

std::vector<unsigned char> Job(double price) {
    std::vector<unsigned char> job(1418, 0);
    std::strcpy(reinterpret_cast<char*>(job.data() + 2), "J-4711");
    std::strcpy(reinterpret_cast<char*>(job.data() + 34), "Harbour Signs");
    std::memcpy(job.data() + 1410, &price, sizeof price);
    return job;
}

const NVJobInfoText* Find(const std::vector<NVJobInfoText>& texts, const std::string& s) {
    for (const NVJobInfoText& t : texts)
        if (t.text == s) return &t;
    return nullptr;
}

TEST(JobInfoBlock, StaysInTheTopQuarterWithItsTexts) {
    const NVPixRect printable{0, 0, 2400, 3200};
    const NVJobInfoGeometry g = NVJobInfoHeaderGeometry(printable);
    EXPECT_EQ(g.header.bottom, 800);
    EXPECT_EQ(g.area, (NVPixRect{20, 30, 2380, 790}));
    EXPECT_EQ(g.fontHeight, static_cast<int>(760 * 0.065));
    EXPECT_EQ(g.lineStep, 760 / 9);

    auto label = [](int id) { return std::to_string(id).insert(0, 1, 'L'); };
    auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 20; };
    const auto job = Job(12.5);
    const auto texts = NVJobInfoHeaderTexts(g, job.data(), label, width);
    for (const NVJobInfoText& t : texts) {
        EXPECT_GE(t.rect.top, g.area.top);
        EXPECT_LE(t.rect.bottom, g.header.bottom);
    }
    // The price with two decimals, no separator or sign, on line 5 of its column.
    ASSERT_NE(Find(texts, "12.50"), nullptr);
    EXPECT_EQ(Find(texts, "12.50")->rect.top, 30 + 4 * g.lineStep);
    EXPECT_NE(Find(NVJobInfoHeaderTexts(g, Job(1000).data(), label, width), "1000.00"), nullptr);
    // Every label prints, its field empty or not; values after their labels.
    EXPECT_NE(Find(texts, "L22092"), nullptr);
    const NVJobInfoText* customer = Find(texts, "Harbour Signs");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->rect.left, static_cast<int>(20 + 1.05 * (6 * 20 + 1)));
    EXPECT_EQ(customer->rect.right, static_cast<int>(20 + 0.39 * 2360));
    EXPECT_EQ(Find(texts, "J-4711")->rect.right, static_cast<int>((20 + 0.4 * 2360 + 2380) * 0.5));
}

TEST(JobInfoBlock, ALabelWiderThanAFifthIsCutThereAndItsValuesFollowAtAFifth) {
    const NVJobInfoGeometry g = NVJobInfoHeaderGeometry(NVPixRect{0, 0, 1000, 1000});
    auto label = [](int id) { return id == 22084 ? std::string(200, 'W') : std::string("Short"); };
    auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    const auto texts = NVJobInfoHeaderTexts(g, Job(0).data(), label, width);
    const int fifth = static_cast<int>(0.2 * g.width);
    const NVJobInfoText* wide = Find(texts, std::string(200, 'W'));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->rect.right, static_cast<int>(g.area.left + 0.2 * g.width));
    EXPECT_EQ(Find(texts, "Harbour Signs")->rect.left, static_cast<int>(g.area.left + 1.05 * fifth));
}

// ---- whole jobs ----

NVPrintJobInput Separations(int copies, bool composite) {
    NVPrintJobInput in;
    in.page = NVPrinterPageFromCaps(A4Caps());
    in.record.printMode = NV_PRINT_TILE;
    in.record.layoutFormat = NV_LAYOUT_SEPARATION;
    in.record.tileOverlap = 0.5;
    in.record.composite = composite;
    in.record.printMarks = 1;
    in.record.tileOriginX = -1;
    in.record.tileOriginY = -2;
    // Two tiles across, one down.
    in.printBox = NVPrintBox{0, 0, 10, 6};
    in.colours = {{0, CI_SELECTED, "Red"}, {1, CI_HIDDEN, "Green"}, {2, CI_SHOWN, "Blue"}, {3, CI_SHOWN, "Gold"}};
    in.copies = copies;
    return in;
}

TEST(PrintPlan, SeparationsGoColourByColourThroughTheTilesAndCopiesRepeatTheWholeSet) {
    const NVPrintPlan plan = NVPlanPrintJob(Separations(3, false));
    ASSERT_EQ(plan.result, NVPlanResult::Ok);
    EXPECT_EQ(plan.pagesPerCopy, 6);
    ASSERT_EQ(plan.pages.size(), 18u);
    const std::vector<std::string> order = {"Red", "Red", "Blue", "Blue", "Gold", "Gold"};
    for (size_t i = 0; i < plan.pages.size(); ++i) {
        const NVPrintPage& p = plan.pages[i];
        EXPECT_EQ(p.copy, static_cast<int>(i / 6));
        EXPECT_EQ(p.caption, order[i % 6]);
        EXPECT_EQ(p.column, static_cast<int16_t>(i % 2));
        EXPECT_TRUE(p.separation);
        EXPECT_FALSE(p.substrate);  // no substrate on separations
        EXPECT_EQ(p.target, (NVPixRect{0, 0, 2479, 3508}));
    }
    // Full size: each tile is the printable area, stepping by it less the overlap from the origin.
    const NVPrintPage& second = plan.pages[1];
    EXPECT_NEAR(second.boxX0, -1 + 2479 / 300.0 - 0.5, kTol);
    EXPECT_NEAR(second.boxX1 - second.boxX0, 2479 / 300.0, kTol);
    EXPECT_NEAR(second.boxY0, -2, kTol);
    EXPECT_EQ(second.captionFlags, NV_CAPTION_TOP | NV_CAPTION_BOTTOM | NV_CAPTION_RIGHT);
    EXPECT_EQ(plan.pages[2].colour, 2);
}

TEST(PrintPlan, ACompositeSeparationCaptionsEveryIncludedColour) {
    const NVPrintPlan plan = NVPlanPrintJob(Separations(1, true));
    ASSERT_EQ(plan.pages.size(), 2u);
    EXPECT_EQ(plan.pages[0].caption, "Red,Blue,Gold");
    EXPECT_EQ(plan.pages[0].colour, -1);
}

NVPrintJobInput Standard(double scale) {
    NVPrintJobInput in;
    in.page = LetterWithBorders();
    in.record.printMode = NV_PRINT_TILE;
    in.record.layoutFormat = NV_LAYOUT_STANDARD;
    in.record.scale = scale;
    in.record.leftMargin = in.record.topMargin = 0.25;
    in.record.rightMargin = in.record.bottomMargin = 0.5;
    in.record.printMarks = 1;
    return in;
}

TEST(PrintPlan, StandardTilesRunEdgeToEdgeFromTheTileOrigin) {
    // Tiles of 7.75 by 10.25 at scale 1.
    NVPrintJobInput in = Standard(1.0);
    in.printBox = NVPrintBox{0, 0, 7.75, 10.25};
    NVPrintPlan plan = NVPlanPrintJob(in);
    // Exactly one tile wide from the origin: one column (the slack keeps the next one out).
    ASSERT_EQ(plan.pages.size(), 1u);
    const NVPrintPage& p = plan.pages[0];
    EXPECT_TRUE(p.substrate);
    EXPECT_TRUE(p.crop);
    EXPECT_NEAR(p.cropBox.x0, 0, kTol);
    EXPECT_NEAR(p.cropBox.y0, 10.25, kTol);  // the tile's top edge
    EXPECT_NEAR(p.cropBox.y1, 0, kTol);
    // The box reaches the extra margins (none here: margins on the borders) and fills the device.
    EXPECT_NEAR(p.boxX0, 0, kTol);
    EXPECT_NEAR(p.boxX1, 7.75, kTol);

    in.printBox = NVPrintBox{0.5, 0, 16, 11};  // 3 across, 2 down
    plan = NVPlanPrintJob(in);
    ASSERT_EQ(plan.pages.size(), 6u);
    EXPECT_NEAR(plan.pages[0].cropBox.y0, 20.5, kTol);  // the first row's top
    EXPECT_NEAR(plan.pages[2].cropBox.x0, 15.5, kTol);
    EXPECT_NEAR(plan.pages[3].cropBox.y0, 10.25, kTol);

    // At scale 2 each page holds twice as much of the drawing.
    in = Standard(2.0);
    in.record.leftMargin = 0.75;  // half an inch beyond the border: the box reaches into it
    in.printBox = NVPrintBox{0, 0, 14, 20};
    plan = NVPlanPrintJob(in);
    ASSERT_EQ(plan.pages.size(), 1u);
    EXPECT_NEAR(plan.pages[0].boxX0, -0.5 * 2, kTol);
    EXPECT_NEAR(plan.pages[0].boxX1 - plan.pages[0].boxX0, 2 * in.page.printableWidth, kTol);
}

TEST(PrintPlan, ImpossiblePagesAreRefusedBeforeAnythingPrints) {
    struct Case {
        double scale, leftMargin;
        NVPlanResult result;
    } cases[] = {
        {0.0, 0.25, NVPlanResult::NoRoom},       // a scale of 0 would never reach the artwork's end
        {-1.0, 0.25, NVPlanResult::NoRoom},
        {1.0, 8.0, NVPlanResult::NoRoom},        // margins as wide as the paper
        {0.001, 0.25, NVPlanResult::TooManyPages},
        {1.0, 0.25, NVPlanResult::Ok},
    };
    for (const Case& c : cases) {
        NVPrintJobInput in = Standard(c.scale);
        in.record.leftMargin = c.leftMargin;
        in.printBox = NVPrintBox{0, 0, 30, 30};
        in.maxPages = 9999;
        const NVPrintPlan plan = NVPlanPrintJob(in);
        EXPECT_EQ(plan.result, c.result) << "scale " << c.scale << " margin " << c.leftMargin;
        if (c.result != NVPlanResult::Ok) {
            EXPECT_TRUE(plan.pages.empty());
        }
    }
}

TEST(PrintPlan, FitModeFitsThePrintBoxOrThePageAndMakesRoomForTheJobBlock) {
    NVPrintJobInput in = Standard(1.0);
    in.record.printMode = NV_PRINT_FIT;
    in.printBox = NVPrintBox{1, 1, 5, 4};
    in.drawingPage = NVPrintBox{0, 0, 24, 12};
    in.copies = 2;
    NVPrintPlan plan = NVPlanPrintJob(in);
    ASSERT_EQ(plan.pages.size(), 2u);
    EXPECT_EQ(plan.pages[0].target, plan.printable);
    EXPECT_EQ(plan.fill, (NVPixRect{plan.printable.left + 1, plan.printable.top + 1, plan.printable.right - 1,
                                    plan.printable.bottom - 1}));
    EXPECT_TRUE(plan.pages[1].substrate);
    EXPECT_NEAR(plan.pages[0].boxY1, 4, kTol);

    in.record.jobInfoHeader = 1;
    plan = NVPlanPrintJob(in);
    EXPECT_NEAR(plan.pages[0].boxY1, 5, kTol);  // raised by a third of its height
    EXPECT_TRUE(plan.pages[0].jobInfo);

    in.record.pageOutline = 1;
    plan = NVPlanPrintJob(in);
    EXPECT_NEAR(plan.pages[0].boxX1, 24, kTol);
    EXPECT_NEAR(plan.pages[0].boxY1, 16, kTol);
}

}  // namespace
