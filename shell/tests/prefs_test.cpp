// Reading the preference file at start-up, with fixture files.
#include "shell/prefs.h"
#include "engine/common/common.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A preference file written field by field: version, the engine's parameter-block section, three
// blocks, the two record arrays. Each part can be changed to make a damaged file.
struct PrefFile {
    // The loader accepts this version; the test with version 5 gets 0 and unchanged defaults.
    int32_t version = 6;
    std::vector<unsigned char> block = std::vector<unsigned char>(NV_PARAM_BLOCK_SIZE, 0);
    // Each length includes its own two-byte size word, so 2074 means 2072 data bytes, numbered 0
    // to 2071.
    std::vector<int16_t> lengths = {2074, 28, 36};
    // The numbers of 312-byte and of 470-byte records, in that order.
    std::vector<int32_t> counts = {2, 1};
    size_t cutAt = 0;  // when set, the file ends after this many bytes

    std::string Write(const std::string& folder, const char* name) const {
        std::string path = folder + "\\" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        IOWriteOneLONG4(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, version);
        WriteHDHValToFile(f, block.data());
        for (size_t b = 0; b < 3; ++b) {
            IOWriteOneSHORT2(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, lengths[b]);
            // Block b's data byte k holds 10 * (b + 1) + k, so a misplaced read shows.
            for (int k = 0; k < lengths[b] - 2; ++k) std::fputc((10 * (b + 1) + k) & 0xFF, f);
        }
        const int sizes[2] = {312, 470};
        for (size_t a = 0; a < 2; ++a) {
            IOWriteOneLONG4(f, IO_CODE_OURS, IO_CODE_LITTLE_ENDIAN, counts[a]);
            // At most 100 records are written whatever the count says, so a huge count makes a
            // file that is too short for it and not a huge file. A negative count writes none.
            for (int32_t r = 0; r < counts[a] && r < 100; ++r)
                for (int k = 0; k < sizes[a]; ++k) std::fputc(0xA0 + static_cast<int>(a) + r, f);
        }
        std::fclose(f);
        // Cuts the finished file at the given byte; 0 means the file is left whole.
        if (cutAt) {
            HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ::SetFilePointer(h, static_cast<LONG>(cutAt), nullptr, FILE_BEGIN);
            ::SetEndOfFile(h);
            ::CloseHandle(h);
        }
        return path;
    }
    // Bytes before the second array's records.
    size_t BeforeRecords2() const {
        // The version, four more bytes ahead of the parameter block, and the block itself. With
        // the usual lengths and counts, 2138 bytes of blocks, 4 of count, 624 of records and 4 of
        // count follow.
        size_t n = 4 + 4 + NV_PARAM_BLOCK_SIZE;
        for (int16_t l : lengths) n += static_cast<size_t>(l);
        return n + 4 + static_cast<size_t>(counts[0]) * 312 + 4;
    }
};

struct Prefs : ::testing::Test {
    std::unique_ptr<PrefMem> prefs = std::make_unique<PrefMem>();
    std::string dir = nvtest::ScratchFolder("prefs");
    void SetUp() override {
        // InitPrefs starts from zeroed memory, so the record pointers and counts hold no leftover
        // values.
        std::memset(prefs.get(), 0, sizeof(PrefMem));
        ASSERT_TRUE(InitPrefs(prefs.get()));
    }
    // The two arrays are freed apart from the structure that points to them, so a load must leave
    // each pointer either valid or null.
    void TearDown() override {
        ZRTFree(prefs->records312);
        ZRTFree(prefs->records470);
    }
    // Marks a byte near the start and the very last one, so a block read from the wrong place or
    // cut short shows.
    static PrefFile Marked() {
        PrefFile f;
        f.block[4] = 0x5A;
        f.block[NV_PARAM_BLOCK_SIZE - 1] = 0x77;
        return f;
    }
};

TEST_F(Prefs, AWholeFileFillsEveryBlockAndBothArrays) {
    ASSERT_EQ(LoadPreferencesFrom(Marked().Write(dir, "good.prf").c_str(), prefs.get()), 1);
    EXPECT_EQ(prefs->paramBlock[4], 0x5A);
    EXPECT_EQ(prefs->paramBlock[NV_PARAM_BLOCK_SIZE - 1], 0x77);
    EXPECT_EQ(prefs->block1[0], 10);
    // 10 + 2071 is 2081, of which the low byte, 33, was written.
    EXPECT_EQ(prefs->block1[2071], (10 + 2071) & 0xFF);
    EXPECT_EQ(prefs->block2[25], 20 + 25);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&prefs->lastOpenType)[0], 30);
    // The rest of block 3 starts after its first 8 data bytes, so index 25 is data byte 33, the
    // last of 34.
    EXPECT_EQ(prefs->block3Rest[25], 30 + 33);
    EXPECT_EQ(prefs->block1Size, 2074) << "the size words keep the engine's values";
    ASSERT_EQ(prefs->count312, 2);
    ASSERT_NE(prefs->records312, nullptr);
    EXPECT_EQ(prefs->records312[0], 0xA0);
    // Records lie end to end, so byte 312 opens the second one, which was filled with 0xA1.
    EXPECT_EQ(prefs->records312[312], 0xA1);
    ASSERT_EQ(prefs->count470, 1);
    EXPECT_EQ(prefs->records470[469], 0xA1);
}

TEST_F(Prefs, AnotherVersionOrNoFileLeavesEveryDefault) {
    PrefFile old = Marked();
    old.version = 5;
    for (const std::string& path : {old.Write(dir, "v5.prf"), dir + "\\missing.prf"}) {
        EXPECT_EQ(LoadPreferencesFrom(path.c_str(), prefs.get()), 0) << path;
        EXPECT_EQ(prefs->paramBlock[4], 0) << path;
        EXPECT_EQ(prefs->block1[0], 0) << path;
        EXPECT_EQ(prefs->count312, 0) << path;
        EXPECT_EQ(prefs->records312, nullptr) << path;
    }
}

TEST_F(Prefs, ALongBlockFillsItsPlaceAndTheRestIsSkipped) {
    PrefFile f;
    // The file then holds 2998 data bytes for this block. The first 2072 fill it and the other 926
    // must be skipped for block 2 to be found.
    f.lengths[0] = 3000;
    ASSERT_EQ(LoadPreferencesFrom(f.Write(dir, "long.prf").c_str(), prefs.get()), 1);
    EXPECT_EQ(prefs->block1[2071], (10 + 2071) & 0xFF);
    EXPECT_EQ(prefs->block2[0], 20) << "block 2 is read from its own place";
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&prefs->lastOpenType)[0], 30);
    EXPECT_EQ(prefs->count470, 1);
}

TEST_F(Prefs, AShortBlockFillsOnlyItsStart) {
    prefs->block2[20] = 0x99;  // as the defaults left it
    PrefFile f;
    // Two bytes of size word and 8 of data, so bytes 0 to 7 are replaced, the last with 20 + 7 =
    // 27, and byte 20 keeps its mark.
    f.lengths[1] = 10;
    ASSERT_EQ(LoadPreferencesFrom(f.Write(dir, "short.prf").c_str(), prefs.get()), 1);
    EXPECT_EQ(prefs->block2[7], 27);
    EXPECT_EQ(prefs->block2[20], 0x99);
    // The size word keeps 28 and does not take the file's 10.
    EXPECT_EQ(prefs->block2Size, 28);
}

TEST_F(Prefs, AFileEndingInsideTheRecordsFailsButKeepsWhatWasRead) {
    PrefFile f = Marked();
    f.counts = {2, 3};
    // The second array promises three records, 1410 bytes, but the file ends after one record and
    // 100 bytes of the next.
    f.cutAt = f.BeforeRecords2() + 470 + 100;
    EXPECT_EQ(LoadPreferencesFrom(f.Write(dir, "cut.prf").c_str(), prefs.get()), 0);
    EXPECT_EQ(prefs->paramBlock[4], 0x5A);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&prefs->lastOpenType)[0], 30);
    EXPECT_EQ(prefs->count312, 2);
    EXPECT_EQ(prefs->count470, 0) << "an array the file cannot fill is left as it was";
    EXPECT_EQ(prefs->records470, nullptr);
}

TEST_F(Prefs, CountsAndLengthsTheFileCannotHoldFailWithoutTouchingTheArrays) {
    struct Case {
        const char* name;
        PrefFile file;
    } cases[] = {{"huge count", {}}, {"negative count", {}}, {"length below 2", {}}, {"length past the end", {}}};
    cases[0].file.counts = {0x7FFFFFFF, 1};
    cases[1].file.counts = {-1, 1};
    // Shorter than the size word itself; Write then puts out no data for the block.
    cases[2].file.lengths[1] = 1;
    cases[3].file.lengths[2] = 36;
    cases[3].file.counts = {0, 0};
    // Ends the file 10 bytes into block 3, whose size word promises 36.
    cases[3].file.cutAt = 4 + 4 + NV_PARAM_BLOCK_SIZE + 2074 + 28 + 10;
    for (auto& c : cases) {
        // A good load before each bad file gives the arrays contents that could be lost.
        ASSERT_EQ(LoadPreferencesFrom(Marked().Write(dir, "first.prf").c_str(), prefs.get()), 1);
        unsigned char* kept = prefs->records312;
        EXPECT_EQ(LoadPreferencesFrom(c.file.Write(dir, "bad.prf").c_str(), prefs.get()), 0) << c.name;
        // The same pointer, not just equal contents: the bad count or length must be refused
        // before the array is replaced.
        EXPECT_EQ(prefs->records312, kept) << c.name;
        EXPECT_EQ(prefs->count312, 2) << c.name;
    }
}

TEST_F(Prefs, EachArrayTakesTheFilesCount) {
    PrefFile f;
    // Every load meets the arrays left by the one before, so the row covers growing, an equal
    // count, shrinking, emptying and filling again.
    for (int32_t n : {3, 5, 5, 1, 0, 2}) {
        f.counts = {n, 0};
        ASSERT_EQ(LoadPreferencesFrom(f.Write(dir, "n.prf").c_str(), prefs.get()), 1) << n;
        EXPECT_EQ(prefs->count312, n);
        if (n > 0) {
            ASSERT_NE(prefs->records312, nullptr);
            // The last byte of the last record: with 5 records it is byte 1559 and holds 0xA4.
            EXPECT_EQ(prefs->records312[static_cast<size_t>(n) * 312 - 1], 0xA0 + n - 1) << n;
        }
    }
}

}  // namespace
