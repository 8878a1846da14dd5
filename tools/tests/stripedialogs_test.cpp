// The four stripe dialogs driven in-process: what they keep within bounds, what they enable, what OK
// stores, the previews they draw over the selection; and each stripe command through the dispatchers
// with its undo step.
#include "engine/resources/resids.h"
#include "tools/tests/effectsfixture.h"
#include <numbers>

namespace {
using namespace effectstest;

class StripeDialogs : public EffectsDocument {};

// The black runs down the middle of the preview, and across it.
int RunsDown(HWND d) {
    RECT r = ControlRect(d, 1101);
    POINT m = Middle(r);
    return BlackRuns(d, POINT{m.x, r.top + 2}, POINT{m.x, r.bottom - 3});
}
int RunsAcross(HWND d) {
    RECT r = ControlRect(d, 1101);
    POINT m = Middle(r);
    return BlackRuns(d, POINT{r.left + 2, m.y}, POINT{r.right - 3, m.y});
}

TEST_F(StripeDialogs, PlainStripesKeepTheirFieldsWithinBoundsAndStoreTheOrientation) {
    Box(0, 0, 4, 10);  // 10 high
    StripeRecord& r = RecordOf<StripeRecord>(CMD_STRIPE);
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        // Never filled in: five horizontal stripes with gaps of half their width.
        EXPECT_NEAR(Number(d, 100), 5, 1e-9);
        EXPECT_NEAR(Number(d, 101), 10 / 7.0, 1e-3);
        EXPECT_NEAR(Number(d, 105), 10, 1e-9);
        EXPECT_NEAR(Number(d, 106), 4, 1e-9);
        EXPECT_FALSE(Enabled(d, 104));
        EXPECT_NEAR(Number(d, 104), 0, 1e-9);
        Type(d, 100, "0");
        EXPECT_NEAR(Number(d, 100), 1, 1e-9) << "no stripes becomes one";
        // Angled shows 45 degrees; back to horizontal sets 0, and angled again the angle typed.
        Click(d, Middle(ControlRect(d, 1104)));
        EXPECT_TRUE(Enabled(d, 104));
        EXPECT_NEAR(Number(d, 104), 45, 1e-9);
        Type(d, 104, "30");
        Click(d, Middle(ControlRect(d, 1102)));
        EXPECT_NEAR(Number(d, 104), 0, 1e-9);
        Click(d, Middle(ControlRect(d, 1104)));
        EXPECT_NEAR(Number(d, 104), 30, 1e-9);
        Click(d, Middle(ControlRect(d, 1102)));
        // Gaps as a length: 4 stripes across 10 leave room for gaps of (10 - 0.004) / 3 at most.
        Choose(d, 700, 1);
        EXPECT_FALSE(Enabled(d, 102));
        EXPECT_TRUE(Enabled(d, 103));
        Type(d, 100, "4");
        Type(d, 103, "5");
        EXPECT_NEAR(Number(d, 103), 3.332, 1e-9);
        Type(d, 103, "0");
        EXPECT_NEAR(Number(d, 103), 0.001, 1e-9);
        Type(d, 103, "1");
        EXPECT_NEAR(Number(d, 101), 7.0 / 4, 1e-3) << "(10 - 3 gaps of 1) / 4";
        // Vertical stripes across the width.
        Click(d, Middle(ControlRect(d, 1103)));
        EXPECT_NEAR(Number(d, 101), 1.0 / 4, 1e-3);
        Press(d, 400);
        Ok(d);
    });
    ASSERT_EQ(DispatchHDHFunction(CMD_STRIPE), 1);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.gapKind, 2);
    EXPECT_NEAR(r.gapLength, 1, 1e-12);
    EXPECT_NEAR(r.width, 0.25, 1e-12);
    EXPECT_EQ(r.acrossHeight, 0);
    EXPECT_EQ(r.angle, 0);
    EXPECT_EQ(r.keepGaps, 1);

    // Cancel leaves the record as it was.
    const StripeRecord before = r;
    dialogs.Then([](HWND d) {
        Type(d, 100, "9");
        Cancel(d);
    });
    EXPECT_EQ(DispatchHDHFunction(CMD_STRIPE), 0);
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(StripeDialogs, PlainStripesPreviewWhatTheEffectKeepsAndRunThroughTheDispatchers) {
    Box(0, 0, 4, 2);
    db.FreeUndoMemory();
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        Type(d, 100, "3");
        ::UpdateWindow(d);
        EXPECT_EQ(RunsDown(d), 3) << "three black stripes";
        EXPECT_EQ(RunsAcross(d), 1) << "the middle stripe across the whole box";
        Press(d, 400);
        EXPECT_EQ(RunsDown(d), 2) << "the two gaps kept instead";
        Press(d, 400);
        Ok(d);
    });
    EXPECT_EQ(RunCommand(CMD_STRIPE), FS_DONE);
    ASSERT_EQ(Objects().size(), 1u);
    // Three stripes of 2 / 4 with gaps of half that, each 4 long.
    EXPECT_NEAR(Area(Objects()[0]), 3 * 0.5 * 4, 1e-6);
    EXPECT_EQ(db.UndoSteps(), 1u);
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_NEAR(Area(Objects()[0]), 8, 1e-9);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(StripeDialogs, NothingSelectedIsToldAndShowsNoDialog) {
    NVMessageRecorder messages;
    DialogDriver dialogs;
    for (short id : {CMD_STRIPE, CMD_GRADIENTSTRIPE, CMD_RADIENTSTRIPE, CMD_CIRCULARSTRIPE}) {
        EXPECT_EQ(DispatchHDHFunction(id), 0) << id;
    }
    EXPECT_EQ(dialogs.Opened(), 0);
    ASSERT_EQ(messages.Seen.size(), 4u);
    for (const NVMessage& m : messages.Seen) EXPECT_EQ(m.resourceId, IDS_EDIT_SELECT_FIRST);
}

TEST_F(StripeDialogs, GradientStripesMenusMeasureModeAndOffsets) {
    Box(0, 0, 40, 10);  // wider than the preview: all of its height shows
    GradientStripeRecord& r = RecordOf<GradientStripeRecord>(CMD_GRADIENTSTRIPE);
    r.count = 3;
    r.startOffset = 1;
    r.endOffset = 1;
    r.gapKind = 1;
    r.gapLength = 1;
    r.ratio = 0.5;
    r.acrossHeight = 1;
    r.mode = NV_GRADIENT_UP;
    NVMessageRecorder messages;
    DialogDriver dialogs;
    dialogs.ThenShown([&](HWND d) {
        ::UpdateWindow(d);
        // The sizes of the first and last stripe, as the preview laid them out.
        EXPECT_NEAR(Number(d, 106), 8.0 / 3, 1e-3);
        EXPECT_NEAR(Number(d, 107), 4.0 / 3, 1e-3);
        Type(d, 100, "-2");
        EXPECT_NEAR(Number(d, 100), 1, 1e-9);
        Type(d, 100, "3");
        // Offsets as percentages of the height, and back.
        Press(d, 301);
        EXPECT_NEAR(Number(d, 101), 10, 1e-9);
        EXPECT_EQ(Text(d, 201), "%");
        Press(d, 300);
        EXPECT_NEAR(Number(d, 101), 1, 1e-9);
        EXPECT_EQ(Text(d, 201), "in");
        // Vertical stripes change with modes 0 and 1; horizontal and angled ones with 2 and 3.
        ::SendMessageA(d, WM_COMMAND, 12, 0);
        EXPECT_TRUE(Enabled(d, 105));
        EXPECT_NEAR(Number(d, 105), 45, 1e-9);
        ::SendMessageA(d, WM_COMMAND, 11, 0);
        EXPECT_FALSE(Enabled(d, 105));
        EXPECT_NEAR(Number(d, 105), 0, 1e-9);
        ::SendMessageA(d, WM_COMMAND, 14, 0);  // the other way
        // Offsets that leave no room across the width: no stripes shown, and OK is refused with the
        // dialog left open.
        Type(d, 101, "25");
        Type(d, 102, "25");
        const double shown = Number(d, 106);
        Type(d, 102, "26");
        EXPECT_NEAR(Number(d, 106), shown, 1e-9) << "the sizes stay as they were";
        Ok(d);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].number, 41);
        EXPECT_TRUE(::IsWindowVisible(d) || ::IsWindow(d));
        Type(d, 101, "1");
        Type(d, 102, "0.5");
        Ok(d);
    });
    ASSERT_EQ(DispatchHDHFunction(CMD_GRADIENTSTRIPE), 1);
    EXPECT_EQ(r.acrossHeight, 0);
    EXPECT_NEAR(r.angle, std::numbers::pi / 2, 1e-12) << "vertical stripes keep a quarter turn";
    EXPECT_EQ(r.mode, NV_GRADIENT_VERTICAL_BACK);
    EXPECT_NEAR(r.startOffset, 1, 1e-12);
    EXPECT_NEAR(r.endOffset, 0.5, 1e-12);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(StripeDialogs, GradientStripesFromTheRecordThroughTheDispatchers) {
    Box(0, 0, 40, 10);
    db.FreeUndoMemory();
    GradientStripeRecord& r = RecordOf<GradientStripeRecord>(CMD_GRADIENTSTRIPE);
    r.count = 3, r.startOffset = r.endOffset = 1, r.gapKind = 1, r.gapLength = 1, r.ratio = 1, r.acrossHeight = 1;
    r.mode = NV_GRADIENT_UP;
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        ::UpdateWindow(d);
        EXPECT_EQ(RunsDown(d), 3);
        Press(d, 400);
        EXPECT_EQ(RunsDown(d), 2) << "the gaps kept";
        Press(d, 400);
        Ok(d);
    });
    EXPECT_EQ(RunCommand(CMD_GRADIENTSTRIPE), FS_DONE);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_NEAR(Area(Objects()[0]), 320, 1e-6) << "gaps 3-4 and 6-7 taken away";
    EXPECT_EQ(db.UndoSteps(), 1u);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(StripeDialogs, RadiantStripesBoundsSliderCentreAndPreview) {
    Box(0, 0, 4, 4);
    db.FreeUndoMemory();
    RadientStripeRecord& r = RecordOf<RadientStripeRecord>(CMD_RADIENTSTRIPE);
    r.count = 4, r.percent = 50, r.cx = 9, r.cy = 9;
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        EXPECT_NEAR(Number(d, 100), 2, 1e-9) << "the centre starts at the selection's";
        EXPECT_NEAR(Number(d, 101), 2, 1e-9);
        ::UpdateWindow(d);
        // Four wedges of 45 degrees from the right, counter-clockwise: at 22.5 degrees black, at 67.5 not.
        RECT p = ControlRect(d, 1101);
        POINT m = Middle(p);
        int reach = (p.bottom - p.top) / 3;
        auto at = [&](double deg) {
            double a = deg * std::numbers::pi / 180;
            return Pixel(d, m.x + static_cast<int>(reach * std::cos(a)), m.y - static_cast<int>(reach * std::sin(a)));
        };
        EXPECT_EQ(at(22.5), RGB(0, 0, 0));
        EXPECT_NE(at(67.5), RGB(0, 0, 0));
        EXPECT_EQ(at(112.5), RGB(0, 0, 0));
        // Percentages are held to 0 to 100; the slider writes its place into the field.
        Type(d, 103, "-5");
        EXPECT_NEAR(Number(d, 103), 0, 1e-9);
        Type(d, 103, "150");
        EXPECT_NEAR(Number(d, 103), 100, 1e-9);
        Scroll(d, 802, SB_LEFT);
        Scroll(d, 802, SB_LINERIGHT);
        EXPECT_NEAR(Number(d, 103), 1, 1e-9);
        Type(d, 103, "12.9");
        Type(d, 102, "0");
        EXPECT_NEAR(Number(d, 102), 1, 1e-9);
        Type(d, 102, "6");
        // Dragging in the preview moves the centre with the mouse: right and up.
        ::PostMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(m.x + 10, m.y - 10));
        ::PostMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(m.x + 10, m.y - 10));
        ::SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m.x, m.y));
        EXPECT_GT(Number(d, 100), 2.05);
        EXPECT_GT(Number(d, 101), 2.05);
        EXPECT_NEAR(Number(d, 100) - 2, Number(d, 101) - 2, 1e-3);
        Type(d, 100, "2");
        Type(d, 101, "2");
        Ok(d);
    });
    EXPECT_EQ(RunCommand(CMD_RADIENTSTRIPE), FS_DONE);
    EXPECT_EQ(r.percent, 12) << "12.9 kept as a whole percentage";
    EXPECT_EQ(r.count, 6);
    EXPECT_NEAR(r.cx, 2, 1e-12);
    ASSERT_EQ(Objects().size(), 1u);
    // 7.2-degree wedges from the centre of the 4 by 4 box: those at 0 and 180 degrees reach its sides,
    // those at 60, 120, 240 and 300 its top and bottom.
    auto cot = [](double deg) { return 1 / std::tan(deg * std::numbers::pi / 180); };
    double wedges = 2 * (2 * std::tan(7.2 * std::numbers::pi / 180) + 2 * (cot(60) - cot(67.2)) +
                         2 * (cot(52.8) - cot(60)));
    EXPECT_NEAR(Area(Objects()[0]), wedges, 1e-6);
    EXPECT_EQ(db.UndoSteps(), 1u);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(StripeDialogs, CircularStripesBoundsStyleMeasureAndPreview) {
    Box(-2, -2, 2, 2);
    db.FreeUndoMemory();
    CircularStripeRecord& r = RecordOf<CircularStripeRecord>(CMD_CIRCULARSTRIPE);
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        // Never filled in: five rings out to the edge, half of it gaps.
        EXPECT_NEAR(Number(d, 102), 5, 1e-9);
        EXPECT_NEAR(Number(d, 106), std::sqrt(8.0), 1e-3) << "the end at the largest radius";
        Type(d, 102, "2");
        Type(d, 106, "2");
        ::UpdateWindow(d);
        // Two rings from 0 to 2 with the gap from 0.5 to 1.5: black, white, black from the middle out.
        // The frame fits the square selection: its edge lies half the frame's height out.
        RECT p = ControlRect(d, 1101);
        POINT m = Middle(p), edge{m.x + (p.bottom - p.top) / 2 - 3, m.y};
        EXPECT_EQ(BlackRuns(d, m, edge), 2);
        Press(d, 400);
        EXPECT_EQ(BlackRuns(d, m, edge), 1) << "the gap kept";
        Press(d, 400);
        Type(d, 103, "-0.25");
        EXPECT_NEAR(Number(d, 103), 0.25, 1e-9);
        Type(d, 104, "150");
        EXPECT_NEAR(Number(d, 104), 100, 1e-9);
        Type(d, 105, "-3");
        EXPECT_NEAR(Number(d, 105), 0, 1e-9);
        Type(d, 105, "33.7");
        Type(d, 104, "0");
        Type(d, 103, "0");
        // Radii as percentages of the largest radius (2.83).
        Press(d, 301);
        EXPECT_EQ(Text(d, 206), "%");
        EXPECT_NEAR(Number(d, 106), 100 * 2 / std::sqrt(8.0), 1e-2);
        Type(d, 106, "150");
        EXPECT_NEAR(Number(d, 106), 100, 1e-9) << "no further than the largest radius";
        // The other ring style.
        Click(d, Middle(ControlRect(d, 1102)));
        Ok(d);
    });
    EXPECT_EQ(RunCommand(CMD_CIRCULARSTRIPE), FS_DONE);
    EXPECT_EQ(r.gapShare, 33);
    EXPECT_EQ(r.measureMode, 1);
    EXPECT_NEAR(r.endRadius, 100, 1e-9) << "kept as the percentage shown";
    EXPECT_EQ(r.style, 1);
    EXPECT_NEAR(r.cx, 0, 1e-12);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_LT(Area(Objects()[0]), 16);
    EXPECT_EQ(db.UndoSteps(), 1u);
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_NEAR(Area(Objects()[0]), 16, 1e-9);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

}  // namespace
