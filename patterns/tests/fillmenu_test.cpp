// The Fill menu (patterns/fillmenu) in a real document window: it lists the document's patterns
// with their swatches, its items fill the selection, the colour bar's box shows the pattern chosen,
// and the menus that were greyed while no drawing was open come back with the next drawing.
#include "documents/tests/docfixture.h"
#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include "palettes/doccolorbar.h"
#include "palettes/fillitems.h"
#include "palettes/toolpalette.h"
#include "patterns/fillmenu.h"
#include "patterns/tests/patternfixture.h"
#include "shell/msgloop.h"

namespace {

using nvtest::DialogUser;
using nvtest::Press;

class FillMenu : public nvtest::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        bar = CreateNVMenu();
        ASSERT_NE(bar, nullptr);
        ::SetMenu(frame->GetHandle(), bar);
    }
    TNVDocWindow* NewDrawing() {
        DialogUser user;
        user.Then("Page Size", [](HWND d) { Press(d, IDOK); });
        TNVDocWindow* doc = client->SetupDoc("Untitle1.NV", 1, 0);
        nvtest::Pump();
        return doc;
    }
    bool Enabled(UINT id) const {
        return !(::GetMenuState(bar, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    // Chooses a menu item as the frame hands it on, and runs the command it queues.
    void Choose(UINT id) {
        LocalEnv* env = CurrentEnv();
        ASSERT_NE(env, nullptr);
        client->EvCommand(id, nullptr, 0);
        ASSERT_EQ(env->pendingCommand, CMD_APPLYFILL) << id;
        ASSERT_EQ(static_cast<UINT>(static_cast<unsigned short>(env->subId)), id);
        env->pendingCommand = 0;
        FuncStatus status{};
        HF_ApplyFill(&status, nullptr);
        nvtest::Pump();
    }
    // The Fill popup refreshed as it opens (a maximised drawing puts its system menu first).
    HMENU FillPopup() const {
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
            if (NVRefreshFillMenu(::GetSubMenu(bar, i))) return ::GetSubMenu(bar, i);
        ADD_FAILURE() << "no Fill menu";
        return nullptr;
    }
    HMENU bar = nullptr;
};

TEST_F(FillMenu, MenusGreyedWithoutADrawingComeBackWithTheNext) {
    NVUpdateMenuBar(frame->GetHandle());
    EXPECT_FALSE(Enabled(CMD_FILLMENU_NONE));
    EXPECT_FALSE(Enabled(CMD_MODIFYPATTERNFILL));
    ASSERT_NE(NewDrawing(), nullptr);
    // The drawing's default tool waits in a loop of its own: the main loop does not run meanwhile.
    for (UINT id : {CMD_FILLMENU_NONE, CMD_FILLMENU_SOLID, CMD_MODIFYPATTERNFILL, CMD_LOADPATTERNLIBRARY})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(FillMenu, APatternChosenFillsTheSelectionAndShowsInTheColourBar) {
    TNVDocWindow* doc = NewDrawing();
    ASSERT_NE(doc, nullptr);
    {
        DrawingDatabase source;
        source.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
        for (const char* n : {"Checks", "Weave"})
            ASSERT_EQ(AppendPatternIntoFile(doc->Env.patternFile, source, pattest::MakePattern(source, n)), 1);
    }
    ASSERT_EQ(InitializePatternMenu(), 1);
    DrawingDatabase* db = doc->Drawing.get();
    int32_t box = 0, oval = 0;
    db->StoreBox(BoxData{1, 1, 0.5, 0.5}, kFillSolid, 0, &box);
    db->StoreOval(2.5, 1, 0.5, 0.5, 0, kFillSolid, 0, &oval);

    // The patterns stand between the separators, after no fill and solid, each drawn with its swatch.
    HMENU popup = FillPopup();
    ASSERT_EQ(::GetMenuItemID(popup, NV_FILLPOS_PATTERNS), CMD_FILLMENU_PATTERN_FIRST);
    ASSERT_EQ(::GetMenuItemID(popup, NV_FILLPOS_PATTERNS + 1), CMD_FILLMENU_PATTERN_FIRST + 1);
    EXPECT_TRUE(::GetMenuState(popup, NV_FILLPOS_PATTERNS + 2, MF_BYPOSITION) & MF_SEPARATOR);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(::GetMenuItemInfoA(popup, CMD_FILLMENU_PATTERN_FIRST + 1, FALSE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_STREQ(reinterpret_cast<const char*>(info.dwItemData), "Weave");
    // The swatch of the tile (drawn y up): the red box at the bottom left, the blue oval top right.
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP image = ::CreateCompatibleBitmap(screen, 160, 24);
    HGDIOBJ old = ::SelectObject(dc, image);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    item.itemID = CMD_FILLMENU_PATTERN_FIRST + 1;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 160, 24};
    item.itemData = info.dwItemData;
    ASSERT_TRUE(NVDrawFillItem(item));
    const int x = LOWORD(::GetMenuCheckMarkDimensions());
    EXPECT_EQ(::GetPixel(dc, x + 5, 17), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc, x + 14, 7), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(dc, x + 5, 7), RGB(255, 255, 255));
    ::SelectObject(dc, old);
    ::DeleteObject(image);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);

    // Chosen with the box selected: the box takes the pattern, the oval keeps its fill.
    db->InsertSelection(box);
    Choose(CMD_FILLMENU_PATTERN_FIRST + 1);
    uint8_t id = 0;
    int32_t pattern = 0;
    ASSERT_EQ(GetPatternInfoByPatternName(&id, "Weave", &pattern), 1);
    EXPECT_EQ(db->Entry(box).fill, kFillPattern);
    EXPECT_EQ(db->Entry(box).pattern, id);
    EXPECT_EQ(db->Entry(oval).fill, kFillSolid);
    ASSERT_NE(fcolorBar, nullptr);
    EXPECT_EQ(fcolorBar->GetSelectedFill(), NV_FILLID_PATTERN_FIRST + 1);

    // No fill: the box is hollow and the bar's box shows the colour again.
    Choose(CMD_FILLMENU_NONE);
    EXPECT_EQ(db->Entry(box).fill, kFillNone);
    EXPECT_EQ(fcolorBar->GetSelectedFill(), NV_FILL_NONE_ID);

    // Without a selection nothing changes, and the user is told.
    db->ResetSelection();
    NVMessageRecorder messages;
    Choose(CMD_FILLMENU_PATTERN_FIRST);
    EXPECT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(db->Entry(oval).fill, kFillSolid);
}

}  // namespace
