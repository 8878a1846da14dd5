// The three dispatchers: every identifier of their tables reaches the handler its row names with the
// right record, the steps around the calls happen, and unknown identifiers fall back.
#include "commands/currentenv.h"
#include "commands/dispatch.h"
#include "commands/dispatchtables.h"
#include "commands/docservices.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/editing/editing.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Call {
    const void* handler;
    FuncStatus* status;
    void* record;
    short statusAtCall;
};

// A current document with a parameter block, cursors that can be told apart, and a hook that records
// every handler call instead of running it.
class DispatchTest : public ::testing::Test {
public:
    void SetUp() override {
        block.assign(NV_PARAM_BLOCK_SIZE, 0);
        env = LocalEnv{};
        env.paramBlock = block.data();
        env.docWindow = reinterpret_cast<HWND>(1);
        env.defaultCommand = 700;
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
        savedCursors = *gCurAry;
        for (int i = 0; i < CURS_COUNT; ++i) gCurAry->cursor[i] = Cursor(i);
        savedInfo = *gGInfo;
        *gGInfo = GetCoordInfo{};
        current = this;
        SetDispatchHooks(&hooks);
    }
    void TearDown() override {
        SetDispatchHooks(nullptr);
        NVSetDocumentServices(nullptr);
        _gLocalEnv = savedEnv;
        *gCurAry = savedCursors;
        *gGInfo = savedInfo;
        CurveEditMode(0, 1);
        current = nullptr;
    }

    // Distinct cursors, one per slot, made once.
    static HCURSOR Cursor(int slot) {
        static std::vector<HCURSOR> cursors;
        if (cursors.empty()) {
            BYTE andMask[128], xorMask[128];
            for (int i = 0; i < CURS_COUNT; ++i) {
                std::fill(std::begin(andMask), std::end(andMask), 0xFF);
                std::fill(std::begin(xorMask), std::end(xorMask), 0);
                xorMask[i] = 0xFF;
                cursors.push_back(::CreateCursor(::GetModuleHandleA(nullptr), 0, 0, 32, 32, andMask, xorMask));
            }
        }
        return cursors[slot];
    }
    int ActiveSlot() const {
        for (int i = 0; i < CURS_COUNT; ++i)
            if (i != CURS_ACTIVE && gCurAry->cursor[CURS_ACTIVE] == Cursor(i)) return i;
        return -1;
    }
    void* Record(short id) {
        void* r = nullptr;
        GetHDHPara(block.data(), id, &r);
        return r;
    }
    short Word(int offset) const {
        short v;
        std::memcpy(&v, block.data() + offset, sizeof v);
        return v;
    }

    static int OnDialog(const HDHRow& row, void* record) {
        const void* fn = row.fn ? reinterpret_cast<const void*>(row.fn) : reinterpret_cast<const void*>(row.fn16);
        current->calls.push_back({fn, nullptr, record, 0});
        return current->dialogAnswer;
    }
    static int OnCommand(HFHandler fn, FuncStatus* status, void* record) {
        current->calls.push_back({reinterpret_cast<const void*>(fn), status, record, status->status});
        if (current->effect) current->effect(status);
        return 7;
    }

    static DispatchTest* current;
    DispatchHooks hooks{OnDialog, OnCommand};
    std::vector<unsigned char> block;
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    CursArray savedCursors{};
    GetCoordInfo savedInfo{};
    std::vector<Call> calls;
    int dialogAnswer = 1;
    std::function<void(FuncStatus*)> effect;
};
DispatchTest* DispatchTest::current = nullptr;

template <class F> const void* Fn(F* f) { return reinterpret_cast<const void*>(f); }

// ---- parameter dialogs ----

TEST_F(DispatchTest, EveryDialogRowGetsItsRecordAndAnswers) {
    env.templateShown = 1;
    for (const HDHRow& row : HDHRows()) {
        ASSERT_GE(GetFuncIndex(row.id), 0) << "the command table knows " << row.id;
        calls.clear();
        dialogAnswer = row.id % 2;
        EXPECT_EQ(DispatchHDHFunction(row.id), row.id % 2) << row.id;
        ASSERT_EQ(calls.size(), 1u) << row.id;
        EXPECT_EQ(calls[0].handler, row.fn ? Fn(row.fn) : Fn(row.fn16)) << row.id;
        void* expected = row.id == 1210 ? block.data() + NV_MERGE_OBJECTS_OFFSET : Record(row.id);
        EXPECT_EQ(calls[0].record, expected) << row.id;
    }
}

TEST_F(DispatchTest, DialogRowsNameTheirOwnDialogs) {
    struct { short id; const void* fn; } cases[] = {
        {90, Fn(HDH_ProgramSetup)}, {1020, Fn(HDH_DrawBox)}, {1210, Fn(HDH_MergeObjects)},
        {1230, Fn(HDH_BlockShadow)}, {1234, Fn(HDH_PerspectiveShadow)}, {1280, Fn(HDH_Stripe)},
        {1283, Fn(HDH_GradientStripe)}, {1310, Fn(HDH_Vectorize)}, {1601, Fn(HDH_CheckDocumentSpelling)},
        {2854, Fn(HDH_RoundCorner)}, {2864, Fn(HDH_SmoothPath)}, {2915, Fn(HDH_SaveJobEstFooter)},
    };
    for (auto& c : cases) {
        const HDHRow* row = FindHDHRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->fn ? Fn(row->fn) : Fn(row->fn16), c.fn) << c.id;
    }
    EXPECT_EQ(HDHRows().size(), 55u);
}

TEST_F(DispatchTest, DialogFallbacksAndRefusals) {
    EXPECT_EQ(DispatchHDHFunction(9999), 0) << "unknown to the command table";
    ASSERT_GE(GetFuncIndex(700), 0);
    EXPECT_EQ(DispatchHDHFunction(700), 1) << "no dialog of its own";
    env.templateShown = 0;
    for (short id : {1310, 1315, 1317}) EXPECT_EQ(DispatchHDHFunction(id), 0) << id;
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(HDH_ProgramSetup(Record(90)), 1) << "program set-up runs without a dialog";
}

// ---- the command dispatcher ----

TEST_F(DispatchTest, EveryCommandRowReachesItsHandler) {
    env.templateShown = 1;
    env.moveRotateScale = 1;
    Set_gHasATM(1);
    for (const HFRow& row : HFRows()) {
        if (!row.fn) continue;   // carried out by the dispatcher itself
        for (int id = row.first; id <= row.last; ++id) {
            ASSERT_GE(GetFuncIndex(short(id)), 0) << "the command table knows " << id;
            calls.clear();
            FuncStatus st{-3, 0, 0, 0};
            EXPECT_EQ(DispatchHFFunction(short(id), &st), 7) << id;
            ASSERT_EQ(calls.size(), 1u) << id;
            EXPECT_EQ(calls[0].handler, Fn(row.fn)) << id;
            EXPECT_EQ(calls[0].status, &st) << id;
            void* expected = id >= 1210 && id <= 1217 ? block.data() + NV_MERGE_OBJECTS_OFFSET : Record(short(id));
            EXPECT_EQ(calls[0].record, expected) << id;
        }
    }
}

TEST_F(DispatchTest, CommandRowsNameTheirOwnHandlers) {
    struct { short id; const void* fn; } cases[] = {
        {90, Fn(HF_ProgramSetup)}, {700, Fn(HF_Sketch)}, {712, Fn(HF_Rotate)}, {725, Fn(HF_MoveRotateScale)},
        {766, Fn(HF_Align)}, {1020, Fn(HF_DrawRect)}, {1217, Fn(HF_MergeObjects)}, {1230, Fn(HF_BlockShadow)},
        {1234, Fn(HF_BlockShadow)}, {1280, Fn(HF_Stripe)}, {1281, Fn(HF_RadientStripe)}, {2705, Fn(HF_ReleaseJXOwner)},
        {2815, Fn(HF_CurveSketch)}, {2864, Fn(HF_SmoothPath)}, {2871, Fn(HF_RmSfIntersect)}, {2976, Fn(HF_Nesting)},
        {400, Fn(HF_Undo)}, {2320, Fn(HF_InstallNorvaFONT)}, {2915, Fn(HF_SaveJobEstFooter)}, {1325, Fn(HF_ScanSetup)},
    };
    for (auto& c : cases) {
        const HFRow* row = FindHFRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(Fn(row->fn), c.fn) << c.id;
    }
}

TEST_F(DispatchTest, UnknownOrRowlessCommandsRunTheDefault) {
    env.defaultCommand = 635;
    ASSERT_GE(GetFuncIndex(10), 0);
    for (short id : {short(10), short(9999)}) {
        FuncStatus st{-3, 0, 0, 0};
        EXPECT_EQ(DispatchHFFunction(id, &st), 1);
        EXPECT_EQ(st.status, 635) << id;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatchTest, CursorsChosenBeforeTheHandler) {
    struct { short id; int slot; int snapSlot; } cases[] = {
        {635, 7, 8}, {660, 7, 8}, {670, 7, 8}, {720, 7, 8}, {1020, 7, 8}, {1080, 7, 8}, {1110, 7, 8},
        {1300, 7, 8}, {2170, 7, 8}, {2858, 7, 8}, {640, 16, 16}, {650, 14, 14}, {655, 13, 13}, {665, 19, 19},
        {700, 4, 4}, {711, 26, 26}, {1270, 0, 0}, {2851, 2, 2}, {2852, 3, 3}, {2856, 0, 0}, {2857, 1, 1},
        {2870, 25, 25}, {2990, 18, 18}, {2815, 18, 18},
    };
    Set_gHasATM(1);
    for (auto& c : cases) {
        for (int snap = 0; snap < 2; ++snap) {
            env.snapOn = snap;
            gCurAry->cursor[CURS_ACTIVE] = nullptr;
            FuncStatus st{-3, 0, 0, 0};
            DispatchHFFunction(c.id, &st);
            EXPECT_EQ(ActiveSlot(), snap ? c.snapSlot : c.slot) << c.id << " snap " << snap;
        }
    }
}

TEST_F(DispatchTest, PointCursorsFollowTheRecordsSubMode) {
    struct { short id; short mode; int slot; } cases[] = {
        {2860, 2, 24}, {2867, 1, 21}, {2868, 1, 21}, {2872, 1, 22}, {2873, 1, 23},
    };
    for (auto& c : cases) {
        for (short mode : {short(0), c.mode}) {
            std::memcpy(static_cast<char*>(Record(c.id)) + 4, &mode, sizeof mode);
            gCurAry->cursor[CURS_ACTIVE] = nullptr;
            FuncStatus st{-3, 0, 0, 0};
            DispatchHFFunction(c.id, &st);
            EXPECT_EQ(ActiveSlot(), mode == c.mode ? c.slot : -1) << c.id << " mode " << mode;
        }
    }
}

TEST_F(DispatchTest, SubKindsWrittenIntoTheRecords) {
    for (short id = 710; id <= 713; ++id) {
        FuncStatus st{};
        DispatchHFFunction(id, &st);
        EXPECT_EQ(*reinterpret_cast<short*>(static_cast<char*>(Record(id)) + 24), id - 710) << id;
    }
    for (short id = 760; id <= 767; ++id) {
        FuncStatus st{};
        DispatchHFFunction(id, &st);
        EXPECT_EQ(*reinterpret_cast<short*>(static_cast<char*>(Record(id)) + 4), id - 759) << id;
    }
    for (short id : {short(775), short(776)}) {
        FuncStatus st{};
        DispatchHFFunction(id, &st);
        EXPECT_EQ(*reinterpret_cast<short*>(static_cast<char*>(Record(id)) + 4), id == 775 ? 1 : 0) << id;
    }
}

TEST_F(DispatchTest, CombineKindsAndTheStoredKind) {
    struct { short id; short kind; } cases[] = {
        {1211, 0}, {1212, 1}, {1213, 2}, {1214, 3}, {1215, 4}, {1216, 4}, {1217, 5},
    };
    const int kindAt = NV_MERGE_OBJECTS_OFFSET + 4;
    for (auto& c : cases) {
        FuncStatus st{};
        DispatchHFFunction(c.id, &st);
        EXPECT_EQ(Word(kindAt), c.kind) << c.id;
    }
    short stored = 3;
    std::memcpy(block.data() + kindAt, &stored, sizeof stored);
    FuncStatus st{};
    DispatchHFFunction(1210, &st);
    EXPECT_EQ(Word(kindAt), 3) << "1210 keeps the kind in the record";
}

TEST_F(DispatchTest, EffectsKeepTheActiveColourLayer) {
    effect = [](FuncStatus*) { current->env.activeLayer = 99; };
    for (short id : {1090, 1095, 1210, 1213, 1217, 1220, 1230, 1232, 1234, 1245, 1280, 1281, 1282, 1283}) {
        env.activeLayer = 5;
        FuncStatus st{};
        DispatchHFFunction(id, &st);
        EXPECT_EQ(env.activeLayer, 5) << id;
    }
    env.activeLayer = 5;
    FuncStatus st{};
    DispatchHFFunction(1200, &st);
    EXPECT_EQ(env.activeLayer, 99) << "distort may leave another layer active";
}

TEST_F(DispatchTest, DefaultCommandRunsTheMarqueeOnlyWhilePainting) {
    FuncStatus st{};
    env.defaultCommand = 1;
    DispatchHFFunction(700, &st);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].handler, Fn(HF_Sketch));
    EXPECT_EQ(env.defaultCommand, 700);

    BitmapToolPalette* savedMain = mainPalette;
    mainPalette = paintToolPalette = reinterpret_cast<BitmapToolPalette*>(0x1000);
    env.currentImage = reinterpret_cast<tagNewImageRecord*>(0x2000);
    calls.clear();
    DispatchHFFunction(700, &st);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].handler, Fn(HF_ImageMarquee));
    env.currentImage = nullptr;
    calls.clear();
    DispatchHFFunction(700, &st);
    EXPECT_EQ(calls[0].handler, Fn(HF_Sketch)) << "no image being edited";
    mainPalette = savedMain;
    paintToolPalette = nullptr;
}

TEST_F(DispatchTest, ModeSwitchesSetTheDefaultCommand) {
    FuncStatus st{};
    effect = [](FuncStatus*) { current->env.mode = DOC_MODE_PAINT; };
    DispatchHFFunction(1195, &st);
    EXPECT_EQ(env.defaultCommand, 635);
    effect = [](FuncStatus*) { current->env.mode = DOC_MODE_DRAW; };
    DispatchHFFunction(1180, &st);
    EXPECT_EQ(env.defaultCommand, 700);
    env.defaultCommand = 635;
    effect = nullptr;
    env.mode = DOC_MODE_DRAW;
    DispatchHFFunction(1195, &st);
    EXPECT_EQ(env.defaultCommand, 700) << "paint mode refused";
    env.defaultCommand = 1;
    DispatchHFFunction(600, &st);
    EXPECT_EQ(env.defaultCommand, 700) << "select all";
    env.defaultCommand = 1;
    DispatchHFFunction(1190, &st);
    EXPECT_EQ(env.defaultCommand, 700);
}

TEST_F(DispatchTest, MoveRotateScaleSwitchPicksTheTransform) {
    FuncStatus st{};
    env.moveRotateScale = 1;
    DispatchHFFunction(725, &st);
    env.moveRotateScale = 0;
    DispatchHFFunction(725, &st);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].handler, Fn(HF_MoveRotateScale));
    EXPECT_EQ(calls[1].handler, Fn(HF_Scale));
    EXPECT_EQ(calls[1].record, Record(725)) << "with 725's own record";
}

TEST_F(DispatchTest, RefusalsLeaveTheStatus) {
    env.templateShown = 0;
    for (short id : {1310, 1315, 1317}) {
        FuncStatus st{-3, 0, 0, 0};
        EXPECT_EQ(DispatchHFFunction(id, &st), 0);
        EXPECT_EQ(st.status, -3);
    }
    Set_gHasATM(0);
    env.defaultCommand = 635;
    for (short id : {1000, 1005}) {
        FuncStatus st{-3, 0, 0, 0};
        EXPECT_EQ(DispatchHFFunction(id, &st), 1);
        EXPECT_EQ(st.status, 635) << "no font list: back to the default command";
    }
    EXPECT_TRUE(calls.empty());
    Set_gHasATM(1);
}

TEST_F(DispatchTest, CurveSketchHandsOverToApplyLengthOrAngle) {
    struct { short mode; const void* fn; int offset; short status; } cases[] = {
        {1, Fn(HF_ApplyLength), NV_APPLY_LENGTH_OFFSET, 2867},
        {2, Fn(HF_ApplyAngle), NV_APPLY_ANGLE_OFFSET, 2868},
    };
    for (auto& c : cases) {
        CurveEditMode(c.mode, 1);
        calls.clear();
        gCurAry->cursor[CURS_ACTIVE] = nullptr;
        FuncStatus st{-3, 0, 0, 0};
        DispatchHFFunction(2815, &st);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].handler, c.fn);
        EXPECT_EQ(calls[0].record, block.data() + c.offset);
        EXPECT_EQ(calls[0].statusAtCall, c.status);
        EXPECT_EQ(ActiveSlot(), 21);
        EXPECT_EQ(CurveEditMode(0, 0), 0) << "the sub-mode is used once";
        EXPECT_EQ(env.defaultCommand, 2815);
    }
}

TEST_F(DispatchTest, EditedTextStyleBecomesTheNewTextStyleWithNothingSelected) {
    struct { short id; bool transparent; } cases[] = {{1590, false}, {1500, true}, {1515, true}, {1562, true}};
    for (auto& c : cases) {
        for (unsigned selected : {0u, 3u}) {
            env.selectionCount = selected;
            env.fontFamily = 1;
            TextStyleCurToNew(&env);
            env.fontFamily = short(c.id);
            FuncStatus st{};
            if (c.transparent) DispatchCallable(c.id, &st);
            else DispatchHFFunction(c.id, &st);
            EXPECT_EQ(NVGetNewTextStyle().fontFamily, selected ? 1 : c.id) << c.id << " selected " << selected;
        }
    }
}

// ---- new, open and the document switch ----

struct ServiceLog {
    std::vector<std::string> steps;
    LocalEnv* next = nullptr;
    TNVDocWindow* activated = nullptr;
    TNVDocWindow* currentDoc = nullptr;
};
ServiceLog* gLog = nullptr;

NVDocumentServices LoggingServices() {
    NVDocumentServices s{};
    s.NewFile = [] { gLog->steps.push_back("NewFile"); };
    s.OpenFile = [] { gLog->steps.push_back("OpenFile"); };
    s.ActivatedDocument = [] { return gLog->activated; };
    s.CurrentDocument = [] { return gLog->currentDoc; };
    s.GetPalettesPos = [] { gLog->steps.push_back("GetPalettesPos"); };
    s.SetPalettesPos = [] { gLog->steps.push_back("SetPalettesPos"); };
    s.StoreMainPalette = [] { gLog->steps.push_back("StoreMainPalette"); };
    s.DocEnvToLocalEnv = [](TNVDocWindow*) {
        gLog->steps.push_back("DocEnvToLocalEnv");
        _gLocalEnv = gLog->next;
    };
    s.PaintDrawWindow = [] { gLog->steps.push_back("Paint"); };
    s.ShowFloatPalettes = [](TNVDocWindow* d, int show) {
        gLog->steps.push_back(std::string(show == SW_SHOW ? "Show " : "Hide ") +
                              (d == gLog->activated ? "activated" : "previous"));
    };
    return s;
}

TEST_F(DispatchTest, NewAndOpenResetTheDocumentAndEndForAPendingOpen) {
    FuncStatus st{-3, 4, 0, 0};
    EXPECT_EQ(DispatchHFFunction(100, &st), 1);
    EXPECT_EQ(st.status, -3) << "no application object: nothing happens";

    ServiceLog log;
    gLog = &log;
    NVDocumentServices s = LoggingServices();
    NVSetDocumentServices(&s);
    struct { short id; short pendingOpen; short status; const char* step; } cases[] = {
        {100, 0, 0, "NewFile"}, {100, OPEN_KIND_LAYOUT_TEMPLATE, -11, "NewFile"}, {110, 0, 0, "OpenFile"},
    };
    for (auto& c : cases) {
        log.steps.clear();
        env.defaultCommand = env.savedDefaultCommand = env.currentCommand = 635;
        gGlobalEnv->pendingOpenKind = c.pendingOpen;
        st = FuncStatus{-3, 4, 0, 0};
        EXPECT_EQ(DispatchHFFunction(c.id, &st), 1);
        EXPECT_EQ(log.steps, std::vector<std::string>{c.step});
        EXPECT_EQ(st.status, c.status) << c.id;
        EXPECT_EQ(st.inputFlags, 0);
        EXPECT_EQ(env.defaultCommand, 700);
        EXPECT_EQ(env.savedDefaultCommand, 700);
        EXPECT_EQ(env.currentCommand, 700);
    }
    gGlobalEnv->pendingOpenKind = 0;
    gLog = nullptr;
}

TEST_F(DispatchTest, SwitchMakesTheActivatedDocumentCurrent) {
    ServiceLog log;
    gLog = &log;
    LocalEnv other{};
    other.docWindow = reinterpret_cast<HWND>(2);
    other.defaultCommand = 635;
    other.pendingCommand = 0;
    other.drawWindow = reinterpret_cast<TNVDrawWindow*>(0x10);
    other.viewDC = other.viewDC2 = other.viewDC3 = reinterpret_cast<HDC>(0x20);   // already cached
    log.next = &other;
    log.activated = reinterpret_cast<TNVDocWindow*>(0x100);
    log.currentDoc = reinterpret_cast<TNVDocWindow*>(0x200);
    NVDocumentServices s = LoggingServices();
    NVSetDocumentServices(&s);

    FuncStatus st{-3, 0, 0, 0};
    EXPECT_EQ(DispatchHFFunction(165, &st), 1);
    EXPECT_EQ(_gLocalEnv, &other);
    EXPECT_EQ(other.pendingCommand, 635);
    EXPECT_EQ(other.viewDC, reinterpret_cast<HDC>(0x20));
    std::vector<std::string> expected = {"GetPalettesPos", "StoreMainPalette", "DocEnvToLocalEnv", "Paint",
                                         "SetPalettesPos", "Show activated", "Hide previous"};
    EXPECT_EQ(log.steps, expected);

    log.steps.clear();
    log.currentDoc = log.activated;
    DispatchHFFunction(165, &st);
    EXPECT_EQ(log.steps.back(), "Show activated") << "the same document keeps its palettes";
    gLog = nullptr;
}

// ---- transparent commands ----

TEST_F(DispatchTest, EveryTransparentRowReachesItsHandler) {
    for (const CallableRow& row : CallableRows()) {
        for (int id = row.first; id <= row.last; ++id) {
            ASSERT_GE(GetFuncIndex(short(id)), 0) << "the command table knows " << id;
            calls.clear();
            FuncStatus st{-1, 0, 0, 0};
            EXPECT_EQ(DispatchCallable(short(id), &st), 7) << id;
            ASSERT_EQ(calls.size(), 1u) << id;
            EXPECT_EQ(calls[0].handler, Fn(row.fn)) << id;
            EXPECT_EQ(calls[0].record, Record(short(id))) << id;
            EXPECT_EQ(gGInfo->saveDepth, 0) << id;
        }
    }
}

TEST_F(DispatchTest, TransparentSubKinds) {
    struct { short first, last; int offset; short base; } cases[] = {
        {1580, 1585, 4, 0}, {1730, 1732, 6, 0}, {1900, 1905, 4, 1}, {1910, 1915, 4, 1},
    };
    for (auto& c : cases) {
        for (short id = c.first; id <= c.last; ++id) {
            FuncStatus st{};
            DispatchCallable(id, &st);
            short v;
            std::memcpy(&v, static_cast<char*>(Record(id)) + c.offset, sizeof v);
            EXPECT_EQ(v, c.base + id - c.first) << id;
        }
    }
}

TEST_F(DispatchTest, UnknownTransparentCommandGoesOnWaiting) {
    gGInfo->live.twoPoint = 1;
    FuncStatus st{-1, 0, 0, 0};
    EXPECT_EQ(DispatchCallable(9999, &st), 1);
    EXPECT_EQ(st.status, -2);
    EXPECT_EQ(gGInfo->saveDepth, 0);
    EXPECT_EQ(gGInfo->live.twoPoint, 1);
    EXPECT_TRUE(calls.empty());
}

// Each level of a nested transparent command waits with its own live state (marked by twoPoint =
// level) and finds it again after the deeper levels are done.
void RubberBand(POINT*, void*, short, short, short*) {}

TEST_F(DispatchTest, NestedTransparentCommandsGetTheirInputStateBack) {
    static int depth;
    static std::vector<int> seenAfter;
    static std::vector<short> depthAfter;
    depth = 0;
    seenAfter.clear();
    depthAfter.clear();
    gGInfo->live.twoPoint = 0;
    gGInfo->live.rubberBand = RubberBand;
    gGInfo->live.rubberData = &depth;
    effect = [](FuncStatus* st) {
        int level = ++depth;
        std::memset(&gGInfo->live, 0, sizeof gGInfo->live);   // as every command does
        gGInfo->live.twoPoint = level;
        if (level < 7) {
            FuncStatus inner{-1, 0, 0, 0};
            DispatchCallable(920, &inner);
        }
        seenAfter.push_back(gGInfo->live.twoPoint);
        depthAfter.push_back(gGInfo->saveDepth);
        st->status = -2;
    };
    FuncStatus st{-1, 0, 0, 0};
    DispatchCallable(920, &st);

    // Innermost first: levels 7 down to 1 each saw their own state after the deeper command.
    EXPECT_EQ(seenAfter, (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(depthAfter, (std::vector<short>{5, 5, 5, 4, 3, 2, 1}));
    EXPECT_EQ(gGInfo->saveDepth, 0);
    EXPECT_EQ(gGInfo->live.twoPoint, 0);
    EXPECT_EQ(gGInfo->live.rubberBand, RubberBand);
    EXPECT_EQ(gGInfo->live.rubberData, &depth);
}

TEST_F(DispatchTest, DeepNestingLeavesTheFiveSavedStatesAlone) {
    gGInfo->saveDepth = GC_SAVED_STATES;
    for (int i = 0; i < GC_SAVED_STATES; ++i) gGInfo->saved[i].twoPoint = 100 + i;
    gGInfo->live.twoPoint = 6;
    effect = [](FuncStatus*) { gGInfo->live.twoPoint = 60; };
    FuncStatus st{};
    DispatchCallable(920, &st);
    EXPECT_EQ(gGInfo->saveDepth, GC_SAVED_STATES);
    for (int i = 0; i < GC_SAVED_STATES; ++i) EXPECT_EQ(gGInfo->saved[i].twoPoint, 100 + i);
    EXPECT_EQ(gGInfo->live.twoPoint, 6) << "the fifth level waits on with its own state";
}

}  // namespace
