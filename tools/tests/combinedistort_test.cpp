// The combine and distort dialogs driven in-process: their lists, what they enable, the picture tours,
// what OK stores; and both commands through the dispatchers with their undo step.
#include "engine/resources/resids.h"
#include "tools/tests/effectsfixture.h"

namespace {
using namespace effectstest;

class CombineDialog : public EffectsDocument {
protected:
    MergeObjectsRecord& Record() { return *reinterpret_cast<MergeObjectsRecord*>(block.data() + NV_BLOCK_MERGE_OBJECTS); }
};

TEST_F(CombineDialog, ColoursKindsAndTheTourOfPictures) {
    Box(0, 0, 2, 2, black);
    Box(1, 1, 3, 3, red);
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        // The colours from the last: Red, then Black; a weld of two colours offers the second one's.
        EXPECT_EQ(Entry(d, 701, 0), "Red");
        EXPECT_EQ(Entry(d, 701, 1), "Black");
        EXPECT_EQ(Chosen(d, 701), 0);
        EXPECT_TRUE(Checked(d, 301));
        EXPECT_TRUE(Enabled(d, 701));
        EXPECT_FALSE(Enabled(d, 401)) << "the trim option is for trim only";
        // Fuse keeps the colours: the choice goes to the objects' own and is disabled, with the list.
        Choose(d, 700, NV_COMBINE_FUSE);
        EXPECT_TRUE(Checked(d, 300));
        EXPECT_FALSE(Enabled(d, 300));
        EXPECT_FALSE(Enabled(d, 701));
        EXPECT_EQ(Position(d, 800), NV_COMBINE_FUSE);
        // Leaving fuse enables the choice again, which stays on the objects' own colour.
        Scroll(d, 800, SB_LINELEFT);
        EXPECT_EQ(Chosen(d, 700), NV_COMBINE_EXCLUDE);
        EXPECT_TRUE(Enabled(d, 300));
        EXPECT_TRUE(Checked(d, 300));
        EXPECT_FALSE(Enabled(d, 701));
        // The tour forward from exclude shows every kind once and ends on it; the bar waits meanwhile.
        Press(d, 501);
        EXPECT_FALSE(Enabled(d, 800));
        Press(d, 500);  // one tour at a time
        std::vector<int> seen;
        for (int i = 0; i < 5; ++i) {
            ::SendMessageA(d, WM_TIMER, 2, 0);
            seen.push_back(Chosen(d, 700));
        }
        EXPECT_EQ(seen, (std::vector<int>{4, 0, 1, 2, 3}));
        EXPECT_TRUE(Enabled(d, 800));
        // Back from trim: a click stops the tour where it is.
        Choose(d, 700, NV_COMBINE_WELD);
        Press(d, 500);
        ::SendMessageA(d, WM_TIMER, 1, 0);
        EXPECT_EQ(Chosen(d, 700), NV_COMBINE_FUSE) << "back from the first is the last";
        ::SendMessageA(d, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
        ::SendMessageA(d, WM_TIMER, 1, 0);
        EXPECT_EQ(Chosen(d, 700), NV_COMBINE_FUSE);
        EXPECT_TRUE(Enabled(d, 800));
        // Trim, in black (the list's last entry), keeping the cutter and the originals.
        Choose(d, 700, NV_COMBINE_TRIM);
        EXPECT_TRUE(Enabled(d, 401));
        Press(d, 301);
        Choose(d, 701, 1);
        Press(d, 401);
        Press(d, 400);
        Ok(d);
    });
    Record().kind = NV_COMBINE_WELD;
    ASSERT_EQ(DispatchHDHFunction(CMD_MERGEOBJECTS), 1);
    EXPECT_EQ(Record().kind, NV_COMBINE_TRIM);
    EXPECT_EQ(Record().colorChoice, 1);
    EXPECT_EQ(Record().colorIndex, 0) << "list place 1 of two colours is colour 0";
    EXPECT_EQ(Record().keepCutter, 1);
    EXPECT_EQ(Record().keepOriginals, 1);
    EXPECT_EQ(Record().unused21, 0) << "the flag is one byte";
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(CombineDialog, CancelLeavesTheRecordAndAKindItCannotShowOpensAsWeld) {
    Box(0, 0, 2, 2);
    Box(1, 1, 3, 3);
    Record().kind = 5;  // from the simple merge
    Record().colorIndex = 7;
    const MergeObjectsRecord before = Record();
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_EQ(Chosen(d, 700), NV_COMBINE_WELD);
        EXPECT_TRUE(Checked(d, 300)) << "both objects black";
        Choose(d, 700, 2);
        Cancel(d);
    });
    EXPECT_EQ(DispatchHDHFunction(CMD_MERGEOBJECTS), 0);
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
}

TEST_F(CombineDialog, TheMenuKindsAndTheDialogRunThroughTheDispatchers) {
    Box(0, 0, 2, 2, black);
    Box(1, 1, 3, 3, red);
    db.FreeUndoMemory();
    FuncStatus st{FS_CANCELLED, 0, 0, 0};
    DispatchHFFunction(CMD_MERGEOBJECTS_INTERSECT, &st);
    EXPECT_EQ(st.status, FS_DONE);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_NEAR(Area(Objects()[0]), 1, 1e-6);
    EXPECT_EQ(Record().kind, NV_COMBINE_INTERSECT);
    EXPECT_EQ(db.UndoSteps(), 1u);
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_EQ(Objects().size(), 2u);

    // The dialog's weld, in the first object's colour.
    for (int32_t e : Objects()) db.InsertSelection(e);
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        Choose(d, 700, NV_COMBINE_WELD);
        Press(d, 300);
        Ok(d);
    });
    EXPECT_EQ(RunCommand(CMD_MERGEOBJECTS), FS_DONE);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_NEAR(Area(Objects()[0]), 7, 1e-6);
    EXPECT_EQ(db.Entry(Objects()[0]).colorId, black);
    EXPECT_EQ(db.UndoSteps(), 1u) << "the intersection was undone";

    DispatchHFFunction(CMD_MERGEOBJECTS_SIMPLE, &st);
    EXPECT_EQ(Record().kind, NV_COMBINE_SIMPLE);
    EXPECT_EQ(st.status, FS_CANCELLED) << "one object left: nothing to combine";
}

class DistortDialog : public EffectsDocument {
protected:
    DistortRecord& Record() { return RecordOf<DistortRecord>(CMD_DISTORT); }
};

TEST_F(DistortDialog, WithoutASelectionItSaysSoAndShowsNoDialog) {
    NVMessageRecorder messages;
    DialogDriver dialogs;
    FuncStatus st{FS_DONE, 0, 0, 0};
    DispatchHFFunction(CMD_DISTORT, &st);
    EXPECT_EQ(st.status, FS_CANCELLED);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 24);
    EXPECT_EQ(dialogs.Opened(), 0);
}

TEST_F(DistortDialog, TheGridTheTourAndTheDistortion) {
    Box(0, 0, 2, 2);
    db.FreeUndoMemory();
    Record().type = 9;  // index 8: the last column
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        EXPECT_EQ(Chosen(d, 700), 8);
        EXPECT_EQ(Position(d, 801), 8);
        EXPECT_EQ(Position(d, 800), 4) << "index 8 shows columns 4 to 8";
        Choose(d, 700, 13);  // row 1, column 4
        EXPECT_EQ(Position(d, 800), 0);
        EXPECT_EQ(Position(d, 801), 13);
        // The large picture comes from the picture library.
        ::UpdateWindow(d);
        RECT picture = ControlRect(d, 1102);
        int ink = 0;
        for (int x = picture.left + 2; x < picture.right - 2; ++x) ink += Pixel(d, x, Middle(picture).y) != RGB(255, 255, 255);
        EXPECT_GT(ink, 3) << "the bent grid is drawn";
        // A click on a cell picks its type; on the gap between cells, or on the empty cell, nothing.
        RECT grid = ControlRect(d, 1101);
        const int g = xDeviceToDlgUnit(4), s = xDeviceToDlgUnit(32), p = g + s;
        Click(d, POINT{grid.left + g + 2 * p + s / 2, grid.top + g + s / 2});
        EXPECT_EQ(Chosen(d, 700), 2);
        Click(d, POINT{grid.left + g + p + s + 1, grid.top + g + s / 2});
        EXPECT_EQ(Chosen(d, 700), 2);
        Scroll(d, 800, SB_RIGHT);  // columns 4 to 8: the empty cell is row 2, column 8
        Click(d, POINT{grid.left + g + 4 * p + s / 2, grid.top + g + 2 * p + s / 2});
        EXPECT_EQ(Chosen(d, 700), 2) << "scrolling the columns keeps the type";
        // The tour back passes all 26 and ends where it began; the items wait meanwhile.
        Press(d, 500);
        EXPECT_FALSE(Enabled(d, 700));
        EXPECT_FALSE(Enabled(d, 801));
        EXPECT_TRUE(Enabled(d, IDOK));
        ::SendMessageA(d, WM_TIMER, 1, 0);
        EXPECT_EQ(Chosen(d, 700), 1);
        for (int i = 1; i < 26; ++i) ::SendMessageA(d, WM_TIMER, 1, 0);
        EXPECT_EQ(Chosen(d, 700), 2);
        EXPECT_TRUE(Enabled(d, 700));
        Choose(d, 700, 0);  // arch up
        Press(d, 301);
        Ok(d);
    });
    FuncStatus st{FS_CANCELLED, 0, 0, 0};
    DispatchHFFunction(CMD_DISTORT, &st);
    EXPECT_EQ(st.status, FS_DONE);
    EXPECT_EQ(Record().type, 1);
    EXPECT_EQ(Record().eachObject, 1);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_NEAR(db.EntityExtent(Objects()[0]).ymax, 2.5, 1e-3) << "the box arched";
    EXPECT_EQ(db.UndoSteps(), 1u);
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_NEAR(db.EntityExtent(Objects()[0]).ymax, 2, 1e-12);

    // Cancel distorts nothing and leaves the record.
    db.InsertSelection(Objects()[0]);
    dialogs.Then([](HWND d) {
        Choose(d, 700, 5);
        Cancel(d);
    });
    DispatchHFFunction(CMD_DISTORT, &st);
    EXPECT_EQ(st.status, FS_CANCELLED);
    EXPECT_EQ(Record().type, 1);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

}  // namespace
