// The editing commands on a small drawing: what each leaves in the entity list, after undo and after
// redo, and how each comes back from the point input.
#include "engine/edit2/tests/editfixture.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <functional>
#include <string>

namespace {

using edittest::Document;
using edittest::EditTest;
using edittest::Take;

using Handler = int (*)(FuncStatus*, void*);

// The drawing of every test: two circles and a box between them, in drawing order.
struct Three {
    int32_t left, box, right;
};
// Draws the three and forgets the undo steps of doing so, so that a test counts its own command's
// steps. The ovals take a centre and radii, the box a centre and half its sides; the expected
// numbers below all follow from these extents.
Three Draw(Document& d) {
    Three t;
    t.left = d.Oval(1, 1, 0.5, 0.5);   // 0.5 .. 1.5
    t.box = d.Box(3, 1, 0.5, 0.25);    // 2.5 .. 3.5, 0.75 .. 1.25
    t.right = d.Oval(6, 2, 0.5, 0.5);  // 5.5 .. 6.5, 1.5 .. 2.5
    d.db.FreeUndoMemory();
    return t;
}

// Writes the 16-bit kind at byte 4 of what it is given. The rotate tests pass the record's address
// plus 20, which puts their kind at byte 24. Copying the bytes asks for no alignment.
void SetKind(void* record, int16_t kind) { std::memcpy(static_cast<char*>(record) + 4, &kind, 2); }

// The members one level down, in chain order: the objects of a group, the subpaths of a path or
// the segments of a subpath.
std::vector<int32_t> Members(const Document& d, int32_t e) { return d.db.ChainMembers(d.db.Entry(e).ownChain); }

// One row for a command that finishes without waiting for a point. The test runs setUp, the
// handler with the record of id, then check, and compares the drawing before and after through
// undo and redo.
struct AtOnce {
    const char* name;
    Handler handler;
    short id;
    std::function<void(Document&, const Three&)> setUp;  // records and selection (all three when none)
    // Reads the drawing without changing it, since the snapshot for redo is taken after it. An
    // ASSERT in it ends the check, not the test.
    std::function<void(Document&, const Three&)> check;
};

const AtOnce kAtOnce[] = {
    {"group", HF_Group, CMD_GROUP, nullptr,
     [](Document& d, const Three& t) {
         std::vector<int32_t> top = d.Objects();
         ASSERT_EQ(top.size(), 1u);
         EXPECT_EQ(d.db.Entry(top[0]).type, kEntGroup);
         // The members keep their drawing order inside the group, and the group takes their place
         // in the selection.
         EXPECT_EQ(Members(d, top[0]), (std::vector<int32_t>{t.left, t.box, t.right}));
         EXPECT_EQ(d.db.Selection(), top);
         EXPECT_EQ(d.env.selectionCount, 1u);
     }},
    {"ungroup", HF_UnGroup, CMD_UNGROUP,
     [](Document& d, const Three& t) {
         // The setup groups two objects and frees that step, which would otherwise be counted with
         // the command's own.
         int32_t g = 0;
         d.db.GroupEntities({t.box, t.right}, &g);
         d.db.FreeUndoMemory();
         // An object that is no group is selected too: ungrouping must leave it alone and keep it
         // selected, which gives 3 selected objects with the two that are set free.
         d.db.InsertSelection(t.left);
         d.db.InsertSelection(g);
     },
     [](Document& d, const Three& t) {
         EXPECT_EQ(d.Objects(), (std::vector<int32_t>{t.left, t.box, t.right}));
         EXPECT_EQ(d.db.SelectionCount(), 3u);
     }},
    {"bring to front", HF_BringToFront, CMD_BRINGTOFRONT, [](Document& d, const Three& t) { d.db.InsertSelection(t.left); },
     [](Document& d, const Three& t) { EXPECT_EQ(d.Objects(), (std::vector<int32_t>{t.box, t.right, t.left})); }},
    {"send to back", HF_SendToBack, CMD_SENDTOBACK, [](Document& d, const Three& t) { d.db.InsertSelection(t.right); },
     [](Document& d, const Three& t) { EXPECT_EQ(d.Objects(), (std::vector<int32_t>{t.right, t.left, t.box})); }},
    {"bring forward", HF_BringForward, CMD_BRINGFORWARD,
     [](Document& d, const Three& t) { d.db.InsertSelection(t.left), d.db.InsertSelection(t.box); },
     [](Document& d, const Three& t) { EXPECT_EQ(d.Objects(), (std::vector<int32_t>{t.right, t.left, t.box})); }},
    {"send backward", HF_SendBackward, CMD_SENDBACKWARD,
     [](Document& d, const Three& t) { d.db.InsertSelection(t.box), d.db.InsertSelection(t.right); },
     [](Document& d, const Three& t) { EXPECT_EQ(d.Objects(), (std::vector<int32_t>{t.box, t.right, t.left})); }},
    {"delete", HF_Clear, CMD_CLEAR, [](Document& d, const Three& t) { d.db.InsertSelection(t.box); },
     [](Document& d, const Three& t) {
         EXPECT_EQ(d.Objects(), (std::vector<int32_t>{t.left, t.right}));
         EXPECT_EQ(d.env.selectionCount, 0u);
     }},
    {"duplicate", HF_Duplicate, CMD_DUPLICATE,
     [](Document& d, const Three& t) {
         NVWriteDuplicate(d.Record(CMD_DUPLICATE), {1.0, 0.5});
         d.db.InsertSelection(t.left);
     },
     [](Document& d, const Three& t) {
         std::vector<int32_t> now = d.Objects();
         ASSERT_EQ(now.size(), 4u);
         // The copy is drawn last and becomes the selection, so a second duplicate would start
         // from it. It is moved by the record's offset: xmin 0.5 + 1.0 = 1.5, ymin 0.5 + 0.5 =
         // 1.0.
         EXPECT_EQ(d.db.Selection(), (std::vector<int32_t>{now[3]}));
         EXPECT_DOUBLE_EQ(d.Extent(now[3]).xmin, 1.5);
         EXPECT_DOUBLE_EQ(d.Extent(now[3]).ymin, 1.0);
         EXPECT_DOUBLE_EQ(d.Extent(t.left).xmin, 0.5);
     }},
    {"step and repeat", HF_StepRepeat, CMD_STEPREPEAT,
     [](Document& d, const Three& t) {
         NVWriteStepRepeat(d.Record(CMD_STEPREPEAT), {2, 0.0, 1.0});
         d.db.InsertSelection(t.box);
     },
     [](Document& d, const Three&) {
         std::vector<int32_t> now = d.Objects();
         ASSERT_EQ(now.size(), 5u);
         // The offsets add up from copy to copy: the box's lower edge at 0.75 gives 1.75 and then
         // 2.75. Both copies end up selected, the original does not.
         EXPECT_DOUBLE_EQ(d.Extent(now[3]).ymin, 1.75);
         EXPECT_DOUBLE_EQ(d.Extent(now[4]).ymin, 2.75);
         EXPECT_EQ(d.db.SelectionCount(), 2u);
     }},
    {"move", HF_Move, CMD_MOVE, [](Document& d, const Three&) { NVWriteMove(d.Record(CMD_MOVE), {1.0, -0.5}); },
     [](Document& d, const Three& t) {
         // The record's offset is added to all three: 0.5 + 1.0 = 1.5 for the left circle, 1.5 -
         // 0.5 = 1.0 for the right one.
         EXPECT_DOUBLE_EQ(d.Extent(t.left).xmin, 1.5);
         EXPECT_DOUBLE_EQ(d.Extent(t.right).ymin, 1.0);
     }},
    {"mirror horizontally", HF_MirrorHoriz, CMD_MIRRORHORIZ, nullptr,
     [](Document& d, const Three& t) {  // about x = 3.5
         // The axis is the middle of the whole selection, (0.5 + 6.5) / 2 = 3.5, not of each
         // object. The left circle's right edge at 1.5 becomes 7 - 1.5 = 5.5, its new left edge;
         // heights stay as they were.
         EXPECT_DOUBLE_EQ(d.Extent(t.left).xmin, 5.5);
         EXPECT_DOUBLE_EQ(d.Extent(t.box).xmin, 3.5);
         EXPECT_DOUBLE_EQ(d.Extent(t.right).xmin, 0.5);
         EXPECT_DOUBLE_EQ(d.Extent(t.right).ymin, 1.5);
     }},
    {"mirror a copy vertically", HF_MirrorVert, CMD_MIRRORVERT,
     [](Document& d, const Three&) { NVWriteMirror(d.Record(CMD_MIRRORVERT), {NV_MIRROR_SELECTION, true}); },
     [](Document& d, const Three& t) {  // about y = 1.5
         std::vector<int32_t> now = d.Objects();
         ASSERT_EQ(now.size(), 6u);
         // The originals stay and three copies follow in the same order, so now[3] is the left
         // circle's and now[5] the right one's. The latter spans 1.5 to 2.5 and is mirrored to 0.5
         // to 1.5.
         EXPECT_DOUBLE_EQ(d.Extent(t.right).ymin, 1.5);
         EXPECT_DOUBLE_EQ(d.Extent(now[5]).ymin, 0.5);
         EXPECT_DOUBLE_EQ(d.Extent(now[3]).ymin, 1.5);
         EXPECT_EQ(d.db.SelectionCount(), 3u);
         EXPECT_FALSE(d.db.IsSelected(t.left));
     }},
    {"rotate by angle, each about its centre", HF_Rotate, CMD_ROTATE_ANGLE,
     [](Document& d, const Three& t) {
         // The record takes the angle in radians, a quarter turn here, while the box stores
         // degrees and must show 90.
         NVWriteRotate(d.Record(CMD_ROTATE_ANGLE), {std::acos(-1.0) / 2, true});
         SetKind(static_cast<char*>(d.Record(CMD_ROTATE_ANGLE)) + 20, 3);
         d.db.InsertSelection(t.box);
     },
     [](Document& d, const Three& t) {
         const BoxData& b = std::get<BoxData>(*d.db.Data(t.box));
         EXPECT_DOUBLE_EQ(b.angle, 90);
         EXPECT_DOUBLE_EQ(b.cx, 3);
         // After the quarter turn half the height, 0.25, lies along x: 3 - 0.25 = 2.75. The sine
         // and cosine round, hence the tolerance.
         EXPECT_NEAR(d.Extent(t.box).xmin, 2.75, 1e-12);
     }},
    {"align left edges", HF_Align, CMD_ALIGN_LEFT, [](Document& d, const Three&) { SetKind(d.Record(CMD_ALIGN_LEFT), 1); },
     [](Document& d, const Three& t) {
         // The leftmost edge of the selection, 0.5, is the line the others move to. The right
         // circle's height shows that y is not touched.
         for (int32_t e : {t.left, t.box, t.right}) EXPECT_DOUBLE_EQ(d.Extent(e).xmin, 0.5);
         EXPECT_DOUBLE_EQ(d.Extent(t.right).ymin, 1.5);
     }},
    {"align centres on a horizontal line", HF_Align, CMD_ALIGN_VCENTRES, [](Document& d, const Three&) { SetKind(d.Record(CMD_ALIGN_VCENTRES), 6); },
     [](Document& d, const Three& t) {
         // The line runs through the middle of the selection's extent, (0.5 + 2.5) / 2 = 1.5, and
         // not through the mean of the centres, which would lie lower. The x of the box stays.
         for (int32_t e : {t.left, t.box, t.right}) EXPECT_DOUBLE_EQ(NVExtentCentre(d.Extent(e)).y, 1.5);
         EXPECT_DOUBLE_EQ(d.Extent(t.box).xmin, 2.5);
     }},
    {"centre on the page", HF_Align, CMD_ALIGN_PAGE, [](Document& d, const Three&) { SetKind(d.Record(CMD_ALIGN_PAGE), 8); },
     [](Document& d, const Three& t) {  // the selection (0.5 .. 6.5, 0.5 .. 2.5) goes to the page's centre 4, 3
         // The selection moves as a whole, its centre from 3.5, 1.5 to 4, 3. The offset 0.5, 1.5
         // takes the left edge to 1.0 and the top edge from 2.5 to 4.0.
         EXPECT_DOUBLE_EQ(d.Extent(t.left).xmin, 1.0);
         EXPECT_DOUBLE_EQ(d.Extent(t.right).ymax, 4.0);
     }},
    {"align one object with the page", HF_Align, CMD_ALIGN_TOP,
     [](Document& d, const Three& t) { SetKind(d.Record(CMD_ALIGN_TOP), 3), d.db.InsertSelection(t.box); },
     [](Document& d, const Three& t) { EXPECT_DOUBLE_EQ(d.Extent(t.box).ymax, 6.0); }},
    {"space horizontally", HF_Spacing, CMD_SPACING_HORZ, [](Document& d, const Three&) { SetKind(d.Record(CMD_SPACING_HORZ), 1); },
     [](Document& d, const Three& t) {  // gaps of 1.5 between the three
         // The outer two stay. Of the 6 units between their outer edges the objects take 3, so two
         // gaps of 1.5 remain and the box starts at 1.5 + 1.5 = 3.0.
         EXPECT_DOUBLE_EQ(d.Extent(t.box).xmin, 3.0);
         EXPECT_DOUBLE_EQ(d.Extent(t.left).xmin, 0.5);
         EXPECT_DOUBLE_EQ(d.Extent(t.right).xmin, 5.5);
     }},
};

// Runs the rows one after another, each on a document of its own, so that no row sees the objects,
// records or undo steps of another.
TEST(EditCommands, EachChangesTheDrawingInOneUndoStepThatUndoesAndRedoesExactly) {
    for (const AtOnce& c : kAtOnce) {
        SCOPED_TRACE(c.name);
        Document d;
        d.MakeCurrent();
        NVMessageRecorder messages;
        Three t = Draw(d);
        if (c.setUp) c.setUp(d, t);
        // Has to come before the snapshot, so that the selection the command starts from is in
        // place when it is taken.
        if (d.db.SelectionCount() == 0)
            for (int32_t e : {t.left, t.box, t.right}) d.db.InsertSelection(e);
        const edittest::Snapshot before = Take(d.db);

        // The status starts as cancelled, so FS_DONE below must have been set by the handler.
        FuncStatus fs{FS_CANCELLED, 0, 0, 0};
        c.handler(&fs, d.Record(c.id));
        EXPECT_EQ(fs.status, FS_DONE);
        EXPECT_TRUE(messages.Seen.empty());
        // No undo step may be left open, or the next command's changes would be joined to this
        // one's.
        EXPECT_EQ(d.db.MarkDepth(), 0);
        EXPECT_EQ(d.db.UndoSteps(), 1u);
        EXPECT_EQ(d.env.modified, 1);
        c.check(d, t);
        const edittest::Snapshot after = Take(d.db);

        // Undo and Redo give 0 on success. The comparison with both snapshots also finds a change
        // that the command made outside its undo step.
        ASSERT_EQ(d.db.Undo(), 0);
        EXPECT_TRUE(Take(d.db) == before);
        ASSERT_EQ(d.db.Redo(), 0);
        EXPECT_TRUE(Take(d.db) == after);
    }
    // The last row's document is gone by now, so the globals that tell the current document are
    // cleared for the tests that follow.
    _gLocalEnv = &nullLocalEnv;
    NVSetCurrentScreens(nullptr, nullptr);
    NVSetCurrentDrawing(nullptr);
}

// The refusals share one pattern: a cancelled status, exactly one message, and a drawing without a
// change or an undo step. Spacing needs three objects because with two there is one gap and
// nothing in between to move; undo and redo are refused because Draw leaves no steps.
TEST_F(EditTest, CommandsThatNeedASelectionSaySoAndChangeNothing) {
    Three t = Draw(d);
    struct Case {
        Handler handler;
        short id;
        std::vector<int32_t> selected;
        int message;
    } cases[] = {
        {HF_Clear, CMD_CLEAR, {}, IDS_EDIT_SELECT_FIRST},       {HF_Duplicate, CMD_DUPLICATE, {}, IDS_EDIT_SELECT_FIRST},
        {HF_StepRepeat, CMD_STEPREPEAT, {}, IDS_EDIT_SELECT_FIRST},  {HF_Rotate, CMD_ROTATE, {}, IDS_EDIT_SELECT_FIRST},
        {HF_Move, CMD_MOVE, {}, IDS_EDIT_SELECT_FIRST},        {HF_Scale, CMD_SCALE, {}, IDS_EDIT_SELECT_FIRST},
        {HF_MirrorHoriz, CMD_MIRRORHORIZ, {}, IDS_EDIT_SELECT_FIRST}, {HF_Align, CMD_ALIGN_LEFT, {}, IDS_EDIT_SELECT_FIRST},
        {HF_CopyToClipboard, CMD_COPYTOCLIPBOARD, {}, IDS_EDIT_SELECT_FIRST},
        {HF_BringToFront, CMD_BRINGTOFRONT, {}, IDS_EDIT_SELECT_FIRST},
        {HF_Spacing, CMD_SPACING_HORZ, {t.left, t.box}, IDS_EDIT_SPACE_THREE},
        {HF_Group, CMD_GROUP, {t.left}, IDS_EDIT_GROUP_TWO},
        {HF_UnGroup, CMD_UNGROUP, {t.left}, IDS_EDIT_UNGROUP_NONE},
        {HF_Undo, CMD_UNDO, {}, IDS_EDIT_NOTHING_TO_UNDO},
        {HF_Redo, CMD_REDO, {}, IDS_EDIT_NOTHING_TO_REDO},
    };
    const edittest::Snapshot before = Take(d.db);
    for (const Case& c : cases) {
        // The rows have no name, so a failure is told apart by its command number.
        SCOPED_TRACE(c.id);
        d.db.ResetSelection();
        for (int32_t e : c.selected) d.db.InsertSelection(e);
        // The recorder keeps adding messages, so it is emptied for the count of one below.
        messages.Seen.clear();
        EXPECT_EQ(Run(c.handler, c.id), FS_CANCELLED);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].resourceId, c.message);
        EXPECT_TRUE(Take(d.db) == before);
        EXPECT_EQ(d.db.UndoSteps(), 0u);
        EXPECT_EQ(d.db.MarkDepth(), 0);
    }
}

TEST_F(EditTest, UndoAndRedoCommandsWalkTheSteps) {
    Three t = Draw(d);
    // The drawing with its three objects and no step yet, despite the name: what undoing the
    // deletion must bring back.
    const edittest::Snapshot empty = Take(d.db);
    Select({t.box});
    ASSERT_EQ(Run(HF_Clear, CMD_CLEAR), FS_DONE);
    const edittest::Snapshot cleared = Take(d.db);
    // Something has to be selected here, or the check that undo empties the selection would pass
    // by itself.
    Select({t.left});
    EXPECT_EQ(Run(HF_Undo, CMD_UNDO), FS_DONE);
    EXPECT_TRUE(Take(d.db) == empty);
    EXPECT_EQ(d.env.selectionCount, 0u) << "undo empties the selection";
    EXPECT_EQ(Run(HF_Redo, CMD_REDO), FS_DONE);
    EXPECT_TRUE(Take(d.db) == cleared);
    EXPECT_EQ(Run(HF_Redo, CMD_REDO), FS_CANCELLED);
    // One message in all: the two undo and redo runs that worked gave none, and the last redo had
    // no step left.
    EXPECT_TRUE(messages.Seen.size() == 1 && messages.Seen[0].resourceId == IDS_EDIT_NOTHING_TO_REDO);
}

TEST_F(EditTest, TurnsAndScalesThatWouldLeaveTheDrawingAreaAreRefused) {
    Three t = Draw(d);
    Select({t.left, t.right});
    // An offset far beyond the drawing area. The move must be refused as a whole and not stopped
    // at the border.
    NVWriteMove(d.Record(CMD_MOVE), {2e8, 0});
    EXPECT_EQ(Run(HF_Move, CMD_MOVE), FS_CANCELLED);
    // Scaling to nothing: the press on the right side, the release on the fixed left side.
    script.Click(6.5, 1.5).Click(0.5, 1.5);
    EXPECT_EQ(Run(HF_Scale, CMD_SCALE), FS_CANCELLED);
    // One message for the refused move and one for the refused scaling; neither leaves an undo
    // step.
    ASSERT_EQ(messages.Seen.size(), 2u);
    EXPECT_EQ(messages.Seen[1].resourceId, IDS_EDIT_OUT_OF_RANGE);
    EXPECT_EQ(d.db.UndoSteps(), 0u);
}

// A mixed selection: the command finishes for the oval, leaves the image's data untouched and says
// so once.
TEST_F(EditTest, MirroringAPlacedImageTellsTheUserItStays) {
    ImageData im;
    im.cx = 1, im.cy = 1, im.hw = 1, im.hh = 1;
    int32_t image = 0;
    d.db.StoreImage(im, 0, &image);
    int32_t oval = d.Oval(4, 1, 1, 0.5);
    Select({image, oval});
    EXPECT_EQ(Run(HF_MirrorHoriz, CMD_MIRRORHORIZ), FS_DONE);
    EXPECT_TRUE(std::get<ImageData>(*d.db.Data(image)) == im);
    // The image still counts towards the axis. The selection runs from 0 to 5, so the axis is at
    // 2.5 and the oval's centre goes from 4 to 1. Without the image it would mirror about its own
    // centre and stay.
    EXPECT_DOUBLE_EQ(std::get<OvalData>(*d.db.Data(oval)).cx, 1.0);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].resourceId, IDS_EDIT_LEFT_AS_THEY_WERE);
}

// ---- select and sketch ----------------------------------------------------------------------------------

TEST_F(EditTest, SketchClicksShiftClicksAndBoxesSelect) {
    Three t = Draw(d);
    // Replaces the whole script before each run, so that no event of an earlier gesture is left
    // over. The selection is carried on from one gesture to the next.
    auto gesture = [&](std::function<void(NVInputScript&)> events) {
        script = NVInputScript{};
        events(script);
        return Run(HF_Sketch, CMD_SKETCH);
    };
    // A plain click makes what it hits the whole selection.
    EXPECT_EQ(gesture([](NVInputScript& s) { s.Click(1.0, 1.0); }), FS_DONE);
    EXPECT_EQ(d.db.Selection(), (std::vector<int32_t>{t.left}));
    EXPECT_EQ(d.env.selectionCount, 1u);
    gesture([](NVInputScript& s) { s.Click(3.0, 1.0, NV_KEY_SHIFT); });
    EXPECT_EQ(d.db.Selection(), (std::vector<int32_t>{t.left, t.box}));
    // Shift-click on a selected object takes it off again and leaves the box selected.
    gesture([](NVInputScript& s) { s.Click(1.0, 1.0, NV_KEY_SHIFT); });
    EXPECT_EQ(d.db.Selection(), (std::vector<int32_t>{t.box}));
    // A point that no object covers: the plain click empties the selection.
    gesture([](NVInputScript& s) { s.Click(4.5, 2.5); });
    EXPECT_EQ(d.db.SelectionCount(), 0u);

    // A box selects what lies wholly inside it; with Shift it adds.
    EXPECT_EQ(gesture([](NVInputScript& s) { s.Drag(0.2, 0.2).Move(2, 2).Click(3.6, 1.6); }), FS_DONE);
    // The box from 0.2, 0.2 to 3.6, 1.6 holds the left circle and the box entirely. The right
    // circle begins at 5.5 and stays out.
    EXPECT_EQ(d.db.Selection(), (std::vector<int32_t>{t.left, t.box}));
    // From 5.0, 2.9 down to 7, 1: the corners may be given in any order. It holds the right
    // circle, which joins the two already selected.
    gesture([](NVInputScript& s) { s.Drag(5.0, 2.9, NV_KEY_SHIFT).Click(7, 1, NV_KEY_SHIFT); });
    EXPECT_EQ(d.db.SelectionCount(), 3u);
    // The box ends at x = 6, in the middle of the right circle. Without Shift the old selection is
    // dropped even though nothing replaces it.
    gesture([](NVInputScript& s) { s.Drag(5.0, 2.9).Click(6, 1); });
    EXPECT_EQ(d.db.SelectionCount(), 0u) << "the box holds nothing wholly";
    EXPECT_EQ(d.db.UndoSteps(), 0u) << "selecting changes no drawing";
}

TEST_F(EditTest, DraggingTheSelectionMovesItInOneStep) {
    Three t = Draw(d);
    Select({t.left, t.right});
    const edittest::Snapshot before = Take(d.db);
    // The press at 6, 2 hits the right circle, which is selected, so both circles move by release
    // minus press: 1.0, 0.5. The point in between moves the band and not the drawing.
    script.Drag(6.0, 2.0).Move(6.5, 2.2).Click(7.0, 2.5);
    EXPECT_EQ(Run(HF_Sketch, CMD_SKETCH), FS_DONE);
    EXPECT_DOUBLE_EQ(d.Extent(t.left).xmin, 1.5);
    EXPECT_DOUBLE_EQ(d.Extent(t.right).ymin, 2.0);
    // The box was not selected and stays where it was.
    EXPECT_DOUBLE_EQ(d.Extent(t.box).xmin, 2.5);
    EXPECT_EQ(readout.GetKind(), READOUT_POSITION) << "the offset while dragging";
    // The readout shows the offset from the press, not the cursor's own position.
    EXPECT_DOUBLE_EQ(readout.GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(readout.GetValue(1), 0.5);
    // However many moves the drag had, the objects are moved once, at the release.
    EXPECT_EQ(d.db.UndoSteps(), 1u);
    ASSERT_EQ(d.db.Undo(), 0);
    EXPECT_TRUE(Take(d.db) == before);

    // Dragging an unselected object makes it the selection first; Shift keeps the others.
    Select({t.box});
    script = NVInputScript{};
    // The press hits the left circle while the box is selected. Without Shift the circle replaces
    // it, so the circle goes up by 1 and the box keeps its height.
    script.Drag(1.0, 1.0).Click(1.0, 2.0);
    Run(HF_Sketch, CMD_SKETCH);
    EXPECT_EQ(d.db.Selection(), (std::vector<int32_t>{t.left}));
    EXPECT_DOUBLE_EQ(d.Extent(t.left).ymin, 1.5);
    EXPECT_DOUBLE_EQ(d.Extent(t.box).ymin, 0.75);

    // An arrow key nudges by a pixel.
    script = NVInputScript{};
    script.Key(VK_RIGHT);
    EXPECT_EQ(Run(HF_Sketch, CMD_SKETCH), FS_DONE);
    // Snapping is off, so the step is one pixel, 0.01 units in this document: 0.5 becomes 0.51.
    // The circle is still selected from the drag before.
    EXPECT_NEAR(d.Extent(t.left).xmin, 0.51, 1e-12);
}

// ---- rotate and scale by dragging ---------------------------------------------------------------------------

TEST_F(EditTest, RotateByDragTurnsAboutTheCentreOrAPoint) {
    Three t = Draw(d);
    Select({t.box});
    // Kind 0 turns about the selection's centre, so the first click is already the press from
    // which the angle is measured.
    SetKind(static_cast<char*>(d.Record(CMD_ROTATE)) + 20, 0);
    script.Click(3.5, 1.0).Move(3.3, 1.4).Click(3.0, 1.5);  // a quarter turn about 3, 1
    EXPECT_EQ(Run(HF_Rotate, CMD_ROTATE), FS_DONE);
    // This refers to data inside the database, so its values are checked before the next turn
    // changes the box.
    const BoxData& b = std::get<BoxData>(*d.db.Data(t.box));
    EXPECT_DOUBLE_EQ(b.angle, 90);
    EXPECT_NEAR(b.cx, 3.0, 1e-12);
    EXPECT_EQ(readout.GetKind(), READOUT_DISTANCE);
    // The readout gives the cursor's distance from the centre, 0.5 from 3, 1 to 3, 1.5, and the
    // angle turned since the press, in degrees.
    EXPECT_NEAR(readout.GetValue(0), 0.5, 1e-12);
    EXPECT_NEAR(readout.GetValue(1), 90, 1e-9);

    // Shift turns in steps of 15 degrees.
    script = NVInputScript{};
    script.Click(3.0, 1.5).Click(2.854, 1.478, NV_KEY_SHIFT);  // about 17 degrees: 15
    Run(HF_Rotate, CMD_ROTATE);
    // The steps apply to the turn, not to the resulting angle: 90 + 15 = 105.
    EXPECT_NEAR(std::get<BoxData>(*d.db.Data(t.box)).angle, 105, 1e-9);

    // A click where the press was waits for another click.
    script = NVInputScript{};
    // The second click would turn by nothing, so it is passed over and the third one ends the
    // turn. From straight up to the left of the centre is another 90 degrees.
    script.Click(3.0, 1.5).Click(3.0, 1.5).Click(2.5, 1.0);
    Run(HF_Rotate, CMD_ROTATE);
    // 105 + 90 = 195, which is stored as 195 - 360 = -165.
    EXPECT_NEAR(std::get<BoxData>(*d.db.Data(t.box)).angle, -165, 1e-9);

    // Kind 2 asks for the point first.
    Select({t.left});
    SetKind(static_cast<char*>(d.Record(CMD_ROTATE_POINT)) + 20, 2);
    script = NVInputScript{};
    // The clicks are the centre of the turn, the press and the release: a quarter turn about the
    // origin, which takes the circle's centre from 1, 1 to -1, 1.
    script.Click(0, 0).Click(1, 0).Click(0, 1);
    EXPECT_EQ(Run(HF_Rotate, CMD_ROTATE_POINT), FS_DONE);
    const OvalData& o = std::get<OvalData>(*d.db.Data(t.left));
    EXPECT_NEAR(o.cx, -1, 1e-12);
    EXPECT_NEAR(o.cy, 1, 1e-12);
    // One step for each of the four turns; the click that was passed over added none.
    EXPECT_EQ(d.db.UndoSteps(), 4u);
}

// The part of the extent that is pressed decides what moves and what stays. A corner changes both
// sides: from 0.5, 0.5 to 2.5, 2.0 is 2 by 1.5, which gives the centre 1.5, 1.25 and radii 1.0 and
// 0.75. A side ignores the other direction, and past the fixed side at 1.5 the circle comes out
// mirrored with its centre at 2.0.
TEST_F(EditTest, ScaleByDragFollowsTheCornerSideOrCentre) {
    struct Case {
        const char* name;
        NVPoint press, release;
        // Held separately, since the rows give the centre key with the press and Shift with the
        // release. With Shift the larger factor holds for both directions: 2 across and 1.2 up
        // become 2 and 2.
        short pressKeys, releaseKeys;
        OvalData want;  // from the circle at 1, 1 of radius 0.5
    } cases[] = {
        {"corner", {1.5, 1.5}, {2.5, 2.0}, 0, 0, {1.5, 1.25, 1.0, 0.75, 0}},
        {"side", {1.5, 1.0}, {2.5, 3.0}, 0, 0, {1.5, 1.0, 1.0, 0.5, 0}},
        {"proportions kept", {1.5, 1.5}, {2.5, 1.7}, 0, NV_KEY_SHIFT, {1.5, 1.5, 1.0, 1.0, 0}},
        {"about the centre", {1.5, 1.5}, {2.0, 1.5}, NV_KEY_CENTRE, 0, {1.0, 1.0, 1.0, 0.5, 0}},
        {"through the fixed side: a mirror", {0.5, 1.0}, {2.5, 1.0}, 0, 0, {2.0, 1.0, 0.5, 0.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each row, so the circle and the count of undo steps start anew.
        Document doc;
        doc.MakeCurrent();
        int32_t e = doc.Oval(1, 1, 0.5, 0.5);
        doc.db.FreeUndoMemory();
        doc.db.InsertSelection(e);
        script = NVInputScript{};
        script.Click(c.press.x, c.press.y, c.pressKeys).Click(c.release.x, c.release.y, c.releaseKeys);
        FuncStatus st{FS_CANCELLED, 0, 0, 0};
        HF_Scale(&st, doc.Record(CMD_SCALE));
        EXPECT_EQ(st.status, FS_DONE);
        const OvalData& o = std::get<OvalData>(*doc.db.Data(e));
        EXPECT_NEAR(o.cx, c.want.cx, 1e-12);
        EXPECT_NEAR(o.cy, c.want.cy, 1e-12);
        // Compares the larger radius with the larger and the smaller with the smaller, so it does
        // not matter which of the two axes the oval keeps first.
        EXPECT_NEAR(std::max(o.rx, o.ry), std::max(c.want.rx, c.want.ry), 1e-12);
        EXPECT_NEAR(std::min(o.rx, o.ry), std::min(c.want.rx, c.want.ry), 1e-12);
        EXPECT_EQ(doc.db.UndoSteps(), 1u);
    }
    // The rows' documents are gone, so the fixture's own document is made current again before the
    // test ends.
    d.MakeCurrent();
}

// ---- the path tool ------------------------------------------------------------------------------------------

TEST_F(EditTest, PathToolPutsCornersAndSmoothPointsAndEndsOpenOrClosed) {
    // Corner, corner, a smooth point dragged out to the right, then Enter.
    script.Click(0, 0).Click(0, 0).Click(1, 0).Click(1, 0).Click(2, 1).Move(2.5, 1).Drag(3, 1).Accept();
    // A point of the path takes two events, its press and its release. Both at one place make a
    // corner; a release elsewhere makes a smooth point with its handle there, as for 2, 1 with the
    // release at 3, 1.
    EXPECT_EQ(Run(HF_DrawPath, CMD_DRAWPATH), FS_DONE);
    std::vector<int32_t> objects = d.Objects();
    ASSERT_EQ(objects.size(), 1u);
    const int32_t path = objects[0];
    EXPECT_EQ(d.db.Entry(path).fill, kFillNone) << "an open path is not filled";
    std::vector<int32_t> subs = Members(d, path);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_FALSE(d.db.Entry(subs[0]).flags & kFlagClosed);
    std::vector<int32_t> segs = Members(d, subs[0]);
    // The starting point counts as a segment, so three points give a move, a line and a curve.
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(d.db.Entry(segs[1]).type, kEntLineTo);
    ASSERT_EQ(d.db.Entry(segs[2]).type, kEntCurveTo);
    // The corner has no handle, so the first control point is the corner itself, 1, 0. The second
    // is the handle at 3, 1 mirrored about the end point 2, 1, which gives 1, 1.
    const SegmentData want{{1, 0, 1, 1, 2, 1}};  // from the corner, the smooth point's mirrored handle
    EXPECT_TRUE(std::get<SegmentData>(*d.db.Data(segs[2])) == want);
    // The whole path is one step, however many points were put, so a single undo removes it.
    EXPECT_EQ(d.db.UndoSteps(), 1u);
    const edittest::Snapshot drawn = Take(d.db);
    ASSERT_EQ(d.db.Undo(), 0);
    EXPECT_TRUE(d.Objects().empty());
    ASSERT_EQ(d.db.Redo(), 0);
    EXPECT_TRUE(Take(d.db) == drawn);

    // Clicking the first point again closes the path; a closed path takes the fill of new shapes.
    script = NVInputScript{};
    // The last click lies 0.01 off the first point in both directions, which is near enough to
    // close the path. It needs no second click and adds no point of its own.
    script.Click(4, 0).Click(4, 0).Click(5, 0).Click(5, 0).Click(5, 1).Click(5, 1).Click(4.01, 0.01);
    EXPECT_EQ(Run(HF_DrawPath, CMD_DRAWPATH), FS_DONE);
    objects = d.Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(d.db.Entry(objects[1]).fill, kFillSolid);
    subs = Members(d, objects[1]);
    EXPECT_TRUE(d.db.Entry(subs[0]).flags & kFlagClosed);
    // The three are the starting point and two lines; a fourth would repeat the side back to the
    // start.
    EXPECT_EQ(Members(d, subs[0]).size(), 3u) << "the straight closing side is the closed flag's";
    EXPECT_DOUBLE_EQ(d.Extent(objects[1]).xmax, 5.0);
}

TEST_F(EditTest, PathToolKeepsWhatWasDrawnWhenAnotherCommandIsChosenAndDropsItOnEscape) {
    script.Click(0, 0).Click(0, 0).Click(1, 1).Click(1, 1).Command(CMD_DRAWOVAL);
    // The status carries the chosen command on, so that it can run next, while the two points
    // drawn so far are kept as a path.
    EXPECT_EQ(Run(HF_DrawPath, CMD_DRAWPATH), CMD_DRAWOVAL);
    EXPECT_EQ(d.Objects().size(), 1u);
    EXPECT_EQ(d.db.UndoSteps(), 1u);

    script = NVInputScript{};
    script.Click(0, 0).Click(0, 0).Click(1, 1).Click(1, 1).Key(VK_ESCAPE);
    // Escape differs from choosing a command: it drops the path although its two points would have
    // been enough to keep.
    EXPECT_EQ(Run(HF_DrawPath, CMD_DRAWPATH), FS_CANCELLED);
    script = NVInputScript{};
    script.Click(0, 0).Click(0, 0).Accept();  // one point is no path
    EXPECT_EQ(Run(HF_DrawPath, CMD_DRAWPATH), FS_CANCELLED);
    EXPECT_EQ(d.Objects().size(), 1u);
    // The object and the step are those of the first run. The two dropped paths leave neither
    // objects nor steps behind.
    EXPECT_EQ(d.db.UndoSteps(), 1u);
    EXPECT_EQ(d.db.MarkDepth(), 0);
}

// ---- the point input's status rules ---------------------------------------------------------------------------

TEST_F(EditTest, AWaitingCommandLeavesAChosenCommandOrEscapeAsTheStatusAndChangesNothing) {
    Three t = Draw(d);
    struct Case {
        const char* name;
        Handler handler;
        short id, kind;
        // As many clicks as bring the handler to the wait under test: one for a press, two when a
        // centre comes before it. -1 stands for a drag that has begun.
        int pointsFirst;  // points given before the interruption
    } cases[] = {
        {"sketch", HF_Sketch, CMD_SKETCH, 0, 0},
        {"sketch, dragging", HF_Sketch, CMD_SKETCH, 0, -1},
        {"rotate", HF_Rotate, CMD_ROTATE, 0, 1},
        {"rotate about a point", HF_Rotate, CMD_ROTATE_POINT, 2, 2},
        {"scale", HF_Scale, CMD_SCALE, 0, 1},
        {"path", HF_DrawPath, CMD_DRAWPATH, 0, 1},
    };
    for (const Case& c : cases) {
        for (bool escape : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (escape ? ", Escape" : ", another command"));
            // Set up anew for each run, so that the undo count and the snapshot do not depend on
            // the run before.
            Select({t.left, t.box});
            d.db.FreeUndoMemory();
            const edittest::Snapshot before = Take(d.db);
            SetKind(static_cast<char*>(d.Record(c.id)) + 20, c.kind);
            script = NVInputScript{};
            // The press hits the left circle, which is already selected, so the drag waits for its
            // end with the selection unchanged.
            if (c.pointsFirst < 0) script.Drag(1.0, 1.0);
            // The clicks go to 1, 1 and then 2, 1: apart from each other, so the press does not
            // fall on the centre of the turn.
            for (int i = 0; i < c.pointsFirst; ++i) script.Click(1.0 + i, 1.0);
            if (escape) script.Key(VK_ESCAPE);
            else script.Command(CMD_DRAWOVAL);
            // The chosen command's number comes back as the status itself; Escape comes back as
            // cancelled.
            EXPECT_EQ(Run(c.handler, c.id), escape ? FS_CANCELLED : CMD_DRAWOVAL);
            EXPECT_TRUE(Take(d.db) == before);
            EXPECT_EQ(d.db.UndoSteps(), 0u);
            EXPECT_EQ(d.db.MarkDepth(), 0);
        }
    }
}

}  // namespace
