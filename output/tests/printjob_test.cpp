// Drawings printed on the test run's PDF printer through the print command and its dialog, checked
// on the pages that came out: where the shapes are, tiles and crop marks, separations holding only
// their colour at full size with targets and captions, the job-information block; and the printers
// that are missing or refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include "framework/printer.h"
#include "output/printdialog.h"
#include "output/printerdevice.h"
#include "output/tests/printfixture.h"
#include "tests/support/dialoguser.h"

namespace printtest {
namespace {

constexpr int kDpi = 50;
constexpr double kPixel = 1.0 / kDpi;
// The PDF printer's page: A4 at 300 dpi, printable to its edges.
constexpr double kPaperW = 2479 / 300.0, kPaperH = 3508 / 300.0;

// Prints with the record, pressing Print in the dialog (after `inDialog`, when given).
void PrintThrough(FuncStatus* fs, PrintingRecord* record, const std::function<void(HWND)>& inDialog = nullptr,
                  const char* caption = "Print - PDF") {
    nvtest::DialogUser user;
    user.Then(caption, [&](HWND dialog) {
        if (inDialog) inDialog(dialog);
        nvtest::Press(dialog, IDOK);
    });
    HF_Print(fs, record);
    EXPECT_EQ(user.Left(), 0u) << "the print dialog did not open";
}

class PrintedJobs : public PrintDocument {};

TEST_F(PrintedJobs, FitModeFillsThePrintableWidthWithTheDrawingInItsColours) {
    Colour("Red", {220, 0, 0});
    Colour("Blue", {0, 0, 220});
    Box("Red", 1, 1, 5, 4);
    Oval("Blue", 8, 2.5, 1.5);
    PrintingRecord r = Record(NV_PRINT_FIT, NV_LAYOUT_STANDARD);
    PrintThrough(&fs, &r);
    EXPECT_EQ(fs.status, FS_DONE);
    const Printed out = ReadPrintedJob(JobName(), kDpi);
    ASSERT_EQ(out.pages.size(), 1u) << out.pdf;
    const PrintedPage& p = out.pages[0];
    // The print box (1..9.5 by 1..4) spans the width inside the quarter-inch margins, centred down.
    const double s = (kPaperW - 0.5) / 8.5, mid = kPaperH / 2;
    EXPECT_EQ(Kind(p.At(0.25 + 2 * s, mid)), Ink::Red);
    EXPECT_EQ(Kind(p.At(0.25 + 7 * s, mid)), Ink::Blue);
    EXPECT_EQ(Kind(p.At(0.25 + 4.75 * s, mid)), Ink::White);  // between the box and the oval
    double first = 0, last = 0;
    ASSERT_TRUE(p.InkSpanAcross(mid, &first, &last));
    EXPECT_NEAR(first, 0.25, 2 * kPixel);
    EXPECT_NEAR(last, kPaperW - 0.25, 2 * kPixel);
    EXPECT_EQ(p.Ink(0, 0, kPaperW, mid - 1.6 * s - 0.05), 0.0);  // nothing above the drawing
    // The record keeps what the printer said of its paper.
    EXPECT_NEAR(r.paperWidth, kPaperW, 1e-9);
    EXPECT_NEAR(r.printableHeight, kPaperH, 1e-9);
}

TEST_F(PrintedJobs, StandardTilesCutTheDrawingIntoPagesWithCropMarks) {
    Colour("Red", {220, 0, 0});
    Box("Red", 0, 0, 12, 3);
    PrintingRecord r = Record(NV_PRINT_TILE, NV_LAYOUT_STANDARD);
    PrintThrough(&fs, &r);
    const Printed out = ReadPrintedJob(JobName(), 2 * kDpi);
    // Tiles of 7.76 in from the origin: two pages across, one down.
    ASSERT_EQ(out.pages.size(), 2u) << out.pdf;
    const double tile = kPaperW - 0.5;
    const double boxTop = 0.25 + (kPaperH - 0.5) - 3;  // the row's top is the tile's top edge
    for (int i = 0; i < 2; ++i) {
        const PrintedPage& p = out.pages[static_cast<size_t>(i)];
        double first = 0, last = 0;
        ASSERT_TRUE(p.InkSpanAcross(boxTop + 1.5, &first, &last)) << "page " << i;
        EXPECT_NEAR(first, 0.25, 2 * kPixel) << "page " << i;
        EXPECT_NEAR(last, i == 0 ? 0.25 + tile : 0.25 + (12 - tile), 2 * kPixel) << "page " << i;
        EXPECT_EQ(Kind(p.At(2, boxTop + 1.5)), Ink::Red);
        // Full size: the box is 3 in high.
        EXPECT_EQ(Kind(p.At(2, boxTop + 0.05)), Ink::Red);
        EXPECT_EQ(Kind(p.At(2, boxTop - 0.1)), Ink::White);
        // Crop marks in the margin at the tile's top corners and on the middle of its top edge.
        EXPECT_GT(p.Ink(0.15, 0.3, 0.26, 0.5), 0.05) << "page " << i;
        EXPECT_GT(p.Ink(0.3, 0.15, 0.5, 0.26), 0.05) << "page " << i;
        EXPECT_GT(p.Ink(kPaperW / 2 - 0.1, 0.15, kPaperW / 2 + 0.1, 0.26), 0.05) << "page " << i;
        EXPECT_EQ(p.Ink(1.0, 0.1, 3.0, 0.2), 0.0) << "page " << i;
    }
}

TEST_F(PrintedJobs, SeparationsPrintEachColourAloneAtFullSizeWithTargetsAndCaptions) {
    Colour("Red", {220, 0, 0});
    Colour("Blue", {0, 0, 220});
    Colour("Green", {0, 200, 0}, true);  // hidden: not printed
    Box("Red", 0, 0, 6, 2);
    Oval("Blue", 3, 4, 1);
    Box("Green", 0, 3.5, 1, 4.5);
    PrintingRecord r = Record(NV_PRINT_TILE, NV_LAYOUT_SEPARATION);
    PrintThrough(&fs, &r);
    // The dialog laid one tile over the artwork, centred, and kept its origin.
    EXPECT_NEAR(r.tileOriginX, 3 - kPaperW / 2, 1e-6);
    EXPECT_NEAR(r.tileOriginY, 2.5 - kPaperH / 2, 1e-6);
    const int dpi = 150;
    const Printed out = ReadPrintedJob(JobName(), dpi);
    ASSERT_EQ(out.pages.size(), 2u) << out.pdf;
    // Drawing point (x, y) on the page: the tile's lower left is the origin, full size.
    auto at = [&](const PrintedPage& p, double x, double y) { return Kind(p.At(x - r.tileOriginX, kPaperH - (y - r.tileOriginY))); };
    const PrintedPage& red = out.pages[0];
    const PrintedPage& blue = out.pages[1];
    // Each plate in black, holding its colour only.
    EXPECT_EQ(at(red, 3, 1), Ink::Black);
    EXPECT_EQ(at(red, 3, 4), Ink::White);
    EXPECT_EQ(at(blue, 3, 4), Ink::Black);
    EXPECT_EQ(at(blue, 3, 1), Ink::White);
    EXPECT_EQ(at(red, 0.5, 4), Ink::White);  // the hidden colour on neither
    EXPECT_EQ(at(blue, 0.5, 4), Ink::White);
    // Full size: the 6 in box is 6 in on paper (the printer's millimetres would make it 6.03).
    double first = 0, last = 0;
    ASSERT_TRUE(red.InkSpanAcross(kPaperH - (1 - r.tileOriginY), &first, &last));
    EXPECT_NEAR(last - first, 6.0, 1.5 / dpi);
    // Targets at the grid's four corners, captions naming the drawing and the colour.
    for (const PrintedPage* p : {&red, &blue}) {
        const double in = 0.125;
        for (auto [x, y] : {std::pair<double, double>{in, in}, {kPaperW - in, in}, {in, kPaperH - in},
                            {kPaperW - in, kPaperH - in}})
            EXPECT_GT(p->Ink(x - 0.1, y - 0.1, x + 0.1, y + 0.1), 0.05) << "target at " << x << ", " << y;
    }
    EXPECT_NE(out.text.find(":Red"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find(":Blue"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("Green"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("SIGNS"), std::string::npos) << out.text;
}

TEST_F(PrintedJobs, TheJobInformationBlockTopsAFittedPage) {
    Colour("Red", {220, 0, 0});
    Box("Red", 0, 0, 8, 6);
    std::strcpy(env.jobInfo.number, "J4711");
    std::strcpy(env.jobInfo.text101, "Harbour Signs");
    env.jobInfo.price = 1250.5;
    PrintingRecord r = Record(NV_PRINT_FIT, NV_LAYOUT_STANDARD);
    r.jobInfoHeader = 1;
    PrintThrough(&fs, &r);
    const Printed out = ReadPrintedJob(JobName(), kDpi);
    ASSERT_EQ(out.pages.size(), 1u) << out.pdf;
    for (const char* text : {"Customer:", "Harbour Signs", "Job No.:", "J4711", "Price:", "1250.50"})
        EXPECT_NE(out.text.find(text), std::string::npos) << text << " in\n" << out.text;
    // The drawing stays below the block: the top quarter holds no red.
    const PrintedPage& p = out.pages[0];
    const double blockBottom = 0.25 + (kPaperH - 0.5) / 4;
    for (double y = 0.3; y < blockBottom; y += 0.1)
        for (double x = 0.5; x < kPaperW - 0.5; x += 0.1) ASSERT_NE(Kind(p.At(x, y)), Ink::Red) << x << ", " << y;
    EXPECT_EQ(Kind(p.At(kPaperW / 2, blockBottom + 2)), Ink::Red);
}

// ---- printers that are not there or refuse ----

struct StandIn {
    static inline std::string device, driver;
    static inline bool ok = true;
    static BOOL WINAPI Dialog(PRINTDLGA* pd) {
        if (!ok) return FALSE;
        const size_t size = sizeof(DEVNAMES) + driver.size() + 2 * device.size() + 3;
        pd->hDevNames = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* dn = static_cast<DEVNAMES*>(::GlobalLock(pd->hDevNames));
        char* base = reinterpret_cast<char*>(dn);
        dn->wDriverOffset = sizeof(DEVNAMES);
        std::strcpy(base + dn->wDriverOffset, driver.c_str());
        dn->wDeviceOffset = static_cast<WORD>(dn->wDriverOffset + driver.size() + 1);
        std::strcpy(base + dn->wDeviceOffset, device.c_str());
        dn->wOutputOffset = static_cast<WORD>(dn->wDeviceOffset + device.size() + 1);
        std::strcpy(base + dn->wOutputOffset, device.c_str());
        ::GlobalUnlock(pd->hDevNames);
        return TRUE;
    }
    static DWORD WINAPI Error() { return ok ? 0 : PDERR_NODEFAULTPRN; }
};

class PrinterTrouble : public PrintDocument {
protected:
    void SetUp() override {
        PrintDocument::SetUp();
        Colour("Red", {220, 0, 0});
        Box("Red", 0, 0, 2, 2);
        TPrinter::SetDialogProc(StandIn::Dialog, StandIn::Error);
    }
    void TearDown() override {
        TPrinter::SetDialogProc(nullptr, nullptr);
        PrintDocument::TearDown();
    }
    int Shown(int resource) const {
        int n = 0;
        for (const NVMessage& m : messages.Seen) n += m.resourceId == resource;
        return n;
    }
    NVMessageRecorder messages;
    PrintingRecord record = Record(NV_PRINT_FIT, NV_LAYOUT_STANDARD);
};

TEST_F(PrinterTrouble, NoPrinterAtAllIsSaid) {
    StandIn::ok = false;
    EXPECT_EQ(HF_Print(&fs, &record), 0);
    StandIn::ok = true;
    EXPECT_EQ(fs.status, FS_CANCELLED);
    EXPECT_EQ(Shown(19), 1);
}

TEST_F(PrinterTrouble, APrinterThatIsGoneIsSaidWithoutTheDialog) {
    StandIn::driver = "WINSPOOL";
    StandIn::device = "Printer That Was Taken Away";
    nvtest::DialogUser user;
    HF_Print(&fs, &record);
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_EQ(Shown(19), 1);
    EXPECT_TRUE(user.Worked.empty());
}

TEST_F(PrinterTrouble, APrinterThatRefusesTheJobIsSaidOnce) {
    // The screen as the chosen device: it makes a device context but takes no print job.
    StandIn::driver = "DISPLAY";
    StandIn::device = "DISPLAY";
    record.printMode = NV_PRINT_TILE;
    record.scale = 0.1;  // many pages, had the job started
    PrintThrough(&fs, &record, nullptr, "Print - DISPLAY");
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_EQ(Shown(353), 1);
}

TEST_F(PrinterTrouble, NothingToPrintIsSaid) {
    db->Clear();
    EXPECT_EQ(HF_Print(&fs, &record), 0);
    EXPECT_EQ(fs.status, FS_CANCELLED);
    EXPECT_EQ(Shown(NV_STR_WARNING_BASE + 16), 1);
}

}  // namespace
}  // namespace printtest
