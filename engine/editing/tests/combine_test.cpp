// Combining the selection: every kind on two overlapping boxes, holes, colours, the originals kept, and
// what is refused.
#include "engine/editing/tests/effectfixture.h"
#include "engine/resources/resids.h"

namespace {
using namespace fxtest;

class Combine : public EffectDrawing {
protected:
    MergeObjectsRecord Record(int16_t kind) {
        MergeObjectsRecord r{};
        r.kind = kind;
        return r;
    }
    int Run(MergeObjectsRecord r) { return HF_MergeObjects(&fs, &r); }
};

// A black box (0, 0)-(2, 2) behind a red box (1, 1)-(3, 3): they overlap in a square of 1.
TEST_F(Combine, EachKindOnTwoOverlappingBoxes) {
    struct Want {
        double area;
        int pieces, holes, corners;
        bool red;
    };
    struct Case {
        const char* name;
        int16_t kind;
        int16_t keepCutter;
        std::vector<Want> objects;  // in drawing order
    } cases[] = {
        {"weld", NV_COMBINE_WELD, 0, {{7, 1, 0, 8, false}}},
        {"trim", NV_COMBINE_TRIM, 0, {{3, 1, 0, 6, false}}},
        {"trim keeping the cutter", NV_COMBINE_TRIM, 1, {{3, 1, 0, 6, false}, {4, 1, 0, 4, true}}},
        {"intersect", NV_COMBINE_INTERSECT, 0, {{1, 1, 0, 4, false}}},
        {"exclude", NV_COMBINE_EXCLUDE, 0, {{6, 2, 0, 12, false}}},
        {"fuse keeping colours", NV_COMBINE_FUSE, 0, {{3, 1, 0, 6, false}, {4, 1, 0, 4, true}}},
        // The outlines as they stand in one path: the overlap is covered twice and shows as a hole.
        {"simple merge", NV_COMBINE_SIMPLE, 0, {{6, 2, 0, 12, false}}},
    };
    for (const Case& c : cases) {
        db.Clear();
        SetUp();
        Box(0, 0, 2, 2, black);
        Box(1, 1, 3, 3, red);
        Settle();
        MergeObjectsRecord r = Record(c.kind);
        r.keepCutter = c.keepCutter;
        Run(r);
        EXPECT_EQ(fs.status, FS_DONE) << c.name;
        EXPECT_TRUE(messages.Seen.empty()) << c.name;
        std::vector<int32_t> objs = Objects();
        ASSERT_EQ(objs.size(), c.objects.size()) << c.name;
        for (size_t i = 0; i < objs.size(); ++i) {
            Shape s = Measure(objs[i]);
            EXPECT_NEAR(s.area, c.objects[i].area, 1e-6) << c.name << " " << i;
            EXPECT_EQ(s.pieces, c.objects[i].pieces) << c.name << " " << i;
            EXPECT_EQ(s.holes, c.objects[i].holes) << c.name << " " << i;
            EXPECT_EQ(s.corners, c.objects[i].corners) << c.name << " " << i;
            EXPECT_EQ(db.Entry(objs[i]).colorId, c.objects[i].red ? red : black) << c.name << " " << i;
            EXPECT_EQ(db.Entry(objs[i]).fill, kFillSolid) << c.name;
        }
        // What was made is selected, unless it is the cutter that stayed.
        EXPECT_EQ(db.SelectionCount(), c.kind == NV_COMBINE_FUSE ? 2u : 1u) << c.name;
        ExpectOneUndoStep(c.name);
    }
}

TEST_F(Combine, WeldFillsAHoleOnlyWhereTheOtherShapeCoversIt) {
    // A frame 0-4 with a hole 1-3, welded with a box 2-5: the hole keeps the part the box leaves open.
    Frame(0, 0, 4, 4, 1);
    Box(2, 2, 5, 5);
    Settle();
    Run(Record(NV_COMBINE_WELD));
    ASSERT_EQ(Objects().size(), 1u);
    Shape s = Measure(Objects()[0]);
    EXPECT_NEAR(s.area, 18, 1e-6);
    EXPECT_EQ(s.pieces, 1);
    EXPECT_EQ(s.holes, 1);
    EXPECT_EQ(s.corners, 8 + 6);
    ExpectOneUndoStep("weld with a hole");
}

TEST_F(Combine, ColourChoiceOriginalsAndTheFrontmostCutter) {
    // The chosen colour (place 1 of the colour list: red) for a weld of two black boxes.
    Box(0, 0, 2, 2, black);
    Box(1, 1, 3, 3, black);
    Settle();
    MergeObjectsRecord r = Record(NV_COMBINE_WELD);
    r.colorChoice = 1;
    r.colorIndex = 1;
    Run(r);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(db.Entry(Objects()[0]).colorId, red);
    ExpectOneUndoStep("colour");

    // The originals kept: the weld is added on top of them.
    r = Record(NV_COMBINE_WELD);
    r.keepOriginals = 1;
    Run(r);
    ASSERT_EQ(Objects().size(), 3u);
    EXPECT_NEAR(Measure(Objects()[2]).area, 7, 1e-6);
    EXPECT_TRUE(db.IsSelected(Objects()[2]));
    ExpectOneUndoStep("kept");

    // Fuse of one colour: a single object of what they cover together.
    Run(Record(NV_COMBINE_FUSE));
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_NEAR(Measure(Objects()[0]).area, 7, 1e-6);
    ExpectOneUndoStep("fuse one colour");

    // Trim cuts with the frontmost object, whatever order they were selected in.
    db.ResetSelection();
    db.InsertSelection(Objects()[1]);
    db.InsertSelection(Objects()[0]);
    Run(Record(NV_COMBINE_TRIM));
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_NEAR(Measure(Objects()[0]).extent.xmax, 2, 1e-9) << "the back box is what is left";
    ExpectOneUndoStep("trim by the front");
}

TEST_F(Combine, GroupsCombineAsTheUnionOfTheirMembers) {
    int32_t a = Box(0, 0, 1, 1), b = Box(2, 0, 3, 1);
    int32_t group = 0;
    ASSERT_EQ(db.GroupEntities({a, b}, &group), 0);
    db.ResetSelection();
    db.InsertSelection(group);
    Box(0.5, 0, 2.5, 0.5);
    Settle();
    Run(Record(NV_COMBINE_INTERSECT));
    ASSERT_EQ(Objects().size(), 1u);
    Shape s = Measure(Objects()[0]);
    EXPECT_NEAR(s.area, 0.5, 1e-6);
    EXPECT_EQ(s.pieces, 2);
    ExpectOneUndoStep("group");
}

TEST_F(Combine, RefusesWhatCannotBeCombinedAndChangesNothing) {
    struct Case {
        const char* name;
        int boxes;       // 0, 1 or 2 apart
        bool image;
        int16_t kind;
        int message;
    } cases[] = {
        {"nothing selected", 0, false, NV_COMBINE_WELD, IDS_EDIT_SELECT_FIRST},
        {"one object", 1, false, NV_COMBINE_WELD, IDS_COMBINE_SELECT_TWO},
        {"one object and an image", 1, true, NV_COMBINE_FUSE, IDS_COMBINE_SELECT_TWO},
        {"only an image", 0, true, NV_COMBINE_WELD, IDS_EFFECT_NOTHING_SUITABLE},
        {"apart: no overlap", 2, false, NV_COMBINE_INTERSECT, IDS_COMBINE_NOTHING_LEFT},
    };
    for (const Case& c : cases) {
        db.Clear();
        SetUp();
        messages.Seen.clear();
        for (int i = 0; i < c.boxes; ++i) Box(3.0 * i, 0, 3.0 * i + 1, 1);
        if (c.image) {
            ImageData im;
            im.cx = im.cy = 5;
            im.hw = im.hh = 1;
            int32_t e = 0;
            ASSERT_EQ(db.StoreImage(im, 0, &e), 0);
            db.InsertSelection(e);
        }
        Settle();
        Run(Record(c.kind));
        ExpectRefused(c.message, c.name);
    }
}

TEST_F(Combine, AKindOutOfRangeWelds) {
    Box(0, 0, 2, 2);
    Box(1, 1, 3, 3);
    Settle();
    Run(Record(9));
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_NEAR(Measure(Objects()[0]).area, 7, 1e-6);
}

}  // namespace
