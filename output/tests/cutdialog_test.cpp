// The cut and fill-plot dialogs on the fixture drawing: what they show, the routes a set-up offers,
// sending from them and what they keep when they close.
#include "output/tests/cutfixture.h"
#include "output/cutplotdlg.h"
#include "output/plotpreview.h"
#include "commands/handlers.h"
#include "engine/edit2/edit2.h"
#include "tools/tests/shapefixture.h"

namespace {
using namespace cuttest;
using shapetest::DialogDriver;
using shapetest::Text;

int Entries(HWND d, int id) { return static_cast<int>(::SendDlgItemMessageA(d, id, CB_GETCOUNT, 0, 0)); }

// Adds a successful connection to the document fixture. If the assertion fails, GoogleTest does
// not run the test's body.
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
    // The window is gone once the dialog call returns, so its texts and states are copied out by
    // the callback and checked afterwards.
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
        // Confirming sends the job without closing the dialog, so the close that follows is posted
        // and handled after this callback has returned.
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
    // Waits for the queue before looking for the device's file. That file was deleted at the
    // start, so finding it shows that this run wrote it.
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
    // Starts as true, so the later expectation of false can only be met by what the callback read.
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
    // The dialog itself switched the record to the file route; the test never sets this field.
    EXPECT_EQ(Record().cutToMode, NV_CUTTO_FILE);
}

TEST_F(CutDialog, FillPlotKeepsItsSwitchOnOnlyWhileOpen) {
    DialogDriver dialogs;
    int32_t during = 0;
    std::string caption;
    dialogs.ThenShown([&](HWND d) {
        // Read while the dialog is open, since the command clears the switch again before it
        // returns.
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
        // Typing alone does not apply the limits; the lost-focus notice does. It is sent, not
        // posted, so the corrected text is in place when it is read below: -5 becomes 0, and 0
        // copies become 1.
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
    // Compared as a number, so the way the field writes zero does not matter.
    EXPECT_EQ(std::atof(x.c_str()), 0.0);
    EXPECT_EQ(copies, "1");
    EXPECT_DOUBLE_EQ(Record().originY, 2.0);
}

}  // namespace

namespace {
using namespace cuttest;

class CutPreview : public CutDocument {};

// Counts the pixels that are not white, with the right and bottom edges excluded. GetPixel's
// answer for a point outside the bitmap also masks to white, so such points are not counted.
int InkPixels(HDC dc, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((::GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}

TEST_F(CutPreview, TheArtworkImageShowsTheCurrentColourOnly) {
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    Data d;
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    // Ten pixels per drawing unit: the job is 16 long, which gives the image width of 160 expected
    // below.
    d->previewScale = 10;
    ASSERT_TRUE(RefreshExtent(&d.info));
    EXPECT_EQ(d->imageRect.right, 160);
    HDC dc = ::CreateCompatibleDC(env.viewDC);
    HBITMAP bm = ::CreateCompatibleBitmap(env.viewDC, d->imageRect.right, d->imageRect.bottom);
    HGDIOBJ old = ::SelectObject(dc, bm);
    RenderArtworkImage(dc, &d.info);
    // The box's edges in red, the blue triangle left out.
    EXPECT_EQ(::GetPixel(dc, 0, 60) & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_GT(InkPixels(dc, d->imageRect), 400);
    int px = 0, py = 0;
    // The box's left edge is at x = 2, so these points lie 1.5 pixels to either side of it. The
    // expected -1 and 2 show halves rounding upwards, not away from zero.
    ImagePixelOf(&d.info, 2 - 0.15, 14, &px, &py);
    EXPECT_EQ(px, -1);  // 1.5 pixels left of the box
    ImagePixelOf(&d.info, 2 + 0.15, 14, &px, &py);
    EXPECT_EQ(px, 2);
    // Painted from the image: the tile at the media's corner, framed black as the current strip.
    d->imageDC = dc;
    // The image context and this flag go together: the panels are painted from the bitmap rendered
    // above.
    d->imageValid = 1;
    d->previewRect = RECT{0, 0, 400, 240};
    HDC pdc = ::CreateCompatibleDC(env.viewDC);
    HBITMAP pbm = ::CreateCompatibleBitmap(env.viewDC, 400, 240);
    HGDIOBJ pold = ::SelectObject(pdc, pbm);
    DrawPanelsFromImage(pdc, &d.info);
    // The preview is 240 high and the tile 12 units, or 120 pixels, so the tile fills rows 120 to
    // 239 and row 239 is its lowest.
    EXPECT_EQ(::GetPixel(pdc, 0, 239) & 0xFFFFFF, RGB(0, 0, 0));   // the frame's lower-left corner
    EXPECT_EQ(::GetPixel(pdc, 40, 180) & 0xFFFFFF, RGB(255, 0, 0)); // the oval's left end
    // The counted area leaves out two columns at the left and two rows at the bottom, so the
    // frame's edges there do not pass for artwork.
    EXPECT_GT(InkPixels(pdc, RECT{2, 120, 160, 238}), 300);
    EXPECT_DOUBLE_EQ(d->jobLength, 16);
    EXPECT_DOUBLE_EQ(d->jobWidth, 12);
    ::SelectObject(pdc, pold);
    ::DeleteObject(pbm);
    ::DeleteDC(pdc);
    ::SelectObject(dc, old);
    ::DeleteObject(bm);
    ::DeleteDC(dc);
    // The context was deleted just above, so the dialog info must not go on holding its handle or
    // count the image as valid.
    d->imageValid = 0;
    d->imageDC = nullptr;
}

TEST_F(CutPreview, MediaLinesStandEveryMediaLength) {
    TPlotDialogInfo info{};
    info.previewRect = RECT{10, 0, 460, 100};
    info.mediaLength = 20;
    info.previewScale = 10;
    // A media length is 20 * 10 = 200 pixels, so lines stand at 10 + 200 and 10 + 400; the next,
    // at 610, lies beyond the right edge at 460.
    EXPECT_EQ(MediaLinePositions(&info), (std::vector<int>{210, 410}));
    info.scrollPos = 150;
    // Scrolling by 150 moves the lines to 60 and 260. The third would fall at 10 + 600 - 150 =
    // 460, exactly on the right edge, and is left out.
    EXPECT_EQ(MediaLinePositions(&info), (std::vector<int>{60, 260}));
}

TEST_F(CutPreview, ARotatedTileIsCopiedTurnedAboutItsLowerLeftCorner) {
    HDC screen = ::GetDC(nullptr);
    HDC image = ::CreateCompatibleDC(screen), target = ::CreateCompatibleDC(screen);
    HBITMAP a = ::CreateCompatibleBitmap(screen, 100, 40), b = ::CreateCompatibleBitmap(screen, 200, 200);
    HGDIOBJ oa = ::SelectObject(image, a), ob = ::SelectObject(target, b);
    RECT all{0, 0, 100, 40};
    FillColorRectangle(image, &all, RGB(255, 255, 255));
    RECT mark{0, 0, 10, 10};  // the tile's upper-left corner
    FillColorRectangle(image, &mark, RGB(0, 0, 0));
    RECT big{0, 0, 200, 200};
    // Green tells pixels the copy never touched from the tile's own white.
    FillColorRectangle(target, &big, RGB(0, 255, 0));
    BlitTileRotated(target, RECT{20, 150, 120, 190}, image, all, false);
    // 40 wide and 100 high now, sharing the lower-left corner (20, 190); the upper-left corner of the
    // source turned clockwise lies at the upper right.
    EXPECT_EQ(::GetPixel(target, 20, 91) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(target, 20, 89) & 0xFFFFFF, RGB(0, 255, 0));
    EXPECT_EQ(::GetPixel(target, 61, 189) & 0xFFFFFF, RGB(0, 255, 0));
    // The 10 by 10 mark ends up at x 50 to 59 and y 90 to 99. A turn the other way would put it at
    // the lower left, and this pixel would be white.
    EXPECT_EQ(::GetPixel(target, 55, 95) & 0xFFFFFF, RGB(0, 0, 0));
    ::SelectObject(image, oa);
    ::SelectObject(target, ob);
    ::DeleteObject(a);
    ::DeleteObject(b);
    ::DeleteDC(image);
    ::DeleteDC(target);
    ::ReleaseDC(nullptr, screen);
}

}  // namespace

namespace {
using namespace cuttest;
using shapetest::DialogDriver;

class PlotOptions : public CutDocument {};

TEST_F(PlotOptions, CancelLeavesTheRecordAsItWasByteForByte) {
    // Values other than the defaults being tested: an overlap reset to 0 would show in the byte
    // comparison, and item 8 starts on so that the press turns it off.
    Record().overlap = 0.5;
    Record().optionCheck8 = 1;
    // The comparison covers the whole record within the block, so a change to a field the test
    // does not name is caught too.
    std::vector<unsigned char> before(block.begin() + NV_BLOCK_PANEL_SETUP,
                                      block.begin() + NV_BLOCK_PANEL_SETUP + sizeof(PanelSetupRecord));
    DialogDriver dialogs;
    bool option5 = false, option5After = true;
    std::string overlap, value3;
    dialogs.Then([&](HWND d) {
        option5 = shapetest::Enabled(d, 105);
        shapetest::Press(d, 402);  // item 8 off: value item 5 goes grey
        option5After = shapetest::Enabled(d, 105);
        shapetest::Type(d, 100, "-2");  // a negative overlap is put back to 0
        overlap = shapetest::Text(d, 100);
        shapetest::Type(d, 103, "-2");  // other values are taken as typed
        value3 = shapetest::Text(d, 103);
        shapetest::Cancel(d);
    });
    FuncStatus fs{};
    EXPECT_EQ(HF_PanelSetup(&fs, &Record()), 0);
    EXPECT_EQ(fs.status, FS_CANCELLED);
    EXPECT_TRUE(option5);
    EXPECT_FALSE(option5After);
    EXPECT_EQ(std::atof(overlap.c_str()), 0.0);
    EXPECT_EQ(value3, "-2");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), block.begin() + NV_BLOCK_PANEL_SETUP));
}

TEST_F(PlotOptions, ConfirmedTheValuesAreKept) {
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        // One typed value and one switch, so both kinds of control are seen to reach the record on
        // confirmation.
        shapetest::Type(d, 102, "0.25");
        shapetest::Press(d, 407);  // ask for the vinyl
        shapetest::Ok(d);
    });
    FuncStatus fs{};
    EXPECT_EQ(HF_PanelSetup(&fs, &Record()), 1);
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_DOUBLE_EQ(Record().tileMargin, 0.25);
    EXPECT_EQ(Record().promptVinyl, 1);
}

class StoppedJob : public CutDocument {};

TEST_F(StoppedJob, AStopBeforeTheNextChunkLeavesTheQueueWithoutTheJob) {
    ASSERT_EQ(CheckAndConnectRW(doc, 1), 1);
    Data d;
    ASSERT_TRUE(BuildPlotDialogInfo(&d.info, 0, &Record()));
    std::string before, after;
    gDDEPtr()->Request("Jobs", &before);
    // Has to exist before the send, so that the message about the stop is recorded.
    NVMessageRecorder messages;
    // The stop is set before the job starts, so the send meets it without any timing between
    // threads.
    SetCutStatus(1);
    JobHeader h{};
    uint16_t id = Id(red);
    EXPECT_EQ(DoCutPlot(&d->panels[0], &id, 1, NV_CUTTO_DEVICE, 0, "Test Cutter", &h), 0);
    EXPECT_EQ(CutStatusIdle(), 1);
    // Cleared again, or the second send at the end would be stopped as well.
    SetCutStatus(0);
    gDDEPtr()->Request("Jobs", &after);
    // The queue's own list reads the same as before the attempt, so no partly sent job stays
    // behind.
    EXPECT_EQ(after, before);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_NE(messages.Seen[0].text.find("stopped"), std::string::npos);
    // Sent again without the stop, it goes through.
    EXPECT_EQ(DoCutPlot(&d->panels[0], &id, 1, NV_CUTTO_DEVICE, 0, "Test Cutter", &h), 1);
}

}  // namespace
