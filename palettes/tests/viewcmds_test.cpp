// The view commands change the drawing screen, save the view before into the previous screen, and
// give up without a change when the user picks another command instead of a point.
#include "commands/handlers.h"
#include "palettes/toolpalette.h"
#include "palettes/viewcmds.h"
#include "palettes/tests/viewfixture.h"
#include "tests/support/dialoguser.h"
#include <functional>
#include <string>

namespace {

using viewtest::gRedraws;

class ViewCommands : public viewtest::ViewDocument {
protected:
    // Runs a command on a script of input; the status it leaves.
    short Run(int (*command)(FuncStatus*, void*), NVInputScript script) {
        NVInstallInputScript(&script);
        fs = FuncStatus{-3, 0, 0, 0};
        command(&fs, nullptr);
        NVInstallInputScript(nullptr);
        return fs.status;
    }
    void ExpectView(double cx, double cy, double scale) {
        EXPECT_NEAR(CentreX(), cx, 1e-9);
        EXPECT_NEAR(CentreY(), cy, 1e-9);
        EXPECT_NEAR(draw.scale, scale, 1e-9);
    }
};

TEST_F(ViewCommands, PanMovesTheGrabbedPointToWhereItIsDropped) {
    const ScreenInfo before = draw;
    ASSERT_EQ(Run(HF_Pan, NVInputScript().Click(1.0, 1.0).Click(2.0, 1.5)), FS_DONE);
    ExpectView(2.1 - 1.0, 1.4 - 0.5, 100.0);
    EXPECT_TRUE(IsSameScreen(prev, before)) << "the view before is the previous view";
}

TEST_F(ViewCommands, PanGivesUpWithoutAChangeWhenAnotherCommandIsChosen) {
    draw.x1 = 5.0;
    RECT r{0, 0, kClientW, kClientH};
    draw.UpdateDrawingInfo(r);
    const ScreenInfo before = draw, previous = prev;
    EXPECT_EQ(Run(HF_Pan, NVInputScript().Click(1.0, 1.0).Command(CMD_DRAWOVAL)), CMD_DRAWOVAL);
    EXPECT_TRUE(IsSameScreen(draw, before));
    EXPECT_TRUE(IsSameScreen(prev, previous));
    EXPECT_EQ(Run(HF_Pan, NVInputScript().Cancel()), FS_CANCELLED);
    EXPECT_TRUE(IsSameScreen(draw, before));
}

TEST_F(ViewCommands, ZoomByTheKindOfClick) {
    struct Case {
        const char* name;
        NVInputScript script;
        double cx, cy, scale;
    };
    // The view is 420 x 320 pixels; a box or the page is fitted with 6 % free on every side.
    const double boxScale = std::min(420 * 0.88 / 2.0, 320 * 0.88 / 1.0);
    const double pageScale = std::min(420 * 0.88 / 11.0, 320 * 0.88 / 8.5);
    std::vector<Case> cases = {
        {"click zooms in there", NVInputScript().Click(1.0, 1.0), 1.0, 1.0, 200.0},
        {"Alt-click zooms out", NVInputScript().Click(1.0, 1.0, NV_KEY_ALT), 1.0, 1.0, 50.0},
        {"a box is fitted", NVInputScript().Drag(1.0, 1.0).Click(3.0, 2.0), 2.0, 1.5, boxScale},
        {"Alt-drag zooms out", NVInputScript().Drag(1.0, 1.0, NV_KEY_ALT), 1.0, 1.0, 50.0},
        {"double click zooms to everything", NVInputScript().DoubleClick(1.0, 1.0), 5.5, 4.25, pageScale},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitScreenInfo(&prev);
        draw.scale = 100.0;
        draw.x1 = 0.0;
        draw.y1 = 3.0;
        RECT r{0, 0, kClientW, kClientH};
        draw.UpdateDrawingInfo(r);
        const ScreenInfo before = draw;
        SetGridSnapTempFlag(0, 0);
        ASSERT_EQ(Run(HF_Zoom, c.script), FS_DONE);
        ExpectView(c.cx, c.cy, c.scale);
        EXPECT_TRUE(IsSameScreen(prev, before));
        int override = -1, value = -1;
        GetGridSnapTempFlag(&override, &value);
        EXPECT_EQ(override, 0) << "snapping is given back after the wait";
    }
}

TEST_F(ViewCommands, AFlatZoomBoxKeepsTheViewButStillSavesIt) {
    InitScreenInfo(&prev);
    const ScreenInfo before = draw;
    ASSERT_EQ(Run(HF_Zoom, NVInputScript().Drag(1.0, 1.0).Click(1.0, 2.0)), FS_DONE);
    EXPECT_TRUE(IsSameScreen(draw, before));
    EXPECT_TRUE(IsSameScreen(prev, before));
    const ScreenInfo previous = prev;
    EXPECT_EQ(Run(HF_Zoom, NVInputScript().Drag(1.0, 1.0).Command(CMD_DRAWOVAL)), CMD_DRAWOVAL) << "gave up at the corner";
    EXPECT_TRUE(IsSameScreen(prev, previous));
}

TEST_F(ViewCommands, ZoomInAndOutKeepTheCentre) {
    const double cx = CentreX(), cy = CentreY();
    ASSERT_EQ(Run(HF_ZoomIn, NVInputScript()), FS_DONE);
    ExpectView(cx, cy, 200.0);
    EXPECT_DOUBLE_EQ(prev.scale, 100.0);
    ASSERT_EQ(Run(HF_ZoomOut, NVInputScript()), FS_DONE);
    ASSERT_EQ(Run(HF_ZoomOut, NVInputScript()), FS_DONE);
    ExpectView(cx, cy, 50.0);
    EXPECT_DOUBLE_EQ(prev.scale, 100.0);
}

TEST_F(ViewCommands, PreviousViewSwapsTheViewsButKeepsTheDocumentsSettings) {
    const ScreenInfo first = draw;
    Run(HF_ZoomIn, NVInputScript());
    const ScreenInfo second = draw;
    // Settings made since belong to the document, not to a view.
    draw.drawingUnit = NV_UNIT_MILLIMETRE;
    draw.SetUnitConvertFactor();
    draw.rulerOriginX = 1.5;

    gRedraws = 0;
    ASSERT_EQ(Run(HF_PrevScreen, NVInputScript()), FS_DONE);
    EXPECT_TRUE(IsSameScreen(draw, first));
    EXPECT_GT(gRedraws, 0);
    EXPECT_EQ(draw.drawingUnit, NV_UNIT_MILLIMETRE);
    EXPECT_DOUBLE_EQ(draw.unitFactor, 25.4);
    EXPECT_DOUBLE_EQ(draw.rulerOriginX, 1.5);
    Run(HF_PrevScreen, NVInputScript());
    EXPECT_TRUE(IsSameScreen(draw, second)) << "twice returns to where it was";
    EXPECT_EQ(draw.drawingUnit, NV_UNIT_MILLIMETRE);

    SavePrevScreen();
    gRedraws = 0;
    Run(HF_PrevScreen, NVInputScript());
    EXPECT_EQ(gRedraws, 0) << "the same view is not drawn again";
}

TEST_F(ViewCommands, ZoomAllFitsTheDrawingTheSelectionOrThePage) {
    const int32_t small = Oval(2.0, 2.0, 0.5, 0.25);
    Oval(8.0, 6.0, 1.0, 1.0);
    const double pageScale = std::min(420 * 0.88 / 11.0, 320 * 0.88 / 8.5);

    // Nothing selected: the page.
    ASSERT_EQ(Run(HF_ZoomAll, NVInputScript()), FS_DONE);
    ExpectView(5.5, 4.25, pageScale);
    // Already on the page: drawn again all the same.
    gRedraws = 0;
    Run(HF_ZoomAll, NVInputScript());
    ExpectView(5.5, 4.25, pageScale);
    EXPECT_GE(gRedraws, 1);

    // The selection.
    ASSERT_EQ(InsertSelectStack(small), 0);
    env.selectionCount = 1;
    Run(HF_ZoomAll, NVInputScript());
    ExpectView(2.0, 2.0, std::min(420 * 0.88 / 1.0, 320 * 0.88 / 0.5));

    // With the dialog request: the whole drawing, whatever is selected.
    NVInstallInputScript(nullptr);
    fs = FuncStatus{-3, FS_FLAG_DIALOG, 0, 0};
    HF_ZoomAll(&fs, nullptr);
    EXPECT_EQ(fs.status, FS_DONE);
    ExpectView(5.25, 4.375, std::min(420 * 0.88 / 7.5, 320 * 0.88 / 5.25));
}

TEST_F(ViewCommands, ActualSizeDoesNothingAndRedrawRedraws) {
    const ScreenInfo before = draw;
    EXPECT_EQ(Run(HF_ZoomActual, NVInputScript()), FS_CANCELLED);
    EXPECT_TRUE(IsSameScreen(draw, before));
    gRedraws = 0;
    EXPECT_EQ(Run(HF_Redraw, NVInputScript()), FS_DONE);
    EXPECT_EQ(gRedraws, 1);
}

TEST_F(ViewCommands, MeasureShowsTheDistanceOrTheLocationFromTheRulerOrigin) {
    draw.rulerOriginX = 1.0;
    draw.rulerOriginY = 1.0;
    std::vector<std::string> measured, located;
    nvtest::DialogUser user;
    user.Then("Measure", [&](HWND d) {
            for (int id : {100, 101, 102, 103, 104, 105, 106, 107}) measured.push_back(nvtest::Text(d, id));
            nvtest::Press(d, IDOK);
        })
        .Then("Location", [&](HWND d) {
            for (int id : {100, 101}) located.push_back(nvtest::Text(d, id));
            nvtest::Press(d, IDOK);
        });
    EXPECT_EQ(Run(HF_Measure, NVInputScript().Click(1.0, 1.0).Click(4.0, 5.0)), FS_DONE);
    EXPECT_EQ(measured, (std::vector<std::string>{"0", "0", "3", "4", "3", "4", "5", "53.13"}));
    EXPECT_EQ(Run(HF_Measure, NVInputScript().Click(2.5, 3.0).Click(2.5, 3.0)), FS_DONE);
    EXPECT_EQ(located, (std::vector<std::string>{"1.5", "2"}));
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(GetCommandTextNumber(), 30);

    EXPECT_EQ(Run(HF_Measure, NVInputScript().Click(1.0, 1.0).Command(CMD_DRAWOVAL)), CMD_DRAWOVAL);
    EXPECT_EQ(user.Cancelled, 0) << "no dialog when the second point never came";
}

TEST_F(ViewCommands, FillsStayOffWhileDirectionsShow) {
    BitmapToolPalette palette(NV_PALETTE_VIEW, {CMD_DOSHOWFILLS});
    BitmapToolPalette* savedView = viewToolPalette;
    viewToolPalette = &palette;
    auto run = [&](int (*command)(FuncStatus*, void*)) {
        fs = FuncStatus{-3, 0, 0, 0};
        command(&fs, nullptr);
        EXPECT_EQ(fs.status, FS_DONE);
    };

    env.showFills = 1;
    run(HF_DoShowDirection);
    EXPECT_EQ(env.showDirection, 1);
    EXPECT_EQ(env.showFills, 0);
    run(HF_DoShowFills);
    EXPECT_EQ(env.showFills, 0) << "fills cannot come on while directions show";
    EXPECT_FALSE(palette.IsToggleDown(CMD_DOSHOWFILLS));
    run(HF_DoShowDirection);
    EXPECT_EQ(env.showDirection, 0);
    EXPECT_EQ(env.showFills, 1) << "the fills come back as they were";
    EXPECT_TRUE(palette.IsToggleDown(CMD_DOSHOWFILLS));
    run(HF_DoShowFills);
    EXPECT_EQ(env.showFills, 0);
    run(HF_DoShowFills);
    EXPECT_EQ(env.showFills, 1);

    env.mode = DOC_MODE_PLOT;
    run(HF_DoShowDirection);
    EXPECT_EQ(env.showDirection, 0) << "no directions in plot mode";
    run(HF_DoShowFills);
    EXPECT_EQ(env.showFills, 0);

    env.mode = DOC_MODE_DRAW;
    gRedraws = 0;
    run(HF_DoShowColor);
    EXPECT_EQ(env.showColors, 0);
    EXPECT_EQ(gRedraws, 1);
    run(HF_DoShowPreview);
    EXPECT_EQ(env.showPreview, 1);
    EXPECT_EQ(gRedraws, 1) << "the preview switch draws nothing";
    viewToolPalette = savedView;
}

}  // namespace
