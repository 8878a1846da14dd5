// Palette settings: defaults key by key, the layout guard, and values from a hand-edited file.
#include "palettes/palettesettings.h"
#include "palettes/palettecreate.h"
#include "palettes/paletteenv.h"
#include "palettes/palettetables.h"
#include "palettes/toolpalette.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Screen width and height plus the offset that the bottom defaults subtract from the height: the
// view palette and the command info start at y = 768 - 75 = 693.
const int W = 1024, H = 768, S = 75;

// Gives each test the name of a settings file in a scratch folder. SetUp writes nothing; the first
// Put or Write call creates the file.
struct SettingsFile : ::testing::Test {
    std::string folder, file;
    void SetUp() override {
        folder = nvtest::ScratchFolder("palsettings");
        file = folder + "\\settings.ini";
    }
    // Keys stay in the file until they are overwritten, so a later Put in the same test adds to
    // the earlier ones.
    void Put(std::initializer_list<std::pair<const char*, const char*>> keys) {
        for (auto& [k, v] : keys) ::WritePrivateProfileStringA("NORVANE", k, v, file.c_str());
    }
    // Reads the raw key past the palette readers, with -999 standing for a missing key. The API
    // returns an unsigned value, and the cast turns it back into -999.
    int Get(const char* key, const char* ini = nullptr) {
        return static_cast<int>(::GetPrivateProfileIntA("NORVANE", key, -999, ini ? ini : file.c_str()));
    }
    ToolPaletteSetting Read(int id) { return ReadToolPaletteSetting(file.c_str(), id, W, H, S); }
};

// Nothing is written before these reads, so each value is a default. Some depend on the screen
// size: the readout's x is 1024 - 405 = 619, and the command info's width is 1024 - 250 = 774.
TEST_F(SettingsFile, MissingKeysGiveTheDefaults) {
    struct Expect {
        int id, x, y, rows, columns, visible;
    } table[] = {
        {PALETTE_DRAW, 19, 58, 9, 1, 1},       {PALETTE_PLOT, 19, 58, 6, 1, 1},
        {PALETTE_PAINT, 19, 58, 10, 1, 1},     {PALETTE_VIEW, 19, H - S, 1, 7, 1},
        {PALETTE_TEXT, 40, 20, 1, 2, 0},       {PALETTE_EDIT, 524, 83, 10, 2, 0},
        {PALETTE_GEOMETRY, 524, 253, 7, 1, 0}, {PALETTE_DIMENSION, 56, 59, 3, 2, 0},
        {PALETTE_PEN_DIGITIZE, 86, 59, 1, 2, 0}, {PALETTE_VECTORIZE, 116, 59, 1, 3, 0},
    };
    for (const Expect& e : table) {
        ToolPaletteSetting v = Read(e.id);
        EXPECT_EQ(v.x, e.x) << e.id;
        EXPECT_EQ(v.y, e.y) << e.id;
        EXPECT_EQ(v.rows, e.rows) << e.id;
        EXPECT_EQ(v.columns, e.columns) << e.id;
        EXPECT_EQ(v.visible, e.visible) << e.id;
    }
    WindowSetting r = ReadReadoutSetting(file.c_str(), W, H, S);
    EXPECT_EQ(r.x, W - 405);
    EXPECT_EQ(r.y, 59);
    EXPECT_EQ(r.width, 325);
    EXPECT_EQ(r.height, 24);
    EXPECT_EQ(r.visible, 0);
    WindowSetting c = ReadCmdInfoSetting(file.c_str(), W, H, S);
    EXPECT_EQ(c.x, 250);
    EXPECT_EQ(c.y, H - S);
    EXPECT_EQ(c.width, W - 250);
    EXPECT_EQ(c.height, 39);
    EXPECT_EQ(c.visible, 1);
    WindowSetting b = ReadColorBarSetting(file.c_str(), W, H, S);
    EXPECT_EQ(b.x, W - 50);
    EXPECT_EQ(b.width, 26);
    EXPECT_EQ(b.height, 254);
    EXPECT_EQ(b.extra, 10);
}

// A layout with too few cells or impossible counts falls back to the palette's default rows and
// columns, while one with too many columns keeps its rows and loses the empty columns. For 19
// tools in 4 rows, 5 columns are enough, so 4 x 19 becomes 4 x 5. Places are clamped to 0 at the
// low end and to 1023 and 767 at the high end. The product of 100000 x 100000 does not fit in 32
// bits, so this case also covers overflow.
TEST_F(SettingsFile, GuardRepairsLayoutsAndKeepsPlacesOnTheScreen) {
    struct Case {
        const char* prefix;
        int id;
        const char *rows, *columns, *x, *y;
        int wantRows, wantColumns, wantX, wantY;
    } cases[] = {
        {"Edit", PALETTE_EDIT, "3", "3", "10", "20", 2, 10, 10, 20},          // 9 cells for 19 tools
        {"Draw", PALETTE_DRAW, "0", "1", "10", "20", 9, 1, 10, 20},
        {"Draw", PALETTE_DRAW, "-3", "-3", "-40", "-7", 9, 1, 0, 0},          // 9 "cells" from two negatives
        {"Draw", PALETTE_DRAW, "100000", "100000", "99999", "99999", 9, 1, W - 1, H - 1},
        {"Edit", PALETTE_EDIT, "4", "19", "10", "20", 4, 5, 10, 20},          // no empty columns
        {"Edit", PALETTE_EDIT, "5", "4", "10", "20", 5, 4, 10, 20},           // a sane layout stays
        {"Vecotr", PALETTE_VECTORIZE, "3", "1", "5", "6", 3, 1, 5, 6},       // the prefix as spelled
    };
    for (const Case& c : cases) {
        const std::string p = c.prefix;
        // The cases share one file, so each writes all four keys, or a value from the previous
        // case would leak in. The joined key names are temporaries, which live until the Put call
        // has returned.
        Put({{(p + "Row").c_str(), c.rows}, {(p + "Column").c_str(), c.columns}, {(p + "XOrg").c_str(), c.x},
             {(p + "YOrg").c_str(), c.y}});
        ToolPaletteSetting v = Read(c.id);
        EXPECT_EQ(v.rows, c.wantRows) << p << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(v.columns, c.wantColumns) << p << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(v.x, c.wantX) << p;
        EXPECT_EQ(v.y, c.wantY) << p;
    }
    // One bad value for each kind of limit: a size is at least 1 and at most the screen, the
    // colour bar's cell count lies between 3 and 255, and any non-zero flag such as 7 is read as
    // 1.
    Put({{"ReadoutWidth", "-5"}, {"ReadoutHeight", "999999"}, {"CBarVCells", "0"}, {"CmdInfoVisible", "7"}});
    EXPECT_EQ(ReadReadoutSetting(file.c_str(), W, H, S).width, 1);
    EXPECT_EQ(ReadReadoutSetting(file.c_str(), W, H, S).height, H);
    EXPECT_EQ(ReadColorBarSetting(file.c_str(), W, H, S).extra, 3);
    EXPECT_EQ(ReadCmdInfoSetting(file.c_str(), W, H, S).visible, 1);
    Put({{"CBarVCells", "100000"}});
    EXPECT_EQ(ReadColorBarSetting(file.c_str(), W, H, S).extra, 255);
}

TEST_F(SettingsFile, WrittenValuesReadBack) {
    // The fields are x, y, rows, columns and visible. The 2 x 4 layout has 8 cells for the view
    // palette's 7 buttons, so the guard leaves it alone on reading back.
    WriteToolPaletteSetting(file.c_str(), PALETTE_VIEW, {300, 400, 2, 4, 0});
    ToolPaletteSetting v = Read(PALETTE_VIEW);
    EXPECT_EQ(v.x, 300);
    EXPECT_EQ(v.rows, 2);
    EXPECT_EQ(v.columns, 4);
    EXPECT_EQ(v.visible, 0);
    EXPECT_EQ(Get("ViewVisible"), 0);
    WriteToolPaletteSetting(file.c_str(), PALETTE_DRAW, {1, 2, 3, 3, 1});
    EXPECT_EQ(Get("DrawVisible"), -999) << "the drawing palette has no Visible key";
    // The last two fields are visible and extra, the cell count; 8 is inside the limits and comes
    // back unchanged.
    WriteColorBarSetting(file.c_str(), {10, 20, 26, 200, 0, 8});
    WindowSetting b = ReadColorBarSetting(file.c_str(), W, H, S);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.height, 200);
    EXPECT_EQ(b.visible, 0);
    EXPECT_EQ(b.extra, 8);
}

// The writers of the current document's palettes take the live windows, or while docked the places
// remembered at docking, or the defaults.
struct LiveWriters : ::testing::Test {
    std::string folder, ini;
    BitmapToolPalette* draw = nullptr;
    GlobalEnv saved{};
    void SetUp() override {
        folder = nvtest::ScratchFolder("palwriters");
        // The working path has to be set before the profile name is fetched and the palette
        // created, because both depend on the settings in that folder.
        ASSERT_EQ(SetWorkingPath(folder.c_str()), 1);
        ini = GetInitProfileName();
        // The tests change the docked flag in this shared object, so TearDown puts the whole copy
        // back.
        saved = *gGlobalEnv;
        draw = CreateDrawToolPalette(nullptr, nullptr);
        ASSERT_TRUE(draw);
        // The writers take no arguments and reach the palette through this global. Deleting the
        // palette in TearDown also clears it.
        drawToolPalette = draw;
    }
    void TearDown() override {
        delete draw;
        *gGlobalEnv = saved;
        // This flag is not part of the saved environment and needs its own reset. The remembered
        // places can stay as they are, since a docked write ignores them while the flag is 0.
        hasOld = 0;
        SetWorkingPath("");
    }
    int Get(const char* key) { return static_cast<int>(::GetPrivateProfileIntA("NORVANE", key, -999, ini.c_str())); }
};

TEST_F(LiveWriters, TearOffPaletteIsWrittenWithItsVisibleFlag) {
    BitmapToolPalette* edit = draw->GetChildPaletteByID(PALETTE_EDIT);
    ASSERT_TRUE(edit);
    // Neither this test nor SetUp calls Create, so the place and layout come from what the palette
    // has recorded. 4 x 5 gives 20 cells for the 19 tools.
    edit->SetPaletteDimension(200, 150, tagButtonDimension{4, 5, 0}, 0);
    WriteEditPaletteInitSetting();
    EXPECT_EQ(Get("EditVisible"), 0);
    EXPECT_EQ(Get("EditXOrg"), 200);
    EXPECT_EQ(Get("EditYOrg"), 150);
    EXPECT_EQ(Get("EditRow"), 4);
    EXPECT_EQ(Get("EditColumn"), 5);
    edit->Show(SW_SHOW, 1);
    WriteEditPaletteInitSetting();
    EXPECT_EQ(Get("EditVisible"), 1);
}

// The three writes go to the same keys, so each check also proves that the previous values were
// replaced.
TEST_F(LiveWriters, DockedPalettesWriteTheRememberedOrDefaultPlaces) {
    draw->SetPaletteDimension(300, 310, tagButtonDimension{3, 3, 0}, 0);
    gGlobalEnv->docked = 0;
    WriteDrawPaletteInitSetting();
    EXPECT_EQ(Get("DrawXOrg"), 300);
    EXPECT_EQ(Get("DrawRow"), 3);

    // Docked with nothing remembered: the defaults 19 and 9 rows are written, although the palette
    // itself still records 300 and 3 rows.
    gGlobalEnv->docked = 1;
    hasOld = 0;
    WriteDrawPaletteInitSetting();
    EXPECT_EQ(Get("DrawXOrg"), 19);
    EXPECT_EQ(Get("DrawRow"), 9);

    // Once the flag is set, the remembered place and layout win over both the defaults and the
    // palette's own values.
    hasOld = 1;
    mxOrg = 77;
    myOrg = 88;
    drawDim = {5, 2, 1};
    WriteDrawPaletteInitSetting();
    EXPECT_EQ(Get("DrawXOrg"), 77);
    EXPECT_EQ(Get("DrawYOrg"), 88);
    EXPECT_EQ(Get("DrawRow"), 5);
    EXPECT_EQ(Get("DrawColumn"), 2);
}

}  // namespace
