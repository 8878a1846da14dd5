// Palette swaps on mode switches, tool highlighting, the active cursor and the text style that
// follows the selection.
#include "commands/menustatus.h"
#include "commands/cmdloop.h"
#include "palettes/toolpalette.h"
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The fixture owns the four palettes and the globals only borrow them, which is why TearDown
// clears the globals before the members are destroyed. Each test starts with the draw palette as
// the main one.
struct ModePalettes : ::testing::Test {
    std::unique_ptr<BitmapToolPalette> draw, plot, paint, view;
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;

    void SetUp() override {
        // Four buttons each, so every arrangement below fits every palette.
        draw = std::make_unique<BitmapToolPalette>(
            NV_PALETTE_DRAW, std::vector<short>{CMD_SKETCH, CMD_DRAWOVAL, CMD_DRAWCIRCLE, CMD_DRAWRECT});
        plot = std::make_unique<BitmapToolPalette>(
            NV_PALETTE_PLOT, std::vector<short>{CMD_SKETCH, CMD_CUTPANEL, CMD_FILLPLOT, CMD_PANELSETUP});
        paint = std::make_unique<BitmapToolPalette>(
            NV_PALETTE_PAINT, std::vector<short>{CMD_IMAGEMARQUEE, CMD_IMAGEPENCIL, CMD_IMAGEERASER, CMD_PAINTBUCKET});
        // Shares CMD_DRAWOVAL with the draw palette but lacks CMD_DRAWCIRCLE, so one test can see
        // both a highlight on two palettes and a highlight being taken away. CMD_DOSHOWFILLS is
        // the toggle that the mode switches bring in step with env.showFills.
        view = std::make_unique<BitmapToolPalette>(
            NV_PALETTE_VIEW, std::vector<short>{CMD_DRAWOVAL, CMD_DOSHOWFILLS, CMD_REDRAW, CMD_ZOOMALL});
        drawToolPalette = draw.get();
        plotToolPalette = plot.get();
        paintToolPalette = paint.get();
        viewToolPalette = view.get();
        mainPalette = drawToolPalette;
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
    }
    void TearDown() override {
        drawToolPalette = plotToolPalette = paintToolPalette = viewToolPalette = mainPalette = nullptr;
        _gLocalEnv = savedEnv;
    }
    static void Place(BitmapToolPalette* p, int x, int y, int rows, int columns) {
        p->SetPaletteDimension(POINT{x, y}, tagButtonDimension{rows, columns, 1});
        p->Show(SW_SHOW);
    }
    static void ExpectAt(BitmapToolPalette* p, int x, int y, int rows, int columns) {
        POINT o{};
        tagButtonDimension d{};
        p->GetPaletteDimension(&o, &d);
        EXPECT_EQ(o.x, x);
        EXPECT_EQ(o.y, y);
        EXPECT_EQ(d.rows, rows);
        EXPECT_EQ(d.columns, columns);
    }
};

// Each switch is expected to pass on the position and arrangement of the outgoing palette, not the
// place the incoming one had before. Draw starts at 10,20 with 4 rows and 1 column; after plot has
// been moved to 300,40 with 2 by 2, draw comes back at 300,40.
TEST_F(ModePalettes, EachModeSwitchPutsItsPaletteExactlyWhereTheOldOneStood) {
    Place(draw.get(), 10, 20, 4, 1);
    env.showFills = 1;
    EXPECT_EQ(HiliteActiveNewToolPalette(CMD_PANELMODE), 1);
    EXPECT_EQ(mainPalette, plot.get());
    EXPECT_FALSE(draw->IsShown());
    EXPECT_TRUE(plot->IsShown());
    ExpectAt(plot.get(), 10, 20, 4, 1);
    // The plot palette has no button for CMD_PANELMODE itself, so the highlight is expected on
    // CMD_SKETCH instead.
    EXPECT_EQ(plot->GetHilitedId(), CMD_SKETCH);
    EXPECT_TRUE(view->IsToggleDown(CMD_DOSHOWFILLS)) << "the show-fills toggle follows the document";

    // Moved while in plot mode: back in draw mode the draw palette stands where the plot one was.
    Place(plot.get(), 300, 40, 2, 2);
    env.showFills = 0;
    HiliteActiveNewToolPalette(CMD_DRAWMODE);
    EXPECT_EQ(mainPalette, draw.get());
    EXPECT_FALSE(plot->IsShown());
    ExpectAt(draw.get(), 300, 40, 2, 2);
    EXPECT_FALSE(view->IsToggleDown(CMD_DOSHOWFILLS));

    // The test has not placed the paint palette yet, so 300,40 can only have come from the draw
    // palette.
    HiliteActiveNewToolPalette(CMD_PAINTMODE);
    EXPECT_EQ(mainPalette, paint.get());
    ExpectAt(paint.get(), 300, 40, 2, 2);
    Place(paint.get(), 50, 60, 1, 4);
    HiliteActiveNewToolPalette(CMD_DRAWMODE);
    EXPECT_EQ(mainPalette, draw.get());
    EXPECT_FALSE(paint->IsShown());
    ExpectAt(draw.get(), 50, 60, 1, 4);
}

TEST_F(ModePalettes, OtherCommandsHighlightTheirButtonOnTheMainAndViewPalettes) {
    HiliteActiveNewToolPalette(CMD_DRAWOVAL);
    EXPECT_EQ(draw->GetHilitedId(), CMD_DRAWOVAL);
    EXPECT_EQ(view->GetHilitedId(), CMD_DRAWOVAL);
    HiliteActiveNewToolPalette(CMD_DRAWCIRCLE);
    EXPECT_EQ(draw->GetHilitedId(), CMD_DRAWCIRCLE);
    EXPECT_EQ(view->GetHilitedId(), 0) << "a command without a button leaves none highlighted";
}

// Without a palette to swap in, the old one must stay main and visible; the callback still returns
// 1.
TEST_F(ModePalettes, AMissingPaletteMakesAModeSwitchDoNothing) {
    plotToolPalette = nullptr;
    Place(draw.get(), 1, 2, 2, 2);
    EXPECT_EQ(HiliteActiveNewToolPalette(CMD_PANELMODE), 1);
    EXPECT_EQ(mainPalette, draw.get());
    EXPECT_TRUE(draw->IsShown());
}

// The linked callback only records, so mainPalette stays the draw palette through all four calls.
// Draw is therefore expected to ask for no highlight, plot and paint each for their switch
// command, and the mode number 7 for nothing.
TEST_F(ModePalettes, TheModeToolIsHighlightedOnlyWhenItsPaletteIsNotMainYet) {
    static std::vector<short> highlighted;
    highlighted.clear();
    NVLinkNewToolPalette([](short id) -> int {
        highlighted.push_back(id);
        return 1;
    });
    HiliteModeTool(DOC_MODE_DRAW);   // the draw palette is main already
    HiliteModeTool(DOC_MODE_PLOT);
    HiliteModeTool(DOC_MODE_PAINT);
    HiliteModeTool(7);
    NVLinkNewToolPalette(nullptr);
    EXPECT_EQ(highlighted, (std::vector<short>{CMD_PANELMODE, CMD_PAINTMODE}));
}

TEST(ActiveCursor, GoesIntoTheActiveSlot) {
    HCURSOR ibeam = ::LoadCursorA(nullptr, IDC_IBEAM);
    SetActiveCursor(ibeam);
    EXPECT_EQ(gCurAry->cursor[CURS_ACTIVE], ibeam);
    EXPECT_EQ(::GetCursor(), ibeam);
}

}  // namespace

namespace {

// A selected text drives the document's text style and the Text menus' check marks; once nothing is
// selected the document's own style comes back.
struct TextStyleFollowsSelection : ::testing::Test {
    DrawingDatabase db;
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    HWND frame = nullptr;
    HWND savedFrame = nullptr;
    HMENU fonts = nullptr, sizes = nullptr, style = nullptr;
    int32_t text = 0;
    short textFamily = 0;

    void SetUp() override {
        // At least two families are needed: the document uses family 0 and the text the last one,
        // and with a single family the change from one to the other could not be seen.
        ASSERT_GT(CreateFontList(nullptr, 1), 1);
        NVFontFamily* families = nullptr;
        short count = 0;
        GetFontFamilyInfo(&families, &count);
        textFamily = static_cast<short>(count - 1);

        HMENU bar = ::CreateMenu();
        HMENU textMenu = ::CreatePopupMenu();
        fonts = ::CreatePopupMenu();
        sizes = ::CreatePopupMenu();
        style = ::CreatePopupMenu();
        // A menu identifier is the first one plus the family's index, and for sizes the first one
        // plus the points: size 0.5 is item 36, size 1.0 is item 72.
        for (short f = 0; f < count; ++f) ::AppendMenuA(fonts, MF_STRING, CMD_FONT_FIRST + f, families[f].Name);
        for (int pt : {12, 36, 72}) ::AppendMenuA(sizes, MF_STRING, CMD_SIZE_FIRST + pt, "size");
        for (int id : {CMD_CHANGELEFTJUSTIFY, CMD_CHANGECENTERJUSTIFY, CMD_CHANGERIGHTJUSTIFY})
            ::AppendMenuA(style, MF_STRING, id, "justify");
        ::AppendMenuA(textMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(fonts), "Fo&nt");
        ::AppendMenuA(textMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes), "&Size");
        ::AppendMenuA(textMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(style), "St&yle");
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(textMenu), "&Text");
        // The window takes the bar over, so destroying the frame in TearDown destroys the menus
        // with it.
        frame = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, bar, nullptr, nullptr);
        savedFrame = gGlobalEnv->mainFrame;
        gGlobalEnv->mainFrame = frame;

        NVSetCurrentDrawing(&db);
        ASSERT_NE(db.StoreColorLayer(RGBColor{0, 0, 0}, "Black"), 0);
        TextData t;
        t.x = 1;
        t.y = 2;
        t.size = 0.5;  // 36 points
        t.angle = 30;
        t.justification = -1;
        t.font = families[textFamily].Name;
        t.style = families[textFamily].Styles[0].Name;
        t.text = "SIGN";
        ASSERT_EQ(db.StoreText(t, 1, 0, &text), 0);

        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
        // Each value compared later differs from the text's: family 0 against the last, size 1.0
        // against 0.5, justification 1 against -1, angle 0 against 30. A style that was not
        // switched therefore shows up.
        env.fontFamily = 0;
        env.fontStyle = 0;
        env.textSize = 1.0;  // 72 points
        env.justification = 1;
        env.textAngle = 0;
        env.kerningMode = 2;
    }
    void TearDown() override {
        _gLocalEnv = savedEnv;
        NVSetCurrentDrawing(nullptr);
        gGlobalEnv->mainFrame = savedFrame;
        ::DestroyWindow(frame);
        DestroyATMFontList();
    }
    // Updates the document's count along with the drawing's selection; changing the selection
    // alone would leave env.selectionCount stale.
    void Select(bool on) {
        if (on) db.InsertSelection(text);
        else db.ResetSelection();
        env.selectionCount = db.SelectionCount();
    }
    // GetMenuState returns -1 for an identifier the menu lacks, and that value has the MF_CHECKED
    // bit set, so ask only for items that SetUp appended.
    static bool Checked(HMENU m, UINT id) { return ::GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED; }
};

// Order matters: the first call, with nothing selected, is the one that fills the save area, and
// the last call has to bring back family 0, size 1.0 and justification 1 from it. If the call made
// with the text selected overwrote the saved values, the text's own style would come back.
TEST_F(TextStyleFollowsSelection, WhileSelectedTheTextsStyleShowsAndThenTheDocumentsComesBack) {
    DoTextMenuStatus(0);  // nothing selected: the document's style is kept
    EXPECT_EQ(NVGetTextStyleSave().fromSelection, 0);

    Select(true);
    DoTextMenuStatus(0);
    EXPECT_EQ(env.fontFamily, textFamily);
    EXPECT_DOUBLE_EQ(env.textSize, 0.5);
    EXPECT_NEAR(env.textAngle, 30.0, 1e-9);
    EXPECT_EQ(env.justification, -1);
    EXPECT_EQ(NVGetTextStyleSave().fromSelection, 1);
    EXPECT_TRUE(Checked(fonts, CMD_FONT_FIRST + textFamily));
    EXPECT_FALSE(Checked(fonts, CMD_FONT_FIRST));
    EXPECT_TRUE(Checked(sizes, CMD_SIZE_FIRST + 36));
    EXPECT_TRUE(Checked(style, CMD_CHANGERIGHTJUSTIFY));

    DoTextMenuStatus(1);  // still selected: nothing changes
    EXPECT_EQ(env.fontFamily, textFamily);

    Select(false);
    env.kerningMode = 4;  // changed meanwhile: the restore leaves it
    DoTextMenuStatus(1);
    EXPECT_EQ(env.fontFamily, 0);
    EXPECT_DOUBLE_EQ(env.textSize, 1.0);
    EXPECT_EQ(env.justification, 1);
    EXPECT_EQ(env.kerningMode, 4);
    EXPECT_TRUE(Checked(fonts, CMD_FONT_FIRST));
    EXPECT_TRUE(Checked(sizes, CMD_SIZE_FIRST + 72));
    EXPECT_TRUE(Checked(style, CMD_CHANGELEFTJUSTIFY));
}

// The selection count is 1 here, but the object is an oval: a non-zero count alone must not change
// the document's style.
TEST_F(TextStyleFollowsSelection, AnObjectThatIsNoTextLeavesTheStyleAlone) {
    int32_t oval = 0;
    ASSERT_EQ(db.StoreOval(0, 0, 1, 1, 0, 1, 0, &oval), 0);
    db.InsertSelection(oval);
    env.selectionCount = db.SelectionCount();
    DoTextMenuStatus(0);
    EXPECT_EQ(env.fontFamily, 0);
    EXPECT_DOUBLE_EQ(env.textSize, 1.0);
}

}  // namespace
