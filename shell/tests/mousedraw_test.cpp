// Drawing with the mouse in the running program: a new drawing's page, the shape tools chosen from
// the palette and the menu, real mouse and key messages on the drawing window, the shapes stored and
// shown, the view commands on the same window, colours picked from the colour bar, the palettes
// docked and floating over a restart, and a shadow given to a text from the Effects menu.
#include "shell/tests/programuser.h"
#include "shell/app.h"
#include "shell/docwindow.h"
#include "documents/drawwindow.h"
#include "palettes/doccolorbar.h"
#include "palettes/toolpalette.h"
#include "engine/common/common.h"
#include "engine/common/ruler.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
#include "tools/text/spelllib.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using nvtest::PostClick;
using nvtest::PostDrag;
using nvtest::PostKey;
using nvtest::PostMouse;

constexpr double kTol = 1e-6;

LocalEnv& Env() { return *_gLocalEnv; }
ScreenInfo& View() { return **_gDrawScreen; }
HWND ViewWindow() { return _gLocalEnv->viewWindow; }
DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
bool HaveDocument() { return _gLocalEnv && _gLocalEnv->docWindow && _gLocalEnv->viewWindow; }

POINT Px(double x, double y) {
    POINT p{};
    View().DrawingToScreen(x, y, &p);
    return p;
}
// The drawing point under a pixel of the view.
void At(POINT p, double* x, double* y) { View().ScreenToDrawing(p.x, p.y, x, y); }
double Pixel() { return 1.0 / View().scale; }

std::vector<int32_t> Objects() { return Db().ChainMembers(Db().WorkListHead()); }
template <typename T>
const T* DataOf(int32_t e) {
    const EntityData* d = Db().Data(e);
    return d ? std::get_if<T>(d) : nullptr;
}

// The user chooses a tool on the document's palette (as a palette button reports it) or a menu
// command on the frame.
void ChooseTool(short id) {
    ::PostMessageA(Env().docWindow, WM_COMMAND, MAKEWPARAM(NV_DOC_PALETTE_BUTTON, static_cast<WORD>(id)), 0);
}
void ChooseMenu(UINT id) { ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, id, 0); }
// The command runs and waits for the user (no dialog of the program is open).
bool Running(short id) { return HaveDocument() && Env().currentCommand == id && !nvtest::DialogOpen(); }

COLORREF ScreenPixel(POINT p) {
    HDC dc = ::GetDC(ViewWindow());
    COLORREF c = ::GetPixel(dc, p.x, p.y);
    ::ReleaseDC(ViewWindow(), dc);
    return c;
}
COLORREF ImagePixel(POINT p) { return ::GetPixel(Env().offscreenDC, p.x, p.y); }

// The settings file the program keeps beside itself when it runs in this process.
std::string ProgramSettingsFile() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (char* slash = std::strrchr(path, '\\')) *slash = 0;
    return std::string(path) + "\\norvane.ini";
}
class MouseDrawing : public ::testing::Test {
protected:
    // Each run starts as on a fresh machine: the preferences and the settings file left by other
    // tests are not this one's.
    void SetUp() override {
        prefs = nvtest::ScratchFolder("mousedraw") + "\\norvane.prf";
        ::DeleteFileA(ProgramSettingsFile().c_str());
    }
    // Runs the program with the user's steps; the first drawing's page is 10 by 5 inches.
    void RunProgram() { RunProgram(user); }
    void RunProgram(nvtest::ProgramUser& steps) {
        nvtest::DialogUser dialogs;
        bool preview = clickPreview;
        dialogs.Then("Page Size", [preview](HWND d) {
            nvtest::SetText(d, 101, "10");
            nvtest::SetText(d, 100, "5");
            if (!preview) {
                nvtest::Press(d, IDOK);
                return;
            }
            // A click on the page preview opens the colour choice.
            RECT r;
            ::GetWindowRect(::GetDlgItem(d, 1500), &r);
            POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ::ScreenToClient(d, &c);
            ::PostMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
            ::PostMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        });
        for (auto& s : extraDialogs) dialogs.Then(s.first, s.second);
        extraDialogs.clear();
        EXPECT_EQ(steps.Run(prefs), 0);
        EXPECT_EQ(dialogs.Left(), 0u) << "a dialog the test answers did not come";
        EXPECT_EQ(dialogs.Cancelled, 0) << "a dialog came that the test did not expect";
    }
    void ThenDialog(const std::string& caption, std::function<void(HWND)> step) {
        extraDialogs.push_back({caption, std::move(step)});
    }
    // Waits until the drawing is there and its default command waits for the mouse.
    void WaitForDrawing() {
        user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting for input");
    }
    void WaitForCommand(short id) {
        user.Until([id] { return Running(id); }, "command " + std::to_string(id) + " waiting");
    }
    // A text typed with the text tool at (2, 2.5) and kept (the letters' keys: capitals).
    void TypeText(const std::string& letters) {
        user.Do([] { ChooseTool(CMD_DRAWTEXT); });
        WaitForCommand(CMD_DRAWTEXT);
        user.Do([] { PostClick(ViewWindow(), Px(2, 2.5)); });
        user.Until([] { return GetCommandTextNumber() == 13; }, "the text tool typing");
        user.Do([letters] {
            for (char key : letters) PostKey(ViewWindow(), key);
        });
        user.Do([] { PostKey(ViewWindow(), VK_ESCAPE); });
        user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWTEXT); }, "the text kept");
    }

    std::string prefs;
    bool clickPreview = false;
    nvtest::ProgramUser user;
    std::vector<std::pair<std::string, std::function<void(HWND)>>> extraDialogs;
};

// A pixel near p (within one) that is not the substrate colour: an outline drawn there.
bool InkNear(COLORREF (*pixel)(POINT), POINT p, COLORREF paper) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            COLORREF c = pixel(POINT{p.x + dx, p.y + dy});
            if (c != paper && c != CLR_INVALID) return true;
        }
    return false;
}
COLORREF Paper() {
    const RGBColor& s = *Env().substrate;
    return RGB(s.red & 0xFF, s.green & 0xFF, s.blue & 0xFF);
}

TEST_F(MouseDrawing, ANewDrawingShowsItsPageAtTheSizeAndSubstrateColourGiven) {
    // The substrate colour is chosen by a click on the page preview, in the system colour dialog.
    ThenDialog("Color", [](HWND d) {
        nvtest::SetText(d, 706, "200");
        nvtest::SetText(d, 707, "150");
        nvtest::SetText(d, 708, "100");
        nvtest::Press(d, IDOK);
    });
    ThenDialog("Page Size", [](HWND d) { nvtest::Press(d, IDOK); });
    clickPreview = true;
    WaitForDrawing();
    user.Do([] {
        EXPECT_NEAR(*View().pageWidth, 10.0, kTol);
        EXPECT_NEAR(*View().pageHeight, 5.0, kTol);
        EXPECT_NEAR(*View().pageX, 0.0, kTol);
        const RGBColor& c = *Env().substrate;
        EXPECT_EQ(c.red, 200);
        EXPECT_EQ(c.green, 150);
        EXPECT_EQ(c.blue, 100);
        // The view shows the whole page, and little else around it.
        RECT r;
        ::GetClientRect(ViewWindow(), &r);
        POINT tl = Px(0, 5), br = Px(10, 0);
        EXPECT_GE(tl.x, 0);
        EXPECT_GE(tl.y, 0);
        EXPECT_LE(br.x, r.right);
        EXPECT_LE(br.y, r.bottom);
        EXPECT_GT(br.x - tl.x, (r.right - r.left) * 3 / 4);
        EXPECT_NEAR(double(br.x - tl.x) / (br.y - tl.y), 2.0, 0.02);
        // The page in its colour in the image and on the screen; the desk around it is not.
        COLORREF paper = RGB(200, 150, 100);
        for (POINT p : {Px(5, 2.5), Px(0.2, 4.8), Px(9.8, 0.2)}) {
            EXPECT_EQ(ImagePixel(p), paper);
            EXPECT_EQ(ScreenPixel(p), paper);
        }
        EXPECT_NE(ImagePixel(POINT{tl.x - 3, tl.y - 3}), paper);
        EXPECT_EQ(ScreenPixel(POINT{tl.x - 3, tl.y - 3}), ImagePixel(POINT{tl.x - 3, tl.y - 3}));
    });
    RunProgram();
}

TEST_F(MouseDrawing, OvalsDraggedWithShiftAndCtrlClickedAndCancelled) {
    WaitForDrawing();
    POINT a{}, b{};
    user.Do([&] {
        Env().modified = 0;  // as if just saved
        ChooseTool(CMD_DRAWOVAL);
    });
    WaitForCommand(CMD_DRAWOVAL);
    user.Do([&] {
        // The tool's cursor is the drawing cursor, also when the mouse comes back from elsewhere.
        EXPECT_EQ(gCurAry->cursor[CURS_ACTIVE], gCurAry->cursor[Env().snapOn ? CURS_DRAW_SNAP : CURS_DRAW]);
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        ::SendMessageA(ViewWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(ViewWindow()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), gCurAry->cursor[CURS_ACTIVE]);
        a = Px(1, 4);
        b = Px(3, 3);
        PostDrag(ViewWindow(), a, b);
    });
    user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWOVAL); }, "the first oval, and the tool again");
    user.Do([&] {
        double x1, y1, x2, y2;
        At(a, &x1, &y1);
        At(b, &x2, &y2);
        const OvalData* o = DataOf<OvalData>(Objects()[0]);
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->cx, (x1 + x2) / 2, kTol);
        EXPECT_NEAR(o->cy, (y1 + y2) / 2, kTol);
        EXPECT_NEAR(o->rx, std::fabs(x2 - x1) / 2, kTol);
        EXPECT_NEAR(o->ry, std::fabs(y2 - y1) / 2, kTol);
        // Shown: its outline in the image and on the screen.
        POINT top = Px(o->cx, o->cy + o->ry);
        EXPECT_TRUE(InkNear(ImagePixel, top, Paper()));
        EXPECT_TRUE(InkNear(ScreenPixel, top, Paper()));
        // Ctrl held: the first point is the centre.
        a = Px(5, 2.5);
        b = Px(6, 2);
        PostDrag(ViewWindow(), a, b, MK_CONTROL);
    });
    user.Until([] { return Objects().size() == 2 && Running(CMD_DRAWOVAL); }, "the oval from its centre");
    user.Do([&] {
        double x1, y1, x2, y2;
        At(a, &x1, &y1);
        At(b, &x2, &y2);
        const OvalData* o = DataOf<OvalData>(Objects()[1]);
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->cx, x1, kTol);
        EXPECT_NEAR(o->cy, y1, kTol);
        EXPECT_NEAR(o->rx, std::fabs(x2 - x1), kTol);
        EXPECT_NEAR(o->ry, std::fabs(y2 - y1), kTol);
        // Shift held: a circle.
        a = Px(7, 4);
        b = Px(9, 3.5);
        PostDrag(ViewWindow(), a, b, MK_SHIFT);
    });
    user.Until([] { return Objects().size() == 3 && Running(CMD_DRAWOVAL); }, "the oval with Shift");
    user.Do([&] {
        const OvalData* o = DataOf<OvalData>(Objects()[2]);
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->rx, o->ry, kTol);
        EXPECT_GT(o->rx, 0.2);
        // Moved by two pixels only: a click, which asks for the size.
        a = Px(2, 1.5);
        PostDrag(ViewWindow(), a, POINT{a.x + 2, a.y});
    });
    ThenDialog("Oval Size", [](HWND d) {
        nvtest::SetText(d, 100, "2");
        nvtest::SetText(d, 101, "1");
        nvtest::Press(d, IDOK);
    });
    user.Until([] { return Objects().size() == 4 && Running(CMD_DRAWOVAL); }, "the oval of the size asked");
    user.Do([&] {
        double x1, y1;
        At(a, &x1, &y1);
        const OvalData* o = DataOf<OvalData>(Objects()[3]);
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->cx, x1, kTol);
        EXPECT_NEAR(o->cy, y1, kTol);
        EXPECT_NEAR(o->rx, 1.0, kTol);
        EXPECT_NEAR(o->ry, 0.5, kTol);
        // Escape in the middle of a drag: nothing, and the default command again.
        a = Px(6, 1);
        PostMouse(ViewWindow(), WM_LBUTTONDOWN, a.x, a.y, 0);
        PostMouse(ViewWindow(), WM_MOUSEMOVE, a.x + 30, a.y + 20, MK_LBUTTON);
        PostKey(ViewWindow(), VK_ESCAPE);
        PostMouse(ViewWindow(), WM_LBUTTONUP, a.x + 30, a.y + 20, 0);
    });
    user.Until([] { return Running(CMD_SKETCH); }, "the default command after Escape");
    user.Do([] {
        EXPECT_EQ(Objects().size(), 4u);
        EXPECT_EQ(::GetCapture(), nullptr) << "the mouse is free again";
        // The drawn shapes are changes: closing the program asks whether to save them.
        EXPECT_EQ(Env().modified, 1);
        ::PostMessageA(nvtest::ProgramFrame(), WM_CLOSE, 0, 0);
    });
    user.ClosedByTheSteps();
    ThenDialog("Close Drawing", [](HWND d) { nvtest::Press(d, IDNO); });
    RunProgram();
}

TEST_F(MouseDrawing, BoxesAndCirclesFromTheMenuWithTheReleaseOutsideAndAutoScroll) {
    WaitForDrawing();
    POINT a{}, b{};
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    user.Do([] { ChooseMenu(CMD_DRAWRECT); });
    WaitForCommand(CMD_DRAWRECT);
    user.Do([&] {
        // Released above and left of the window: the mouse was captured, the point is still taken.
        a = Px(2, 2);
        b = POINT{-15, -10};
        At(a, &x1, &y1);
        PostDrag(ViewWindow(), a, b);
    });
    user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWRECT); }, "the box");
    user.Do([&] {
        At(b, &x2, &y2);  // the view has scrolled meanwhile: the corner is where the button came up
        const BoxData* box = DataOf<BoxData>(Objects()[0]);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->cx, (x1 + x2) / 2, kTol);
        EXPECT_NEAR(box->cy, (y1 + y2) / 2, kTol);
        EXPECT_NEAR(box->hw, std::fabs(x2 - x1) / 2, kTol);
        EXPECT_NEAR(box->hh, std::fabs(y2 - y1) / 2, kTol);
        EXPECT_TRUE(InkNear(ScreenPixel, Px(box->cx, box->cy - box->hh), Paper()));
        // Held beyond the right edge, the view scrolls on its own until the button comes up.
        RECT r;
        ::GetClientRect(ViewWindow(), &r);
        a = Px(8, 2);
        PostMouse(ViewWindow(), WM_LBUTTONDOWN, a.x, a.y, 0);
        PostMouse(ViewWindow(), WM_MOUSEMOVE, r.right + 20, a.y + 40, MK_LBUTTON);
        x1 = View().x1;
    });
    user.Until([&] { return View().x1 > x1 + 10 * Pixel(); }, "the view scrolling by itself");
    user.Do([&] {
        RECT r;
        ::GetClientRect(ViewWindow(), &r);
        b = POINT{r.right + 20, a.y + 40};
        PostMouse(ViewWindow(), WM_LBUTTONUP, b.x, b.y, 0);
    });
    user.Until([] { return Objects().size() == 2 && Running(CMD_DRAWRECT); }, "the box dragged out of the view");
    user.Do([&] {
        const BoxData* box = DataOf<BoxData>(Objects()[1]);
        ASSERT_NE(box, nullptr);
        double bx, by;
        At(b, &bx, &by);
        EXPECT_NEAR(box->cx + box->hw, bx, 2 * Pixel()) << "the far side is where the button came up";
        EXPECT_NEAR(box->cx - box->hw, 8.0, 2 * Pixel());
        // The image is whole again once the scrolling has ended.
        EXPECT_EQ(Env().scrolling, 0);
        ChooseMenu(CMD_ZOOMALL);  // zoom all: back to the page
    });
    user.Until([] { return Running(CMD_DRAWRECT); }, "the view on the page again");
    user.Do([] { ChooseMenu(CMD_DRAWCIRCLE); });
    WaitForCommand(CMD_DRAWCIRCLE);
    user.Do([&] {
        // One pixel of movement is a click for the circle: it asks for the diameter.
        a = Px(5, 2.5);
        At(a, &x1, &y1);
        PostDrag(ViewWindow(), a, POINT{a.x + 1, a.y});
    });
    ThenDialog("Circle Size", [](HWND d) {
        nvtest::SetText(d, 100, "2");
        nvtest::Press(d, IDOK);
    });
    user.Until([] { return Objects().size() == 3 && Running(CMD_DRAWCIRCLE); }, "the circle of the diameter asked");
    user.Do([&] {
        const OvalData* c = DataOf<OvalData>(Objects()[2]);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->cx, x1, kTol);
        EXPECT_NEAR(c->cy, y1, kTol);
        EXPECT_NEAR(c->rx, 1.0, kTol);
        EXPECT_NEAR(c->ry, 1.0, kTol);
        // Three pixels are a drag: the circle sits in the square from the first point.
        a = Px(8, 1);
        b = POINT{a.x + 40, a.y + 30};
        At(a, &x1, &y1);
        At(b, &x2, &y2);
        PostDrag(ViewWindow(), a, b);
    });
    user.Until([] { return Objects().size() == 4 && Running(CMD_DRAWCIRCLE); }, "the dragged circle");
    user.Do([&] {
        const OvalData* c = DataOf<OvalData>(Objects()[3]);
        ASSERT_NE(c, nullptr);
        double r = std::fabs(x2 - x1) / 2;
        EXPECT_NEAR(c->rx, r, kTol);
        EXPECT_NEAR(c->cx, (x1 + x2) / 2, kTol);
        EXPECT_NEAR(c->cy, y1 - r, kTol);
        EXPECT_TRUE(InkNear(ScreenPixel, Px(c->cx, c->cy + r), Paper()));
    });
    RunProgram();
}

// The points of the one path of a compound: start, then each line's end.
std::vector<NVPoint> PathPoints(int32_t compound) {
    std::vector<NVPoint> out;
    std::vector<int32_t> paths = Db().ChainMembers(Db().Entry(compound).ownChain);
    if (paths.empty()) return out;
    for (int32_t seg : Db().ChainMembers(Db().Entry(paths[0]).ownChain))
        if (const SegmentData* s = DataOf<SegmentData>(seg)) out.push_back(NVPoint{s->v[0], s->v[1]});
    return out;
}

TEST_F(MouseDrawing, AnIrregularPolygonClosesOnItsStartAndUndoesSegmentBySegment) {
    WaitForDrawing();
    std::vector<POINT> corners;
    size_t undoBefore = 0;
    user.Do([&] {
        corners = {Px(1, 1), Px(4, 1), Px(4, 4), Px(1, 4)};
        ChooseTool(CMD_IRREGPOLY);
    });
    WaitForCommand(CMD_IRREGPOLY);
    user.Do([&] {
        undoBefore = Db().UndoSteps();
        for (POINT p : corners) PostClick(ViewWindow(), p);
        // Near the start point: the polygon closes exactly there.
        PostClick(ViewWindow(), POINT{corners[0].x + 1, corners[0].y + 1});
    });
    user.Until([] { return Objects().size() == 1 && Running(CMD_IRREGPOLY) && Db().MarkDepth() == 0; }, "the closed polygon");
    user.Do([&] {
        std::vector<NVPoint> pts = PathPoints(Objects()[0]);
        ASSERT_EQ(pts.size(), 5u);
        for (size_t i = 0; i < 4; ++i) {
            double x, y;
            At(corners[i], &x, &y);
            EXPECT_NEAR(pts[i].x, x, kTol) << i;
            EXPECT_NEAR(pts[i].y, y, kTol) << i;
        }
        EXPECT_EQ(pts[4].x, pts[0].x);
        EXPECT_EQ(pts[4].y, pts[0].y);
        EXPECT_EQ(Db().UndoSteps() - undoBefore, 4u) << "each segment is one undo step";
        EXPECT_TRUE(InkNear(ScreenPixel, Px(2.5, 1), Paper()));
        ChooseMenu(CMD_UNDO);  // undo: the closing segment goes
    });
    user.Until([] { return Running(CMD_IRREGPOLY) || Running(CMD_SKETCH); }, "undo done");
    user.Do([&] {
        ASSERT_EQ(Objects().size(), 1u);
        EXPECT_EQ(PathPoints(Objects()[0]).size(), 4u);
        ChooseTool(CMD_IRREGPOLY);
    });
    WaitForCommand(CMD_IRREGPOLY);
    user.Do([&] {
        // Start, one more point, Escape: the one segment stays.
        PostClick(ViewWindow(), Px(6, 1));
        PostClick(ViewWindow(), Px(8, 1));
        PostKey(ViewWindow(), VK_ESCAPE);
    });
    user.Until([] { return Running(CMD_SKETCH); }, "the default command after Escape");
    user.Do([] {
        ASSERT_EQ(Objects().size(), 2u);
        EXPECT_EQ(PathPoints(Objects()[1]).size(), 2u);
        EXPECT_EQ(Db().MarkDepth(), 0);
        ChooseTool(CMD_IRREGPOLY);
    });
    WaitForCommand(CMD_IRREGPOLY);
    user.Do([] {
        // Start and at once Escape: nothing stays.
        PostClick(ViewWindow(), Px(6, 3));
        PostKey(ViewWindow(), VK_ESCAPE);
    });
    user.Until([] { return Running(CMD_SKETCH); }, "the default command after the second Escape");
    user.Do([] {
        EXPECT_EQ(Objects().size(), 2u);
        EXPECT_EQ(Db().MarkDepth(), 0);
    });
    RunProgram();
}

TEST_F(MouseDrawing, ViewCommandsChangeTheScreenAndTheViewRepaints) {
    WaitForDrawing();
    double scale = 0, cx = 0, cy = 0;
    auto centre = [](double* x, double* y) {
        *x = (View().x1 + View().x2) / 2;
        *y = (View().y1 + View().y2) / 2;
    };
    user.Do([] { ChooseMenu(CMD_DRAWRECT); });
    WaitForCommand(CMD_DRAWRECT);
    user.Do([] { PostDrag(ViewWindow(), Px(4, 2), Px(6, 3)); });
    user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWRECT); }, "a box to look at");
    user.Do([&] {
        scale = View().scale;
        centre(&cx, &cy);
        ChooseMenu(CMD_ZOOMIN);  // zoom in, while the box tool waits
    });
    user.Until([&] { return std::fabs(View().scale - 2 * scale) < 1e-9 && Running(CMD_DRAWRECT); }, "zoomed in");
    user.Do([&] {
        double x, y;
        centre(&x, &y);
        EXPECT_NEAR(x, cx, 2 / View().scale);
        EXPECT_NEAR(y, cy, 2 / View().scale);
        // The box at its new place on the screen.
        EXPECT_TRUE(InkNear(ScreenPixel, Px(5, 2), Paper()));
        EXPECT_TRUE(InkNear(ImagePixel, Px(4, 2.5), Paper()));
        ChooseMenu(CMD_PREVSCREEN);  // previous view
    });
    user.Until([&] { return std::fabs(View().scale - scale) < 1e-9; }, "the previous view");
    user.Do([&] {
        EXPECT_TRUE(InkNear(ScreenPixel, Px(5, 2), Paper()));
        ChooseMenu(CMD_PREVSCREEN);  // and back
    });
    user.Until([&] { return std::fabs(View().scale - 2 * scale) < 1e-9; }, "the view before it again");
    user.Do([] { ChooseMenu(CMD_PAN); });
    WaitForCommand(CMD_DRAWRECT);  // pan runs inside the waiting box tool
    user.Do([&] {
        centre(&cx, &cy);
        // Grabbed at one point and dropped 50 pixels to the right: the drawing moves with the hand.
        POINT a = Px(5, 2.5);
        PostDrag(ViewWindow(), a, POINT{a.x + 50, a.y});
    });
    user.Until([&] { double x, y; centre(&x, &y); return std::fabs(x - (cx - 50 / View().scale)) < 1e-6; },
               "the view panned");
    user.Do([&] {
        EXPECT_TRUE(InkNear(ScreenPixel, Px(5, 2), Paper()));
        EXPECT_EQ(Objects().size(), 1u) << "the pan's drag drew nothing";
        ChooseMenu(CMD_ZOOMALL);  // zoom all: the page
    });
    user.Until([&] { return std::fabs(View().scale - scale) < 1e-6; }, "the whole page");
    user.Do([] {
        POINT tl = Px(0, 5);
        RECT r;
        ::GetClientRect(ViewWindow(), &r);
        EXPECT_GE(tl.x, 0);
        EXPECT_GE(tl.y, 0);
        // Centimetres: the readout and the rulers follow.
        if (!Env().rulersShown) ChooseMenu(CMD_TOGGLERULER);
    });
    user.Until([] { return Env().rulersShown && Running(CMD_DRAWRECT); }, "rulers shown");
    user.Do([] { ChooseMenu(CMD_SETDRAWINGUNIT_CM); });
    user.Until([] { return GetUnitType() == 4 && Running(CMD_DRAWRECT); }, "centimetres");
    user.Do([&] {
        ASSERT_NE(Env().readout, nullptr);
        EXPECT_NE(Env().readout->GetReadoutText().find("cm"), std::string::npos) << Env().readout->GetReadoutText();
        ASSERT_NE(Env().horzRuler, nullptr);
        const std::vector<NVRulerTick>& ticks = Env().horzRuler->GetLastTicks();
        ASSERT_FALSE(ticks.empty());
        // A major tick at 10 cm lies about 3.94 inches from the page's left edge.
        bool found = false;
        for (const NVRulerTick& t : ticks)
            if (t.major && std::fabs(t.value - 10.0) < 1e-6) {
                found = true;
                double x, y;
                View().ScreenToDrawing(t.pixel, 0, &x, &y);
                EXPECT_NEAR(x, 10.0 / 2.54, 3 / View().scale);
            }
        EXPECT_TRUE(found) << "no major tick at 10 cm";
        // The readout follows the cursor, in centimetres.
        POINT p = Px(2, 1);
        PostMouse(ViewWindow(), WM_MOUSEMOVE, p.x, p.y, 0);
        At(p, &cx, &cy);
    });
    user.Until([&] { return std::fabs(Env().readout->GetValue(0) - (cx - View().rulerOriginX)) < 1e-9; },
               "the readout following the cursor");
    user.Do([&] {
        char x[32];
        std::snprintf(x, sizeof x, "X: %.*f cm", GetDecimalPoint(), (cx - View().rulerOriginX) * 2.54);
        EXPECT_NE(Env().readout->GetReadoutText().find(x), std::string::npos) << Env().readout->GetReadoutText();
    });
    RunProgram();
}

// --- colours and docked palettes ------------------------------------------------------------------

// The current document's colour grid, and the centre of its cell that shows colour e of the list.
NV_ColorBar* ColourGrid() { return fcolorBar ? fcolorBar->GetGrid() : nullptr; }
POINT ColourCell(int e) {
    PalRect r;
    NV_ColorBar* grid = ColourGrid();
    EXPECT_TRUE(grid && grid->GetGrid().CellRect(e - grid->GetGrid().offset, r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
void ClickColour(int e, WPARAM keys = 0) { PostClick(ColourGrid()->GetHandle(), ColourCell(e), keys); }
int ActiveColour() {
    int a = -1;
    return GetActiveColorInfo(nullptr, nullptr, &a) ? a : -1;
}
int ColourOf(int32_t e) { return GetColorIndexByColorID(Db().Entry(e).colorId); }
// A pixel within one of p in that colour.
bool ColourNear(COLORREF (*pixel)(POINT), POINT p, COLORREF colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pixel(POINT{p.x + dx, p.y + dy}) == colour) return true;
    return false;
}
// The colour a new colour is given in the colour dialog of the colour specification.
void ChooseRGB(HWND d, int r, int g, int b) {
    nvtest::SetText(d, 706, std::to_string(r).c_str());
    nvtest::SetText(d, 707, std::to_string(g).c_str());
    nvtest::SetText(d, 708, std::to_string(b).c_str());
    nvtest::Press(d, IDOK);
}

TEST_F(MouseDrawing, ColoursPickedFromTheBarGoIntoNewShapesAndTheSelection) {
    const COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 200);
    // The user adds two colours in the colour specification, from the colour bar's menu.
    ThenDialog("Colour Specification", [](HWND d) { nvtest::Press(d, 500); });
    ThenDialog("Color", [](HWND d) { ChooseRGB(d, 200, 0, 0); });
    ThenDialog("Colour Specification", [](HWND d) {
        nvtest::SetText(d, 100, "Sign Red");
        nvtest::Press(d, 500);
    });
    ThenDialog("Color", [](HWND d) { ChooseRGB(d, 0, 0, 200); });
    ThenDialog("Colour Specification", [](HWND d) {
        nvtest::SetText(d, 100, "Sign Blue");
        nvtest::Press(d, IDOK);
    });
    WaitForDrawing();
    user.Do([] {
        ASSERT_TRUE(fcolorBar && ColourGrid());
        EXPECT_TRUE(::IsWindowVisible(ColourGrid()->GetHandle()));
        EXPECT_EQ(Env().colorBarWindow, fcolorBar->GetHandle());
        ::PostMessageA(fcolorBar->GetHandle(), WM_COMMAND, NV_CBAR_COLOR_SPEC, 0);
    });
    user.Until([] { return GetColorCount() == 3 && !nvtest::DialogOpen() && Running(CMD_SKETCH); }, "three colours");
    user.Do([&] {
        // The colour chosen last is the active one; the bar shows all three.
        EXPECT_EQ(ActiveColour(), 2);
        char name[kMaxLayerName + 1];
        GetLayerInfoByLayerIndex(1, nullptr, nullptr, name);
        EXPECT_STREQ(name, "Sign Red");
        EXPECT_EQ(ColourGrid()->GetTableCount(), 3);
        HDC dc = ::GetDC(ColourGrid()->GetHandle());
        POINT c = ColourCell(1);
        EXPECT_EQ(::GetPixel(dc, c.x, c.y), red);
        ::ReleaseDC(ColourGrid()->GetHandle(), dc);
        ClickColour(1);
    });
    user.Until([] { return ActiveColour() == 1 && Running(CMD_SKETCH); }, "red the active colour");
    user.Do([] { ChooseTool(CMD_DRAWRECT); });
    WaitForCommand(CMD_DRAWRECT);
    user.Do([] { PostDrag(ViewWindow(), Px(1, 4), Px(3, 2)); });
    user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWRECT); }, "the red box");
    user.Do([&] {
        EXPECT_EQ(ColourOf(Objects()[0]), 1);
        EXPECT_TRUE(ColourNear(ImagePixel, Px(2, 4), red));
        EXPECT_TRUE(ColourNear(ScreenPixel, Px(2, 4), red));
        // Blue picked while the box tool waits: the tool ends, the red box stays red.
        ClickColour(2);
    });
    user.Until([] { return ActiveColour() == 2 && Running(CMD_SKETCH); }, "blue active, the selection tool back");
    user.Do([] {
        EXPECT_EQ(ColourOf(Objects()[0]), 1);
        ChooseTool(CMD_DRAWRECT);
    });
    WaitForCommand(CMD_DRAWRECT);
    user.Do([] { PostDrag(ViewWindow(), Px(5, 4), Px(7, 2)); });
    user.Until([] { return Objects().size() == 2 && Running(CMD_DRAWRECT); }, "the blue box");
    user.Do([&] {
        EXPECT_EQ(ColourOf(Objects()[1]), 2);
        EXPECT_TRUE(ColourNear(ScreenPixel, Px(6, 4), blue));
        ChooseTool(CMD_SKETCH);
    });
    WaitForCommand(CMD_SKETCH);
    // The blue box selected and red clicked: it turns red, on the screen too.
    user.Do([] { PostClick(ViewWindow(), Px(6, 4)); });
    user.Until([] { return GetSelectCount() == 1; }, "the blue box selected");
    user.Do([] { ClickColour(1); });
    user.Until([] { return ColourOf(Objects()[1]) == 1 && Running(CMD_SKETCH); }, "the blue box recoloured");
    user.Do([&] {
        EXPECT_EQ(ColourOf(Objects()[0]), 1);
        EXPECT_EQ(ActiveColour(), 1);
        EXPECT_EQ(Env().modified, 1);
        // Away from the selection's handles.
        EXPECT_TRUE(ColourNear(ImagePixel, Px(5.5, 2), red));
        EXPECT_TRUE(ColourNear(ScreenPixel, Px(5.5, 2), red));
    });
    RunProgram();
}

bool ChildOf(TWindow* w, HWND parent) {
    return w && w->GetHandle() && (::GetWindowLongA(w->GetHandle(), GWL_STYLE) & WS_CHILD) &&
           ::GetParent(w->GetHandle()) == parent && ::IsWindowVisible(w->GetHandle());
}
RECT ScreenRect(TWindow* w) {
    RECT r{};
    ::GetWindowRect(w->GetHandle(), &r);
    return r;
}
bool Docked() { return gGlobalEnv->docked != 0; }
bool AllDocked() {
    HWND doc = Env().docWindow;
    return Docked() && ChildOf(mainPalette, doc) && ChildOf(viewToolPalette, doc) && ChildOf(fcolorBar, doc);
}
bool AllFloating() {
    return !Docked() && mainPalette && !(::GetWindowLongA(mainPalette->GetHandle(), GWL_STYLE) & WS_CHILD) &&
           fcolorBar && !(::GetWindowLongA(fcolorBar->GetHandle(), GWL_STYLE) & WS_CHILD) &&
           ::IsWindowVisible(mainPalette->GetHandle()) && ::IsWindowVisible(fcolorBar->GetHandle());
}

TEST_F(MouseDrawing, PalettesDockAndFloatWithTheirToggleAndStaySoOverARestart) {
    const std::string ini = ProgramSettingsFile();
    RECT palette{}, bar{};
    WaitForDrawing();
    user.Do([&] {
        // The colour bar moved somewhere of the user's own; then the palettes docked from the menu.
        int x, y, w, h;
        fcolorBar->getPaletteSize(x, y, w, h);
        fcolorBar->setPaletteSize(900, 120, w, h);
        palette = ScreenRect(mainPalette);
        bar = ScreenRect(fcolorBar);
        ChooseMenu(CMD_TOGGLEEDITTOOL);
    });
    user.Until([] { return AllDocked() && Running(CMD_SKETCH); }, "the palettes docked");
    user.Do([] {
        EXPECT_EQ(::GetActiveWindow(), nvtest::ProgramFrame());
        HWND doc = Env().docWindow;
        RECT client, r;
        ::GetClientRect(doc, &client);
        r = ScreenRect(mainPalette);
        ::MapWindowPoints(nullptr, doc, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, 32);
        r = ScreenRect(fcolorBar);
        ::MapWindowPoints(nullptr, doc, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.right, client.right);
        EXPECT_EQ(r.left, client.right - 18);
        // The drawing lies between the docked palettes, and the docked bar shows its colour.
        RECT view;
        ::GetWindowRect(ViewWindow(), &view);
        ::MapWindowPoints(nullptr, doc, reinterpret_cast<POINT*>(&view), 2);
        EXPECT_GE(view.left, 32);
        EXPECT_LE(view.right, client.right - 18);
        HDC dc = ::GetDC(ColourGrid()->GetHandle());
        POINT c = ColourCell(0);
        EXPECT_EQ(::GetPixel(dc, c.x, c.y), RGB(0, 0, 0));
        ::ReleaseDC(ColourGrid()->GetHandle(), dc);
        ChooseMenu(CMD_TOGGLEEDITTOOL);
    });
    user.Until([] { return AllFloating() && Running(CMD_SKETCH); }, "the palettes floating");
    user.Do([&] {
        // The frame stays the active window.
        EXPECT_EQ(::GetActiveWindow(), nvtest::ProgramFrame());
        RECT now = ScreenRect(mainPalette);
        EXPECT_TRUE(::EqualRect(&palette, &now));
        now = ScreenRect(fcolorBar);
        EXPECT_TRUE(::EqualRect(&bar, &now));
        ChooseMenu(CMD_TOGGLEEDITTOOL);
    });
    user.Until([] { return AllDocked() && Running(CMD_SKETCH); }, "the palettes docked again");
    RunProgram();
    // Closed docked: the settings keep the docking and the floating places.
    EXPECT_EQ(::GetPrivateProfileIntA("NORVANE", "PalettesDocked", -1, ini.c_str()), 1);
    EXPECT_EQ(::GetPrivateProfileIntA("NORVANE", "CBarXOrg", -1, ini.c_str()), 900);
    EXPECT_EQ(::GetPrivateProfileIntA("NORVANE", "CBarYOrg", -1, ini.c_str()), 120);

    // Started again: docked at once, and floating again where they were.
    nvtest::ProgramUser again;
    again.Until([] { return Running(CMD_SKETCH) && AllDocked(); }, "the new drawing's palettes docked");
    again.Do([] { ChooseMenu(CMD_TOGGLEEDITTOOL); });
    again.Until([] { return AllFloating() && Running(CMD_SKETCH); }, "floating after the restart");
    again.Do([&] {
        RECT now = ScreenRect(fcolorBar);
        EXPECT_EQ(now.left, bar.left);
        EXPECT_EQ(now.top, bar.top);
        now = ScreenRect(mainPalette);
        EXPECT_EQ(now.left, palette.left);
        EXPECT_EQ(now.top, palette.top);
    });
    RunProgram(again);
    EXPECT_EQ(::GetPrivateProfileIntA("NORVANE", "PalettesDocked", -1, ini.c_str()), 0);
    ::DeleteFileA(ini.c_str());
}

TEST_F(MouseDrawing, AStarAndABorderDrawnWithTheMouse) {
    WaitForDrawing();
    POINT centre{}, rim{}, inner{}, a{}, b{};
    user.Do([&] {
        SetBordersPath(nvtest::ProgramFolder().c_str());  // the border drawings beside the program
        ChooseMenu(CMD_STARBURST);
    });
    WaitForCommand(CMD_STARBURST);
    user.Do([&] {
        // Press at the centre and drag out to the points; then the pointer sets the inner corners.
        centre = Px(3, 2.5);
        rim = POINT{centre.x + 100, centre.y};
        inner = POINT{centre.x + 24, centre.y - 32};
        PostDrag(ViewWindow(), centre, rim);
        PostMouse(ViewWindow(), WM_MOUSEMOVE, inner.x - 10, inner.y, 0);
        PostMouse(ViewWindow(), WM_MOUSEMOVE, inner.x, inner.y, 0);
        PostClick(ViewWindow(), inner);
    });
    user.Until([] { return Objects().size() == 1 && Running(CMD_STARBURST); }, "the star, and the tool again");
    user.Do([&] {
        NVOutline o;
        ASSERT_TRUE(Db().Outline(Objects()[0], o));
        ASSERT_EQ(o.size(), 1u);
        ASSERT_EQ(o[0].segs.size(), 10u) << "a five-pointed star";
        double cx, cy, px, py, ix, iy;
        At(centre, &cx, &cy);
        At(rim, &px, &py);
        At(inner, &ix, &iy);
        EXPECT_NEAR(std::hypot(o[0].start.x - cx, o[0].start.y - cy), px - cx, kTol) << "an outer point";
        EXPECT_NEAR(std::hypot(o[0].segs[0].p.x - cx, o[0].segs[0].p.y - cy), std::hypot(ix - cx, iy - cy), kTol)
            << "the inner corners where the pointer was";
        EXPECT_NEAR(o[0].segs[0].p.x, ix, kTol);
        EXPECT_NEAR(o[0].segs[0].p.y, iy, kTol);
        POINT tip = Px(o[0].start.x, o[0].start.y);
        EXPECT_TRUE(InkNear(ScreenPixel, tip, Paper()));
        // The rounded box with its dialog first: the first border drawing.
        ::PostMessageA(Env().docWindow, WM_COMMAND,
                       MAKEWPARAM(NV_DOC_PALETTE_BUTTON, static_cast<WORD>(-CMD_DRAWROUNDRECT)), 0);
    });
    ThenDialog("Rounded Box", [](HWND d) {
        // From the first style, four steps on: past the built-in styles to the first border drawing.
        HWND bar = ::GetDlgItem(d, 800);
        ::SendMessageA(d, WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(bar));
        for (int i = 0; i < 4; ++i) ::SendMessageA(d, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar));
        char name[32] = "";
        ::GetDlgItemTextA(d, 104, name, sizeof name);
        EXPECT_STREQ(name, "BORDER1.NV");
        nvtest::Press(d, IDOK);
    });
    WaitForCommand(CMD_DRAWROUNDRECT);
    user.Do([&] {
        a = Px(5.5, 4.5);
        b = Px(9.5, 2);
        PostDrag(ViewWindow(), a, b);
    });
    user.Until([] { return Objects().size() == 2 && Running(CMD_DRAWROUNDRECT); }, "the border, and the tool again");
    user.Do([&] {
        double x1, y1, x2, y2;
        At(a, &x1, &y1);
        At(b, &x2, &y2);
        NVExtent x = Db().EntityExtent(Objects()[1]);
        EXPECT_NEAR(x.xmin, x1, kTol);
        EXPECT_NEAR(x.xmax, x2, kTol);
        EXPECT_NEAR(x.ymin, y2, kTol);
        EXPECT_NEAR(x.ymax, y1, kTol);
        int ink = 0;
        for (double at = x.xmin; at < x.xmin + 0.3; at += Pixel()) ink += InkNear(ScreenPixel, Px(at, (y1 + y2) / 2), Paper());
        EXPECT_GT(ink, 3) << "the border shown";
        EXPECT_FALSE(InkNear(ScreenPixel, Px((x1 + x2) / 2, (y1 + y2) / 2), Paper())) << "its inside is empty";
        EXPECT_EQ(Db().UndoSteps(), 2u) << "the star and the border, one step each";
        ::PostMessageA(nvtest::ProgramFrame(), WM_CLOSE, 0, 0);
    });
    user.ClosedByTheSteps();
    ThenDialog("Close Drawing", [](HWND d) { nvtest::Press(d, IDNO); });
    RunProgram();
}

// Typing with the keys: the letters show on the screen as they are typed (over the drawing, not yet
// in it), Esc keeps the text, a click into it opens it again, and Undo brings the old one back.
TEST_F(MouseDrawing, TextTypedWithTheKeysShowsAsItIsTypedAndIsKept) {
    WaitForDrawing();
    user.Do([] { ChooseTool(CMD_DRAWTEXT); });
    WaitForCommand(CMD_DRAWTEXT);
    // The letters' area: from the click, as wide as four letters of an inch, a capital high.
    auto inked = [](COLORREF (*pixel)(POINT)) {
        int n = 0;
        for (double x = 2.05; x < 4.0; x += 0.05)
            for (double y = 2.55; y < 3.1; y += 0.05)
                if (pixel(Px(x, y)) != Paper()) ++n;
        return n;
    };
    user.Do([] { PostClick(ViewWindow(), Px(2, 2.5)); });
    user.Until([] { return Env().textToolState == 2 && GetCommandTextNumber() == 13; }, "the text tool typing");
    user.Do([] {
        for (int key : {'S', 'I', 'G', 'N'}) PostKey(ViewWindow(), key);
    });
    user.Until([&] { return inked(ScreenPixel) > 40; }, "the letters on the screen as they are typed");
    user.Do([&] {
        EXPECT_TRUE(Objects().empty()) << "not in the drawing while typed";
        EXPECT_EQ(inked(ImagePixel), 0);
        PostKey(ViewWindow(), VK_ESCAPE);
    });
    user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWTEXT); }, "the text kept, the tool again");
    double right = 0;
    user.Do([&] {
        const TextData* t = DataOf<TextData>(Objects()[0]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "sign");
        EXPECT_NEAR(t->x, 2, Pixel());
        EXPECT_NEAR(t->y, 2.5, Pixel());
        EXPECT_GT(inked(ImagePixel), 40) << "drawn into the drawing's image";
        right = Db().EntityExtent(Objects()[0]).xmax;
        // A click just after its last letter opens it with the caret there.
        PostClick(ViewWindow(), Px(right + 0.02, 2.7));
    });
    user.Until([] { return Objects().empty() && GetCommandTextNumber() == 13; }, "the text opened again");
    // Each step runs once the program has taken what the last one posted, the typed letter too.
    user.Do([] { PostKey(ViewWindow(), 'S'); });
    user.Do([] { PostKey(ViewWindow(), VK_ESCAPE); });
    user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWTEXT); }, "the text changed");
    user.Do([] {
        EXPECT_EQ(DataOf<TextData>(Objects()[0])->text, "signs");
        ChooseMenu(CMD_UNDO);
    });
    user.Until([] { return Objects().size() == 1 && DataOf<TextData>(Objects()[0])->text == "sign"; },
               "undo: the text as it was");
    RunProgram();
}

// A misspelled word typed, checked with F7 and corrected from the spelling dialog: the drawing shows
// the word replaced, and Undo shows it as it was typed.
TEST_F(MouseDrawing, AMisspelledWordIsCorrectedFromTheSpellingDialog) {
    // The dictionary that comes with the program, in a folder of the test's own (the user's own
    // dictionary is made beside it).
    const std::string dictionaries = nvtest::ScratchFolder("spellcheck");
    ASSERT_TRUE(::CopyFileA((nvtest::ProgramFolder() + "\\american.spl").c_str(), (dictionaries + "\\american.spl").c_str(), FALSE));
    ::WritePrivateProfileStringA("NORVANE", "DictionaryFolder", dictionaries.c_str(), ProgramSettingsFile().c_str());
    NVSetSpellerFolder(nvtest::ProgramFolder().c_str());
    WaitForDrawing();
    user.Do([] { ChooseTool(CMD_DRAWTEXT); });
    WaitForCommand(CMD_DRAWTEXT);
    user.Do([] { PostClick(ViewWindow(), Px(2, 2.5)); });
    user.Until([] { return GetCommandTextNumber() == 13; }, "the text tool typing");
    user.Do([] {
        for (int key : {int('S'), int('H'), int('O'), int('P'), int(VK_SPACE), int('S'), int('G'), int('I'), int('N')})
            PostKey(ViewWindow(), key);
    });
    user.Do([] { PostKey(ViewWindow(), VK_ESCAPE); });
    user.Until([] { return Objects().size() == 1 && Running(CMD_DRAWTEXT); }, "the text kept");
    // The letters as the drawing's image shows them.
    auto ink = [] {
        std::vector<bool> seen;
        for (double x = 2.0; x < 5.5; x += 0.02)
            for (double y = 2.45; y < 3.0; y += 0.02) seen.push_back(ImagePixel(Px(x, y)) != Paper());
        return seen;
    };
    std::vector<bool> typed;
    user.Do([&] {
        typed = ink();
        EXPECT_GT(std::count(typed.begin(), typed.end(), true), 100);
        PostKey(ViewWindow(), VK_F7);
    });
    std::string word, suggestion;
    ThenDialog("Spelling", [&](HWND d) {
        word = nvtest::Text(d, 100);
        suggestion = nvtest::Text(d, 101);
        nvtest::Press(d, 500);
    });
    ThenDialog("Norvane-Studio", [](HWND d) { nvtest::Press(d, IDOK); });
    user.Until([] { return Objects().size() == 1 && DataOf<TextData>(Objects()[0])->text == "shop sign"; },
               "the word replaced");
    user.Until([&] { return ink() != typed; }, "the replaced word drawn");
    user.Do([] { ChooseMenu(CMD_UNDO); });
    user.Until([&] { return DataOf<TextData>(Objects()[0])->text == "shop sgin" && ink() == typed; },
               "undo: the word as typed, drawn again");
    RunProgram();
    NVSetSpellerFolder(nullptr);
    EXPECT_EQ(word, "sgin");
    EXPECT_EQ(suggestion, "sign");
}

// A text selected and kerned from the menu: its letters spread out, and the kerning mode stays.
TEST_F(MouseDrawing, KerningChosenFromTheMenuSpacesTheSelectedText) {
    WaitForDrawing();
    TypeText("WAVE");
    double before = 0;
    user.Do([&] {
        NVExtent box = Db().EntityExtent(Objects()[0]);
        before = box.xmax - box.xmin;
        ChooseTool(CMD_SKETCH);
    });
    WaitForCommand(CMD_SKETCH);
    user.Do([] { PostClick(ViewWindow(), Px(2.3, 2.8)); });
    user.Until([] { return Db().SelectionCount() == 1; }, "the text selected");
    user.Do([] { ChooseMenu(CMD_KERNTEXT_VERYLOOSE); });
    user.Until([] { return Env().kerningMode == 4 && Running(CMD_SKETCH); }, "the kerning run");
    user.Do([&] {
        ASSERT_EQ(Objects().size(), 1u);
        NVExtent box = Db().EntityExtent(Objects()[0]);
        EXPECT_GT(box.xmax - box.xmin, before + 0.1) << "the letters spread out";
        EXPECT_EQ(Db().SelectionCount(), 1u);
    });
    RunProgram();
}

// A text given a drop shadow from the Effects menu: the dialog shows, OK makes the shadow behind the
// text, down and to the right, and the drawing's pixels show it; Undo takes it away again.
TEST_F(MouseDrawing, ADropShadowFromTheMenuShowsBehindTheSelectedText) {
    WaitForDrawing();
    TypeText("HI");
    user.Do([] { ChooseTool(CMD_SKETCH); });
    WaitForCommand(CMD_SKETCH);
    NVExtent text;
    user.Do([&] {
        text = Db().EntityExtent(Objects()[0]);
        PostClick(ViewWindow(), Px(2.05, (text.ymin + text.ymax) / 2));
    });
    user.Until([] { return Db().SelectionCount() == 1; }, "the text selected");
    // Ink in the band just below the text and to its right, where only the shadow can reach.
    auto below = [&]() {
        const double h = text.ymax - text.ymin;
        int n = 0;
        for (double x = text.xmin + 0.3 * h; x < text.xmax + 0.2 * h; x += Pixel())
            for (double y = text.ymin - 0.18 * h; y < text.ymin - 0.02 * h; y += Pixel())
                n += ImagePixel(Px(x, y)) != Paper();
        return n;
    };
    user.Do([&] {
        EXPECT_EQ(below(), 0);
        ChooseMenu(CMD_DROPSHADOW);
    });
    ThenDialog("Drop Shadow", [](HWND d) {
        nvtest::SetText(d, 101, "20");
        nvtest::SetText(d, 102, "-20");
        nvtest::Press(d, IDOK);
    });
    user.Until([] { return Objects().size() == 2 && Running(CMD_SKETCH); }, "the shadow made");
    user.Do([&] {
        const int32_t shadow = Objects()[0];
        EXPECT_EQ(Objects()[1], Db().Selection()[0]) << "the text in front, still selected";
        NVExtent s = Db().EntityExtent(shadow);
        EXPECT_NEAR(s.ymin, text.ymin - 0.2 * (text.ymax - text.ymin), 0.01);
        EXPECT_GT(below(), 50) << "the shadow drawn into the drawing's image";
        ChooseMenu(CMD_UNDO);
    });
    user.Until([] { return Objects().size() == 1; }, "undo: the text alone");
    user.Do([&] { EXPECT_EQ(below(), 0); });
    RunProgram();
}

}  // namespace
