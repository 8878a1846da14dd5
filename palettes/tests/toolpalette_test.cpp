// The palette windows with a plain framework window as their document: which button a click hits,
// what the document is told, highlighting, fly-outs, tearing off and re-arranging.
#include "palettes/toolpalette.h"
#include "palettes/palettecreate.h"
#include "palettes/paletteenv.h"
#include "tests/support/testsupport.h"
#include "framework/framework.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <vector>

namespace {

struct Command {
    int id;
    int notify;  // signed
    LPARAM lParam;
};

// Stands in for the document window: records every WM_COMMAND the palettes send it.
class RecordingOwner : public TFrameWindow {
public:
    RecordingOwner() : TFrameWindow(nullptr, "owner") {
        Attr.Style = WS_OVERLAPPEDWINDOW;
        Attr.X = Attr.Y = 0;
        Attr.W = Attr.H = 200;
    }
    const char* GetClassName() const override { return "PaletteTestOwner"; }
    std::vector<Command> commands;

protected:
    void EvCommand(UINT id, HWND control, UINT notify) override {
        commands.push_back({static_cast<int>(id), static_cast<short>(notify), reinterpret_cast<LPARAM>(control)});
    }
};

void Pump() {
    MSG m;
    for (int round = 0; round < 3; ++round) {
        while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&m);
            ::DispatchMessageA(&m);
        }
        ::Sleep(5);
    }
}

LPARAM At(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

struct Palettes : ::testing::Test {
    RecordingOwner owner;
    static inline UINT savedDoubleClick = 0;
    std::string folder;

    // Every press waits the double-click time for a second one: keep it short here. Changing it is
    // slow, so once per suite.
    static void SetUpTestSuite() {
        savedDoubleClick = ::GetDoubleClickTime();
        ::SetDoubleClickTime(60);
    }
    static void TearDownTestSuite() { ::SetDoubleClickTime(savedDoubleClick); }

    void SetUp() override {
        // The real pointer stays out of the way of the palettes.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        folder = nvtest::ScratchFolder("palwin");
        ASSERT_EQ(SetWorkingPath(folder.c_str()), 1);  // fresh settings
        ASSERT_TRUE(owner.Create());
    }
    void TearDown() override {
        SetWorkingPath("");
    }

    std::unique_ptr<BitmapToolPalette> Make(BitmapToolPalette* p) {
        EXPECT_TRUE(p);
        std::unique_ptr<BitmapToolPalette> owned(p);
        if (p) {
            EXPECT_TRUE(p->Create());
        }
        return owned;
    }
    // The centre of button i as the layout puts it.
    static POINT Centre(const BitmapToolPalette& p, int i) {
        const RECT& r = p.GetButton(i)->GetRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(BitmapToolPalette& p, POINT at, UINT keys = MK_LBUTTON) {
        ::SendMessageA(p.GetHandle(), WM_LBUTTONDOWN, keys, At(at));
        ::SendMessageA(p.GetHandle(), WM_LBUTTONUP, keys & ~MK_LBUTTON, At(at));
        Pump();
    }
    std::vector<Command> Take() {
        std::vector<Command> c = owner.commands;
        owner.commands.clear();
        return c;
    }
};

TEST_F(Palettes, AClickReachesTheButtonUnderItInEveryArrangement) {
    const int ids[] = {CMD_SKETCH, CMD_HORZPANEL, CMD_REGMARK, CMD_CUTPANEL, CMD_FILLPLOT, CMD_DRAWMODE};
    PaletteButtonSet set;
    for (int id : ids) set.AddForCommand(id);
    struct Layout {
        int rows, columns, areaLeft, areaTop;
    } layouts[] = {{6, 1, 3, 15}, {3, 2, 3, 15}, {2, 3, 15, 3}, {1, 6, 15, 3}};
    for (const Layout& l : layouts) {
        auto p = Make(new BitmapToolPalette(&owner, nullptr, nullptr, owner.GetHandle(), PALETTE_PLOT, 50, 60, 5,
                                            set.count(), set.data(), 0, tagButtonDimension{l.rows, l.columns, 1}, 3));
        for (int i = 0; i < 6; ++i) {
            // Cell i, computed here independently of the palette.
            POINT at{l.areaLeft + (i % l.columns) * 30 + 15, l.areaTop + (i / l.columns) * 30 + 15};
            Click(*p, at);
            auto got = Take();
            ASSERT_EQ(got.size(), 1u) << l.rows << "x" << l.columns << " button " << i;
            EXPECT_EQ(got[0].id, PN_TOOL);
            EXPECT_EQ(got[0].notify, ids[i]);
            EXPECT_EQ(got[0].lParam, PALETTE_PLOT);
        }
        // The margin and the space past the last cell hit nothing.
        Click(*p, POINT{1, 1});
        Click(*p, POINT{l.areaLeft + l.columns * 30 + 1, l.areaTop + 5});
        EXPECT_TRUE(Take().empty()) << l.rows << "x" << l.columns;
    }
}

TEST_F(Palettes, DoubleClickAndCtrlClickAskForTheDialogOnce) {
    auto draw = Make(CreateDrawToolPalette(&owner, owner.GetHandle()));
    BitmapToolPalette& p = *draw;
    POINT mode = Centre(p, 8);  // 1190, plot mode

    Click(p, mode, MK_LBUTTON | MK_CONTROL);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].notify, -CMD_PANELMODE);

    // The second press waits in the queue when the first one is handled.
    ::PostMessageA(p.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(mode));
    ::SendMessageA(p.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(mode));
    ::SendMessageA(p.GetHandle(), WM_LBUTTONUP, 0, At(mode));
    Pump();
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, PN_TOOL);
    EXPECT_EQ(got[0].notify, -CMD_PANELMODE);
    EXPECT_EQ(got[0].lParam, PALETTE_DRAW);

    // A button with child tools sends its active child at the release; Ctrl counts only alone.
    POINT text = Centre(p, 1);
    ::SendMessageA(p.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(text));
    ::SendMessageA(p.GetHandle(), WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, At(text));
    ::SendMessageA(p.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(text));
    ::SendMessageA(p.GetHandle(), WM_LBUTTONUP, MK_CONTROL, At(text));
    Pump();
    got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].notify, CMD_DRAWTEXT);
    EXPECT_EQ(got[1].notify, -CMD_DRAWTEXT);
    EXPECT_EQ(p.GetActiveIndex(), 1);
}

TEST_F(Palettes, ToggleButtonFlipsAndSendsOnEveryPress) {
    auto view = Make(CreateViewToolPalette(&owner, owner.GetHandle()));
    BitmapToolPalette& p = *view;
    p.HilightActiveButton(0);
    POINT fills = Centre(p, 6);
    Click(p, fills);
    EXPECT_TRUE(p.IsToggleDown(CMD_DOSHOWFILLS));
    Click(p, fills);
    EXPECT_FALSE(p.IsToggleDown(CMD_DOSHOWFILLS));
    auto got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].notify, CMD_DOSHOWFILLS);
    EXPECT_EQ(got[1].notify, CMD_DOSHOWFILLS);
    EXPECT_EQ(p.GetActiveIndex(), 0) << "a toggle leaves the highlighted tool alone";

    // The close box asks the document to close the palette.
    const PalRect& close = p.GetHeader().closeBox;
    Click(p, POINT{close.left + 4, close.top + 4});
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, PN_CLOSED);
    EXPECT_EQ(got[0].lParam, PALETTE_VIEW);
}

TEST_F(Palettes, HighlightFollowsTheRunningCommand) {
    auto draw = Make(CreateDrawToolPalette(&owner, owner.GetHandle()));
    auto view = Make(CreateViewToolPalette(&owner, owner.GetHandle()));
    draw->SetActiveIndex(0);
    draw->AdjustHiliteStatusByID(CMD_DRAWOVAL);  // the oval, inside the geometry tools
    EXPECT_EQ(draw->GetActiveIndex(), 4);
    EXPECT_EQ(draw->GetButton(4)->GetNormalImage(), 5120);
    EXPECT_EQ(draw->GetButton(4)->GetState(), 1);
    EXPECT_EQ(draw->GetButton(0)->GetState(), 0);
    EXPECT_EQ(draw->GetActiveButtonID(), CMD_DRAWOVAL);
    EXPECT_EQ(draw->GetChildPaletteByID(PALETTE_GEOMETRY)->GetActiveIndex(), 2) << "the tear-off shows the same tool";
    // A command on no button draws the highlighted one up but keeps it active.
    draw->AdjustHiliteStatusByID(CMD_ZOOM);
    EXPECT_EQ(draw->GetActiveIndex(), 4);
    EXPECT_EQ(draw->GetButton(4)->GetState(), 0);
    EXPECT_EQ(draw->GetHilitedId(), 0);

    view->HilightActiveButton(1);
    view->AdjustToggleButtonHiliteStatusByID(CMD_DOSHOWFILLS, 1);
    view->AdjustHiliteStatusByID(CMD_DOSHOWFILLS);  // a toggle button is never the highlighted tool
    EXPECT_EQ(view->GetActiveIndex(), 1);
    EXPECT_EQ(view->GetButton(1)->GetState(), 1);
    EXPECT_TRUE(view->IsToggleDown(CMD_DOSHOWFILLS));
    view->AdjustToggleButtonHiliteStatusByID(CMD_ZOOM, 0);  // not a toggle: nothing
    EXPECT_EQ(view->GetButton(1)->GetState(), 1);
}

struct FlyOuts : Palettes {
    std::unique_ptr<BitmapToolPalette> draw;
    BitmapButton* geometry = nullptr;
    void SetUp() override {
        Palettes::SetUp();
        draw = Make(CreateDrawToolPalette(&owner, owner.GetHandle()));
        draw->Show(SW_SHOW, 1);
        geometry = draw->GetButton(4);
        ASSERT_EQ(geometry->GetId(), PALETTE_GEOMETRY);
    }
    // Presses the geometry button and drags off it by dx: the fly-out opens after more than 2 pixels.
    BitmapPopupMenu* Open(int dx) {
        POINT c = Centre(*draw, 4);
        ::SendMessageA(draw->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(c));
        ::SendMessageA(draw->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(POINT{c.x + dx, c.y}));
        Pump();
        return geometry->GetPopupMenu();
    }
    static POINT Entry(int i) { return {16, 1 + i * 30 + 15}; }  // the geometry tools: 7 rows of 1
    void Move(BitmapPopupMenu* f, POINT p) { ::SendMessageA(f->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(p)); }
    void Release(BitmapPopupMenu* f, POINT p, UINT keys = 0) {
        ::SendMessageA(f->GetHandle(), WM_LBUTTONUP, keys, At(p));
        Pump();
    }
};

TEST_F(FlyOuts, ChoosingAToolOnTheFlyOut) {
    EXPECT_EQ(Open(2), nullptr) << "two pixels do not open the fly-out";
    BitmapPopupMenu* f = Open(3);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsTracking());
    EXPECT_EQ(f->GetWidth(), 34);
    EXPECT_EQ(f->GetHeight(), 214);
    Move(f, Entry(2));
    EXPECT_EQ(f->GetHilitedIndex(), 2);
    Release(f, Entry(2));
    EXPECT_EQ(geometry->GetPopupMenu(), nullptr);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, PN_TOOL);
    EXPECT_EQ(got[0].notify, CMD_DRAWOVAL);
    EXPECT_EQ(got[0].lParam, PALETTE_DRAW);
    EXPECT_EQ(geometry->GetActiveChildIndex(), 2);
    EXPECT_EQ(geometry->GetNormalImage(), 5120);
    EXPECT_EQ(draw->GetActiveIndex(), 4);

    // Ctrl at the release asks for the dialog.
    f = Open(5);
    ASSERT_NE(f, nullptr);
    Move(f, Entry(0));
    Release(f, Entry(0), MK_CONTROL);
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].notify, -CMD_DRAWRECT);
}

TEST_F(FlyOuts, AReleaseOnTheGridsEdgeOrOutsideChoosesNothing) {
    BitmapPopupMenu* f = Open(4);
    ASSERT_NE(f, nullptr);
    // The first pixel column and row of the grid lie in no cell.
    for (POINT edge : {POINT{1, 76}, POINT{16, 1}}) {
        Move(f, edge);
        EXPECT_EQ(f->GetHilitedIndex(), -1) << edge.x << "," << edge.y;
    }
    Release(f, POINT{1, 76});
    EXPECT_EQ(geometry->GetPopupMenu(), nullptr);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(geometry->GetActiveChildIndex(), 0);

    // Within 30 pixels outside: no frame, no choice.
    f = Open(4);
    ASSERT_NE(f, nullptr);
    Move(f, Entry(1));
    Move(f, POINT{f->GetWidth() + 20, 40});
    EXPECT_EQ(f->GetHilitedIndex(), -1);
    EXPECT_FALSE(f->IsFrameShown());
    Release(f, POINT{f->GetWidth() + 20, 40});
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(geometry->GetActiveChildIndex(), 0);
}

TEST_F(FlyOuts, TearingOffShowsTheTearOffPaletteWhereTheFrameWas) {
    BitmapToolPalette* tearOff = geometry->GetTearOffPalette();
    ASSERT_TRUE(tearOff && tearOff->GetHandle());
    EXPECT_FALSE(tearOff->IsVisibleFlag());

    BitmapPopupMenu* f = Open(4);
    ASSERT_NE(f, nullptr);
    Move(f, POINT{300, 200});
    EXPECT_TRUE(f->IsFrameShown());
    Move(f, POINT{f->GetWidth() + 10, 10});  // back within the margin: the frame goes
    EXPECT_FALSE(f->IsFrameShown());
    Move(f, POINT{300, 200});
    POINT centre{300, 200};
    ::ClientToScreen(f->GetHandle(), &centre);
    const int w = f->GetWidth(), h = f->GetHeight();
    Release(f, POINT{300, 200});
    EXPECT_EQ(geometry->GetPopupMenu(), nullptr);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(tearOff->IsVisibleFlag());
    EXPECT_TRUE(::IsWindowVisible(tearOff->GetHandle()));
    RECT r;
    ::GetWindowRect(tearOff->GetHandle(), &r);
    EXPECT_EQ(r.left, centre.x - w / 2);
    EXPECT_EQ(r.top, centre.y - h / 2);

    // A tool chosen on the tear-off reaches the document once, as if chosen on the drawing palette.
    draw->SetActiveIndex(0);
    Click(*tearOff, Centre(*tearOff, 5));
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, PN_TOOL);
    EXPECT_EQ(got[0].notify, CMD_IRREGPOLY);
    EXPECT_EQ(got[0].lParam, PALETTE_DRAW);
    EXPECT_EQ(draw->GetActiveIndex(), 4);
    EXPECT_EQ(geometry->GetActiveChildID(), CMD_IRREGPOLY);
    EXPECT_EQ(geometry->GetNormalImage(), 5150);

    // Its close box hides it and the button remembers it hidden.
    const PalRect& close = tearOff->GetHeader().closeBox;
    Click(*tearOff, POINT{close.left + 3, close.top + 3});
    EXPECT_FALSE(tearOff->IsVisibleFlag());
    EXPECT_FALSE(::IsWindowVisible(tearOff->GetHandle()));
    EXPECT_TRUE(Take().empty());
    // Shown with its parent only when it was left visible itself.
    draw->Show(SW_HIDE, 1);
    draw->Show(SW_SHOW, 1);
    EXPECT_FALSE(::IsWindowVisible(tearOff->GetHandle()));
}

TEST_F(Palettes, SizeBoxReArrangesTheButtons) {
    auto draw = Make(CreateDrawToolPalette(&owner, owner.GetHandle()));
    BitmapToolPalette& p = *draw;
    struct Step {
        int rows, columns, horizontal;
    } steps[] = {{5, 2, 0}, {3, 3, 0}, {2, 5, 0}, {1, 9, 1}, {2, 5, 1}};
    for (const Step& s : steps) {
        const PalRect box = p.GetHeader().sizeBox;
        Click(p, POINT{box.left + 3, box.top + 3});
        tagButtonDimension d = p.GetDimension();
        EXPECT_EQ(d.rows, s.rows);
        EXPECT_EQ(d.columns, s.columns);
        EXPECT_EQ(d.horizontal, s.horizontal);
        RECT r;
        ::GetWindowRect(p.GetHandle(), &r);
        PalSize want = CalculatePaletteSize({s.rows, s.columns, 0}, 5, 3);
        EXPECT_EQ(r.right - r.left, want.width);
        EXPECT_EQ(r.bottom - r.top, want.height);
        // The last button sits in the last cell of the new layout.
        const RECT& last = p.GetButton(8)->GetRect();
        EXPECT_EQ(last.left, p.GetHeader().areaLeft + (8 % s.columns) * 30);
        EXPECT_EQ(last.top, p.GetHeader().areaTop + (8 / s.columns) * 30);
    }
    EXPECT_TRUE(Take().empty());

    // A tear-off palette tells its button its new layout, which the next fly-out takes.
    BitmapToolPalette* edit = p.GetChildPaletteByID(PALETTE_EDIT);
    ASSERT_TRUE(edit && edit->GetOwnerButton());
    const PalRect box = edit->GetHeader().sizeBox;
    Click(*edit, POINT{box.left + 3, box.top + 3});
    EXPECT_EQ(edit->GetOwnerButton()->GetTearOffDimension().rows, 7);
    EXPECT_EQ(edit->GetOwnerButton()->GetTearOffDimension().columns, 3);
}

TEST_F(Palettes, APaletteStaysOnTheScreen) {
    auto draw = Make(CreateDrawToolPalette(&owner, owner.GetHandle()));
    draw->MovePalette(100000, -50);
    RECT r;
    ::GetWindowRect(draw->GetHandle(), &r);
    EXPECT_EQ(r.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.top, 0);
    int x, y;
    tagButtonDimension d;
    draw->GetPaletteDimension(x, y, d);
    EXPECT_EQ(x, r.left) << "the recorded place is where the palette is";
}

TEST_F(Palettes, NoPaletteGlobalOutlivesItsPalette) {
    auto* p = new BitmapToolPalette(PALETTE_DRAW, std::vector<short>{CMD_SKETCH, CMD_PANELMODE});
    drawToolPalette = plotToolPalette = paintToolPalette = mainPalette = viewToolPalette = p;
    delete p;
    EXPECT_EQ(drawToolPalette, nullptr);
    EXPECT_EQ(plotToolPalette, nullptr);
    EXPECT_EQ(paintToolPalette, nullptr);
    EXPECT_EQ(mainPalette, nullptr);
    EXPECT_EQ(viewToolPalette, nullptr);
}

TEST_F(Palettes, ADocumentGetsItsPalettesFromFreshSettings) {
    DocumentPalettes set;
    ASSERT_TRUE(MakeDocumentPalettes(&owner, set));
    BitmapToolPalette* draw = set.draw;
    int x, y;
    tagButtonDimension d;
    draw->GetPaletteDimension(x, y, d);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 58);
    EXPECT_EQ(d.rows, 9);
    EXPECT_EQ(d.columns, 1);
    EXPECT_EQ(draw->GetHeader().areaTop, 15) << "header along the top";
    for (int id : kTearOffPaletteIds) {
        BitmapToolPalette* t = draw->GetChildPaletteByID(id);
        ASSERT_TRUE(t) << id;
        EXPECT_FALSE(t->IsVisibleFlag()) << id;
        EXPECT_TRUE(draw->isOurChildWindow(t->GetHandle())) << id;
    }
    for (BitmapToolPalette* p : {set.draw, set.plot, set.paint, set.view}) {
        EXPECT_TRUE(p->GetHandle());
        EXPECT_FALSE(::IsWindowVisible(p->GetHandle()));
        EXPECT_EQ(p->GetActiveIndex(), 0);
    }
    EXPECT_TRUE(set.draw->IsVisibleFlag());
    EXPECT_FALSE(set.plot->IsVisibleFlag());
    EXPECT_FALSE(set.paint->IsVisibleFlag());
    EXPECT_TRUE(set.view->IsVisibleFlag());
    ASSERT_TRUE(set.cmdInfo && set.cmdInfo->GetHandle());
    EXPECT_EQ(set.cmdInfo->GetId(), PALETTE_CMDINFO);
    EXPECT_FALSE(::IsWindowVisible(set.cmdInfo->GetHandle()));
    set.Destroy();
    EXPECT_EQ(set.draw, nullptr);

    // A tear-off left visible in the settings starts visible where it was.
    ::WritePrivateProfileStringA("NORVANE", "TextVisible", "1", GetInitProfileName());
    ::WritePrivateProfileStringA("NORVANE", "TextXOrg", "400", GetInitProfileName());
    auto draw2 = Make(CreateDrawToolPalette(&owner, owner.GetHandle()));
    BitmapToolPalette* text = draw2->GetChildPaletteByID(PALETTE_TEXT);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->IsVisibleFlag());
    draw2->GetChildPaletteByID(PALETTE_TEXT)->GetPaletteDimension(x, y, d);
    EXPECT_EQ(x, 400);

    // A document window without a window yet gets nothing.
    RecordingOwner none;
    EXPECT_FALSE(MakeDocumentPalettes(&none, set));
}

}  // namespace
