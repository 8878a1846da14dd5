// The font list, the Font menu, font ids and the kerning table.
#include "engine/common/common.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The font table and the font list outlive a single test. TearDown also runs after a failed
// ASSERT, so the next test starts without either of them.
struct FontListFixture : ::testing::Test {
    void TearDown() override {
        DestroyFontTable();
        DestroyATMFontList();
    }
};

TEST_F(FontListFixture, ListsTheSystemsOutlineFontsSortedWithIdsThatRoundTrip) {
    // No window is passed, so the list is built without a menu to fill. The checks below index the
    // last family, hence the ASSERT on a count above 0.
    ASSERT_GT(CreateFontList(nullptr, 1), 0);
    NVFontFamily* families = nullptr;
    short count = 0;
    GetFontFamilyInfo(&families, &count);
    ASSERT_NE(families, nullptr);
    // Comparing neighbours is enough to prove the order of the whole list. The strict "less than"
    // also rules out two families whose names differ only in case.
    for (short i = 1; i < count; ++i) EXPECT_LT(::lstrcmpiA(families[i - 1].Name, families[i].Name), 0);
    for (short i = 0; i < count; ++i) {
        EXPECT_NE(families[i].Name[0], '@');
        EXPECT_GE(families[i].StyleCount, 1);
        EXPECT_EQ(families[i].Kind, NV_FONT_TRUETYPE) << "no Type 1 fonts without Type Manager";
    }

    // Starting from -1 makes an output that was never written fail the comparisons, since 0 is a
    // valid family and style.
    short family = -1, style = -1;
    ASSERT_TRUE(CFontNameToIDs(families[count - 1].Name, families[count - 1].Styles[0].Name, &family, &style));
    EXPECT_EQ(family, count - 1);
    EXPECT_EQ(style, 0);
    char face[LF_FACESIZE], styleName[32];
    ASSERT_TRUE(CIDsToFontName(family, style, face, styleName));
    EXPECT_STREQ(face, families[count - 1].Name);
    // count is one past the last family. The refused call must also empty the face, because the
    // buffer still holds the name from the call before.
    EXPECT_FALSE(CIDsToFontName(count, 0, face, styleName));
    EXPECT_STREQ(face, "");
    EXPECT_FALSE(CFontNameToIDs("No Such Font Family", nullptr, &family, &style));

    // The order matters here: the font list already exists, but fonts can be created only after
    // InitFontTableInfo.
    EXPECT_EQ(NVCreateFontById(0, 0, -20), nullptr) << "no GDI fonts before the table is made";
    InitFontTableInfo();
    HFONT font = NVCreateFontById(0, 0, -20);
    ASSERT_NE(font, nullptr);
    ::DeleteObject(font);
}

TEST_F(FontListFixture, FillsTheFontMenuOfTheWindowsMenuBar) {
    // The File popup is put before the Font popup, so the Font menu does not stand at position 0
    // of the bar.
    HMENU bar = ::CreateMenu();
    HMENU fonts = ::CreatePopupMenu();
    ::AppendMenuA(fonts, MF_STRING, CMD_FONT_FIRST, "placeholder");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "&File");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(fonts), "Fo&nt");
    // The menu bar belongs to the window once it is attached, so destroying the window at the end
    // also frees the bar and its popups.
    HWND w = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, bar, nullptr, nullptr);
    ASSERT_NE(w, nullptr);

    int n = CreateFontList(w, 1);
    ASSERT_GT(n, 0);
    UpdateFontMenu(1);
    // The chooser and a separator, then one owner-drawn item per family, named by its data.
    ASSERT_EQ(::GetMenuItemCount(fonts), n + 2);
    EXPECT_EQ(::GetMenuItemID(fonts, 0), static_cast<UINT>(NV_FONT_ASK));
    NVFontFamily* families = nullptr;
    short count = 0;
    GetFontFamilyInfo(&families, &count);
    // Windows requires cbSize to be filled in before the call, and fMask selects which fields are
    // returned.
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    // Menu ids run on from CMD_FONT_FIRST in list order, so family i has id CMD_FONT_FIRST + i.
    // FALSE means the item is looked up by id and not by position, which would be off by the two
    // leading items.
    ASSERT_TRUE(::GetMenuItemInfoA(fonts, CMD_FONT_FIRST + count - 1, FALSE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_STREQ(reinterpret_cast<const char*>(info.dwItemData), families[count - 1].Name);
    EXPECT_EQ(IsFontMenuString(families[count - 1].Name), families[count - 1].Kind);
    EXPECT_EQ(IsFontMenuString("Not a family"), 0);
    EXPECT_TRUE(::GetMenuState(fonts, CMD_FONT_FIRST, MF_BYCOMMAND) & MF_CHECKED);

    // Font codes: a menu item is the family's regular style; other styles get codes of their own.
    short f = -1, st = -1;
    EXPECT_TRUE(DecodeFontID(static_cast<short>(CMD_FONT_FIRST + 1), &f, &st));
    EXPECT_EQ(f, 1);
    EXPECT_EQ(st, 0);
    // Each family and style pair must survive encoding and decoding. This also proves the codes
    // distinct, since two pairs with the same code could not both decode to themselves. 0 is
    // excluded because EncodeFontID answers it for a family that does not exist.
    for (short fam = 0; fam < count; ++fam)
        for (short sty = 0; sty < families[fam].StyleCount; ++sty) {
            short code = EncodeFontID(fam, sty);
            ASSERT_NE(code, 0);
            EXPECT_NE(code, NV_FONT_ASK);
            ASSERT_TRUE(DecodeFontID(code, &f, &st));
            EXPECT_EQ(f, fam);
            EXPECT_EQ(st, sty);
        }
    EXPECT_FALSE(DecodeFontID(NV_FONT_ASK, &f, &st));
    EXPECT_FALSE(DecodeFontID(static_cast<short>(CMD_FONT_FIRST + count), &f, &st));
    EXPECT_EQ(EncodeFontID(count, 0), 0);
    ::DestroyWindow(w);
}

// A kerning file, assembled byte by byte.
struct KernFile {
    std::string bytes = "NVFK";
    // Numbers are stored low byte first: 0x1234 becomes the bytes 34 12. U32 builds on this by
    // writing the low half first.
    void U16(unsigned v) { bytes += char(v & 0xFF); bytes += char((v >> 8) & 0xFF); }
    void U32(unsigned v) { U16(v & 0xFFFF); U16(v >> 16); }
    // The name fills a field of exactly 32 bytes, padded with zeros. The pair count is written as
    // given and not compared with the Pair calls that follow, which lets a test state a false one.
    void Face(const char* name, unsigned pairs) {
        std::string n(name);
        n.resize(32, '\0');
        bytes += n;
        U32(pairs);
    }
    // A negative value is stored as two's complement in 16 bits: -80 becomes 0xFFB0.
    void Pair(unsigned a, unsigned b, int v) { U16(a); U16(b); U16(static_cast<unsigned>(v) & 0xFFFF); }
    std::string Write(const std::string& folder, const char* name) const {
        std::string path = folder + "\\" + name;
        // Binary mode keeps Windows from inserting a carriage return before each byte that happens
        // to equal 10.
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

TEST(KerningTable, ReadsPairsPerFaceAndRefusesDamagedFilesWhole) {
    const std::string dir = nvtest::ScratchFolder("kern");
    KernFile good;
    // After the four leading characters come the version, here 1, and the number of faces, here 2.
    good.U16(1);
    good.U16(2);
    good.Face("Arial", 2);
    good.Pair('A', 'V', -80);
    good.Pair('T', 'o', -60);
    good.Face("Times New Roman", 1);
    good.Pair('A', 'V', -100);
    ASSERT_EQ(LoadKerningTable(good.Write(dir, "good.fkn").c_str()), 1);
    // The face name is matched without regard to case.
    EXPECT_EQ(GetKerningTableValue("arial", 'A', 'V'), -80);
    EXPECT_EQ(GetKerningTableValue("Arial", 'T', 'o'), -60);
    EXPECT_EQ(GetKerningTableValue("Times New Roman", 'A', 'V'), -100);
    // A pair is ordered: A before V was stored, V before A was not, and a pair that is not found
    // gives 0.
    EXPECT_EQ(GetKerningTableValue("Arial", 'V', 'A'), 0);

    KernFile huge;  // a pair count the file cannot hold
    huge.U16(1);
    huge.U16(1);
    huge.Face("Arial", 0x7FFFFFFF);
    huge.Pair('A', 'V', -80);
    KernFile cut = good;  // ends inside the last pair
    // A pair takes 6 bytes, so removing 3 cuts the last one in half. The Arial pairs before it are
    // complete, yet they must not be kept either.
    cut.bytes.resize(cut.bytes.size() - 3);
    KernFile wrongVersion;
    wrongVersion.U16(2);
    wrongVersion.U16(0);
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", dir + "\\missing.fkn"},
        {"huge count", huge.Write(dir, "huge.fkn")},
        {"truncated", cut.Write(dir, "cut.fkn")},
        {"version", wrongVersion.Write(dir, "version.fkn")},
    };
    for (const auto& c : cases) {
        // The good table is loaded again before each case, so the 0 expected below can only come
        // from the refused load having emptied it.
        ASSERT_EQ(LoadKerningTable(good.Write(dir, "good.fkn").c_str()), 1);
        EXPECT_EQ(LoadKerningTable(c.path.c_str()), 0) << c.name;
        EXPECT_EQ(GetKerningTableValue("Arial", 'A', 'V'), 0) << c.name << ": nothing of a refused file stays";
    }
    // The table is shared by the whole program and would otherwise still be there for later tests.
    FreeKerningTable();
}

TEST(Menus, DisablingGreysEveryCommandButKeepsPopupsOpenable) {
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 11, "deep");
    ::AppendMenuA(file, MF_STRING, 10, "item");
    ::AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    // Command 11 lies two levels below the bar, so the greying has to reach nested popups as well.
    DisableAllMenus(bar);
    EXPECT_TRUE(::GetMenuState(bar, 10, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(bar, 11, MF_BYCOMMAND) & MF_GRAYED);
    // Popups have no command id of their own here, so they are looked up by position.
    EXPECT_FALSE(::GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED);
    ::DestroyMenu(bar);
}

}  // namespace
