// Nesting: the rules of the target box (shape codes, the clearance's range, handle drags, hits and the
// rubber-band events) as tables, and the command run through the dispatcher with its dialog answered
// and the target box given by scripted points: accept, cancel, failure, resizing and undo.
#include "engine/common/records.h"
#include "engine/resources/cmdids.h"
#include "output/nesting.h"
#include "output/targetbox.h"
#include "tools/tests/shadowfixture.h"
#include <cmath>
#include <limits>

namespace {

using shapetest::DialogDriver;

TEST(NestingRules, ShapeCodeFromTheBoxProportions) {
    struct Case {
        double w, h;
        short code;
    } cases[] = {
        {16, 10, 2},  // 1.6 times is not yet wide
        {17, 10, 3}, {10, 17, 1}, {20, 10, 3}, {10, 20, 1}, {10, 10, 2}, {10, 16, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(NestShapeCode(c.w, c.h), c.code) << c.w << " x " << c.h;
}

TEST(NestingRules, ClearanceKeptWithinHalfTheSmallerSide) {
    struct Case {
        double clearance, side, kept;
    } cases[] = {
        {-0.5, 2, 0}, {0, 2, 0}, {0.4, 2, 0.4}, {1, 2, 1}, {1.5, 2, 1},
        {0.3, -1, 0},  // no selection extent
        {std::numeric_limits<double>::quiet_NaN(), 2, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClampClearance(c.clearance, c.side), c.kept) << c.clearance;
}

TEST(NestingRules, DraggingAHandleKeepsTheBoxNormalised) {
    // The box (1, 1)-(3, 2); each drag with the anchor the hit test gives.
    struct Case {
        short code;
        double cx, cy, ax, ay;
        double box[4];
    } cases[] = {
        {TB_CORNER_11, 0, 0, 3, 2, {0, 0, 3, 2}},
        {TB_CORNER_11, 4, 5, 3, 2, {3, 2, 4, 5}},  // past the opposite corner: flipped
        {TB_CORNER_12, 0, 3, 3, 1, {0, 1, 3, 3}},
        {TB_CORNER_22, 0.5, 0.5, 1, 1, {0.5, 0.5, 1, 1}},
        {TB_CORNER_21, 4, 0, 1, 2, {1, 0, 4, 2}},
        {TB_SIDE_X1, 5, 9, 3, 2, {3, 1, 5, 2}},  // a side moves its own direction only
        {TB_SIDE_X2, 2, 9, 1, 1, {1, 1, 2, 2}},
        {TB_SIDE_Y2, 9, 0, 1, 1, {1, 0, 3, 1}},
        {TB_SIDE_Y1, 9, 0.5, 3, 2, {1, 0.5, 3, 2}},
        {TB_INSIDE, 9, 9, 9, 9, {1, 1, 3, 2}},
    };
    for (const Case& c : cases) {
        double p1[2] = {1, 1}, p2[2] = {3, 2};
        const double anchor[2] = {c.ax, c.ay};
        DragTargetBox(c.code, c.cx, c.cy, anchor, p1, p2);
        EXPECT_DOUBLE_EQ(p1[0], c.box[0]) << c.code << " to " << c.cx << "," << c.cy;
        EXPECT_DOUBLE_EQ(p1[1], c.box[1]) << c.code;
        EXPECT_DOUBLE_EQ(p2[0], c.box[2]) << c.code;
        EXPECT_DOUBLE_EQ(p2[1], c.box[3]) << c.code;
    }
}

TEST(NestingRules, RubberBandPhaseOfEachEvent) {
    struct Case {
        short s, e;
        NVBandPhase phase;
    } cases[] = {
        {1, 0, BAND_START}, {0, 1, BAND_START}, {1, 5, BAND_END}, {0, 4, BAND_END}, {0, 2, BAND_MOVE},
        {1, 3, BAND_MOVE},  {0, 0, BAND_NONE},  {1, 1, BAND_NONE}, {1, 4, BAND_NONE}, {0, 5, BAND_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(TargetBandPhase(c.s, c.e), c.phase) << c.s << "," << c.e;
}

class Nesting : public shadowtest::ShadowDocument {
protected:
    void SetUp() override {
        ShadowDocument::SetUp();
        a = Square(0.2, 0.2, 0.5);
        b = Square(1.5, 1.0, 0.5);
        c = Square(2.5, 0.3, 0.5);
        Select({a, b, c});
    }
    NestingRecord& Record() { return RecordOf<NestingRecord>(CMD_NESTING); }
    // The dialog answered with the box size and clearance typed (null: left as it is) and OK.
    std::function<void(HWND)> Answer(const char* w, const char* h, const char* clearance) {
        return [=](HWND d) {
            if (w) shapetest::Type(d, 100, w);
            if (h) shapetest::Type(d, 101, h);
            if (clearance) shapetest::Type(d, 102, clearance);
            shapetest::Ok(d);
        };
    }
    NVExtent At(int32_t e) const { return db.EntityExtent(e); }
    void ExpectInside(const NVExtent& box, std::initializer_list<int32_t> objects, double clearance) {
        std::vector<NVExtent> placed;
        for (int32_t e : objects) {
            NVExtent x = At(e);
            EXPECT_GE(x.xmin, box.xmin - 1e-9);
            EXPECT_GE(x.ymin, box.ymin - 1e-9);
            EXPECT_LE(x.xmax, box.xmax + 1e-9);
            EXPECT_LE(x.ymax, box.ymax + 1e-9);
            for (const NVExtent& p : placed) {
                bool apart = x.xmin >= p.xmax + clearance - 1e-9 || p.xmin >= x.xmax + clearance - 1e-9 ||
                             x.ymin >= p.ymax + clearance - 1e-9 || p.ymin >= x.ymax + clearance - 1e-9;
                EXPECT_TRUE(apart);
            }
            placed.push_back(x);
        }
    }
    int32_t a = 0, b = 0, c = 0;
    DialogDriver dialogs;
    NVMessageRecorder messages;
};

TEST_F(Nesting, AcceptedBoxTakesTheObjectsInOneUndoStep) {
    const NVExtent before[3] = {At(a), At(b), At(c)};
    double startWidth = 0, startHeight = 0;
    dialogs.Then([&](HWND d) {
        startWidth = shapetest::Number(d, 100);
        startHeight = shapetest::Number(d, 101);
        Answer("1.2", "1.2", "0.1")(d);
    });
    input.Click(1.0, 1.5).Accept();
    const size_t steps = db.UndoSteps();
    env.snapOn = 1;
    EXPECT_EQ(Run(CMD_NESTING), FS_DONE);
    EXPECT_TRUE(NVIsSnapActive());  // the box's waits do not snap; the drawing snaps again after
    // The dialog starts from the selection's size.
    EXPECT_NEAR(startWidth, 2.8, 1e-3);
    EXPECT_NEAR(startHeight, 1.3, 1e-3);
    ExpectInside(NVExtent{1.0, 1.5, 2.2, 2.7}, {a, b, c}, 0.1);
    EXPECT_EQ(GetSelectCount(), 0u);
    EXPECT_EQ(db.UndoSteps(), steps + 1);
    EXPECT_EQ(db.MarkDepth(), 0);
    EXPECT_EQ(GetWaitCursorDepth(), 0);
    EXPECT_TRUE(messages.Seen.empty());
    EXPECT_DOUBLE_EQ(Record().width, 1.2);
    EXPECT_DOUBLE_EQ(Record().clearance, 0.1);
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_EQ(At(a).xmin, before[0].xmin);
    EXPECT_EQ(At(b).ymin, before[1].ymin);
    EXPECT_EQ(At(c).xmax, before[2].xmax);
}

TEST_F(Nesting, CancelledDialogOrBoxChangesNothing) {
    const NVExtent before = At(b);
    const size_t steps = db.UndoSteps();
    dialogs.Then(shapetest::Cancel);
    EXPECT_EQ(Run(CMD_NESTING), FS_DONE);
    EXPECT_TRUE(input.Empty());

    // Esc while the box is being sized: the preview moved nothing and leaves nothing behind.
    dialogs.Then(Answer("3", "3", "0.1"));
    input.Click(0.5, 0.5).Cancel();
    EXPECT_EQ(Run(CMD_NESTING), FS_CANCELLED);
    EXPECT_TRUE(NE_PreviewList().empty());
    EXPECT_EQ(At(b).xmin, before.xmin);
    EXPECT_EQ(db.UndoSteps(), steps);
    EXPECT_EQ(GetWaitCursorDepth(), 0);
    EXPECT_TRUE(messages.Seen.empty());
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(Nesting, ABoxTooSmallMovesNothingAndSaysSo) {
    const NVExtent before = At(a);
    const size_t steps = db.UndoSteps();
    dialogs.Then(Answer("0.6", "0.6", "0"));
    input.Click(1.0, 1.0).Accept();
    EXPECT_EQ(Run(CMD_NESTING), FS_CANCELLED);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].function, "ShowStatusMsg");
    EXPECT_EQ(messages.Seen[0].number, NE_ERR_NOFIT);
    EXPECT_EQ(At(a).xmin, before.xmin);
    EXPECT_EQ(db.UndoSteps(), steps);
    EXPECT_EQ(db.MarkDepth(), 0);
    EXPECT_EQ(GetWaitCursorDepth(), 0);
}

TEST_F(Nesting, DraggingAHandleSizesTheBoxAndAMissChangesNothing) {
    dialogs.Then(Answer("0.6", "0.6", "0.05"));
    // Placed at (1, 1); a click far away hits nothing; the (x2, y2) corner dragged onto the box's left
    // side leaves it flat and is ignored; then dragged to (3.5, 2.9).
    input.Click(1.0, 1.0).Click(0.05, 2.95).Click(1.6, 1.6).Click(1.0, 2.0).Click(1.6, 1.6).Click(3.5, 2.9).Accept();
    EXPECT_EQ(Run(CMD_NESTING), FS_DONE);
    EXPECT_TRUE(input.Empty());
    ExpectInside(NVExtent{1.0, 1.0, 3.5, 2.9}, {a, b, c}, 0.05);
}

TEST_F(Nesting, AResizedBoxFillsByItsNewShape) {
    // Wide from the dialog (3 by 1.2), then tall (1.2 by 2.4): a tall box fills row by row, so two
    // squares stand side by side at its foot (a wide one would have stacked them in one column).
    dialogs.Then(Answer("3", "1.2", "0.1"));
    input.Click(0.5, 0.5).Click(3.5, 1.7).Click(1.7, 2.9).Accept();
    EXPECT_EQ(Run(CMD_NESTING), FS_DONE);
    ExpectInside(NVExtent{0.5, 0.5, 1.7, 2.9}, {a, b, c}, 0.1);
    int atFoot = 0;
    for (int32_t e : {a, b, c})
        if (std::fabs(At(e).ymin - 0.5) < 1e-6) ++atFoot;
    EXPECT_EQ(atFoot, 2);
}

TEST_F(Nesting, MarkedTextsAreLeftOut) {
    int32_t text = StoreText("NO", 0.5, 2.0);
    db.SetFlags2Bits(text, kFlag2Marked, true);
    db.FreeUndoMemory();
    const NVExtent before = At(text);
    Select({text, a});
    dialogs.Then(Answer("3", "2", "0"));
    input.Click(0.5, 0.5).Accept();
    EXPECT_EQ(Run(CMD_NESTING), FS_DONE);
    ASSERT_FALSE(messages.Seen.empty());
    EXPECT_EQ(messages.Seen[0].number, 39);
    EXPECT_EQ(At(text).xmin, before.xmin);
    ExpectInside(NVExtent{0.5, 0.5, 3.5, 2.5}, {a}, 0);

    // Nothing left after the texts: the command ends there.
    messages.Seen.clear();
    Select({text});
    EXPECT_EQ(Run(CMD_NESTING), FS_CANCELLED);
    EXPECT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(dialogs.Opened(), 1);
}

TEST_F(Nesting, DialogKeepsTheClearanceInRangeAndShowsTheOptionsInverted) {
    Record().regionOption = 0;
    Record().hiddenOption = 7;
    // Half the selection's smaller side (1.3) is 0.65.
    double shown = 0;
    bool hiddenVisible = true, outlinesChecked = false;
    dialogs.Then([&](HWND d) {
        // A box without width is refused and the dialog stays.
        shapetest::Type(d, 100, "0");
        shapetest::Ok(d);
        EXPECT_TRUE(::IsWindow(d));
        shapetest::Type(d, 100, "2");
        hiddenVisible = ::IsWindowVisible(::GetDlgItem(d, 400)) != FALSE;
        outlinesChecked = shapetest::Checked(d, 401);
        shapetest::Type(d, 102, "2");
        shown = shapetest::Number(d, 102);
        shapetest::Press(d, 401);
        shapetest::Ok(d);
    });
    input.Cancel();
    Run(CMD_NESTING);
    EXPECT_NEAR(shown, 0.65, 1e-3);
    EXPECT_FALSE(hiddenVisible);
    EXPECT_TRUE(outlinesChecked);
    EXPECT_EQ(Record().regionOption, 1);
    EXPECT_EQ(Record().hiddenOption, 1);  // through the hidden check box: still set
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, NV_MSG_INVALID_SIZE);
}

TEST_F(Nesting, HandlesAreHitCornersFirstThenSidesThenInside) {
    // The box (1, 1)-(3, 2) stands at pixels x 100 to 300, y 200 (y1) to 100 (y2).
    const double p1[2] = {1, 1}, p2[2] = {3, 2};
    struct Case {
        int px, py;
        short code;
        double ax, ay;
    } cases[] = {
        {100, 200, TB_CORNER_11, 3, 2}, {103, 97, TB_CORNER_12, 3, 1}, {300, 100, TB_CORNER_22, 1, 1},
        {304, 204, TB_CORNER_21, 1, 2}, {100, 150, TB_SIDE_X1, 3, 2},  {302, 150, TB_SIDE_X2, 1, 1},
        {200, 100, TB_SIDE_Y2, 1, 1},   {200, 203, TB_SIDE_Y1, 3, 2},  {150, 130, TB_INSIDE, 1.5, 1.7},
        {97, 130, TB_INSIDE, 0.97, 1.7},  // the inside reaches 4 pixels beyond the frame
        {95, 130, 0, 0, 0},
    };
    for (const Case& k : cases) {
        double anchor[2] = {0, 0};
        short code = 0;
        int hit = HitTargetBox(p1, p2, POINT{k.px, k.py}, anchor, &code);
        EXPECT_EQ(hit ? code : 0, k.code) << k.px << "," << k.py;
        if (!hit) continue;
        EXPECT_NEAR(anchor[0], k.ax, 1e-9) << k.px << "," << k.py;
        EXPECT_NEAR(anchor[1], k.ay, 1e-9) << k.px << "," << k.py;
    }
    // A box a few pixels across: its corner wins over the sides that lie as near.
    const double q2[2] = {1.06, 1.06};
    double anchor[2];
    short code = 0;
    ASSERT_TRUE(HitTargetBox(p1, q2, POINT{102, 197}, anchor, &code));
    EXPECT_EQ(code, TB_CORNER_11);
}

TEST_F(Nesting, PreviewImageShowsTheObjectsWhereTheyWouldGoAndMovesNothing) {
    shapetest::TestImage image(400, 300);
    ::PatBlt(image.dc, 0, 0, 400, 300, WHITENESS);
    HDC view = env.viewDC;
    env.viewDC = image.dc;
    env.offscreenDC = image.dc;
    NVNestRegion* list = nullptr;
    NVNestRegion* target = nullptr;
    ASSERT_GT(BO_SelectStack2CompReglist(0, &list, 2), 0);
    // Built again, the list is replaced, not extended.
    ASSERT_GT(BO_SelectStack2CompReglist(0, &list, 2), 0);
    int regions = 0;
    for (NVNestRegion* r = list; r; r = r->next) ++regions;
    EXPECT_EQ(regions, 3);
    ASSERT_GT(NE_GenGroupReglistBBox(0, 1, 1, &list), 0);
    ASSERT_GT(BO_CreateReg(0, 0, 0, &target), 0);
    target->box = NVExtent{1, 1, 3.5, 2.5};
    ListInsertHead(target, &list);
    NVPoint x, y;
    short fit = 0;
    const size_t steps = db.UndoSteps();
    ASSERT_GT(NE_Nestdoall(NV_NEST_FILL_WIDE, 0.1, &list, kHeadNestPreview, &x, &y, 1, &fit), 0);
    EXPECT_EQ(fit, 1);
    ASSERT_EQ(NE_PreviewList().size(), 3u);
    BuildNestPreview(TargetBoxState{1, 1, 3.5, 2.5, 1, 0, 0}, 1);
    ShowNestPreview();
    ReleaseNestPreview();
    env.viewDC = view;
    env.offscreenDC = nullptr;
    auto black = [&](double px, double py) {
        POINT p;
        draw.DrawingToScreen(px, py, &p);
        return (::GetPixel(image.dc, p.x, p.y) & 0xFFFFFF) == 0;
    };
    for (const NVNestPreviewItem& item : NE_PreviewList()) {
        NVExtent e = At(item.entity);
        EXPECT_TRUE(black((e.xmin + e.xmax) / 2 + item.dx, (e.ymin + e.ymax) / 2 + item.dy));
    }
    // The square at (0.2, 0.2) is outside the box and the image: nothing drawn there, nothing moved.
    EXPECT_FALSE(black(0.45, 0.45));
    EXPECT_EQ(At(a).xmin, 0.2);
    EXPECT_EQ(db.UndoSteps(), steps);
    NE_CleanPreview();
    BO_FreeREGLISTall(&list);
    EXPECT_EQ(list, nullptr);
}

// The view while the box waits, looked at by a command chosen during the wait.
struct ViewProbe {
    static inline HDC View = nullptr;
    static inline POINT At{};
    static inline int Looks = 0;
    static inline bool Black = false;
    static int Look(short, FuncStatus*) {
        ++Looks;
        Black = (::GetPixel(View, At.x, At.y) & 0xFFFFFF) == 0;
        return 0;
    }
};

TEST_F(Nesting, CancelledBoxTakesItsPreviewOffTheView) {
    shapetest::TestImage view(400, 300);
    HDC windowDC = env.viewDC;
    env.viewDC = view.dc;
    ASSERT_EQ(CreateOffScreenBitmap(), 1);
    NVRegenView();
    // The first square goes to the box's lower left corner, (1, 1.5).
    POINT p{};
    draw.DrawingToScreen(1.25, 1.75, &p);
    ASSERT_NE(::GetPixel(view.dc, p.x, p.y) & 0xFFFFFF, 0u);
    ViewProbe::View = view.dc;
    ViewProbe::At = p;
    NVDispatchCallableProc callable = NVGetDispatchCallableCB();
    NVLinkCallBack(NVGetDispatchHDHCB(), &ViewProbe::Look, NVGetRedundantPointRemover());
    dialogs.Then(Answer("1.2", "1.2", "0.1"));
    input.Click(1.0, 1.5).Command(CMD_TOGGLEGRID).Cancel();
    EXPECT_EQ(Run(CMD_NESTING), FS_CANCELLED);
    NVLinkCallBack(NVGetDispatchHDHCB(), callable, NVGetRedundantPointRemover());
    EXPECT_EQ(ViewProbe::Looks, 1);
    EXPECT_TRUE(ViewProbe::Black);  // the preview showed there ...
    EXPECT_NE(::GetPixel(view.dc, p.x, p.y) & 0xFFFFFF, 0u);  // ... and went with the box
    EXPECT_EQ(At(a).xmin, 0.2);
    DisposeOffScreenBitmap();
    env.viewDC = windowDC;
}

TEST_F(Nesting, AStoredClearanceOutOfRangeIsKeptInRange) {
    Record().clearance = 40;
    dialogs.Then(Answer("3", "2.8", nullptr));
    input.Click(0.3, 0.1).Accept();
    EXPECT_EQ(Run(CMD_NESTING), FS_DONE);
    EXPECT_NEAR(Record().clearance, 0.65, 1e-9);
    ExpectInside(NVExtent{0.3, 0.1, 3.3, 2.9}, {a, b, c}, 0.65);
}

}  // namespace
