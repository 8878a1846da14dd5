// Scanning in the running program, on each of its three roads: through TWAIN in the program
// (Windows NT), through the scanning program scanapp.exe (Windows 95), and through a scanner model's
// driver with the scan dialog (elsewhere). A scan is placed with the mouse where the user clicks,
// with its pixels, kind and orientation; a cancel places nothing and says nothing; an error says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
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
// The program's working files in the temporary folder.
std::set<std::string> WorkingFiles() {
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((std::string(temp) + "_nv*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.insert(fd.cFileName);
    while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return names;
}

// Real mouse input at a point of the screen, through the system's input queue.
void RealClick(POINT screen) {
    INPUT in[3] = {};
    for (int i = 0; i < 3; ++i) {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dx = (screen.x * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN);
        in[i].mi.dy = (screen.y * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN);
        in[i].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    in[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(3, in, sizeof(INPUT));
}
// The place of a menu item by its text, and its own popup menu; window: the frame for its menu bar,
// null for a popup menu on the screen.
bool MenuItem(HWND window, HMENU menu, const char* text, POINT* centre, HMENU* popup) {
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        char item[64] = "";
        ::GetMenuStringA(menu, i, item, sizeof item, MF_BYPOSITION);
        RECT r{};
        if (std::strcmp(item, text) != 0 || !::GetMenuItemRect(window, menu, i, &r)) continue;
        *centre = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        if (popup) *popup = ::GetSubMenu(menu, i);
        return true;
    }
    return false;
}
int MenusShown() {
    int n = 0;
    for (HWND w = nullptr; (w = ::FindWindowExA(nullptr, w, "#32768", nullptr)) != nullptr;)
        if (::IsWindowVisible(w)) ++n;
    return n;
}

class Scanning : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nvtest::ScratchFolder("scanning");
        prefs = dir + "\\norvane.prf";
        NVSetDataDirectory(dir.c_str());
        NVResetScanSettings();
        workingBefore = WorkingFiles();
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
        for (const std::string& name : WorkingFiles())
            EXPECT_TRUE(workingBefore.count(name)) << "a working file of the scan was left behind: " << name;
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
    std::set<std::string> workingBefore;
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
        EXPECT_EQ(ScreenPixel(1.12, 1.44), RGB(0, 0, 0));  // its picture, not a frame: the block at the top left
        EXPECT_EQ(ScreenPixel(1.6, 1.46), RGB(255, 255, 255));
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

TEST_F(Scanning, ChosenFromTheFileMenuWithTheMouseTheScanIsSeenWhereTheUserClicked) {
    NVForceWindowsKind(NV_WINDOWS_NT);
    NVMessageRecorder messages;
    HMENU file = nullptr, scanning = nullptr;
    user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting");
    user.Do([&] {
        POINT p;
        ASSERT_TRUE(MenuItem(nvtest::ProgramFrame(), ::GetMenu(nvtest::ProgramFrame()), "&File", &p, &file));
        RealClick(p);
    });
    user.Until([] { return MenusShown() == 1; }, "the File menu open");
    user.Do([&] {
        POINT p;
        ASSERT_TRUE(MenuItem(nullptr, file, "Scann&ing", &p, &scanning));
        RealClick(p);
    });
    user.Until([] { return MenusShown() == 2; }, "the Scanning menu open");
    user.Do([&] {
        POINT p;
        ASSERT_TRUE(MenuItem(nullptr, scanning, "&New Scan...", &p, nullptr));
        RealClick(p);
    });
    user.Until([] { return Running(CMD_NEWSCAN); }, "the scan's box following the mouse");
    user.Do([] {
        POINT p = Px(1, 1);
        ::ClientToScreen(Env().viewWindow, &p);
        RealClick(p);
    });
    user.Until([] { return PlacedCount() == 1 && Running(CMD_SKETCH); }, "the scan placed");
    user.Do([&] {
        // On the screen itself: the black block at the image's top left, white beside it.
        auto seen = [](double x, double y) {
            POINT p = Px(x, y);
            ::ClientToScreen(Env().viewWindow, &p);
            HDC screen = ::GetDC(nullptr);
            COLORREF c = ::GetPixel(screen, p.x, p.y);
            ::ReleaseDC(nullptr, screen);
            return c;
        };
        EXPECT_EQ(seen(1.3, 2.8), RGB(0, 0, 0));
        EXPECT_EQ(seen(3.7, 2.8), RGB(255, 255, 255));
        EXPECT_NEAR(PlacedImage()->cx, 2.5, 0.02);
        EXPECT_TRUE(messages.Seen.empty());
    });
    Run();
}

namespace {

void Send(HWND d, UINT msg, int x, int y, WPARAM keys = 0) { ::SendMessageA(d, msg, keys, MAKELPARAM(x, y)); }
void DragIn(HWND d, POINT a, POINT b) {
    Send(d, WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
    for (int i = 1; i <= 4; ++i) Send(d, WM_MOUSEMOVE, a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4, MK_LBUTTON);
    Send(d, WM_LBUTTONUP, b.x, b.y);
}
double Number(HWND d, int id) { return std::atof(nvtest::Text(d, id).c_str()); }
void LeaveField(HWND d, int id, const char* text) {
    nvtest::SetText(d, id, text);
    ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(::GetDlgItem(d, id)));
}

}  // namespace

TEST_F(Scanning, TheScanDialogPreviewsTheBedAndTheBoxDrawnOnItIsScanned) {
    NVForceWindowsKind(NV_WINDOWS_32S);
    {
        std::FILE* f = std::fopen(GetScanSelectionPath().c_str(), "wb");
        std::fwrite("\x09\x00\x00\x03", 1, 4, f);  // UMAX Compatibles
        std::fclose(f);
    }
    double boxHeight = 0;
    dialogs.Then("Scan", [&](HWND d) {
        // A width beyond the bed's is cut to it once the field is left.
        LeaveField(d, 103, "20");
        EXPECT_NEAR(Number(d, 103), 8.5, 1e-9);
        // The preview (low resolution: 72 dpi) goes into the scan's record, down to half the bed.
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), 0);
        ASSERT_NE(Env().currentImage, nullptr);
        EXPECT_EQ(Env().currentImage->rect.right, 612);
        EXPECT_EQ(Env().currentImage->rect.bottom, 421);  // 5.85 inches
        // The bed fills the preview's width (180 design pixels for 8.5 inches).
        const double scale = xDeviceToDlgUnit(180) / 8.5;
        const int left = xDeviceToDlgUnit(270), top = yDeviceToDlgUnit(8) + (yDeviceToDlgUnit(286) - static_cast<int>(11.7 * scale)) / 2;
        // A new box drawn with the mouse: its size goes into the fields.
        DragIn(d, POINT{left + 20, top + 30}, POINT{left + 62, top + 51});
        EXPECT_NEAR(Number(d, 103), 42 / scale, 0.01);
        EXPECT_NEAR(Number(d, 102), 21 / scale, 0.01);
        // Its bottom right corner dragged past the bed's bottom stops at the bed.
        DragIn(d, POINT{left + 62, top + 51}, POINT{left + 100, yDeviceToDlgUnit(292)});
        EXPECT_NEAR(Number(d, 103), 80 / scale, 0.01);
        boxHeight = Number(d, 102);
        EXPECT_NEAR(30 / scale + boxHeight, 11.7, 1.5 / scale);
        // A click of the zoom tool zooms in twice as far: the scroll range doubles.
        int lo = 0, before = 0, after = 0;
        ::GetScrollRange(::GetDlgItem(d, 800), SB_CTL, &lo, &before);
        Send(d, WM_LBUTTONDOWN, xDeviceToDlgUnit(256), yDeviceToDlgUnit(8 + 27 + 13), MK_LBUTTON);
        Send(d, WM_LBUTTONUP, xDeviceToDlgUnit(256), yDeviceToDlgUnit(8 + 27 + 13));
        Send(d, WM_LBUTTONDOWN, left + 90, top + 90, MK_LBUTTON);
        Send(d, WM_LBUTTONUP, left + 90, top + 90);
        ::GetScrollRange(::GetDlgItem(d, 800), SB_CTL, &lo, &after);
        EXPECT_NEAR(after, 2 * before, 2);
        nvtest::SetText(d, 104, "150");
        nvtest::Press(d, IDOK);
    });
    NVMessageRecorder messages;
    ScanAndPlace();
    user.Do([&] {
        tagNewImageRecord* image = Env().templateList;
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->width, 80 / (xDeviceToDlgUnit(180) / 8.5), 1.0 / 150 + 0.01);
        EXPECT_NEAR(image->height, boxHeight, 1.5 / 150);  // whole pixels of a field shown to 3 decimals
        EXPECT_EQ(image->xResolution, 150);
        EXPECT_TRUE(messages.Seen.empty());
    });
    Run();
}

TEST_F(Scanning, TheScannerSetupKeepsTheModelAndThePortTypedForIt) {
    NVForceWindowsKind(NV_WINDOWS_32S);
    NVMessageRecorder messages;
    auto choose = [](HWND d, int model) {
        HWND combo = ::GetDlgItem(d, 700);
        ::SendMessageA(combo, CB_SETCURSEL, model, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(700, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo));
    };
    dialogs.Then("Scanner Setup", [&](HWND d) {
        choose(d, 12);  // UMAX UC300
        nvtest::Press(d, 500);
    });
    dialogs.Then("Scanner Port", [](HWND d) {
        nvtest::SetText(d, 100, "1");
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), 0);
        EXPECT_EQ(nvtest::Text(d, 100), "300");  // the default, as typed digits
        nvtest::SetText(d, 100, "0");
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Scanner Port", [](HWND d) {  // again, after the message
        nvtest::SetText(d, 100, "12800");
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Scanner Port", [](HWND d) {
        nvtest::SetText(d, 100, "1234");
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Scanner Setup", [](HWND d) { nvtest::Press(d, IDOK); });
    auto kept = [] {
        unsigned char b[4] = {};
        std::FILE* f = std::fopen(GetScanSelectionPath().c_str(), "rb");
        if (!f) return -1;
        size_t n = std::fread(b, 1, 4, f);
        std::fclose(f);
        return n == 4 ? (b[0] | b[1] << 8) << 16 | (b[2] | b[3] << 8) : -1;
    };
    user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting");
    user.Do([] { ChooseMenu(CMD_APP_SCANNERSETUP); });
    user.Until([&] { return kept() != -1 && !nvtest::DialogOpen(); }, "the selection kept");
    user.Do([&] {
        EXPECT_EQ(kept(), 12 << 16 | 0xC34);
        ASSERT_EQ(messages.Seen.size(), 2u);
        EXPECT_EQ(messages.Seen[0].number, NV_MSG_INVALID_SIZE);
        EXPECT_EQ(messages.Seen[1].resourceId, NV_STR_SCAN_PORT_RANGE);
        ::DeleteFileA(GetScanSelectionPath().c_str());
    });
    // A model without a port: the port button is off and the file keeps "no port".
    dialogs.Then("Scanner Setup", [&](HWND d) {
        choose(d, 3);  // HP ScanJet Plus
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, 500)));
        nvtest::Press(d, IDOK);
    });
    user.Do([] { ChooseMenu(CMD_APP_SCANNERSETUP); });
    user.Until([&] { return kept() != -1 && !nvtest::DialogOpen(); }, "the selection kept again");
    user.Do([&] { EXPECT_EQ(kept(), 3 << 16 | 0xFFFF); });
    Run();
}
