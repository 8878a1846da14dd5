// The preference memory and file, the folders and settings file, working-file clean-up and the
// engine's memory.
#include "engine/common/common.h"
#include "engine/common/binio.h"
#include "engine/common/prefs.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Preference memory of our own for each test (the engine's single one is left to start-up).
struct Prefs {
    // ZRTAlloc returns zeroed memory, so the record pointers are null and the counts zero before
    // InitPrefs puts in the defaults.
    Prefs() { p = static_cast<PrefMem*>(ZRTAlloc(sizeof(PrefMem))); InitPrefs(p); }
    // The record arrays go first because their pointers are stored in the block itself. Freeing
    // whatever the pointers hold now also covers arrays that a read has replaced, and ZRTFree
    // accepts null.
    ~Prefs() { ZRTFree(p->records312); ZRTFree(p->records470); ZRTFree(p); }
    PrefMem* p;
};

// Fills the memory with bytes that depend on the seed, so equal seeds give equal contents and
// different seeds show up any mixing. Call it only on memory without record arrays, as it
// overwrites both pointers without freeing what they held.
void Fill(PrefMem* p, unsigned char seed) {
    for (int i = 0; i < NV_PARAM_BLOCK_SIZE; ++i) p->paramBlock[i] = static_cast<unsigned char>(seed + i * 7);
    // A page the reader keeps (it replaces one without a size).
    const double page[2] = {30.0 + seed, 20.0};
    // The two page sides are doubles at byte offsets 126 and 134. They are copied with memcpy
    // because neither offset is a multiple of eight.
    std::memcpy(p->paramBlock + 126, &page[0], sizeof page[0]);
    std::memcpy(p->paramBlock + 134, &page[1], sizeof page[1]);
    for (int i = 0; i < 2072; ++i) p->block1[i] = static_cast<unsigned char>(seed + i);
    for (int i = 0; i < 26; ++i) p->block2[i] = static_cast<unsigned char>(seed * 3 + i);
    p->lastOpenType = 3;
    p->lastMergeType = 4;
    p->lastTemplateType = 20;
    p->lastSaveAsType = 14;
    for (int i = 0; i < 26; ++i) p->block3Rest[i] = static_cast<unsigned char>(seed + 100 + i);
    p->count312 = 2;
    p->records312 = static_cast<unsigned char*>(ZRTAlloc(2 * 312));
    for (int i = 0; i < 2 * 312; ++i) p->records312[i] = static_cast<unsigned char>(i ^ seed);
    p->count470 = 3;
    p->records470 = static_cast<unsigned char*>(ZRTAlloc(3 * 470));
    for (int i = 0; i < 3 * 470; ++i) p->records470[i] = static_cast<unsigned char>(i * 5 + seed);
}

// A file that cannot be opened gives an empty vector, so callers check the size before indexing.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    // An int, not a char, so that a data byte of 0xFF is not taken for the end of the file.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

// Returns void because the fatal assertion needs it. A failure leaves only this helper, and the
// calling test goes on.
void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Puts four bytes together, lowest first. The top byte is widened to unsigned before the shift so
// that it does not run into the sign bit of an int. The caller must make sure that four bytes
// exist at the offset.
int32_t Long(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
int16_t Short(const std::vector<unsigned char>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }

// Stores the low byte first: 3000 is 0x0BB8 and becomes B8 0B.
void PutShort(std::vector<unsigned char>& b, size_t at, int16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// Byte offsets of a file written from full-size blocks.
constexpr size_t kBlock1 = 4 + 4 + NV_PARAM_BLOCK_SIZE;
// Each block's length word counts its own two bytes: 2 + 2072 data bytes make 2074 here, and 2 +
// 26 make 28 for the next block.
constexpr size_t kBlock2 = kBlock1 + 2074;
constexpr size_t kBlock3 = kBlock2 + 28;
// Block 3 holds its length word, four two-byte file types and 26 further bytes: 2 + 8 + 26 = 36.
// The 312-byte record count follows, then those records, then the 470-byte record count and its
// records.
constexpr size_t kCount1 = kBlock3 + 36;

class PrefFile : public ::testing::Test {
protected:
    // Must stay declared before the path, which is built from it, because members are initialised
    // in declaration order.
    std::string dir = nvtest::ScratchFolder("prefs");
    std::string path = dir + "\\norvane.prf";
};

TEST_F(PrefFile, IsWrittenInTheLayoutItIsReadIn) {
    Prefs src;
    Fill(src.p, 9);
    ASSERT_EQ(NVWritePreferenceFile(path.c_str(), src.p), 1);
    std::vector<unsigned char> b = ReadAll(path);
    // The exact size is checked first, and fatally, because the offsets below index the bytes
    // without a bounds check.
    ASSERT_EQ(b.size(), kCount1 + 4 + 2 * 312 + 4 + 3 * 470);
    EXPECT_EQ(Long(b, 0), 6);
    EXPECT_EQ(Long(b, 4), NV_PARAM_BLOCK_SIZE);
    EXPECT_EQ(b[8 + 1], src.p->paramBlock[1]);
    EXPECT_EQ(Short(b, kBlock1), 2074);
    EXPECT_EQ(Short(b, kBlock2), 28);
    EXPECT_EQ(Short(b, kBlock3), 36);
    EXPECT_EQ(Short(b, kBlock3 + 2), 3) << "the last open type leads block 3";
    // The save-as type is the fourth word after the length word: 2 + 3 * 2 = 8.
    EXPECT_EQ(Short(b, kBlock3 + 8), 14);
    EXPECT_EQ(Long(b, kCount1), 2);
    EXPECT_EQ(Long(b, kCount1 + 4 + 2 * 312), 3);
    EXPECT_FALSE(::GetFileAttributesA((path + ".new").c_str()) != INVALID_FILE_ATTRIBUTES) << "no leftover";

    Prefs back;
    ASSERT_EQ(NVReadPreferenceFile(path.c_str(), back.p), 1);
    EXPECT_EQ(std::memcmp(back.p->paramBlock, src.p->paramBlock, NV_PARAM_BLOCK_SIZE), 0);
    EXPECT_EQ(std::memcmp(back.p->block1, src.p->block1, 2072), 0);
    EXPECT_EQ(std::memcmp(back.p->block2, src.p->block2, 26), 0);
    EXPECT_EQ(back.p->lastSaveAsType, 14);
    EXPECT_EQ(std::memcmp(back.p->block3Rest, src.p->block3Rest, 26), 0);
    ASSERT_EQ(back.p->count312, 2);
    ASSERT_EQ(back.p->count470, 3);
    EXPECT_EQ(std::memcmp(back.p->records312, src.p->records312, 2 * 312), 0);
    EXPECT_EQ(std::memcmp(back.p->records470, src.p->records470, 3 * 470), 0);
}

TEST_F(PrefFile, MissingOrOtherVersionLeavesTheDefaults) {
    Prefs p;
    Fill(p.p, 1);
    // Filled from the same seed, this is a reference copy of what the memory held before the
    // failed reads.
    Prefs before;
    Fill(before.p, 1);
    EXPECT_EQ(NVReadPreferenceFile(path.c_str(), p.p), 0) << "missing";
    EXPECT_EQ(std::memcmp(p.p->paramBlock, before.p->paramBlock, NV_PARAM_BLOCK_SIZE), 0);

    Prefs other;
    // A different seed, so that any byte taken over from the refused file would differ from the
    // reference copy.
    Fill(other.p, 77);
    ASSERT_EQ(NVWritePreferenceFile(path.c_str(), other.p), 1);
    std::vector<unsigned char> b = ReadAll(path);
    // Changes the low byte of the leading version number from 6 to 5. The rest of the file stays
    // valid, so only the version can be the reason for refusing it.
    b[0] = 5;
    WriteAll(path, b);
    EXPECT_EQ(NVReadPreferenceFile(path.c_str(), p.p), 0);
    EXPECT_EQ(std::memcmp(p.p->paramBlock, before.p->paramBlock, NV_PARAM_BLOCK_SIZE), 0);
    EXPECT_EQ(p.p->lastSaveAsType, 14);
    EXPECT_EQ(p.p->count470, 3);
}

TEST_F(PrefFile, LongerAndShorterBlocksFillOnlyTheirData) {
    Prefs src;
    Fill(src.p, 5);
    ASSERT_EQ(NVWritePreferenceFile(path.c_str(), src.p), 1);
    std::vector<unsigned char> b = ReadAll(path);
    // Block 1 grows to 3000 bytes (926 extra, skipped); block 2 shrinks to 10 data bytes.
    std::vector<unsigned char> longer(b.begin(), b.begin() + kBlock1);
    // Makes room for the length word, which the next line fills in. The 2072 original data bytes
    // are then copied from behind the old word.
    longer.resize(kBlock1 + 2);
    PutShort(longer, kBlock1, 3000);
    longer.insert(longer.end(), b.begin() + kBlock1 + 2, b.begin() + kBlock2);
    // The new length of 3000 less the original 2074 leaves 926 bytes. Their value 0xEE would stand
    // out if they spilled into a later block.
    longer.insert(longer.end(), 926, 0xEE);
    // An index rather than an iterator, since the insertions that follow may move the vector's
    // storage.
    size_t block2At = longer.size();
    longer.insert(longer.end(), b.begin() + kBlock2, b.begin() + kBlock2 + 2 + 10);
    // Ten data bytes and the word itself make 12.
    PutShort(longer, block2At, 12);
    longer.insert(longer.end(), b.begin() + kBlock3, b.end());
    WriteAll(path, longer);

    Prefs p;
    // A marker value that shows which bytes the shorter block left alone: the first ten are
    // replaced and the eleventh keeps 0x55.
    std::memset(p.p->block2, 0x55, 26);
    ASSERT_EQ(NVReadPreferenceFile(path.c_str(), p.p), 1);
    EXPECT_EQ(std::memcmp(p.p->block1, src.p->block1, 2072), 0);
    EXPECT_EQ(std::memcmp(p.p->block2, src.p->block2, 10), 0);
    EXPECT_EQ(p.p->block2[10], 0x55) << "the rest of a shorter block keeps its default";
    // The file's lengths of 3000 and 12 only steer the reading. Taking them into memory would make
    // the next save describe blocks of the wrong size.
    EXPECT_EQ(p.p->block1Size, 2074) << "size words in memory stay";
    EXPECT_EQ(p.p->block2Size, 28);
    EXPECT_EQ(p.p->lastTemplateType, 20) << "block 3 still read from the right place";
    EXPECT_EQ(p.p->count470, 3);
}

TEST_F(PrefFile, ADamagedOrShortFileKeepsWhatWasReadAndAllocatesNothingForBadCounts) {
    Prefs src;
    Fill(src.p, 3);
    ASSERT_EQ(NVWritePreferenceFile(path.c_str(), src.p), 1);
    std::vector<unsigned char> b = ReadAll(path);

    // Ends inside the 470-byte records.
    WriteAll(path, std::vector<unsigned char>(b.begin(), b.end() - 100));
    Prefs p;
    // The count still says three records, or 1410 bytes, but 100 of them are cut off. The read
    // reports failure, yet everything before that point has already been taken over.
    EXPECT_EQ(NVReadPreferenceFile(path.c_str(), p.p), 0);
    EXPECT_EQ(p.p->lastSaveAsType, 14) << "read before the failure: in use";
    EXPECT_EQ(p.p->count312, 2);
    EXPECT_EQ(p.p->count470, 0) << "no array for records the file does not hold";
    EXPECT_EQ(p.p->records470, nullptr);

    // A negative count, one whose product with the record size overflows 32 bits, and one that
    // fits in 32 bits but asks for 470 million bytes that the file does not have.
    struct Case { size_t at; int32_t count; } bad[] = {
        {kCount1, -1}, {kCount1, 0x7FFFFFFF}, {kCount1 + 4 + 2 * 312, 1000000},
    };
    for (const Case& c : bad) {
        std::vector<unsigned char> d = b;
        // Overwrites the count in place, lowest byte first, leaving the rest of the file as it
        // was.
        for (int i = 0; i < 4; ++i) d[c.at + i] = static_cast<unsigned char>(c.count >> (8 * i));
        WriteAll(path, d);
        Prefs q;
        EXPECT_EQ(NVReadPreferenceFile(path.c_str(), q.p), 0) << c.count;
    }

    // A block length that cannot count itself.
    std::vector<unsigned char> d = b;
    // The length includes its own two bytes, so 2 is the least that makes sense. With 1 the data
    // length would come out as -1.
    PutShort(d, kBlock2, 1);
    WriteAll(path, d);
    Prefs q;
    EXPECT_EQ(NVReadPreferenceFile(path.c_str(), q.p), 0);
    // Block 1 comes before the bad length and so has already been read.
    EXPECT_EQ(std::memcmp(q.p->block1, src.p->block1, 2072), 0);
}

TEST_F(PrefFile, ArraysAreSizedToTheFileCount) {
    Prefs src;
    Fill(src.p, 8);
    ASSERT_EQ(NVWritePreferenceFile(path.c_str(), src.p), 1);
    Prefs p;
    p.p->count312 = 1;  // fewer than the file: grown
    p.p->records312 = static_cast<unsigned char*>(ZRTAlloc(312));
    p.p->count470 = 9;  // more than the file: replaced by exactly three
    p.p->records470 = static_cast<unsigned char*>(ZRTAlloc(9 * 470));
    ASSERT_EQ(NVReadPreferenceFile(path.c_str(), p.p), 1);
    EXPECT_EQ(p.p->count312, 2);
    // The allocation is checked as well as the count, since a count of two over the old one-record
    // array would let later code run past its end.
    EXPECT_EQ(ZRTSize(p.p->records312), 2u * 312);
    EXPECT_EQ(p.p->count470, 3);
    EXPECT_EQ(ZRTSize(p.p->records470), 3u * 470);
    EXPECT_EQ(std::memcmp(p.p->records470, src.p->records470, 3 * 470), 0);
}

TEST_F(PrefFile, TheEnginesMemoryIsSavedWhenItIsDisposed) {
    // Set before the memory is created, so that the test's own file is used and not the user's
    // preferences.
    NVSetPreferenceFile(path.c_str());
    PrefMem* prefs = nullptr;
    ASSERT_EQ(NVInitPrefMem(&prefs), 1);
    ASSERT_EQ(prefs, NVGetPrefMem());
    ASSERT_EQ(InitPrefs(prefs), 1);
    EXPECT_EQ(prefs->block3Size, 36);
    prefs->lastMergeType = 7;
    prefs->paramBlock[1234] = 0x42;
    // Disposing writes the file and then gives up the memory, so the local pointer must not be
    // used after this.
    NVDisposePrefMem();
    EXPECT_EQ(NVGetPrefMem(), nullptr);

    Prefs back;
    ASSERT_EQ(NVReadPreferenceFile(GetPreferenceFile(), back.p), 1);
    EXPECT_EQ(back.p->lastMergeType, 7);
    EXPECT_EQ(back.p->paramBlock[1234], 0x42);
    EXPECT_EQ(back.p->count312, 0);
    // The file name is engine-wide state that would outlast this test, so it is reset here.
    NVSetPreferenceFile(nullptr);
    EXPECT_NE(std::string(GetPreferenceFile()).find("norvane.prf"), std::string::npos);
}

TEST_F(PrefFile, ParameterSectionSkipsWhatTheBlockCannotHold) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The section is a length followed by that many bytes. This one is six bytes longer than the
    // block.
    IOWriteOneLONG4(f, 2, 2, NV_PARAM_BLOCK_SIZE + 6);
    std::vector<char> data(NV_PARAM_BLOCK_SIZE + 6, 'a');
    IOWriteSTRING(f, 2, 2, data.data(), static_cast<long>(data.size()));
    // A marker behind the section. It reads back correctly only if the six surplus bytes were
    // skipped too.
    IOWriteOneLONG4(f, 2, 2, 1234567);
    std::fclose(f);
    // Six zero bytes more than the reader may fill, so that an overrun lands in the vector and can
    // be seen.
    std::vector<unsigned char> block(NV_PARAM_BLOCK_SIZE + 6, 0);
    f = std::fopen(path.c_str(), "rb");
    ASSERT_EQ(ReadHDHValFromFile(f, block.data()), 1);
    int32_t after = 0;
    EXPECT_TRUE(IOReadOneLONG4(f, 2, 2, &after));
    EXPECT_EQ(after, 1234567) << "the stream is left after the section";
    EXPECT_EQ(block[NV_PARAM_BLOCK_SIZE - 1], 'a');
    EXPECT_EQ(block[NV_PARAM_BLOCK_SIZE], 0) << "nothing beyond the block is written";
    std::fclose(f);
}

class TempFolder : public ::testing::Test {
protected:
    // Points TMP at a scratch folder so that the clean-up never works on the real temporary files.
    // The folder is a member with an initialiser and so exists before this runs.
    void SetUp() override {
        char old[MAX_PATH] = "";
        // Whether the variable existed is kept apart from its text, because restoring an absent
        // one means deleting it, not setting it to an empty string.
        hadTmp = ::GetEnvironmentVariableA("TMP", old, MAX_PATH) > 0;
        oldTmp = old;
        ::SetEnvironmentVariableA("TMP", dir.c_str());
    }
    // A null value removes the variable from the environment.
    void TearDown() override { ::SetEnvironmentVariableA("TMP", hadTmp ? oldTmp.c_str() : nullptr); }
    bool Exists(const char* name) const {
        return ::GetFileAttributesA((dir + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    void Touch(const char* name) const {
        FILE* f = std::fopen((dir + "\\" + name).c_str(), "wb");
        if (f) std::fclose(f);
    }
    std::string dir = nvtest::ScratchFolder("tempclean");
    std::string oldTmp;
    bool hadTmp = false;
};

TEST_F(TempFolder, CleanUpDeletesOnlyTheProgramsWorkingFiles) {
    ASSERT_EQ(std::string(NVGetTempFolder()), dir + "\\");
    // The first four names belong to the patterns used below. The last three are near misses that
    // must survive: another name, one without the leading underscore, and one that merely begins
    // with fontmap.
    for (const char* n : {"_nv1.tmp", "_nvsiptf.tmp", "img3.tif", "fontmap", "other.txt", "nv_keep", "fontmap.bak"}) Touch(n);
    ::CreateDirectoryA((dir + "\\_nvdir").c_str(), nullptr);
    ::CreateDirectoryA((dir + "\\sub").c_str(), nullptr);
    Touch("sub\\_nvinner");

    // Refused patterns are too broad, lead to another folder or drive, or lack a known
    // working-file name. They give -1, which keeps a refusal apart from 0, a valid pattern that
    // matched nothing.
    for (const char* bad : {"*", "\\*.*", "..\\_nv*", "\\sub\\_nv*", "C:_nv*", "other*", "", "\\"})
        EXPECT_EQ(CleanUpTempFiles(bad), -1) << bad;
    EXPECT_EQ(CleanUpTempFiles(nullptr), -1);
    // Two files match. The folder _nvdir fits the pattern as well, but it is neither deleted nor
    // counted, and the matching file inside sub is not reached.
    EXPECT_EQ(CleanUpTempFiles("\\_nv*"), 2);
    EXPECT_EQ(CleanUpTempFiles("\\img*"), 1);
    EXPECT_EQ(CleanUpTempFiles("\\fontmap"), 1);
    EXPECT_EQ(CleanUpTempFiles("\\fontmap"), 0);
    for (const char* gone : {"_nv1.tmp", "_nvsiptf.tmp", "img3.tif", "fontmap"}) EXPECT_FALSE(Exists(gone)) << gone;
    for (const char* kept : {"other.txt", "nv_keep", "fontmap.bak", "_nvdir", "sub\\_nvinner"}) EXPECT_TRUE(Exists(kept)) << kept;
}

TEST(Folders, WorkingBordersAndSettingsPaths) {
    std::string dir = nvtest::ScratchFolder("folders");
    // Given with a trailing backslash and returned without one, so that joining a file name does
    // not double it.
    ASSERT_EQ(SetWorkingPath((dir + "\\").c_str()), 1);
    EXPECT_EQ(std::string(GetWorkingPath()), dir);
    EXPECT_EQ(std::string(GetInitProfileName()), dir + "\\norvane.ini");
    ASSERT_EQ(SetBordersPath(dir.c_str()), 1);
    EXPECT_EQ(std::string(GetBordersPath()), dir + "\\BORDERS");

    // The settings file works through the system's profile functions.
    EXPECT_TRUE(::WritePrivateProfileStringA("NORVANE", "Win95Dialogs", "1", GetInitProfileName()));
    // The fallback is 0, so getting 1 proves that the value came from the file.
    EXPECT_EQ(::GetPrivateProfileIntA("NORVANE", "Win95Dialogs", 0, GetInitProfileName()), 1u);

    std::string tooLong(MAX_PATH + 10, 'x');
    EXPECT_EQ(SetWorkingPath(tooLong.c_str()), 0);
    EXPECT_EQ(std::string(GetWorkingPath()), dir) << "a refused path keeps the old one";
    EXPECT_EQ(SetWorkingPath(nullptr), 0);

    // Drives are numbered from 0 for A to 25 for Z, so 26 and -1 are the first values outside on
    // either side.
    EXPECT_EQ(SetHomeDrive(26), 0);
    EXPECT_EQ(SetHomeDrive(-1), 0);
    ASSERT_EQ(SetHomeDrive('Z' - 'A'), 1);
    EXPECT_EQ(GetHomeDrive(), 25);
    EXPECT_EQ(NVSetDisk(GetHomeDrive()), 1) << "Z: is the root under Wine";
    EXPECT_EQ(NVSetDisk(30), 0);
}

TEST(EngineMemory, BlocksAreZeroedAndGrowZeroed) {
    auto* a = static_cast<unsigned char*>(ZRTAlloc(16));
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a[i], 0);
    // Non-zero contents make the old bytes distinguishable from the part that growing adds.
    std::memset(a, 0xAB, 16);
    a = static_cast<unsigned char*>(ZRTRealloc(a, 4096));
    ASSERT_NE(a, nullptr);
    // Bytes 15 and 16 lie on either side of the old end: the first must be preserved and the
    // second cleared.
    EXPECT_EQ(a[15], 0xAB);
    EXPECT_EQ(a[16], 0);
    EXPECT_EQ(a[4095], 0);
    EXPECT_EQ(ZRTSize(a), 4096u);
    ZRTFree(a);
    ZRTFree(nullptr);
    // Reallocating null acts as a plain allocation.
    void* b = ZRTRealloc(nullptr, 8);
    EXPECT_NE(b, nullptr);
    ZRTFree(b);
    // The largest possible size must fail cleanly. Adding anything to it for bookkeeping would
    // wrap around to a tiny request.
    EXPECT_EQ(ZRTAlloc(static_cast<size_t>(-1)), nullptr);
}

}  // namespace

namespace {
double PageSide(const PrefMem* p, int off) {
    double v;
    std::memcpy(&v, p->paramBlock + off, sizeof v);
    return v;
}
void PutPageSide(PrefMem* p, int off, double v) { std::memcpy(p->paramBlock + off, &v, sizeof v); }
}  // namespace

TEST_F(PrefFile, AFirstStartAndAPageWithoutSizeOfferAWholePage) {
    Prefs fresh;
    EXPECT_EQ(PageSide(fresh.p, 126), 24.0);
    EXPECT_EQ(PageSide(fresh.p, 134), 12.0);

    // Zero, a negative side and an absurdly large one each make the page unusable.
    for (double bad : {0.0, -3.0, 1e300}) {
        Prefs saved;
        PutPageSide(saved.p, 126, bad);
        // This side is valid by itself, yet 12 comes back instead of 8: the two sides are replaced
        // as a pair, so a default is never mixed with a saved value.
        PutPageSide(saved.p, 134, 8.0);
        ASSERT_EQ(NVWritePreferenceFile(path.c_str(), saved.p), 1);
        Prefs back;
        ASSERT_EQ(NVReadPreferenceFile(path.c_str(), back.p), 1);
        EXPECT_EQ(PageSide(back.p, 126), 24.0) << bad;
        EXPECT_EQ(PageSide(back.p, 134), 12.0) << bad;
    }
    // The counter-check: a usable page of 96 by 48 that differs from the defaults must come back
    // unchanged.
    Prefs sound;
    PutPageSide(sound.p, 126, 96.0);
    PutPageSide(sound.p, 134, 48.0);
    ASSERT_EQ(NVWritePreferenceFile(path.c_str(), sound.p), 1);
    Prefs back;
    ASSERT_EQ(NVReadPreferenceFile(path.c_str(), back.p), 1);
    EXPECT_EQ(PageSide(back.p, 126), 96.0);
    EXPECT_EQ(PageSide(back.p, 134), 48.0);
}
