// Scanning below its dialogs: the scanner limits and the scan parameters, the selection file and the
// port's form, the quarter turn, the geometry of the scan dialog's bed view, the TWAIN messages and
// working file, the substitute TWAIN source and scanner drivers, and scanapp.exe's failure knobs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/common/common.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "images/scanentry.h"
#include "images/scanselect.h"
#include "images/scanview.h"
#include "images/tests/scantest.h"
#include "images/twainscan.h"
#include "tests/support/imagefixture.h"
#include "tests/support/testsupport.h"

namespace {

struct Limits : TScannerLimits {
    Limits() {
        contrastMin = brightnessMin = 0;
        contrastMax = brightnessMax = 255;
        resolutionMin = 75, resolutionMax = 600;
        bedMaxX = 2550, bedMaxY = 3510;
        unitsDivisor = 300;
    }
    // Frees tables that a test filled. A test may also call ReleaseMem itself, so ReleaseMem has
    // to bear being called twice on one object.
    ~Limits() { ReleaseMem(); }
};

// The pixel (x, y) from the top left of a record's image: its palette index (1 bit, 8 bits) or
// 0xRRGGBB.
uint32_t PixelOf(const tagNewImageRecord* r, int x, int y) {
    // The handle holds a packed bitmap: header, colour table, then pixels. The pointer is good
    // only until GlobalUnlock, so the pixel is copied into v first.
    auto* base = static_cast<const uint8_t*>(::GlobalLock(r->dib));
    auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(base);
    // A biClrUsed of 0 means a full table, 2 entries for 1 bit or 256 for 8 bits. For 24 bits no
    // table is counted.
    const int bits = h->biBitCount, colours = bits <= 8 ? (h->biClrUsed ? h->biClrUsed : 1 << bits) : 0;
    // Rows are padded to whole 4-byte words: 100 pixels of 1 bit take (100 + 31) / 32 * 4 = 16
    // bytes.
    const size_t stride = (static_cast<size_t>(h->biWidth) * bits + 31) / 32 * 4;
    // Rows are stored bottom first, so y = 0 is the last row in memory. Colour table entries are 4
    // bytes each.
    const uint8_t* row = base + h->biSize + colours * 4 + stride * (h->biHeight - 1 - y);
    // In 1-bit rows the leftmost pixel is the highest bit: x = 70 is in byte 8, shifted right by
    // 1. 24-bit pixels lie as blue, green, red and are turned round into 0xRRGGBB.
    uint32_t v = bits == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1
                 : bits == 8 ? row[x]
                             : uint32_t(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x];
    ::GlobalUnlock(r->dib);
    return v;
}

}  // namespace

TEST(ScannerLimits, PercentagesBecomeDeviceValuesSnappedToTheTable) {
    Limits plain;
    // 50 percent of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(plain.CalContrast(50), 127);
    EXPECT_EQ(plain.CalBrightness(100), 255);
    EXPECT_EQ(plain.CalBrightness(0), 0);
    const int16_t table[] = {0, 64, 128, 192, 255};
    Limits t;
    ASSERT_TRUE(TScannerLimits::FillTable(&t.contrastTable, table, 5));
    EXPECT_EQ(t.CalContrast(50), 128);   // v = 127
    // The percentage is first scaled to the range and then moved to the nearest entry: 63 is 1
    // away from 64 and 63 away from 0.
    EXPECT_EQ(t.CalContrast(25), 64);    // v = 63
    EXPECT_EQ(t.CalContrast(100), 255);  // v = 255
    EXPECT_EQ(t.CalContrast(0), 0);
    // With a range of 0 to 100 the percentage is v itself: 96 lies halfway and takes the lower entry.
    t.contrastMax = 100;
    // 96 is 32 away from both 64 and 128. Resolutions settle such a tie the other way, upward.
    EXPECT_EQ(t.CalContrast(96), 64);
    EXPECT_EQ(t.CalContrast(97), 128);
    t.ReleaseMem();
    EXPECT_EQ(t.contrastTable.handle, nullptr);
    EXPECT_EQ(t.contrastTable.count, 0);
    EXPECT_EQ(t.contrastTable.values, nullptr);
}

TEST(ScannerLimits, APercentageOutOfRangeIsReportedAndFiftyIsUsed) {
    NVMessageRecorder messages;
    Limits l;
    // A bad percentage is not clamped to the nearer end, which would give 0 here and 255 below.
    // Both calls use 50 percent instead, so both give 127.
    EXPECT_EQ(l.CalBrightness(-5), 127);
    EXPECT_EQ(l.CalContrast(140), 127);
    ASSERT_EQ(messages.Seen.size(), 2u);
    EXPECT_EQ(messages.Seen[0].number, 58);
}

TEST(ScannerLimits, ResolutionsAreClampedAndSnappedTheHigherOnATie) {
    // The table runs downward here, so the search for the nearest entry must not count on rising
    // order.
    const int16_t table[] = {600, 300, 150, 75};
    Limits l;
    ASSERT_TRUE(TScannerLimits::FillTable(&l.resolutionTable, table, 4));
    // 225 is 75 away from both 150 and 300 and goes up. 449 is 149 from 300 but 151 from 600 and
    // goes down, while 450 is a tie and goes up. 1000 and 50 lie outside the range and end at its
    // limits.
    const struct {
        int16_t typed, fitted;
    } cases[] = {{200, 150}, {225, 300}, {1000, 600}, {50, 75}, {600, 600}, {76, 75}, {449, 300}, {450, 600}};
    for (auto c : cases) {
        int16_t r = c.typed;
        // Either pointer may be null, and that part of the check is then skipped: here there is no
        // box, in the box test no resolution.
        l.CheckLimits(&r, nullptr);
        EXPECT_EQ(r, c.fitted) << c.typed;
    }
    Limits range;  // no table: only the range
    int16_t r = 20;
    range.CheckLimits(&r, nullptr);
    EXPECT_EQ(r, 75);
    // Without a table, 333 stays as typed because it lies between 75 and 600.
    r = 333;
    range.CheckLimits(&r, nullptr);
    EXPECT_EQ(r, 333);
}

TEST(ScannerLimits, TheBoxIsCutAtTheBedsEdges) {
    Limits l;  // 8.5 by 11.7 inches
    // Each side is cut separately: x from -1 to 0 and from 9 to 8.5, y from -0.5 to 0 and from 12
    // to 11.7.
    BoundaryBox box{-1, -0.5, 9, 12};
    l.CheckLimits(nullptr, &box);
    EXPECT_DOUBLE_EQ(box.x0, 0);
    EXPECT_DOUBLE_EQ(box.y0, 0);
    EXPECT_DOUBLE_EQ(box.x1, 8.5);
    EXPECT_DOUBLE_EQ(box.y1, 11.7);
    BoundaryBox inside{1, 2, 3, 4};
    l.CheckLimits(nullptr, &inside);
    EXPECT_DOUBLE_EQ(inside.x1, 3);
    // Wholly off the bed: it keeps no width rather than turning inside out.
    BoundaryBox off{10, 1, 12, 2};
    l.CheckLimits(nullptr, &off);
    EXPECT_LE(off.x0, off.x1);
    EXPECT_DOUBLE_EQ(off.x1, 8.5);
    // A driver that gives no divisor leaves the box alone instead of dividing by zero.
    Limits none;
    none.unitsDivisor = 0;
    BoundaryBox kept{-1, -1, 20, 20};
    none.CheckLimits(nullptr, &kept);
    EXPECT_DOUBLE_EQ(kept.x0, -1);
    EXPECT_DOUBLE_EQ(none.BedWidth(), 0);
}

TEST(ScannerLimits, RoundingAndTheScanSize) {
    // These results agree with the floor of the value plus a half: 2.5 gives 3, -2.5 gives
    // floor(-2.0) = -2, and -2.6 gives floor(-2.1) = -3.
    EXPECT_EQ(NVScanRound(2.5), 3);
    EXPECT_EQ(NVScanRound(-2.5), -2);  // halves of negatives go toward 0
    EXPECT_EQ(NVScanRound(-2.6), -3);
    EXPECT_EQ(NVScanRound(2.4999), 2);
    // The size is for 1 bit a pixel, with rows rounded up to whole bytes and the kilobytes cut
    // down: 38 * 300 = 11400 bytes, and 11400 / 1024 = 11.1 gives 11.
    EXPECT_EQ(NVScanSizeKB(150, 2, 2), 11);      // 300 x 300: 38 bytes a row
    // 638 * 7020 = 4478760 bytes, which is 4373.8 KB and is cut to 4373.
    EXPECT_EQ(NVScanSizeKB(600, 8.5, 11.7), 4373);  // 5100 x 7020: 638 bytes a row
    EXPECT_EQ(NVScanSizeKB(100, 0, 1), 0);
}

TEST(ScannerLimits, ScannerErrorCodesHaveTheirMessages) {
    // Pairs of scanner code and message number. The numbers do not follow the codes' order, and
    // codes without a message of their own, such as 6 and 0, share 60.
    const int codes[][2] = {{1, 50}, {2, 51}, {3, 52}, {4, 53}, {5, 54}, {8, 56}, {10, 58}, {14, 57}, {16, 55}, {17, 59}, {6, 60}, {0, 60}};
    for (auto& c : codes) EXPECT_EQ(NVScannerErrorMessage(c[0]), c[1]) << c[0];
}

TEST(ScanSelection, TheFilesBytesAreCheckedBeforeTheyAreUsed) {
    // The selection is two 16-bit numbers, low byte first: the index, then the port. Index 18 is
    // the highest accepted. A missing or half port still leaves a valid selection, but a missing
    // or half index does not.
    const struct {
        std::vector<uint8_t> bytes;
        bool valid;
        int16_t index, port;
    } cases[] = {
        {{}, false, 0, 0},
        {{9}, false, 0, 0},                          // cut short inside the index
        {{9, 0}, true, 9, 0},                        // no port: 0
        {{9, 0, 0x00, 0x03}, true, 9, 0x300},
        {{9, 0, 0x34}, true, 9, 0},                  // half a port is none
        {{18, 0, 0xFF, 0xFF, 1, 2}, true, 18, -1},   // more bytes than a selection: the rest is not read
        {{19, 0, 0, 3}, false, 0, 0},                // past the table
        {{0xFF, 0xFF, 0, 3}, false, 0, 0},           // negative
        {{0x00, 0x01}, false, 0, 0},                 // 256
    };
    for (const auto& c : cases) {
        // 77 is in none of the cases, so finding it afterwards proves that a refused selection
        // leaves both outputs untouched.
        int16_t index = 77, port = 77;
        EXPECT_EQ(NVParseScanSelection(c.bytes.data(), c.bytes.size(), &index, &port), c.valid) << c.bytes.size();
        EXPECT_EQ(index, c.valid ? c.index : 77);
        EXPECT_EQ(port, c.valid ? c.port : 77);
    }
}

TEST(ScanSelection, OnlyTwainIsUsedOnWindows95AndNtAndTheFileElsewhere) {
    std::string dir = nvtest::ScratchFolder("scansel");
    NVSetDataDirectory(dir.c_str());
    EXPECT_EQ(GetScanSelectionPath(), dir + "\\NVSTUD55.SML");
    // Starting from 5 shows that the zeros below are written by the call and not left over.
    int16_t index = 5, port = 5;
    // The scratch folder holds no selection file yet, so success here means that these two kinds
    // do without one.
    for (int kind : {NV_WINDOWS_NT, NV_WINDOWS_95}) {
        NVForceWindowsKind(kind);
        EXPECT_TRUE(ReadScanSelection(&index, &port));
        EXPECT_EQ(index, 0);
        EXPECT_EQ(port, 0);
    }
    NVForceWindowsKind(NV_WINDOWS_32S);
    EXPECT_FALSE(ReadScanSelection(&index, &port));  // no file yet
    std::FILE* f = std::fopen(GetScanSelectionPath().c_str(), "wb");
    // The length is given as 2 because the second byte is a zero, which would end a string. The
    // bytes are index 11 and no port.
    std::fwrite("\x0b\x00", 1, 2, f);
    std::fclose(f);
    EXPECT_TRUE(ReadScanSelection(&index, &port));
    EXPECT_EQ(index, 11);
    EXPECT_EQ(port, 0);
    // -1 takes the forced kind away, so that the environment can decide in the next step and later
    // tests are not affected.
    NVForceWindowsKind(-1);
    // The environment names a kind for a whole run.
    nvtest::Knobs knob{{"NV_WINDOWS_KIND", "95"}};
    EXPECT_TRUE(IsWindows95());
    EXPECT_FALSE(IsWindowsNT());
    NVSetDataDirectory("");
}

TEST(ScanSelection, PortsKeepTheTypedDigitsAsHexDigits) {
    EXPECT_EQ(GetDefaultScanPort(8), 0x300);   // UMAX models
    EXPECT_EQ(GetDefaultScanPort(18), 0x300);
    EXPECT_EQ(GetDefaultScanPort(0), -1);      // TWAIN, HP, Panasonic
    EXPECT_EQ(GetDefaultScanPort(2), -1);
    EXPECT_EQ(GetDefaultScanPort(6), -1);
    EXPECT_EQ(GetDefaultScanPort(19), -1);
    const struct {
        int typed;
        int16_t kept;
    } cases[] = {{300, 0x300}, {1234, 0xC34}, {1, 1}, {9999, static_cast<int16_t>(99 * 256 + 0x99)}};
    for (auto c : cases) {
        // The hundreds are stored as a plain number in the high byte, and the last two digits as
        // hex digits in the low byte. 1234 becomes 12 = 0x0C and 0x34, so 0xC34. At 12800 the high
        // byte would be 128, and 128 * 256 = 32768 no longer fits 16 signed bits.
        EXPECT_EQ(NVPortFromDecimal(c.typed), c.kept) << c.typed;
        EXPECT_EQ(NVPortToDecimal(c.kept), c.typed);
    }
    // Numbers a port cannot hold are refused rather than wrapped into one.
    EXPECT_EQ(NVPortFromDecimal(12800), 0);
    EXPECT_EQ(NVPortFromDecimal(0), 0);
}

TEST(QuarterTurn, AOneBitImageTurnsClockwise) {
    // 100 by 10: the first row black only at its left end, a black column at x 70.
    tagNewImageRecord* r = nvtest::MakeImageRecord(100, 10, 1, 100, [](int x, int y) {
        // Black becomes palette index 0 and white index 1, which is what PixelOf returns in the
        // checks below.
        return (y == 0 && x < 3) || x == 70 ? 0u : 0xFFFFFFu;
    });
    // Width and height are set unequal so that the turn can be seen to swap them together with the
    // pixel sizes.
    r->width = 1.0, r->height = 0.1;
    ASSERT_EQ(ChangeOrient(r), 1);
    EXPECT_EQ(r->rect.right - r->rect.left, 10);
    EXPECT_EQ(r->rect.bottom - r->rect.top, 100);
    // Ten pixels need 2 bytes, padded to 4.
    EXPECT_EQ(r->bytesPerRow, 4);
    EXPECT_DOUBLE_EQ(r->width, 0.1);
    EXPECT_DOUBLE_EQ(r->height, 1.0);
    // The old first row is the new last column, from the top.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(PixelOf(r, 9, y), 0u) << y;
    // A clockwise turn takes the old (x, y) to (9 - y, x). The new (9, 3) is therefore the old (3,
    // 0), the first white pixel after the black run.
    EXPECT_EQ(PixelOf(r, 9, 3), 1u);
    // The new (0, 0) is the old (0, 9), which is white. A turn to the left or a mirrored one would
    // put the black run elsewhere.
    EXPECT_EQ(PixelOf(r, 0, 0), 1u);
    // The old column 70 is the new row 70.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelOf(r, x, 70), 0u) << x;
    EXPECT_EQ(PixelOf(r, 0, 69), 1u);
    DisposeImageRecord(r);
    // Grey images and empty records are left as they are.
    tagNewImageRecord* grey = nvtest::MakeImageRecord(4, 2, 8, 100, [](int, int) { return 0u; });
    // The result 0 tells the caller that nothing was turned, so width and height must not be taken
    // as swapped.
    EXPECT_EQ(ChangeOrient(grey), 0);
    EXPECT_EQ(grey->rect.right, 4);
    DisposeImageRecord(grey);
    tagNewImageRecord empty;
    EXPECT_EQ(ChangeOrient(&empty), 0);
}

TEST(ScanView, TheRulerOfTheBed) {
    NVScanRuler r = NVComputeScanRuler(11.7, 140, 11.7);
    EXPECT_EQ(r.step, 1);
    EXPECT_EQ(r.count, 11);
    // Two half steps of 11 pixels make 22 pixels an inch, and 22 * 11.7 = 257.4 agrees with the
    // length of 257. The count of 11 is the number of whole steps that fit in 11.7.
    EXPECT_EQ(r.halfStepPixels, 11);
    EXPECT_EQ(r.length, 257);
    EXPECT_NEAR(r.pixelsPerUnit, 257 / 11.7, 1e-9);
    EXPECT_EQ(NVComputeScanRuler(29.7, 140, 11.7).step, 2);   // centimetres: C = 1.06
    EXPECT_EQ(NVComputeScanRuler(1000, 10, 11.7).step, 500);  // C = 500
    // With no bed there is nothing to divide by, and the ruler comes back with zeros that a caller
    // can test for.
    NVScanRuler none = NVComputeScanRuler(0, 140, 0);  // a driver with no bed
    EXPECT_EQ(none.length, 0);
    EXPECT_EQ(none.pixelsPerUnit, 0);
}

TEST(ScanView, FitZoomPanAndScrollPositions) {
    NVScanView v;
    v.area = NVScanRect{270, 8, 450, 294};
    v.bedWidth = 8.5, v.bedHeight = 11.7;
    v.Fit(0, 0, 8.5, 11.7);
    // The area is 180 by 286 pixels. The width allows 180 / 8.5 = 21.2 pixels an inch and the
    // height 286 / 11.7 = 24.4, and the smaller one is used so that the whole bed shows.
    EXPECT_NEAR(v.scale, 180 / 8.5, 1e-9);
    NVScanRect bed = v.BedRect();
    EXPECT_EQ(bed.left, 270);
    EXPECT_EQ(bed.right, 450);
    // The gaps above and below should be equal, so their signed sum is 0. One pixel is allowed for
    // rounding.
    EXPECT_NEAR(bed.top - 8 + bed.bottom - 294, 0, 1);  // centred top to bottom
    double x, y;
    int px, py;
    v.ImageToView(2, 3, &px, &py);
    v.ViewToImage(px, py, &x, &y);
    // Going to whole pixels loses at most half a pixel, which is 0.5 / scale in inches.
    EXPECT_NEAR(x, 2, 0.5 / v.scale);
    EXPECT_NEAR(y, 3, 0.5 / v.scale);
    const double s = v.scale;
    // Doubles the scale about the image point (2, 3).
    v.ZoomAt(2, 2, 3);
    EXPECT_NEAR(v.scale, 2 * s, 1e-9);
    v.ImageToView(2, 3, &px, &py);
    // The centre of the area is (270 + 450) / 2 = 360 across and (8 + 294) / 2 = 151 down.
    EXPECT_EQ(px, 360);  // the point comes to the centre
    EXPECT_EQ(py, 151);
    v.Pan(-100, -100);  // held at the pan limits
    EXPECT_DOUBLE_EQ(v.originX, v.panMinX);
    EXPECT_DOUBLE_EQ(v.originY, v.panMinY);
    EXPECT_EQ(v.ScrollPosition(0), 0);
    // Bar 0 is horizontal and bar 1 vertical. The end of the range must reach the lower pan limit,
    // give or take one scroll step, since positions are whole numbers.
    v.ScrollTo(1, v.ScrollRange(1));
    EXPECT_NEAR(v.originY, v.panMaxY, 1 / v.ScrollFactor());
    EXPECT_GT(v.ScrollRange(0), 0);
}

TEST(ScanView, WhereAPressLandsOnTheScanBox) {
    // Hits 0 to 3 are the corners clockwise from the top left, 4 to 7 the edges clockwise from the
    // top. Corners are decided before edges: (52, 47) is also within 3 pixels of the top edge but
    // counts as corner 0.
    const NVScanRect bed{10, 10, 200, 300}, box{50, 50, 150, 120};
    const struct {
        int x, y, hit;
    } cases[] = {
        {52, 47, 0}, {155, 54, 1}, {146, 125, 2}, {45, 116, 3},     // corners, within 5 pixels
        {100, 52, 4}, {152, 90, 5}, {100, 118, 6}, {48, 90, 7},     // edges, within 3
        {100, 90, NV_SCANHIT_NEW}, {20, 200, NV_SCANHIT_NEW},       // inside the bed
        {100, 46, NV_SCANHIT_NEW},                                  // 4 above the top edge: no edge
        {5, 5, NV_SCANHIT_NONE}, {250, 90, NV_SCANHIT_NONE},        // off the bed
    };
    for (auto c : cases) EXPECT_EQ(NVScanBoxHit(box, bed, c.x, c.y), c.hit) << c.x << "," << c.y;
    NVScanRect past{150, 250, 260, 340};  // dragged past the right and bottom edges
    NVKeepBoxInBed(&past, bed);
    EXPECT_EQ(past.right, 200);
    EXPECT_EQ(past.bottom, 300);
    // The box is cut, not moved: its left side stays at 150 although the right came in from 260 to
    // 200.
    EXPECT_EQ(past.left, 150);
    // A drag up and to the left gives left 80 and right 20, top 90 and bottom 30. Ordering swaps
    // each pair.
    NVScanRect back{80, 90, 20, 30};
    NVOrderBox(&back);
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.bottom, 90);
}

TEST(TwainScan, CodesAndTheirMessages) {
    // The TWAIN failures with a message use 11100 minus the code, so -3 gives 11103. A 0 means
    // that nothing is shown, as for success and for -84, -90 and -100. A -1 stands for an error of
    // the image library, which is shown as text and has no resource number.
    const struct {
        long code;
        int message;
    } cases[] = {{-3, 11103}, {-1, 11101}, {-10, 11110}, {-84, 0}, {-90, 0}, {-100, 0}, {0, 0}, {4, 0},
                 {NVIMG_ERR_DAMAGED, -1}};
    for (auto c : cases) EXPECT_EQ(NVTwainErrorMessage(c.code), c.message) << c.code;
    NVMessageRecorder messages;
    mem_error(nullptr, -3);
    mem_error(nullptr, -100);
    mem_error(nullptr, NVIMG_ERR_DAMAGED);
    // Three calls leave two messages because -100 is passed over quietly.
    ASSERT_EQ(messages.Seen.size(), 2u);
    EXPECT_EQ(messages.Seen[0].resourceId, 11103);
    EXPECT_NE(messages.Seen[1].text.find("damaged"), std::string::npos) << messages.Seen[1].text;
}

TEST(TwainScan, TheWorkingFileAndTheScanningProgramsCommandLine) {
    std::string path, reserved;
    ASSERT_TRUE(NVTwainWorkingFile(&path, &reserved));
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    EXPECT_EQ(path.rfind(temp, 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".tif");
    EXPECT_NE(path.find("\\_nv"), std::string::npos);
    // The reserved file and the working path differ only in their last three letters.
    EXPECT_EQ(reserved.substr(0, reserved.size() - 3), path.substr(0, path.size() - 3));
    EXPECT_NE(::GetFileAttributesA(reserved.c_str()), INVALID_FILE_ATTRIBUTES);  // the name is taken
    std::string again, reserved2;
    ASSERT_TRUE(NVTwainWorkingFile(&again, &reserved2));
    // The first reserved file still exists at this point, which keeps its name from being given
    // out again. Both are deleted only after this check.
    EXPECT_NE(again, path);
    for (auto* p : {&reserved, &reserved2}) ::DeleteFileA(p->c_str());
    // Paths with blanks stay whole.
    EXPECT_EQ(NVScanAppCommandLine("C:\\Program Files\\Norvane\\scanapp.exe", reinterpret_cast<HWND>(1234),
                                   "C:\\Users\\Sign Shop\\Temp\\_nv1.tif"),
              "\"C:\\Program Files\\Norvane\\scanapp.exe\" -H1234 -Q\"C:\\Users\\Sign Shop\\Temp\\_nv1.tif\"");
}

TEST(TwainScan, TheWaitForDiskSpaceIsBounded) {
    int ticks = 0;
    auto tick = [&] { ++ticks; };
    // The result is the number of ticks waited: 50 a round, so 5 rounds make 250 before it gives
    // up.
    EXPECT_EQ(NVWaitForFreeSpace(1000, [] { return uint64_t(100); }, tick), 250);  // 5 rounds of 5 seconds
    EXPECT_EQ(NVWaitForFreeSpace(1000, [] { return uint64_t(3000); }, tick), 0);
    // The count still stands at 250 from the first call. Without the reset the next case would see
    // enough space at once.
    ticks = 0;
    // The free space must exceed 2.2 times the size asked for, so 2200 is too little for 1000 and
    // 2201 is enough. Space is looked at once a round: at 50 ticks it is still short, and the
    // change at tick 60 is noticed at 100.
    EXPECT_EQ(NVWaitForFreeSpace(1000, [&] { return uint64_t(ticks >= 60 ? 2201 : 2200); }, tick), 100);
    // A colour scan of a whole bed: no 32-bit arithmetic to wrap.
    EXPECT_EQ(NVWaitForFreeSpace(uint64_t(3) << 32, [] { return uint64_t(7) << 32; }, tick), 0);
}

TEST(TwainSource, TheSubstituteScansTheTestPictureAtEachDepth) {
    std::string dir = nvtest::ScratchFolder("twainsrc");
    EXPECT_EQ(NVIMG_L_TwainSelect(nullptr), 1);
    // Markers and backgrounds are in PixelOf's terms: palette indexes at 1 and 8 bits, 0xRRGGBB at
    // 24, where the block is red on white.
    const struct {
        int bits;
        uint32_t marker, background;
    } cases[] = {{1, 0, 1}, {8, 0, 255}, {24, 0xFF0000, 0xFFFFFF}};
    for (auto c : cases) {
        nvtest::Knobs knob{{"NV_TWAIN_BITS", std::to_string(c.bits)}};
        NVImgBitmap bitmap;
        NVIMG_L_InitBitmap(&bitmap, 0, 0, 0);
        ASSERT_GT(NVIMG_L_TwainAcquire(nullptr, &bitmap), 0);
        // The picture goes out through the library and comes back through NVIMG_ReadFile, so the
        // depth and the pixels are checked over the whole way through a file.
        std::string path = dir + "\\scan" + std::to_string(c.bits) + ".tif";
        ASSERT_GT(NVIMG_L_SaveBitmap(path.c_str(), &bitmap, NVIMG_FILE_TIFF, bitmap.bitsPerPixel, 0), 0);
        NVIMG_L_FreeBitmap(&bitmap);
        EXPECT_EQ(bitmap.image, nullptr);
        NVImgInfo info;
        ASSERT_GT(NVIMG_L_FileInfo(path.c_str(), &info), 0);
        EXPECT_EQ(info.width, 300u);
        EXPECT_EQ(info.height, 200u);
        EXPECT_EQ(info.bitsPerPixel, c.bits);
        tagNewImageRecord* back = CreateImageRecord();
        ASSERT_EQ(NVIMG_ReadFile(path.c_str(), back), NVIMG_SUCCESS);
        EXPECT_EQ(PixelOf(back, 5, 5), c.marker) << c.bits;  // the block at the top left
        EXPECT_EQ(PixelOf(back, 295, 5), c.background);
        EXPECT_EQ(PixelOf(back, 5, 80), c.background);
        // 300 pixels over 3.0 inches: the resolution of 100 survives the file.
        EXPECT_DOUBLE_EQ(back->width, 3.0);
        DisposeImageRecord(back);
    }
    nvtest::Knobs knobs{{"NV_TWAIN_SELECT", "-90"}, {"NV_TWAIN_ACQUIRE", "-3"}};
    EXPECT_EQ(NVIMG_L_TwainSelect(nullptr), -90);
    // This bitmap is handed over without NVIMG_L_InitBitmap, and its image pointer must still be
    // null after the failed scan.
    NVImgBitmap bitmap;
    EXPECT_EQ(NVIMG_L_TwainAcquire(nullptr, &bitmap), -3);
    EXPECT_EQ(bitmap.image, nullptr);
}

namespace {

int gInfoCalls = 0;
int16_t gInfoKind = -1;
// Plays a user who accepts the dialog. The box is 1.5 by 1 inches at 100 dots an inch, so each
// driver should return 150 by 100 pixels.
int FakeInfo(TWindow*, ScanParamRecord* scan, TScannerLimits* limits, tagNewImageRecord*, char* text, int16_t kind) {
    ++gInfoCalls;
    gInfoKind = kind;
    EXPECT_GT(limits->resolutionMax, 0);  // the driver filled the limits first
    EXPECT_EQ(std::string(text, 4).size(), 4u);
    scan->resolution = 100;
    scan->box = BoundaryBox{1, 1, 2.5, 2};
    return 1;
}
// Plays a user who cancels: a result of 0 must make the driver stop without scanning.
int Cancelled(TWindow*, ScanParamRecord*, TScannerLimits*, tagNewImageRecord*, char*, int16_t) { return 0; }

}  // namespace

TEST(ScannerDrivers, EachScansTheBoxAtTheResolutionItWasGiven) {
    TScannerLimits limits;
    const NVScannerModel pana = {"PANASONIC FX-RS505", 5};
    // One limits object passes through all three drivers, so each must replace the values and
    // tables that the one before left in it.
    for (int driver = 0; driver < 3; ++driver) {
        tagNewImageRecord image;
        gInfoCalls = 0;
        int r = driver == 0 ? UmaxScan(nullptr, &image, nullptr, FakeInfo, &limits, ChangeOrient)
                : driver == 1 ? HPScan(nullptr, &image, nullptr, FakeInfo, &limits, ChangeOrient)
                              : PanasonicScan(nullptr, &image, &pana, FakeInfo, &limits, ChangeOrient);
        ASSERT_NE(r, 0);
        EXPECT_EQ(gInfoCalls, 1);
        // UMAX passes kind 0 and HP kind 1, the same as the loop's number, while Panasonic passes
        // on the 5 from its model entry.
        EXPECT_EQ(gInfoKind, driver == 2 ? 5 : driver);
        EXPECT_EQ(image.rect.right, 150);
        EXPECT_EQ(image.rect.bottom, 100);
        EXPECT_EQ(image.imageType, NV_IMAGE_TYPE_BW);
        EXPECT_DOUBLE_EQ(image.width, 1.5);
        InitImageRecord(&image);
    }
    EXPECT_TRUE(limits.resolutionTable.Present());  // the last driver's table
    limits.ReleaseMem();
    tagNewImageRecord image;
    EXPECT_EQ(UmaxScan(nullptr, &image, nullptr, Cancelled, &limits, ChangeOrient), 0);
    EXPECT_EQ(image.dib, nullptr);
    {
        // The driver itself calls the ChangeOrient it was given, so the 150 by 100 scan comes back
        // as 100 by 150.
        nvtest::Knobs knob{{"NV_SCANNER_TURN", "1"}};
        ASSERT_NE(HPScan(nullptr, &image, nullptr, FakeInfo, &limits, ChangeOrient), 0);
        EXPECT_EQ(image.rect.right, 100);  // turned a quarter
        EXPECT_EQ(image.rect.bottom, 150);
        InitImageRecord(&image);
    }
    NVMessageRecorder messages;
    nvtest::Knobs knob{{"NV_SCANNER_ERROR", "3"}};
    EXPECT_EQ(UmaxScan(nullptr, &image, nullptr, FakeInfo, &limits, ChangeOrient), 0);
    ASSERT_EQ(messages.Seen.size(), 1u);
    // Scanner code 3 has message 52, as in the table of codes above, and the driver reports it
    // itself before returning 0.
    EXPECT_EQ(messages.Seen[0].number, 52);
    EXPECT_EQ(image.dib, nullptr);
    // This is a bare TScannerLimits and not the Limits helper, so the test releases the table
    // itself.
    limits.ReleaseMem();
}

TEST(ScannerDrivers, PreviewsCoverTheBedsWidthDownToTheDepth) {
    tagNewImageRecord image;
    // 20 dots an inch over 8.5 inches give 170 columns, and a depth of 3.0 inches gives 60 rows.
    // The argument order differs between drivers: HPPreview takes the depth before the two 128s.
    ASSERT_NE(UmaxPreview(&image, 20, 128, 128, 3.0, ChangeOrient), 0);
    EXPECT_EQ(image.rect.right, 170);  // 8.5 inches
    EXPECT_EQ(image.rect.bottom, 60);
    ASSERT_NE(HPPreview(&image, 10, 2.0, 128, 128, ChangeOrient), 0);
    EXPECT_EQ(image.rect.bottom, 20);
    ASSERT_NE(PanaPreview(nullptr, &image, 10, 128, 128, 1.0, ChangeOrient), 0);
    EXPECT_EQ(image.rect.bottom, 10);
    nvtest::Knobs knob{{"NV_PREVIEW_ERROR", "1"}};
    // Empties the record first, so that the null check below cannot be answered by the image of
    // the preview before it.
    InitImageRecord(&image);
    EXPECT_EQ(UmaxPreview(&image, 20, 128, 128, 3.0, ChangeOrient), 0);
    EXPECT_EQ(image.dib, nullptr);
}

namespace {

struct ScanAppRun {
    bool posted = false;
    bool fileWritten = false;
    DWORD exitCode = 0;
};

UINT gPosted = 0;
LRESULT CALLBACK Receiver(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == NV_WM_SCANAPP_DONE) ++gPosted;
    return ::DefWindowProcA(h, m, w, l);
}

ScanAppRun RunScanApp(const std::string& path) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Receiver;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    // The class stays registered after the first run. Registering it again on later runs fails,
    // but the window can still be made from the first registration.
    wc.lpszClassName = "NVScanAppReceiver";
    ::RegisterClassA(&wc);
    // The window is not shown. It exists so that scanapp.exe has a handle to post its message to,
    // passed in the command line as -H.
    HWND window = ::CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    std::string program = nvtest::ProgramFolder() + "\\scanapp.exe";
    std::string line = NVScanAppCommandLine(program, window, path);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ScanAppRun run;
    gPosted = 0;
    // CreateProcessA takes a writable buffer for the command line, so the string is copied and
    // given its closing zero.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    EXPECT_TRUE(::CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    // At most 600 waits of up to 100 ms, about a minute, so a program that hangs cannot hold up
    // the tests for ever. Arriving messages end a wait early.
    for (int i = 0; i < 600 && ::WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; ++i)
        ::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT);
    // The queue is read after the wait, when a message posted before the program's exit is already
    // there, and before DestroyWindow, which would throw it away.
    MSG msg;
    while (::PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::DestroyWindow(window);
    // Exactly one message counts as posted, so sending it twice would fail the test as well.
    run.posted = gPosted == 1;
    run.fileWritten = ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    return run;
}

}  // namespace

TEST(ScanApp, ScansIntoTheFileAndPostsItsMessageUnlessToldNotTo) {
    std::string dir = nvtest::ScratchFolder("scan app");  // a blank in the path
    const struct {
        const char* knob;
        bool posted, file;
    } cases[] = {{nullptr, true, true}, {"NV_SCANAPP_NOPOST", false, true}, {"NV_SCANAPP_NOFILE", true, false}};
    int n = 0;
    for (auto c : cases) {
        nvtest::Knobs knob;
        // Set before the program starts, because the child process gets a copy of this process's
        // environment when it is created.
        if (c.knob) knob.Set(c.knob, "1");
        // Each run gets a new name, so a file from an earlier run cannot pass for this one's.
        std::string path = dir + "\\scan " + std::to_string(n++) + ".tif";
        ScanAppRun run = RunScanApp(path);
        EXPECT_EQ(run.posted, c.posted) << (c.knob ? c.knob : "plain");
        EXPECT_EQ(run.fileWritten, c.file) << (c.knob ? c.knob : "plain");
        if (c.file) {
            NVImgInfo info;
            EXPECT_GT(NVIMG_L_FileInfo(path.c_str(), &info), 0);
            EXPECT_EQ(info.width, 300u);
        }
    }
}

TEST(ScannerSetup, OnWindowsNtTheSetUpPicksTheTwainSourceWithoutAskingTheModel) {
    std::string dir = nvtest::ScratchFolder("scansetup");
    NVSetDataDirectory(dir.c_str());
    NVForceWindowsKind(NV_WINDOWS_NT);
    // Only a choice made, 1, completes the set-up and writes the file. Cancelling codes and 0 end
    // it quietly, and -3 also shows its TWAIN message.
    const struct {
        const char* select;
        int result;
        bool written;
        int message;
    } cases[] = {{"1", 1, true, 0}, {"-90", 0, false, 0}, {"-100", 0, false, 0}, {"0", 0, false, 0}, {"-3", 0, false, 11103}};
    for (auto c : cases) {
        ::DeleteFileA(GetScanSelectionPath().c_str());
        nvtest::Knobs knob{{"NV_TWAIN_SELECT", c.select}};
        NVMessageRecorder messages;
        // The flag is global and a success sets it, so it is cleared before each case.
        gLimit.setupDone = 0;
        EXPECT_EQ(RunScannerSetup(), c.result) << c.select;
        EXPECT_EQ(gLimit.setupDone, c.result) << c.select;
        std::FILE* f = std::fopen(GetScanSelectionPath().c_str(), "rb");
        EXPECT_EQ(f != nullptr, c.written) << c.select;
        if (f) {
            // The buffer is larger than the 4 bytes expected, so a file that is too long shows up
            // in the count.
            unsigned char bytes[8];
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, f), 4u);
            EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);  // TWAIN, no port
            std::fclose(f);
        }
        // An ASSERT, because the next step reads Seen[0] and must not do so when nothing was
        // recorded.
        ASSERT_EQ(messages.Seen.size(), c.message ? 1u : 0u) << c.select;
        if (c.message) {
            EXPECT_EQ(messages.Seen[0].resourceId, c.message);
        }
    }
    NVForceWindowsKind(-1);
    NVSetDataDirectory("");
}
