// Bitmap templates, help and system information in the running program: a photograph placed with
// the mouse, shown faded to trace over, hidden and saved; a damaged file refused; the help viewer,
// a command's help and the system information dialog opened from the menus.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "documents/tests/docfixture.h"
#include "engine/common/common.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "shell/help.h"
#include "shell/sysreport.h"
#include "shell/tests/programuser.h"
#include "tests/support/dialoguser.h"
#include "tests/support/imagefixture.h"
#include "tests/support/testsupport.h"

namespace {

// Dereferences the global without a check, so use it once HaveDocument is true.
LocalEnv& Env() { return *_gLocalEnv; }
DrawingDatabase& Db() { return *NVGetCurrentDrawing(); }
bool HaveDocument() { return _gLocalEnv && _gLocalEnv->docWindow && _gLocalEnv->viewWindow; }
// HaveDocument comes first and short-circuits, which keeps Env from dereferencing a null pointer
// while the program is still starting. An open dialog counts as not running, even if the command
// number matches.
bool Running(short id) { return HaveDocument() && Env().currentCommand == id && !nvtest::DialogOpen(); }
// Posted, so the step that chooses the command returns first and the program handles it
// afterwards. A following Until has to wait for the effect.
void ChooseMenu(UINT id) { ::PostMessageA(nvtest::ProgramFrame(), WM_COMMAND, id, 0); }
POINT Px(double x, double y) {
    POINT p{};
    (*_gDrawScreen)->DrawingToScreen(x, y, &p);
    return p;
}
// Reads the offscreen drawing instead of the window, so another window lying over the view doesn't
// change the result.
COLORREF ImagePixel(double x, double y) {
    POINT p = Px(x, y);
    return ::GetPixel(Env().offscreenDC, p.x, p.y);
}
// Returns the first live image in the drawing, or null if there is none. The pointer leads into
// the database's own data, so fetch it anew in each step instead of keeping it.
const ImageData* PlacedImage() {
    for (int32_t e = kFirstFreeEntity; e < Db().EntryCount(); ++e)
        if (Db().IsLive(e) && Db().Entry(e).type == kEntImage) return std::get_if<ImageData>(Db().Data(e));
    return nullptr;
}

// A 40 by 30 pixel photograph at 10 dpi (4 by 3 inches): red, with a blue right half.
void WritePhoto(const std::string& path) {
    tagNewImageRecord* r = nvtest::MakeImageRecord(40, 30, 24, 10, [](int x, int) { return x < 20 ? 0xFF0000u : 0x0000FFu; });
    ASSERT_EQ(NVIMG_WriteFile(r, path.c_str(), NVIMG_FILE_PNG, 0), NVIMG_SUCCESS);
    DisposeImageRecord(r);
}

// Tests first line up their steps and dialog answers, then call Run, which starts the program and
// lets them happen. Steps therefore capture by value, or by reference to locals that live until
// Run returns.
class InTheProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nvtest::ScratchFolder("templates");
        prefs = dir + "\\norvane.prf";
        // The page size is asked for before the drawing exists, so each test needs this answer.
        // The page is large enough for (9, 4.5) to lie on it, clear of the photograph.
        dialogs.Then("Page Size", [](HWND d) {
            nvtest::SetText(d, 101, "10");
            nvtest::SetText(d, 100, "5");
            nvtest::Press(d, IDOK);
        });
    }
    // Call it last in a test. It checks the exit code, then that each prepared dialog came and
    // that no other dialog did.
    void Run() {
        EXPECT_EQ(user.Run(prefs), 0);
        EXPECT_EQ(dialogs.Left(), 0u) << "a dialog the test answers did not come";
        EXPECT_EQ(dialogs.Cancelled, 0) << "a dialog came that the test did not expect";
    }
    // The number is captured by value because the condition is evaluated later, during Run.
    void WaitFor(short id) {
        user.Until([id] { return Running(id); }, "command " + std::to_string(id) + " waiting");
    }
    std::string dir, prefs;
    nvtest::DialogUser dialogs;
    nvtest::ProgramUser user;
};

TEST_F(InTheProgram, APhotographIsPlacedShownFadedHiddenAndSavedAsATemplate) {
    std::string photo = dir + "\\shopfront.png", saved = dir + "\\traced.tif";
    WritePhoto(photo);
    dialogs.Then("Open Bitmap Template", [photo](HWND d) {
        nvtest::TypeName(d, photo);
        nvtest::Press(d, IDOK);
    });
    dialogs.Then("Save Bitmap Template", [saved](HWND d) {
        nvtest::TypeName(d, saved);
        nvtest::Press(d, IDOK);
    });
    WaitFor(CMD_SKETCH);
    user.Do([] { ChooseMenu(CMD_APP_OPENBITMAP); });
    // Choosing the file doesn't place it yet: this command waits for a point, so the click must
    // come after it has started.
    WaitFor(CMD_OPENTEMPLATE);  // the box of the photograph's size follows the mouse
    // The 4 by 3 inch photograph gets a corner at (1, 1), so it covers x from 1 to 5 and y from 1
    // to 4. The colour change lies at x = 3, and the sample points below follow from this.
    user.Do([] { nvtest::PostClick(Env().viewWindow, Px(1, 1)); });
    // Waits for the template list, the image in the drawing and the return to the default command,
    // because the checks that follow need all three.
    user.Until([] { return Env().templateList && PlacedImage() && Running(CMD_SKETCH); }, "the photograph placed");
    user.Do([photo] {
        const ImageData* placed = PlacedImage();
        ASSERT_NE(placed, nullptr);
        EXPECT_NEAR(placed->hw, 2.0, 1e-9);  // 40 pixels at 10 dpi
        // 40 / 10 = 4 inches and 30 / 10 = 3 inches; the values stored are the halves, 2.0 and
        // 1.5.
        EXPECT_NEAR(placed->hh, 1.5, 1e-9);
        EXPECT_EQ(placed->fileName, photo);
        // The state is 2 for shown, 1 for faded and 0 for hidden; the waits below follow it
        // through these values.
        EXPECT_EQ(Env().templateShown, 2);
        // The photograph itself is drawn, at its place: red on the left, blue on the right.
        EXPECT_EQ(ImagePixel(1.5, 2.5), RGB(255, 0, 0));
        EXPECT_EQ(ImagePixel(4.5, 2.5), RGB(0, 0, 255));
        // The photograph ends at x = 5, so 5.5 must have the same colour as a point far away on
        // the page.
        EXPECT_EQ(ImagePixel(5.5, 2.5), ImagePixel(9, 4.5));  // beside it, the page
        ChooseMenu(CMD_TOGGLETEMPLATE_FADED);
    });
    user.Until([] { return Env().templateShown == 1; }, "the templates faded");
    user.Do([] {
        // Fading moves each colour part two thirds of the way to white: 255 stays 255, and 0
        // becomes 255 * 2 / 3 = 170.
        EXPECT_EQ(ImagePixel(1.5, 2.5), RGB(255, 170, 170));
        EXPECT_EQ(ImagePixel(4.5, 2.5), RGB(170, 170, 255));
        // Hidden templates leave the selection.
        int32_t img = 0;
        for (int32_t e = kFirstFreeEntity; e < Db().EntryCount(); ++e)
            if (Db().IsLive(e) && Db().Entry(e).type == kEntImage) img = e;
        // Selected on purpose just before hiding, so that the count of 0 in the next step shows
        // the selection was emptied.
        InsertSelectStack(img);
        ChooseMenu(CMD_TOGGLETEMPLATE_HIDE);
    });
    user.Until([] { return Env().templateShown == 0; }, "the templates hidden");
    user.Do([] {
        EXPECT_EQ(GetSelectCount(), 0u);
        // Where red was drawn before, the page colour shows again.
        EXPECT_EQ(ImagePixel(1.5, 2.5), ImagePixel(9, 4.5));
        ChooseMenu(CMD_TOGGLETEMPLATE);
    });
    user.Until([] { return Env().templateShown == 2; }, "the templates shown again");
    user.Do([] { ChooseMenu(CMD_SAVETEMPLATEAS); });
    // The file may exist while the command is still writing it, so the return to the default
    // command is awaited too.
    user.Until([saved] { return nvtest::Exists(saved) && Running(CMD_SKETCH); }, "the template saved");
    user.Do([saved] {
        tagNewImageRecord* back = CreateImageRecord();
        ASSERT_EQ(NVIMG_ReadFile(saved.c_str(), back), NVIMG_SUCCESS);
        // The saved file keeps the photograph's own 40 by 30 pixels, not the size at which it is
        // shown on the screen.
        EXPECT_EQ(back->rect.right, 40);
        EXPECT_EQ(back->rect.bottom, 30);
        DisposeImageRecord(back);
        // The drawing names the saved file for its template now.
        EXPECT_EQ(PlacedImage()->fileName, saved);
        // The name is kept in two places, the image in the drawing and the template list, and
        // saving must change both.
        EXPECT_STREQ(Env().templateList->fileName, saved.c_str());
    });
    // Everything above was only prepared; the program starts here.
    Run();
}

TEST_F(InTheProgram, ADamagedPhotographIsRefusedWithItsReasonAndNothingIsPlaced) {
    std::string photo = dir + "\\cut.png";
    WritePhoto(photo);
    {
        std::FILE* f = std::fopen(photo.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 0, SEEK_END);
        long n = std::ftell(f);
        // Closed before CreateFileA opens the file with share mode 0, which fails while another
        // handle to it is open.
        std::fclose(f);
        ASSERT_EQ(::SetFileAttributesA(photo.c_str(), FILE_ATTRIBUTE_NORMAL), TRUE);
        // Opened without truncation, then cut at half its length: a file of 301 bytes keeps its
        // first 150.
        HANDLE h = ::CreateFileA(photo.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ::SetFilePointer(h, n / 2, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
        ::CloseHandle(h);
    }
    dialogs.Then("Open Bitmap Template", [photo](HWND d) {
        nvtest::TypeName(d, photo);
        nvtest::Press(d, IDOK);
    });
    // Declared in the test body because the steps refer to it until Run returns.
    NVMessageRecorder messages;
    WaitFor(CMD_SKETCH);
    user.Do([] { ChooseMenu(CMD_APP_OPENBITMAP); });
    user.Until([&] { return !messages.Seen.empty(); }, "the refusal");
    // The refusal is recorded while the open command is still at work, so the drawing is examined
    // only after the default command is back.
    user.Until([] { return Running(CMD_SKETCH); }, "the drawing waiting again");
    user.Do([&] {
        EXPECT_EQ(messages.Seen[0].number, NVIMG_ERR_DAMAGED);
        EXPECT_NE(messages.Seen[0].text.find("damaged"), std::string::npos) << messages.Seen[0].text;
        EXPECT_EQ(PlacedImage(), nullptr);
        // Neither the drawing nor the template list may keep a trace of the refused file.
        EXPECT_EQ(Env().templateList, nullptr);
    });
    Run();
}

TEST_F(InTheProgram, HelpCommandHelpAndSystemInformationOpenFromTheMenus) {
    // The help made by the build lies in the program folder; the tests' resource library may be
    // elsewhere, and the help is looked for beside it.
    std::string help = NVHelpFilePath();
    // When both paths are the same the files are in place already, and copying a file onto itself
    // would fail.
    if (help != nvtest::ProgramFolder() + "\\norvane-help.txt") {
        ASSERT_TRUE(::CopyFileA((nvtest::ProgramFolder() + "\\norvane-help.txt").c_str(), help.c_str(), FALSE));
        // Drops the three letters "txt" and adds "idx", so the index lies beside the help text
        // under the same base name.
        std::string idx = help.substr(0, help.size() - 3) + "idx";
        ASSERT_TRUE(::CopyFileA((nvtest::ProgramFolder() + "\\norvane-help.idx").c_str(), idx.c_str(), FALSE));
    }
    NVMessageRecorder messages;
    WaitFor(CMD_SKETCH);
    // Either outcome ends the next wait: a viewer process, or a message saying why there is none.
    // A failure then shows its text instead of waiting on.
    user.Do([] { ChooseMenu(CMD_APP_NORVAHELP); });
    // The help file opens in the system's viewer, a process of its own.
    user.Until([&] { return NVHelpViewerProcess() != 0 || !messages.Seen.empty(); }, "the help viewer");
    // The message text is read only if the assertion fails, so the empty list is not indexed.
    user.Do([&] { ASSERT_TRUE(messages.Seen.empty()) << messages.Seen[0].text; });
    user.Do([] {
        HANDLE viewer = ::OpenProcess(PROCESS_TERMINATE, FALSE, NVHelpViewerProcess());
        // The handle is null if the viewer has already ended, and then there is nothing to close.
        if (viewer) {
            ::TerminateProcess(viewer, 0);
            ::CloseHandle(viewer);
        }
        // Shift+F1 with no tool under the mouse: the help of the running command, the pointer's.
        ChooseMenu(CMD_CMDHELP);
    });
    // No message was recorded up to this point, so the first entry is the command's help.
    user.Until([&] { return !messages.Seen.empty(); }, "the command's help");
    user.Do([&] {
        EXPECT_NE(messages.Seen[0].text.find("DRAWING SHAPES"), std::string::npos) << messages.Seen[0].text;
        EXPECT_NE(messages.Seen[0].text.find("pointer tool"), std::string::npos);
        EXPECT_EQ(messages.Seen[0].text.find("EDITING"), std::string::npos);  // only its own topic
        ChooseMenu(CMD_SYSTEMINFO);
    });
    user.Until([] { return nvtest::DialogOpen(); }, "the system information");
    // This step runs while the dialog is open. It must end with OK, or the wait for the closed
    // dialog would not be met.
    user.Do([] {
        HWND d = ::FindWindowA(nullptr, "System Information");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(nvtest::Text(d, 100), "Windows NT");
        EXPECT_NE(nvtest::Text(d, 114).find('K'), std::string::npos);
        EXPECT_NE(nvtest::Text(d, 111), "");
        EXPECT_EQ(nvtest::Text(d, 112).empty(), false);
        EXPECT_GT(::SendDlgItemMessageA(d, 600, LB_GETCOUNT, 0, 0), 0);  // the fonts
        nvtest::Press(d, IDOK);
    });
    user.Until([] { return !nvtest::DialogOpen() && Running(CMD_SKETCH); }, "the dialog closed");
    Run();
}

// --- the report and the help file, without windows ---

TEST(SystemReport, SectionsMissingDrivesNoFontsAndConfigurationCopies) {
    NVSysInfo info;
    // Each field holds its own index plus 100, so "v100" in the report can come only from field 0,
    // and a mixed-up field shows.
    for (int i = 0; i < NVSysInfo::kFields; ++i) info.field[i] = "v" + std::to_string(100 + i);
    // Replaces the numbered text for this drive with that of a missing one, which the report must
    // print as N/A.
    info.field[NVSysInfo::DiskD] = NVDiskText(false, 0, 0);
    std::string dir = nvtest::ScratchFolder("sysreport");
    std::string ini = dir + "\\win.ini", out = dir + "\\report.txt";
    {
        std::FILE* f = std::fopen(ini.c_str(), "w");
        std::fputs("[windows]\nload=\n", f);
        std::fclose(f);
    }
    std::FILE* f = std::fopen(out.c_str(), "w");
    // Each pair is a heading and the file to copy below it. The second file doesn't exist: the
    // report still succeeds and leaves out its heading as well.
    ASSERT_TRUE(NVWriteSysReport(f, info, {{"== INI ==\n", ini}, {"== MISSING ==\n", dir + "\\none.sys"}}));
    std::fclose(f);
    std::string text;
    f = std::fopen(out.c_str(), "r");
    // The variable is an int so that EOF stays distinct from the byte 0xFF. Text mode turns line
    // ends back into "\n", which the searches below expect.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    EXPECT_NE(text.find("Platform: v100\nWindows version v101, v102 mode\n"), std::string::npos);
    EXPECT_NE(text.find("    D: N/A\n"), std::string::npos);
    // No fonts were put into the information, so this line takes the place of the list.
    EXPECT_NE(text.find(" No Available Font!\n"), std::string::npos);
    EXPECT_NE(text.find("== INI ==\n[windows]\nload=\n"), std::string::npos);
    EXPECT_EQ(text.find("MISSING"), std::string::npos);
    // Disks larger than 4 GB keep their size.
    EXPECT_EQ(NVDiskText(true, 5ull << 30, 100ull << 30), "5242880K / 104857600K");
}

TEST(SystemReport, FontLinesPagesAndPrintedLines) {
    int styles = 0;
    auto lines = NVFontListLines({{"Arial", {{"Regular", 2}, {"Bold", 2}}}, {"Sign", {{"Plain", 1}, {"X", 9}}}, {"Bare", {}}},
                                 &styles);
    EXPECT_EQ(lines, (std::vector<std::string>{"Arial", "    Regular (TrueType)", "    Bold (TrueType)", "Sign",
                                               "    Plain (ATM)", "    X (?\?\?)", "Bare", "    Regular"}));
    // Arial has 2 styles, Sign 2 and Bare 0. The "Regular" line added for Bare is not counted.
    EXPECT_EQ(styles, 4);
    // With 40 lines to a page, 39 are filled from the list: 39 + 39 + 22 = 100.
    EXPECT_EQ(NVPrintPageLines(100, 40), (std::vector<int>{39, 39, 22}));
    EXPECT_EQ(NVPrintedLine("last line"), "last line");  // no line end: nothing lost
    // Both characters of the line end are removed, not just the line feed.
    EXPECT_EQ(NVPrintedLine("dos\r\n"), "dos");
    EXPECT_EQ(NVProcessorName(586), "Pentium");
    // A number without a name in the function gives "Unknown" instead of an empty text.
    EXPECT_EQ(NVProcessorName(8664), "Unknown");
}

}  // namespace
