// Pattern fills: free names, giving the selection a pattern (loaded from the library once, then the
// drawing's own), the pattern menu, swatches and their cache, and the drawing's patterns following
// the library.
#include "patterns/tests/patternfixture.h"

namespace {

using namespace pattest;

TEST(PatternNames, DupNameMakesTheNextCandidate) {
    // 29 letters: " 9" makes 31 characters of them, and counting on to " 10" would make 32.
    const std::string name31(29, 'x');
    struct Case {
        const char* name;
        int n;
        const char* expected;
    } cases[] = {
        {"Brick", 2, "Brick 2"},
        {"Brick 2", 2, "Brick 3"},
        {"Brick 2", 7, "Brick 3"},          // the number goes up whatever n is
        {"Brick2", 2, "Brick2 2"},          // digits without a space before them
        {"2024", 2, "2024 2"},              // digits alone get a number too, so the search ends
        {"", 2, "Duplicate Pattern 2"},
        {"Brick 999999999", 2, "Brick 1000000000"},
    };
    // The number comes from the end of the name when a space stands before it. "Brick 2" with n =
    // 7 therefore gives "Brick 3", and n serves only for names such as "Brick" that carry no
    // number yet.
    for (const Case& c : cases) EXPECT_EQ(GetDupName(c.name, c.n), c.expected) << c.name;
    EXPECT_EQ(GetDupName(std::string(32, 'y'), 2), "Duplicate Pattern 2") << "too long to take a number";
    EXPECT_EQ(GetDupName(name31 + " 9", 2), "Duplicate Pattern 2") << "31 characters, and 32 with the new number";
}

TEST(PatternNames, AFreeNameIsFoundFromTheOneBefore) {
    std::vector<std::string> taken = {"Brick", "Brick 2"};
    // Holds `taken` by reference, so the list assigned further down is the one the last search
    // sees.
    auto isTaken = [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); };
    // Brick and Brick 2 are both taken, so the search goes on to 3 although it was told to begin
    // at 2.
    EXPECT_EQ(NVFreePatternName("Brick", isTaken, 2), "Brick 3");
    // A name that is free comes back unchanged, without a number.
    EXPECT_EQ(NVFreePatternName("Tile", isTaken, 2), "Tile");
    taken = {"A 2", "A 3", "A 4"};
    EXPECT_EQ(NVFreePatternName("A 2", isTaken, 1), "A 5") << "a numbered name counts on";
}

// A drawing with a box, an oval and a group of an image and an oval, all filled solid, beside a
// library that holds Brick and Weave. The drawing itself starts without patterns, so any that
// Patterns() counts came in through the call under test.
class PatternFills : public PatternDocument {
protected:
    void SetUp() override {
        // Has to come first: it sets env.patternFile, which Library() writes to, and makes `db`
        // the current drawing.
        PatternDocument::SetUp();
        Library(env.patternFile, {"Brick", "Weave"});
        db.StoreBox(BoxData{1, 1, 1, 1}, kFillSolid, 0, &box);
        db.StoreOval(4, 1, 1, 1, 0, kFillSolid, 0, &oval);
        ImageData im;
        im.cx = 6, im.cy = 1, im.hw = im.hh = 0.5;
        db.StoreImage(im, 0, &image);
        db.StoreOval(6, 3, 0.5, 0.5, 0, kFillSolid, 0, &withImage);
        db.GroupEntities({image, withImage}, &groupWithImage);
        // Drops the undo steps of the set-up, so that the tests count and undo only their own
        // changes.
        db.FreeUndoMemory();
    }
    // Counts the entries of the drawing's pattern list that really hold pattern data. The callback
    // returns true to keep the walk going to the end of the list.
    int Patterns() const {
        int n = 0;
        db.ForEachInChain(kHeadPatterns, [&](int32_t e) {
            n += db.Pattern(e) ? 1 : 0;
            return true;
        });
        return n;
    }
    int32_t box = 0, oval = 0, image = 0, withImage = 0, groupWithImage = 0;
};

TEST_F(PatternFills, APatternOnlyTheLibraryHoldsIsTakenIntoTheDrawingOnce) {
    db.InsertSelection(box);
    db.InsertSelection(groupWithImage);
    // Both objects are selected before the count is taken, so the single step expected below is
    // that of the apply alone.
    const size_t steps = db.UndoSteps();
    ASSERT_EQ(ApplyPatternToObject("Brick"), 1);
    ASSERT_EQ(Patterns(), 1);
    uint8_t id = 0;
    ASSERT_TRUE(GetPatternInfoByPatternName(&id, "Brick", nullptr));
    EXPECT_NE(id, 0);
    EXPECT_EQ(db.Entry(box).fill, kFillPattern);
    EXPECT_EQ(db.Entry(box).pattern, id);
    EXPECT_EQ(db.Entry(withImage).fill, kFillSolid) << "a group holding a bitmap template keeps its fill";
    EXPECT_EQ(db.UndoSteps(), steps + 1) << "one undo step";
    EXPECT_EQ(env.patternCount, 1);

    // Without this the box and the group would still be selected and would take part in the next
    // apply.
    db.ResetSelection();
    db.InsertSelection(oval);
    ASSERT_EQ(ApplyPatternToObject("Brick"), 1);
    EXPECT_EQ(Patterns(), 1) << "the drawing's own copy serves again";
    EXPECT_EQ(db.Entry(oval).pattern, id);
    ASSERT_EQ(ApplyPatternToObject("Weave"), 1);
    EXPECT_EQ(Patterns(), 2);
    EXPECT_NE(db.Entry(oval).pattern, id) << "another pattern, another id";
    // A name that neither the drawing nor the library holds gives 0 and adds no pattern.
    EXPECT_EQ(ApplyPatternToObject("Nowhere"), 0);
    EXPECT_EQ(Patterns(), 2);

    // Undone, the pattern the first apply brought goes with the fills.
    ASSERT_EQ(db.Undo(), 0);
    ASSERT_EQ(db.Undo(), 0);
    ASSERT_EQ(db.Undo(), 0);
    // The three undos took back Weave on the oval, Brick on the oval and Brick on the box. Had the
    // failed apply of Nowhere left a step of its own, the first Brick would still be here.
    EXPECT_EQ(Patterns(), 0);
    EXPECT_EQ(db.Entry(box).fill, kFillSolid);
}

TEST_F(PatternFills, ThePatternMenuOffersTheFirstTwentyPatterns) {
    const std::string big = Path("big.pat");
    std::vector<std::string> names;
    for (int i = 1; i <= 25; ++i) names.push_back("P" + std::to_string(i));
    Library(big, names);
    // InitializePatternMenu takes no path and reads the library that env names, so the larger one
    // is put there before the call.
    std::snprintf(env.patternFile, sizeof env.patternFile, "%s", big.c_str());
    ASSERT_EQ(InitializePatternMenu(), 1);
    std::vector<std::string> first(names.begin(), names.begin() + 20);
    EXPECT_EQ(GetPatternMenuNames(), first);
    // Menu ids count up from NV_FILLID_PATTERN_FIRST, so + 19 is the twentieth entry. P21 is in
    // the library but not in the menu, and its id gives an empty string.
    EXPECT_EQ(GetPatternMenuString(NV_FILLID_PATTERN_FIRST + 19), "P20");
    EXPECT_EQ(GetPatternMenuString(NV_FILLID_PATTERN_FIRST + 20), "");
}

// The colour of a pixel of a 32-bit image.
COLORREF PixelOf(const NVOwnImage& image, int x, int y) {
    // The raster holds 0x00RRGGBB, row after row from the top, while a COLORREF keeps red in its
    // lowest byte. 0x00FF0000 therefore becomes RGB(255, 0, 0).
    const uint32_t p = image.raster.bits[y * image.raster.width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST_F(PatternFills, ASwatchIsDrawnOnceForEachSizeAndThenComesFromTheMenu) {
    ASSERT_EQ(InitializePatternMenu(), 1);
    NVOwnImage image(nullptr, 64, 64);
    ASSERT_TRUE(image.Valid());
    // Grey is none of the colours expected below, so a pixel that was not drawn cannot pass for
    // one that was.
    auto clear = [&] { std::fill_n(image.raster.bits, 64 * 64, 0x00808080u); };
    // GDI may hold drawing calls back in a batch. The flush makes sure they have reached the
    // bitmap before PixelOf reads its memory directly.
    auto swatch = [&](int size) {
        const RECT r{0, 0, size, size};
        PatternFillDrawObject(image.dc, &r, "Brick");
        ::GdiFlush();
    };
    // The tile: a red box at its lower left, a blue oval at its upper right.
    clear();
    swatch(22);
    EXPECT_EQ(PixelOf(image, 6, 14), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(image, 15, 6), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(image, 1, 1), RGB(0, 0, 0)) << "framed black";
    const HBITMAP cached = GetPatternMenuBitmap("Brick");
    ASSERT_NE(cached, nullptr);

    // With the pattern gone from the library the same size still comes from the menu...
    ASSERT_EQ(DeletePatternFromFile(env.patternFile, "Brick"), 1);
    // Wipes the first swatch, so the red found next can only come from the second drawing.
    clear();
    swatch(22);
    EXPECT_EQ(PixelOf(image, 6, 14), RGB(255, 0, 0));
    EXPECT_EQ(GetPatternMenuBitmap("Brick"), cached);
    // ...while another size is drawn anew: white, as the library lacks it.
    clear();
    swatch(30);
    // About the same spot as (6, 14) in the swatch of 22: 6 * 30 / 22 is 8 and 14 * 30 / 22 is 19.
    // It would be red if the tile had been drawn.
    EXPECT_EQ(PixelOf(image, 8, 20), RGB(255, 255, 255));
    EXPECT_EQ(NVPatternWorkspace().ChainMembers(kHeadPatterns).size(), 0u) << "samples leave nothing behind";
    EXPECT_EQ(db.UndoSteps(), 0u) << "nor anything in the drawing's undo history";
}

TEST_F(PatternFills, TheDrawingsPatternsFollowTheLibrary) {
    db.InsertSelection(box);
    db.InsertSelection(oval);
    ASSERT_EQ(ApplyPatternToObject("Brick"), 1);
    // Only the oval is to go over to Weave; the box keeps Brick.
    db.ResetSelection();
    db.InsertSelection(oval);
    ASSERT_EQ(ApplyPatternToObject("Weave"), 1);
    uint8_t brick = 0, weave = 0;
    ASSERT_TRUE(GetPatternInfoByPatternName(&brick, "Brick", nullptr));
    ASSERT_TRUE(GetPatternInfoByPatternName(&weave, "Weave", nullptr));

    // The library's Brick changes and is renamed Wall; Weave is deleted from it.
    int32_t temp = 0;
    ASSERT_EQ(RetrievePatternFromFile(env.patternFile, "Brick", &temp), 1);
    // A copy is edited and put back with ReplaceData; the tile's entities stay with the pattern in
    // the workspace.
    PatternData wall = *NVPatternWorkspace().Pattern(temp);
    wall.name = "Wall";
    wall.tileWidth = 2.5;
    ASSERT_EQ(NVPatternWorkspace().ReplaceData(temp, wall), 0);
    // The entry is looked up under its old name, while the record written in its place carries the
    // new one. The temporary pattern is the source of that record, so it is discarded only
    // afterwards.
    ASSERT_EQ(NVReplacePatternInFile(env.patternFile, "Brick", NVPatternWorkspace(), temp), 1);
    DiscardTempPattern();
    ASSERT_EQ(DeletePatternFromFile(env.patternFile, "Weave"), 1);
    EXPECT_EQ(Names(env.patternFile), (std::vector<std::string>{"Wall"})) << "renamed in its place";
    // Gives the old and the new name together. The library no longer holds Brick, so a search for
    // that name alone would find nothing there.
    ASSERT_EQ(TempModifyPatternInDB("Brick", "Wall"), 1);

    // One pattern that fails makes the result 0, but it does not keep the others from being
    // updated, as the checks on Wall show.
    EXPECT_EQ(UpdateNewPatternChangeToDataBase(), 0) << "Weave could not be reloaded";
    int32_t e = 0;
    uint8_t id = 0;
    ASSERT_TRUE(GetPatternInfoByPatternName(&id, "Wall", &e)) << "Brick follows its new entry";
    EXPECT_EQ(id, brick) << "and keeps its id, so its objects show the new version";
    EXPECT_DOUBLE_EQ(db.Pattern(e)->tileWidth, 2.5);
    EXPECT_FALSE(db.Pattern(e)->changed);
    // The drawing's pattern was renamed, not copied: nothing is left under the old name.
    EXPECT_FALSE(GetPatternInfoByPatternName(nullptr, "Brick", nullptr));
    ASSERT_TRUE(GetPatternInfoByPatternName(&id, "Weave", nullptr)) << "a pattern the library lacks stays";
    EXPECT_EQ(id, weave);
    EXPECT_EQ(db.Entry(oval).pattern, weave);
}

}  // namespace
