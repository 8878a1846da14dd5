// What the pattern tests share: pattern library files built byte by byte from their layout (header,
// records, index), synthetic records that carry only a name, real patterns in a drawing, and a
// document environment of the tests' own whose library is a scratch file.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/common.h"
#include "patterns/patternfill.h"
#include "patterns/patternlib.h"
#include "tests/support/filebytes.h"
#include "tests/support/testsupport.h"

namespace pattest {

using nvtest::ByteVec;

// A record that holds nothing but a name at its bytes 71 (length) and 73 (the name), the rest `fill`.
inline ByteVec SyntheticRecord(const std::string& name, size_t size = 96, uint8_t fill = 0x5A, int nameLength = -1) {
    ByteVec r(std::max(size, 73 + name.size()), fill);
    nvtest::PutI16(r, 71, static_cast<int16_t>(nameLength < 0 ? name.size() : nameLength));
    std::memcpy(&r[73], name.data(), name.size());
    return r;
}

// A library as it lies in the file: the 128-byte header (selectors, product, words 1 and 1, the
// index offset at 124), the records from 128 in order, then the index. The fields below can make it
// wrong on purpose.
struct Layout {
    struct Entry {
        int32_t kind = 7;
        ByteVec record;
        int32_t offset = -1;  // -1: where the record stands
        int32_t length = -1;  // -1: the record's size
    };
    std::vector<Entry> entries;
    uint8_t secondSelector = 2;
    int32_t indexOffset = -1;  // -1: behind the records (0 without entries)
    size_t cutIndexBy = 0;     // bytes taken off the end of the file

    Layout& Add(const ByteVec& record, int32_t kind = 7) {
        entries.push_back(Entry{kind, record});
        return *this;
    }
    ByteVec Build() const {
        ByteVec b(128, 0);
        b[0] = b[1] = 2;
        b[2] = secondSelector;
        nvtest::PutI16(b, 4, 5);
        nvtest::PutI16(b, 6, 5);
        nvtest::PutI16(b, 8, 2);
        std::memcpy(&b[14], "Norvane Works v4.0", 18);
        nvtest::PutI16(b, 50, 1);
        nvtest::PutI16(b, 52, 1);
        std::vector<int32_t> at;
        for (const Entry& e : entries) {
            at.push_back(static_cast<int32_t>(b.size()));
            b.insert(b.end(), e.record.begin(), e.record.end());
        }
        const int32_t index = static_cast<int32_t>(b.size());
        nvtest::PutI32(b, 124, indexOffset >= 0 || indexOffset < -1 ? indexOffset : entries.empty() ? 0 : index);
        if (!entries.empty()) {
            nvtest::LE le;
            le.i16(static_cast<int>(entries.size()));
            for (size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                le.i32(e.kind).i32(e.offset >= 0 ? e.offset : at[i]).i32(e.length >= 0 ? e.length : static_cast<int32_t>(e.record.size()));
            }
            b.insert(b.end(), le.v.begin(), le.v.end());
        }
        b.resize(b.size() - std::min(cutIndexBy, b.size()));
        return b;
    }
};

// A pattern in db's pattern list whose tile is a box and an oval in two colours.
inline int32_t MakePattern(DrawingDatabase& db, const std::string& name, const PatternData& settings = PatternData{}) {
    PatternData p = settings;
    p.name = name;
    int32_t pattern = 0;
    EXPECT_EQ(db.StorePattern(kHeadPatterns, p, &pattern), 0) << name;
    const int active = db.ActiveColorIndex();
    int32_t red = db.ColorLayerByName("Tile red"), blue = db.ColorLayerByName("Tile blue");
    if (!red) red = db.StoreColorLayer(RGBColor{255, 0, 0}, "Tile red");
    if (!blue) blue = db.StoreColorLayer(RGBColor{0, 0, 255}, "Tile blue");
    db.SetActiveColorIndex(db.ColorIndexOfLayer(red));
    db.StoreBox(BoxData{0.25, 0.25, 0.25, 0.25}, kFillSolid, db.Entry(pattern).ownChain, nullptr);
    db.SetActiveColorIndex(db.ColorIndexOfLayer(blue));
    db.StoreOval(0.75, 0.75, 0.25, 0.25, 0, kFillSolid, db.Entry(pattern).ownChain, nullptr);
    db.UpdateExtent(pattern);
    if (active >= 0) db.SetActiveColorIndex(active);
    return pattern;
}

// A document of the tests' own: its environment and drawing are the current ones, its pattern
// library a file of a scratch folder.
class PatternDocument : public ::testing::Test {
protected:
    void SetUp() override {
        folder = nvtest::ScratchFolder("patterns");
        std::memset(&env, 0, sizeof env);
        env.docWindow = ::GetDesktopWindow();
        std::snprintf(env.patternFile, sizeof env.patternFile, "%s", Path("working.pat").c_str());
        std::snprintf(env.patternBackup, sizeof env.patternBackup, "%s", Path("backup.pat").c_str());
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
        db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        db.FreeUndoMemory();
        NVSetCurrentDrawing(&db);
    }
    void TearDown() override {
        DiscardTempPattern();
        EmptyafterIth(0, 0);
        NVReleasePatternMenu(&env);
        NVSetCurrentDrawing(nullptr);
        _gLocalEnv = savedEnv;
    }
    std::string Path(const char* name) const { return folder + "\\" + name; }
    bool Write(const std::string& path, const ByteVec& bytes) const { return nvtest::WriteFileBytes(path, bytes); }
    std::vector<std::string> Names(const std::string& path, int* damaged = nullptr) const {
        std::vector<std::string> names;
        EXPECT_TRUE(NVPatternLibraryNames(path.c_str(), &names, damaged)) << path;
        return names;
    }
    // A library file holding real patterns of those names, made through the library code.
    void Library(const std::string& path, const std::vector<std::string>& names) {
        DrawingDatabase source;
        source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        for (const std::string& n : names) ASSERT_EQ(AppendPatternIntoFile(path.c_str(), source, MakePattern(source, n)), 1) << n;
    }

    std::string folder;
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    DrawingDatabase db;
};

}  // namespace pattest
