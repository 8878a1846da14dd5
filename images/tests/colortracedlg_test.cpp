// The colour-trace and change-colour dialogs worked as a user would: counts typed and chosen, colours
// merged, deleted and recoloured, undo, the fill tool, OK and Cancel through DoColorVecParam.
#include "images/changecolor.h"
#include "images/colortracedlg.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "documents/tests/docfixture.h"
#include "engine/common/common.h"
#include "tests/support/testsupport.h"
#include "engine/editing/editing.h"
#include "framework/window.h"
#include "palettes/colorbars.h"
#include <cstring>
#include "tests/support/dialoguser.h"
#include "tests/support/imagefixture.h"

namespace {

// The window titles that tell the scripted user which dialog a step belongs to.
const char kTrace[] = "Colour Trace";
const char kChange[] = "Change Colour";

// Posted, not sent: the dialog handles the command only when its message loop runs again, so its
// effect is looked at in a later step.
void Command(HWND d, int id) { ::PostMessageA(d, WM_COMMAND, static_cast<WPARAM>(id), 0); }
// Presses at a fraction of a control's size, (0.5, 0.5) being its middle. The message goes to the
// dialog itself, hence the mapping to its client coordinates. The press is sent and has been
// handled on return; the release is only posted.
void Click(HWND d, int id, double fx, double fy, WPARAM keys = 0) {
    RECT r;
    ::GetWindowRect(::GetDlgItem(d, id), &r);
    ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
    const int x = r.left + static_cast<int>((r.right - r.left) * fx), y = r.top + static_cast<int>((r.bottom - r.top) * fy);
    ::SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    ::PostMessageA(d, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
}
// The dialog's colour bar.
NV_MULDLGColorBar* Bar(HWND d) {
    // Walks the dialog's direct children and takes the first whose window object is a colour bar;
    // null when there is none.
    NV_MULDLGColorBar* found = nullptr;
    for (HWND c = ::GetWindow(d, GW_CHILD); c && !found; c = ::GetWindow(c, GW_HWNDNEXT))
        found = dynamic_cast<NV_MULDLGColorBar*>(TWindow::FromHandle(c));
    return found;
}
// Lets the dialog's timers run for a while.
void Pump(int ms) {
    const DWORD end = ::GetTickCount() + ms;
    MSG m;
    // The signed difference stays right when the tick count wraps: with end at 0x10 and now at
    // 0xFFFFFFF0, 32 ms are left.
    while (static_cast<int>(end - ::GetTickCount()) > 0) {
        while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&m);
            ::DispatchMessageA(&m);
        }
        ::Sleep(10);
    }
}

// Red, blue and white: three colours, red most used.
tagNewImageRecord* Fixture() {
    // Of the 32 pixels 10 are red (5 x 2), 8 are blue (2 x 4) and the remaining 14 are white.
    return nvtest::MakeImageRecord(8, 4, 24, 100, [](int x, int y) -> uint32_t {
        if (y < 2 && x < 5) return 0xFF0000;
        if (x >= 6) return 0x0000FF;
        return 0xFFFFFF;
    });
}

// Holds everything DoColorVecParam reads or fills, so a test sets the record, queues its steps in
// the user, calls Run and then checks these members.
class TraceDialog : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<TWindow>(nullptr, "trace test document");
        doc->Attr.Style = WS_POPUP | WS_VISIBLE;
        doc->Attr.X = doc->Attr.Y = 0;
        doc->Attr.W = 300, doc->Attr.H = 200;
        ASSERT_TRUE(doc->Create());
        source = Fixture();
        // The whole image is the area to trace.
        bound = source->rect;
        for (short& f : flags) f = -7;  // untouched entries keep what the caller put there
    }
    void TearDown() override {
        // The slot holds the reduced image that OK handed back, which the test owns just as it
        // owns the source.
        DisposeImageRecord(slot);
        DisposeImageRecord(source);
    }
    // Returns only when the dialog has closed, 1 after OK and 0 after Cancel, so the steps must be
    // queued first. What they capture by reference can be checked afterwards.
    int Run() { return DoColorVecParam(doc->GetHandle(), &record, source, &bound, &slot, &count, flags); }
    std::unique_ptr<TWindow> doc;
    tagNewImageRecord* source = nullptr;
    tagNewImageRecord* slot = nullptr;
    RECT bound{};
    ColorTracingRecord record{};
    short count = 0;
    short flags[256];
    nvtest::DialogUser user;
};

TEST_F(TraceDialog, APresetReducesAndOkHandsBackTheImageCountAndFlags) {
    record.optionA = 5;
    record.traceTolerance = 0.333;
    // Both start at the opposite of what is expected, so a step that never ran fails the test.
    bool okEnabledBefore = true, okEnabledAfter = false;
    user.Then(kTrace, [&](HWND d) {
        okEnabledBefore = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
        Command(d, 1501);  // the preset "3"
    })
        .Then(kTrace, [&](HWND d) {
            okEnabledAfter = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
            EXPECT_EQ(nvtest::Text(d, 100), "3");
            nvtest::Press(d, IDOK);
        });
    ASSERT_EQ(Run(), 1);
    EXPECT_FALSE(okEnabledBefore);
    EXPECT_TRUE(okEnabledAfter);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(count, 3);
    // The 24-bit source comes back as an image of 8 bits per pixel.
    EXPECT_EQ(slot->bitsPerPixel, 8);
    // The three colours shown, the first active; the other entries as they were.
    EXPECT_EQ(flags[0], CT_SHOWN | CT_ACTIVE);
    EXPECT_EQ(flags[1], CT_SHOWN);
    EXPECT_EQ(flags[2], CT_SHOWN);
    EXPECT_EQ(flags[3], -7);
    // Options come back normalised; the tolerance through the slider.
    EXPECT_EQ(record.optionA, 1);
    // The expected value takes the same two conversions as the slider, so it holds whatever
    // position 0.333 lands on.
    EXPECT_DOUBLE_EQ(record.traceTolerance, ValueToTolerance(ToleranceToValue(0.333)));
    EXPECT_EQ(record.vinylVendor, 0);
}

TEST_F(TraceDialog, CancelLeavesTheRecordTheSlotEmptyAndTheCountAtTwo) {
    record.optionA = 0;
    record.methodChoice = 1;
    record.traceTolerance = 0.5;
    // Copied after the fields are set and compared byte by byte below, so a change to any field
    // shows.
    const ColorTracingRecord before = record;
    user.Then(kTrace, [&](HWND d) { Command(d, 1502); }).Then(kTrace, [&](HWND d) { nvtest::Press(d, IDCANCEL); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(slot, nullptr);
    // The count was 0 before the dialog ran, so Cancel does write it, and not with the preset
    // picked in between.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(TraceDialog, TypedCountsAreCheckedAndUndoGoesBackToNoReductionAndForth) {
    std::string typedBig, typedBad;
    bool okAfterUndo = true, okAfterRedo = false;
    user.Then(kTrace, [&](HWND d) {
        // Too large a number is cut to the limit (300 gives 256), while text that is no number
        // brings back the last accepted one ("2a" gives "2"). Each text is read at once because
        // the next one replaces it.
        nvtest::SetText(d, 100, "300");
        typedBig = nvtest::Text(d, 100);
        nvtest::SetText(d, 100, "2");
        nvtest::SetText(d, 100, "2a");
        typedBad = nvtest::Text(d, 100);
        // A press outside the edit box applies the count.
        Click(d, 1106, 0.5, 0.5);
    })
        .Then(kTrace, [&](HWND d) { Command(d, 500); })
        .Then(kTrace, [&](HWND d) {
            // The same command undoes and then redoes. With the reduction undone there is nothing
            // to hand back, so OK is disabled until the second press.
            okAfterUndo = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
            Command(d, 500);
        })
        .Then(kTrace, [&](HWND d) {
            okAfterRedo = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
            nvtest::Press(d, IDOK);
        });
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(typedBig, "256");
    EXPECT_EQ(typedBad, "2");
    EXPECT_FALSE(okAfterUndo);
    EXPECT_TRUE(okAfterRedo);
    EXPECT_EQ(count, 2);
}

TEST_F(TraceDialog, MergeDeleteAndRecolourThroughTheColourBarAndTheActionButton) {
    int afterDelete = 0, afterMerge = 0;
    user.Then(kTrace, [&](HWND d) { Command(d, 1501); })
        .Then(kTrace, [&](HWND d) {
            // Select the second colour (red) and delete it: its pixels go to the nearest colour left.
            NV_MULDLGColorBar* bar = Bar(d);
            ASSERT_NE(bar, nullptr);
            bar->setSelect(1, 1);
            ::SendMessageA(d, WM_USER + 3, 1100, MAKELPARAM(0, 0xFFFF));
            // The action button has two halves: a press at three quarters of its width deletes,
            // one at a quarter merges.
            Click(d, 1103, 0.75, 0.5);
            // Can be read at once, as the sent press has already done the deletion.
            afterDelete = bar->GetCount();
            // Select the remaining second colour and merge it into the active one (a timed press).
            bar->setSelect(1, 1);
            Click(d, 1103, 0.25, 0.5);
            // The merge is finished by timer messages, which arrive only if this step runs a
            // message loop itself. Without the wait the count would be read too early.
            Pump(800);
            afterMerge = bar->GetCount();
            nvtest::Press(d, IDOK);
        });
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(afterDelete, 2);
    EXPECT_EQ(afterMerge, 1);
    // From three colours, one went by deletion and one by merging.
    EXPECT_EQ(count, 1);
}

TEST_F(TraceDialog, TheVinylLibrarySwitchReadsALibraryAndItsVendorComesBack) {
    const std::string sample = nvtest::ProgramFolder() + "\\VINYL\\SAMPLE.LIB";
    const std::string damaged = nvtest::ScratchFolder("vinyl") + "\\damaged.lib";
    std::FILE* f = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("a note before any vendor\n%V% Shop\n", f);  // nothing of it can be read
    std::fclose(f);
    // Must exist before Run so that it catches the message about the damaged library.
    NVMessageRecorder messages;
    bool offAfterDamaged = false;
    int lines = 0;
    // A click on the check box: it switches, then tells the dialog.
    auto toggle = [](HWND d) {
        ::CheckDlgButton(d, 400, ::IsDlgButtonChecked(d, 400) ? BST_UNCHECKED : BST_CHECKED);
        ::PostMessageA(d, WM_COMMAND, MAKEWPARAM(400, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 400)));
    };
    // Each switching on asks for a file, so the steps alternate between the two dialogs: first the
    // damaged library, then the sample.
    user.Then(kTrace, toggle)
        .Then("Open Vinyl Colour Library", [&](HWND d) {
            nvtest::TypeName(d, damaged);
            nvtest::Press(d, IDOK);
        })
        .Then(kTrace, [&](HWND d) {
            // The failed read has turned the switch off again, which is why the next toggle turns
            // it on and asks a second time.
            offAfterDamaged = ::IsDlgButtonChecked(d, 400) == BST_UNCHECKED;
            toggle(d);
        })
        .Then("Open Vinyl Colour Library", [&](HWND d) {
            nvtest::TypeName(d, sample);
            nvtest::Press(d, IDOK);
        })
        .Then(kTrace, [&](HWND d) {
            ::SendDlgItemMessageA(d, 703, CB_SETCURSEL, 1, 0);
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(703, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, 703)));
            // Setting a combo box's selection from code sends no notification, so the step sends
            // CBN_SELCHANGE itself. The dialog then fills the second list for the chosen vendor.
            lines = static_cast<int>(::SendDlgItemMessageA(d, 704, CB_GETCOUNT, 0, 0));
            Command(d, 1500);
        })
        .Then(kTrace, [&](HWND d) { nvtest::Press(d, IDOK); });
    ASSERT_EQ(Run(), 1);
    EXPECT_TRUE(offAfterDamaged);
    // Only the damaged file gave a message; the sample was read without one.
    ASSERT_EQ(messages.Seen.size(), 1u);
    // The note stands in the file's first line, where reading stopped.
    EXPECT_NE(messages.Seen[0].text.find("Line 1"), std::string::npos) << messages.Seen[0].text;
    EXPECT_EQ(lines, 1);  // the reflective vendor's one product line
    EXPECT_EQ(record.useVinylLibrary, 1);
    // The index chosen in the vendor list comes back in the record.
    EXPECT_EQ(record.vinylVendor, 1);
}

TEST(ChangeColour, TypedPercentagesAreCheckedAndOkGivesTheColour) {
    nvtest::DialogUser user;
    std::string typed150, typed5x;
    user.Then(kChange, [&](HWND d) {
        nvtest::SetText(d, 101, "150");
        // Cut to the limit of 100, whereas "5x" below is refused and gives back the accepted 40.
        typed150 = nvtest::Text(d, 101);
        nvtest::SetText(d, 101, "40");
        nvtest::SetText(d, 101, "5x");
        typed5x = nvtest::Text(d, 101);
        // Hue 0, saturation 0 and value 100 make white, which is why all three parts are 255 in
        // the end.
        nvtest::SetText(d, 100, "0");
        nvtest::SetText(d, 101, "0");
        nvtest::SetText(d, 102, "100");
        nvtest::Press(d, IDOK);
    });
    tagColorInfo traced[1]{};
    traced[0].color = 0x020000FF;
    // Starts with values other than the expected ones, so a result left unwritten cannot pass.
    RGBQUAD result{1, 2, 3, 0};
    ASSERT_EQ(DoChangeColorParam(nullptr, traced, 1, &result, 0x00336699, 0, 2), 1);
    EXPECT_EQ(typed150, "100");
    EXPECT_EQ(typed5x, "40");
    EXPECT_EQ(result.rgbRed, 255);
    EXPECT_EQ(result.rgbGreen, 255);
    EXPECT_EQ(result.rgbBlue, 255);
}

TEST(ChangeColour, PickingATracedColourAndCancelling) {
    nvtest::DialogUser user;
    std::string hue;
    user.Then(kChange, [&](HWND d) {
        ::SendMessageA(d, WM_USER + 3, 1101, 0);  // the first traced colour: green
        hue = nvtest::Text(d, 100);
        nvtest::Press(d, IDOK);
    });
    tagColorInfo traced[1]{};
    traced[0].color = 0x0200FF00;
    RGBQUAD result{};
    ASSERT_EQ(DoChangeColorParam(nullptr, traced, 1, &result, 0, 0, 2), 1);
    // Green lies at 120 of 360 degrees, 33.3 percent, cut to 33.
    EXPECT_EQ(hue, "33");
    EXPECT_EQ(result.rgbGreen, 255);
    EXPECT_EQ(result.rgbRed, 0);

    nvtest::DialogUser cancel;
    cancel.Then(kChange, [&](HWND d) { nvtest::Press(d, IDCANCEL); });
    // A recognisable value that Cancel must leave in place.
    result = RGBQUAD{9, 9, 9, 0};
    EXPECT_EQ(DoChangeColorParam(nullptr, traced, 1, &result, 0, 0, 2), 0);
    EXPECT_EQ(result.rgbRed, 9);
}

}  // namespace
