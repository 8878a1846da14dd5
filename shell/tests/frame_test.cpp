// The frame's placement in the settings file, its owner-drawn item helpers, and the engraving
// section loader.
#include "shell/frame.h"
#include "shell/engrave.h"
#include "engine/common/common.h"
#include "engine/editing/editing.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every test works on norvane.ini in a scratch folder. Put writes keys under NORVANE and Read
// resolves them with the same four numbers, so expected values can be worked out from 1280, 1024,
// 32 and 20.
struct Placement : ::testing::Test {
    std::string ini;
    void SetUp() override { ini = nvtest::ScratchFolder("frameplace") + "\\norvane.ini"; }
    void Put(const char* key, const char* value) { ::WritePrivateProfileStringA("NORVANE", key, value, ini.c_str()); }
    NVFramePlacement Read() { return NVReadFramePlacement(ini.c_str(), 1280, 1024, 32, 20); }
};

TEST_F(Placement, DefaultsAndTheReopenCases) {
    // Read before any Put, so the expectations are the defaults: full width from the origin, and
    // height 1024 - 32 - 40 = 952.
    NVFramePlacement p = Read();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.cx, 1280);
    EXPECT_EQ(p.cy, 1024 - 32 - 2 * 20);
    EXPECT_EQ(p.reopen, 0);

    Put("x", "40");
    Put("y", "30");
    Put("cx", "800");
    Put("cy", "600");
    Put("Reopen", "2");  // Windows chooses the position and width
    // Reopen 2 overrides only x and cx; y and cy still come from the file. The stored 40 and 800
    // are not lost, as the read with Reopen 1 below returns them.
    p = Read();
    EXPECT_EQ(p.x, CW_USEDEFAULT);
    EXPECT_EQ(p.cx, CW_USEDEFAULT);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.cy, 600);
    Put("Reopen", "1");
    p = Read();
    EXPECT_EQ(p.reopen, 1);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.cx, 800);
}

TEST_F(Placement, SurvivesARestartAlsoWhenMaximised) {
    HWND w = ::CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 50, 60, 700, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    NVWriteFramePlacement(ini.c_str(), w);
    NVFramePlacement p = Read();
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 60);
    EXPECT_EQ(p.cx, 700);
    EXPECT_EQ(p.cy, 500);
    EXPECT_EQ(p.reopen, 0);

    ::ShowWindow(w, SW_SHOWMAXIMIZED);
    // The second write goes to the same file, so reopen must change from 0 to 1 while cx stays at
    // the 700 the window was created with.
    NVWriteFramePlacement(ini.c_str(), w);
    p = Read();
    EXPECT_EQ(p.reopen, 1);
    EXPECT_EQ(p.cx, 700) << "the restored size is kept, not the maximised one";
    ::DestroyWindow(w);
}

TEST(OwnerDrawnItems, PicturesSizesAndTexts) {
    EXPECT_EQ(NVMenuItemBitmap(CMD_MERGEOBJECTS_WELD, 0), 1080);
    EXPECT_EQ(NVMenuItemBitmap(CMD_MERGEOBJECTS_FUSE, 0), 1085);
    EXPECT_EQ(NVMenuItemBitmap(CMD_RADIENTSTRIPE, 0), 1102);
    EXPECT_EQ(NVMenuItemBitmap(CMD_CIRCULARSTRIPE, 0), 1101);
    EXPECT_EQ(NVMenuItemBitmap(2585, 0), 1161);
    EXPECT_EQ(NVMenuItemBitmap(CMD_MERGEOBJECTS_KIND4, 0), 805);
    EXPECT_EQ(NVMenuItemBitmap(0x1001, 4), 804);

    // The widths are sums: 50 + 13 + 25 = 88 here and 50 + 13 + 21 = 84 below. A text 14 high
    // gives an item 24 high, while one 30 high gives 31.
    SIZE s = NVMenuItemSize(false, 50, 14, 13, 13);
    EXPECT_EQ(s.cx, 50 + 13 + 25);
    EXPECT_EQ(s.cy, 24);
    s = NVMenuItemSize(true, 50, 30, 13, 13);
    EXPECT_EQ(s.cx, 50 + 13 + 21);
    EXPECT_EQ(s.cy, 31);

    // Every picture an owner-drawn Effects item asks for is in the resource library, the size of its slot.
    for (UINT id : {CMD_MERGEOBJECTS_WELD, CMD_MERGEOBJECTS_TRIM, CMD_MERGEOBJECTS_INTERSECT,
                    CMD_MERGEOBJECTS_EXCLUDE, CMD_MERGEOBJECTS_FUSE, CMD_DROPSHADOW, CMD_BLOCKSHADOW,
                    CMD_CASTSHADOW, CMD_PERSPECTIVESHADOW, CMD_STRIPE, CMD_RADIENTSTRIPE,
                    CMD_CIRCULARSTRIPE, CMD_GRADIENTSTRIPE}) {
        const int picture = NVMenuItemBitmap(id, 0);
        HBITMAP bmp = ::LoadBitmapA(GetResHInstance(), MAKEINTRESOURCEA(picture));
        // An assertion that ends the test, because the size checks below need a loaded bitmap.
        ASSERT_NE(bmp, nullptr) << "item " << id << " picture " << picture;
        BITMAP info{};
        ::GetObjectA(bmp, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 24) << picture;
        EXPECT_EQ(info.bmHeight, 24) << picture;
        ::DeleteObject(bmp);
    }

    // Both ampersands of a pair are dropped, not reduced to one, which leaves two spaces in the
    // first result. The longer text is cut to 31 characters plus the terminating zero.
    char out[32];
    NVStripAmpersands("&Union && more", out, sizeof out);
    EXPECT_STREQ(out, "Union  more");
    NVStripAmpersands("a very long item text that runs past the buffer", out, sizeof out);
    EXPECT_EQ(std::strlen(out), 31u);
}

// --- The engraving section ---------------------------------------------------------------------------

struct FakeDb {
    // 10 stands for a whole load: the table below expects links to follow it, and none after a 3.
    short result = 10;
    int loads = 0, links = 0, destroyed = 0;
};
// The operations are lambdas without captures, so the fake reaches them through this global. It
// must be set before each load.
FakeDb* gFake = nullptr;
const NVEngraveOps kFakeOps = {
    []() -> void* { return gFake; },
    [](void* db, FILE*) { ++static_cast<FakeDb*>(db)->loads; return static_cast<FakeDb*>(db)->result; },
    [](void* db) { ++static_cast<FakeDb*>(db)->links; },
    [](void* db) { ++static_cast<FakeDb*>(db)->destroyed; },
};

TEST(Engraving, LoadsOnlyAReachableSectionAndLinksOnlyAWholeLoad) {
    std::string path = nvtest::ScratchFolder("engrave") + "\\d.nv";
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_TRUE(f);
    char bytes[64] = {};
    std::fwrite(bytes, 1, sizeof bytes, f);
    struct Case {
        long offset, length;
        short result;
        int loads, links;
    } table[] = {
        {16, 8, 10, 1, 1},  {16, 8, 3, 1, 0},   // loaded whole, or not
        {0, 8, 10, 0, 0},   {16, 0, 10, 0, 0},  // no section
        {-5, 8, 10, 0, 0},  {16, -1, 10, 0, 0},
    };
    // A fresh fake per row starts the counters at zero. The return value is 1 in every row, so
    // only the counters tell a load from a skipped section.
    for (const Case& c : table) {
        FakeDb db;
        db.result = c.result;
        gFake = &db;
        EXPECT_EQ(NVLoadEngraveSection(f, c.offset, c.length, kFakeOps), 1);
        EXPECT_EQ(db.loads, c.loads) << c.offset << "," << c.length;
        EXPECT_EQ(db.links, c.links) << c.offset << "," << c.length;
        // The database is released exactly once in every row, including those where nothing is
        // loaded.
        EXPECT_EQ(db.destroyed, 1);
    }
    // The last fake went out of scope with the loop. Null now makes the first operation return no
    // database, and the others would dereference it if they were called.
    gFake = nullptr;
    EXPECT_EQ(NVLoadEngraveSection(f, 16, 8, kFakeOps), 1) << "no database: still 1";
    std::fclose(f);
}

TEST(Engraving, TheToolsOfAWholeSectionReachTheDrawing) {
    std::string path = nvtest::ScratchFolder("engrave2") + "\\d.nv";
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_TRUE(f);
    // Ten bytes of padding put the section at offset 10, so its offset is not zero, which the
    // loader treats as no section.
    char pad[10] = {};
    std::fwrite(pad, 1, sizeof pad, f);
    std::fwrite("NVTD", 1, 4, f);
    int32_t count = 1;
    std::fwrite(&count, 4, 1, f);
    char name[32] = "V-bit 60";
    double d[2] = {0.125, 0.02};
    std::fwrite(name, 1, 32, f);
    std::fwrite(d, 8, 2, f);
    // The section is 4 + 4 + 32 + 16 = 56 bytes long, so end is 66.
    long end = std::ftell(f);
    EXPECT_EQ(NV_LoadEngraveDocCallback(f, 10, end - 10), 1);
    ASSERT_EQ(NVDrawingEngraveTools().size(), 1u);
    EXPECT_EQ(NVDrawingEngraveTools()[0].name, "V-bit 60");
    EXPECT_DOUBLE_EQ(NVDrawingEngraveTools()[0].diameter, 0.125);

    // A section cut short is not taken.
    count = 3;
    // The count sits at 10 + 4 = 14, after the four-letter mark. It now promises three records of
    // 48 bytes, though only one follows.
    std::fseek(f, 14, SEEK_SET);
    std::fwrite(&count, 4, 1, f);
    CToolDatabase db(GetUniqueTagID());
    // loadData takes no offset, so the stream must stand at the section's start. C also requires a
    // repositioning or flush between writing and reading the same stream.
    std::fseek(f, 10, SEEK_SET);
    EXPECT_EQ(db.loadData(f), NV_TOOLDB_BAD);
    // The one complete record is not kept either: a bad load leaves the list empty.
    EXPECT_TRUE(db.Tools.empty());
    std::fclose(f);
}

}  // namespace
