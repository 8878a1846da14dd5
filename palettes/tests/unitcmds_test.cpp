// Units, rulers, the ruler origin, grid and snap, run as the transparent dispatcher runs them.
#include "commands/dispatch.h"
#include "commands/handlers.h"
#include "palettes/tests/viewfixture.h"
#include "tests/support/dialoguser.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

using viewtest::gRedraws;

class UnitCommands : public viewtest::ViewDocument {
protected:
    void SetUp() override {
        ViewDocument::SetUp();
        savedGlobal = *gGlobalEnv;
        *gGlobalEnv = GlobalEnv{};
    }
    void TearDown() override {
        *gGlobalEnv = savedGlobal;
        ViewDocument::TearDown();
    }
    short Dispatch(short id, NVInputScript script = {}, short flags = 0) {
        NVInstallInputScript(&script);
        fs = FuncStatus{-3, flags, 0, 0};
        DispatchCallable(id, &fs);
        NVInstallInputScript(nullptr);
        return fs.status;
    }
    std::vector<std::string> Labels(const TNVRuler* ruler) {
        std::vector<std::string> out;
        for (const NVRulerTick& t : ruler->GetLastTicks())
            if (t.major) out.push_back(t.label);
        return out;
    }
    int PixelOfLabel(const TNVRuler* ruler, const std::string& label) {
        for (const NVRulerTick& t : ruler->GetLastTicks())
            if (t.major && t.label == label) return t.pixel;
        return -1;
    }
    void* Record(short id) {
        void* r = nullptr;
        GetHDHPara(block.data(), id, &r);
        return r;
    }
    GlobalEnv savedGlobal{};
};

TEST_F(UnitCommands, TheDrawingUnitSwitchesTheRulersAndTheReadout) {
    ASSERT_EQ(Dispatch(CMD_TOGGLERULER), FS_DONE);
    ASSERT_NE(env.horzRuler, nullptr);
    TNVReadout readout(doc.get(), 9500, 0, 0, 0, 0, 2);
    ASSERT_TRUE(readout.CreateReadouts());
    env.readout = &readout;
    readout.SetReadout(READOUT_POSITION, 1.0, 2.0);
    EXPECT_EQ(readout.GetReadoutText(), "X: 1.000 in   Y: 2.000 in");
    env.horzRuler->DrawRuler();
    EXPECT_EQ(Labels(env.horzRuler), (std::vector<std::string>{"0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4"}));

    ASSERT_EQ(Dispatch(CMD_SETDRAWINGUNIT_MM), FS_DONE);
    EXPECT_EQ(draw.drawingUnit, NV_UNIT_MILLIMETRE);
    EXPECT_DOUBLE_EQ(draw.unitFactor, 25.4);
    EXPECT_EQ(Labels(env.horzRuler), (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
    EXPECT_EQ(readout.GetReadoutText(), "X: 25.40 mm   Y: 50.80 mm");

    Dispatch(CMD_SETDRAWINGUNIT_CM);
    EXPECT_EQ(draw.drawingUnit, NV_UNIT_CENTIMETRE);
    env.readout = nullptr;
}

// A main menu whose Size popup holds 12 and 24 points.
struct SizeMenu {
    SizeMenu(HWND frame) : frame(frame) {
        menu = ::CreateMenu();
        size = ::CreatePopupMenu();
        ::AppendMenuA(size, MF_STRING, 0x2000 + 12, "12");
        ::AppendMenuA(size, MF_STRING, 0x2000 + 24, "24");
        HMENU text = ::CreatePopupMenu();
        ::AppendMenuA(text, MF_POPUP, reinterpret_cast<UINT_PTR>(size), "&Size");
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(text), "&Text");
        ::SetMenu(frame, menu);
    }
    ~SizeMenu() {
        ::SetMenu(frame, nullptr);
        ::DestroyMenu(menu);
    }
    std::string Item(int points) const {
        char buf[32] = {};
        ::GetMenuStringA(size, 0x2000 + points, buf, sizeof buf, MF_BYCOMMAND);
        return buf;
    }
    HWND frame;
    HMENU menu, size;
};

TEST_F(UnitCommands, TheFontUnitRelabelsTheSizeMenuOnlyWhenItChanges) {
    SizeMenu menu(doc->GetHandle());
    gGlobalEnv->mainFrame = doc->GetHandle();
    ASSERT_EQ(Dispatch(CMD_SETFONTUNIT_MM), FS_DONE);
    EXPECT_EQ(draw.fontUnit, NV_UNIT_MILLIMETRE);
    EXPECT_EQ(menu.Item(12), "4.23 mm");
    EXPECT_EQ(menu.Item(24), "8.47 mm");

    ::ModifyMenuA(menu.size, 0x2000 + 12, MF_BYCOMMAND | MF_STRING, 0x2000 + 12, "kept");
    Dispatch(CMD_SETFONTUNIT_MM);
    EXPECT_EQ(menu.Item(12), "kept") << "the unit in use: the menu is not rebuilt";
    Dispatch(CMD_SETFONTUNIT_PICAS);
    EXPECT_EQ(draw.fontUnit, NV_UNIT_POINT);
    EXPECT_EQ(menu.Item(12), "12 pt");
}

TEST_F(UnitCommands, RulersMakeRoomBesideTheDrawingWindow) {
    struct Case {
        const char* name;
        int32_t docked, colorBar;
        RECT view, horizontal, vertical;
    };
    const Case cases[] = {
        {"floating palettes", 0, 0, {16, 16, 420, 320}, {16, 0, 420, 16}, {0, 16, 16, 320}},
        {"docked with the colour bar", 1, 1, {48, 16, 402, 320}, {48, 0, 402, 16}, {32, 16, 48, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGlobalEnv->docked = c.docked;
        gGlobalEnv->colorBarShown = c.colorBar;
        ASSERT_EQ(Dispatch(CMD_TOGGLERULER), FS_DONE);
        EXPECT_EQ(env.rulersShown, 1);
        ASSERT_NE(env.horzRuler, nullptr);
        ASSERT_NE(env.vertRuler, nullptr);
        ASSERT_NE(env.guideMark, nullptr);
        auto where = [this](HWND w) {
            RECT r;
            ::GetWindowRect(w, &r);
            ::MapWindowPoints(nullptr, doc->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        auto same = [](const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != 0; };
        EXPECT_TRUE(same(where(env.viewWindow), c.view));
        EXPECT_TRUE(same(where(env.horzRuler->GetHandle()), c.horizontal));
        EXPECT_TRUE(same(where(env.vertRuler->GetHandle()), c.vertical));
        EXPECT_EQ(draw.Width(), c.view.right - c.view.left) << "the screen knows the new size";
        EXPECT_EQ(draw.Height(), c.view.bottom - c.view.top);

        ASSERT_EQ(Dispatch(CMD_TOGGLERULER), FS_DONE);
        EXPECT_EQ(env.rulersShown, 0);
        EXPECT_EQ(env.horzRuler, nullptr);
        EXPECT_EQ(env.guideMark, nullptr);
        RECT back = where(env.viewWindow);
        EXPECT_EQ(back.left, c.docked ? 32 : 0);
        EXPECT_EQ(back.top, 0);
    }
}

TEST_F(UnitCommands, TheRulerOriginComesFromTheDialogOrAClick) {
    Dispatch(CMD_TOGGLERULER);
    void* record = Record(CMD_SETRULERORIGIN);
    ASSERT_NE(record, nullptr);
    double x = 0.5, y = 0.25;
    std::memcpy(static_cast<char*>(record) + 4, &x, 8);
    std::memcpy(static_cast<char*>(record) + 12, &y, 8);

    // Accepted in the dialog: the typed values, no point asked for (the script has none).
    ASSERT_EQ(Dispatch(CMD_SETRULERORIGIN, {}, FS_FLAG_DIALOG), FS_DONE);
    EXPECT_DOUBLE_EQ(draw.rulerOriginX, 0.5);
    EXPECT_DOUBLE_EQ(draw.rulerOriginY, 0.25);

    ASSERT_EQ(Dispatch(CMD_SETRULERORIGIN, NVInputScript().Click(2.0, 1.0)), FS_DONE);
    EXPECT_DOUBLE_EQ(draw.rulerOriginX, 2.0);
    EXPECT_DOUBLE_EQ(draw.rulerOriginY, 1.0);
    EXPECT_EQ(PixelOfLabel(env.horzRuler, "0"), 200) << "the rulers count from the new origin";
    EXPECT_EQ(PixelOfLabel(env.horzRuler, "-1"), 100);

    // Another command instead of the point: nothing changes and the command comes back as the status.
    NVInputScript script;
    script.Command(CMD_DRAWOVAL);
    NVInstallInputScript(&script);
    fs = FuncStatus{-3, 0, 0, 0};
    EXPECT_EQ(HF_SetRulerOrigin(&fs, record), 0);
    NVInstallInputScript(nullptr);
    EXPECT_DOUBLE_EQ(draw.rulerOriginX, 2.0);
    EXPECT_EQ(fs.status, CMD_DRAWOVAL);
}

TEST_F(UnitCommands, TheRulerOriginDialogEditsTheRecordOnlyOnOk) {
    void* record = Record(CMD_SETRULERORIGIN);
    double x = 1.0, y = 2.0;
    std::memcpy(static_cast<char*>(record) + 4, &x, 8);
    std::memcpy(static_cast<char*>(record) + 12, &y, 8);
    std::vector<std::string> shown;
    nvtest::DialogUser user;
    user.Then("Ruler Origin", [&](HWND d) {
            shown = {nvtest::Text(d, 100), nvtest::Text(d, 101), nvtest::Text(d, 200)};
            nvtest::SetText(d, 100, "3.5");
            nvtest::Press(d, IDCANCEL);
        })
        .Then("Ruler Origin", [](HWND d) {
            nvtest::SetText(d, 100, "3.5");
            nvtest::Press(d, IDOK);
        });
    EXPECT_EQ(HDH_SetRulerOrigin(record), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "in"}));
    std::memcpy(&x, static_cast<char*>(record) + 4, 8);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_EQ(HDH_SetRulerOrigin(record), 1);
    std::memcpy(&x, static_cast<char*>(record) + 4, 8);
    std::memcpy(&y, static_cast<char*>(record) + 12, 8);
    EXPECT_DOUBLE_EQ(x, 3.5);
    EXPECT_DOUBLE_EQ(y, 2.0);
}

TEST_F(UnitCommands, GridAndSnapSwitches) {
    gRedraws = 0;
    ASSERT_EQ(Dispatch(CMD_TOGGLEGRID), FS_DONE);
    EXPECT_EQ(env.gridShown, 1);
    EXPECT_EQ(gRedraws, 1);

    ASSERT_EQ(Dispatch(CMD_TOGGLESNAP), FS_DONE);
    EXPECT_EQ(env.snapOn, 1);
    // While a command holds snapping off (as zooming does) only that temporary state changes.
    SetGridSnapTempFlag(1, 0);
    Dispatch(CMD_TOGGLESNAP);
    int override = 0, value = 0;
    GetGridSnapTempFlag(&override, &value);
    EXPECT_EQ(override, 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(env.snapOn, 1) << "the document's switch is the same afterwards";
}

}  // namespace
