// Pattern library files: read as untrusted input (a damaged library gives the patterns that are
// whole), changed only through a working file, packed after every change, and a full one refuses a
// new entry.
#include "patterns/tests/patternfixture.h"

namespace {

using namespace pattest;
using nvtest::ByteVec;
using nvtest::I32At;
using nvtest::ReadFileBytes;

// GoogleTest builds a new fixture object for each test, so each starts with its own empty drawing
// and environment.
class PatternLibrary : public PatternDocument {};

TEST_F(PatternLibrary, ReadingTakesThePatternsThatAreWhole) {
    // For a library that is not readable the loop checks neither `names` nor `damaged`; those
    // cases only fill the places.
    struct Case {
        const char* what;
        Layout layout;
        bool readable;
        std::vector<std::string> names;
        int damaged;
    };
    // Three records of 96 bytes at 128, 224 and 320, so the index stands at 416. It takes 2 + 3 *
    // 12 = 38 bytes and the file ends at 454. The cases below spoil one thing each in this layout.
    auto abc = [] { return Layout{}.Add(SyntheticRecord("A")).Add(SyntheticRecord("B")).Add(SyntheticRecord("b")); };
    std::vector<Case> cases;
    cases.push_back({"empty (index offset 0)", Layout{}, true, {}, 0});
    cases.push_back({"names differing in case are two patterns", abc(), true, {"A", "B", "b"}, 0});
    // The entry of kind 1 is skipped without being counted as damaged.
    Layout other = Layout{}.Add(SyntheticRecord("A")).Add(ByteVec(50, 1), 1).Add(SyntheticRecord("B"));
    cases.push_back({"an entry of another kind has no name", other, true, {"A", "B"}, 0});
    Layout offset64 = abc();
    offset64.indexOffset = 64;
    cases.push_back({"index offset inside the header", offset64, false, {}, 0});
    Layout negative = abc();
    negative.indexOffset = -5;
    cases.push_back({"negative index offset", negative, false, {}, 0});
    Layout beyond = abc();
    beyond.indexOffset = 100000;
    cases.push_back({"index offset beyond the end", beyond, false, {}, 0});
    Layout cut = abc();
    // The index still announces three entries, but only 33 of its 38 bytes are left. The whole
    // library is refused rather than read as far as it goes.
    cut.cutIndexBy = 5;
    cases.push_back({"index cut short", cut, false, {}, 0});
    Layout outside = abc();
    // Here the index itself is whole and one of its entries is wrong, so only B is lost and its
    // neighbours are still read.
    outside.entries[1].length = 100000;
    cases.push_back({"a record reaching past the end", outside, true, {"A", "b"}, 1});
    // The record has 140 bytes and the stated name would end at 73 + 60 = 133, inside it. It is
    // the length of 60 that spoils the entry, not the end of the record.
    Layout longName = Layout{}.Add(SyntheticRecord("A")).Add(SyntheticRecord("Long", 140, 0x5A, 60));
    cases.push_back({"a name longer than a pattern name", longName, true, {"A"}, 1});
    Layout zeroName = Layout{}.Add(SyntheticRecord("", 96, 0x5A, 0)).Add(SyntheticRecord("B"));
    cases.push_back({"a pattern without a name", zeroName, true, {"B"}, 1});

    for (const Case& c : cases) {
        const std::string path = Path("read.pat");
        ASSERT_TRUE(Write(path, c.layout.Build()));
        const ByteVec before = ReadFileBytes(path);
        std::vector<std::string> names;
        // Neither expected count is -1, so a call that does not set the value is noticed.
        int damaged = -1;
        EXPECT_EQ(NVPatternLibraryNames(path.c_str(), &names, &damaged), c.readable) << c.what;
        // The failure values differ: retrieving gives 0, deleting gives -1. The bytes are compared
        // after both calls, so neither may have tried to mend the file.
        if (!c.readable) {
            int32_t temp = 0;
            EXPECT_EQ(RetrievePatternFromFile(path.c_str(), "A", &temp), 0) << c.what;
            EXPECT_EQ(DeletePatternFromFile(path.c_str(), "A"), -1) << c.what;
            EXPECT_EQ(ReadFileBytes(path), before) << c.what << ": an unreadable library is left as it is";
            continue;
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
    }
}

TEST_F(PatternLibrary, DifferingSelectorsEmptyTheOtherKindsAndKeepThePatterns) {
    Layout mixed = Layout{}.Add(SyntheticRecord("A")).Add(ByteVec(50, 1), 1).Add(SyntheticRecord("B"));
    // The byte at 2 now differs from the 2 that Build() puts in front of it.
    mixed.secondSelector = 1;
    const std::string path = Path("mixed.pat");
    ASSERT_TRUE(Write(path, mixed.Build()));
    tagGENERIC_HEADERINFO header{};
    // The call hands back two blocks of global memory, the index and the names, and the test frees
    // both at the end.
    HGLOBAL index = nullptr, names = nullptr;
    NVLookupTableType table{};
    char p[MAX_PATH];
    std::snprintf(p, sizeof p, "%s", path.c_str());
    ASSERT_EQ(InitializePatternLoadEnv(p, &header, &index, &names, &table), 1);
    // The emptied entry keeps its place in the table, so positions still agree with those in the
    // file.
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(table.entries[1].kind, 1);
    EXPECT_EQ(table.entries[1].length, 0) << "another kind's bytes are not taken";
    EXPECT_EQ(table.entries[0].length, 96);
    // The names block is reached through a handle and has to be locked to get an address. It has
    // one slot of kPatternNameSlot bytes for each entry, whatever its kind: B is the third entry
    // and so stands in slot 2, not in slot 1.
    const char* slots = static_cast<const char*>(::GlobalLock(names));
    EXPECT_STREQ(slots, "A");
    EXPECT_STREQ(slots + 2 * kPatternNameSlot, "B");
    ::GlobalUnlock(names);
    ::GlobalFree(index);
    ::GlobalFree(names);
}

TEST_F(PatternLibrary, EveryChangeLeavesHeaderRecordsAndIndexPacked) {
    const std::string path = Path("packed.pat");
    DrawingDatabase source;
    source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    // A missing library is made on the first append.
    const int32_t a = MakePattern(source, "A"), b = MakePattern(source, "B");
    ASSERT_EQ(AppendPatternIntoFile(path.c_str(), source, a), 1);
    ASSERT_EQ(AppendPatternIntoFile(path.c_str(), source, b), 1);
    EXPECT_EQ(Names(path), (std::vector<std::string>{"A", "B"}));

    // The same name again replaces the entry where it stands; its old bytes go.
    PatternData wider = *source.Pattern(a);
    wider.tileWidth = 3;
    ASSERT_EQ(source.ReplaceData(a, wider), 0);
    // A third entity for the tile, next to the box and the oval. Together with the new width it
    // tells the second version of A from the first.
    source.StoreBox(BoxData{2, 2, 1, 1}, kFillSolid, source.Entry(a).ownChain, nullptr);
    ASSERT_EQ(AppendPatternIntoFile(path.c_str(), source, a), 1);
    EXPECT_EQ(Names(path), (std::vector<std::string>{"A", "B"}));

    // Reads the file by its layout: the index offset at 124, then in the index a 2-byte count and
    // 12 bytes for each entry, with kind, offset and length at 0, 4 and 8. Two records of 100 and
    // 80 bytes would have to stand at 128 and 228, the index at 308, and the file would end at 308
    // + 2 + 24 = 334.
    auto checkPacked = [&](size_t count) {
        const ByteVec f = ReadFileBytes(path);
        const int32_t index = I32At(f, 124);
        // A library without entries has no index at all, not one with a count of 0.
        if (count == 0) {
            EXPECT_EQ(f.size(), 128u);
            EXPECT_EQ(index, 0);
            return;
        }
        // A failed ASSERT leaves only this lambda, not the test; it keeps the reads below from
        // starting at an offset inside the header.
        ASSERT_GE(index, 128);
        EXPECT_EQ(nvtest::I16At(f, index), static_cast<int16_t>(count));
        int32_t expected = 128;
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(I32At(f, index + 2 + 12 * i + 4), expected) << "record " << i << " follows the one before";
            // Each length is added to give the place of the next record, so a gap or an overlap
            // shows at the first record behind it.
            expected += I32At(f, index + 2 + 12 * i + 8);
        }
        EXPECT_EQ(index, expected) << "the index follows the last record";
        EXPECT_EQ(f.size(), static_cast<size_t>(index + 2 + 12 * count)) << "and ends the file";
    };
    checkPacked(2);
    int32_t temp = 0;
    ASSERT_EQ(RetrievePatternFromFile(path.c_str(), "A", &temp), 1);
    EXPECT_DOUBLE_EQ(NVPatternWorkspace().Pattern(temp)->tileWidth, 3.0) << "the new version was stored";
    EXPECT_EQ(NVPatternWorkspace().ChainMembers(NVPatternWorkspace().Entry(temp).ownChain).size(), 3u);

    // A stands first, so B has to move down to 128 for the file to stay packed.
    ASSERT_EQ(DeletePatternFromFile(path.c_str(), "A"), 1);
    EXPECT_EQ(Names(path), (std::vector<std::string>{"B"}));
    checkPacked(1);
    EXPECT_EQ(DeletePatternFromFile(path.c_str(), "A"), -1) << "a name the library does not hold";
    // Taking out the last pattern leaves the bare 128-byte header with index offset 0, the same
    // form as a library that never had an entry.
    ASSERT_EQ(DeletePatternFromFile(path.c_str(), "B"), 1);
    checkPacked(0);
}

TEST_F(PatternLibrary, EntriesOfOtherKindsAreCarriedThroughARewrite) {
    const std::string path = Path("carried.pat");
    const ByteVec foreign(50, 0xC3);
    ASSERT_TRUE(Write(path, Layout{}.Add(SyntheticRecord("A")).Add(foreign, 1).Build()));
    DrawingDatabase source;
    source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    ASSERT_EQ(AppendPatternIntoFile(path.c_str(), source, MakePattern(source, "New")), 1);
    const ByteVec f = ReadFileBytes(path);
    const int32_t index = I32At(f, 124);
    ASSERT_EQ(nvtest::I16At(f, index), 3);
    // The second entry starts 12 bytes behind the count: its kind is at 14, its offset at 18 and
    // its length at 22 from the start of the index.
    EXPECT_EQ(I32At(f, index + 2 + 12), 1) << "the kind stays";
    const int32_t at = I32At(f, index + 2 + 16), length = I32At(f, index + 2 + 20);
    ASSERT_EQ(length, 50);
    // The bytes are looked up through the offset in the new index, since the record may have moved
    // in the rewrite.
    EXPECT_EQ(ByteVec(f.begin() + at, f.begin() + at + length), foreign) << "and so do its bytes";
    EXPECT_EQ(Names(path), (std::vector<std::string>{"A", "New"}));
}

TEST_F(PatternLibrary, CopyingTheFirstPatternsOfALibrary) {
    const std::string three = Path("three.pat"), empty = Path("empty.pat"), copy = Path("copy.pat");
    // The entry of kind 1 between A and B shows whether the limit counts patterns or entries.
    ASSERT_TRUE(Write(three, Layout{}.Add(SyntheticRecord("A")).Add(ByteVec(20, 1), 1).Add(SyntheticRecord("B")).Add(SyntheticRecord("C")).Build()));
    EXPECT_EQ(CopyFirstNPatternFromLibrary(three.c_str(), copy.c_str(), 8), 3) << "eight asked, three there";
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"A", "B", "C"}));
    // B is the third entry and is still copied, so the entry of the other kind does not use up the
    // count. The copy of the call before is replaced, not added to.
    EXPECT_EQ(CopyFirstNPatternFromLibrary(three.c_str(), copy.c_str(), 2), 2);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"A", "B"}));
    const ByteVec from = ReadFileBytes(three), to = ReadFileBytes(copy);
    // Only 124 bytes are compared, as the index offset follows. In the source it is 128 + 3 * 96 +
    // 20 = 436, and the shorter copy has its index elsewhere.
    EXPECT_TRUE(std::equal(from.begin(), from.begin() + 124, to.begin())) << "the header is copied as it stands";

    ASSERT_TRUE(Write(empty, Layout{}.Build()));
    // The result is 0, yet the target is written: the earlier copy with two patterns becomes an
    // empty library.
    EXPECT_EQ(CopyFirstNPatternFromLibrary(empty.c_str(), copy.c_str(), 8), 0);
    EXPECT_EQ(ReadFileBytes(copy).size(), 128u) << "an empty library is its header with offset 0";
    EXPECT_EQ(I32At(ReadFileBytes(copy), 124), 0);

    const std::string nowhere = Path("missing.pat"), untouched = Path("untouched.pat");
    // Also 0, but this time no file is made. The result alone does not tell an empty source from a
    // missing one.
    EXPECT_EQ(CopyFirstNPatternFromLibrary(nowhere.c_str(), untouched.c_str(), 8), 0);
    EXPECT_FALSE(nvtest::FileExists(nowhere)) << "a missing source is not made";
    EXPECT_FALSE(nvtest::FileExists(untouched));
}

TEST_F(PatternLibrary, AChangeThatCannotBeWrittenLeavesTheLibraryAsItWas) {
    const std::string path = Path("locked.pat");
    Library(path, {"A", "B"});
    const ByteVec before = ReadFileBytes(path);
    // Another program holds the library open for reading only, so it cannot be written over.
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // FILE_SHARE_READ still lets the library code read the file, but opening it for writing or
    // deletion fails as long as this handle is open.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DrawingDatabase source;
    source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    EXPECT_EQ(AppendPatternIntoFile(path.c_str(), source, MakePattern(source, "C")), -1);
    // -1 also stands for a name that is not there, but A is in this library, so here it can only
    // mean that the change failed.
    EXPECT_EQ(DeletePatternFromFile(path.c_str(), "A"), -1) << "a failed change is not reported done";
    ::CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(Names(path), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PatternLibrary, AFullLibraryRefusesANewEntry) {
    Layout full;
    // The entries are of kind 1, have no bytes and all point to 128, so the file is just a header
    // and an index. The limit thus holds for entries of every kind, even where the library has no
    // pattern.
    full.entries.assign(kMaxLibraryEntries, Layout::Entry{1, {}, 128, 0});
    const std::string path = Path("full.pat");
    ASSERT_TRUE(Write(path, full.Build()));
    const ByteVec before = ReadFileBytes(path);
    DrawingDatabase source;
    source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    // Has to exist before the append, so that the message is recorded when it comes.
    NVMessageRecorder messages;
    EXPECT_EQ(AppendPatternIntoFile(path.c_str(), source, MakePattern(source, "One more")), -1);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_NE(messages.Seen[0].text.find("full"), std::string::npos) << messages.Seen[0].text;
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(PatternLibrary, APatternComesBackWithItsSettingsTileAndColours) {
    PatternData settings;
    // The sizes, shifts, lengths and spacings all have different values, so two of them stored in
    // each other's place would fail the comparison. The negative number2 checks that the sign
    // survives.
    settings.tileWidth = 1.25, settings.tileHeight = 0.75, settings.rowShift = 0.5, settings.columnShift = 0.25;
    settings.length1 = 0.1, settings.length2 = 0.2, settings.shiftPercent = 40, settings.number2 = -3;
    settings.carried = 9, settings.keepProportions = 1, settings.shiftMode = 1, settings.switchByte = 0;
    settings.hSpacing = 12.5, settings.vSpacing = 30;
    DrawingDatabase source;
    source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    const int32_t made = MakePattern(source, "Brick", settings);
    const std::string path = Path("round.pat");
    ASSERT_EQ(AppendPatternIntoFile(path.c_str(), source, made), 1);

    int32_t back = 0;
    ASSERT_EQ(RetrievePatternFromFile(path.c_str(), "Brick", &back), 1);
    // The retrieved pattern is also the temporary one of the workspace, and env notes that there
    // is one.
    EXPECT_EQ(GetTemppatternPtr(), back);
    EXPECT_EQ(env.tempPattern, 1);
    const DrawingDatabase& ws = NVPatternWorkspace();
    // MakePattern overwrites the name in the settings, so the expected data needs it as well.
    PatternData expected = settings;
    expected.name = "Brick";
    EXPECT_EQ(*ws.Pattern(back), expected);
    std::vector<int32_t> tile = ws.ChainMembers(ws.Entry(back).ownChain);
    ASSERT_EQ(tile.size(), 2u);
    RGBColor box{}, oval{};
    // std::get throws when the data is of another type, so the type is checked first.
    ASSERT_TRUE(std::get_if<LayerData>(ws.Data(ws.LayerOfEntity(tile[0]))));
    // An entity has no colour of its own here: it is read from the layer the entity lies on. The
    // layers must therefore have come through the file along with the tile.
    box = std::get<LayerData>(*ws.Data(ws.LayerOfEntity(tile[0]))).colour;
    oval = std::get<LayerData>(*ws.Data(ws.LayerOfEntity(tile[1]))).colour;
    EXPECT_EQ(box, (RGBColor{255, 0, 0}));
    EXPECT_EQ(oval, (RGBColor{0, 0, 255}));
    // The oval is second in both chains, so this also checks that the tile keeps its order.
    EXPECT_EQ(*std::get_if<OvalData>(ws.Data(tile[1])), *std::get_if<OvalData>(source.Data(source.ChainMembers(source.Entry(made).ownChain)[1])));

    // A second retrieve replaces the temporary pattern; discarding it leaves none.
    ASSERT_EQ(RetrievePatternFromFile(path.c_str(), "Brick", &back), 1);
    // One pattern and not two: the first copy is gone, and the number it had in `back` is no
    // longer to be used.
    EXPECT_EQ(ws.ChainMembers(kHeadPatterns).size(), 1u);
    DiscardTempPattern();
    EXPECT_EQ(GetTemppatternPtr(), 0);
    EXPECT_TRUE(ws.ChainMembers(kHeadPatterns).empty());
}

// The library beside the program is whole: every pattern loads with its tile and its colours.
TEST_F(PatternLibrary, TheLibraryBesideTheProgramIsWhole) {
    const std::string path = nvtest::ProgramFolder() + "\\pattern.pat";
    int damaged = -1;
    const std::vector<std::string> names = Names(path, &damaged);
    EXPECT_EQ(damaged, 0);
    // An ASSERT, as an empty list would let the loop below pass without checking anything.
    ASSERT_GE(names.size(), 8u) << "new drawings start with the first eight";
    // Each retrieve replaces the temporary pattern of the one before, so the workspace holds one
    // pattern at a time however long the library is.
    for (const std::string& n : names) {
        int32_t p = 0;
        ASSERT_EQ(RetrievePatternFromFile(path.c_str(), n.c_str(), &p), 1) << n;
        const DrawingDatabase& ws = NVPatternWorkspace();
        EXPECT_EQ(ws.Pattern(p)->name, n);
        const std::vector<int32_t> tile = ws.ChainMembers(ws.Entry(p).ownChain);
        // Stops the test before tile[0] is read from an empty list.
        ASSERT_FALSE(tile.empty()) << n;
        EXPECT_NE(ws.LayerOfEntity(tile[0]), 0) << n;
    }
}

}  // namespace
