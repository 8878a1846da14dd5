// The program's printer: the WIN.INI device line, device contexts for the chosen printer, the print
// set-up command, and a record that follows the default printer kept in step with Windows. The
// system's print dialog is played by a stand-in that answers as told; one test asks the real one
// for the test machine's printer (the PDF printer the test run sets up).
#include "output/printerdevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "framework/printer.h"

namespace {

struct Answer {
    bool ok = true;
    DWORD error = 0;
    std::string device = "PDF";
    bool isDefault = true;
};

std::deque<Answer> gAnswers;
struct Call {
    DWORD flags;
    bool hadNames;
};
std::vector<Call> gCalls;
DWORD gError = 0;

// Builds the movable block a print dialog hands back: a DEVNAMES header, then driver, device and
// port, each ending in NUL. Offsets count characters from the block's start. For "PDF" the header
// takes 8 bytes, so the driver is at 8, the device at 19 and the port at 23, and the block is 32
// bytes long. Whoever receives the handle must free it.
HGLOBAL Names(const std::string& device, bool isDefault) {
    const std::string driver = "wineps.drv", port = "CUPS:" + device;
    const size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* dn = static_cast<DEVNAMES*>(::GlobalLock(h));
    char* base = reinterpret_cast<char*>(dn);
    WORD at = sizeof(DEVNAMES);
    for (auto [offset, text] : {std::pair<WORD*, const std::string*>{&dn->wDriverOffset, &driver},
                                {&dn->wDeviceOffset, &device}, {&dn->wOutputOffset, &port}}) {
        *offset = at;
        std::memcpy(base + at, text->c_str(), text->size() + 1);
        at = static_cast<WORD>(at + text->size() + 1);
    }
    dn->wDefault = isDefault ? DN_DEFAULTPRN : 0;
    ::GlobalUnlock(h);
    return h;
}

BOOL WINAPI StandInDialog(PRINTDLGA* pd) {
    // Recorded before the names are replaced below, so hadNames tells what the caller passed in.
    gCalls.push_back({pd->Flags, pd->hDevNames != nullptr});
    // With no answer queued the dialog acts as cancelled; the call is still counted, so a test
    // notices one it did not expect.
    Answer a = gAnswers.empty() ? Answer{false, 0} : gAnswers.front();
    if (!gAnswers.empty()) gAnswers.pop_front();
    gError = a.error;
    if (!a.ok) return FALSE;
    // The new handle overwrites the old one, which would otherwise be lost without being freed.
    if (pd->hDevNames) ::GlobalFree(pd->hDevNames);
    pd->hDevNames = Names(a.device, a.isDefault);
    return TRUE;
}

DWORD WINAPI StandInError() { return gError; }

// The flags the record holds between calls. PD_RETURNDEFAULT and PD_PRINTSETUP are expected on top
// of them for a single call.
constexpr DWORD kStanding = PD_NOSELECTION | PD_NOPAGENUMS;

class PrinterDevice : public ::testing::Test {
protected:
    void SetUp() override {
        NVResetPrintSetup();
        gAnswers.clear();
        gCalls.clear();
        TPrinter::SetDialogProc(StandInDialog, StandInError);
    }
    void TearDown() override {
        TPrinter::SetDialogProc(nullptr, nullptr);
        NVResetPrintSetup();
    }
    // The status starts at -3, and the test that runs two commands puts it back in between, so the
    // second check cannot pass on what the first command left.
    FuncStatus fs{-3, 0, 0, 0};
};

TEST(DeviceLine, SplitsIntoDeviceDriverAndPort) {
    struct Case {
        const char* line;
        int result;
        const char *device, *driver, *port;
    } cases[] = {
        {"PDF,wineps.drv,CUPS:PDF", 1, "PDF", "wineps.drv", "CUPS:PDF"},
        {"Shop Printer,winspool,\\\\srv\\a,b", 1, "Shop Printer", "winspool", "\\\\srv\\a,b"},  // the port keeps its comma
        {"PDF,wineps.drv", 0, "PDF", "wineps.drv", nullptr},
        {"PDF", 0, "PDF", nullptr, nullptr},
        {"", 0, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The split takes a writable buffer, so each case works on a copy of its literal.
        char buffer[NV_DEVICE_LINE_SIZE] = {};
        std::strcpy(buffer, c.line);
        char *device = nullptr, *driver = nullptr, *port = nullptr;
        EXPECT_EQ(NVSplitDeviceLine(buffer, &device, &driver, &port), c.result) << c.line;
        EXPECT_STREQ(device, c.device) << c.line;
        EXPECT_STREQ(driver, c.driver) << c.line;
        EXPECT_STREQ(port, c.port) << c.line;
    }
}

TEST_F(PrinterDevice, WithoutPrintersTheFirstAskFailsAndLaterOnesFallBackToWinIni) {
    gAnswers.push_back({false, PDERR_NODEFAULTPRN});
    // A handle that is not null, so the check below proves that a failed call clears it.
    HDC dc = reinterpret_cast<HDC>(1);
    EXPECT_EQ(GetPrinterDC(&dc), 0);
    EXPECT_EQ(dc, nullptr);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].flags, kStanding | PD_RETURNDEFAULT);
    EXPECT_EQ(NVPrintSetupRecord().Data.Flags, kStanding);

    // Set up now, without names: WIN.INI's line names the printer, and the dialog is not asked again.
    EXPECT_GT(NVPrintSetupCount(), 0);
    EXPECT_EQ(GetPrinterDC(&dc), 1);
    EXPECT_EQ(gCalls.size(), 1u);
    char line[NV_DEVICE_LINE_SIZE] = {};
    char *device, *driver, *port;
    // This depends on the machine's WIN.INI. GetPrinterDC returned 1 either way, so its result
    // alone does not promise a device context: callers must look at the handle too.
    if (GetCurrPrintInfo(line, &device, &driver, &port)) {
        EXPECT_NE(dc, nullptr) << "the WIN.INI printer " << device;
    } else {
        EXPECT_EQ(dc, nullptr);
    }
    if (dc) ::DeleteDC(dc);
    EXPECT_EQ(NVPrinterDeviceName(), "");

    // The set-up dialog still opens.
    gAnswers.push_back({false, 0});
    HF_PrintSetup(&fs, nullptr);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].flags, kStanding | PD_PRINTSETUP);
    EXPECT_EQ(fs.status, FS_DONE);
}

TEST_F(PrinterDevice, APrinterTheUserPickedStaysWhenTheDefaultChanges) {
    // Not the default printer, so wDefault is 0 in the names and the record does not follow the
    // default.
    gAnswers.push_back({true, 0, "Sign Printer", false});
    HF_PrintSetup(&fs, nullptr);
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_EQ(NVPrinterDeviceName(), "Sign Printer");
    SynchronizePrinterDevice();
    // Even a change to the picked printer's own settings asks nothing; a second dialog call would
    // show in the count.
    SynchronizeDevModeChange("Sign Printer");
    EXPECT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(NVPrinterDeviceName(), "Sign Printer");
}

TEST_F(PrinterDevice, ARecordFollowingTheDefaultIsFetchedAgainWhenItsSettingsChange) {
    gAnswers.push_back({true, 0, "PDF", true});
    HDC dc = nullptr;
    GetPrinterDC(&dc);
    // The context may be null where no such printer is installed; only the record matters here.
    if (dc) ::DeleteDC(dc);
    ASSERT_EQ(gCalls.size(), 1u);

    SynchronizeDevModeChange("Another Printer");
    EXPECT_EQ(gCalls.size(), 1u);
    // The reply names a different printer, so the name checked below can only come from the second
    // fetch.
    gAnswers.push_back({true, 0, "Plotter", true});
    SynchronizeDevModeChange("pdf");  // any letter case
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].flags, kStanding | PD_RETURNDEFAULT);
    EXPECT_FALSE(gCalls[1].hadNames);  // the old names were let go first
    EXPECT_EQ(NVPrinterDeviceName(), "Plotter");

    // A default that cannot be fetched forgets the printer: the next user sets the record up again.
    gAnswers.push_back({false, PDERR_NODEFAULTPRN});
    SynchronizePrinterDevice();
    EXPECT_EQ(NVPrintSetupCount(), 0);
    EXPECT_EQ(NVPrintSetupRecord().Data.Flags, kStanding);
}

TEST_F(PrinterDevice, SetUpOpensAgainOverANewDefaultAndAlwaysEndsDone) {
    InitPrintDlgRecord();
    // The record now owns these names. They are put in by hand so that the first dialog call
    // already carries a default printer.
    NVPrintSetupRecord().Data.hDevNames = Names("Old Default", true);
    // Two replies for one command: the dialog refuses the old names because the default has
    // changed, then opens once they are dropped.
    gAnswers.push_back({false, PDERR_DEFAULTDIFFERENT});
    gAnswers.push_back({true, 0, "New Default", true});
    HF_PrintSetup(&fs, nullptr);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_TRUE(gCalls[0].hadNames);
    EXPECT_FALSE(gCalls[1].hadNames);
    EXPECT_EQ(NVPrinterDeviceName(), "New Default");
    EXPECT_EQ(fs.status, FS_DONE);

    // Cancel changes nothing.
    fs.status = -3;
    // Error 0 means Cancel, so unlike the refusal above it brings no second try.
    gAnswers.push_back({false, 0});
    HF_PrintSetup(&fs, nullptr);
    EXPECT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(NVPrinterDeviceName(), "New Default");
    EXPECT_EQ(fs.status, FS_DONE);
}

TEST_F(PrinterDevice, TheSystemsDefaultPrinterGivesAPrinterPage) {
    TPrinter::SetDialogProc(nullptr, nullptr);
    HDC dc = nullptr;
    ASSERT_EQ(GetPrinterDC(&dc), 1) << "no default printer: the test run sets up the PDF printer";
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(NVPrinterDeviceName(), "PDF");
    EXPECT_EQ(::GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    // The print job tests work out their paper size from 300 dots per inch, so another resolution
    // would upset their positions too.
    EXPECT_EQ(::GetDeviceCaps(dc, LOGPIXELSX), 300);
    ::DeleteDC(dc);
}

}  // namespace
