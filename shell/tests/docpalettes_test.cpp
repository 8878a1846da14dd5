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
#include "engine/common/common.h"
#include "engine/common/getcoord.h"
#include "engine/editing/editinglinks.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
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

// What the command loop ran, in order; the switch to another document (165) runs for real, any other
// command ends the loop, and the default command may wait for a point first.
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
    if (id == CMD_SWITCHDOC) return DispatchHFFunction(id, status);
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

}  // namespace
