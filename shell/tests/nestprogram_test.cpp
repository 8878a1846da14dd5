// Nesting in the running program with real input: three squares are selected, the command is chosen
// from the Arrange menu with the mouse, the dialog confirmed, the box placed with a click and accepted
// with the right button; the squares then stand packed in the box, as the view's image shows.
#include "shell/tests/programuser.h"
#include "engine/common/common.h"
#include "engine/resources/cmdids.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

LocalEnv& Env() { return *_gLocalEnv; }
ScreenInfo& View() { return **_gDrawScreen; }
DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
// Env() dereferences the global pointer unchecked, so this test comes first wherever a document
// may not exist yet.
bool HaveDocument() { return _gLocalEnv && _gLocalEnv->docWindow && _gLocalEnv->viewWindow; }
// The order matters: HaveDocument guards Env(), and an open dialog means the command is not
// waiting in the drawing.
bool Waiting(short id) { return HaveDocument() && Env().currentCommand == id && !nvtest::DialogOpen(); }

// Goes from drawing units to the view's client pixels and then to screen pixels, which real mouse
// input needs.
POINT Screen(double x, double y) {
    POINT p{};
    View().DrawingToScreen(x, y, &p);
    ::ClientToScreen(Env().viewWindow, &p);
    return p;
}

void SendMouse(POINT s, DWORD flags) {
    INPUT i{};
    i.type = INPUT_MOUSE;
    // Absolute input divides the screen into 65536 steps, and the added half pixel aims at the
    // pixel's middle. On a screen 1920 wide, x = 100 gives 3430, which maps back to 100; without
    // the half it gives 3413, which falls in pixel 99.
    i.mi.dx = (s.x * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN);
    i.mi.dy = (s.y * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN);
    i.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &i, sizeof i);
}
// Moves first and presses afterwards, so the program sees the pointer arrive before the button
// goes down.
void Click(POINT s, bool right = false) {
    SendMouse(s, 0);
    SendMouse(s, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    SendMouse(s, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}
POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The position of the item with the text (or the command) in a menu; -1 when there is none.
int MenuPosition(HMENU menu, const char* text, UINT command) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char buf[128] = {};
        ::GetMenuStringA(menu, i, buf, sizeof buf, MF_BYPOSITION);
        // The text must match whole, with its ampersand. The command is compared only when no text
        // is given; an item that opens a submenu has no id and gives -1 there.
        if ((text && std::string(buf) == text) || (!text && ::GetMenuItemID(menu, i) == command)) return i;
    }
    return -1;
}

TEST(NestingProgram, SquaresChosenFromTheMenuArePackedIntoThePlacedBox) {
    nvtest::ProgramUser user;
    NVMessageRecorder messages;
    nvtest::DialogUser dialogs;
    dialogs.Then("Page Size", [](HWND d) {
        nvtest::SetText(d, 101, "10");
        nvtest::SetText(d, 100, "5");
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Nest Objects", [](HWND d) {
        nvtest::SetText(d, 100, "2");
        nvtest::SetText(d, 101, "2");
        nvtest::SetText(d, 102, "0.1");
        nvtest::Press(d, IDOK);
    });
    std::vector<int32_t> squares;
    // The 2 by 2 box asked for in the dialog, with its corner at the first click: 5.5 + 2 = 7.5
    // and 1 + 2 = 3. Three squares of 0.8 side by side would need 2.4, so they cannot stand in one
    // row.
    const NVExtent box{5.5, 1.0, 7.5, 3.0};
    // From here on steps are only queued. Run, at the end, starts the program and works through
    // them, so the variables they capture must live until then.
    user.Until([] { return Waiting(CMD_SKETCH); }, "the drawing waiting for input");
    user.Do([&] {
        // All three start left of x = 5.5, outside the box, so finding them inside it later proves
        // they were moved.
        for (NVPoint at : {NVPoint{1, 1}, NVPoint{2.5, 1.2}, NVPoint{1.2, 2.6}}) {
            int32_t e = 0;
            Db().StorePolygon({{at.x, at.y}, {at.x + 0.8, at.y}, {at.x + 0.8, at.y + 0.8}, {at.x, at.y + 0.8}}, 1, 0, &e);
            squares.push_back(e);
        }
        ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, CMD_ZOOMALL, 0);
        ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, CMD_SELECTALL, 0);
    });
    // The commands were posted and run later, so the count of selected objects tells when they are
    // done.
    user.Until([] { return Waiting(CMD_SKETCH) && Db().SelectionCount() == 3; }, "the squares selected");
    // Arrange, then Nest Objects, with the mouse.
    user.Do([] {
        HWND frame = nvtest::ProgramFrame();
        HMENU bar = ::GetMenu(frame);
        RECT r{};
        // A failed ASSERT leaves just this lambda; the program user notices the fatal failure
        // after the step and closes the program.
        ASSERT_TRUE(::GetMenuItemRect(frame, bar, MenuPosition(bar, "&Arrange", 0), &r));
        Click(Middle(r));
    });
    // #32768 is the system's window class for popup menus. The open menu runs its own message
    // loop, in which the timer still fires, so the steps go on.
    user.Until([] { return ::FindWindowA("#32768", nullptr) && ::IsWindowVisible(::FindWindowA("#32768", nullptr)); },
               "the Arrange menu open");
    user.Do([] {
        HMENU bar = ::GetMenu(nvtest::ProgramFrame());
        HMENU arrange = ::GetSubMenu(bar, MenuPosition(bar, "&Arrange", 0));
        RECT r{};
        ASSERT_TRUE(::GetMenuItemRect(nullptr, arrange, MenuPosition(arrange, nullptr, CMD_NESTING), &r));
        Click(Middle(r));
    });
    // The command stays the same while the box is placed and sized, so the prompt's number is what
    // tells the two stages apart.
    user.Until([] { return Waiting(CMD_NESTING) && GetCommandTextNumber() == 101; }, "the box to be placed");
    user.Do([&] { Click(Screen(box.xmin, box.ymin)); });
    user.Until([] { return Waiting(CMD_NESTING) && GetCommandTextNumber() == 102; }, "the box to be sized");
    // The right click falls well away from the box, yet the box checked below still ends at 7.5
    // and 3.
    user.Do([&] { Click(Screen(9, 4.5), true); });
    user.Until([] { return Waiting(CMD_SKETCH); }, "the nesting done");
    user.Do([&] {
        EXPECT_EQ(Db().SelectionCount(), 0u);
        HDC image = Env().offscreenDC;
        ASSERT_NE(image, nullptr);
        NVRegenView();
        // The box stands where the click's pixel is.
        const double pixel = View().ScreenDistanceToDrawing(1);
        for (int32_t e : squares) {
            NVExtent x = Db().EntityExtent(e);
            // The corner came from a click on a whole pixel, so each side may be off by one
            // pixel's width in drawing units.
            EXPECT_GE(x.xmin, box.xmin - pixel);
            EXPECT_GE(x.ymin, box.ymin - pixel);
            EXPECT_LE(x.xmax, box.xmax + pixel);
            EXPECT_LE(x.ymax, box.ymax + pixel);
            // Drawn where it went.
            POINT p{};
            View().DrawingToScreen((x.xmin + x.xmax) / 2, (x.ymin + x.ymax) / 2, &p);
            // Black at the middle, not just at the edge, shows the square filled at its new place.
            EXPECT_EQ(::GetPixel(image, p.x, p.y) & 0xFFFFFF, 0u);
        }
        // And no longer where the first stood.
        POINT old{};
        View().DrawingToScreen(1.4, 1.4, &old);
        // The first square ran from 1 to 1.8 both ways, so 1.4 was its middle.
        EXPECT_NE(::GetPixel(image, old.x, old.y) & 0xFFFFFF, 0u);
        EXPECT_TRUE(Db().CanUndo());
    });
    EXPECT_EQ(user.Run(nvtest::ScratchFolder("nestprogram") + "\\norvane.prf"), 0);
    EXPECT_EQ(dialogs.Cancelled, 0);
    EXPECT_EQ(dialogs.Left(), 0u);
    // A message the program gave during the run fails the test, and its number and text are
    // reported.
    for (const NVMessage& m : messages.Seen) ADD_FAILURE() << "message " << m.resourceId << ": " << m.text;
}

}  // namespace
