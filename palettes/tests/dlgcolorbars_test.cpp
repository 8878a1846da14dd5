// The dialog colour bars as a dialog has them: real windows, mouse messages on the bar, and what the
// dialog is told.
#include "palettes/colorbars.h"
#include "framework/framework.h"
#include "engine/common/common.h"
#include "tests/support/pointer.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Got {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Stands in for the dialog: records what the bars tell it.
class RecordingDialog : public TFrameWindow {
public:
    RecordingDialog() : TFrameWindow(nullptr, "colour bars") {
        Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        Attr.X = 100;
        Attr.Y = 100;
        Attr.W = 560;
        Attr.H = 340;
    }
    const char* GetClassName() const override { return "ColourBarTestDialog"; }
    std::vector<Got> got;
    std::vector<Got> Take(UINT msg) {
        std::vector<Got> out;
        for (const Got& g : got)
            if (g.msg == msg) out.push_back(g);
        return out;
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_COMMAND || (msg >= WM_USER && msg <= WM_USER + 10)) {
            got.push_back({msg, wp, lp});
            return 0;
        }
        return TFrameWindow::WindowProc(msg, wp, lp);
    }
};

void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
    }
}

LPARAM At(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

std::vector<tagColorInfo> Colours(int n) {
    std::vector<tagColorInfo> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[i].color = RGB(10 * i, 255 - 10 * i, 100);
        v[i].colorIndex = i;
        v[i].status = CI_SHOWN;
        std::snprintf(v[i].name, sizeof v[i].name, "Vinyl %d", i);
    }
    return v;
}

std::string Statuses(const std::vector<tagColorInfo>& v) {
    std::string s;
    for (const tagColorInfo& c : v) s += static_cast<char>('0' + c.status);
    return s;
}

struct DialogBars : ::testing::Test {
    RecordingDialog dialog;

    void SetUp() override {
        nvtest::PointerTo(POINT{::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1});
        ASSERT_TRUE(dialog.Create());
        Pump();
    }

    // The centre of a cell of the bar, in the bar's client coordinates.
    static POINT Cell(const NVGridBase& bar, int position) {
        PalRect r;
        EXPECT_TRUE(bar.GetGrid().CellRect(position, r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void Send(const NVGridBase& bar, UINT msg, POINT p, WPARAM keys = 0) {
        ::SendMessageA(bar.GetHandle(), msg, keys, At(p));
    }
    static void Click(const NVGridBase& bar, int position, WPARAM keys = 0) {
        POINT p = Cell(bar, position);
        Send(bar, WM_LBUTTONDOWN, p, keys | MK_LBUTTON);
        Send(bar, WM_LBUTTONUP, p, keys);
    }
    static void DoubleClick(const NVGridBase& bar, int position, WPARAM keys = 0) {
        Click(bar, position, keys);
        POINT p = Cell(bar, position);
        Send(bar, WM_LBUTTONDBLCLK, p, keys | MK_LBUTTON);
        Send(bar, WM_LBUTTONUP, p, keys);
    }
    // The press-and-hold timer's tick with the pointer over a cell.
    static void HoldOver(const NVGridBase& bar, int position) {
        POINT p = Cell(bar, position);
        ::ClientToScreen(bar.GetHandle(), &p);
        nvtest::PointerTo(p);
        ::SendMessageA(bar.GetHandle(), WM_TIMER, static_cast<WPARAM>(bar.GetId()), 0);
    }
    // The pointer moved over a cell with the button down.
    static void MoveOver(const NVGridBase& bar, int position) {
        POINT p = Cell(bar, position), s = p;
        ::ClientToScreen(bar.GetHandle(), &s);
        nvtest::PointerTo(s);
        Send(bar, WM_MOUSEMOVE, p, MK_LBUTTON);
    }
    COLORREF PixelOf(const NVGridBase& bar, int position) {
        POINT p = Cell(bar, position);
        HDC dc = ::GetDC(bar.GetHandle());
        COLORREF c = ::GetPixel(dc, p.x, p.y);
        ::ReleaseDC(bar.GetHandle(), dc);
        return c;
    }
};

TEST_F(DialogBars, TheCutPlotBarReportsClicksAndDoubleClicksAndChangesOnlyItsEntries) {
    auto colours = Colours(2);
    colours[1].status = CI_SELECTED;
    auto bar = std::make_unique<NV_DLGColorBar>(&dialog, 1100, 478, 69, 6, 2, colours.data(), 6, 1, 18, 18, 30, 0);
    ASSERT_TRUE(bar->Create());
    EXPECT_EQ(::GetDlgCtrlID(bar->GetHandle()), 1100);
    RECT r;
    ::GetWindowRect(bar->GetHandle(), &r);
    EXPECT_EQ(r.right - r.left, 18);
    EXPECT_EQ(r.bottom - r.top, 108);
    // One column from the bottom up: the back arrow at the bottom, both arrows off with two colours.
    EXPECT_EQ(bar->GetGrid().Order(), 3);
    EXPECT_EQ(bar->GetGrid().backState, GRID_ARROW_DISABLED);
    EXPECT_EQ(bar->GetGrid().forwardState, GRID_ARROW_DISABLED);
    ::UpdateWindow(bar->GetHandle());
    EXPECT_EQ(PixelOf(*bar, 1), colours[0].color);
    EXPECT_EQ(PixelOf(*bar, 3), RGB(192, 192, 192));  // empty

    const LPARAM handleWord = reinterpret_cast<UINT_PTR>(bar->GetHandle()) & 0xFFFF;
    Click(*bar, 1);
    Pump();
    EXPECT_EQ(Statuses(colours), "12");
    auto commands = dialog.Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, 1100u);
    EXPECT_EQ(commands[0].lp, handleWord);
    EXPECT_NE(::GetCapture(), bar->GetHandle());

    // Clicking the active colour keeps it and still reports; Shift on it leaves it active too.
    dialog.got.clear();
    Click(*bar, 1);
    Click(*bar, 1, MK_SHIFT);
    Pump();
    EXPECT_EQ(Statuses(colours), "12");
    EXPECT_EQ(dialog.Take(WM_COMMAND).size(), 2u);
    // Shift-click hides and shows a colour.
    Click(*bar, 2, MK_SHIFT);
    EXPECT_EQ(Statuses(colours), "13");
    Click(*bar, 2, MK_SHIFT);
    EXPECT_EQ(Statuses(colours), "12");

    // A press on an empty cell does nothing at all.
    Pump();
    dialog.got.clear();
    Click(*bar, 3);
    Click(*bar, 4);
    Pump();
    EXPECT_TRUE(dialog.got.empty());
    EXPECT_EQ(Statuses(colours), "12");

    // A double-click leaves only that colour, active; with Shift every other one shown.
    DoubleClick(*bar, 2);
    Pump();
    EXPECT_EQ(Statuses(colours), "31");
    commands = dialog.Take(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);  // the click of its first half, then the double-click
    EXPECT_EQ(commands.back().lp, handleWord + 0x10000);
    DoubleClick(*bar, 1, MK_SHIFT);
    EXPECT_EQ(Statuses(colours), "12");

    // Dragging does not reorder a cut/plot bar.
    POINT a = Cell(*bar, 1), b = Cell(*bar, 2);
    Send(*bar, WM_LBUTTONDOWN, a, MK_LBUTTON);
    Send(*bar, WM_MOUSEMOVE, POINT{a.x, a.y - 10}, MK_LBUTTON);
    Send(*bar, WM_MOUSEMOVE, b, MK_LBUTTON);
    Send(*bar, WM_LBUTTONUP, b, 0);
    EXPECT_EQ(colours[0].colorIndex, 0);
    EXPECT_EQ(Statuses(colours), "12");
}

TEST_F(DialogBars, HoldingAColourShowsItsNameUntilTheButtonComesUp) {
    auto colours = Colours(3);
    auto bar = std::make_unique<NV_DLGColorBar>(&dialog, 1100, 430, 180, 6, 3, colours.data(), 6, 1, 18, 18, 15, 0);
    ASSERT_TRUE(bar->Create());
    POINT p = Cell(*bar, 2);
    Send(*bar, WM_LBUTTONDOWN, p, MK_LBUTTON);
    EXPECT_EQ(::GetCapture(), bar->GetHandle());
    HoldOver(*bar, 2);
    NV_NameTagPOPUP* tag = bar->GetNameTag();
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(::IsWindowVisible(tag->GetHandle()));
    // Without a drawing colour of that name, the entry's own colour.
    EXPECT_STREQ(tag->GetText(), "Vinyl 1 (10,245,100)");
    // Above the cell, kept on the screen.
    RECT tr, cr;
    ::GetWindowRect(tag->GetHandle(), &tr);
    ::GetWindowRect(bar->GetHandle(), &cr);
    EXPECT_LE(tr.bottom, cr.top + 18 * 3 + 9 + 1);
    EXPECT_LE(tr.right, ::GetSystemMetrics(SM_CXFULLSCREEN) - 5);
    // Sliding on: the tag follows to the next colour.
    MoveOver(*bar, 3);
    ASSERT_EQ(bar->GetNameTag(), tag);
    EXPECT_STREQ(tag->GetText(), "Vinyl 2 (20,235,100)");
    // The arrow cells are the scroller.
    char text[128];
    bar->getNameTagString(0, text, sizeof text);
    EXPECT_STREQ(text, "Scroller");
    // Letting go removes the tag and chooses nothing.
    dialog.got.clear();
    Send(*bar, WM_LBUTTONUP, Cell(*bar, 3), 0);
    Pump();
    EXPECT_EQ(bar->GetNameTag(), nullptr);
    EXPECT_TRUE(dialog.Take(WM_COMMAND).empty());
    EXPECT_EQ(Statuses(colours), "222");
}

TEST_F(DialogBars, AHeldArrowScrollsOnceAtOnceAndAgainOnEachTick) {
    auto colours = Colours(10);
    auto bar = std::make_unique<NV_DLGColorBar>(&dialog, 1100, 478, 69, 6, 10, colours.data(), 6, 1, 18, 18, 30, 0);
    ASSERT_TRUE(bar->Create());
    Send(*bar, WM_LBUTTONDOWN, Cell(*bar, 5), MK_LBUTTON);
    EXPECT_EQ(bar->GetGrid().offset, 0);
    for (int i = 0; i < 8; ++i) HoldOver(*bar, 5);
    // Ten colours in four content cells: the list ends with colour 9 in the top cell.
    EXPECT_EQ(bar->GetGrid().offset, 5);
    Send(*bar, WM_LBUTTONUP, Cell(*bar, 5), 0);
    EXPECT_EQ(bar->GetGrid().forwardState, GRID_ARROW_DISABLED);
    EXPECT_EQ(bar->GetGrid().backState, GRID_ARROW_ENABLED);
    // The tick off the arrow does not scroll.
    Send(*bar, WM_LBUTTONDOWN, Cell(*bar, 0), MK_LBUTTON);
    EXPECT_EQ(bar->GetGrid().offset, 4);
    HoldOver(*bar, 2);
    EXPECT_EQ(bar->GetGrid().offset, 4);
    Send(*bar, WM_LBUTTONUP, Cell(*bar, 0), 0);
    ::UpdateWindow(bar->GetHandle());
    EXPECT_EQ(PixelOf(*bar, 1), colours[5].color);
}

TEST_F(DialogBars, TheTraceBarSelectsManyColoursButNeverAll) {
    auto colours = Colours(4);
    auto bar = std::make_unique<NV_MULDLGColorBar>(&dialog, 1100, 6, 282, 17, 4, colours.data(), 1, 4, 18, 18, 30, 1);
    ASSERT_TRUE(bar->Create());
    EXPECT_EQ(bar->GetGrid().visible, 17);
    EXPECT_EQ(bar->GetGrid().Order(), 2);
    ::UpdateWindow(bar->GetHandle());
    // The colours come from the bar's image; a repaint is reported.
    EXPECT_NE(bar->GetImage(), nullptr);
    EXPECT_EQ(PixelOf(*bar, 1), colours[0].color);
    EXPECT_EQ(PixelOf(*bar, 4), colours[3].color);
    EXPECT_EQ(PixelOf(*bar, 5), RGB(192, 192, 192));
    EXPECT_FALSE(dialog.Take(NV_CB_PAINTED).empty());

    dialog.got.clear();
    for (int p : {1, 2, 3}) Click(*bar, p);
    EXPECT_EQ(Statuses(colours), "1112");
    EXPECT_EQ(bar->getNumOfSelected(), 3);
    Click(*bar, 4);  // the last unselected one
    EXPECT_EQ(Statuses(colours), "1112");
    Pump();
    EXPECT_EQ(dialog.Take(NV_CB_STATUS).size(), 3u);
    // Deselecting is told at once, before the click returns.
    dialog.got.clear();
    Click(*bar, 2);
    auto status = dialog.Take(NV_CB_STATUS);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].wp, 1100u);
    EXPECT_EQ(static_cast<DWORD>(status[0].lp), 0xFFFF0000u);
    EXPECT_EQ(Statuses(colours), "1212");

    // Three quick Shift-clicks: one notice of the visibility change.
    Pump();
    dialog.got.clear();
    Click(*bar, 2, MK_SHIFT);
    Click(*bar, 4, MK_SHIFT);
    Click(*bar, 2, MK_SHIFT);
    EXPECT_EQ(Statuses(colours), "1213");
    for (int tick = 0; tick < 6; ++tick) ::SendMessageA(bar->GetHandle(), WM_TIMER, 100, 0);
    Pump();
    status = dialog.Take(NV_CB_STATUS);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(static_cast<DWORD>(status[0].lp), 0xFFFF0001u);

    // A double-click asks the dialog to edit that colour.
    dialog.got.clear();
    DoubleClick(*bar, 4);
    Pump();
    status = dialog.Take(NV_CB_STATUS);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back().lp, 3 << 16);

    // Out of range asks change nothing.
    tagColorInfo record{};
    record.colorIndex = 77;
    EXPECT_EQ(bar->getColor(9, record), 0);
    EXPECT_EQ(record.colorIndex, 77);
    EXPECT_EQ(bar->getColorStatus(-1), -1);
    EXPECT_EQ(bar->getColorPositionByColorIndex(2), 2);
    EXPECT_EQ(bar->getColorPositionByColorIndex(9), -1);
    // getActiveIndex takes the dialog's x: arrows and empty cells are no colour.
    EXPECT_EQ(bar->getActiveIndex(6 + 18 + 5), 0);
    EXPECT_EQ(bar->getActiveIndex(6 + 5), -1);
    EXPECT_EQ(bar->getActiveIndex(6 + 5 * 18 + 5), -1);
}

TEST_F(DialogBars, TheTraceBarScrollsItsImageAndMovesADraggedColour) {
    auto colours = Colours(20);
    auto bar = std::make_unique<NV_MULDLGColorBar>(&dialog, 1100, 6, 282, 17, 20, colours.data(), 1, 20, 18, 18, 30, 1);
    ASSERT_TRUE(bar->Create());
    ::UpdateWindow(bar->GetHandle());
    EXPECT_EQ(PixelOf(*bar, 15), colours[14].color);
    dialog.got.clear();
    Send(*bar, WM_LBUTTONDOWN, Cell(*bar, 16), MK_LBUTTON);
    Send(*bar, WM_LBUTTONUP, Cell(*bar, 16), 0);
    auto scrolled = dialog.Take(NV_CB_SCROLLED);
    ASSERT_EQ(scrolled.size(), 1u);
    EXPECT_EQ(scrolled[0].wp, 0u);
    ::UpdateWindow(bar->GetHandle());
    EXPECT_EQ(PixelOf(*bar, 1), colours[1].color);
    EXPECT_EQ(PixelOf(*bar, 15), colours[15].color);

    // Colour 2 (position 2 now) dragged onto the disabled back arrow goes to the front. The bar
    // scrolls back to the start on the way.
    Send(*bar, WM_LBUTTONDOWN, Cell(*bar, 2), MK_LBUTTON);
    Send(*bar, WM_MOUSEMOVE, Cell(*bar, 1), MK_LBUTTON);
    Send(*bar, WM_MOUSEMOVE, Cell(*bar, 0), MK_LBUTTON);
    HoldOver(*bar, 0);
    EXPECT_EQ(bar->GetGrid().offset, -1);
    Send(*bar, WM_LBUTTONUP, Cell(*bar, 0), 0);
    EXPECT_EQ(colours[0].colorIndex, 2);
    EXPECT_EQ(colours[1].colorIndex, 0);
    EXPECT_EQ(colours[2].colorIndex, 1);
    EXPECT_EQ(Statuses(colours), std::string(20, '2'));  // moved, not clicked
    ::UpdateWindow(bar->GetHandle());
    EXPECT_EQ(PixelOf(*bar, 1), colours[0].color);

    bar->clearColors();
    EXPECT_EQ(bar->GetCount(), 0);
    Click(*bar, 1);  // nothing to press on
}

TEST_F(DialogBars, TheChangeColourBarOnlyPicks) {
    auto colours = Colours(3);
    colours[0].status = CI_HIDDEN;
    auto bar = std::make_unique<NV_VisibleColorBar>(&dialog, 1101, 128, 158, 12, 3, colours.data(), 1, 3, 18, 18, 30, 0);
    ASSERT_TRUE(bar->Create());
    EXPECT_EQ(Statuses(colours), "222");
    Click(*bar, 2);
    Pump();
    EXPECT_EQ(bar->GetPicked(), 1);
    auto status = dialog.Take(NV_CB_STATUS);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].wp, 1101u);
    EXPECT_EQ(status[0].lp, 1);
    EXPECT_EQ(dialog.Take(WM_COMMAND).size(), 1u);
    // Shift-clicks and drags change nothing.
    Click(*bar, 3, MK_SHIFT);
    Send(*bar, WM_LBUTTONDOWN, Cell(*bar, 1), MK_LBUTTON);
    Send(*bar, WM_MOUSEMOVE, Cell(*bar, 3), MK_LBUTTON);
    Send(*bar, WM_LBUTTONUP, Cell(*bar, 3), 0);
    EXPECT_EQ(colours[0].colorIndex, 0);
    EXPECT_EQ(Statuses(colours), "222");
}

}  // namespace
