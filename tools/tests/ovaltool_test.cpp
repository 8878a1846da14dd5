// The oval and circle tools: scripted points in, stored ellipses out.
#include "commands/handlers.h"
#include "tools/shapes/shaperecords.h"
#include "tools/tests/shapefixture.h"

namespace {
using namespace shapetest;

// Fixture for HF_DrawOval. A test scripts the points in `input`, calls Run and looks at the stored
// objects and at `oval`, which carries the size from one run to the next.
class OvalTool : public ShapeDocument {
protected:
    short Run() {
        HF_DrawOval(&fs, &oval);
        return fs.status;
    }
    // The last two values are height 1.0 and then width 2.0. Mode 0 draws by dragging; mode 1
    // places an oval of the stored size.
    DrawOvalRecord oval{{}, 0, 1.0, 2.0};
};

class CircleTool : public ShapeDocument {
protected:
    short Run() {
        HF_DrawCircle(&fs, &circle);
        return fs.status;
    }
    // Mode 0 with radius 0.5. The tests set mode 1 for three points, 2 for centre and rim, and 3
    // for a fixed radius.
    DrawCircleRecord circle{{}, 0, 0.5};
};

// rx and ry are half-axes, so an oval 2.0 wide has rx 1.0.
void ExpectOval(const OvalData& o, double cx, double cy, double rx, double ry) {
    EXPECT_NEAR(o.cx, cx, 1e-9);
    EXPECT_NEAR(o.cy, cy, 1e-9);
    EXPECT_NEAR(o.rx, rx, 1e-9);
    EXPECT_NEAR(o.ry, ry, 1e-9);
}

// Without a key the two points are opposite corners in either order. With NV_KEY_CENTRE the first
// point is the centre and the distances to the second are the half-axes: (2, 1.5) to (3, 2.5)
// gives 1 and 1.
TEST_F(OvalTool, DragStoresTheOvalOfTheBoxOrAroundTheCentre) {
    struct Case {
        short mods;
        double x1, y1, x2, y2, cx, cy, rx, ry;
    } cases[] = {
        {0, 1.0, 1.0, 3.0, 2.0, 2.0, 1.5, 1.0, 0.5},
        {0, 3.0, 2.0, 1.0, 1.0, 2.0, 1.5, 1.0, 0.5},
        {NV_KEY_CENTRE, 2.0, 1.5, 3.0, 2.5, 2.0, 1.5, 1.0, 1.0},  // Ctrl at the press: from the centre
    };
    for (const Case& c : cases) {
        // Only expects a single object, so the previous row's oval has to go first.
        db.CleanChain(db.WorkListHead());
        input = NVInputScript();
        input.Click(c.x1, c.y1, c.mods).Drag(c.x2, c.y2);
        ASSERT_EQ(Run(), FS_DONE);
        ExpectOval(Only<OvalData>(), c.cx, c.cy, c.rx, c.ry);
        // A drag also updates the record, with full width and height rather than half-axes.
        EXPECT_NEAR(oval.width, 2 * c.rx, 1e-9);
        EXPECT_NEAR(oval.height, 2 * c.ry, 1e-9);
    }
}

TEST_F(OvalTool, AClickAsksTheSizeAndCentresTheOvalOnIt) {
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_NEAR(Number(d, 100), 2.0, 1e-9) << "the dialog starts at the stored width";
        EXPECT_NEAR(Number(d, 101), 1.0, 1e-9);
        Type(d, 100, "3");
        Type(d, 101, "0.5");
        Ok(d);
    });
    input.Click(1.0, 1.0).Drag(1.0 + 2 * kPixel, 1.0);  // moved 2 pixels: still a click
    ASSERT_EQ(Run(), FS_DONE);
    EXPECT_EQ(dialogs.Opened(), 1);
    // The entered 3 by 0.5 becomes half-axes 1.5 and 0.25 around the pressed point, not around the
    // slightly moved one.
    ExpectOval(Only<OvalData>(), 1.0, 1.0, 1.5, 0.25);
    EXPECT_DOUBLE_EQ(oval.width, 3.0);
    EXPECT_DOUBLE_EQ(oval.height, 0.5);

    db.CleanChain(db.WorkListHead());
    input = NVInputScript();
    input.Click(1.0, 1.0).Drag(1.0 + 4 * kPixel, 1.0 + 4 * kPixel);  // 4 pixels: a drag, no dialog
    ASSERT_EQ(Run(), FS_DONE);
    EXPECT_EQ(dialogs.Opened(), 1);
    // kPixel is 0.01 here, so the box runs from 1.0 to 1.04: centre 1.02, half-axes 0.02. The
    // count of opened dialogs stays at 1 from the first run.
    ExpectOval(Only<OvalData>(), 1.02, 1.02, 0.02, 0.02);
}

// The queued steps serve one run each: the first dialog is cancelled at once, the second after a
// refused width of 0. Both runs still end with FS_DONE, unlike the circle tool, which leaves
// FS_POINT.
TEST_F(OvalTool, ACancelledOrInvalidSizeAfterAClickStoresNothing) {
    NVMessageRecorder messages;
    DialogDriver dialogs;
    dialogs.Then([](HWND d) { Cancel(d); }).Then([&messages](HWND d) {
        // Refused with its message while the dialog stays open; the user gives up.
        Type(d, 100, "0");
        Ok(d);
        EXPECT_EQ(messages.Seen.size(), 1u);
        Cancel(d);
    });
    for (int run = 0; run < 2; ++run) {
        input = NVInputScript();
        input.Click(1.0, 1.0).Drag(1.0, 1.0);
        EXPECT_EQ(Run(), FS_DONE);
    }
    EXPECT_TRUE(Objects().empty());
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 41);
    EXPECT_DOUBLE_EQ(oval.width, 2.0) << "the record keeps its size";
}

// Two units wide is far beyond a click, so no size is asked, but a height of 0 makes no oval and
// must not overwrite the stored height.
TEST_F(OvalTool, AFlatDragStoresNothingAndEndsDone) {
    input.Click(1.0, 1.0).Drag(3.0, 1.0);
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_TRUE(Objects().empty());
    EXPECT_DOUBLE_EQ(oval.height, 1.0);
}

// Ctrl works the other way round from a drag: a plain click is the centre, and with Ctrl it is the
// lower corner. From (0.5, 0.5) a 2 by 1 oval therefore has its centre at (1.5, 1.0).
TEST_F(OvalTool, FixedSizeClickIsTheCentreOrWithCtrlTheLowerCorner) {
    oval.mode = 1;
    input.Click(2.0, 1.5);
    ASSERT_EQ(Run(), FS_DONE);
    input.Click(0.5, 0.5, NV_KEY_CENTRE);
    ASSERT_EQ(Run(), FS_DONE);
    std::vector<OvalData> ovals = All<OvalData>();
    ASSERT_EQ(ovals.size(), 2u);
    ExpectOval(ovals[0], 2.0, 1.5, 1.0, 0.5);
    ExpectOval(ovals[1], 1.5, 1.0, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(oval.width, 2.0);
}

// In both runs the first point is accepted and the second input ends the tool, so a half-finished
// oval must leave nothing behind.
TEST_F(OvalTool, AnInputOtherThanAPointEndsWithThatStatus) {
    input.Click(1.0, 1.0).Cancel();
    EXPECT_EQ(Run(), FS_CANCELLED);
    input.Click(1.0, 1.0).Command(CMD_DRAWRECT);
    EXPECT_EQ(Run(), CMD_DRAWRECT) << "a command chosen meanwhile runs next";
    EXPECT_TRUE(Objects().empty());
}

// The longer side of the drag sets the square, which grows from the first point in the drag's
// direction. From (1, 1) to (3, 1.5) the side is 2, the square spans 1 to 3 both ways, and the
// circle has centre (2, 2) and radius 1.
TEST_F(CircleTool, DragPutsTheCircleInTheSquareFromTheFirstPoint) {
    struct Case {
        short mods;
        double x1, y1, x2, y2, cx, cy, r;
    } cases[] = {
        {0, 1.0, 1.0, 3.0, 1.5, 2.0, 2.0, 1.0},   // wider: grows up from the first point
        {0, 3.0, 2.5, 1.0, 2.0, 2.0, 1.5, 1.0},   // wider, towards smaller x and y
        {0, 1.0, 1.0, 1.5, 2.0, 1.5, 1.5, 0.5},   // taller
        {0, 2.0, 2.0, 1.5, 1.0, 1.5, 1.5, 0.5},   // taller, towards smaller x
        {NV_KEY_CENTRE, 2.0, 1.5, 2.0, 2.5, 2.0, 1.5, 1.0},
    };
    for (const Case& c : cases) {
        db.CleanChain(db.WorkListHead());
        input = NVInputScript();
        input.Click(c.x1, c.y1, c.mods).Drag(c.x2, c.y2);
        ASSERT_EQ(Run(), FS_DONE);
        ExpectOval(Only<OvalData>(), c.cx, c.cy, c.r, c.r);
        EXPECT_NEAR(circle.radius, c.r, 1e-9);
    }
}

// The dialog works in diameters while the record holds a radius: 0.5 is shown as 1.0, and an
// entered 3 is stored as 1.5.
TEST_F(CircleTool, AClickAsksTheDiameterStartingAtTwiceTheRadius) {
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_NEAR(Number(d, 100), 1.0, 1e-9);
        Type(d, 100, "3");
        Ok(d);
    }).Then([](HWND d) { Cancel(d); });
    input.Click(2.0, 1.5).Drag(2.0 + kPixel, 1.5);  // 1 pixel: a click
    ASSERT_EQ(Run(), FS_DONE);
    ExpectOval(Only<OvalData>(), 2.0, 1.5, 1.5, 1.5);
    EXPECT_DOUBLE_EQ(circle.radius, 1.5);

    input.Click(1.0, 1.0).Drag(1.0, 1.0);
    EXPECT_EQ(Run(), FS_POINT) << "a cancelled size leaves the point input's status";
    EXPECT_EQ(Objects().size(), 1u);

    input.Click(1.0, 1.0).Drag(1.0 + 3 * kPixel, 1.0);  // 3 pixels: a drag
    ASSERT_EQ(Run(), FS_DONE);
    // Still two, so the 3-pixel move opened no dialog; its square of 0.03 gives the radius 0.015.
    EXPECT_EQ(dialogs.Opened(), 2);
    EXPECT_NEAR(circle.radius, 0.015, 1e-9);
}

// All three points lie 1.0 from (2, 1.5). The second set lies on the line y = x, which has no
// circle: the tool ends normally, storing nothing and keeping the radius.
TEST_F(CircleTool, ThreePointsMakeTheirCircleUnlessTheyLieOnALine) {
    circle.mode = 1;
    input.Click(1.0, 1.5).Click(2.0, 2.5).Click(3.0, 1.5);
    ASSERT_EQ(Run(), FS_DONE);
    ExpectOval(Only<OvalData>(), 2.0, 1.5, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(circle.radius, 1.0);

    input.Click(0.5, 0.5).Click(1.0, 1.0).Click(2.0, 2.0);
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_EQ(Objects().size(), 1u);
    EXPECT_DOUBLE_EQ(circle.radius, 1.0);
}

TEST_F(CircleTool, CentreAndRimDrawsSeveralCirclesInOneUndoStep) {
    circle.mode = 2;
    size_t steps = db.UndoSteps();
    // After the centre, each rim point or typed radius draws another circle until Accept. The rim
    // click at distance 1.0 gives the first radius.
    input.Click(2.0, 1.5).Click(3.0, 1.5).Readout(0.25).Readout(0.0).Readout(-1.0).Accept();
    ASSERT_EQ(Run(), FS_DONE);
    std::vector<OvalData> circles = All<OvalData>();
    ASSERT_EQ(circles.size(), 2u) << "a zero or negative radius only asks again";
    ExpectOval(circles[0], 2.0, 1.5, 1.0, 1.0);
    ExpectOval(circles[1], 2.0, 1.5, 0.25, 0.25);
    EXPECT_DOUBLE_EQ(circle.radius, 0.25);
    // The run is held together by a mark; it has to be closed again for the circles to count as
    // one undo step.
    EXPECT_EQ(db.MarkDepth(), 0);
    EXPECT_EQ(db.UndoSteps(), steps + 1);
    double px, py;
    GetPreviousPoint(&px, &py);
    // The previous point is the shared centre, not the rim point at 3.0.
    EXPECT_DOUBLE_EQ(px, 2.0);

    input.Click(1.0, 1.0).Click(1.5, 1.0).Cancel();
    EXPECT_EQ(Run(), FS_CANCELLED);
    EXPECT_EQ(db.MarkDepth(), 0) << "an early end closes the mark";
    // Cancelling keeps the circle already drawn: two from the first run and one from this.
    EXPECT_EQ(Objects().size(), 3u);
}

TEST_F(CircleTool, FixedRadiusPlacesTheCircleOrEndsWhenTooSmallToSee) {
    circle.mode = 3;
    input.Click(2.0, 1.5);
    ASSERT_EQ(Run(), FS_DONE);
    ExpectOval(Only<OvalData>(), 2.0, 1.5, 0.5, 0.5);

    circle.radius = 1.5 * kPixel;  // under 2 pixels at this zoom
    input.Click(1.0, 1.0);
    EXPECT_EQ(Run(), FS_CANCELLED);
    // The size is checked before any input is requested, so the scripted click is still waiting.
    EXPECT_EQ(input.Remaining(), 1u) << "no point was asked for";
    EXPECT_EQ(Objects().size(), 1u);
}

}  // namespace
