// What a drawing starts with: an imported drawing (nothing to undo, not modified, its menus up to
// date) and the defaults a new drawing takes from what the user left in the last one.
#include "documents/tests/docfixture.h"
#include "documents/tests/old25fixture.h"
#include "palettes/viewlayout.h"
#include "shell/prefs.h"
#include "shell/msgloop.h"

namespace {

using nvtest::Pump;
using DrawingSetup = nvtest::DocFixture;

// The frame's menu with the display switches, as the engine's check marks find it.
struct SwitchMenu {
    HWND savedFrame;
    HMENU menu;
    explicit SwitchMenu(HWND frame) : savedFrame(gGlobalEnv->mainFrame), menu(::CreateMenu()) {
        HMENU view = ::CreatePopupMenu();
        for (UINT id : {1700u, 1710u, 1720u, 1902u}) ::AppendMenuA(view, MF_STRING, id, "item");
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "View");
        ::SetMenu(frame, menu);
        gGlobalEnv->mainFrame = frame;
    }
    ~SwitchMenu() { gGlobalEnv->mainFrame = savedFrame; }
    bool Checked(UINT id) const { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
};

TEST_F(DrawingSetup, AnImportedDrawingHasNothingToUndoAndIsNotModified) {
    SwitchMenu menus(frame->GetHandle());
    ::CheckMenuItem(menus.menu, CMD_TOGGLERULER, MF_BYCOMMAND | MF_CHECKED);  // left over from another drawing
    TNVDocWindow* doc = ImportHPGL(Path("import.plt"), "IN;SP1;PU0,0;PD1016,1016;PD2032,0;PU0,2032;PD1016,2032;");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Drawing->ChainMembers(doc->Drawing->WorkListHead()).size(), 2u);
    EXPECT_EQ(doc->Env.untitled, 1);
    EXPECT_EQ(doc->Env.modified, 0);
    EXPECT_EQ(doc->Drawing->UndoSteps(), 0u);
    EXPECT_FALSE(menus.Checked(CMD_TOGGLERULER));  // the menus show this drawing's switches

    // Undo right away leaves the import alone; closing asks nothing.
    NVMessageRecorder rec;
    Run(HF_Undo);
    EXPECT_EQ(doc->Drawing->ChainMembers(doc->Drawing->WorkListHead()).size(), 2u);
    EXPECT_EQ(Run(HF_CloseDoc), -11);
    EXPECT_EQ(DocCount(), 0);
}

// Pixels of the document's off-screen image darker than mid grey: what the view shows drawn.
int DarkPixels(const LocalEnv& env) {
    HBITMAP bmp = env.offscreenDC ? static_cast<HBITMAP>(::GetCurrentObject(env.offscreenDC, OBJ_BITMAP)) : nullptr;
    BITMAP info{};
    if (!bmp || !::GetObjectA(bmp, sizeof info, &info)) return -1;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    if (!::GetDIBits(env.offscreenDC, bmp, 0, info.bmHeight, px.data(), &bi, DIB_RGB_COLORS)) return -1;
    int dark = 0;
    for (uint32_t p : px) dark += ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) < 3 * 128;
    return dark;
}

// An opened foreign drawing is drawn at once (not an empty page until a zoom), and the frame's
// caption names it, not the drawing that was current before.
TEST_F(DrawingSetup, AnOpenedForeignDrawingIsDrawnAtOnceAndTheCaptionNamesIt) {
    ASSERT_NE(NewDrawing(), nullptr);
    frame->SetCaption("frame");
    std::string plt = Path("sign.plt");
    ASSERT_TRUE(nvtest::WriteFileText(plt, "IN;SP1;PU0,0;PD2032,0,2032,2032,0,2032,0,0;"));
    nvtest::DialogUser user;
    user.Then("Page Size", [](HWND d) {
        // The user looks at the page a moment: the empty view is drawn behind the question.
        if (_gLocalEnv && _gLocalEnv->viewWindow) ::UpdateWindow(_gLocalEnv->viewWindow);
        nvtest::Press(d, IDOK);
    });
    client->OpenFileName(plt.c_str(), kVecHPGL);
    Pump();
    TNVDocWindow* doc = Current();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Drawing->ChainMembers(doc->Drawing->WorkListHead()).size(), 1u);
    Pump();
    EXPECT_GT(DarkPixels(doc->Env), 50) << "the square is not in the view's image";
    ASSERT_TRUE(::IsZoomed(doc->GetHandle()));
    char caption[MAX_PATH + 32] = "";
    ::GetWindowTextA(frame->GetHandle(), caption, sizeof caption);
    EXPECT_NE(std::strstr(caption, "sign.plt"), nullptr) << caption;
    EXPECT_EQ(std::strstr(caption, "Untitle1"), nullptr) << caption;
    // Back to the first drawing, as the Window menu does it.
    TNVDocWindow* first = nullptr;
    ForEachDocWindow(client->GetHandle(), [&](HWND h) {
        auto* d = dynamic_cast<TNVDocWindow*>(TWindow::FromHandle(h));
        if (d && d != doc) first = d;
    });
    ASSERT_NE(first, nullptr);
    client->ActivateDoc(first->GetHandle());
    Pump();
    ::GetWindowTextA(frame->GetHandle(), caption, sizeof caption);
    EXPECT_NE(std::strstr(caption, "Untitle1"), nullptr) << caption;
}

// A file opened as the program's own that is another drawing it reads opens with that reader; one
// it cannot read is called what it is, not damaged.
TEST_F(DrawingSetup, AFileOpenedAsTheProgramsOwnOpensAsTheDrawingItIs) {
    struct Case {
        const char* name;
        const char* text;
        size_t objects;  // 0: nothing opens
    } cases[] = {
        {"sign.NV", "IN;SP1;PU0,0;PD1016,1016;", 1},
        {"plan.txt", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n1\n0\nENDSEC\n0\nEOF\n", 1},
        {"notes.txt", "Opening hours: 9 to 5.\n", 0},
    };
    for (const Case& c : cases) {
        std::string path = Path(c.name);
        ASSERT_TRUE(nvtest::WriteFileText(path, c.text));
        NVMessageRecorder rec;
        nvtest::DialogUser user;
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
        const int before = DocCount();
        client->OpenFileName(path.c_str(), kVecNative);
        Pump();
        if (c.objects) {
            ASSERT_EQ(DocCount(), before + 1) << c.name;
            EXPECT_EQ(Current()->Drawing->ChainMembers(Current()->Drawing->WorkListHead()).size(), c.objects) << c.name;
            EXPECT_TRUE(rec.Seen.empty()) << c.name << ": " << rec.Seen.front().text;
        } else {
            EXPECT_EQ(DocCount(), before) << c.name;
            ASSERT_EQ(rec.Seen.size(), 1u) << c.name;
            EXPECT_NE(rec.Seen[0].text.find("not a drawing this program reads"), std::string::npos) << rec.Seen[0].text;
            EXPECT_EQ(rec.Seen[0].text.find("damaged"), std::string::npos) << rec.Seen[0].text;
        }
    }
}

TEST_F(DrawingSetup, AnOlderDrawingOpensConvertedAndModifiedSoThatClosingAsks) {
    old25::Builder b;
    uint16_t g = b.Group(b.Layer("Red", 255, 0, 0, 2));
    b.Member(g, b.Path({{0, 0}, {3, 0}, {3, 2}}, true, 33));
    std::string path = Path("older.nv");
    ASSERT_TRUE(nvtest::WriteFileBytes(path, b.Bytes()));
    TNVDocWindow* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Drawing->ChainMembers(doc->Drawing->WorkListHead()).size(), 1u);
    EXPECT_EQ(doc->Env.untitled, 0);
    EXPECT_EQ(doc->Env.modified, 1);
    nvtest::DialogUser user;
    user.Then("Close Drawing", [](HWND d) { nvtest::Press(d, IDCANCEL); });
    EXPECT_EQ(Run(HF_CloseDoc), FS_CANCELLED);
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(DocCount(), 1);
}

TEST_F(DrawingSetup, ANewDrawingStartsWithTheRulersGridSnapAndUnitsTheUserLeft) {
    SwitchMenu menus(frame->GetHandle());
    // Before anything is kept, a new drawing has the engine's defaults.
    ASSERT_NE(NewDrawing(), nullptr);
    TNVDocWindow* first = Current();
    EXPECT_EQ(first->Env.rulersShown, 0);
    EXPECT_EQ(first->Env.gridShown, 0);
    EXPECT_EQ(first->Env.snapOn, 0);

    // The user switches rulers, grid and snap on and takes millimetres, in this drawing.
    Run(HF_ToggleRuler);
    Run(HF_ToggleGrid);
    Run(HF_ToggleSnap);
    unsigned char unit[8] = {};
    unit[4] = 3;  // the unit record's code: millimetres
    Run(HF_SetDrawingUnit, unit);
    first->DrawScreen.gridX = first->DrawScreen.gridY = 0.5;  // as the preferences set them
    NVKeepDocumentDefaults();

    // The next drawing starts the same way, with its rulers made and the menus checked.
    ASSERT_NE(NewDrawing(), nullptr);
    TNVDocWindow* second = Current();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Env.rulersShown, 1);
    EXPECT_NE(second->Env.horzRuler, nullptr);
    EXPECT_NE(second->Env.vertRuler, nullptr);
    EXPECT_EQ(second->Env.gridShown, 1);
    EXPECT_EQ(second->Env.snapOn, 1);
    EXPECT_EQ(second->DrawScreen.drawingUnit, 3);
    EXPECT_NEAR(second->DrawScreen.unitFactor, 25.4, 1e-9);
    EXPECT_EQ(second->DrawScreen.gridX, 0.5);
    for (UINT id : {1700u, 1710u, 1720u, 1902u}) EXPECT_TRUE(menus.Checked(id)) << id;
    RECT view;
    ::GetWindowRect(second->Env.viewWindow, &view);
    POINT corner{view.left, view.top};
    ::ScreenToClient(second->GetHandle(), &corner);
    EXPECT_EQ(corner.x, 16);  // beside the rulers
    EXPECT_EQ(corner.y, 16);

    // Switched off again in one drawing, the next one starts without; and the preference file
    // carries what is kept to the next start of the program.
    Run(HF_ToggleRuler);
    std::string file = Path("keeps.prf");
    ASSERT_EQ(NVWritePreferenceFile(file.c_str(), gPrefs), 1);
    auto read = std::make_unique<PrefMem>();
    std::memset(read.get(), 0, sizeof *read);
    ASSERT_EQ(InitPrefs(read.get()), 1);
    ASSERT_EQ(LoadPreferencesFrom(file.c_str(), read.get()), 1);
    gPrefs = read.get();
    ASSERT_NE(NewDrawing(), nullptr);
    EXPECT_EQ(Current()->Env.rulersShown, 0);
    EXPECT_EQ(Current()->Env.gridShown, 1);
    EXPECT_EQ(Current()->DrawScreen.drawingUnit, 3);
    gPrefs = prefs.get();
}

TEST_F(DrawingSetup, KeptDefaultsOutOfRangeGiveTheEnginesOwn) {
    // A damaged preference file: a unit code and steps that cannot be, a switch word of 7.
    NVDocDefaults bad{};
    bad.rulersShown = 7;
    bad.drawingUnit = 40;
    bad.fontUnit = -2;
    bad.gridX = -1;
    bad.gridY = 1;
    bad.snapX = 1e300;
    bad.snapY = 1;
    bad.justification = 5;
    bad.textSize = -3;
    std::memcpy(prefs->block1, &bad, sizeof bad);
    const int16_t kept = 1;
    std::memcpy(prefs->block1 + NV_PREFS_DEFAULTS_KEPT, &kept, sizeof kept);
    ASSERT_NE(NewDrawing(), nullptr);
    const ScreenInfo engine;
    const ScreenInfo& s = Current()->DrawScreen;
    EXPECT_EQ(Current()->Env.rulersShown, 1);
    EXPECT_EQ(s.drawingUnit, engine.drawingUnit);
    EXPECT_EQ(s.fontUnit, engine.fontUnit);
    EXPECT_EQ(s.gridX, engine.gridX);
    EXPECT_EQ(s.snapX, engine.snapX);
    EXPECT_EQ(Current()->Env.justification, 1);
    EXPECT_EQ(Current()->Env.textSize, 1.0) << "the engine's own style of new text: letters an inch high";
}

}  // namespace

namespace {
// With a drawing open the user can still start or open another one from the File menu.
TEST_F(DrawingSetup, WithADrawingOpenNewOpenAndCloseStayEnabled) {
    HMENU bar = CreateNVMenu();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(::SetMenu(frame->GetHandle(), bar));
    ASSERT_NE(NewDrawing(), nullptr);
    for (UINT id : {UINT(CMD_APP_NEWFILE), UINT(CMD_APP_OPENFILE), UINT(CMD_CLOSEDOC)})
        ::EnableMenuItem(bar, id, MF_BYCOMMAND | MF_GRAYED);
    NVUpdateMenuBar(frame->GetHandle());
    for (UINT id : {UINT(CMD_APP_NEWFILE), UINT(CMD_APP_OPENFILE), UINT(CMD_CLOSEDOC)})
        EXPECT_FALSE(::GetMenuState(bar, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) << id << " is greyed";
}
}  // namespace
