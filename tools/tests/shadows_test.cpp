// The shadow commands through the command dispatcher on small drawings: what each makes, in which
// colour and drawing order, that it is one undo step, and how it refuses.
#include "tools/tests/shadowfixture.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {
using namespace shadowtest;
constexpr double kPi = std::numbers::pi;

// The accessors return references into the fixture's parameter block, where the commands look up
// their records, so a test sets a command's input by writing through them.
class ShadowCommands : public ShadowDocument {
public:
    DropShadowRecord& Drop() { return RecordOf<DropShadowRecord>(CMD_DROPSHADOW); }
    // The block and the perspective shadow share one record type but keep separate records, so the
    // id has to match the command that is run.
    BlockShadowRecord& Block(short id = CMD_BLOCKSHADOW) { return RecordOf<BlockShadowRecord>(id); }
    CastShadowRecord& Cast() { return RecordOf<CastShadowRecord>(CMD_CASTSHADOW); }
};

TEST_F(ShadowCommands, DropShadowOfATextFillsWhatTheTextFillsMovedBehindItInTheShadowColour) {
    const int32_t text = StoreText("HOB", 0.5, 1);
    Select({text});
    // The parameter block starts as zeros, so the fields not set here are 0 for the command.
    Drop().dx = 0.1;
    Drop().dy = -0.05;
    Drop().type = 1;
    Drop().colorIndex = 1;  // red
    EXPECT_EQ(Run(CMD_DROPSHADOW), FS_DONE);
    const std::vector<int32_t> objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1], text) << "the text stays in front";
    // Objects are listed from back to front, so the shadow behind the text comes first.
    const int32_t shadow = objects[0];
    EXPECT_EQ(db.Entry(shadow).colorId, ColourId(1));
    EXPECT_EQ(db.Entry(shadow).fill, kFillSolid);
    // The letters' counters stay holes: the shadow covers as much as the text, moved.
    const NVRegion letters = Filled(text), shade = Filled(shadow);
    // The areas are compared with a tolerance of half a percent; filled counters would add far
    // more than that to the shadow.
    EXPECT_NEAR(NVRegionArea(shade), NVRegionArea(letters), NVRegionArea(letters) * 0.005);
    NVExtent a = db.EntityExtent(text), b = db.EntityExtent(shadow);
    EXPECT_NEAR(b.xmin, a.xmin + 0.1, 0.003);
    EXPECT_NEAR(b.ymax, a.ymax - 0.05, 0.003);
    EXPECT_EQ(db.SelectionCount(), 1u) << "the text stays selected";

    EXPECT_EQ(db.UndoSteps(), 1u);
    EXPECT_EQ(db.Undo(), 0);
    EXPECT_EQ(Objects(), std::vector<int32_t>{text});
}

TEST_F(ShadowCommands, EachShadowOfASquareByItsRecord) {
    // The unit square [1,2]x[1,2].
    struct Case {
        // Drop shadows: moved by (0.5, -0.5), the copy overlaps the square by 0.5 * 0.5, and
        // cutting that out leaves 0.75. The spread of 0.25 makes the copy 1.5 wide and high with
        // round corners; the four corners together lose (4 - pi) * 0.25 * 0.25.
        const char* name;
        short command;
        std::function<void(ShadowCommands&)> set;
        // The object itself is not counted. With its far face apart, the block shadow comes as two
        // objects that share the area 3 of the strip from x = 1 to x = 4.
        size_t pieces;
        // The plain block is the square swept along (0.5, -0.5): 1 + 0.5 + 0.5 = 2.
        double area;      // of all pieces
        // Cast shadows are measured from the square's base at y = 1: 1.5 high reaches 2.5. The one
        // in front hangs from 1 down to 0.5 and meets the square only along the base, so cutting
        // out takes nothing from its 0.5.
        double top, right;
    } cases[] = {
        {"drop, cut out", CMD_DROPSHADOW,
         [](ShadowCommands& t) { t.Drop() = DropShadowRecord{{}, {}, 0.5, -0.5, 2, 0, 0, 0, 2}; }, 1, 0.75, 1.5, 2.5},
        {"drop, spread", CMD_DROPSHADOW,
         [](ShadowCommands& t) { t.Drop() = DropShadowRecord{{}, {}, 1, 0, 3, 0.25, 0, 0, 2}; },
         1, 1.5 * 1.5 - (4 - kPi) * 0.0625, 2.25, 3.25},
        {"block", CMD_BLOCKSHADOW,
         [](ShadowCommands& t) { t.Block() = BlockShadowRecord{{}, 1, 0.5, -0.5, 1, 0, 0, 2, {}, 0, 0}; }, 1, 2, 2, 2.5},
        {"block with its far face apart", CMD_BLOCKSHADOW,
         [](ShadowCommands& t) { t.Block() = BlockShadowRecord{{}, 1, 2, 0, 1, 0, 0, 2, {}, 1, 0}; }, 2, 3, 2, 4},
        {"perspective", CMD_PERSPECTIVESHADOW,
         [](ShadowCommands& t) {
             // The far square is scaled by 0.5 about its centre, which moves from (1.5, 1.5) to
             // (1.5, 3.5), so its top is at 3.5 + 0.25 = 3.75. The trapezoid is 1 wide at y = 2
             // and 0.5 wide at 3.75: mean width 0.75, height 1.75.
             t.Block(CMD_PERSPECTIVESHADOW) = BlockShadowRecord{{}, 0.5, 0, 2, 1, 0, 0, 2, {}, 0, 0};
         },
         // The square, the far square of a quarter, and between them a trapezoid over the top side.
         1, 1 + 0.75 * 1.75, 3.75, 2},
        {"cast straight up", CMD_CASTSHADOW,
         [](ShadowCommands& t) { t.Cast() = CastShadowRecord{{}, 1.5, kPi / 2, {}, 1, 0, 2}; }, 1, 1.5, 2.5, 2},
        {"cast in front, cut out", CMD_CASTSHADOW,
         [](ShadowCommands& t) { t.Cast() = CastShadowRecord{{}, 0.5, 3 * kPi / 2, {}, 2, 0, 2}; }, 1, 0.5, 1, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing also removes the colours, so they are stored again in the fixture's order; the
        // records pick a colour by index, and 2 has to be blue.
        db.Clear();
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
        db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
        db.SetActiveColorIndex(0);
        const int32_t square = Square(1, 1, 1);
        Select({square});
        c.set(*this);
        EXPECT_EQ(Run(c.command), FS_DONE);
        std::vector<int32_t> objects = Objects();
        ASSERT_EQ(objects.size(), c.pieces + 1);
        EXPECT_EQ(objects.back(), square);
        double area = 0;
        NVExtent box;
        for (size_t i = 0; i < c.pieces; ++i) {
            EXPECT_EQ(db.Entry(objects[i]).colorId, ColourId(2)) << "blue";
            area += NVRegionArea(Filled(objects[i]));
            // The extents of the pieces are joined, so top and right hold for the shadow as a
            // whole, however many objects it has.
            box.Add(db.EntityExtent(objects[i]));
        }
        // The tolerance leaves room for the round corners of the spread shadow, whose curves are
        // measured as flattened outlines.
        EXPECT_NEAR(area, c.area, 2e-3);
        EXPECT_NEAR(box.ymax, c.top, 1e-6);
        EXPECT_NEAR(box.xmax, c.right, 1e-6);
        // Square() has dropped its own undo step, so the one counted here is the command's, with
        // all pieces in it.
        EXPECT_EQ(db.UndoSteps(), 1u);
        db.Undo();
        EXPECT_EQ(Objects(), std::vector<int32_t>{square});
    }
}

TEST_F(ShadowCommands, RefusedWithTheirMessageAndNothingChanged) {
    const int32_t square = Square(1, 1, 1);
    int32_t line = 0;
    // Three points in a row: an object that can be selected but encloses no area.
    db.StorePolygon({{0, 0}, {1, 0}, {2, 0}}, 0, 0, &line);
    db.FreeUndoMemory();
    struct Case {
        const char* name;
        std::vector<int32_t> selected;
        std::function<void(ShadowCommands&)> set;
        short command;
        int message;
    } cases[] = {
        {"nothing selected", {}, [](ShadowCommands&) {}, CMD_DROPSHADOW, IDS_SHADOW_SELECT},
        {"nothing with an area", {line}, [](ShadowCommands&) {}, CMD_BLOCKSHADOW, IDS_SHADOW_SELECT},
        {"all cut out", {square}, [](ShadowCommands& t) { t.Drop() = DropShadowRecord{{}, {}, 0, 0, 2, 0, 0, 0, 0}; },
         CMD_DROPSHADOW, IDS_SHADOW_NO_AREA},
        {"flat and cut out", {square},
         [](ShadowCommands& t) { t.Cast() = CastShadowRecord{{}, 0.5, 0, {}, 2, 0, 0}; }, CMD_CASTSHADOW,
         IDS_SHADOW_NO_AREA},
        {"beyond the drawing's bounds", {square},
         [](ShadowCommands& t) { t.Drop() = DropShadowRecord{{}, {}, 2e8, 0, 1, 0, 0, 0, 0}; }, CMD_DROPSHADOW,
         IDS_SHADOW_TOO_FAR},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSelectStack();
        for (int32_t e : c.selected) InsertSelectStack(e);
        c.set(*this);
        NVMessageRecorder messages;
        // Run() sets this status before it dispatches, so it would also hold if the command did
        // nothing; the message checked next shows that the command did refuse.
        EXPECT_EQ(Run(c.command), FS_CANCELLED);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].resourceId, c.message);
        // The square and the line, with no shadow added.
        EXPECT_EQ(Objects().size(), 2u);
        EXPECT_EQ(db.UndoSteps(), 0u);
    }
}

TEST_F(ShadowCommands, ARecordSpoiltInThePreferencesStillMakesAShadow) {
    const int32_t square = Square(1, 1, 1);
    Select({square});
    // Not a number for the offset, a type past the list, a colour that is none: no offset across, the
    // last relief (a band around the copy), the active colour.
    Drop() = DropShadowRecord{{}, {}, std::numeric_limits<double>::quiet_NaN(), 0.5, 99, 0.1, 0, 0, 77};
    // Red is active while the square is black, so falling back to the first colour instead of the
    // active one would be noticed.
    db.SetActiveColorIndex(1);
    EXPECT_EQ(Run(CMD_DROPSHADOW), FS_DONE);
    ASSERT_EQ(Objects().size(), 2u);
    EXPECT_EQ(db.Entry(Objects()[0]).colorId, ColourId(1));
    EXPECT_NEAR(db.EntityExtent(Objects()[0]).xmin, 0.9, 1e-6) << "spread by 0.1, not moved across";
}

}  // namespace
