// Every command of the command table chosen while a command waits for a point, through the real point
// input, the dispatchers and the command loop (only the handlers are recorded instead of run): a
// transparent one runs inside the wait through its own handler and the wait goes on; any other ends
// the wait, and the command loop runs it through its own handler, or through the dispatcher's own steps
// and refusals, and then the default command.
#include "commands/cmdloop.h"
#include "commands/dispatch.h"
#include "commands/dispatchtables.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/cmdids.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Recorded {
    std::vector<const void*> handlers;
    bool leave = false;  // the command loop ends after the handler
};
Recorded gSeen;

int OnDialog(const HDHRow& row, void*) {
    gSeen.handlers.push_back(row.fn ? reinterpret_cast<const void*>(row.fn) : reinterpret_cast<const void*>(row.fn16));
    return 1;
}
int OnCommand(HFHandler fn, FuncStatus* status, void*) {
    gSeen.handlers.push_back(reinterpret_cast<const void*>(fn));
    status->status = gSeen.leave ? FS_LEAVE_LOOP : FS_DONE;
    return 1;
}
template <class F> const void* Fn(F* f) { return reinterpret_cast<const void*>(f); }

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcA(h, m, w, l); }

class WaitRoute : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "NVWaitRouteView";
        ::RegisterClassA(&wc);
        doc = ::CreateWindowExA(0, wc.lpszClassName, "doc", WS_POPUP, 0, 0, 420, 320, nullptr, nullptr, nullptr, nullptr);
        view = ::CreateWindowExA(0, wc.lpszClassName, "view", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, doc, nullptr,
                                 nullptr, nullptr);
        block.assign(NV_PARAM_BLOCK_SIZE, 0);
        env.docWindow = doc;
        env.viewWindow = view;
        env.paramBlock = block.data();
        env.defaultCommand = CMD_SKETCH;
        savedEnv = _gLocalEnv;
        _gLocalEnv = &env;
        InitScreenInfo(&draw);
        InitScreenInfo(&prev);
        draw.scale = 100.0;
        draw.y1 = 3.0;
        RECT r{0, 0, 400, 300};
        draw.UpdateDrawingInfo(r);
        NVSetCurrentScreens(&draw, &prev);
        savedInfo = *gGInfo;
        *gGInfo = GetCoordInfo{};
        hadFontList = Get_gHasATM();
        Set_gHasATM(0);
        SetDispatchHooks(&hooks);
        NVLinkCallBack(&DispatchHDHFunction, &DispatchCallable, nullptr);
    }
    void TearDown() override {
        NVInstallInputScript(nullptr);
        NVLinkCallBack(nullptr, nullptr, nullptr);
        SetDispatchHooks(nullptr);
        Set_gHasATM(hadFontList);
        *gGInfo = savedInfo;
        NVSetCurrentScreens(nullptr, nullptr);
        _gLocalEnv = savedEnv;
        ::DestroyWindow(doc);
    }

    DispatchHooks hooks{OnDialog, OnCommand};
    HWND doc = nullptr, view = nullptr;
    std::vector<unsigned char> block;
    LocalEnv env{};
    LocalEnv* savedEnv = nullptr;
    ScreenInfo draw, prev;
    GetCoordInfo savedInfo{};
    int hadFontList = 0;
};

// The handlers the command loop reaches for an identifier chosen during a wait, in order, up to the
// first that ends the loop: its dialog when its row asks for one, then its own handler. Refused or
// rowless identifiers reach the default command's handler instead.
std::vector<const void*> LoopRoute(short id, const FuncInfo& row) {
    const void* sketch = Fn(HF_Sketch);
    switch (id) {
    case CMD_ENDCOMMAND:                   // ends the running command: nothing runs for it
    case CMD_NEWDOC: case CMD_OPENDOC: case CMD_SWITCHDOC:  // carried out by the dispatcher itself
    case CMD_PLOTTERSETUP: case CMD_RESERVED206: case CMD_KEEPOWNERSHIP: case CMD_RECONNECT:
                                           // menu items that the application window takes
    case CMD_DRAWTEXT: case CMD_DRAWARCTEXT:  // the text tools, refused without a font list
    case CMD_VECTORIZE: case CMD_CENTERLINING: case CMD_PHOTOCUT:
                                           // vectorising, refused without a bitmap template shown
        return {sketch};
    case CMD_MOVEROTATESCALE:              // without the move-rotate-scale switch: scale
        return {Fn(HF_Scale)};
    default:
        break;
    }
    std::vector<const void*> route;
    if (row.hasDialog) {
        const HDHRow* dialog = FindHDHRow(id);
        EXPECT_NE(dialog, nullptr) << id << " asks for a dialog that no row shows";
        if (dialog) route.push_back(dialog->fn ? Fn(dialog->fn) : Fn(dialog->fn16));
    }
    const HFRow* command = FindHFRow(id);
    EXPECT_NE(command, nullptr) << id << " ends the wait but no dispatcher row runs it";
    if (command) route.push_back(Fn(command->fn));
    return route;
}

TEST_F(WaitRoute, EveryCommandChosenDuringAWaitRunsInsideItOrEndsItAndRunsNext) {
    int transparent = 0, ending = 0;
    for (int r = 0; r < NV_FUNC_ROWS; ++r) {
        const FuncInfo row = funcInfo[r];
        const short id = row.id;
        if (id == 0) continue;
        SCOPED_TRACE("command " + std::to_string(id));

        // Chosen while a two-point input waits for its second point.
        gSeen = Recorded{};
        NVInputScript script;
        script.Command(id).Click(1.0, 1.0);
        NVInstallInputScript(&script);
        NVClearCoordInfo();
        gGInfo->live.twoPoint = 1;
        double x = 0, y = 0;
        FuncStatus status{};
        const short got = GetCoord(&x, &y, &status);
        NVInstallInputScript(nullptr);

        if (row.callable) {
            ++transparent;
            const CallableRow* own = FindCallableRow(id);
            ASSERT_NE(own, nullptr) << "a transparent command that no transparent row runs";
            EXPECT_EQ(got, FS_POINT) << "the wait goes on after it";
            EXPECT_EQ(gGInfo->live.twoPoint, 1) << "with its own input state";
            EXPECT_EQ(gSeen.handlers, std::vector<const void*>{Fn(own->fn)});
        } else {
            ++ending;
            EXPECT_EQ(FindCallableRow(id), nullptr) << "a transparent row the point input never hands it to";
            EXPECT_EQ(got, id) << "the wait ends with it";
            EXPECT_TRUE(gSeen.handlers.empty()) << "nothing runs inside the wait";
            // The command loop runs it next.
            gSeen = Recorded{};
            gSeen.leave = true;
            FuncMainLoop(got, (status.inputFlags & FS_FLAG_DIALOG) != 0);
            EXPECT_EQ(gSeen.handlers, LoopRoute(id, row));
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(ending, 0);
}

// Without a wait to run inside, for instance when it was chosen while no command was running, a
// transparent command reaching the command loop still runs through its own handler.
TEST_F(WaitRoute, ATransparentCommandThatReachesTheCommandLoopRunsAsInsideAWait) {
    for (short id : {short(CMD_REDRAW), short(CMD_ZOOMIN), short(CMD_TOGGLERULER), short(CMD_DOSHOWFILLS)}) {
        gSeen = Recorded{};
        gSeen.leave = true;
        FuncMainLoop(id);
        const CallableRow* own = FindCallableRow(id);
        ASSERT_NE(own, nullptr) << id;
        EXPECT_EQ(gSeen.handlers, std::vector<const void*>{Fn(own->fn)}) << id;
    }
}

}  // namespace
