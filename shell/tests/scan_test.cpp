// Scanning in the running program, on each of its three roads: through TWAIN in the program
// (Windows NT), through the scanning program scanapp.exe (Windows 95), and through a scanner model's
// driver with the scan dialog (elsewhere). A scan is placed with the mouse where the user clicks,
// with its pixels, kind and orientation; a cancel places nothing and says nothing; an error says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "documents/tests/docfixture.h"
#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "images/scandialog.h"
#include "images/scanselect.h"
#include "images/tests/scantest.h"
#include "shell/tests/programuser.h"
#include "tests/support/dialoguser.h"
#include "tests/support/testsupport.h"

namespace {

LocalEnv& Env() { return *_gLocalEnv; }
DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
bool HaveDocument() { return _gLocalEnv && _gLocalEnv->docWindow && _gLocalEnv->viewWindow; }
bool Running(short id) { return HaveDocument() && Env().currentCommand == id && !nvtest::DialogOpen(); }
void ChooseMenu(UINT id) { ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, id, 0); }
POINT Px(double x, double y) {
    POINT p{};
    (*_gDrawScreen)->DrawingToScreen(x, y, &p);
    return p;
}
COLORREF ScreenPixel(double x, double y) {
    POINT p = Px(x, y);
    return ::GetPixel(Env().offscreenDC, p.x, p.y);
}
int PlacedCount() {
    int n = 0;
    for (int32_t e = kFirstFreeEntity; e < Db().EntryCount(); ++e)
        if (Db().IsLive(e) && Db().Entry(e).type == kEntImage) ++n;
    return n;
}
const ImageData* PlacedImage() {
    for (int32_t e = kFirstFreeEntity; e < Db().EntryCount(); ++e)
        if (Db().IsLive(e) && Db().Entry(e).type == kEntImage) return std::get_if<ImageData>(Db().Data(e));
    return nullptr;
}
int TempScans() {
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    int n = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((std::string(temp) + "_nv*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do ++n;
    while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return n;
}

class Scanning : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nvtest::ScratchFolder("scanning");
        prefs = dir + "\\norvane.prf";
        NVSetDataDirectory(dir.c_str());
        NVResetScanSettings();
        tempBefore = TempScans();
        dialogs.Then("Page Size", [](HWND d) {
            nvtest::SetText(d, 101, "10");
            nvtest::SetText(d, 100, "5");
            nvtest::Press(d, IDOK);
        });
    }
    void TearDown() override {
        NVForceWindowsKind(-1);
        NVSetDataDirectory("");
    }
    void Run() {
        EXPECT_EQ(user.Run(prefs), 0);
        EXPECT_EQ(dialogs.Left(), 0u) << "a dialog the test answers did not come";
        EXPECT_EQ(dialogs.Cancelled, 0) << "a dialog came that the test did not expect";
        EXPECT_EQ(TempScans(), tempBefore) << "a working file of the scan was left behind";
    }
    // Chooses New Scan and, once the scan's box follows the mouse, clicks at (1, 1).
    void ScanAndPlace() {
        user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting");
        user.Do([] { ChooseMenu(CMD_APP_NEWSCAN); });
        user.Until([] { return Running(CMD_NEWSCAN); }, "the scan's box following the mouse");
        user.Do([] { nvtest::PostClick(Env().viewWindow, Px(1, 1)); });
        user.Until([] { return PlacedCount() == 1 && Running(CMD_SKETCH); }, "the scan placed");
    }
    // Chooses New Scan and waits until the command has ended, the user told what was expected (the
    // resource string; 0: nothing), with nothing placed.
    void ScanNothing(NVMessageRecorder& messages, int message) {
        user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting");
        user.Do([] { ChooseMenu(CMD_APP_NEWSCAN); });
        user.Until([&messages, message] { return (message == 0 || !messages.Seen.empty()) && Running(CMD_SKETCH); },
                   "the scan over");
        user.Do([&messages, message] {
            EXPECT_EQ(PlacedCount(), 0);
            EXPECT_EQ(Env().templateList, nullptr);
            EXPECT_EQ(Env().currentImage, nullptr);
            if (message) {
                ASSERT_EQ(messages.Seen.size(), 1u);
                EXPECT_EQ(messages.Seen[0].resourceId, message) << messages.Seen[0].text;
            } else {
                EXPECT_TRUE(messages.Seen.empty()) << messages.Seen[0].text;
            }
        });
        Run();
    }
    std::string dir, prefs;
    int tempBefore = 0;
    nvtest::DialogUser dialogs;
    nvtest::ProgramUser user;
};

}  // namespace

TEST_F(Scanning, ThroughTwainTheScanIsPlacedWithItsPixelsAndUndoneInOneStep) {
    NVForceWindowsKind(NV_WINDOWS_NT);
    NVMessageRecorder messages;
    ScanAndPlace();
    user.Do([&] {
        const ImageData* placed = PlacedImage();
        ASSERT_NE(placed, nullptr);
        EXPECT_NEAR(placed->hw, 1.5, 1e-9);  // 300 by 200 pixels at 100 dpi
        EXPECT_NEAR(placed->hh, 1.0, 1e-9);
        EXPECT_NEAR(placed->cx, 2.5, 0.02);  // its lower left corner where the click was
        EXPECT_NEAR(placed->cy, 2.0, 0.02);
        tagNewImageRecord* image = Env().templateList;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Env().currentImage, image);
        EXPECT_EQ(image->rect.right, 300);
        EXPECT_EQ(image->rect.bottom, 200);
        EXPECT_EQ(image->imageType, NV_IMAGE_TYPE_BW);
        EXPECT_TRUE(image->flags & NV_IMAGE_EDITED);  // offered for saving with the drawing
        EXPECT_STREQ(image->fileName, "");            // the working file is gone
        EXPECT_EQ(Env().templateShown, 2);
        // Seen the right way up: the black block at the top left, white to its right.
        EXPECT_EQ(ScreenPixel(1.3, 2.8), RGB(0, 0, 0));
        EXPECT_EQ(ScreenPixel(3.7, 2.8), RGB(255, 255, 255));
        EXPECT_TRUE(messages.Seen.empty());
        ChooseMenu(CMD_UNDO);
    });
    user.Until([] { return PlacedCount() == 0; }, "the scan undone");
    Run();
}

TEST_F(Scanning, ThroughTwainACancelSaysNothing) {
    NVForceWindowsKind(NV_WINDOWS_NT);
    nvtest::Knobs knob{{"NV_TWAIN_ACQUIRE", "-100"}};
    NVMessageRecorder messages;
    ScanNothing(messages, 0);
}

TEST_F(Scanning, ThroughTwainAnErrorSaysWhy) {
    NVForceWindowsKind(NV_WINDOWS_NT);
    nvtest::Knobs knob{{"NV_TWAIN_ACQUIRE", "-3"}};
    NVMessageRecorder messages;
    ScanNothing(messages, 11103);
}

TEST_F(Scanning, ThroughTheScanningProgramAColourScanIsPlaced) {
    NVForceWindowsKind(NV_WINDOWS_95);
    nvtest::Knobs knob{{"NV_TWAIN_BITS", "24"}};
    NVMessageRecorder messages;
    ScanAndPlace();
    user.Do([&] {
        tagNewImageRecord* image = Env().templateList;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->imageType, NV_IMAGE_TYPE_COLOUR);
        EXPECT_EQ(image->rect.right, 300);
        EXPECT_EQ(ScreenPixel(1.3, 2.8), RGB(255, 0, 0));  // the red block at the top left
        EXPECT_TRUE(messages.Seen.empty());
    });
    Run();
}

TEST_F(Scanning, TheScanningProgramEndingWithoutItsMessageIsToldAndNothingHangs) {
    NVForceWindowsKind(NV_WINDOWS_95);
    nvtest::Knobs knob{{"NV_SCANAPP_NOPOST", "1"}};
    NVMessageRecorder messages;
    ScanNothing(messages, NV_STR_SCANAPP_ENDED);
}

TEST_F(Scanning, TheScanningProgramDeliveringNoFileIsTold) {
    NVForceWindowsKind(NV_WINDOWS_95);
    nvtest::Knobs knob{{"NV_SCANAPP_NOFILE", "1"}};
    NVMessageRecorder messages;
    ScanNothing(messages, NV_STR_SCANAPP_NOFILE);
}

TEST_F(Scanning, WithAScannerModelTheFirstScanAsksTheModelThenTheScanAndPlacesIt) {
    NVForceWindowsKind(NV_WINDOWS_32S);
    NVMessageRecorder messages;
    dialogs.Then("Scanner Setup", [](HWND d) {
        HWND combo = ::GetDlgItem(d, 700);
        ::SendMessageA(combo, CB_SETCURSEL, 9, 0);  // UMAX Compatibles
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(700, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, 500)));  // the port button, for UMAX models
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Scan", [](HWND d) {
        EXPECT_EQ(nvtest::Text(d, 106), "UMAX");
        nvtest::SetText(d, 103, "1");
        nvtest::SetText(d, 102, "0.5");
        nvtest::SetText(d, 104, "100");  // snapped to the scanner's nearest, 75
        nvtest::Press(d, IDOK);
    });
    ScanAndPlace();
    user.Do([&] {
        tagNewImageRecord* image = Env().templateList;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->rect.right, 75);  // 1 by 0.5 inches at 75 dpi
        EXPECT_EQ(image->rect.bottom, 38);
        EXPECT_EQ(image->imageType, NV_IMAGE_TYPE_BW);
        EXPECT_NEAR(PlacedImage()->hw, 0.5, 1e-9);
        EXPECT_EQ(ScreenPixel(1.05, 1.45), RGB(0, 0, 0));
        EXPECT_TRUE(messages.Seen.empty());
        // The choice is kept for the next run: UMAX Compatibles at the default port.
        std::FILE* f = std::fopen(GetScanSelectionPath().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        unsigned char bytes[8];
        size_t n = std::fread(bytes, 1, sizeof bytes, f);
        std::fclose(f);
        ASSERT_EQ(n, 4u);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, 9);
        EXPECT_EQ(bytes[2] | bytes[3] << 8, 0x300);
    });
    Run();
}

TEST_F(Scanning, CancellingTheModelDialogScansNothing) {
    NVForceWindowsKind(NV_WINDOWS_32S);
    dialogs.Then("Scanner Setup", [](HWND d) { nvtest::Press(d, IDCANCEL); });
    NVMessageRecorder messages;
    ScanNothing(messages, 0);
    EXPECT_EQ(::GetFileAttributesA(GetScanSelectionPath().c_str()), INVALID_FILE_ATTRIBUTES);
}
