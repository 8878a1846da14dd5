// The print dialog and its preview in the running program, driven as a user would: the modes and
// layouts and what they allow, the preview's tools (zoom clicks, the move tool over a margin strip),
// the copies field, the margins dialog, a refused OK; and the print set-up chosen from the menu
// while a drawing tool waits, its landscape page then offered by the print dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "output/printdialog.h"
#include "output/printerdevice.h"
#include "palettes/colorbars.h"
#include "shell/tests/programuser.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"

namespace {

using nvtest::Press;
using nvtest::SetText;
using nvtest::Text;

LocalEnv& Env() { return *_gLocalEnv; }
bool Running(short id) {
    return _gLocalEnv && _gLocalEnv->docWindow && Env().currentCommand == id && !nvtest::DialogOpen();
}

TNVPrintDialog* Of(HWND d) { return dynamic_cast<TNVPrintDialog*>(TWindow::FromHandle(d)); }
bool Enabled(HWND d, int id) { return ::IsWindowEnabled(::GetDlgItem(d, id)) != 0; }
double Number(HWND d, int id) { return std::atof(Text(d, id).c_str()); }
void Click(HWND d, int id) { ::SendMessageA(::GetDlgItem(d, id), BM_CLICK, 0, 0); }
void Choose(HWND d, int combo, int index) {
    ::SendMessageA(::GetDlgItem(d, combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(combo, CBN_CLOSEUP), reinterpret_cast<LPARAM>(::GetDlgItem(d, combo)));
}
POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
POINT Middle(const NVPixRect& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
void Mouse(HWND d, UINT message, POINT p, WPARAM keys) {
    ::PostMessageA(d, message, keys, MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y)));
}
void ClickAt(HWND d, POINT p, WPARAM keys = 0) {
    Mouse(d, WM_LBUTTONDOWN, p, keys | MK_LBUTTON);
    Mouse(d, WM_LBUTTONUP, p, keys);
}
// The tool strip's cell of a tool.
POINT ToolCell(TNVPrintDialog* d, int tool) {
    const RECT& r = d->ToolRect();
    const int h = r.bottom - r.top;
    return POINT{r.left + tool * h + h / 2, r.top + h / 2};
}
bool Red(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; }
COLORREF PreviewPixel(HWND d, double x, double y) {
    POINT p{};
    Of(d)->PreviewScreen().DrawingToScreen(x, y, &p);
    HDC dc = ::GetDC(d);
    const COLORREF c = ::GetPixel(dc, p.x, p.y);
    ::ReleaseDC(d, dc);
    return c;
}

// The radio button called Landscape in a dialog of the system's.
BOOL CALLBACK FindLandscape(HWND w, LPARAM found) {
    char text[64] = {};
    ::GetWindowTextA(w, text, sizeof text);
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    if (t == "Landscape") *reinterpret_cast<HWND*>(found) = w;
    return TRUE;
}

std::string ProgramSettingsFile() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.rfind('\\')) + "\\norvane.ini";
}

class PrintDialogInProgram : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = nvtest::ScratchFolder("printdialog") + "\\norvane.prf";
        ::DeleteFileA(ProgramSettingsFile().c_str());
        NVResetPrintSetup();
        dialogs.Then("Page Size", [](HWND d) {
            SetText(d, 101, "10");
            SetText(d, 100, "5");
            Press(d, IDOK);
        });
        user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting for input");
        user.Do([] {
            // A red box and a black one over the page.
            DrawingDatabase* db = NVGetCurrentDrawing();
            db->StoreColorLayer(RGBColor{220, 0, 0}, "Red");
            for (auto [colour, x0] : {std::pair<int, double>{1, 1.0}, {0, 6.0}}) {
                db->SetActiveColorIndex(colour);
                BoxData b;
                b.cx = x0 + 1.5;
                b.cy = 2.5;
                b.hw = 1.5;
                b.hh = 1.5;
                int32_t e = 0;
                db->StoreBox(b, kFillSolid, 0, &e);
            }
        });
    }
    void Run() {
        EXPECT_EQ(user.Run(prefs), 0);
        EXPECT_EQ(dialogs.Left(), 0u) << "a dialog the test answers did not come";
        EXPECT_EQ(dialogs.Cancelled, 0) << "a dialog came that the test did not expect";
        NVResetPrintSetup();
    }
    // Chooses a command from the frame's menu.
    static void Menu(UINT id) { ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, id, 0); }

    std::string prefs;
    nvtest::ProgramUser user;
    nvtest::DialogUser dialogs;
    NVMessageRecorder messages;
};

TEST_F(PrintDialogInProgram, TheOptionsTheirPreviewAndTheMargins) {
    user.Do([] { Menu(CMD_PRINT); });
    double zoomAll = 0, edgeExpected = 0, originExpected = 0;
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        ASSERT_NE(p, nullptr);
        // Fit mode: the preview shows the drawing; no scale, marks or colours to choose.
        EXPECT_EQ(p->Options().mode, NV_PRINT_FIT);
        EXPECT_TRUE(Red(PreviewPixel(d, 2.5, 2.5))) << std::hex << PreviewPixel(d, 2.5, 2.5);
        EXPECT_FALSE(Enabled(d, 100));
        EXPECT_FALSE(Enabled(d, 403));
        EXPECT_FALSE(::IsWindowEnabled(p->ColourBar()->GetHandle()));
        EXPECT_EQ(p->Tool(), PRINT_TOOL_ZOOM);
        zoomAll = p->PreviewScreen().scale;
        ClickAt(d, ToolCell(p, PRINT_TOOL_MOVE));  // not offered in fit mode
    });
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        EXPECT_EQ(p->Tool(), PRINT_TOOL_ZOOM);
        // Tiles: a scale and crop marks, no overlap or composite.
        Click(d, 301);
        EXPECT_EQ(p->Options().mode, NV_PRINT_TILE);
        EXPECT_TRUE(Enabled(d, 100));
        EXPECT_TRUE(Enabled(d, 403));
        EXPECT_FALSE(Enabled(d, 105));
        EXPECT_FALSE(Enabled(d, 402));
        EXPECT_FALSE(Enabled(d, 106));
        ClickAt(d, ToolCell(p, PRINT_TOOL_MOVE));
    });
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        ASSERT_EQ(p->Tool(), PRINT_TOOL_MOVE);
        // The move tool on the left margin strip: the page moves with the mouse, the distance from
        // the artwork to that paper edge follows.
        const TPrintOptionsInfo& info = p->Options();
        ASSERT_GE(info.strips[0].Width(), 3) << "the left margin strip is not in the preview";
        const POINT from = Middle(info.strips[0]);
        const double z = p->PreviewScreen().scale;
        originExpected = info.tileOriginX + 30 / z;
        TPrintOptionsInfo before = info;
        before.tileOriginX = originExpected;
        edgeExpected = NVEdgeDistance(before, NV_STRIP_LEFT, info.scale);
        Mouse(d, WM_LBUTTONDOWN, from, MK_LBUTTON);
        for (int dx = 5; dx <= 30; dx += 5) Mouse(d, WM_MOUSEMOVE, POINT{from.x + dx, from.y}, MK_LBUTTON);
        Mouse(d, WM_LBUTTONUP, POINT{from.x + 30, from.y}, 0);
    });
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        EXPECT_EQ(p->Options().selectedStrip, NV_STRIP_LEFT);
        EXPECT_TRUE(Enabled(d, 106));
        EXPECT_NEAR(p->Options().tileOriginX, originExpected, 1e-9);
        EXPECT_NEAR(Number(d, 106), edgeExpected, 0.002);
        // Zoom clicks: in twice as near, with Ctrl out again, a double click shows everything.
        ClickAt(d, ToolCell(p, PRINT_TOOL_ZOOM));
        ClickAt(d, Middle(p->PreviewRect()));
    });
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        EXPECT_EQ(p->Tool(), PRINT_TOOL_ZOOM);
        EXPECT_NEAR(p->PreviewScreen().scale, 2 * zoomAll, 0.01 * zoomAll);
        ClickAt(d, Middle(p->PreviewRect()), MK_CONTROL);
        ClickAt(d, Middle(p->PreviewRect()), MK_CONTROL);
    });
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        EXPECT_NEAR(p->PreviewScreen().scale, zoomAll / 2, 0.01 * zoomAll);
        Mouse(d, WM_LBUTTONDBLCLK, Middle(p->PreviewRect()), MK_LBUTTON);
        Mouse(d, WM_LBUTTONUP, Middle(p->PreviewRect()), 0);
    });
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        EXPECT_NEAR(p->PreviewScreen().scale, zoomAll, 0.01 * zoomAll);
        // Copies up to 2000, digits only.
        SetText(d, 107, "2500");
        EXPECT_EQ(Text(d, 107), "2000");
        SetText(d, 107, "1a");
        EXPECT_EQ(Text(d, 107), "2000");
        SetText(d, 107, "3");
        // The separation layout: full size, tile mode locked, the colours chosen on the bar.
        Choose(d, 701, NV_LAYOUT_SEPARATION);
        EXPECT_EQ(Text(d, 100), "1");
        EXPECT_FALSE(Enabled(d, 300));
        EXPECT_FALSE(Enabled(d, 100));
        EXPECT_TRUE(Enabled(d, 402));
        EXPECT_TRUE(Enabled(d, 105));
        EXPECT_TRUE(::IsWindowEnabled(p->ColourBar()->GetHandle()));
        EXPECT_GE(p->Options().columns, 1);
        Choose(d, 701, NV_LAYOUT_STANDARD);
        EXPECT_FALSE(::IsWindowEnabled(p->ColourBar()->GetHandle()));
        Press(d, IDC_PRINT_MARGINS);
    });
    dialogs.Then("Print Margins", [](HWND m) {
        SetText(m, 100, "-0.5");
        EXPECT_EQ(Text(m, 100), "0");
        Click(m, 500);  // centred: the PDF printer prints to the paper's edges
        for (int id = 100; id <= 103; ++id) EXPECT_EQ(Number(m, id), 0.0) << id;
        SetText(m, 101, "0.5");
        Press(m, IDOK);
    });
    dialogs.Then("Print - PDF", [&](HWND d) {
        TNVPrintDialog* p = Of(d);
        EXPECT_NEAR(p->Options().topMargin, 0.5, 1e-9);
        EXPECT_NEAR(p->Options().leftMargin, 0.0, 1e-9);
        // No copies, or tiles at no scale, is no print: OK is refused with a word why.
        SetText(d, 107, "0");
        messages.Seen.clear();
        Click(d, IDOK);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].resourceId, IDS_PRINT_BAD_COPIES);
        SetText(d, 107, "1");
        SetText(d, 100, "0");
        Click(d, IDOK);
        ASSERT_EQ(messages.Seen.size(), 2u);
        EXPECT_EQ(messages.Seen[1].resourceId, NV_MSG_INVALID_SIZE);
        EXPECT_TRUE(::IsWindowVisible(d));
        Press(d, IDCANCEL);
    });
    user.Until([&] { return dialogs.Left() == 0 && Running(CMD_SKETCH); }, "the print dialog closed");
    user.Do([] {
        // Cancelled: the margins chosen stay with the drawing, nothing else does.
        const auto* r = static_cast<const PrintingRecord*>(GetCurrentHDHPara(CMD_PRINT));
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->topMargin, 0.5, 1e-9);
        EXPECT_EQ(r->printMode, NV_PRINT_FIT);
    });
    Run();
}

TEST_F(PrintDialogInProgram, PrintSetUpRunsWhileAToolWaitsAndItsPageIsPrintedOn) {
    user.Do([] { Menu(CMD_DRAWRECT); });
    user.Until([] { return Running(CMD_DRAWRECT); }, "the box tool waiting for a corner");
    user.Do([] { Menu(CMD_PRINTSETUP); });
    bool setUp = false;
    dialogs.Then("Print Setup", [&setUp](HWND d) {
        // Landscape, by the radio button of that name.
        HWND landscape = nullptr;
        ::EnumChildWindows(d, FindLandscape, reinterpret_cast<LPARAM>(&landscape));
        ASSERT_NE(landscape, nullptr);
        ::SendMessageA(landscape, BM_CLICK, 0, 0);
        Press(d, IDOK);
        setUp = true;
    });
    user.Until([&setUp] { return setUp && Running(CMD_DRAWRECT); }, "the box tool waiting again");
    user.Do([] {
        EXPECT_EQ(NVPrinterDeviceName(), "PDF");
        Menu(CMD_PRINT);
    });
    dialogs.Then("Print - PDF", [](HWND d) {
        // The landscape page: wider than high.
        EXPECT_GT(Number(d, 103), Number(d, 104));
        EXPECT_NEAR(Number(d, 103), 3508 / 300.0, 0.01);
        Press(d, IDCANCEL);
    });
    user.Until([this] { return dialogs.Left() == 0 && !nvtest::DialogOpen(); }, "the print dialog closed");
    Run();
}

}  // namespace
