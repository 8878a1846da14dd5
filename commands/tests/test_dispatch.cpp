// The three dispatchers: every identifier of their tables reaches the handler its row names with the
// right record, the steps around the calls happen, and unknown identifiers fall back.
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

// One handler call as a hook saw it. Handlers are kept as plain addresses so that dialogs and
// commands with different signatures can be compared in one way; status is null for a dialog.
struct Call {
    const void* handler;
    FuncStatus* status;
    void* record;
    // Copied at the time of the call, because the dispatcher or the test's effect may change word
    // 0 afterwards.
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
        env.defaultCommand = CMD_SKETCH;
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
        savedCursors = *gCurAry;
        // Every slot holds its own cursor, so the handle that ends up in the active slot tells
        // which slot it was copied from.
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
        // The curve sub-mode lives outside env and gGInfo, so it has to be cleared here or a test
        // that sets it could reach into the next.
        CurveEditMode(0, 1);
        current = nullptr;
    }

    // Distinct cursors, one per slot, made once.
    static HCURSOR Cursor(int slot) {
        static std::vector<HCURSOR> cursors;
        if (cursors.empty()) {
            // A 32 by 32 mask with one bit a pixel takes 32 * 32 / 8 = 128 bytes. Slot i differs
            // from the others in byte i of the XOR mask, so CURS_COUNT can't go beyond 128.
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
        // Finds the slot whose cursor is in the active slot, or gives -1 when the dispatcher chose
        // none. CURS_ACTIVE itself is skipped, so the cursor that SetUp put there counts as none,
        // just as a null does.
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
        // The dispatcher's own branches are expected to answer 0 or 1, so a 7 shows that the
        // handler's result was passed through.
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
    // What the faked handler does to the shared state, run after the call is recorded; when empty,
    // the call is only recorded.
    std::function<void(FuncStatus*)> effect;
};
DispatchTest* DispatchTest::current = nullptr;

template <class F> const void* Fn(F* f) { return reinterpret_cast<const void*>(f); }

// ---- parameter dialogs ----

TEST_F(DispatchTest, EveryDialogRowGetsItsRecordAndAnswers) {
    // Without this the dialogs of CMD_VECTORIZE, CMD_CENTERLINING and CMD_PHOTOCUT are refused
    // before the hook is reached.
    env.templateShown = 1;
    for (const HDHRow& row : HDHRows()) {
        ASSERT_GE(GetFuncIndex(row.id), 0) << "the command table knows " << row.id;
        calls.clear();
        // The answer depends on the identifier, so the dispatcher has to pass it on: 1210, for
        // one, is even and must come back as 0.
        dialogAnswer = row.id % 2;
        EXPECT_EQ(DispatchHDHFunction(row.id), row.id % 2) << row.id;
        ASSERT_EQ(calls.size(), 1u) << row.id;
        EXPECT_EQ(calls[0].handler, row.fn ? Fn(row.fn) : Fn(row.fn16)) << row.id;
        void* expected = row.id == CMD_MERGEOBJECTS ? block.data() + NV_BLOCK_MERGE_OBJECTS : Record(row.id);
        EXPECT_EQ(calls[0].record, expected) << row.id;
    }
}

// The loop over all rows takes the expected handler from the table itself and can't notice a wrong
// entry there. These cases name the handlers independently.
TEST_F(DispatchTest, DialogRowsNameTheirOwnDialogs) {
    struct { short id; const void* fn; } cases[] = {
        {CMD_PROGRAMSETUP, Fn(HDH_ProgramSetup)}, {CMD_DRAWRECT, Fn(HDH_DrawBox)},
        {CMD_MERGEOBJECTS, Fn(HDH_MergeObjects)},
        {CMD_BLOCKSHADOW, Fn(HDH_BlockShadow)}, {CMD_PERSPECTIVESHADOW, Fn(HDH_PerspectiveShadow)},
        {CMD_STRIPE, Fn(HDH_Stripe)},
        {CMD_GRADIENTSTRIPE, Fn(HDH_GradientStripe)}, {CMD_VECTORIZE, Fn(HDH_Vectorize)},
        {CMD_CHECKDOCUMENTSPELLING, Fn(HDH_CheckDocumentSpelling)},
        {CMD_ROUNDCORNER, Fn(HDH_RoundCorner)}, {CMD_SMOOTHPATH, Fn(HDH_SmoothPath)},
        {CMD_SAVEJOBESTFOOTER, Fn(HDH_SaveJobEstFooter)}, {CMD_CONTOURBLEED, Fn(HDH_ContourBleed)},
    };
    for (auto& c : cases) {
        const HDHRow* row = FindHDHRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->fn ? Fn(row->fn) : Fn(row->fn16), c.fn) << c.id;
    }
    // Pins the size of the table: adding or removing a dialog row means changing this number.
    EXPECT_EQ(HDHRows().size(), 56u);
}

// Three outcomes without any handler call: 0 for an identifier the command table lacks, 1 for a
// known command without a dialog, so that the command can go ahead, and 0 for the three that need
// the template shown.
TEST_F(DispatchTest, DialogFallbacksAndRefusals) {
    EXPECT_EQ(DispatchHDHFunction(9999), 0) << "unknown to the command table";
    ASSERT_GE(GetFuncIndex(CMD_SKETCH), 0);
    EXPECT_EQ(DispatchHDHFunction(CMD_SKETCH), 1) << "no dialog of its own";
    env.templateShown = 0;
    for (short id : {CMD_VECTORIZE, CMD_CENTERLINING, CMD_PHOTOCUT}) EXPECT_EQ(DispatchHDHFunction(id), 0) << id;
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(HDH_ProgramSetup(Record(CMD_PROGRAMSETUP)), 1) << "program set-up runs without a dialog";
}

// ---- the command dispatcher ----

TEST_F(DispatchTest, EveryCommandRowReachesItsHandler) {
    // All three switches are on so that no row is refused or diverted: the template commands need
    // the first, CMD_MOVEROTATESCALE runs HF_Scale without the second, and the text commands fall
    // back without the font list.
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
            bool combine = id >= CMD_MERGEOBJECTS && id <= CMD_MERGEOBJECTS_SIMPLE;
            void* expected = combine ? block.data() + NV_BLOCK_MERGE_OBJECTS : Record(short(id));
            EXPECT_EQ(calls[0].record, expected) << id;
        }
    }
}

TEST_F(DispatchTest, CommandRowsNameTheirOwnHandlers) {
    struct { short id; const void* fn; } cases[] = {
        {CMD_PROGRAMSETUP, Fn(HF_ProgramSetup)}, {CMD_SKETCH, Fn(HF_Sketch)},
        {CMD_ROTATE_POINT, Fn(HF_Rotate)}, {CMD_MOVEROTATESCALE, Fn(HF_MoveRotateScale)},
        {CMD_ALIGN_CENTRES, Fn(HF_Align)}, {CMD_DRAWRECT, Fn(HF_DrawRect)},
        {CMD_MERGEOBJECTS_SIMPLE, Fn(HF_MergeObjects)}, {CMD_BLOCKSHADOW, Fn(HF_BlockShadow)},
        {CMD_PERSPECTIVESHADOW, Fn(HF_BlockShadow)}, {CMD_STRIPE, Fn(HF_Stripe)},
        {CMD_RADIENTSTRIPE, Fn(HF_RadientStripe)}, {CMD_RELEASEJXOWNER, Fn(HF_ReleaseJXOwner)},
        {CMD_CURVESKETCH, Fn(HF_CurveSketch)}, {CMD_SMOOTHPATH, Fn(HF_SmoothPath)},
        {CMD_RMSFINTERSECT, Fn(HF_RmSfIntersect)}, {CMD_NESTING, Fn(HF_Nesting)},
        {CMD_UNDO, Fn(HF_Undo)}, {CMD_INSTALLNORVAFONT, Fn(HF_InstallNorvaFONT)},
        {CMD_SAVEJOBESTFOOTER, Fn(HF_SaveJobEstFooter)}, {CMD_SCANSETUP, Fn(HF_ScanSetup)},
    };
    for (auto& c : cases) {
        const HFRow* row = FindHFRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(Fn(row->fn), c.fn) << c.id;
    }
}

// CMD_ENDCOMMAND is in the command table but has no row, while 9999 is unknown to that table. Both
// must leave the default command's identifier in word 0, which the command loop reads as the
// command to run next.
TEST_F(DispatchTest, UnknownOrRowlessCommandsRunTheDefault) {
    env.defaultCommand = CMD_IMAGEMARQUEE;
    ASSERT_GE(GetFuncIndex(CMD_ENDCOMMAND), 0);
    for (short id : {short(CMD_ENDCOMMAND), short(9999)}) {
        FuncStatus st{-3, 0, 0, 0};
        EXPECT_EQ(DispatchHFFunction(id, &st), 1);
        EXPECT_EQ(st.status, CMD_IMAGEMARQUEE) << id;
    }
    EXPECT_TRUE(calls.empty());
}

// Lists the slot expected with snap off and with snap on; only CURS_DRAW changes, to
// CURS_DRAW_SNAP. A slot of -1 means that the dispatcher leaves the active slot alone. The
// handlers are faked, so the cursor found is the dispatcher's choice.
TEST_F(DispatchTest, CursorsChosenBeforeTheHandler) {
    const int D = CURS_DRAW, S = CURS_DRAW_SNAP;
    struct { short id; int slot; int snapSlot; } cases[] = {
        {CMD_IMAGEMARQUEE, D, S},   {CMD_IMAGELINE, D, S},   {CMD_PAINTBOX, D, S},     {CMD_SCALE, D, S},
        {CMD_DRAWRECT, D, S},       {CMD_STARBURST, D, S},   {CMD_HORZPANEL, D, S},    {CMD_DIGITIZE, D, S},
        {CMD_OBLIQUEDIMENSION, D, S}, {CMD_SMOOTHEN, D, S},  {CMD_MEASURE, D, S},      {CMD_LINEARIZE, D, S},
        {CMD_IMAGELASSO, CURS_LASSO, CURS_LASSO},            {CMD_IMAGEERASER, CURS_ERASER, CURS_ERASER},
        {CMD_IMAGEPENCIL, CURS_PENCIL, CURS_PENCIL},         {CMD_PAINTBUCKET, CURS_BUCKET, CURS_BUCKET},
        {CMD_SKETCH, CURS_ARROW, CURS_ARROW},                {CMD_ROTATE_CENTRE, CURS_ROTATE, CURS_ROTATE},
        {CMD_GINSUCUT, CURS_SPLIT, CURS_SPLIT},              {CMD_ADDPOINT, CURS_ADD_POINT, CURS_ADD_POINT},
        {CMD_DELETEPOINT, CURS_DELETE_POINT, CURS_DELETE_POINT}, {CMD_SPLITPATH, CURS_SPLIT, CURS_SPLIT},
        {CMD_BREAKPATH, CURS_BREAK, CURS_BREAK},             {CMD_MAKEARC, CURS_MAKE_ARC, CURS_MAKE_ARC},
        {CMD_MOVESTARTPOINT, CURS_CURVE_EDIT, CURS_CURVE_EDIT}, {CMD_CURVESKETCH, CURS_CURVE_EDIT, CURS_CURVE_EDIT},
        {CMD_UNDO, -1, -1},         {CMD_STROKE, -1, -1},    {CMD_HOLEPATHS, -1, -1},
    };
    Set_gHasATM(1);
    for (auto& c : cases) {
        for (int snap = 0; snap < 2; ++snap) {
            env.snapOn = snap;
            // Emptied before each run, otherwise the cursor of the previous case could pass for
            // the one expected now.
            gCurAry->cursor[CURS_ACTIVE] = nullptr;
            FuncStatus st{-3, 0, 0, 0};
            DispatchHFFunction(c.id, &st);
            EXPECT_EQ(ActiveSlot(), snap ? c.snapSlot : c.slot) << c.id << " snap " << snap;
        }
    }
}

// The sub-mode is a short at byte 4 of the command's record, and only one of the values tried
// brings a cursor.
TEST_F(DispatchTest, PointCursorsFollowTheRecordsSubMode) {
    struct { short id; short mode; int slot; } cases[] = {
        {CMD_ALIGNPOINTS, 2, CURS_ALIGN_POINTS}, {CMD_APPLYLENGTH, 1, CURS_APPLY}, {CMD_APPLYANGLE, 1, CURS_APPLY},
        {CMD_HORIZONTALALIGN, 1, CURS_ALIGN_HORZ}, {CMD_VERTICALALIGN, 1, CURS_ALIGN_VERT},
    };
    for (auto& c : cases) {
        for (short mode : {short(0), short(3 - c.mode), c.mode}) {
            std::memcpy(static_cast<char*>(Record(c.id)) + 4, &mode, sizeof mode);
            gCurAry->cursor[CURS_ACTIVE] = nullptr;
            FuncStatus st{-3, 0, 0, 0};
            DispatchHFFunction(c.id, &st);
            EXPECT_EQ(ActiveSlot(), mode == c.mode ? c.slot : -1) << c.id << " mode " << mode;
        }
    }
}

TEST_F(DispatchTest, SubKindsWrittenIntoTheRecords) {
    struct { short id; int at; short kind; } cases[] = {
        {CMD_ROTATE, 24, 0},        {CMD_ROTATE_CENTRE, 24, 1},  {CMD_ROTATE_POINT, 24, 2},  {CMD_ROTATE_ANGLE, 24, 3},
        {CMD_ALIGN_LEFT, 4, 1},     {CMD_ALIGN_RIGHT, 4, 2},     {CMD_ALIGN_TOP, 4, 3},      {CMD_ALIGN_BOTTOM, 4, 4},
        {CMD_ALIGN_HCENTRES, 4, 5}, {CMD_ALIGN_VCENTRES, 4, 6},  {CMD_ALIGN_CENTRES, 4, 7},  {CMD_ALIGN_PAGE, 4, 8},
        {CMD_SPACING_HORZ, 4, 1},   {CMD_SPACING_VERT, 4, 0},
    };
    for (auto& c : cases) {
        // Filled with 77 first, because the record starts as zeros and a kind of 0, as for
        // CMD_ROTATE or CMD_SPACING_VERT, would otherwise look written when it was not.
        short stale = 77;
        std::memcpy(static_cast<char*>(Record(c.id)) + c.at, &stale, sizeof stale);
        FuncStatus st{};
        DispatchHFFunction(c.id, &st);
        EXPECT_EQ(*reinterpret_cast<short*>(static_cast<char*>(Record(c.id)) + c.at), c.kind) << c.id;
    }
}

TEST_F(DispatchTest, CombineKindsAndTheStoredKind) {
    struct { short id; short kind; } cases[] = {
        {CMD_MERGEOBJECTS_WELD, 0}, {CMD_MERGEOBJECTS_TRIM, 1}, {CMD_MERGEOBJECTS_INTERSECT, 2},
        {CMD_MERGEOBJECTS_EXCLUDE, 3}, {CMD_MERGEOBJECTS_KIND4, 4}, {CMD_MERGEOBJECTS_FUSE, 4},
        {CMD_MERGEOBJECTS_SIMPLE, 5},
    };
    const int kindAt = NV_BLOCK_MERGE_OBJECTS + 4;
    for (auto& c : cases) {
        FuncStatus st{};
        DispatchHFFunction(c.id, &st);
        EXPECT_EQ(Word(kindAt), c.kind) << c.id;
    }
    // The loop's last case left 5 in the record. Putting 3 there and running plain
    // CMD_MERGEOBJECTS must leave the 3, as this command takes its kind from the record.
    short stored = 3;
    std::memcpy(block.data() + kindAt, &stored, sizeof stored);
    FuncStatus st{};
    DispatchHFFunction(CMD_MERGEOBJECTS, &st);
    EXPECT_EQ(Word(kindAt), 3) << "1210 keeps the kind in the record";
}

// The handler's change is faked as layer 99. For the effect commands the dispatcher has to put 5
// back after the call; CMD_DISTORT at the end is the exception that keeps 99.
TEST_F(DispatchTest, EffectsKeepTheActiveColourLayer) {
    effect = [](FuncStatus*) { current->env.activeLayer = 99; };
    for (short id : {CMD_DRAWINLINE, CMD_DRAWOUTLINE, CMD_MERGEOBJECTS, CMD_MERGEOBJECTS_INTERSECT,
                     CMD_MERGEOBJECTS_SIMPLE, CMD_DROPSHADOW, CMD_BLOCKSHADOW, CMD_CASTSHADOW,
                     CMD_PERSPECTIVESHADOW, CMD_STROKE, CMD_STRIPE, CMD_RADIENTSTRIPE, CMD_CIRCULARSTRIPE,
                     CMD_GRADIENTSTRIPE}) {
        env.activeLayer = 5;
        FuncStatus st{};
        DispatchHFFunction(id, &st);
        EXPECT_EQ(env.activeLayer, 5) << id;
    }
    env.activeLayer = 5;
    FuncStatus st{};
    DispatchHFFunction(CMD_DISTORT, &st);
    EXPECT_EQ(env.activeLayer, 99) << "distort may leave another layer active";
}

TEST_F(DispatchTest, DefaultCommandRunsTheMarqueeOnlyWhilePainting) {
    FuncStatus st{};
    env.defaultCommand = 1;
    DispatchHFFunction(CMD_SKETCH, &st);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].handler, Fn(HF_Sketch));
    EXPECT_EQ(env.defaultCommand, CMD_SKETCH);

    BitmapToolPalette* savedMain = mainPalette;
    // Made-up addresses: painting means that the paint palette is the main one and that an image
    // is being edited. They may be compared but not followed, and the palette globals are put back
    // at the end because TearDown does not touch them.
    mainPalette = paintToolPalette = reinterpret_cast<BitmapToolPalette*>(0x1000);
    env.currentImage = reinterpret_cast<tagNewImageRecord*>(0x2000);
    calls.clear();
    DispatchHFFunction(CMD_SKETCH, &st);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].handler, Fn(HF_ImageMarquee));
    env.currentImage = nullptr;
    calls.clear();
    DispatchHFFunction(CMD_SKETCH, &st);
    EXPECT_EQ(calls[0].handler, Fn(HF_Sketch)) << "no image being edited";
    mainPalette = savedMain;
    paintToolPalette = nullptr;
}

// The default command follows the mode the document is in after the handler has run, not the
// switch that was asked for. The effects play the handler that changes env.mode.
TEST_F(DispatchTest, ModeSwitchesSetTheDefaultCommand) {
    FuncStatus st{};
    effect = [](FuncStatus*) { current->env.mode = DOC_MODE_PAINT; };
    DispatchHFFunction(CMD_PAINTMODE, &st);
    EXPECT_EQ(env.defaultCommand, CMD_IMAGEMARQUEE);
    effect = [](FuncStatus*) { current->env.mode = DOC_MODE_DRAW; };
    DispatchHFFunction(CMD_DRAWMODE, &st);
    EXPECT_EQ(env.defaultCommand, CMD_SKETCH);
    env.defaultCommand = CMD_IMAGEMARQUEE;
    effect = nullptr;
    // The handler changes nothing here, so the document stays in draw mode and the marquee set
    // above must give way to CMD_SKETCH.
    env.mode = DOC_MODE_DRAW;
    DispatchHFFunction(CMD_PAINTMODE, &st);
    EXPECT_EQ(env.defaultCommand, CMD_SKETCH) << "paint mode refused";
    env.defaultCommand = 1;
    DispatchHFFunction(CMD_SELECTALL, &st);
    EXPECT_EQ(env.defaultCommand, CMD_SKETCH) << "select all";
    env.defaultCommand = 1;
    DispatchHFFunction(CMD_PANELMODE, &st);
    EXPECT_EQ(env.defaultCommand, CMD_SKETCH);
}

TEST_F(DispatchTest, MoveRotateScaleSwitchPicksTheTransform) {
    FuncStatus st{};
    env.moveRotateScale = 1;
    DispatchHFFunction(CMD_MOVEROTATESCALE, &st);
    env.moveRotateScale = 0;
    DispatchHFFunction(CMD_MOVEROTATESCALE, &st);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].handler, Fn(HF_MoveRotateScale));
    EXPECT_EQ(calls[1].handler, Fn(HF_Scale));
    EXPECT_EQ(calls[1].record, Record(CMD_MOVEROTATESCALE)) << "with CMD_MOVEROTATESCALE's own record";
}

// Two kinds of refusal. Template commands return 0 and keep -3, which the command loop takes as
// cancelled; text commands without a font list return 1 and name the default command in word 0.
TEST_F(DispatchTest, RefusalsLeaveTheStatus) {
    env.templateShown = 0;
    for (short id : {CMD_VECTORIZE, CMD_CENTERLINING, CMD_PHOTOCUT}) {
        FuncStatus st{-3, 0, 0, 0};
        EXPECT_EQ(DispatchHFFunction(id, &st), 0);
        EXPECT_EQ(st.status, -3);
    }
    Set_gHasATM(0);
    env.defaultCommand = CMD_IMAGEMARQUEE;
    for (short id : {CMD_DRAWTEXT, CMD_DRAWARCTEXT}) {
        FuncStatus st{-3, 0, 0, 0};
        EXPECT_EQ(DispatchHFFunction(id, &st), 1);
        EXPECT_EQ(st.status, CMD_IMAGEMARQUEE) << "no font list: back to the default command";
    }
    EXPECT_TRUE(calls.empty());
    Set_gHasATM(1);
}

// With a sub-mode pending, CMD_CURVESKETCH runs another command's handler on that command's
// record. Word 0 must already hold CMD_APPLYLENGTH or CMD_APPLYANGLE when the handler starts,
// hence the look at statusAtCall.
TEST_F(DispatchTest, CurveSketchHandsOverToApplyLengthOrAngle) {
    struct { short mode; const void* fn; int offset; short status; } cases[] = {
        {1, Fn(HF_ApplyLength), NV_BLOCK_APPLY_LENGTH, CMD_APPLYLENGTH},
        {2, Fn(HF_ApplyAngle), NV_BLOCK_APPLY_ANGLE, CMD_APPLYANGLE},
    };
    for (auto& c : cases) {
        CurveEditMode(c.mode, 1);
        calls.clear();
        gCurAry->cursor[CURS_ACTIVE] = nullptr;
        FuncStatus st{-3, 0, 0, 0};
        DispatchHFFunction(CMD_CURVESKETCH, &st);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].handler, c.fn);
        EXPECT_EQ(calls[0].record, block.data() + c.offset);
        EXPECT_EQ(calls[0].statusAtCall, c.status);
        EXPECT_EQ(ActiveSlot(), 21);
        // A sub-mode left pending would divert the next CMD_CURVESKETCH too.
        EXPECT_EQ(CurveEditMode(0, 0), 0) << "the sub-mode is used once";
        EXPECT_EQ(env.defaultCommand, CMD_CURVESKETCH);
    }
}

// An edit with nothing selected sets the style for new text; with objects selected it must not.
// The handlers are faked, so the test makes the edit itself: the new style gets family 1, then the
// current family becomes the command's identifier as a marker. After the dispatch the new style
// holds the identifier for 0 selected and still 1 for 3 selected.
TEST_F(DispatchTest, EditedTextStyleBecomesTheNewTextStyleWithNothingSelected) {
    struct { short id; bool transparent; } cases[] = {
        {CMD_TEXTSPECS, false}, {CMD_CHANGEFONT, true}, {CMD_MODIFYSIZE, true}, {CMD_CHANGERIGHTJUSTIFY, true}};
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
// The services are plain function pointers and reach the test's log through this. It points at a
// local object, so each test clears it before returning.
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
    EXPECT_EQ(DispatchHFFunction(CMD_NEWDOC, &st), 1);
    EXPECT_EQ(st.status, -3) << "no application object: nothing happens";

    ServiceLog log;
    gLog = &log;
    NVDocumentServices s = LoggingServices();
    NVSetDocumentServices(&s);
    // A pending layout template makes CMD_NEWDOC end with -11, a status that leaves the command
    // loop; without one the status is 0 and the loop goes on with the default.
    struct { short id; short pendingOpen; short status; const char* step; } cases[] = {
        {CMD_NEWDOC, 0, 0, "NewFile"}, {CMD_NEWDOC, OPEN_KIND_LAYOUT_TEMPLATE, -11, "NewFile"},
        {CMD_OPENDOC, 0, 0, "OpenFile"},
    };
    for (auto& c : cases) {
        log.steps.clear();
        // The three command fields start with another command, so the dispatcher has to reset each
        // of them for the test to pass.
        env.defaultCommand = env.savedDefaultCommand = env.currentCommand = CMD_IMAGEMARQUEE;
        gGlobalEnv->pendingOpenKind = c.pendingOpen;
        // Word 1 starts at 4, so the 0 expected afterwards shows that the dispatcher cleared it.
        st = FuncStatus{-3, 4, 0, 0};
        EXPECT_EQ(DispatchHFFunction(c.id, &st), 1);
        EXPECT_EQ(log.steps, std::vector<std::string>{c.step});
        EXPECT_EQ(st.status, c.status) << c.id;
        EXPECT_EQ(st.inputFlags, 0);
        EXPECT_EQ(env.defaultCommand, CMD_SKETCH);
        EXPECT_EQ(env.savedDefaultCommand, CMD_SKETCH);
        EXPECT_EQ(env.currentCommand, CMD_SKETCH);
    }
    gGlobalEnv->pendingOpenKind = 0;
    gLog = nullptr;
}

TEST_F(DispatchTest, SwitchMakesTheActivatedDocumentCurrent) {
    ServiceLog log;
    gLog = &log;
    LocalEnv other{};
    other.docWindow = reinterpret_cast<HWND>(2);
    other.defaultCommand = CMD_IMAGEMARQUEE;
    // Zero here, so the CMD_IMAGEMARQUEE found later must have come from this document's default
    // command: the switch leaves the command to go on with in the document it enters.
    other.pendingCommand = 0;
    other.drawWindow = reinterpret_cast<TNVDrawWindow*>(0x10);
    // Non-null handles count as cached and must survive the switch; the window pointer beside them
    // is made up and can't supply real ones.
    other.viewDC = other.viewDC2 = other.viewDC3 = reinterpret_cast<HDC>(0x20);   // already cached
    log.next = &other;
    log.activated = reinterpret_cast<TNVDocWindow*>(0x100);
    log.currentDoc = reinterpret_cast<TNVDocWindow*>(0x200);
    NVDocumentServices s = LoggingServices();
    NVSetDocumentServices(&s);

    FuncStatus st{-3, 0, 0, 0};
    EXPECT_EQ(DispatchHFFunction(CMD_SWITCHDOC, &st), 1);
    EXPECT_EQ(_gLocalEnv, &other);
    EXPECT_EQ(other.pendingCommand, CMD_IMAGEMARQUEE);
    EXPECT_EQ(other.viewDC, reinterpret_cast<HDC>(0x20));
    // The order is the point: palette positions and the main palette are taken while the old
    // document's environment is current, DocEnvToLocalEnv replaces it, and only then is the new
    // document painted and its palettes placed and shown. The old palettes are hidden last.
    std::vector<std::string> expected = {"GetPalettesPos", "StoreMainPalette", "DocEnvToLocalEnv", "Paint",
                                         "SetPalettesPos", "Show activated", "Hide previous"};
    EXPECT_EQ(log.steps, expected);

    log.steps.clear();
    log.currentDoc = log.activated;
    DispatchHFFunction(CMD_SWITCHDOC, &st);
    EXPECT_EQ(log.steps.back(), "Show activated") << "the same document keeps its palettes";
    gLog = nullptr;
}

// ---- transparent commands ----

TEST_F(DispatchTest, EveryTransparentRowReachesItsHandler) {
    // Every identifier in a row's range is tried, and saveDepth has to be back at 0 after each, so
    // that no saved input state is left over from a finished command.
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

// Within a range the kind is the base plus the distance from the first identifier:
// CMD_SETFONTUNIT_POINTS writes 1 and the next identifier 2, while the kerning range starts at 0.
TEST_F(DispatchTest, TransparentSubKinds) {
    struct { short first, last; int offset; short base; } cases[] = {
        {CMD_KERNTEXT_NONE, CMD_KERNTEXT_EVEN, 4, 0}, {CMD_TOGGLETEMPLATE, CMD_TOGGLETEMPLATE_HIDE, 6, 0},
        {CMD_SETDRAWINGUNIT_INCHES, CMD_SETDRAWINGUNIT_FRACTIONS, 4, 1},
        {CMD_SETFONTUNIT_POINTS, CMD_SETFONTUNIT_PICAS, 4, 1},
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
    // A function pointer and a data pointer are set too, so that more of the state than the marker
    // is checked on return.
    gGInfo->live.rubberBand = RubberBand;
    gGInfo->live.rubberData = &depth;
    // Each call is one level: it wipes the live state, marks it with its level and dispatches the
    // same command again until level 7. What it records afterwards is what the dispatcher gave
    // back.
    effect = [](FuncStatus* st) {
        int level = ++depth;
        std::memset(&gGInfo->live, 0, sizeof gGInfo->live);   // as every command does
        gGInfo->live.twoPoint = level;
        if (level < 7) {
            FuncStatus inner{-1, 0, 0, 0};
            DispatchCallable(CMD_REDRAW, &inner);
        }
        seenAfter.push_back(gGInfo->live.twoPoint);
        depthAfter.push_back(gGInfo->saveDepth);
        st->status = -2;
    };
    FuncStatus st{-1, 0, 0, 0};
    DispatchCallable(CMD_REDRAW, &st);

    // Innermost first: levels 7 down to 1 each saw their own state after the deeper command.
    EXPECT_EQ(seenAfter, (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    // Only five states fit in the save array, so the depth stops at 5 for levels 5, 6 and 7 and
    // then falls by one a level. Levels 6 and 7 must still see their own marks above, although the
    // depth did not grow for them.
    EXPECT_EQ(depthAfter, (std::vector<short>{5, 5, 5, 4, 3, 2, 1}));
    EXPECT_EQ(gGInfo->saveDepth, 0);
    EXPECT_EQ(gGInfo->live.twoPoint, 0);
    EXPECT_EQ(gGInfo->live.rubberBand, RubberBand);
    EXPECT_EQ(gGInfo->live.rubberData, &depth);
}

// Starts with the save array already full and a different marker in each entry, so that an
// overwritten or shifted entry would show. The live state goes from 6 to 60 in the handler and has
// to be 6 again.
TEST_F(DispatchTest, DeepNestingLeavesTheFiveSavedStatesAlone) {
    gGInfo->saveDepth = GC_SAVED_STATES;
    for (int i = 0; i < GC_SAVED_STATES; ++i) gGInfo->saved[i].twoPoint = CMD_NEWDOC + i;
    gGInfo->live.twoPoint = 6;
    effect = [](FuncStatus*) { gGInfo->live.twoPoint = 60; };
    FuncStatus st{};
    DispatchCallable(CMD_REDRAW, &st);
    EXPECT_EQ(gGInfo->saveDepth, GC_SAVED_STATES);
    for (int i = 0; i < GC_SAVED_STATES; ++i) EXPECT_EQ(gGInfo->saved[i].twoPoint, CMD_NEWDOC + i);
    EXPECT_EQ(gGInfo->live.twoPoint, 6) << "the fifth level waits on with its own state";
}

}  // namespace
