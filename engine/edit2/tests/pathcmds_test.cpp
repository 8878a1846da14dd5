// The path commands on small paths: the points and sides each leaves, the one undo step that takes it
// back, and the refusals.
#include "engine/edit2/tests/editfixture.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using edittest::EditTest;
using edittest::Take;
using Handler = int (*)(FuncStatus*, void*);
// Serves as the right angles and 45-degree turns of the cases below.
constexpr double kPi = std::numbers::pi;
// Handle length of a cubic curve that stands for a quarter circle of radius 1, that is 4/3 *
// (sqrt(2) - 1). Multiply it by the radius for any other quarter.
constexpr double kArc = 0.5522847498307936;

// A path as the tests compare it: its points, whether it is closed, and how many of its sides are curves.
struct Shape {
    // Corner points only, in path order. Handles are left out, so a test that cares where a
    // curve's handles lie reads the NVEditPath itself.
    std::vector<NVPoint> nodes;
    bool closed = false;
    // A count without positions: two shapes with the same number of curves at different sides
    // compare alike here.
    int curves = 0;
};

// Fixture for commands that read their settings from a record in the drawing. A test stores paths,
// selects them, sets the record, queues input in the script and then calls RunAndUndoable. The
// settings used here are a 16-bit mode at byte 4 and further values from byte 6 on.
class PathCommands : public EditTest {
protected:
    // Stores the path as an object of its own and returns that object's number. All sides keep the
    // default form, which is straight. An open path needs at least one point, since the side count
    // is worked out unsigned as points minus one.
    int32_t Path(std::vector<NVPoint> nodes, bool closed) {
        NVEditPath p;
        p.nodes = std::move(nodes);
        p.closed = closed;
        // A closed path has one side more than an open one, from the last point back to the first:
        // four points give four sides closed and three open.
        p.sides.resize(closed ? p.nodes.size() : p.nodes.size() - 1);
        int32_t e = 0, first = 0;
        EXPECT_EQ(d.db.StoreCompound(0, kFillSolid, &e, &first), 0);
        EXPECT_EQ(NVWriteEditPaths(d.db, e, {p}), 0);
        return e;
    }
    // Reads the object back from the drawing instead of trusting what was passed in, one Shape for
    // each path of the object. An unreadable object fails the test here and is then seen as
    // whatever was read.
    std::vector<Shape> ShapesOf(int32_t e) {
        std::vector<NVEditPath> paths;
        EXPECT_TRUE(NVReadEditPaths(d.db, e, &paths));
        std::vector<Shape> out;
        for (const NVEditPath& p : paths) {
            Shape s{p.nodes, p.closed, 0};
            // Adds a bool, so each curved side counts one.
            for (const NVEditSide& side : p.sides) s.curves += side.curve;
            out.push_back(s);
        }
        return out;
    }
    static void ExpectNodes(const Shape& s, const std::vector<NVPoint>& want, const char* what) {
        // A fatal failure leaves only this helper and the calling test goes on. It has to come
        // before the loop, which indexes both lists by the wanted size.
        ASSERT_EQ(s.nodes.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(s.nodes[i].x, want[i].x, 1e-9) << what << ", point " << i;
            EXPECT_NEAR(s.nodes[i].y, want[i].y, 1e-9) << what << ", point " << i;
        }
    }
public:
    // These setters are public because the side command cases call them through a PathCommands
    // reference from inside a test class derived from it, where protected access is refused.
    void SetMode(short id, int16_t mode) { std::memcpy(static_cast<char*>(d.Record(id)) + 4, &mode, 2); }
    // Copies the bytes instead of writing through a double pointer, since offset 6 is not aligned
    // for a double.
    void SetReal(short id, int at, double v) { std::memcpy(static_cast<char*>(d.Record(id)) + at, &v, 8); }
    void SetWord(short id, int at, int16_t v) { std::memcpy(static_cast<char*>(d.Record(id)) + at, &v, 2); }

protected:
    // Runs the command with the drawing's undo history cleared first; checks that one undo step takes
    // the change back exactly, and leaves the change and the selection as the command left them.
    short RunAndUndoable(Handler h, short id) {
        // Without this the steps left by storing the test path would be counted too, and the check
        // for exactly one step below would fail.
        d.db.FreeUndoMemory();
        before = Take(d.db);
        short st = Run(h, id);
        after = Take(d.db);
        // Has to be read before Undo and Redo, so that what is kept is the selection the command
        // itself left.
        selected = d.db.Selection();
        // A command that changed nothing has no step to test. Callers recognise this case by after
        // == before.
        if (after == before) return st;
        EXPECT_EQ(d.db.UndoSteps(), 1u) << "one undo step";
        EXPECT_EQ(d.db.Undo(), 0);
        EXPECT_TRUE(Take(d.db) == before) << "undo gives the drawing back";
        // Puts the change back, because callers go on to look at the changed path and some run a
        // second command on it.
        EXPECT_EQ(d.db.Redo(), 0);
        // Sets the selection again from the saved list, in the same order, so that nothing Undo or
        // Redo did to it reaches the caller.
        d.db.ResetSelection();
        for (int32_t e : selected) d.db.InsertSelection(e);
        return st;
    }
    // Filled by RunAndUndoable alone. After a plain Run they still hold the drawings of an earlier
    // command.
    edittest::Snapshot before, after;
    std::vector<int32_t> selected;
};

// Runs anticlockwise from the origin, so point 1 is the corner at (2, 0) and side 1 is the right
// edge.
const std::vector<NVPoint> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST_F(PathCommands, WithoutAPathSelectedTheySaySoAndChangeNothing) {
    struct Case {
        const char* name;
        Handler handler;
        short id;
    } cases[] = {
        {"round corner", HF_RoundCorner, CMD_ROUNDCORNER}, {"smoothen", HF_Smoothen, CMD_SMOOTHEN},
        {"align points", HF_AlignPoints, CMD_ALIGNPOINTS}, {"apply length", HF_ApplyLength, CMD_APPLYLENGTH},
        {"apply angle", HF_ApplyAngle, CMD_APPLYANGLE},    {"join points", HF_JoinPoints, CMD_JOINPOINTS},
        {"make arc", HF_MakeArc, CMD_MAKEARC},             {"horizontal align", HF_HorizontalAlign, CMD_HORIZONTALALIGN},
        {"vertical align", HF_VerticalAlign, CMD_VERTICALALIGN},
    };
    int32_t oval = d.Oval(1, 1, 0.5, 0.5);
    // A path is in the drawing but not selected, so a command that looked beyond the selection
    // would find one and fail the test.
    Path(kSquare, true);
    for (bool anything : {false, true}) {
        Select({});
        if (anything) Select({oval});  // an object that is no path
        for (const Case& c : cases) {
            messages.Seen.clear();
            // Bait: a command that asked for a point before checking the selection would use this
            // click up, and the count of remaining inputs would drop from 1 to 0.
            script.Click(2, 0);
            edittest::Snapshot was = Take(d.db);
            EXPECT_EQ(Run(c.handler, c.id), FS_CANCELLED) << c.name;
            ASSERT_EQ(messages.Seen.size(), 1u) << c.name;
            EXPECT_EQ(messages.Seen[0].number, IDS_PATH_SELECT_PATHS) << c.name;
            EXPECT_TRUE(Take(d.db) == was) << c.name;
            EXPECT_EQ(script.Remaining(), 1u) << c.name << ": it waited for no point";
            // Throws the unused click away, so that the next command starts with a single click of
            // its own.
            script = NVInputScript{};
            NVInstallInputScript(&script);
        }
    }
}

TEST_F(PathCommands, RoundCornerRoundsTheCornerClickedOrDraggedOrAllOfThem) {
    int32_t square = Path(kSquare, true);
    Select({square});
    // Handle length for a corner of radius 0.5, about 0.276.
    const double h = kArc * 0.5;

    // Mode 1 takes the radius from the record at byte 6. Mode 0, further down, takes it from the
    // drag.
    SetMode(CMD_ROUNDCORNER, 1);
    SetReal(CMD_ROUNDCORNER, 6, 0.5);
    script.Click(2.02, 0.01);  // near enough to the corner
    EXPECT_EQ(RunAndUndoable(HF_RoundCorner, CMD_ROUNDCORNER), FS_DONE);
    std::vector<Shape> s = ShapesOf(square);
    ASSERT_EQ(s.size(), 1u);
    // The corner (2, 0) gives way to two points, each 0.5 from it along its sides, with the curve
    // between them.
    ExpectNodes(s[0], {{0, 0}, {1.5, 0}, {2, 0.5}, {2, 2}, {0, 2}}, "one corner");
    EXPECT_EQ(s[0].curves, 1);
    std::vector<NVEditPath> paths;
    NVReadEditPaths(d.db, square, &paths);
    // Side 1 is the new curve from (1.5, 0) to (2, 0.5). Its handles point at the old corner: c1.x
    // is about 1.776 and c2.y about 0.224.
    EXPECT_NEAR(paths[0].sides[1].c1.x, 1.5 + h, 1e-12);
    EXPECT_NEAR(paths[0].sides[1].c2.y, 0.5 - h, 1e-12);
    EXPECT_EQ(selected, (std::vector<int32_t>{square})) << "the path stays selected";

    // Enter: every corner left, and the command ends.
    script.Accept();
    // FS_CANCELLED means here that the command is over, not that nothing was done. The change
    // still has to be one undo step.
    EXPECT_EQ(RunAndUndoable(HF_RoundCorner, CMD_ROUNDCORNER), FS_CANCELLED);
    s = ShapesOf(square);
    // Three sharp corners were left and each becomes two points: 2 + 3 * 2 = 8. The two ends of
    // the first curve are not rounded again.
    EXPECT_EQ(s[0].nodes.size(), 8u);
    EXPECT_EQ(s[0].curves, 4);

    // Dragged from a corner: the distance is the radius; a radius larger than half the sides is cut down.
    int32_t other = Path({{3, 0}, {5, 0}, {5, 2}}, false);
    Select({other});
    SetMode(CMD_ROUNDCORNER, 0);
    // The drag is 0.3 across and 0.4 up, so the radius is 0.5.
    script.Click(5, 0).Drag(5.3, 0.4);
    EXPECT_EQ(RunAndUndoable(HF_RoundCorner, CMD_ROUNDCORNER), FS_DONE);
    ExpectNodes(ShapesOf(other)[0], {{3, 0}, {4.5, 0}, {5, 0.5}, {5, 2}}, "dragged");
    SetMode(CMD_ROUNDCORNER, 1);
    SetReal(CMD_ROUNDCORNER, 6, 5.0);
    script.Click(5, 2);  // an end: no corner, nothing happens
    // A click that finds no corner still gives FS_DONE, unlike the refusals, which give
    // FS_CANCELLED.
    EXPECT_EQ(RunAndUndoable(HF_RoundCorner, CMD_ROUNDCORNER), FS_DONE);
    EXPECT_TRUE(after == before);

    int32_t small = Path({{0, 3}, {1, 3}, {1, 4}}, false);
    Select({small});
    // The size is still 5.0 from the step before. Both sides are 1 long, so the radius comes down
    // to 0.5.
    script.Click(1, 3);
    EXPECT_EQ(RunAndUndoable(HF_RoundCorner, CMD_ROUNDCORNER), FS_DONE);
    ExpectNodes(ShapesOf(small)[0], {{0, 3}, {0.5, 3}, {1, 3.5}, {1, 4}}, "at most half of each side");

    // No size set for the fixed size.
    SetReal(CMD_ROUNDCORNER, 6, 0.0);
    messages.Seen.clear();
    script.Click(1, 3);
    EXPECT_EQ(Run(HF_RoundCorner, CMD_ROUNDCORNER), FS_CANCELLED);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 41);
}

TEST_F(PathCommands, SmoothenLinesUpTheHandlesAtThePoint) {
    int32_t e = Path({{0, 0}, {1, 1}, {2, 0}}, false);
    Select({e});
    // A third of the length of either side, about 0.471. Both sides run sqrt(2) long, so both
    // kinds are expected to give the same handles.
    const double third = std::sqrt(2.0) / 3;
    struct Case {
        int16_t kind;
        double inX, outX;  // where the handles end up, both at the point's height
    } cases[] = {{NV_SMOOTH_NODE, 1 - third, 1 + third}, {NV_SYMMETRIC_NODE, 1 - third, 1 + third}};
    for (const Case& c : cases) {
        SetMode(CMD_SMOOTHEN, c.kind);
        script.Click(1, 1);
        EXPECT_EQ(RunAndUndoable(HF_Smoothen, CMD_SMOOTHEN), FS_DONE);
        std::vector<NVEditPath> p;
        NVReadEditPaths(d.db, e, &p);
        EXPECT_NEAR(p[0].sides[0].c2.x, c.inX, 1e-12);
        EXPECT_NEAR(p[0].sides[0].c2.y, 1.0, 1e-12);
        EXPECT_NEAR(p[0].sides[1].c1.x, c.outX, 1e-12);
        EXPECT_NEAR(p[0].sides[1].c1.y, 1.0, 1e-12);
        // Takes the step back, so the next kind starts from straight sides again. The last pass
        // leaves the path straight for the tangent case at the end.
        ASSERT_EQ(d.db.Undo(), 0);
        Select({e});
    }
    // Symmetric: the longer handle gives way to the average.
    int32_t curved = Path({{0, 3}, {1, 3}, {3, 3}}, false);
    std::vector<NVEditPath> p;
    NVReadEditPaths(d.db, curved, &p);
    p[0].sides[1] = NVEditSide{true, {1, 4}, {3, 4}};  // out of the point straight up, 1 long
    p[0].sides[0] = NVEditSide{true, {0, 3}, {0.7, 3}};  // into it from the left, 0.3 long
    NVWriteEditPaths(d.db, curved, p);
    Select({curved});
    SetMode(CMD_SMOOTHEN, NV_SYMMETRIC_NODE);
    script.Click(1, 3);
    EXPECT_EQ(RunAndUndoable(HF_Smoothen, CMD_SMOOTHEN), FS_DONE);
    NVReadEditPaths(d.db, curved, &p);
    double in = std::hypot(p[0].sides[0].c2.x - 1, p[0].sides[0].c2.y - 3);
    double out = std::hypot(p[0].sides[1].c1.x - 1, p[0].sides[1].c1.y - 3);
    // The average of the two handle lengths: (0.3 + 1) / 2 = 0.65.
    EXPECT_NEAR(in, 0.65, 1e-12);
    EXPECT_NEAR(out, 0.65, 1e-12);

    // Tangent between two straight sides: nothing to line up, and the user is told.
    Select({e});
    SetMode(CMD_SMOOTHEN, NV_TANGENT_NODE);
    script.Click(1, 1);
    EXPECT_EQ(RunAndUndoable(HF_Smoothen, CMD_SMOOTHEN), FS_DONE);
    EXPECT_TRUE(after == before);
    ASSERT_FALSE(messages.Seen.empty());
    EXPECT_EQ(messages.Seen.back().number, IDS_PATH_NO_CURVE);
}

TEST_F(PathCommands, AlignPointsPutsThePointsInTheBoxOnOneLine) {
    // The box used below holds the last three points and leaves out (0, 0), which therefore stays
    // put in every case. Their middle is (2, 1), at the same height as the first of them, so the
    // first two cases expect the same points.
    const std::vector<NVPoint> zigzag = {{0, 0}, {1, 1}, {2, 0.5}, {3, 1.5}};
    struct Case {
        const char* name;
        int16_t mode, keepFirst;
        double angle;
        // At 45 degrees a point moves squarely onto the line: (2, 0.5) is (1, -0.5) from (1, 1),
        // half the sum is 0.25, which gives (1.25, 1.25).
        std::vector<NVPoint> want;
    } cases[] = {
        {"level with the first", 0, 1, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {"level with their middle", 0, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {"upright through their middle", 1, 0, 0, {{0, 0}, {2, 1}, {2, 0.5}, {2, 1.5}}},
        {"at 45 degrees through the first", 2, 1, kPi / 4, {{0, 0}, {1, 1}, {1.25, 1.25}, {2.25, 2.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier paths stay in the drawing at the same place. Selecting the new one alone keeps
        // them out of the command.
        int32_t e = Path(zigzag, false);
        Select({e});
        SetMode(CMD_ALIGNPOINTS, c.mode);
        SetWord(CMD_ALIGNPOINTS, 6, c.keepFirst);
        SetReal(CMD_ALIGNPOINTS, 8, c.angle);
        script.Click(0.9, 0.4).Drag(3.1, 1.6);
        EXPECT_EQ(RunAndUndoable(HF_AlignPoints, CMD_ALIGNPOINTS), FS_DONE);
        ExpectNodes(ShapesOf(e)[0], c.want, c.name);
    }
    messages.Seen.clear();
    script.Click(-0.1, -0.1).Drag(0.1, 0.1);  // one point only
    EXPECT_EQ(RunAndUndoable(HF_AlignPoints, CMD_ALIGNPOINTS), FS_DONE);
    EXPECT_TRUE(after == before);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, IDS_PATH_ENCLOSE_TWO);
}

TEST_F(PathCommands, TheSideCommandsChangeTheSideClicked) {
    struct Case {
        const char* name;
        Handler handler;
        short id;
        // Fills the command's record just before the case runs. The fixture is passed in because
        // the case table is built before any case is run.
        std::function<void(PathCommands&)> record;
        std::vector<NVPoint> want;
    };
    auto mode = [](short id, int16_t m, double v) {
        // Captures by value, since the function returned here outlives the arguments of the call
        // that made it.
        return [=](PathCommands& t) {
            t.SetMode(id, m);
            t.SetReal(id, 6, v);
        };
    };
    auto align = [](short id, int16_t m) {
        return [=](PathCommands& t) {
            t.SetMode(id, m);
            t.SetWord(id, 6, 0);
        };
    };
    // The first side is 2 long, so turned by 45 degrees it ends at (sqrt(2), sqrt(2)).
    const double r2 = std::sqrt(2.0);
    // The side not clicked follows only through the point it shares. Length 3 about the middle (1,
    // 0) reaches 1.5 each way, from -0.5 to 2.5. Levelling the upright second side brings its two
    // points together, and both are kept.
    const Case cases[] = {
        {"length from the first point", HF_ApplyLength, CMD_APPLYLENGTH, mode(CMD_APPLYLENGTH, 0, 3.0),
         {{0, 0}, {3, 0}, {2, 1}}},
        {"length from the middle", HF_ApplyLength, CMD_APPLYLENGTH, mode(CMD_APPLYLENGTH, 1, 3.0),
         {{-0.5, 0}, {2.5, 0}, {2, 1}}},
        {"angle of its own", HF_ApplyAngle, CMD_APPLYANGLE, mode(CMD_APPLYANGLE, 0, kPi / 2), {{0, 0}, {0, 2}, {2, 1}}},
        {"turned by the angle", HF_ApplyAngle, CMD_APPLYANGLE, mode(CMD_APPLYANGLE, 1, kPi / 4),
         {{0, 0}, {r2, r2}, {2, 1}}},
        {"level with the first point", HF_HorizontalAlign, CMD_HORIZONTALALIGN, align(CMD_HORIZONTALALIGN, 0),
         {{0, 0}, {2, 0}, {2, 0}}},
        {"level at the middle", HF_HorizontalAlign, CMD_HORIZONTALALIGN, align(CMD_HORIZONTALALIGN, 1),
         {{0, 0}, {2, 0.5}, {2, 0.5}}},
        {"upright at the first point", HF_VerticalAlign, CMD_VERTICALALIGN, align(CMD_VERTICALALIGN, 0),
         {{0, 0}, {0, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t e = Path({{0, 0}, {2, 0}, {2, 1}}, false);
        Select({e});
        c.record(*this);
        // Levelling clicks the second side; the others the first.
        bool second = c.handler == HF_HorizontalAlign;
        script.Click(second ? 2.01 : 1.0, second ? 0.6 : 0.01);
        EXPECT_EQ(RunAndUndoable(c.handler, c.id), FS_DONE);
        ExpectNodes(ShapesOf(e)[0], c.want, c.name);
        // The next case stores the same path in the same place, so this one is cleared away first.
        d.db.Delete(e);
    }
    // A length of none is refused before anything is waited for.
    int32_t e = Path({{0, 0}, {2, 0}}, false);
    Select({e});
    SetReal(CMD_APPLYLENGTH, 6, 0.0);
    messages.Seen.clear();
    // No input is queued, so the refusal has to come from the record alone.
    EXPECT_EQ(Run(HF_ApplyLength, CMD_APPLYLENGTH), FS_CANCELLED);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 41);
    // A click on no side, and Escape, change nothing.
    SetReal(CMD_APPLYLENGTH, 6, 1.0);
    script.Click(3, 2.5);
    EXPECT_EQ(RunAndUndoable(HF_ApplyLength, CMD_APPLYLENGTH), FS_DONE);
    EXPECT_TRUE(after == before);
    script.Cancel();
    EXPECT_EQ(RunAndUndoable(HF_ApplyLength, CMD_APPLYLENGTH), FS_CANCELLED);
    EXPECT_TRUE(after == before);
}

TEST_F(PathCommands, MakeArcBendsTheSideThroughThePointOrByTheHeight) {
    int32_t e = Path({{0, 0}, {2, 0}}, false);
    Select({e});
    SetMode(CMD_MAKEARC, 0);
    // Both ends and (1, 1) lie on the circle about (1, 0) with radius 1, so the side becomes its
    // upper half, split at the top.
    script.Click(1, 0).Drag(1, 1);
    EXPECT_EQ(RunAndUndoable(HF_MakeArc, CMD_MAKEARC), FS_DONE);
    Shape s = ShapesOf(e)[0];
    ExpectNodes(s, {{0, 0}, {1, 1}, {2, 0}}, "a half circle in two quarters");
    EXPECT_EQ(s.curves, 2);

    int32_t f = Path({{0, 2}, {2, 2}}, false);
    Select({f});
    SetMode(CMD_MAKEARC, 1);
    SetReal(CMD_MAKEARC, 6, 0.5);
    script.Click(1, 1.99);  // just below the side: it bulges down
    EXPECT_EQ(RunAndUndoable(HF_MakeArc, CMD_MAKEARC), FS_DONE);
    std::vector<NVEditPath> p;
    NVReadEditPaths(d.db, f, &p);
    NVOutline o{NVEditPathToOutline(p[0])};
    NVExtent x = OutlineExtent(o);
    // Ends 2 apart and a height of 0.5 give a radius of (1 + 0.25) / 1 = 1.25 and a lowest point
    // at 1.5. The tolerance is wider here because this value lies on the curve, while the two
    // below are end points.
    EXPECT_NEAR(x.ymin, 1.5, 1e-3) << "half an inch down";
    EXPECT_NEAR(x.ymax, 2.0, 1e-12);
    EXPECT_NEAR(x.xmin, 0.0, 1e-12);
}

TEST_F(PathCommands, JoinPointsJoinsTheEndsClickedOrAllThatAreNearEnough) {
    int32_t a = Path({{0, 0}, {1, 0}}, false), b = Path({{1.2, 0}, {2, 0}}, false);
    Select({a, b});
    SetMode(CMD_JOINPOINTS, 1);  // meet in the middle
    script.Click(1, 0).Click(1.2, 0);
    EXPECT_EQ(RunAndUndoable(HF_JoinPoints, CMD_JOINPOINTS), FS_DONE);
    // The first path takes in the second, whose object is gone. This has to be checked before more
    // paths are stored, as it lists the whole drawing.
    ASSERT_EQ(d.Objects(), (std::vector<int32_t>{a}));
    ExpectNodes(ShapesOf(a)[0], {{0, 0}, {1.1, 0}, {2, 0}}, "one path");
    EXPECT_EQ(selected, (std::vector<int32_t>{a}));

    // A path's own two ends close it; the first point clicked moves onto the second.
    int32_t t = Path({{0, 1}, {1, 1}, {1, 2}, {0.05, 1.02}}, false);
    Select({t});
    SetMode(CMD_JOINPOINTS, 0);
    script.Click(0.05, 1.02).Click(0, 1);
    EXPECT_EQ(RunAndUndoable(HF_JoinPoints, CMD_JOINPOINTS), FS_DONE);
    Shape s = ShapesOf(t)[0];
    EXPECT_TRUE(s.closed);
    // Four points become three: the clicked end lands on (0, 1) and the double point is dropped.
    ExpectNodes(s, {{0, 1}, {1, 1}, {1, 2}}, "closed");

    // Within a distance: every pair near enough, at once; too far, the user is told.
    int32_t c = Path({{0, 3}, {1, 3}}, false), e = Path({{1.2, 3}, {2, 3.5}}, false);
    Select({c, e});
    // Mode 2 waits for no clicks, so nothing is queued. The gap between (1, 3) and (1.2, 3) is
    // 0.2: a distance of 0.1 misses it and 0.3 takes it.
    SetMode(CMD_JOINPOINTS, 2);
    SetReal(CMD_JOINPOINTS, 6, 0.1);
    messages.Seen.clear();
    EXPECT_EQ(RunAndUndoable(HF_JoinPoints, CMD_JOINPOINTS), FS_CANCELLED);
    EXPECT_TRUE(after == before);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, IDS_PATH_NO_ENDS);
    SetReal(CMD_JOINPOINTS, 6, 0.3);
    // FS_CANCELLED again, this time with a join made, so the result alone does not tell whether
    // anything changed.
    EXPECT_EQ(RunAndUndoable(HF_JoinPoints, CMD_JOINPOINTS), FS_CANCELLED);
    ExpectNodes(ShapesOf(c)[0], {{0, 3}, {1.1, 3}, {2, 3.5}}, "joined within the distance");
    // Accepts either form of removal: the object is no longer live, or it is live but belongs to
    // no owner.
    EXPECT_FALSE(d.db.IsLive(e) && d.db.OwnerHead(e));
}

}  // namespace
