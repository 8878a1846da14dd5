// The fills a loaded drawing brings reach the document's working lists, opened or merged; a merged
// drawing goes where the user drops it, as one undo step.
#include "documents/tests/docfixture.h"
#include "patterns/patternlib.h"

namespace {

using nvtest::Pump;
using nvtest::TypeName;
using DocFills = nvtest::DocFixture;

// A failed read is reported with the list's path but doesn't stop the test, so the caller's
// comparison then runs on whatever names were gathered.
std::vector<std::string> Names(const char* list, int kind) {
    std::vector<std::string> names;
    EXPECT_TRUE(NVReadFillList(list, kind, &names)) << list;
    return names;
}

// A native drawing of one oval (4 to 6 by 4 to 8) that carries a gradient (a group named by its
// text), a stripe and a pattern.
std::string DrawingWithFills(const std::string& path) {
    DrawingDatabase db;
    db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
    db.StoreOval(5, 6, 1, 2, 0, kFillSolid, 0, nullptr);
    TextData t;
    t.x = 0, t.y = 0, t.size = 0.5, t.font = "Arial", t.style = "Regular";
    int32_t name = 0, swatch = 0, group = 0;
    // The carriage return splits the text in two lines; the tests expect the gradient to be listed
    // as "Sunset", so the second line must stay out of the name.
    t.text = "Sunset\rwarm";
    db.StoreText(t, kFillSolid, kHeadGradients, &name);
    db.StoreOval(1, 1, 1, 1, 0, kFillGradient, kHeadGradients, &swatch);
    db.GroupEntities({name, swatch}, &group);
    t.text = "Pinstripe";
    // Stripes share the gradients' chain: this one is a lone text with a stripe fill, while a
    // gradient is a group of text and swatch. The tests expect each in its own list.
    db.StoreText(t, kFillStripe, kHeadGradients, nullptr);
    PatternData brick;
    brick.name = "Brick";
    int32_t pattern = 0;
    // The pattern has to be stored before its box, because the box goes into the chain that the
    // new pattern entry owns.
    db.StorePattern(kHeadPatterns, brick, &pattern);
    db.StoreBox(BoxData{0.5, 0.25, 0.5, 0.25}, kFillSolid, db.Entry(pattern).ownChain, nullptr);
    FILE* f = std::fopen(path.c_str(), "wb+");
    EXPECT_EQ(NVWriteNativeFile(f, db, NVScriptPage{0, 0, 24, 18}, nullptr, 0, nullptr), 1);
    std::fclose(f);
    return path;
}

TEST_F(DocFills, AnOpenedDrawingsFillsReachTheDocumentsLists) {
    std::string path = DrawingWithFills(Path("fills.NV"));
    TNVDocWindow* doc = OpenThroughDialog(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Names(doc->Env.gradientFile, NV_FILL_LIST_GRADIENTS), (std::vector<std::string>{"Sunset"}));
    EXPECT_EQ(Names(doc->Env.stripeFile, NV_FILL_LIST_STRIPES), (std::vector<std::string>{"Pinstripe"}));
    // Patterns are kept in a library with a reader of its own, so Names can't be used for them.
    std::vector<std::string> patterns;
    EXPECT_TRUE(NVPatternLibraryNames(doc->Env.patternFile, &patterns));
    EXPECT_EQ(patterns, (std::vector<std::string>{"Brick"})) << "the pattern goes into the document's library";
    EXPECT_EQ(GetPatternMenuNames(), (std::vector<std::string>{"Brick"})) << "and its pattern menu";
}

TEST_F(DocFills, AMergedDrawingGoesWhereItIsDroppedAsOneUndoStep) {
    std::string path = DrawingWithFills(Path("merged.NV"));
    TNVDocWindow* doc = NewDrawing();
    ASSERT_NE(doc, nullptr);
    DrawingDatabase& db = *doc->Drawing;
    // Taken after NewDrawing has filled the document, so the later counts measure the merge alone.
    const size_t before = db.ChainMembers(db.WorkListHead()).size();
    const int colour = db.ActiveColorIndex();
    auto merge = [&](NVInputScript& input) {
        nvtest::DialogUser user;
        user.Then("Merge or Import a Drawing", [&](HWND d) {
            TypeName(d, path);
            nvtest::Press(d, IDOK);
        });
        // The script must be in place before Run, which returns only after the command has ended.
        // It is taken out again so that later commands, such as the undo, don't draw on it.
        NVInstallInputScript(&input);
        int status = Run(HF_MergeDoc);
        NVInstallInputScript(nullptr);
        EXPECT_EQ(user.Left(), 0u);
        return status;
    };

    // Escape while the box waits: nothing merged, no undo step, no message.
    NVMessageRecorder rec;
    NVInputScript escape;
    escape.Cancel();
    // NewDrawing's own edits may have left undo steps, so the checks compare with this count and
    // not with zero.
    const size_t steps = db.UndoSteps();
    EXPECT_EQ(merge(escape), FS_CANCELLED);
    EXPECT_EQ(db.ChainMembers(db.WorkListHead()).size(), before);
    EXPECT_EQ(db.UndoSteps(), steps);

    // Dropped at (2, 3): the drawing's lower left corner goes there.
    NVInputScript drop;
    drop.Move(1, 1).Click(2, 3);
    EXPECT_EQ(merge(drop), FS_DONE);
    EXPECT_TRUE(rec.Seen.empty()) << rec.Seen[0].text;
    std::vector<int32_t> objects = db.ChainMembers(db.WorkListHead());
    // Only the oval joins the work list; the gradient, stripe and pattern travel in other chains
    // and add nothing to the count.
    ASSERT_EQ(objects.size(), before + 1);
    // The oval's lower left corner was (4, 4), so a drop at (2, 3) shifts it by -2 and -1. The
    // swatch, which reaches down to (0, 0), must not count towards the corner.
    NVExtent placed = db.EntityExtent(objects.back());
    EXPECT_NEAR(placed.xmin, 2, 1e-9);
    EXPECT_NEAR(placed.ymin, 3, 1e-9);
    EXPECT_EQ(db.ActiveColorIndex(), colour);
    EXPECT_EQ(Names(doc->Env.stripeFile, NV_FILL_LIST_STRIPES), (std::vector<std::string>{"Pinstripe"}));
    EXPECT_EQ(gPrefs->lastMergeType, 0);

    // One undo takes the whole merge back.
    ASSERT_EQ(db.UndoSteps(), steps + 1);
    Run(HF_Undo);
    EXPECT_EQ(db.ChainMembers(db.WorkListHead()).size(), before);
}

TEST(FillLists, NamesAreKeptOnceAndADamagedListGivesWhatIsWhole) {
    std::string path = nvtest::ScratchFolder("filllists") + "\\gradients.lst";
    ASSERT_EQ(NVCreateFillList(path.c_str(), NV_FILL_LIST_GRADIENTS), 1);
    EXPECT_EQ(NVAppendFillToList(path.c_str(), NV_FILL_LIST_GRADIENTS, "Dawn"), 1);
    EXPECT_EQ(NVAppendFillToList(path.c_str(), NV_FILL_LIST_GRADIENTS, "Dusk"), 1);
    // A duplicate counts as success but adds no second entry, as the names read below show.
    EXPECT_EQ(NVAppendFillToList(path.c_str(), NV_FILL_LIST_GRADIENTS, "Dawn"), 1);  // already there
    EXPECT_EQ(NVAppendFillToList(path.c_str(), NV_FILL_LIST_GRADIENTS, ""), 0);
    EXPECT_EQ(NVAppendFillToList(path.c_str(), NV_FILL_LIST_GRADIENTS, std::string(65, 'x')), 0);
    EXPECT_EQ(NVAppendFillToList(path.c_str(), NV_FILL_LIST_STRIPES, "Dawn"), 0);  // another kind of list
    std::vector<std::string> names;
    ASSERT_TRUE(NVReadFillList(path.c_str(), NV_FILL_LIST_GRADIENTS, &names));
    EXPECT_EQ(names, (std::vector<std::string>{"Dawn", "Dusk"}));

    // A cut entry and a length past the limit end the names; appending drops the damaged tail.
    nvtest::ByteVec bytes = nvtest::ReadFileBytes(path);
    for (const nvtest::ByteVec& tail : {nvtest::ByteVec{9, 0, 'a', 'b'}, nvtest::ByteVec{0xFF, 0x7F, 'a'}}) {
        // Each round starts from the undamaged bytes, so the two bad tails are tried separately.
        nvtest::ByteVec bad = bytes;
        bad.insert(bad.end(), tail.begin(), tail.end());
        ASSERT_TRUE(nvtest::WriteFileBytes(path, bad));
        ASSERT_TRUE(NVReadFillList(path.c_str(), NV_FILL_LIST_GRADIENTS, &names));
        // The vector already holds two names from the earlier read, so a size of 2 also shows that
        // reading replaces its contents.
        EXPECT_EQ(names.size(), 2u);
    }
    // The file still ends in the second bad tail here; "Noon" can be read back only if the append
    // removes that tail first.
    EXPECT_EQ(NVAppendFillToList(path.c_str(), NV_FILL_LIST_GRADIENTS, "Noon"), 1);
    ASSERT_TRUE(NVReadFillList(path.c_str(), NV_FILL_LIST_GRADIENTS, &names));
    EXPECT_EQ(names, (std::vector<std::string>{"Dawn", "Dusk", "Noon"}));
    // Here the start of the file is wrong, not its end, and the read fails outright instead of
    // giving the names it could find.
    ASSERT_TRUE(nvtest::WriteFileBytes(path, nvtest::ByteVec{'N', 'V', 'L', 'X', 1, 0, 0, 0}));
    EXPECT_FALSE(NVReadFillList(path.c_str(), NV_FILL_LIST_GRADIENTS, &names));
}

}  // namespace
