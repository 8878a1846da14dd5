// The engine's floating windows: place and size, showing with a remembered flag, the close box's
// request to the owner, the information box's text and the readout's values.
#include "engine/common/common.h"
#include "framework/framework.h"
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Keeps the arguments of the latest EvCommand so that a test can compare them afterwards. The
// fields stay 0 until a command arrives, so a request that never comes shows up as a wrong id.
struct Owner : TFrameWindow {
    Owner() : TFrameWindow(nullptr, "owner") { Attr.Style = WS_OVERLAPPEDWINDOW; }
    const char* GetClassName() const override { return "FloatWinTestOwner"; }
    UINT lastId = 0, lastNotify = 0;
    LPARAM lastParam = 0;

protected:
    void EvCommand(UINT id, HWND control, UINT notify) override {
        lastId = id;
        lastNotify = notify;
        lastParam = reinterpret_cast<LPARAM>(control);
    }
};

// Delivers whatever is queued for this thread and returns once the queue is empty. PeekMessage
// does not wait, so a test cannot hang here when nothing was posted.
void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
}

TEST(FloatWindows, InformationBoxPlaceTextAndCloseBox) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    NV_SizeableCmdInfo box(&owner, "CmdInfo", owner.GetHandle(), 9400, 250, 700, 500, 39, 3, 1, 0, 0);
    ASSERT_TRUE(box.Create());
    int x, y, w, h;
    box.getPaletteSize(x, y, w, h);
    EXPECT_EQ(x, 250);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 39);
    box.setPaletteSize(100, 120, 300, 40);
    RECT r;
    ::GetWindowRect(box.GetHandle(), &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 300);
    box.SetText("Pick the first corner");
    EXPECT_EQ(box.GetText(), "Pick the first corner");
    box.subClassMe();

    // With 0 as the second argument the window is hidden but its remembered flag stays set. That
    // is why isShown still answers true: it reports the flag, not what is on the screen.
    box.show(SW_HIDE, 0);
    EXPECT_TRUE(box.isShown()) << "hidden without remembering";
    box.show(SW_SHOW, 1);
    EXPECT_TRUE(::IsWindowVisible(box.GetHandle()));

    // The close box hides the box and asks the owner for the box's toggle.
    const RECT& close = box.getCloseBox();
    ::SendMessageA(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.left + 3, close.top + 3));
    // Drains the queue so that a request posted to the owner, rather than sent, has also arrived
    // before the checks.
    Pump();
    EXPECT_FALSE(box.isShown());
    EXPECT_FALSE(::IsWindowVisible(box.GetHandle()));
    EXPECT_EQ(owner.lastId, 0xfffbu);
    EXPECT_EQ(owner.lastNotify, 1794u);
    // The id given to the constructor arrives in the place of a control handle, which EvCommand
    // casts back to a number.
    EXPECT_EQ(owner.lastParam, 9400);
}

TEST(FloatWindows, ReadoutKeepsItsDimensionAndValues) {
    Owner frame;
    ASSERT_TRUE(frame.Create());
    TNVReadout readout(&frame, 9500, 600, 59, 0, 0, 2);
    ASSERT_TRUE(readout.CreateReadouts());
    int x, y, status, w, h;
    readout.getReadoutDimension(x, y, status, w, h);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(w, 325);
    EXPECT_EQ(h, 24);
    readout.setReadoutDimension(10, 20, 1, 300, 30);
    readout.getReadoutDimension(x, y, status, w, h);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(h, 30);
    readout.SetReadout(READOUT_POSITION, 1.5, -2.25);
    // Values are shown with three decimals, so 1.5 becomes 1.500 and -2.25 becomes -2.250.
    EXPECT_EQ(readout.GetReadoutText(), "X: 1.500 in   Y: -2.250 in");
    double radius = 3.0;
    readout.SetReadout(READOUT_ENTRY, &radius);
    EXPECT_DOUBLE_EQ(readout.GetValue(0), 3.0);
    int cx, cy;
    readout.getClientBeginPosition(cx, cy);
    EXPECT_EQ(cx, 2 + 1 + 12) << "the header runs down the side";
}

}  // namespace
