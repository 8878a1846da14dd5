// The library files of patterns, gradients and stripes: the first entries copied into a document's
// working list, and damaged files refused without a crash or a half-written list.
#include "engine/common/libfiles.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, size_t at, uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (big ? 3 - i : i)));
}
void Append16(Bytes& b, uint16_t v, bool big) {
    b.push_back(static_cast<uint8_t>(big ? v >> 8 : v));
    b.push_back(static_cast<uint8_t>(big ? v : v >> 8));
}
void Append32(Bytes& b, uint32_t v, bool big) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v, big);
}
uint32_t Get32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

// A library of `count` records of 10 + i bytes each (record i filled with i), in either byte order.
Bytes Library(int count, bool big = false) {
    Bytes b(128, 0);
    b[0] = b[1] = b[2] = big ? 1 : 2;
    std::vector<std::pair<uint32_t, uint32_t>> at;
    for (int i = 0; i < count; ++i) {
        at.push_back({static_cast<uint32_t>(b.size()), static_cast<uint32_t>(10 + i)});
        b.insert(b.end(), 10 + i, static_cast<uint8_t>(i));
    }
    if (count > 0) {
        Put32(b, 124, static_cast<uint32_t>(b.size()), big);
        Append16(b, static_cast<uint16_t>(count), big);
        for (auto [offset, length] : at) {
            Append32(b, 7, big);
            Append32(b, offset, big);
            Append32(b, length, big);
        }
    }
    return b;
}

struct LibraryFiles : ::testing::Test {
    std::string dir = nvtest::ScratchFolder("libfiles");
    std::string Path(const char* name) const { return dir + "\\" + name; }
    void Write(const char* name, const Bytes& b) const {
        FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    Bytes Read(const char* name) const {
        Bytes b;
        if (FILE* f = std::fopen(Path(name).c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<uint8_t>(c));
            std::fclose(f);
        }
        return b;
    }
    bool Exists(const char* name) const { return !Read(name).empty(); }
};

TEST_F(LibraryFiles, TheFirstEightEntriesMakeTheList) {
    struct Case {
        int entries, copied;
    } cases[] = {{10, 8}, {8, 8}, {3, 3}, {0, 0}};
    for (const Case& c : cases) {
        Write("lib.pat", Library(c.entries));
        ASSERT_EQ(NVCopyFirstLibraryEntries(Path("lib.pat").c_str(), Path("list").c_str(), 8), c.copied) << c.entries;
        const Bytes list = Read("list");
        std::vector<NVLibraryEntry> index;
        FILE* f = std::fopen(Path("list").c_str(), "rb");
        ASSERT_TRUE(f);
        EXPECT_TRUE(NVReadLibraryIndex(f, index, nullptr));
        std::fclose(f);
        ASSERT_EQ(index.size(), static_cast<size_t>(c.copied));
        // The records follow the header without gaps, and the index follows them.
        uint32_t at = 128;
        for (int i = 0; i < c.copied; ++i) {
            EXPECT_EQ(index[i].kind, 7);
            EXPECT_EQ(static_cast<uint32_t>(index[i].offset), at);
            EXPECT_EQ(index[i].length, 10 + i);
            EXPECT_EQ(list[at], i);
            EXPECT_EQ(list[at + index[i].length - 1], i);
            at += static_cast<uint32_t>(index[i].length);
        }
        EXPECT_EQ(Get32(list, 124), c.copied ? at : 0u);
        EXPECT_EQ(list.size(), c.copied ? at + 2 + 12u * c.copied : 128u);
    }
    // A library written the other way round stays so.
    Write("big.pat", Library(4, true));
    ASSERT_EQ(NVCopyFirstLibraryEntries(Path("big.pat").c_str(), Path("list").c_str(), 2), 2);
    const Bytes list = Read("list");
    EXPECT_EQ(list[124], 0);
    EXPECT_EQ(list[127], static_cast<uint8_t>(128 + 10 + 11));
}

TEST_F(LibraryFiles, ADamagedLibraryIsRefusedAndLeavesNoList) {
    auto withIndexOffset = [](uint32_t v) {
        Bytes b = Library(3);
        Put32(b, 124, v, false);
        return b;
    };
    Bytes truncated = Library(3);
    truncated.resize(truncated.size() - 5);
    Bytes beyond = Library(3);
    Put32(beyond, beyond.size() - 4, 5000, false);  // the last record's length
    Bytes negative = Library(3);
    Put32(negative, negative.size() - 8, 0xFFFFFFF0u, false);  // the last record's offset
    Bytes manyEntries = Library(3);
    manyEntries[Get32(manyEntries, 124)] = 0xFF;  // a count the file cannot hold
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than its header", Bytes(60, 2)},
        {"index inside the header", withIndexOffset(50)},
        {"index beyond the end", withIndexOffset(100000)},
        {"index offset negative", withIndexOffset(0x80000000u)},
        {"index cut short", truncated},
        {"a record beyond the end", beyond},
        {"a record before the start", negative},
        {"more entries than the file holds", manyEntries},
        {"an unknown byte order", [] { Bytes b = Library(2); b[0] = 9; return b; }()},
    };
    for (const Case& c : cases) {
        Write("bad.pat", c.bytes);
        std::remove(Path("list").c_str());
        EXPECT_EQ(NVCopyFirstLibraryEntries(Path("bad.pat").c_str(), Path("list").c_str(), 8), -1) << c.what;
        EXPECT_FALSE(Exists("list")) << c.what;
    }
    EXPECT_EQ(NVCopyFirstLibraryEntries(Path("missing.pat").c_str(), Path("list").c_str(), 8), -1);
}

TEST_F(LibraryFiles, AWorkingListComesFromTheSavedListTheLibraryOrNothing) {
    Write("good.prf", Library(12));
    Bytes bad = Library(3);
    Put32(bad, 124, 50, false);
    Write("bad.prf", bad);
    Write("good.pat", Library(10));
    Write("bad.pat", Bytes(20, 0));
    struct Case {
        const char* pref;
        const char* library;
        NVListSource from;
        const char* damaged;
        int entries;
    } cases[] = {
        {"good.prf", "good.pat", NVListSource::Preference, "", 12},  // the saved list whole
        {"none.prf", "good.pat", NVListSource::Library, "", 8},      // else eight of the library
        {"bad.prf", "good.pat", NVListSource::Library, "bad.prf", 8},
        {"none.prf", "bad.pat", NVListSource::Empty, "bad.pat", 0},
        {"none.prf", "none.pat", NVListSource::Empty, "", 0},        // nothing there: quietly empty
        {"bad.prf", "bad.pat", NVListSource::Empty, "bad.prf", 0},
    };
    for (const Case& c : cases) {
        std::string damaged = "x";
        EXPECT_EQ(NVFillWorkingList(Path(c.pref).c_str(), Path(c.library).c_str(), Path("list").c_str(),
                                    NV_LIST_PATTERNS, 8, &damaged),
                  c.from)
            << c.pref << " " << c.library;
        EXPECT_EQ(damaged, *c.damaged ? Path(c.damaged) : std::string()) << c.pref << " " << c.library;
        std::vector<NVLibraryEntry> index;
        FILE* f = std::fopen(Path("list").c_str(), "rb");
        ASSERT_TRUE(f) << c.pref << " " << c.library;
        EXPECT_TRUE(NVReadLibraryIndex(f, index, nullptr));
        std::fclose(f);
        EXPECT_EQ(index.size(), static_cast<size_t>(c.entries)) << c.pref << " " << c.library;
    }
    // A list that cannot be written at all.
    EXPECT_EQ(NVFillWorkingList(nullptr, nullptr, Path("no\\such\\folder\\list").c_str(), NV_LIST_STRIPES, 8, nullptr),
              NVListSource::Failed);
}

}  // namespace
