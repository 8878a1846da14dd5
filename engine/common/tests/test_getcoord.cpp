// Point input: a command waiting for points, keys and commands, scripted and from real window messages.
#include "engine/common/common.h"
#include "tests/support/pump.h"
#include "engine/common/envcells.h"
#include "engine/common/functable.h"
#include "engine/common/getcoord.h"
#include "engine/resources/resids.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {


// Makes sure the command table has the row with the expected flag (a table without the row gets one).
void EnsureRow(short id, bool callable) {
    // A row already there is not changed; a different flag then fails the test below. An id of 0
    // marks a free row.
    int row = GetFuncIndex(id);
    if (row < 0) {
        for (int i = 0; i < NV_FUNC_ROWS; ++i)
            if (funcInfo[i].id == 0) {
                funcInfo[i].id = id;
                funcInfo[i].callable = callable ? 1 : 0;
                // Looked up again instead of using i, so that the new row is known to be found by
                // its id.
                row = GetFuncIndex(id);
                break;
            }
    }
    ASSERT_GE(row, 0);
    ASSERT_EQ(funcInfo[row].callable != 0, callable) << id;
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }
// Packs client pixels the way mouse messages carry them in lParam, x in the low word and y in the
// high word.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

using nvtest::Pump;

struct BandCall {
    POINT at;
    short s, e;
    void* data;
};
// Calls pile up over all waits of one test; SetUp empties the list.
std::vector<BandCall> gBand;
void RecordBand(POINT* p, void* data, short s, short e, short*) {
    // The point is copied, since p is only looked at during the call.
    gBand.push_back({*p, s, e, data});
    if (HDC dc = _gLocalEnv->viewDC) {  // draws for real, inverted by the engine's mode
        ::MoveToEx(dc, 0, 0, nullptr);
        ::LineTo(dc, p->x, p->y);
    }
}

// Shift constraint of a box: a square from the anchor.
void SquareFromAnchor(double* x, double* y, void* data) {
    const double* a = static_cast<const double*>(data);
    double dx = *x - a[0], dy = *y - a[1];
    // The larger distance is used both ways and each axis keeps its sign. With the anchor at (1,
    // 1), the point (2, 1.5) has distances 1 and 0.5 and becomes (2, 2).
    double d = std::max(std::abs(dx), std::abs(dy));
    *x = a[0] + (dx < 0 ? -d : d);
    *y = a[1] + (dy < 0 ? -d : d);
}
// The shift is far larger than the view, so one look at x tells whether the callback ran.
void NudgeRight(double* x, double*, void*) { *x += 100.0; }

// Sets up a document window with a child view and makes them, a LocalEnv and two ScreenInfo
// current through the engine's globals. A test then feeds input, either from the script or as
// messages posted to the windows, and calls Wait, which leaves its details in fs. The globals
// point into the fixture, so TearDown has to take them back before the members go.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test registers the class again. Once it exists the call fails and the result is
        // ignored; the check that the view was created is the one that counts.
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NVTestView";
        ::RegisterClassA(&wc);
        doc = ::CreateWindowExA(0, "NVTestView", "doc", WS_POPUP, 0, 0, 420, 320, nullptr, nullptr, nullptr, nullptr);
        view = ::CreateWindowExA(0, "NVTestView", "view", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, doc, nullptr, nullptr, nullptr);
        ASSERT_NE(view, nullptr);
        Pump();
        std::memset(&env, 0, sizeof env);
        env.docWindow = doc;
        env.viewWindow = view;
        env.viewDC = ::GetDC(view);
        _gLocalEnv = &env;

        InitScreenInfo(&draw);
        InitScreenInfo(&prev);
        // So x = px / 100 and y = 3 - py / 100, with y growing upwards: pixel (250, 250) is (2.5,
        // 0.5). The expected points and pixels of the tests rest on this mapping.
        draw.scale = 100.0;  // 100 pixels per inch, pixel (0, 0) shows (0, 3)
        draw.x1 = 0.0;
        draw.y1 = 3.0;
        RECT r{0, 0, 400, 300};
        draw.UpdateDrawingInfo(r);
        NVSetCurrentScreens(&draw, &prev);

        EnsureRow(CMD_ZOOMIN, true);    // may run inside another command
        EnsureRow(CMD_DRAWOVAL, false);  // may not
        // The coordinate state is global; without this a test would start with the flags,
        // callbacks and save depth the one before it left.
        std::memset(gGInfo, 0, sizeof *gGInfo);
        gBand.clear();
        SetGridSnapTempFlag(0, 0);
        NVLinkCallBack(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // The installed script is a member of the fixture, so the engine must drop its pointer
        // before the fixture is destroyed.
        NVInstallInputScript(nullptr);
        NVLinkCallBack(nullptr, nullptr, nullptr);
        NVLinkProcessAppMsg(nullptr);
        ::ReleaseDC(view, env.viewDC);
        // env, draw and prev are members as well, so the globals that point at them are reset
        // here.
        _gLocalEnv = &nullLocalEnv;
        NVSetCurrentScreens(nullptr, nullptr);
        ::DestroyWindow(doc);
        Pump();
    }
    // The return value is either an FS_ code or the id of a command that ended the wait. Both
    // variants fill fs.
    short Wait(double* x, double* y, bool only = false) {
        return only ? GetCoordOnly(x, y, &fs) : GetCoord(x, y, &fs);
    }
    HWND doc = nullptr, view = nullptr;
    LocalEnv env{};
    ScreenInfo draw, prev;
    FuncStatus fs{};
    NVInputScript script;
};

TEST_F(Input, AScriptedCommandGetsItsPointsAndItsRubberBandFollowsTheMouse) {
    // The first click answers the first wait. The two moves and the second click are left for the
    // second wait.
    script.Click(1.0, 2.0).Move(1.5, 1.5).Move(2.0, 1.0).Click(2.5, 0.5);
    NVInstallInputScript(&script);

    double x = 0, y = 0;
    NVClearCoordInfo();
    gGInfo->live.firstPoint = 1;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_EQ(fs.status, FS_POINT);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 2.0);

    double anchor[2] = {x, y};
    // Clear first, then set flags and callbacks: the state belongs to one wait's setup, and the
    // same order is used in the other tests.
    NVClearCoordInfo();
    gGInfo->live.twoPoint = 1;
    NVSetRubberBand(RecordBand, anchor);
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_EQ(fs.keyOrClick, 0);

    // Begins at the last cursor, follows each move (off at the old place, on at the new) and ends.
    struct Want { LONG px, py; short s, e; } want[] = {
        {100, 100, 1, 0}, {100, 100, 0, 2}, {150, 150, 1, 3}, {150, 150, 0, 2}, {200, 200, 1, 3},
        {200, 200, 0, 2}, {250, 250, 1, 3}, {250, 250, 0, 4},
    };
    // Traced: 0 begins the band at pixel (100, 100), the first click's place; the move to (1.5,
    // 1.5) gives 2 at (100, 100) and 3 at (150, 150). The final click also moves the band, to
    // (250, 250), before 4 ends it there. The size is asserted because the loop indexes want.
    ASSERT_EQ(gBand.size(), std::size(want));
    for (size_t i = 0; i < gBand.size(); ++i) {
        EXPECT_EQ(gBand[i].at.x, want[i].px) << i;
        EXPECT_EQ(gBand[i].at.y, want[i].py) << i;
        EXPECT_EQ(gBand[i].s, want[i].s) << i;
        EXPECT_EQ(gBand[i].e, want[i].e) << i;
        EXPECT_EQ(gBand[i].data, anchor);
    }
    // The last position is kept in drawing units, not in pixels.
    EXPECT_DOUBLE_EQ(env.lastMouseX, 2.5);
}

TEST_F(Input, ModifierKeysSetTheInputFlagsAndConstrainThePoint) {
    double anchor[2] = {1.0, 1.0};
    // Ctrl at the first press makes the second point report "from the centre"; Shift squares it.
    script.Click(1.0, 1.0, NV_KEY_CENTRE).Click(2.0, 1.5, NV_KEY_SHIFT).Click(0.5, 0.5, NV_KEY_ALT).Click(0.7, 0.7);
    NVInstallInputScript(&script);
    double x, y;
    NVClearCoordInfo();
    gGInfo->live.firstPoint = 1;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    // Ctrl at the first point is remembered for the points that follow in the same input; the next
    // wait has only Shift held and still reports both.
    EXPECT_EQ(fs.inputFlags, NV_KEY_CENTRE);

    NVClearCoordInfo();
    gGInfo->live.twoPoint = 1;
    NVSetShiftConstraint(SquareFromAnchor, anchor);
    NVSetOptionConstraint(NudgeRight, nullptr);
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_EQ(fs.inputFlags, NV_KEY_SHIFT | NV_KEY_CENTRE);
    // Still 2.0, not 102.0: the remembered Ctrl sets the flag but does not make the option
    // callback run.
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 2.0) << "squared by the shift callback";

    // A new first point without Ctrl: the option callback runs only with Alt.
    NVClearCoordInfo();
    NVSetOptionConstraint(NudgeRight, nullptr);
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_EQ(fs.inputFlags, NV_KEY_ALT);
    EXPECT_DOUBLE_EQ(x, 100.5);
    NVClearCoordInfo();
    gGInfo->live.twoPoint = 1;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    // The input began with the Alt click, so the earlier Ctrl is gone, and Alt itself is not
    // carried over either.
    EXPECT_EQ(fs.inputFlags, 0) << "no Ctrl at this input's first point";
}

TEST_F(Input, PointsSnapWhileTheDocumentSnaps) {
    // With a grid of 0.5 the click at (1.2, 1.8) goes to the nearest grid point, (1.0, 2.0).
    draw.snapX = draw.snapY = 0.5;
    env.snapOn = 1;
    script.Click(1.2, 1.8).Click(1.2, 1.8);
    NVInstallInputScript(&script);
    double x, y;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    // The second click repeats the first, so only this call can account for the different result.
    TempGridSnapOff();  // as zooming does
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_DOUBLE_EQ(x, 1.2);
    SetGridSnapTempFlag(0, 0);
}

TEST_F(Input, KeysCancelAcceptAndStepAndADrainedScriptCancels) {
    struct Case { int vk; short status, key; } cases[] = {
        {VK_ESCAPE, FS_CANCELLED, 0}, {VK_RETURN, FS_ACCEPTED, 0}, {VK_LEFT, FS_KEY, VK_LEFT},
        {VK_DOWN, FS_KEY, VK_DOWN},
    };
    for (const Case& c : cases) script.Key(c.vk);
    // One wait uses up both entries: Q does not end it, Accept does.
    script.Key('Q').Accept();  // a key GetCoord does not take is passed on: the wait goes on
    NVInstallInputScript(&script);
    // No wait in this test gives a point, so x must still hold this value at the end.
    double x = -7, y = -7;
    for (const Case& c : cases) {
        EXPECT_EQ(Wait(&x, &y), c.status) << c.vk;
        EXPECT_EQ(fs.keyOrClick, c.key) << c.vk;
    }
    EXPECT_EQ(Wait(&x, &y), FS_ACCEPTED);
    // A script that has run out cancels each further wait instead of blocking, so a command that
    // asks for more points than were scripted still ends.
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED) << "the script has run dry";
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
    EXPECT_EQ(x, -7) << "no point given";
}

TEST_F(Input, TheTypingWaitReportsCharactersAndKeysAsKeys) {
    script.Char('A').Key(VK_ESCAPE).Key(VK_RETURN).Key(VK_BACK).Key(VK_LEFT).Key(VK_UP);
    NVInstallInputScript(&script);
    // Escape, Enter and Backspace arrive as the character codes 27, 13 and 8. The first two would
    // cancel or accept in an ordinary wait; here they must reach the text being typed.
    short want[] = {'A', 27, 13, 8, NV_CHAR_LEFT, NV_CHAR_UP};
    for (short w : want) {
        NVClearCoordInfo();
        gGInfo->live.typing = 1;
        // Null coordinates are allowed here, as a typing wait gives no point.
        EXPECT_EQ(Wait(nullptr, nullptr, true), FS_KEY);
        EXPECT_EQ(fs.keyOrClick, w);
    }
}

TEST_F(Input, AChosenCommandThatCannotRunInsideComesBackAsTheStatus) {
    script.Command(CMD_DRAWOVAL, true, 0x1005);
    NVInstallInputScript(&script);
    double x = 0, y = 0;
    // SetUp made sure that this command's row is not callable, so the wait cannot run it and
    // returns its id for the caller to deal with.
    EXPECT_EQ(Wait(&x, &y), CMD_DRAWOVAL);
    EXPECT_EQ(fs.inputFlags, FS_FLAG_DIALOG);
    EXPECT_EQ(fs.argument, 0x1005);

    // The same through the document's pending command, set while a message is handled.
    NVInstallInputScript(nullptr);
    // A window procedure has no room for captured state, and a local struct can use only static
    // locals of the function around it.
    static LocalEnv* target;
    target = &env;
    struct Setter {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            // The message is posted, not sent, so this runs from inside the wait's own message
            // loop.
            if (m == WM_USER + 9) {
                target->pendingCommand = CMD_DRAWOVAL;
                target->dialogRequest = 1;
                target->subId = 0x2003;
                return 0;
            }
            return ::DefWindowProcA(h, m, w, l);
        }
    };
    ::SetWindowLongPtrA(doc, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Setter::Proc));
    ::PostMessageA(doc, WM_USER + 9, 0, 0);
    // Cleared so that the values of the scripted round cannot pass for those of this one.
    fs = FuncStatus{};
    EXPECT_EQ(Wait(&x, &y), CMD_DRAWOVAL);
    EXPECT_EQ(fs.inputFlags, FS_FLAG_DIALOG);
    EXPECT_EQ(fs.argument, 0x2003);
    // Taking the command must empty the slot, or the next wait would return the same one again.
    EXPECT_EQ(env.pendingCommand, 0) << "taken";
    EXPECT_EQ(env.dialogRequest, 0);
    ::SetWindowLongPtrA(doc, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PlainProc));

    // GetCoordOnly hands even a transparent command back.
    script = NVInputScript{};
    script.Command(CMD_ZOOMIN);
    NVInstallInputScript(&script);
    // GetCoord would run this command and go on waiting. Here it ends the wait, so a transparent
    // command does not start another from inside its own wait.
    EXPECT_EQ(Wait(&x, &y, true), CMD_ZOOMIN);
}

// A transparent-command dispatcher as the program's: saves the live state on the record's stack, runs the
// command (which waits for points of its own) and restores the state.
struct Dispatcher {
    // Counts the runs and also numbers them, so the first run is level 1.
    static int Calls;
    static int Deepest;
    // What each push returned, in order of the calls: 1 for saved, 0 for refused.
    static std::vector<int> Pushed;
    static int Proc(short id, FuncStatus* st) {
        ++Calls;
        // Comes before the clear below, which would wipe the waiting command's state. The result
        // is kept because the matching pop has to know whether anything was saved.
        int pushed = NVPushCoordState();
        Pushed.push_back(pushed);
        if (gGInfo->saveDepth > Deepest) Deepest = gGInfo->saveDepth;
        // The transparent command: a rubber band of its own, then one point (or a nested command).
        int level = Calls;
        NVClearCoordInfo();
        // The data is only a tag, 1001 for the first run. RecordBand stores it without reading
        // through it, which tells the bands of the levels apart.
        NVSetRubberBand(RecordBand, reinterpret_cast<void*>(static_cast<intptr_t>(1000 + level)));
        gGInfo->live.reserved19[0] = level;
        double x, y;
        // A status of its own, so that the inner point does not end up in the waiting command's
        // status.
        FuncStatus own{};
        // If the script's next entry is another transparent command, this call comes back into
        // Proc one level deeper.
        GetCoord(&x, &y, &own);
        // A nested run writes its own number into the same slot, so this holds only if the state
        // was put back on the way out.
        EXPECT_EQ(gGInfo->live.reserved19[0], level) << "each level gets its own state back";
        st->status = FS_DONE;
        NVPopCoordState(pushed);
        return 1;
    }
};
int Dispatcher::Calls = 0;
int Dispatcher::Deepest = 0;
std::vector<int> Dispatcher::Pushed;

TEST_F(Input, ATransparentCommandRunsWhileTheCommandWaitsAndItsStateComesBack) {
    Dispatcher::Calls = 0;
    Dispatcher::Deepest = 0;
    Dispatcher::Pushed.clear();
    NVLinkCallBack(nullptr, &Dispatcher::Proc, nullptr);
    double anchor[2] = {0.5, 0.5};
    // The move starts the waiting band, the command enters Proc, and Proc's wait takes the click
    // at (0.2, 0.2). The last move and click go to the outer wait, which returns (2.0, 1.0).
    script.Move(1.0, 1.0).Command(CMD_ZOOMIN).Click(0.2, 0.2).Move(2.0, 2.0).Click(2.0, 1.0);
    NVInstallInputScript(&script);

    NVClearCoordInfo();
    gGInfo->live.twoPoint = 1;
    NVSetRubberBand(RecordBand, anchor);
    double x, y;
    ASSERT_EQ(Wait(&x, &y), FS_POINT) << "the wait went on after the transparent command";
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_EQ(Dispatcher::Calls, 1);
    EXPECT_EQ(gGInfo->saveDepth, 0);
    // Proc had replaced this pointer with its tag, so finding the anchor again shows that the
    // state came back.
    EXPECT_EQ(gGInfo->live.rubberData, anchor);
    EXPECT_EQ(gGInfo->live.twoPoint, 1);

    // The waiting band came off before the transparent command and came back after it.
    std::vector<std::pair<void*, short>> seq;
    // Only the owner and the event code are compared. The order matters here: each band must be
    // closed with 4 before the other begins with 0, or the inverted lines would overlap.
    for (const BandCall& c : gBand) seq.push_back({c.data, c.e});
    void* own = reinterpret_cast<void*>(static_cast<intptr_t>(1001));
    std::vector<std::pair<void*, short>> want = {
        {anchor, 0}, {anchor, 4},                 // first move begins the band; paused for the command
        {own, 0}, {own, 2}, {own, 3}, {own, 4},   // the transparent command's own wait
        {anchor, 0}, {anchor, 2}, {anchor, 3},    // resumed, then moves
        {anchor, 2}, {anchor, 3}, {anchor, 4},
    };
    EXPECT_EQ(seq, want);
}

// A transparent command that waits for a point of its own, as zoom and pan do (GetCoordOnly), and gives
// up with whatever ended its wait.
struct GivingUp {
    static std::vector<short> Ran;
    static int Proc(short id, FuncStatus* st) {
        Ran.push_back(id);
        if (id == CMD_ZOOMIN) {
            NVClearCoordInfo();
            double x, y;
            // Waits straight into st, so on giving up the status still says what ended the wait,
            // and the command chosen meanwhile can be picked up from there.
            if (GetCoordOnly(&x, &y, st) != FS_POINT) return 0;
        }
        st->status = FS_DONE;
        return 1;
    }
};
std::vector<short> GivingUp::Ran;

TEST_F(Input, ACommandChosenWhileATransparentCommandWaitsEndsItAndIsDealtWithInTurn) {
    // Its row must allow running inside another command, or the second case would end the outer
    // wait as the first does.
    EnsureRow(CMD_REDRAW, true);  // transparent as well, without a wait of its own
    struct Case {
        const char* what;
        std::function<void(NVInputScript&)> meanwhile;  // while the transparent command waits
        short got;                                      // the waiting command's result
        std::vector<short> ran;
    } cases[] = {
        {"another command ends both waits and comes back",
         [](NVInputScript& s) { s.Command(CMD_DRAWOVAL); }, CMD_DRAWOVAL, {CMD_ZOOMIN}},
        {"a transparent one runs as well, and the wait goes on",
         [](NVInputScript& s) { s.Command(CMD_REDRAW); }, FS_POINT, {CMD_ZOOMIN, CMD_REDRAW}},
        {"the same one again is not run twice", [](NVInputScript& s) { s.Command(CMD_ZOOMIN); }, FS_POINT, {CMD_ZOOMIN}},
        {"escape ends the transparent command only", [](NVInputScript& s) { s.Cancel(); }, FS_POINT, {CMD_ZOOMIN}},
    };
    // For the redraw case: the zoom starts and waits, the redraw ends that wait, Proc returns 0
    // for the zoom, the redraw runs, and the click then answers the outer wait. In the oval case
    // the click is never read, since the outer wait has already returned.
    for (const Case& c : cases) {
        GivingUp::Ran.clear();
        NVLinkCallBack(nullptr, &GivingUp::Proc, nullptr);
        script = NVInputScript{};
        script.Command(CMD_ZOOMIN);
        c.meanwhile(script);
        script.Click(1.0, 1.0);
        NVInstallInputScript(&script);
        NVClearCoordInfo();
        gGInfo->live.twoPoint = 1;
        double x, y;
        fs = FuncStatus{};
        EXPECT_EQ(Wait(&x, &y), c.got) << c.what;
        EXPECT_EQ(GivingUp::Ran, c.ran) << c.what;
        // Proc clears the live state and neither pushes nor pops it, so the flag survives only if
        // the outer wait itself puts the state back.
        EXPECT_EQ(gGInfo->live.twoPoint, 1) << c.what;
    }
}

TEST_F(Input, TransparentCommandsNestFiveLevelsDeepAndASixthIsNotSaved) {
    Dispatcher::Calls = 0;
    Dispatcher::Deepest = 0;
    Dispatcher::Pushed.clear();
    NVLinkCallBack(nullptr, &Dispatcher::Proc, nullptr);
    // Six nested waits and the outer one need seven clicks. The innermost wait takes the first,
    // 0.0, the outermost command the sixth, 0.5, and the original wait is left with 0.6.
    for (int i = 0; i < 6; ++i) script.Command(CMD_ZOOMIN);
    for (int i = 0; i < 7; ++i) script.Click(0.1 * i, 0.1 * i);
    NVInstallInputScript(&script);
    double anchor[2] = {0, 0};
    NVClearCoordInfo();
    NVSetRubberBand(RecordBand, anchor);
    // Marks the original state; the nested runs write their numbers 1 to 6 into the same slot.
    gGInfo->live.reserved19[0] = 77;
    double x, y;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_EQ(Dispatcher::Calls, 6);
    EXPECT_EQ(Dispatcher::Deepest, 5);
    // The sixth push is refused, yet the command still runs and its wait still takes a click.
    EXPECT_EQ(Dispatcher::Pushed, (std::vector<int>{1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(gGInfo->saveDepth, 0);
    EXPECT_EQ(gGInfo->live.reserved19[0], 77);
    EXPECT_EQ(gGInfo->live.rubberData, anchor);
    EXPECT_DOUBLE_EQ(x, 0.6);
}

TEST_F(Input, SaveStackRefusesASixthLevelAndPopsInOrder) {
    for (int level = 1; level <= 5; ++level) {
        // The flag serves as a marker here: each saved state carries its level, so the pops show
        // their order.
        gGInfo->live.twoPoint = level;
        EXPECT_EQ(NVPushCoordState(), 1);
    }
    gGInfo->live.twoPoint = 6;
    // A refused push returns 0 and changes neither the depth nor the live state.
    EXPECT_EQ(NVPushCoordState(), 0);
    EXPECT_EQ(gGInfo->saveDepth, 5);
    NVPopCoordState(0);
    EXPECT_EQ(gGInfo->live.twoPoint, 6) << "a refused push is not popped";
    for (int level = 5; level >= 1; --level) {
        NVPopCoordState(1);
        EXPECT_EQ(gGInfo->live.twoPoint, level);
    }
    // Popping an empty stack leaves the depth at 0 and does not take it below.
    NVPopCoordState(1);
    EXPECT_EQ(gGInfo->saveDepth, 0);
}

TEST_F(Input, ReadoutValuesEndTheWaitOnlyWhenTheCommandTakesThem) {
    // Static because the callback is a plain function pointer, and only a lambda without captures
    // converts to one.
    static int processed;
    processed = 0;
    double value = 0;
    script.Readout(1.25, 5).Click(0.0, 0.0).Readout(2.5, 5);
    NVInstallInputScript(&script);
    NVClearCoordInfo();
    gGInfo->live.readoutValue = &value;
    gGInfo->live.readoutProcess = [](short code, void*) { processed += code; return 1; };
    // The first wait takes the first value, stores it, calls the process callback with code 5 and
    // goes on to the click. The second value stays in the script for the second wait.
    double x, y;
    EXPECT_EQ(Wait(&x, &y), FS_POINT) << "without the readout-entry flag the value does not end the wait";
    EXPECT_EQ(processed, 5);
    EXPECT_DOUBLE_EQ(value, 1.25);
    // Set without a clear, so the value pointer registered above still applies.
    gGInfo->live.readoutEntry = 1;
    EXPECT_EQ(Wait(&x, &y), FS_READOUT);
    EXPECT_EQ(fs.keyOrClick, 5);
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_DOUBLE_EQ(NVGetReadoutValue(), 2.5);
}

TEST_F(Input, TheWaitEndsWhenAnotherDocumentBecomesCurrent) {
    static LocalEnv other;
    std::memset(&other, 0, sizeof other);
    // Both environments share one window, so the wait can tell the documents apart only by the
    // current environment.
    other.docWindow = doc;
    struct Switcher {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_USER + 11) {  // a paint of another document: current for a moment only
                // There and back within one message: by the time the wait gets control again
                // nothing has changed, so it has to go on.
                LocalEnv* was = _gLocalEnv;
                _gLocalEnv = &other;
                _gLocalEnv = was;
                return 0;
            }
            if (m == WM_USER + 12) {  // activation of another document
                // The command belongs to the document being switched to. A wait that looked at the
                // current environment before noticing the switch would take it by mistake.
                other.pendingCommand = CMD_DRAWOVAL;
                _gLocalEnv = &other;
                return 0;
            }
            return ::DefWindowProcA(h, m, w, l);
        }
    };
    ::SetWindowLongPtrA(doc, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Switcher::Proc));
    ::PostMessageA(doc, WM_USER + 11, 0, 0);
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(10, 10));
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    ::PostMessageA(doc, WM_USER + 12, 0, 0);
    double x, y;
    EXPECT_EQ(Wait(&x, &y), FS_POINT) << "a passing switch does not end the wait";
    // The second press is still held when the switch arrives, so this wait ends between a press
    // and its release.
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
    EXPECT_EQ(other.pendingCommand, CMD_DRAWOVAL) << "the other document's command is not taken by this wait";
    EXPECT_EQ(::GetCapture(), nullptr) << "the press it ended in the middle of let the mouse go";
    // Back in the first document, the leftover release comes before the Escape. If it counted as a
    // click, the wait below would return a point.
    _gLocalEnv = &env;
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(30, 30));
    ::PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED) << "its release gives no point";
    ::SetWindowLongPtrA(doc, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PlainProc));
}

TEST_F(Input, WithoutADocumentThereIsNothingToWaitFor) {
    env.docWindow = nullptr;
    double x, y;
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
    _gLocalEnv = &nullLocalEnv;
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
    // The status is optional; the return value alone tells how the wait ended.
    EXPECT_EQ(GetCoord(&x, &y, nullptr), FS_CANCELLED);
}

// Real window messages: presses, moves and releases posted to the view.

TEST_F(Input, MousePressesAndReleasesInTheViewGiveTheDragsTwoPoints) {
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    ::PostMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(150, 120));
    ::PostMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(200, 140));
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(200, 150));
    // All four messages are queued before the first wait. The press ends that one, and the moves
    // and the release stay queued for the second.
    double x, y;
    NVClearCoordInfo();
    gGInfo->live.firstPoint = 1;
    ASSERT_EQ(Wait(&x, &y), FS_POINT) << "the press gives the first point";
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    double anchor[2] = {x, y};
    NVClearCoordInfo();
    gGInfo->live.twoPoint = 1;
    NVSetRubberBand(RecordBand, anchor);
    ASSERT_EQ(Wait(&x, &y), FS_POINT) << "the release gives the second";
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 1.5);
    EXPECT_EQ(fs.keyOrClick, 2) << "a drag";
    ASSERT_GE(gBand.size(), 3u);
    EXPECT_EQ(gBand.back().e, 4);
    // The entry before the end is still at the last move's pixel, (200, 140), while the point
    // given comes from the release at (200, 150), so y is 1.5.
    EXPECT_EQ(gBand[gBand.size() - 2].at.x, 200);
    EXPECT_EQ(gBand[gBand.size() - 2].at.y, 140);

    // A plain wait: a click gives the press point at its release; a second press just after is a
    // double click.
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 60));
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(41, 60));
    NVClearCoordInfo();
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    // From the press at pixel 40; the release at 41 would give 0.41. One pixel of travel does not
    // make it a drag.
    EXPECT_DOUBLE_EQ(x, 0.4);
    EXPECT_DOUBLE_EQ(y, 2.4);
    EXPECT_EQ(fs.keyOrClick, 0);
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 60));
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(40, 60));
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_EQ(fs.keyOrClick, 1);

    // A drag in a plain wait gives its start as soon as it moves; the release ends the next wait.
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(300, 200));
    ::PostMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(320, 230));
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(330, 250));
    // The 20 by 30 pixel move makes this a drag, so the wait returns the press point, 300 / 100 =
    // 3.0, before the release is handled.
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_EQ(fs.keyOrClick, 2);
    gGInfo->live.twoPoint = 1;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_DOUBLE_EQ(x, 3.3);
    EXPECT_DOUBLE_EQ(y, 0.5);
}

// The document's window: WM_USER + 20 chooses command wParam, as the menu routing does.
LRESULT CALLBACK ChoosingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 20) {
        // There is one slot, so a second choice overwrites the first unless the wait has taken it
        // in between. Two such messages in a row test just that.
        _gLocalEnv->pendingCommand = static_cast<short>(w);
        return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
}

TEST_F(Input, CommandsChosenWhileTheButtonIsHeldWaitForTheReleaseAndComeInTheirOrder) {
    ::SetWindowLongPtrA(doc, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChoosingProc));
    // Neither command may run inside another, so each one has to come back as the result of a
    // wait.
    EnsureRow(CMD_DRAWCIRCLE, false);
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    ::PostMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(150, 120));
    ::PostMessageA(doc, WM_USER + 20, CMD_DRAWOVAL, 0);
    ::PostMessageA(doc, WM_USER + 20, CMD_DRAWCIRCLE, 0);
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(200, 150));
    double x, y;
    NVClearCoordInfo();
    gGInfo->live.firstPoint = 1;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    NVClearCoordInfo();
    gGInfo->live.twoPoint = 1;
    // Both commands lie in the queue ahead of the release, yet the drag is finished first. They
    // are held back meanwhile, and the two waits below return them in the order chosen.
    ASSERT_EQ(Wait(&x, &y), FS_POINT) << "the drag ends with its release";
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 1.5);
    EXPECT_EQ(Wait(&x, &y), CMD_DRAWOVAL) << "then the commands, the first first";
    EXPECT_EQ(Wait(&x, &y), CMD_DRAWCIRCLE);

    // A command chosen before a wait begins comes before the input made after it.
    env.pendingCommand = CMD_DRAWOVAL;
    ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 60));
    ::PostMessageA(view, WM_LBUTTONUP, 0, At(40, 60));
    NVClearCoordInfo();
    EXPECT_EQ(Wait(&x, &y), CMD_DRAWOVAL);
    // The click queued behind the pending command was not lost; it answers the next wait.
    EXPECT_EQ(Wait(&x, &y), FS_POINT);
    ::SetWindowLongPtrA(doc, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PlainProc));
}

TEST_F(Input, ARightClickAcceptsAndEscapeFromTheKeyboardCancels) {
    ::PostMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, At(10, 10));
    ::PostMessageA(view, WM_RBUTTONUP, 0, At(10, 10));
    ::PostMessageA(view, WM_KEYDOWN, VK_RIGHT, 0);
    ::PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    double x, y;
    // The right press and release together make one accept; the next wait starts with the arrow
    // key.
    EXPECT_EQ(Wait(&x, &y), FS_ACCEPTED);
    EXPECT_EQ(Wait(&x, &y), FS_KEY);
    EXPECT_EQ(fs.keyOrClick, VK_RIGHT);
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
}

TEST_F(Input, EveryMessageIsOfferedToTheApplicationFirstAndQuitIsPassedOn) {
    static int offered;
    offered = 0;
    // A result other than 0 means the application has used the message up. Enter would have
    // accepted the wait, so the cancel below shows that it never got through.
    NVLinkProcessAppMsg([](MSG* m) {
        if (m->message != WM_KEYDOWN) return 0;
        ++offered;
        return m->wParam == VK_RETURN ? 1 : 0;  // an accelerator took Enter
    });
    ::PostMessageA(view, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    double x, y;
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
    EXPECT_EQ(offered, 2);

    ::PostQuitMessage(3);
    // Taking WM_QUIT out of the queue cancels the wait, but the main loop needs it too, so it has
    // to be posted again with its exit code, 3.
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
    MSG m;
    // Removing it here also keeps it from ending the waits of later tests.
    ASSERT_TRUE(::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "posted again for the main loop";
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Input, TheIdleCallbackRunsWhileNothingArrives) {
    static int idles;
    idles = 0;
    static HWND target;
    target = view;
    NVClearCoordInfo();
    NVSetIdleCallback([](void*) {
        // The third call posts the key that ends the wait. A count of exactly 3 shows that a
        // queued message is handled before the callback runs again.
        if (++idles == 3) ::PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 0);
    }, nullptr);
    double x, y;
    EXPECT_EQ(Wait(&x, &y), FS_CANCELLED);
    EXPECT_EQ(idles, 3);
}

TEST_F(Input, ALineBandIsDrawnInvertingAndIsTakenOffWhenTheWaitEnds) {
    HDC screenDC = env.viewDC;
    // Drawn into a bitmap, because pixels read back from a window depend on what is visible on the
    // screen, and the document window is never shown.
    HDC mem = ::CreateCompatibleDC(screenDC);
    HBITMAP bmp = ::CreateCompatibleBitmap(screenDC, 400, 300);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    RECT all{0, 0, 400, 300};
    ::FillRect(mem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    env.viewDC = mem;

    static HDC probe;
    static COLORREF seen;
    probe = mem;
    // Neither black nor white, so a callback that never ran cannot pass for a drawn or an erased
    // band.
    seen = 0x123456;
    double start[2] = {0.0, 3.0};  // pixel (0, 0)
    // The first move draws the band from pixel (0, 0) to (100, 100), which crosses (50, 50). Shift
    // on the second move calls the constraint while that band is still on the view.
    script.Move(1.0, 2.0).Move(2.0, 1.0, NV_KEY_SHIFT).Click(2.0, 1.0);
    NVInstallInputScript(&script);
    NVClearCoordInfo();
    NVSetRubberBand(RubLine, start);
    // Sampled while the band from the first move is on the view.
    NVSetShiftConstraint([](double*, double*, void*) { seen = ::GetPixel(probe, 50, 50); }, nullptr);
    double x, y;
    ASSERT_EQ(Wait(&x, &y), FS_POINT);
    EXPECT_EQ(seen, RGB(0, 0, 0)) << "the band was drawn";
    // Inverting a second time restores the white. Pixels 150 and 199 were covered only by the
    // longer band to (200, 200), so both bands must be gone.
    for (int i : {10, 50, 100, 150, 199}) EXPECT_EQ(::GetPixel(mem, i, i), RGB(255, 255, 255)) << i;

    // TearDown releases env.viewDC as the view's own DC, so it has to be put back. The bitmap must
    // be out of the DC before it is deleted.
    env.viewDC = screenDC;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
}

TEST(Constraints, ShiftLineKeepsTheNearestEighthOfATurn) {
    double a[2] = {1.0, 1.0};
    struct Case { double x, y, wx, wy; } cases[] = {
        {3.0, 1.4, 3.0, 1.0}, {1.2, -2.0, 1.0, -2.0}, {2.0, 1.9, 1.95, 1.95}, {-1.0, 3.2, -1.1, 3.1},
        {1.0, 1.0, 1.0, 1.0},
    };
    // The point is projected onto the nearest of the eight directions from (1, 1). For (2.0, 1.9)
    // the distances 1 and 0.9 average to 0.95, giving (1.95, 1.95); (-1.0, 3.2) has -2 and 2.2, so
    // 2.1 along the other diagonal. A point on the anchor stays there.
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        ShiftLine(&x, &y, a);
        EXPECT_NEAR(x, c.wx, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.wy, 1e-12) << c.x << "," << c.y;
    }
}

TEST(Prompts, TheCommandTextComesFromTheResourceLibrary) {
    HWND box = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr, nullptr, nullptr);
    NVSetCommandInfoWindow(box);
    char want[256] = "";
    // Prompt n is string NV_STR_PROMPT_BASE + n. The length is asserted because an empty text
    // would make the comparisons below pass without showing anything.
    ASSERT_GT(GetResString(NV_STR_PROMPT_BASE + 29, want, sizeof want), 0);
    SetCommandText(29);
    EXPECT_EQ(GetCommandTextNumber(), 29);
    EXPECT_STREQ(GetCommandText(), want);
    char shown[256] = "";
    ::GetWindowTextA(box, shown, sizeof shown);
    EXPECT_STREQ(shown, want);
    // Number 0 stands for no prompt and empties the text.
    SetCommandText(0);
    EXPECT_STREQ(GetCommandText(), "");
    // Detached before the window is destroyed, so that the next SetCommandText does not write to a
    // dead handle.
    NVSetCommandInfoWindow(nullptr);
    ::DestroyWindow(box);
    SetCommandText(30);
    GetResString(NV_STR_PROMPT_BASE + 30, want, sizeof want);
    EXPECT_STREQ(GetCommandText(), want) << "kept without a box";
}

TEST(Tools, HighlightingCallsTheRegisteredHighlighter) {
    static short seen;
    seen = 0;
    // Holds only while no highlighter is registered, which is why the last line of this test takes
    // its own away again.
    EXPECT_EQ(HiliteActiveTool(CMD_DRAWOVAL), 0) << "nothing registered";
    NVLinkNewToolPalette([](short id) { seen = id; return 1; });
    EXPECT_EQ(HiliteActiveTool(CMD_DRAWOVAL), 1);
    EXPECT_EQ(seen, CMD_DRAWOVAL);
    NVLinkNewToolPalette(nullptr);
}

}  // namespace
