// The cut and fill-plot dialogs on the fixture drawing: what they show, the routes a set-up offers,
// sending from them and what they keep when they close.
#include "output/tests/cutfixture.h"
#include "output/cutplotdlg.h"
#include "commands/handlers.h"
#include "tools/tests/shapefixture.h"

namespace {
using namespace cuttest;
using shapetest::DialogDriver;
using shapetest::Text;

int Entries(HWND d, int id) { return static_cast<int>(::SendDlgItemMessageA(d, id, CB_GETCOUNT, 0, 0)); }

class CutDialog : public CutDocument {
protected:
    void SetUp() override {
        CutDocument::SetUp();
        ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    }
};

TEST_F(CutDialog, ShowsTheJobAndSendsItToTheDevice) {
    ::DeleteFileA(queuetest::DevicePath().c_str());
    DialogDriver dialogs;
    std::string caption, colour, send, setup;
    int routes = 0;
    bool sendEnabled = false;
    dialogs.ThenShown([&](HWND d) {
        char text[128];
        ::GetWindowTextA(d, text, sizeof text);
        caption = text;
        colour = Text(d, 105);
        send = Text(d, IDOK);
        setup = Text(d, 700);
        routes = Entries(d, 701);
        sendEnabled = shapetest::Enabled(d, IDOK);
        shapetest::Ok(d);
        // The dialog stays open after the send; Close ends it.
        ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(DoCutPlotDialog(0, &Record()), 0);
    EXPECT_EQ(dialogs.Opened(), 1);
    EXPECT_EQ(dialogs.Unexpected, 0);
    EXPECT_EQ(caption, "Cut - Whole Drawing");
    EXPECT_EQ(colour, "Red");
    EXPECT_EQ(send, "&Send");
    EXPECT_EQ(setup, "Test Cutter");
    EXPECT_EQ(routes, 3);
    EXPECT_TRUE(sendEnabled);
    EXPECT_EQ(queuetest::WaitForJobs(), "Sent");
    EXPECT_TRUE(nvtest::FileExists(queuetest::DevicePath()));
    // What outlives the dialog.
    EXPECT_EQ(Record().copies, 1);
    EXPECT_EQ(Record().cutAllColors, 0);
}

TEST_F(CutDialog, AFilePortOffersOnlyTheFileRoute) {
    NVCopyField(Record().setupName, sizeof Record().setupName, "File Cutter");
    Record().mediaX1 = 24;
    Record().mediaY1 = 12;
    DialogDriver dialogs;
    int routes = 0;
    std::string send, width;
    bool mediaEnabled = true;
    dialogs.ThenShown([&](HWND d) {
        routes = Entries(d, 701);
        send = Text(d, IDOK);
        mediaEnabled = shapetest::Enabled(d, 102);
        ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    DoCutPlotDialog(0, &Record());
    EXPECT_EQ(routes, 1);
    EXPECT_EQ(send, "&Save");
    EXPECT_FALSE(mediaEnabled);  // size A of the set-up
    EXPECT_EQ(Record().cutToMode, NV_CUTTO_FILE);
}

TEST_F(CutDialog, FillPlotKeepsItsSwitchOnOnlyWhileOpen) {
    DialogDriver dialogs;
    int32_t during = 0;
    std::string caption;
    dialogs.ThenShown([&](HWND d) {
        during = Record().fillPlotSwitch;
        char text[128];
        ::GetWindowTextA(d, text, sizeof text);
        caption = text;
        ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    FuncStatus fs{};
    HF_FillPlot(&fs, nullptr);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(Record().fillPlotSwitch, 0);
    EXPECT_EQ(fs.status, FS_CANCELLED);
    EXPECT_EQ(caption, "Fill Plot - Whole Drawing");
}

TEST_F(CutDialog, TypedOriginAndCopiesAreKeptWithinTheirLimits) {
    DialogDriver dialogs;
    std::string x, copies;
    dialogs.ThenShown([&](HWND d) {
        shapetest::Type(d, 106, "-5");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(106, EN_KILLFOCUS), (LPARAM)::GetDlgItem(d, 106));
        shapetest::Type(d, 108, "0");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(108, EN_KILLFOCUS), (LPARAM)::GetDlgItem(d, 108));
        x = Text(d, 106);
        copies = Text(d, 108);
        shapetest::Type(d, 107, "2");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(107, EN_KILLFOCUS), (LPARAM)::GetDlgItem(d, 107));
        ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    DoCutPlotDialog(0, &Record());
    EXPECT_EQ(std::atof(x.c_str()), 0.0);
    EXPECT_EQ(copies, "1");
    EXPECT_DOUBLE_EQ(Record().originY, 2.0);
}

}  // namespace
