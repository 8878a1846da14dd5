// A transparent command chosen while another command waits for a point runs through the
// transparent-command dispatcher inside the wait, waits for a point of its own, and the waiting
// command gets its point-input state and its point back.
#include "commands/dispatch.h"
#include "commands/dispatchtables.h"
#include "engine/common/common.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {


void NoBand(POINT*, void*, short, short, short*) {}
void OwnBand(POINT*, void*, short, short, short*) {}

struct Seen {
    HFHandler handler = nullptr;
    int depthDuringCall = -1;
    short ownPointStatus = 0;
    double ownX = 0, ownY = 0;
    int calls = 0;
} gSeen;

// In place of the real handler: it waits for a point of its own, with a band of its own.
int WaitingHandler(HFHandler handler, FuncStatus* status, void*) {
    ++gSeen.calls;
    gSeen.handler = handler;
    gSeen.depthDuringCall = gGInfo->saveDepth;
    NVClearCoordInfo();
    NVSetRubberBand(OwnBand, nullptr);
    FuncStatus own{};
    gSeen.ownPointStatus = GetCoord(&gSeen.ownX, &gSeen.ownY, &own);
    status->status = FS_DONE;
    return 1;
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }

TEST(TransparentWait, RunsInsideTheWaitAndGivesTheStateBack) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "NVTransparentView";
    ::RegisterClassA(&wc);
    HWND doc = ::CreateWindowExA(0, "NVTransparentView", "doc", WS_POPUP, 0, 0, 420, 320, nullptr, nullptr, nullptr, nullptr);
    HWND view = ::CreateWindowExA(0, "NVTransparentView", "view", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, doc, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);

    std::vector<unsigned char> block(NV_PARAM_BLOCK_SIZE, 0);
    LocalEnv env{};
    env.docWindow = doc;
    env.viewWindow = view;
    env.paramBlock = block.data();
    env.defaultCommand = CMD_SKETCH;
    LocalEnv* savedEnv = _gLocalEnv;
    _gLocalEnv = &env;
    ScreenInfo draw, prev;
    InitScreenInfo(&draw);
    InitScreenInfo(&prev);
    draw.scale = 100.0;
    draw.x1 = 0.0;
    draw.y1 = 3.0;
    RECT r{0, 0, 400, 300};
    draw.UpdateDrawingInfo(r);
    NVSetCurrentScreens(&draw, &prev);

    DispatchHooks hooks{nullptr, &WaitingHandler};
    SetDispatchHooks(&hooks);
    NVLinkCallBack(&DispatchHDHFunction, &DispatchCallable, nullptr);
    NVInputScript script;
    script.Move(1.0, 1.0).Command(CMD_REDRAW).Click(0.5, 0.5).Click(2.0, 1.0);
    NVInstallInputScript(&script);

    // The waiting command: the second point of a two-point input with its own band.
    NVClearCoordInfo();
    gGInfo->live.twoPoint = 1;
    int anchor = 0;
    NVSetRubberBand(NoBand, &anchor);
    double x = 0, y = 0;
    FuncStatus fs{};
    short got = GetCoord(&x, &y, &fs);

    NVInstallInputScript(nullptr);
    NVLinkCallBack(nullptr, nullptr, nullptr);
    SetDispatchHooks(nullptr);
    NVSetCurrentScreens(nullptr, nullptr);
    _gLocalEnv = savedEnv;
    ::DestroyWindow(doc);

    EXPECT_EQ(gSeen.calls, 1);
    EXPECT_EQ(gSeen.handler, FindCallableRow(CMD_REDRAW)->fn) << "the row's own handler is called";
    EXPECT_EQ(gSeen.depthDuringCall, 1) << "the waiting state was saved on the stack";
    EXPECT_EQ(gSeen.ownPointStatus, FS_POINT);
    EXPECT_DOUBLE_EQ(gSeen.ownX, 0.5);
    EXPECT_DOUBLE_EQ(gSeen.ownY, 0.5);

    ASSERT_EQ(got, FS_POINT) << "the wait went on after the transparent command";
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_EQ(gGInfo->saveDepth, 0);
    EXPECT_EQ(gGInfo->live.twoPoint, 1);
    EXPECT_EQ(gGInfo->live.rubberBand, &NoBand);
    EXPECT_EQ(gGInfo->live.rubberData, &anchor);
}

}  // namespace
