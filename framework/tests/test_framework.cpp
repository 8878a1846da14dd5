// The framework's windows, MDI trio, dialogs and scroller, driven in-process.
#include "framework/framework.h"
#include "tests/support/pump.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using nvtest::Pump;

// A top-level window that logs the handlers it receives as strings in Seen, so a test can compare
// their order with an expected list.
class TProbeWindow : public TWindow {
public:
    TProbeWindow() : TWindow(nullptr, "probe") { Attr.Style = WS_OVERLAPPEDWINDOW; }
    const char* GetClassName() const override { return "TProbeWindow"; }
    std::vector<std::string> Seen;
    static constexpr UINT kPrivate = WM_USER + 77;

protected:
    void SetupWindow() override { Seen.push_back("setup"); }
    void EvCommand(UINT id, HWND ctl, UINT code) override {
        Seen.push_back("command " + std::to_string(id));
        // Passing the command on to the base keeps handlers bound with BindCommand working.
        TWindow::EvCommand(id, ctl, code);
    }
    // The base is not called, so resizing a probe does not update the page size of its Scroller.
    void EvSize(UINT type, const TSize& s) override { Seen.push_back("size"); }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // Answered without the base, so a test can check that the value 42 travels back through
        // SendMessage.
        if (msg == kPrivate) {
            Seen.push_back("private " + std::to_string(wp));
            return 42;
        }
        return TWindow::WindowProc(msg, wp, lp);
    }
    void CleanupWindow() override { Seen.push_back("cleanup"); }
};

// Follows one window from registration to destruction and checks that each message reaches its
// handler once and in order.
TEST(Window, RegistersUnderItsClassNameAndRoutesMessages) {
    TProbeWindow w;
    ASSERT_TRUE(w.Create());
    char cls[64] = "";
    ::GetClassNameA(w.GetHandle(), cls, sizeof cls);
    EXPECT_STREQ(cls, "TProbeWindow");
    EXPECT_EQ(TWindow::FromHandle(w.GetHandle()), &w);

    bool bound = false;
    w.BindCommand(300, [&] { bound = true; });
    // The id is the low word of wParam; 300 leaves the high word, the notification code, at 0.
    w.SendMessage(WM_COMMAND, 300);
    EXPECT_TRUE(bound);
    EXPECT_EQ(w.SendMessage(TProbeWindow::kPrivate, 7), 42);

    HWND h = w.GetHandle();
    w.Destroy();
    EXPECT_FALSE(::IsWindow(h));
    // DestroyWindow sends WM_NCDESTROY before it returns, and handling that clears the handle
    // while the object itself lives on.
    EXPECT_EQ(w.GetHandle(), nullptr);
    std::vector<std::string> want = {"setup", "command 300", "private 7", "cleanup"};
    std::vector<std::string> got;
    // Size entries are left out because how many arrive, and when, is up to the system.
    for (auto& s : w.Seen) if (s != "size") got.push_back(s);
    EXPECT_EQ(got, want);
}

TEST(Window, DeletesItselfWhenAskedAndItsHandleGoes) {
    // Static because a member function of a local struct cannot use the enclosing function's
    // automatic variables.
    static int destroyed = 0;
    struct TSelfDeleting : TWindow {
        TSelfDeleting() { Attr.Style = WS_POPUP; SetDeleteOnClose(true); }
        ~TSelfDeleting() override { ++destroyed; }
    };
    // On the heap because the framework deletes it. After DestroyWindow the pointer is dangling,
    // so only the counter is checked.
    auto* w = new TSelfDeleting;
    ASSERT_TRUE(w->Create());
    ::DestroyWindow(w->GetHandle());
    EXPECT_EQ(destroyed, 1);
}

// Checks that the frame creates the client window, that the newest child becomes active, and that
// closing it returns activation to the earlier one unless CanClose refuses.
TEST(Mdi, FrameMakesItsClientAndChildrenBecomeActive) {
    HMENU bar = ::CreateMenu();
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "&Window");
    auto* client = new TMDIClient;
    TMDIFrame frame("frame", bar, client);
    ASSERT_TRUE(frame.Create());
    ASSERT_NE(client->GetHandle(), nullptr);
    char cls[64] = "";
    ::GetClassNameA(client->GetHandle(), cls, sizeof cls);
    EXPECT_STREQ(cls, "MDIClient");

    struct TDoc : TMDIChild {
        using TMDIChild::TMDIChild;
        const char* GetClassName() const override { return "TProbeDoc"; }
        bool Allow = true;
        bool CanClose() override { return Allow; }
    };
    auto* a = new TDoc(*client, "a");
    auto* b = new TDoc(*client, "b");
    // Both children delete themselves when their windows go, so the test never deletes them.
    a->SetDeleteOnClose(true);
    b->SetDeleteOnClose(true);
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(b->Create());
    EXPECT_EQ(client->GetActiveChild(), b->GetHandle());

    b->Allow = false;
    b->CloseWindow();
    Pump();
    EXPECT_EQ(client->GetActiveChild(), b->GetHandle()) << "a child that may not close stays";
    b->Allow = true;
    // Saved beforehand, since b is deleted by its own closing and may not be read afterwards.
    HWND bh = b->GetHandle();
    b->CloseWindow();
    Pump();
    EXPECT_FALSE(::IsWindow(bh));
    EXPECT_EQ(client->GetActiveChild(), a->GetHandle());
}

namespace stacking {
// The visible windows of the given ones, top first.
std::vector<HWND> Stacked(std::initializer_list<HWND> of) {
    // Walks the top-level windows from the top down, so the result follows the stacking order and
    // not the order of the arguments. A handle that is not found is left out, so the result can be
    // shorter than the list.
    std::vector<HWND> order;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
        for (HWND o : of)
            if (w == o) order.push_back(w);
    return order;
}
}  // namespace stacking

// Builds a chain in which the owner owns the palette and the palette owns the dialog, plus an
// unrelated window, then checks ownership, restacking and the choice of a dialog's owner.
TEST(Stacking, OwnedWindowsGoBackAboveTheirOwnerInTheirOrder) {
    HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
    HWND palette = ::CreateWindowExA(0, "STATIC", "palette", WS_POPUP | WS_VISIBLE, 10, 10, 40, 100, owner, nullptr,
                                     nullptr, nullptr);
    HWND dialog = ::CreateWindowExA(0, "STATIC", "dialog", WS_POPUP | WS_VISIBLE, 60, 10, 100, 60, palette, nullptr,
                                    nullptr, nullptr);
    HWND stranger = ::CreateWindowExA(0, "STATIC", "stranger", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_TRUE(owner && palette && dialog && stranger);
    EXPECT_TRUE(NVIsOwnedBy(dialog, owner)) << "through the palette";
    EXPECT_FALSE(NVIsOwnedBy(stranger, owner));
    EXPECT_FALSE(NVIsOwnedBy(owner, owner));
    Pump();
    // Activating the owner after one of its windows raises it over them in Wine's desktop; wait for it.
    ::SetActiveWindow(palette);
    Pump();
    ::SetActiveWindow(owner);
    // Waits up to 50 rounds of 20 ms, about a second, for the owner to rise. Where the system
    // keeps owned windows above, that never happens and the loop runs to its end.
    for (int i = 0; i < 50 && stacking::Stacked({owner, palette, dialog})[0] != owner; ++i) {
        Pump();
        ::Sleep(20);
    }
    // If the owner is first of the three, both owned windows are below it and 2 are moved;
    // otherwise none are. The order expected afterwards is the same either way.
    const bool raised = stacking::Stacked({owner, palette, dialog})[0] == owner;
    EXPECT_EQ(NVKeepOwnedAbove(owner), raised ? 2 : 0);
    EXPECT_EQ(stacking::Stacked({owner, palette, dialog}), (std::vector<HWND>{dialog, palette, owner}));
    EXPECT_EQ(NVKeepOwnedAbove(owner), 0) << "nothing left to mend";
    EXPECT_EQ(NVKeepOwnedAbove(stranger), 0);

    // Dialogs belong to a top-level window, or to the modal window that disables it.
    HWND child = ::CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 0, 5, 5, owner, nullptr, nullptr, nullptr);
    // The child resolves to its top-level window, and a valid hint takes precedence over the
    // fallback.
    EXPECT_EQ(NVDialogOwner(child, stranger), owner);
    EXPECT_EQ(NVDialogOwner(nullptr, stranger), stranger);
    EXPECT_EQ(NVDialogOwner(nullptr, nullptr), nullptr);
    ::SetActiveWindow(dialog);
    ::EnableWindow(owner, FALSE);
    // With the owner disabled, its last active popup is chosen; the dialog was activated just
    // before for that reason.
    EXPECT_EQ(NVDialogOwner(child, nullptr), dialog);
    ::EnableWindow(owner, TRUE);
    // Destroying the owner also destroys its child and the windows it owns, so the palette and the
    // dialog need no calls of their own.
    for (HWND w : {stranger, owner}) ::DestroyWindow(w);
}

// A dialog that presses one of its own buttons, so a modal run ends without a user. It relies on
// template 101 having a text item 100.
class TProbeDialog : public TDialog {
public:
    TProbeDialog(int button) : TDialog(nullptr, 101, nullptr), Button(button) {}
    std::string Typed;
    bool OkAllowed = true;

protected:
    void SetupWindow() override {
        SetItemText(100, "typed");
        // Posted, not sent, so the click is handled only after set-up has returned.
        PostMessage(WM_COMMAND, MAKEWPARAM(Button, BN_CLICKED), 0);
    }
    bool CanClose() override {
        // Read here because the item still exists while the dialog is asked whether it may close;
        // Typed staying empty shows it was never asked.
        Typed = GetItemText(100);
        return OkAllowed;
    }
    int Button;
};

// Binds an object to an existing scroll bar and checks by its pixels that the control's own
// painting still takes place.
TEST(Control, ABoundControlStillDrawsItself) {
    TProbeWindow w;
    w.Attr.Style = WS_POPUP | WS_VISIBLE;
    w.Attr.X = 20, w.Attr.Y = 20, w.Attr.W = 200, w.Attr.H = 60;
    ASSERT_TRUE(w.Create());
    // Bound before it is first shown, as a dialog's item is.
    HWND bar = ::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_HORZ, 10, 10, 160, 16, w.GetHandle(),
                                 reinterpret_cast<HMENU>(800), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    // Found through the parent and the id 800 given to the bar above.
    TScrollBar bound(&w, 800);
    ASSERT_TRUE(bound.Create());
    bound.SetRange(0, 10);
    ::ShowWindow(bar, SW_SHOW);
    ::UpdateWindow(bar);
    Pump();
    // Its arrows and thumb: more than one colour along its middle.
    HDC dc = ::GetDC(bar);
    std::vector<COLORREF> seen;
    // Samples every second pixel at y = 8, half the bar's height of 16. An undrawn bar would give
    // one flat colour.
    for (int x = 0; x < 160; x += 2) {
        COLORREF c = ::GetPixel(dc, x, 8);
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    ::ReleaseDC(bar, dc);
    EXPECT_GT(seen.size(), 1u) << "the scroll bar was not drawn";
    // Destroys the bar along with its parent while the bound object still exists.
    w.Destroy();
}

TEST(Dialog, RunsModallyFromItsTemplateAndReportsTheButton) {
    TModule program("test", TModule::ProgramInstance());
    TProbeDialog ok(IDOK);
    // The dialog was built without a module; ExecDialog supplies this one before running it.
    EXPECT_EQ(program.ExecDialog(&ok), IDOK);
    EXPECT_EQ(ok.Typed, "typed");

    TProbeDialog cancel(IDCANCEL);
    EXPECT_EQ(program.ExecDialog(&cancel), IDCANCEL);
    EXPECT_EQ(cancel.Typed, "") << "Cancel does not ask CanClose";

    // Here the module goes in through the constructor, since Execute is called directly.
    EXPECT_EQ(TDialog(nullptr, 9999, &program).Execute(), -1) << "a missing template fails";
}

// Checks clamping at both ends, a line step and a shrinking range.
TEST(Scroller, ClampsToItsRange) {
    TProbeWindow w;
    ASSERT_TRUE(w.Create());
    // The window deletes its scroller in its destructor.
    w.Scroller = new TScroller(&w, 10, 10, 50, 20);
    // With ranges 50 and 20, 80 is cut to 50 and -5 is raised to 0.
    w.Scroller->ScrollTo(80, -5);
    EXPECT_EQ(w.Scroller->XPos, 50);
    EXPECT_EQ(w.Scroller->YPos, 0);
    w.Scroller->VScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(w.Scroller->YPos, 1);
    // The position (50, 1) no longer fits and becomes (10, 0).
    w.Scroller->SetRange(10, 0);
    EXPECT_EQ(w.Scroller->XPos, 10);
    EXPECT_EQ(w.Scroller->YPos, 0);
}

}  // namespace
