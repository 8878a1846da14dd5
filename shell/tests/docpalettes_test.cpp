// The floating palettes of real drawings made by the client: their places from the settings file,
// tool buttons reaching the command loop, each document's own palettes on a switch, the places kept
// across a restart, and the documents' working files.
#include "shell/appwindow.h"
#include "tests/support/pump.h"
#include "shell/docwindow.h"
#include "shell/doclist.h"
#include "shell/msgloop.h"
#include "commands/cmdloop.h"
#include "commands/dispatch.h"
#include "palettes/palettecreate.h"
#include "palettes/palettesettings.h"
#include "palettes/toolpalette.h"
#include "palettes/doccolorbar.h"
#include "palettes/docking.h"
#include "commands/handlers.h"
#include "engine/common/common.h"
#include "engine/common/getcoord.h"
#include "engine/editing/editinglinks.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
#include "tests/support/pointer.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using nvtest::Pump;

void PutDouble(unsigned char* b, int off, double v) { std::memcpy(b + off, &v, sizeof v); }
void PutWord(unsigned char* b, int off, short v) { std::memcpy(b + off, &v, sizeof v); }

bool Shown(TWindow* w) { return w && w->GetHandle() && ::IsWindowVisible(w->GetHandle()); }
POINT Origin(TWindow* w) {
    RECT r{};
    ::GetWindowRect(w->GetHandle(), &r);
    return {r.left, r.top};
}

// What the command loop ran, in order; the switch to another document (165), the colour bars' layer
// status and the palette toggles run for real, any other command ends the loop, and the
// default command may wait for a point first.
struct LoopLog {
    std::vector<short> commands, dialogs;
    std::function<void(FuncStatus*)> whileWaiting;
};
LoopLog* gLog = nullptr;
int HookDialog(short id) {
    gLog->dialogs.push_back(id);
    return 1;
}
int HookCommand(short id, FuncStatus* status) {
    gLog->commands.push_back(id);
    if (id == CMD_SWITCHDOC || id == CMD_CHANGELAYERSTATUS) return DispatchHFFunction(id, status);
    if (id >= CMD_TOGGLEREADOUT && id <= CMD_TOGGLEVIEWTOOL) return DispatchCallable(id, status);
    if (id == CMD_SKETCH && gLog->whileWaiting) {
        auto wait = std::move(gLog->whileWaiting);
        gLog->whileWaiting = nullptr;
        wait(status);
        return 1;
    }
    status->status = -10;
    return 1;
}
const NVCommandLoopHooks kHooks{HookDialog, HookCommand};

class PaletteDocs : public ::testing::Test {
protected:
    void SetUp() override {
        folder = nvtest::ScratchFolder("palplace");
        ASSERT_EQ(SetWorkingPath(folder.c_str()), 1);
        ini = GetInitProfileName();
        ::DeleteFileA(ini.c_str());
        savedGlobal = *gGlobalEnv;
        gGlobalEnv->docked = 0;
        savedPrefs = gPrefs;
        prefs = std::make_unique<PrefMem>();
        std::memset(prefs.get(), 0, sizeof *prefs);
        unsigned char* b = prefs->paramBlock;
        PutDouble(b, 126, 4.0);  // page 4 by 3 inches
        PutDouble(b, 134, 3.0);
        for (int off : {4360, 4362, 4364}) PutWord(b, off, -1);
        gPrefs = prefs.get();
        gLog = &log;
        NVSetCommandLoopHooks(&kHooks);
        std::memset(gGInfo, 0, sizeof *gGInfo);
        // A program run earlier in this process may have left its message pre-processing linked.
        savedAppMsg = NVGetProcessAppMsgCB();
        NVLinkProcessAppMsg(nullptr);
        // The dispatchers as the program links them at start-up, whichever test ran before.
        savedHDH = NVGetDispatchHDHCB();
        savedCallable = NVGetDispatchCallableCB();
        NVLinkCallBack(DispatchHDHFunction, DispatchCallable, reinterpret_cast<NVGenericProc>(BZ_RmRedundentPtsFromPath));
    }
    void TearDown() override {
        Stop();
        NVSetCommandLoopHooks(nullptr);
        NVLinkProcessAppMsg(savedAppMsg);
        NVLinkCallBack(savedHDH, savedCallable, reinterpret_cast<NVGenericProc>(BZ_RmRedundentPtsFromPath));
        gLog = nullptr;
        gPrefs = savedPrefs;
        *gGlobalEnv = savedGlobal;
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        NVSetCurrentDrawing(nullptr);
        SetWorkingPath("");
    }

    // The frame, its client (which reads the palette places at its making) and the readout.
    void Start() {
        client = new TNVAppWindow;
        frame = std::make_unique<TMDIFrame>("frame", ::CreateMenu(), client);
        frame->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        frame->Attr.X = frame->Attr.Y = 0;
        frame->Attr.W = 900;
        frame->Attr.H = 700;
        ASSERT_TRUE(frame->Create());
        savedApp = gAppWindow;
        gAppWindow = client;
        gChildList = new ChildList;
        savedReadout = freadout;
        freadout = CreateFloatReadout(frame.get(), frame->GetHandle());
        ASSERT_TRUE(freadout->Create());
    }
    // Closes every document (writing the settings) and ends the frame.
    void Stop() {
        if (!frame) return;
        Pump();
        while (gChildList && gChildList->GetLastDoc()) delete gChildList->GetLastDoc();
        delete freadout;
        freadout = savedReadout;
        frame.reset();  // the client's end deletes the document list
        gAppWindow = savedApp;
        client = nullptr;
    }
    // A new drawing as the File menu makes it; it becomes the current document.
    TNVDocWindow* NewDoc() {
        nvtest::DialogUser user;
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
        client->NewFile();
        Pump();
        TNVDocWindow* doc = _gLocalEnv ? _gLocalEnv->docWindowObj : nullptr;
        EXPECT_NE(doc, nullptr);
        return doc;
    }
    // As the main loop does after a message: the current document's pending command runs.
    void RunPending() {
        Pump();
        NVRunPendingCommand();
    }
    void Activate(TNVDocWindow* doc) {
        ::SendMessageA(client->GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc->GetHandle()), 0);
        RunPending();
        ASSERT_EQ(_gLocalEnv, &doc->Env);
    }
    void Put(std::initializer_list<std::pair<const char*, int>> keys) {
        for (auto& [k, v] : keys)
            ::WritePrivateProfileStringA("NORVANE", k, std::to_string(v).c_str(), ini.c_str());
    }
    int Get(const char* key) { return static_cast<int>(::GetPrivateProfileIntA("NORVANE", key, -999, ini.c_str())); }
    // Presses a palette button with the mouse (after the double-click time the palette reports it).
    static void Press(BitmapToolPalette* palette, int index, WPARAM keys = 0, bool twice = false) {
        const RECT& r = palette->GetButton(index)->GetRect();
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        HWND h = palette->GetHandle();
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            ::PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
            ::PostMessageA(h, WM_LBUTTONUP, keys, at);
        }
    }

    std::string folder, ini;
    GlobalEnv savedGlobal{};
    std::unique_ptr<PrefMem> prefs;
    PrefMem* savedPrefs = nullptr;
    TNVReadout* savedReadout = nullptr;
    TNVAppWindow* savedApp = nullptr;
    TNVAppWindow* client = nullptr;
    std::unique_ptr<TMDIFrame> frame;
    LoopLog log;
    NVProcessAppMsgProc savedAppMsg = nullptr;
    NVDispatchHDHProc savedHDH = nullptr;
    NVDispatchCallableProc savedCallable = nullptr;
};

TEST_F(PaletteDocs, NewDrawingShowsItsPalettesWhereTheSettingsPutThem) {
    Put({{"DrawXOrg", 100}, {"DrawYOrg", 120}, {"DrawRow", 3}, {"DrawColumn", 3},
         {"ViewXOrg", 200}, {"ViewYOrg", 500}, {"ViewVisible", 1},
         {"EditXOrg", 300}, {"EditYOrg", 90}, {"EditRow", 4}, {"EditColumn", 5}, {"EditVisible", 1},
         {"CmdInfoXOrg", 250}, {"CmdInfoYOrg", 600}, {"CmdInfoWidth", 400}, {"CmdInfoHeight", 39}});
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc);
    ASSERT_EQ(mainPalette, doc->DrawPalette);
    struct Expect { BitmapToolPalette* palette; int x, y, rows, columns; };
    BitmapToolPalette* edit = doc->DrawPalette->GetChildPaletteByID(PALETTE_EDIT);
    for (const Expect& e : {Expect{doc->DrawPalette, 100, 120, 3, 3}, Expect{doc->ViewPalette, 200, 500, 1, 7},
                            Expect{edit, 300, 90, 4, 5}}) {
        ASSERT_TRUE(e.palette);
        EXPECT_TRUE(Shown(e.palette)) << e.palette->GetId();
        EXPECT_EQ(Origin(e.palette).x, e.x) << e.palette->GetId();
        EXPECT_EQ(Origin(e.palette).y, e.y) << e.palette->GetId();
        EXPECT_EQ(e.palette->GetDimension().rows, e.rows) << e.palette->GetId();
        EXPECT_EQ(e.palette->GetDimension().columns, e.columns) << e.palette->GetId();
    }
    for (int id : {PALETTE_TEXT, PALETTE_DIMENSION, PALETTE_PEN_DIGITIZE, PALETTE_GEOMETRY, PALETTE_VECTORIZE})
        EXPECT_FALSE(Shown(doc->DrawPalette->GetChildPaletteByID(id))) << id;
    EXPECT_FALSE(Shown(doc->PlotPalette));
    EXPECT_FALSE(Shown(doc->PaintPalette));
    ASSERT_TRUE(Shown(doc->CmdInfo));
    RECT box{};
    ::GetWindowRect(doc->CmdInfo->GetHandle(), &box);
    EXPECT_EQ(box.left, 250);
    EXPECT_EQ(box.top, 600);
    EXPECT_EQ(box.right - box.left, 400);

    // A tear-off torn off the fly-out's place shows where it was dropped.
    BitmapButton* owner = edit->GetOwnerButton();
    ASSERT_TRUE(owner);
    BitmapToolPalette* text = doc->DrawPalette->GetChildPaletteByID(PALETTE_TEXT);
    text->GetOwnerButton()->EvCommand(PN_TEAR_OFF, 260, 420);
    EXPECT_TRUE(Shown(text));
    EXPECT_EQ(Origin(text).x, 420);
    EXPECT_EQ(Origin(text).y, 260);
}

// The tool palettes and floating boxes the thread shows.
int ShownFloatingWindows() {
    int shown = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND w, LPARAM lp) WINAPI -> BOOL {
        char cls[32] = "";
        ::GetClassNameA(w, cls, sizeof cls);
        if (::IsWindowVisible(w) && (!std::strcmp(cls, "NVToolPalette") || !std::strcmp(cls, "NV_SizeableCmdInfo")))
            ++*reinterpret_cast<int*>(lp);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

TEST_F(PaletteDocs, ACancelledNewDrawingLeavesNothingBehind) {
    Start();
    const int numbered = ChildCount;
    {
        nvtest::DialogUser user;
        user.Then("Page Size", [](HWND d) { nvtest::Press(d, IDCANCEL); });
        client->NewFile();
        Pump();
    }
    EXPECT_EQ(gChildList->Count(), 0);
    EXPECT_EQ(::GetWindow(client->GetHandle(), GW_CHILD), nullptr) << "no document window";
    EXPECT_EQ(ShownFloatingWindows(), 0) << "the cancelled drawing's palettes went with it";
    EXPECT_EQ(ChildCount, numbered) << "its number is given back";
    // The next new drawing is made as usual.
    TNVDocWindow* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(gChildList->Count(), 1);
    EXPECT_TRUE(Shown(doc->DrawPalette));
}

TEST_F(PaletteDocs, ToolButtonsRunTheirCommandsThroughTheCommandLoop) {
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc && doc->ViewPalette);
    // Zoom in is the fifth button of the view palette; a plain click, a Ctrl-click and a double click.
    struct Case { WPARAM keys; bool twice; bool dialog; };
    for (const Case& c : {Case{0, false, false}, Case{MK_CONTROL, false, true}, Case{0, true, true}}) {
        log.commands.clear();
        log.dialogs.clear();
        Press(doc->ViewPalette, 4, c.keys, c.twice);
        RunPending();
        ASSERT_EQ(log.commands, std::vector<short>{CMD_ZOOMIN}) << c.keys << c.twice;
        EXPECT_EQ(log.dialogs == std::vector<short>{CMD_ZOOMIN}, c.dialog) << c.keys << c.twice;
    }
}

// A button pressed while a command waits for a point ends the wait and runs next. Passes on its own;
// after StartOrder's in-process program run the wait comes back cancelled before the press reaches it
// (cause not found yet), so it stays out of the suite until that is cleared up.
TEST_F(PaletteDocs, ToolButtonsPressedDuringAWait) {
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc && doc->ViewPalette && doc->DrawPalette);
    RunPending();  // the new drawing's own default command first
    log.commands.clear();
    log.whileWaiting = [&](FuncStatus* status) {
        // A quit left by a program run earlier in this process would end the wait at once.
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        double x = 0, y = 0;
        NVInputScript none;  // no further input: each wait ends once the presses are handled
        NVInstallInputScript(&none);

        // Zoom All is transparent: it runs inside the wait, which goes on.
        doc->DrawScreen.CalculateZoomBy2Points(0.0, 0.0, 0.5, 0.5, 6);
        const double zoomedIn = doc->DrawScreen.scale;
        Press(doc->ViewPalette, 3);
        NVClearCoordInfo();
        EXPECT_EQ(GetCoord(&x, &y, status), FS_CANCELLED) << "the wait went on until its input ran out";
        EXPECT_LT(doc->DrawScreen.scale, zoomedIn) << "zoom all ran";

        // Any other tool ends the wait: it runs next.
        Press(doc->DrawPalette, 0);
        NVClearCoordInfo();
        EXPECT_EQ(GetCoord(&x, &y, status), CMD_SKETCH);
        NVInstallInputScript(nullptr);
    };
    FuncMainLoop(CMD_SKETCH);
    EXPECT_EQ(log.commands, (std::vector<short>{CMD_SKETCH, CMD_SKETCH}));
    EXPECT_TRUE(log.dialogs.empty());
}

TEST_F(PaletteDocs, EachDocumentShowsItsOwnPalettesWhereTheLastOneLeftThem) {
    Start();
    TNVDocWindow* a = NewDoc();
    ASSERT_TRUE(a);
    a->DrawPalette->MovePalette(150, 80);
    BitmapToolPalette* editA = a->DrawPalette->GetChildPaletteByID(PALETTE_EDIT);
    editA->GetOwnerButton()->EvCommand(PN_TEAR_OFF, 100, 400);
    ASSERT_TRUE(Shown(editA));

    TNVDocWindow* b = NewDoc();
    ASSERT_TRUE(b && b != a);
    BitmapToolPalette* editB = b->DrawPalette->GetChildPaletteByID(PALETTE_EDIT);
    EXPECT_TRUE(Shown(b->DrawPalette));
    EXPECT_EQ(Origin(b->DrawPalette).x, 150);
    EXPECT_EQ(Origin(b->DrawPalette).y, 80);
    EXPECT_TRUE(Shown(editB)) << "the tear-off left open goes along";
    EXPECT_EQ(Origin(editB).x, 400);
    EXPECT_EQ(Origin(editB).y, 100);
    for (TWindow* w : std::initializer_list<TWindow*>{a->DrawPalette, a->ViewPalette, a->CmdInfo, editA})
        EXPECT_FALSE(Shown(w));

    // The tear-off moved and the text tools torn off in b come back so in a; b's go.
    editB->MovePalette(420, 140);
    BitmapToolPalette* textB = b->DrawPalette->GetChildPaletteByID(PALETTE_TEXT);
    textB->GetOwnerButton()->EvCommand(PN_TEAR_OFF, 300, 60);
    Activate(a);
    BitmapToolPalette* textA = a->DrawPalette->GetChildPaletteByID(PALETTE_TEXT);
    EXPECT_EQ(log.commands.front(), CMD_SWITCHDOC);
    EXPECT_TRUE(Shown(a->DrawPalette));
    EXPECT_TRUE(Shown(a->ViewPalette));
    EXPECT_TRUE(Shown(editA));
    EXPECT_EQ(Origin(editA).x, 420);
    EXPECT_EQ(Origin(editA).y, 140);
    EXPECT_TRUE(Shown(textA));
    EXPECT_EQ(Origin(textA).x, 60);
    for (TWindow* w : std::initializer_list<TWindow*>{b->DrawPalette, b->ViewPalette, b->CmdInfo, editB, textB})
        EXPECT_FALSE(Shown(w));

    // A tear-off closed in one document stays closed in the next.
    textA->GetOwnerButton()->EvCommand(PN_CLOSED, 0, 0);
    Activate(b);
    EXPECT_FALSE(Shown(textB));
    EXPECT_TRUE(Shown(editB));

    // After a cascade only the active document's floating windows show.
    client->EvCommand(CMD_CASCADE, nullptr, 0);
    Pump();
    EXPECT_EQ(_gLocalEnv, &b->Env);
    EXPECT_TRUE(Shown(b->DrawPalette));
    EXPECT_TRUE(Shown(editB));
    EXPECT_FALSE(Shown(a->DrawPalette));
    EXPECT_FALSE(Shown(editA));

    // Each document has working files of its own while it lives.
    std::vector<std::string> filesA = {a->Env.gradientFile, a->Env.stripeFile, a->Env.patternFile};
    std::vector<std::string> filesB = {b->Env.gradientFile, b->Env.stripeFile, b->Env.patternFile};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(filesA[i], filesB[i]);
        EXPECT_TRUE(FileExists(filesA[i].c_str())) << filesA[i];
        EXPECT_TRUE(FileExists(filesB[i].c_str())) << filesB[i];
    }
    delete b;
    for (const std::string& f : filesB) EXPECT_FALSE(FileExists(f.c_str())) << f;
    for (const std::string& f : filesA) EXPECT_TRUE(FileExists(f.c_str())) << f;
    EXPECT_EQ(_gLocalEnv, &a->Env);
    EXPECT_TRUE(Shown(a->DrawPalette)) << "the document left becomes current with its palettes";
    delete a;
    for (const std::string& f : filesA) EXPECT_FALSE(FileExists(f.c_str())) << f;
}

TEST_F(PaletteDocs, ShowingFollowsTheSwitchesAndAMinimisedDocumentHidesItsPalettes) {
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc);
    gGlobalEnv->viewPaletteShown = 0;
    gGlobalEnv->infoBoxShown = 0;
    doc->ShowFloatPalettes(SW_HIDE);
    doc->ShowFloatPalettes(SW_SHOW);
    EXPECT_TRUE(Shown(doc->DrawPalette));
    EXPECT_FALSE(Shown(doc->ViewPalette));
    EXPECT_FALSE(Shown(doc->CmdInfo));
    gGlobalEnv->infoBoxShown = 1;
    doc->ShowFloatPalettes(SW_SHOW);
    EXPECT_TRUE(Shown(doc->CmdInfo));
    ::ShowWindow(doc->GetHandle(), SW_MINIMIZE);
    Pump();
    doc->ShowFloatPalettes(SW_SHOW);
    EXPECT_FALSE(Shown(doc->DrawPalette));
    EXPECT_FALSE(Shown(doc->CmdInfo));
}

TEST_F(PaletteDocs, PlacesAndShapesSurviveARestart) {
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc);
    doc->DrawPalette->SetPaletteDimension(130, 140, tagButtonDimension{2, 5, 1}, 0);
    doc->ViewPalette->MovePalette(240, 520);
    BitmapToolPalette* text = doc->DrawPalette->GetChildPaletteByID(PALETTE_TEXT);
    text->GetOwnerButton()->EvCommand(PN_TEAR_OFF, 300, 60);
    BitmapToolPalette* geometry = doc->DrawPalette->GetChildPaletteByID(PALETTE_GEOMETRY);
    geometry->SetPaletteDimension(500, 200, tagButtonDimension{1, 7, 1}, 0);  // moved while hidden
    Stop();

    struct Key { const char* key; int value; };
    for (const Key& k : {Key{"DrawXOrg", 130}, Key{"DrawYOrg", 140}, Key{"DrawRow", 2}, Key{"DrawColumn", 5},
                         Key{"ViewXOrg", 240}, Key{"ViewYOrg", 520}, Key{"TextXOrg", 60}, Key{"TextYOrg", 300},
                         Key{"TextVisible", 1}, Key{"GemXOrg", 500}, Key{"GemRow", 1}, Key{"GemVisible", 0}})
        EXPECT_EQ(Get(k.key), k.value) << k.key;

    Start();
    doc = NewDoc();
    ASSERT_TRUE(doc);
    EXPECT_EQ(Origin(doc->DrawPalette).x, 130);
    EXPECT_EQ(Origin(doc->DrawPalette).y, 140);
    EXPECT_EQ(doc->DrawPalette->GetDimension().rows, 2);
    EXPECT_EQ(doc->DrawPalette->GetDimension().columns, 5);
    EXPECT_EQ(Origin(doc->ViewPalette).x, 240);
    text = doc->DrawPalette->GetChildPaletteByID(PALETTE_TEXT);
    EXPECT_TRUE(Shown(text));
    EXPECT_EQ(Origin(text).x, 60);
    EXPECT_EQ(Origin(text).y, 300);
    EXPECT_FALSE(Shown(doc->DrawPalette->GetChildPaletteByID(PALETTE_GEOMETRY)));
}

// --- the document's colour bar -------------------------------------------------------------------

// The centre of a cell of the document's colour grid, in the grid's client coordinates.
POINT CellOf(NV_ColorBar* grid, int position) {
    PalRect r;
    EXPECT_TRUE(grid->GetGrid().CellRect(position, r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
void SendMouse(NV_ColorBar* grid, UINT msg, POINT p, WPARAM keys = 0) {
    ::SendMessageA(grid->GetHandle(), msg, keys, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}
void ClickCell(NV_ColorBar* grid, int position, WPARAM keys = 0) {
    SendMouse(grid, WM_LBUTTONDOWN, CellOf(grid, position), keys | MK_LBUTTON);
    SendMouse(grid, WM_LBUTTONUP, CellOf(grid, position), keys);
}
// The hold timer's tick with the pointer over a cell.
void TickOver(NV_ColorBar* grid, int position) {
    POINT s = CellOf(grid, position);
    ::ClientToScreen(grid->GetHandle(), &s);
    nvtest::PointerTo(s);
    ::SendMessageA(grid->GetHandle(), WM_TIMER, static_cast<WPARAM>(grid->GetId()), 0);
}
std::vector<std::string> ColourNames() {
    std::vector<std::string> names;
    char name[kMaxLayerName + 1];
    for (int i = 0; i < GetColorCount(); ++i)
        if (GetLayerInfoByLayerIndex(i, nullptr, nullptr, name)) names.push_back(name);
    return names;
}
short Word(const LocalEnv& env, int offset) {
    short v = 0;
    std::memcpy(&v, env.paramBlock + offset, sizeof v);
    return v;
}

TEST_F(PaletteDocs, TheColourBarShowsTheDrawingsColoursAndWorksOnThem) {
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc && doc->ColorBar);
    ASSERT_EQ(fcolorBar, doc->ColorBar);
    EXPECT_TRUE(Shown(doc->ColorBar));
    // A new drawing has one colour: the bar shows it between its arrows, compacted to three cells.
    NV_ColorBar* grid = doc->ColorBar->GetGrid();
    ASSERT_TRUE(grid && grid->GetHandle());
    EXPECT_EQ(grid->GetGrid().visible, 3);
    EXPECT_EQ(grid->GetTableCount(), 1);
    RECT w;
    ::GetWindowRect(doc->ColorBar->GetHandle(), &w);
    EXPECT_EQ(w.right - w.left, 26);
    EXPECT_EQ(w.bottom - w.top, 3 * 18 + 74);
    // Colours added to the drawing: the bar grows back towards its ten cells and shows them in order.
    StoreLayer(2, RGBColor{255, 0, 0}, 0, 0, 0, 1, 1, "Red");
    StoreLayer(2, RGBColor{0, 0, 255}, 0, 0, 0, 1, 1, "Blue");
    StoreLayer(2, RGBColor{0, 160, 0}, 0, 0, 0, 1, 1, "Green");
    ::SendMessageA(doc->ColorBar->GetHandle(), WM_COMMAND, NV_CBAR_RELOAD, 0);
    doc->ColorBar->compactColorBar();
    EXPECT_EQ(grid->GetGrid().visible, 6);
    EXPECT_EQ(grid->GetTableCount(), 4);
    EXPECT_EQ(doc->ColorBar->numOfVCells(), 10);
    ::UpdateWindow(grid->GetHandle());
    HDC dc = ::GetDC(grid->GetHandle());
    POINT red = CellOf(grid, 2);
    EXPECT_EQ(::GetPixel(dc, red.x, red.y), RGB(255, 0, 0));
    ::ReleaseDC(grid->GetHandle(), dc);

    // A click makes a colour the foreground and ends the command in progress.
    ClickCell(grid, 3);
    int active = -1;
    ASSERT_TRUE(GetActiveColorInfo(nullptr, nullptr, &active));
    EXPECT_EQ(active, 2);
    EXPECT_EQ(doc->Env.pendingCommand, CMD_ENDCOMMAND);
    // ... and, with objects selected, recolours them (one undo step).
    int32_t box = 0;
    ASSERT_EQ(StoreBox(1, 1, 0.5, 0.5, 0, 0, 1, 0, &box), 0);
    EXPECT_EQ(GetColorIndexByColorID(NVGetCurrentDrawing()->Entry(box).colorId), 2);
    InsertSelectStack(box);
    ClickCell(grid, 2);
    EXPECT_EQ(GetColorIndexByColorID(NVGetCurrentDrawing()->Entry(box).colorId), 1);
    EXPECT_EQ(doc->Env.modified, 1);
    ASSERT_EQ(Undo(), 0);
    EXPECT_EQ(GetColorIndexByColorID(NVGetCurrentDrawing()->Entry(box).colorId), 2);
    ResetSelectStack();

    // Shift-click and double-click queue the layer status command; it hides and shows colours.
    ClickCell(grid, 4, MK_SHIFT);
    EXPECT_EQ(doc->Env.pendingCommand, CMD_CHANGELAYERSTATUS);
    EXPECT_EQ(Word(doc->Env, NV_BLOCK_LAYER_STATUS_MODE), 0);
    EXPECT_EQ(Word(doc->Env, NV_BLOCK_LAYER_INDEX), 3);
    RunPending();
    short status = 0;
    GetLayerInfoByLayerIndex(3, &status, nullptr, nullptr);
    EXPECT_EQ(status, kLayerHidden);
    SendMouse(grid, WM_LBUTTONDOWN, CellOf(grid, 1), MK_LBUTTON);
    SendMouse(grid, WM_LBUTTONUP, CellOf(grid, 1));
    SendMouse(grid, WM_LBUTTONDBLCLK, CellOf(grid, 1), MK_LBUTTON);
    SendMouse(grid, WM_LBUTTONUP, CellOf(grid, 1));
    EXPECT_EQ(Word(doc->Env, NV_BLOCK_LAYER_STATUS_MODE), 2);
    EXPECT_EQ(Word(doc->Env, NV_BLOCK_LAYER_INDEX), 0);
    RunPending();
    for (int i = 1; i < 4; ++i) {
        GetLayerInfoByLayerIndex(i, &status, nullptr, nullptr);
        EXPECT_EQ(status, kLayerHidden) << i;
    }
    // Show all colours, from the bar's menu.
    ::SendMessageA(doc->ColorBar->GetHandle(), WM_COMMAND, NV_CBAR_SHOW_ALL, 0);
    RunPending();
    for (int i = 0; i < 4; ++i) {
        GetLayerInfoByLayerIndex(i, &status, nullptr, nullptr);
        EXPECT_NE(status, kLayerHidden) << i;
    }

    // Ctrl-click: the colour is the substrate, the bar's background, and the drawing is redrawn.
    doc->Env.pendingCommand = 0;
    SendMouse(grid, WM_LBUTTONDOWN, CellOf(grid, 3), MK_LBUTTON | MK_CONTROL);
    EXPECT_NE(::GetCapture(), grid->GetHandle());
    SendMouse(grid, WM_LBUTTONUP, CellOf(grid, 3), MK_CONTROL);
    EXPECT_EQ(*doc->Env.substrate, (RGBColor{0, 0, 255}));
    EXPECT_EQ(doc->ColorBar->GetBKColor(), RGB(0, 0, 255));
    Pump();
    EXPECT_EQ(doc->Env.pendingCommand, CMD_REDRAW);

    // Holding still on a colour shows its name; letting go applies nothing.
    active = -1;
    GetActiveColorInfo(nullptr, nullptr, &active);
    SendMouse(grid, WM_LBUTTONDOWN, CellOf(grid, 4), MK_LBUTTON);
    TickOver(grid, 4);
    ASSERT_NE(grid->GetNameTag(), nullptr);
    EXPECT_STREQ(grid->GetNameTag()->GetText(), "Green (0,160,0)");
    SendMouse(grid, WM_LBUTTONUP, CellOf(grid, 4));
    EXPECT_EQ(grid->GetNameTag(), nullptr);
    int after = -1;
    GetActiveColorInfo(nullptr, nullptr, &after);
    EXPECT_EQ(after, active);

    // A colour dragged onto the disabled back arrow goes to the front of the colour list.
    SendMouse(grid, WM_LBUTTONDOWN, CellOf(grid, 4), MK_LBUTTON);
    POINT s = CellOf(grid, 3);
    ::ClientToScreen(grid->GetHandle(), &s);
    nvtest::PointerTo(s);
    SendMouse(grid, WM_MOUSEMOVE, CellOf(grid, 3), MK_LBUTTON);
    SendMouse(grid, WM_LBUTTONUP, CellOf(grid, 0));
    EXPECT_EQ(ColourNames(), (std::vector<std::string>{"Green", "Black", "Red", "Blue"}));
    // The sort puts the colours in use (the blue box) first, the others after them in their order.
    ::SendMessageA(doc->ColorBar->GetHandle(), WM_COMMAND, NV_CBAR_SORT_USED_FIRST, 0);
    EXPECT_EQ(ColourNames(), (std::vector<std::string>{"Blue", "Green", "Black", "Red"}));
    ASSERT_EQ(Undo(), 0);  // one step
    EXPECT_EQ(ColourNames(), (std::vector<std::string>{"Green", "Black", "Red", "Blue"}));
}

void SendBar(NV_FloatNewColorBar* bar, UINT msg, POINT p, WPARAM keys = 0) {
    ::SendMessageA(bar->GetHandle(), msg, keys, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}
POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
int WindowHeight(TWindow* w) {
    RECT r;
    ::GetWindowRect(w->GetHandle(), &r);
    return r.bottom - r.top;
}

TEST_F(PaletteDocs, TheFloatingColourBarsOwnButtons) {
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc && doc->ColorBar);
    NV_FloatNewColorBar* bar = doc->ColorBar;
    Pump();  // shown at its first size
    for (const char* name : {"Red", "Blue", "Green"}) StoreLayer(2, RGBColor{9, 9, 9}, 0, 0, 0, 1, 1, name);
    ::SendMessageA(bar->GetHandle(), WM_COMMAND, NV_CBAR_RELOAD, 0);
    bar->compactColorBar();
    ASSERT_EQ(bar->GetGrid()->GetGrid().visible, 6);
    ASSERT_EQ(WindowHeight(bar), 6 * 18 + 74);
    // Grown for the colours, the bar shows what a whole repaint shows: no edge left where it ended.
    auto column = [bar] {
        Pump();
        std::vector<COLORREF> pixels;
        HDC dc = ::GetDC(bar->GetHandle());
        for (int y = 0; y < WindowHeight(bar); ++y) pixels.push_back(::GetPixel(dc, 1, y));
        ::ReleaseDC(bar->GetHandle(), dc);
        return pixels;
    };
    std::vector<COLORREF> grown = column();
    ::InvalidateRect(bar->GetHandle(), nullptr, TRUE);
    EXPECT_EQ(grown, column());

    // The resize button: the band snaps to whole cells and refuses sizes below three cells or above
    // the colours there are; the bar takes the last size accepted.
    struct Move {
        int height;
        int visible;  // the cells the release leaves
    } moves[] = {{4 * 18 + 74 + 5, 5}, {2 * 18 + 74, 5}, {9 * 18 + 74, 5}, {3 * 18 + 74, 3}};
    for (const Move& m : moves) {
        SendBar(bar, WM_LBUTTONDOWN, Middle(bar->GetResizeArea()), MK_LBUTTON);
        ASSERT_TRUE(bar->IsResizing());
        SendBar(bar, WM_MOUSEMOVE, POINT{26, 4 * 18 + 74 + 5}, MK_LBUTTON);
        SendBar(bar, WM_MOUSEMOVE, POINT{26, m.height}, MK_LBUTTON);
        SendBar(bar, WM_LBUTTONUP, POINT{26, m.height});
        EXPECT_FALSE(bar->IsResizing());
        EXPECT_EQ(bar->GetGrid()->GetGrid().visible, m.visible) << m.height;
        EXPECT_EQ(WindowHeight(bar), m.visible * 18 + 74) << m.height;
        EXPECT_EQ(bar->numOfVCells(), m.visible) << m.height;
    }

    // The active-colour box switches the fill of new shapes, or of the selected objects.
    doc->Env.fillMode = 1;
    SendBar(bar, WM_LBUTTONDOWN, Middle(bar->GetBoxArea()), MK_LBUTTON);
    EXPECT_EQ(doc->Env.fillMode, 0);
    EXPECT_EQ(doc->Env.pendingCommand, CMD_ENDCOMMAND);
    int32_t box = 0;
    ASSERT_EQ(StoreBox(1, 1, 0.5, 0.5, 0, 0, 1, 0, &box), 0);
    InsertSelectStack(box);
    doc->Env.selectionCount = 1;
    SendBar(bar, WM_LBUTTONDOWN, Middle(bar->GetBoxArea()), MK_LBUTTON);
    EXPECT_EQ(doc->Env.fillMode, 0);
    EXPECT_EQ(NVGetCurrentDrawing()->Entry(box).fill, kFillNone);
    ResetSelectStack();
    doc->Env.selectionCount = 0;

    // A new background colour: the substrate, and the drawing redrawn; cancelled, nothing.
    {
        nvtest::DialogUser user;
        user.Then("Color", [](HWND d) {
            nvtest::SetText(d, 706, "10");
            nvtest::SetText(d, 707, "20");
            nvtest::SetText(d, 708, "30");
            nvtest::Press(d, IDOK);
        });
        user.Then("Color", [](HWND d) { nvtest::Press(d, IDCANCEL); });
        doc->Env.pendingCommand = 0;
        ::SendMessageA(bar->GetHandle(), WM_COMMAND, NV_CBAR_NEW_BACKGROUND, 0);
        EXPECT_EQ(*doc->Env.substrate, (RGBColor{10, 20, 30}));
        EXPECT_EQ(bar->GetBKColor(), RGB(10, 20, 30));
        Pump();
        EXPECT_EQ(doc->Env.pendingCommand, CMD_REDRAW);
        doc->Env.pendingCommand = 0;
        ::SendMessageA(bar->GetHandle(), WM_COMMAND, NV_CBAR_NEW_BACKGROUND, 0);
        Pump();
        EXPECT_EQ(*doc->Env.substrate, (RGBColor{10, 20, 30}));
        EXPECT_EQ(doc->Env.pendingCommand, 0);
        EXPECT_EQ(user.Left(), 0u);
    }

    // The close box asks the document for the colour bar's toggle.
    SendBar(bar, WM_LBUTTONDOWN, Middle(bar->getCloseBox()), MK_LBUTTON);
    Pump();
    EXPECT_EQ(doc->Env.pendingCommand, CMD_TOGGLECOLORBAR);
}

// The windows docking works on, with where they are: a child of the document or floating, and its
// rectangle in the document's client area or on the screen.
struct Placed {
    bool child;
    HWND owner;
    RECT rect;
};
Placed PlaceOf(TWindow* w) {
    Placed p{};
    HWND h = w->GetHandle();
    p.child = (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0;
    p.owner = p.child ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
    ::GetWindowRect(h, &p.rect);
    if (p.child) ::MapWindowPoints(nullptr, ::GetParent(h), reinterpret_cast<POINT*>(&p.rect), 2);
    return p;
}
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PaletteDocs, DockingPutsThePalettesIntoEachDocumentAndFloatingGivesBackTheirPlaces) {
    Start();
    TNVDocWindow* a = NewDoc();
    TNVDocWindow* b = NewDoc();
    ASSERT_TRUE(a && b);
    b->DrawPalette->SetPaletteDimension(60, 90, tagButtonDimension{3, 3, 1}, 0);
    const std::vector<TWindow*> windows = {b->DrawPalette, b->ViewPalette, b->CmdInfo, b->ColorBar};
    std::vector<Placed> floating;
    for (TWindow* w : windows) floating.push_back(PlaceOf(w));
    const uint16_t headerFlags = b->DrawPalette->GetFlags();
    const int margin = b->DrawPalette->GetMargin();

    // Floating before any docking: the dock toggle's other half changes nothing.
    hasOld = 0;
    ToggleFloatPalette();
    for (size_t i = 0; i < windows.size(); ++i) EXPECT_TRUE(SameRect(PlaceOf(windows[i]).rect, floating[i].rect)) << i;

    log.commands.clear();
    b->Env.pendingCommand = CMD_TOGGLEEDITTOOL;
    RunPending();
    ASSERT_EQ(gGlobalEnv->docked, 1);
    EXPECT_EQ(Get("PalettesDocked"), 1);
    RECT client;
    ::GetClientRect(b->GetHandle(), &client);
    // The drawing palette: one column of its nine buttons at the top left corner, 32 wide.
    Placed draw = PlaceOf(b->DrawPalette);
    EXPECT_TRUE(draw.child);
    EXPECT_EQ(draw.owner, b->GetHandle());
    EXPECT_EQ(draw.rect.left, 0);
    EXPECT_EQ(draw.rect.top, 0);
    EXPECT_EQ(draw.rect.right, 32);
    EXPECT_EQ(b->DrawPalette->GetDimension().columns, 1);
    EXPECT_EQ(b->DrawPalette->GetDimension().rows, 9);
    EXPECT_TRUE(Shown(b->DrawPalette));
    // The view palette one row of seven along the bottom, after the main palette's column.
    Placed view = PlaceOf(b->ViewPalette);
    EXPECT_TRUE(view.child);
    EXPECT_EQ(view.rect.left, 32);
    EXPECT_EQ(view.rect.top, client.bottom - 30);
    EXPECT_EQ(b->ViewPalette->GetDimension().rows, 1);
    EXPECT_EQ(b->ViewPalette->GetDimension().columns, 7);
    // The colour bar a strip at the right edge; the information box the band beside the view palette.
    Placed bar = PlaceOf(b->ColorBar);
    EXPECT_TRUE(bar.child);
    EXPECT_EQ(bar.rect.left, client.right - 18);
    EXPECT_EQ(bar.rect.right, client.right);
    EXPECT_EQ(bar.rect.bottom, client.bottom - 30);
    EXPECT_TRUE(Shown(b->ColorBar));
    Placed info = PlaceOf(b->CmdInfo);
    EXPECT_EQ(info.rect.left, 242);
    EXPECT_EQ(info.rect.top, client.bottom - 30);
    // The drawing takes the rest.
    RECT area;
    ::GetWindowRect(b->Env.viewWindow, &area);
    ::MapWindowPoints(nullptr, b->GetHandle(), reinterpret_cast<POINT*>(&area), 2);
    EXPECT_GE(area.left, 32);
    EXPECT_LE(area.right, client.right - 18);
    EXPECT_LE(area.bottom, client.bottom - 30);
    // The other document docked its own palettes into its own window.
    EXPECT_EQ(PlaceOf(a->DrawPalette).owner, a->GetHandle());
    EXPECT_EQ(PlaceOf(a->ColorBar).owner, a->GetHandle());

    // The colour bar switched off and on while docked: in every document.
    b->Env.pendingCommand = CMD_TOGGLECOLORBAR;
    RunPending();
    EXPECT_FALSE(Shown(b->ColorBar));
    EXPECT_FALSE(Shown(a->ColorBar));
    b->Env.pendingCommand = CMD_TOGGLECOLORBAR;
    RunPending();
    EXPECT_TRUE(Shown(b->ColorBar));
    EXPECT_TRUE(Shown(a->ColorBar));

    // Floating again: every window back at its place and size, with its header, margin and owner.
    b->Env.pendingCommand = CMD_TOGGLEEDITTOOL;
    RunPending();
    EXPECT_EQ(gGlobalEnv->docked, 0);
    for (size_t i = 0; i < windows.size(); ++i) {
        Placed p = PlaceOf(windows[i]);
        EXPECT_FALSE(p.child) << i;
        EXPECT_EQ(p.owner, frame->GetHandle()) << i;
        EXPECT_TRUE(SameRect(p.rect, floating[i].rect)) << i;
    }
    EXPECT_EQ(b->DrawPalette->GetDimension().rows, 3);
    EXPECT_EQ(b->DrawPalette->GetDimension().columns, 3);
    EXPECT_EQ(b->DrawPalette->GetFlags(), headerFlags);
    EXPECT_EQ(b->DrawPalette->GetMargin(), margin);
    EXPECT_TRUE(b->ColorBar->hasHeader());
    EXPECT_TRUE(Shown(b->DrawPalette));
    EXPECT_TRUE(Shown(b->ColorBar));
    // Only the active document's floating windows show; the other's are floating too, hidden.
    EXPECT_FALSE(PlaceOf(a->DrawPalette).child);
    EXPECT_EQ(PlaceOf(a->DrawPalette).owner, frame->GetHandle());
    EXPECT_FALSE(Shown(a->DrawPalette));
    EXPECT_FALSE(Shown(a->ColorBar));
    // Switching the floating colour bar off hides it in every document, on shows only the active one's.
    b->Env.pendingCommand = CMD_TOGGLECOLORBAR;
    RunPending();
    EXPECT_FALSE(Shown(b->ColorBar));
    b->Env.pendingCommand = CMD_TOGGLECOLORBAR;
    RunPending();
    EXPECT_TRUE(Shown(b->ColorBar));
    EXPECT_FALSE(Shown(a->ColorBar));
    // The colour bar commands' toggle changes nothing.
    FuncStatus st{};
    EXPECT_EQ(HF_ToggleColorCommand(&st, nullptr), 1);
    EXPECT_EQ(st.status, FS_DONE);
}

TEST_F(PaletteDocs, TheDefaultArrangementFloatsAndTheSwitchSaysSo) {
    Start();
    TNVDocWindow* doc = NewDoc();
    ASSERT_TRUE(doc);
    gGlobalEnv->docked = 1;
    ToggleFloatPalette();
    ASSERT_TRUE(PlaceOf(doc->DrawPalette).child);
    RestoreDefaultPaletteSettings(0);
    EXPECT_EQ(gGlobalEnv->docked, 0);
    EXPECT_FALSE(PlaceOf(doc->DrawPalette).child);
    EXPECT_FALSE(PlaceOf(doc->ColorBar).child);
    EXPECT_EQ(Get("PalettesDocked"), 0);
    // Keeping the docking keeps it.
    gGlobalEnv->docked = 1;
    ToggleFloatPalette();
    RestoreDefaultPaletteSettings(1);
    EXPECT_EQ(gGlobalEnv->docked, 1);
    EXPECT_TRUE(PlaceOf(doc->DrawPalette).child);
    gGlobalEnv->docked = 0;
    ToggleFloatPalette();
}

}  // namespace
