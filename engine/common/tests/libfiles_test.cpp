// The library files of patterns, gradients and stripes beside the program: the names of their first
// entries start a new drawing's working lists; damaged files are refused without a crash.
#include "engine/common/libfiles.h"
#include "engine/common/filllists.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites four bytes in place, so b must already reach to at + 4. For v = 0x01020304 the big
// order writes 01 02 03 04 and the other 04 03 02 01.
void Put32(Bytes& b, size_t at, uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (big ? 3 - i : i)));
}
void Append16(Bytes& b, uint16_t v, bool big) {
    b.push_back(static_cast<uint8_t>(big ? v >> 8 : v));
    b.push_back(static_cast<uint8_t>(big ? v : v >> 8));
}
// The vector is grown first because Put32 only overwrites.
void Append32(Bytes& b, uint32_t v, bool big) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v, big);
}
// Reads low byte first, so it fits only libraries built with big = false. The top byte is made
// unsigned before the shift, since shifting a value of 128 or more by 24 would not fit an int.
uint32_t Get32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

std::string NameOf(int i) { return "Pattern " + std::to_string(i); }

// A library of `count` pattern records named "Pattern i" (each with a few bytes after its name), in
// either byte order; entries of `otherKind` get kind 3 instead.
Bytes Library(int count, bool big = false, int otherKind = -1) {
    // The header is 128 bytes long. Its first three bytes tell the byte order, 1 for high byte
    // first and 2 for low byte first, and the four bytes at 124 hold the offset of the index.
    Bytes b(128, 0);
    b[0] = b[1] = b[2] = big ? 1 : 2;
    std::vector<std::pair<uint32_t, uint32_t>> at;
    // A record is 71 leading bytes, a 16-bit name length, the name and 5 trailing bytes. "Pattern
    // 0" has 9 characters, which makes 71 + 2 + 9 + 5 = 87 bytes, so the first record starts at
    // 128 and the second at 215.
    for (int i = 0; i < count; ++i) {
        const size_t start = b.size();
        const std::string name = NameOf(i);
        b.resize(start + 71, static_cast<uint8_t>(i));
        Append16(b, static_cast<uint16_t>(name.size()), big);
        b.insert(b.end(), name.begin(), name.end());
        b.insert(b.end(), 5, 0xEE);
        at.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(b.size() - start)});
    }
    // The index follows the records because only then are their offsets known. It is a 16-bit
    // count and then 12 bytes per entry: kind, offset and length. Without entries the offset in
    // the header stays 0 and no index is written, which the reader must accept as an empty
    // library.
    if (count > 0) {
        Put32(b, 124, static_cast<uint32_t>(b.size()), big);
        Append16(b, static_cast<uint16_t>(count), big);
        for (int i = 0; i < count; ++i) {
            Append32(b, i == otherKind ? 3 : 7, big);
            Append32(b, at[i].first, big);
            Append32(b, at[i].second, big);
        }
    }
    return b;
}

// All cases of a test write into one scratch folder, and a case that reuses a file name replaces
// the file of the case before.
struct LibraryFiles : ::testing::Test {
    std::string dir = nvtest::ScratchFolder("libfiles");
    std::string Path(const char* name) const { return dir + "\\" + name; }
    void Write(const char* name, const Bytes& b) const {
        FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
};

TEST_F(LibraryFiles, TheNamesOfTheFirstEightPatterns) {
    struct Case {
        int entries, otherKind;
        std::vector<int> names;
    } cases[] = {
        {10, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, -1, {0, 1, 2}},
        {0, -1, {}},
        {10, 2, {0, 1, 3, 4, 5, 6, 7, 8}},  // an entry that is no pattern is passed over
    };
    for (const Case& c : cases) {
        Write("lib.pat", Library(c.entries, false, c.otherKind));
        std::vector<std::string> names, want;
        for (int i : c.names) want.push_back(NameOf(i));
        // The limit of 8 counts accepted names, not entries looked at: with entry 2 passed over,
        // the result runs on to "Pattern 8".
        EXPECT_TRUE(NVFirstLibraryNames(Path("lib.pat").c_str(), NV_FILL_LIST_PATTERNS, 8, &names)) << c.entries;
        EXPECT_EQ(names, want) << c.entries;
    }
    // Gradient and stripe libraries take every entry with a name.
    Write("lib.gra", Library(4, false, 1));
    std::vector<std::string> names;
    EXPECT_TRUE(NVFirstLibraryNames(Path("lib.gra").c_str(), NV_FILL_LIST_GRADIENTS, 8, &names));
    EXPECT_EQ(names.size(), 4u);
    // A library written the other way round.
    Write("big.pat", Library(4, true));
    // names still holds the four gradient names here, so finding exactly two afterwards shows that
    // the call replaces the list instead of adding to it.
    EXPECT_TRUE(NVFirstLibraryNames(Path("big.pat").c_str(), NV_FILL_LIST_PATTERNS, 2, &names));
    EXPECT_EQ(names, (std::vector<std::string>{NameOf(0), NameOf(1)}));
}

TEST_F(LibraryFiles, ADamagedLibraryIsRefused) {
    auto withIndexOffset = [](uint32_t v) {
        Bytes b = Library(3);
        Put32(b, 124, v, false);
        return b;
    };
    Bytes truncated = Library(3);
    // The file ends in the last 12-byte index entry, so losing 5 bytes damages only that entry.
    truncated.resize(truncated.size() - 5);
    Bytes beyond = Library(3);
    Put32(beyond, beyond.size() - 4, 5000, false);  // the last record's length
    Bytes negative = Library(3);
    // Counting from the end, the last 4 bytes are the length and the 4 before them the offset.
    // 0xFFFFFFF0 is -16 when read as signed; added to the length of 87 in 32 bits it wraps to 71,
    // which would look like a place inside the file.
    Put32(negative, negative.size() - 8, 0xFFFFFFF0u, false);  // the last record's offset
    Bytes manyEntries = Library(3);
    // This is the low byte of the count, so 3 entries become 255. They would need 3060 bytes where
    // only 36 follow.
    manyEntries[Get32(manyEntries, 124)] = 0xFF;  // a count the file cannot hold
    Bytes longName = Library(3);
    // The low byte of the first name's length goes from 9 to 200. The name would then end 273
    // bytes into an 87-byte record but still inside the 427-byte file, so a check against the file
    // size alone would not notice.
    longName[128 + 71] = 200;  // the first name would run past its record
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
        {"a name longer than its record", longName},
    };
    for (const Case& c : cases) {
        Write("bad.pat", c.bytes);
        // The list starts with an entry to show that a refusal empties it.
        std::vector<std::string> names{"left over"};
        EXPECT_FALSE(NVFirstLibraryNames(Path("bad.pat").c_str(), NV_FILL_LIST_PATTERNS, 8, &names)) << c.what;
        EXPECT_TRUE(names.empty()) << c.what;
    }
    std::vector<std::string> names;
    EXPECT_FALSE(NVFirstLibraryNames(Path("missing.pat").c_str(), NV_FILL_LIST_PATTERNS, 8, &names));
}

TEST_F(LibraryFiles, AWorkingListComesFromTheSavedListTheLibraryOrNothing) {
    // The saved list gets 12 entries, more than the limit of 8, to show that the limit applies to
    // names from the library and not to a saved list.
    ASSERT_EQ(NVCreateFillList(Path("good.prf").c_str(), NV_FILL_LIST_PATTERNS), 1);
    for (int i = 0; i < 12; ++i) NVAppendFillToList(Path("good.prf").c_str(), NV_FILL_LIST_PATTERNS, "Saved " + std::to_string(i));
    Write("bad.prf", Bytes(20, 'x'));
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
        // Starting from "x" shows that the call clears the name when nothing was damaged.
        std::string damaged = "x";
        EXPECT_EQ(NVFillWorkingList(Path(c.pref).c_str(), Path(c.library).c_str(), Path("list").c_str(),
                                    NV_FILL_LIST_PATTERNS, 8, &damaged),
                  c.from)
            << c.pref << " " << c.library;
        // When both files are damaged, as in the last case, the saved list is the one named.
        EXPECT_EQ(damaged, *c.damaged ? Path(c.damaged) : std::string()) << c.pref << " " << c.library;
        std::vector<std::string> names;
        // Even with no source at all a readable list is written. Each case writes to the same
        // path, so the exact counts also show that the list is started afresh and not added to.
        EXPECT_TRUE(NVReadFillList(Path("list").c_str(), NV_FILL_LIST_PATTERNS, &names)) << c.pref << " " << c.library;
        EXPECT_EQ(names.size(), static_cast<size_t>(c.entries)) << c.pref << " " << c.library;
    }
    // A list that cannot be written at all.
    EXPECT_EQ(NVFillWorkingList(nullptr, nullptr, Path("no\\such\\folder\\list").c_str(), NV_FILL_LIST_STRIPES, 8, nullptr),
              NVListSource::Failed);
}

}  // namespace
