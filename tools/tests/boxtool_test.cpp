// The box tool and the irregular polygon tool: scripted points in, stored shapes out.
#include "commands/handlers.h"
#include "tools/shapes/shaperecords.h"
#include "tools/tests/shapefixture.h"

namespace {
using namespace shapetest;

// The record lives as long as the fixture object, so within one test a later Run starts from the
// sizes the earlier one left in it.
class BoxTool : public ShapeDocument {
protected:
    short Run() {
        HF_DrawRect(&fs, &box);
        return fs.status;
    }
    // The height comes before the width here: mode 0, 0.5 high, 1.0 wide.
    DrawBoxRecord box{{}, 0, 0.5, 1.0};
};

// Takes the centre and half sizes, as BoxData holds them; the record's width and height are full
// sizes.
void ExpectBox(const BoxData& b, double cx, double cy, double hw, double hh) {
    EXPECT_NEAR(b.cx, cx, 1e-9);
    EXPECT_NEAR(b.cy, cy, 1e-9);
    EXPECT_NEAR(b.hw, hw, 1e-9);
    EXPECT_NEAR(b.hh, hh, 1e-9);
}

// Corner to corner, (1, 2) to (3, 1) gives centre (2, 1.5) and half sizes 1 and 0.5. With the
// centre key the first point is the centre, so the offset to (2.5, 2.5) is itself the half sizes,
// 0.5 and 1.
TEST_F(BoxTool, DragStoresTheBoxCornerToCornerOrFromTheCentre) {
    input.Click(1.0, 2.0).Drag(3.0, 1.0);
    ASSERT_EQ(Run(), FS_DONE);
    ExpectBox(Only<BoxData>(), 2.0, 1.5, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(box.width, 2.0);
    EXPECT_DOUBLE_EQ(box.height, 1.0);

    db.CleanChain(db.WorkListHead());
    input.Click(2.0, 1.5, NV_KEY_CENTRE).Drag(2.5, 2.5);
    ASSERT_EQ(Run(), FS_DONE);
    ExpectBox(Only<BoxData>(), 2.0, 1.5, 0.5, 1.0);
}

// A height of zero still ends as done, and the record takes it over along with the width.
TEST_F(BoxTool, AFlatDragStoresNothingButKeepsItsSize) {
    input.Click(1.0, 1.0).Drag(3.0, 1.0);
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_TRUE(Objects().empty());
    EXPECT_DOUBLE_EQ(box.width, 2.0);
    EXPECT_DOUBLE_EQ(box.height, 0.0);
}

TEST_F(BoxTool, AClickAsksTheSizeAndCentresTheBoxOnIt) {
    NVMessageRecorder messages;
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_NEAR(Number(d, 100), 1.0, 1e-9);
        EXPECT_NEAR(Number(d, 101), 0.5, 1e-9);
        Type(d, 100, "2");
        Type(d, 101, "1");
        Ok(d);
    }).Then([&messages](HWND d) {
        // Refused with its message while the dialog stays open; the user gives up.
        Type(d, 101, "0");
        Ok(d);
        EXPECT_EQ(messages.Seen.size(), 1u);
        Cancel(d);
    });
    // A drag of two pixels each way still counts as a click, and the box is centred on the pressed
    // point, not the released one.
    input.Click(1.0, 1.0).Drag(1.0 + 2 * kPixel, 1.0 - 2 * kPixel);
    ASSERT_EQ(Run(), FS_DONE);
    ExpectBox(Only<BoxData>(), 1.0, 1.0, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(box.width, 2.0);

    // This run meets the second queued dialog. Giving up there still ends as done, and the one
    // object left is the box of the first run.
    input.Click(1.0, 1.0).Drag(1.0, 1.0);
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_EQ(Objects().size(), 1u);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 41);
}

// With no step the click is the corner of least x and greatest y: from (2, 1.5) the box reaches to
// (3, 1), centre (2.5, 1.25). Nine anchors follow in a ring, so nine steps equal none.
TEST_F(BoxTool, FixedSizeHangsTheBoxByTheAnchorTheStepKeyChose) {
    box.mode = 1;  // 1 wide, 0.5 high: half sizes 0.5 and 0.25
    struct Case {
        int steps;
        double cx, cy;
    } cases[] = {
        {0, 2.5, 1.25}, {1, 2.5, 1.75}, {2, 2.0, 1.5}, {3, 1.5, 1.25}, {4, 1.5, 1.75},
        {5, 2.0, 1.25}, {6, 2.0, 1.75}, {7, 2.5, 1.5}, {8, 1.5, 1.5}, {9, 2.5, 1.25},  // back to 1
    };
    // Every run begins at the first anchor again. If the anchor carried over, two steps after the
    // one-step run would land on the fourth, centre (1.5, 1.25), instead of (2, 1.5).
    for (const Case& c : cases) {
        db.CleanChain(db.WorkListHead());
        input = NVInputScript();
        for (int i = 0; i < c.steps; ++i) input.Key(VK_RIGHT);
        input.Click(2.0, 1.5);
        ASSERT_EQ(Run(), FS_DONE) << c.steps;
        ExpectBox(Only<BoxData>(), c.cx, c.cy, 0.5, 0.25);
    }
    EXPECT_DOUBLE_EQ(box.width, 1.0) << "the record is not changed";
}

// One step followed by a click at (3, 2) would centre the box on (3.5, 2.25); accepting puts the
// centre on the mouse position itself.
TEST_F(BoxTool, FixedSizeAcceptCentresTheBoxWhereTheMouseIsWhateverTheAnchor) {
    box.mode = 1;
    input.Move(3.0, 2.0).Key(VK_RIGHT).Accept();
    ASSERT_EQ(Run(), FS_DONE);
    ExpectBox(Only<BoxData>(), 3.0, 2.0, 0.5, 0.25);

    input.Key(VK_RIGHT).Cancel();
    EXPECT_EQ(Run(), FS_CANCELLED);
    EXPECT_EQ(Objects().size(), 1u);
}

class IrregularPolygon : public ShapeDocument {
protected:
    short Run() {
        HF_IrregPoly(&fs, nullptr);
        return fs.status;
    }
    // The points of the only path: start point, then the end of every segment.
    std::vector<NVPoint> Points() const {
        // Anything but exactly one object gives an empty list, so a comparison with expected
        // points fails. The start point is an entry of the chain too: two drawn lines give three
        // points.
        std::vector<NVPoint> out;
        std::vector<int32_t> objs = Objects();
        if (objs.size() != 1) return out;
        int32_t path = db.FirstMember(objs[0]);
        for (int32_t seg : db.ChainMembers(db.Entry(path).ownChain))
            if (const EntityData* d = db.Data(seg))
                if (const SegmentData* s = std::get_if<SegmentData>(d)) out.push_back({s->v[0], s->v[1]});
        return out;
    }
};

TEST_F(IrregularPolygon, EachSegmentIsItsOwnUndoStepAndEscapeKeepsTheOpenPolyline) {
    size_t steps = db.UndoSteps();
    input.Click(1.0, 1.0).Click(2.0, 1.0).Click(2.0, 2.0).Key(VK_ESCAPE);
    EXPECT_EQ(Run(), FS_CANCELLED);
    EXPECT_EQ(Points(), (std::vector<NVPoint>{{1, 1}, {2, 1}, {2, 2}}));
    EXPECT_EQ(db.MarkDepth(), 0);
    // Three clicks make two segments, hence two steps; the start point alone adds none.
    EXPECT_EQ(db.UndoSteps(), steps + 2);
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_EQ(Points(), (std::vector<NVPoint>{{1, 1}, {2, 1}})) << "undo takes back one segment";
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_TRUE(Objects().empty()) << "the first step holds the path and its first segment";
}

TEST_F(IrregularPolygon, EscapeRightAfterTheStartLeavesNothing) {
    input.Click(1.0, 1.0).Key(VK_ESCAPE);
    EXPECT_EQ(Run(), FS_CANCELLED);
    EXPECT_TRUE(Objects().empty());
    EXPECT_EQ(db.MarkDepth(), 0);
}

TEST_F(IrregularPolygon, AClickOnTheStartClosesThePolygonExactlyThere) {
    // The last click is off by two pixels in x and one in y, yet the path must end on exactly (1,
    // 1), as the points are compared without tolerance.
    input.Click(1.0, 1.0).Click(3.0, 1.0).Click(3.0, 2.0).Click(1.0, 2.0).Click(1.0 + 2 * kPixel, 1.0 - kPixel);
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_EQ(Points(), (std::vector<NVPoint>{{1, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}}));
    EXPECT_EQ(db.MarkDepth(), 0);
    // The closing click ends the tool by itself, with no accept or escape after it.
    EXPECT_EQ(input.Remaining(), 0u);
}

TEST_F(IrregularPolygon, AcceptLeavesTheOpenPolylineAndEndsDone) {
    input.Click(1.0, 1.0).Click(2.0, 1.0).Click(2.0, 2.0).Accept();
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_EQ(Points().size(), 3u);
    EXPECT_EQ(HDH_IrregPoly(nullptr), 1) << "the tool has no dialog";
}

}  // namespace
