// The page size dialog, worked as a user would: sizes typed and checked, the substrate colour chosen
// through the system colour dialog, Open and Auto layout for a new drawing.
#include "commands/handlers.h"
#include "palettes/pagesize.h"
#include "palettes/tests/viewfixture.h"
#include "tests/support/dialoguser.h"
#include <string>
#include <vector>

namespace {

using viewtest::gRedraws;
const char kCaption[] = "Page Size";

// Sixteen entries because the Windows colour dialog takes its custom colours as an array of
// exactly that size.
COLORREF gBarCustom[16];
// CLR_INVALID is no real RGB value, so a test can tell that a colour was reported.
COLORREF gBarBackground = CLR_INVALID;
COLORREF* BarCustom() { return gBarCustom; }
void BarBackground(COLORREF c) { gBarBackground = c; }
// Stands in for the colour bar. It has static storage, so the pointer handed out in SetUp stays
// valid for the whole run.
const NVColorBarLink kBar{BarCustom, BarBackground};

// The preview's rectangle in the dialog's client coordinates, which PixelAt and the posted mouse
// click both use. The mapping treats the RECT as two points.
RECT PreviewOf(HWND d) {
    RECT r;
    ::GetWindowRect(::GetDlgItem(d, IDC_PAGESIZE_PREVIEW), &r);
    ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != 0; }

// Reads what is on the screen at this moment, so the dialog must already have repainted after a
// change.
COLORREF PixelAt(HWND d, int x, int y) {
    HDC dc = ::GetDC(d);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(d, dc);
    return c;
}

// Keeps pendingOpenKind and the colour bar link from leaking between tests, as both outlive a
// single test.
class PageSize : public viewtest::ViewDocument {
protected:
    void SetUp() override {
        ViewDocument::SetUp();
        savedPending = gGlobalEnv->pendingOpenKind;
        gGlobalEnv->pendingOpenKind = 0;
        NVSetColorBarLink(&kBar);
        gBarBackground = CLR_INVALID;
    }
    void TearDown() override {
        NVSetColorBarLink(nullptr);
        gGlobalEnv->pendingOpenKind = savedPending;
        ViewDocument::TearDown();
    }
    short savedPending = 0;
    nvtest::DialogUser user;
    NVMessageRecorder messages;
};

// The frame loses 4 pixels on each side, then the page is scaled to fit and centred. A frame of
// 208 by 108 leaves 200 by 100: a 100 by 50 page doubles to fill it, while a 50 by 100 page keeps
// scale 1 and is centred across, from 89 to 139.
TEST(PagePreview, ThePageIsFittedAndCentredInTheFrame) {
    RECT page;
    ASSERT_TRUE(NVPagePreviewRect(RECT{0, 0, 208, 108}, 100, 50, &page));
    EXPECT_TRUE(Same(page, RECT{4, 4, 204, 104}));
    ASSERT_TRUE(NVPagePreviewRect(RECT{10, 20, 218, 128}, 50, 100, &page));
    EXPECT_TRUE(Same(page, RECT{89, 24, 139, 124}));
    EXPECT_FALSE(NVPagePreviewRect(RECT{0, 0, 208, 108}, 0.0004, 50, &page));
    EXPECT_FALSE(NVPagePreviewRect(RECT{0, 0, 208, 108}, 100, 0, &page));
    EXPECT_FALSE(NVPagePreviewRect(RECT{0, 0, 6, 6}, 100, 50, &page)) << "no room inside the frame";
}

TEST_F(PageSize, TheCommandStoresTheNewPageAndZoomsToIt) {
    // Starts as true so that the check below fails if the dialog step never runs.
    bool buttons = true;
    std::vector<std::string> shown;
    // Steps are queued before the call because the call returns only once the dialog has closed.
    // The lambda may capture locals by reference, since it runs during that call.
    user.Then(kCaption, [&](HWND d) {
        buttons = nvtest::IsShown(d, IDC_PAGESIZE_OPEN) || nvtest::IsShown(d, IDC_PAGESIZE_AUTO_LAYOUT) ||
                  nvtest::IsShown(d, IDC_PAGESIZE_HIDDEN) || nvtest::IsShown(d, NV_ID_COMBO);
        // Field 100 is the height, 101 the width and 200 the unit.
        shown = {nvtest::Text(d, 100), nvtest::Text(d, 101), nvtest::Text(d, 200)};
        nvtest::SetText(d, 100, "10");
        nvtest::SetText(d, 101, "20");
        nvtest::Press(d, IDOK);
    });
    *Page(viewtest::kPageX) = 2.0;
    gRedraws = 0;
    ASSERT_EQ(HF_SetPageSize(&fs, nullptr), 1);
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_FALSE(buttons) << "the command offers no Open, Auto layout or combo";
    EXPECT_EQ(shown, (std::vector<std::string>{"8.5", "11", "in"}));
    EXPECT_DOUBLE_EQ(*Page(viewtest::kPageWidth), 20.0);
    EXPECT_DOUBLE_EQ(*Page(viewtest::kPageHeight), 10.0);
    EXPECT_DOUBLE_EQ(*Page(viewtest::kPageX), 0.0);
    // Half of the new 20 by 10 page, measured from the origin that was reset from 2 to 0.
    EXPECT_NEAR(CentreX(), 10.0, 1e-9);
    EXPECT_NEAR(CentreY(), 5.0, 1e-9);
    EXPECT_GE(gRedraws, 1);
    EXPECT_EQ(env.modified, 1);
    EXPECT_EQ(gBarBackground, RGB(255, 255, 255));
    EXPECT_EQ(gGlobalEnv->pendingOpenKind, 0);
}

TEST_F(PageSize, AcceptingWithoutChangesStillZoomsToThePage) {
    user.Then(kCaption, [](HWND d) { nvtest::Press(d, IDOK); });
    EXPECT_EQ(GetDrawingSize(NV_PAGESIZE_COMMAND), 1);
    EXPECT_NEAR(CentreX(), 5.5, 1e-9);
    EXPECT_NEAR(CentreY(), 4.25, 1e-9);
    EXPECT_DOUBLE_EQ(*Page(viewtest::kPageWidth), 11.0);
    EXPECT_EQ(env.modified, 0);
}

TEST_F(PageSize, AZeroWidthIsRefusedAndTheDialogOpensAgainWithTheOldValues) {
    std::vector<std::string> again;
    user.Then(kCaption, [](HWND d) {
            nvtest::SetText(d, 101, "0");
            nvtest::Press(d, IDOK);
        })
        .Then(kCaption, [&](HWND d) {
            again = {nvtest::Text(d, 100), nvtest::Text(d, 101)};
            nvtest::Press(d, IDCANCEL);
        });
    // Set beforehand so that the clearing on cancel can be seen.
    gGlobalEnv->pendingOpenKind = OPEN_KIND_OPEN;
    EXPECT_EQ(GetDrawingSize(NV_PAGESIZE_COMMAND), 0);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, NV_MSG_INVALID_SIZE);
    EXPECT_EQ(again, (std::vector<std::string>{"8.5", "11"}));
    EXPECT_DOUBLE_EQ(*Page(viewtest::kPageWidth), 11.0);
    EXPECT_EQ(env.modified, 0);
    EXPECT_EQ(gGlobalEnv->pendingOpenKind, 0) << "a cancelled dialog clears the pending open";
}

// Both buttons make the call return 0, just as cancelling does; pendingOpenKind is what tells the
// outcomes apart.
TEST_F(PageSize, ANewDrawingMayOpenADrawingInstead) {
    struct Case {
        int button;
        short pending;
    };
    for (Case c : {Case{IDC_PAGESIZE_OPEN, OPEN_KIND_OPEN}, Case{IDC_PAGESIZE_AUTO_LAYOUT, OPEN_KIND_LAYOUT_TEMPLATE}}) {
        SCOPED_TRACE(c.button);
        bool shown = false;
        user.Then(kCaption, [&](HWND d) {
            shown = nvtest::IsShown(d, IDC_PAGESIZE_OPEN) && nvtest::IsShown(d, IDC_PAGESIZE_AUTO_LAYOUT) &&
                    !nvtest::IsShown(d, IDC_PAGESIZE_HIDDEN);
            // A typed width that must be dropped, since neither button accepts the page.
            nvtest::SetText(d, 101, "30");
            nvtest::Press(d, c.button);
        });
        EXPECT_EQ(GetDrawingSize(NV_PAGESIZE_NEW_DRAWING), 0);
        EXPECT_TRUE(shown);
        EXPECT_EQ(gGlobalEnv->pendingOpenKind, c.pending);
        EXPECT_DOUBLE_EQ(*Page(viewtest::kPageWidth), 11.0) << "the page stays as it was";
    }
}

TEST_F(PageSize, TheSubstrateColourIsChosenShownAndMarksTheDrawingModified) {
    *env.substrate = RGBColor{255, 0, 0};
    COLORREF before = 0, flat = 0, chosen = 0;
    RECT preview{};
    user.Then(kCaption, [&](HWND d) {
            preview = PreviewOf(d);
            RECT page;
            ASSERT_TRUE(NVPagePreviewRect(preview, 11, 8.5, &page));
            // Two pixels below the page's top edge: inside the page now, outside it once the page
            // becomes flat.
            const int x = (page.left + page.right) / 2, y = page.top + 2;
            before = PixelAt(d, x, y);
            // A flat page leaves the upper part of the frame white.
            nvtest::SetText(d, 101, "100");
            // In a 208 by 108 frame, 11 by 8.5 fills the full 100 pixels of height, but 100 by 8.5
            // scales to 200 by 17 and leaves about 41 pixels free above it.
            flat = PixelAt(d, x, y);
            // Back to the original width, so the colour is the only change left when the dialog is
            // accepted. The click is then posted, not sent, so this step can return before the
            // colour dialog opens.
            nvtest::SetText(d, 101, "11");
            ::PostMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, (preview.top + preview.bottom) / 2));
        })
        .Then("", [](HWND colour) {  // the system colour dialog
            // Fields 706, 707 and 708 take red, green and blue.
            nvtest::SetText(colour, 706, "10");
            nvtest::SetText(colour, 707, "20");
            nvtest::SetText(colour, 708, "30");
            nvtest::Press(colour, IDOK);
        })
        .Then(kCaption, [&](HWND d) {
            chosen = PixelAt(d, (preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2);
            nvtest::Press(d, IDOK);
        });
    gRedraws = 0;
    ASSERT_EQ(GetDrawingSize(NV_PAGESIZE_COMMAND), 1);
    // The page size dialog, the colour dialog, then the page size dialog once more.
    EXPECT_EQ(user.Worked.size(), 3u);
    EXPECT_EQ(before, RGB(255, 0, 0)) << "the preview shows the page in the substrate colour";
    EXPECT_EQ(flat, RGB(255, 255, 255));
    EXPECT_EQ(chosen, RGB(10, 20, 30));
    EXPECT_EQ(*env.substrate, (RGBColor{10, 20, 30}));
    EXPECT_EQ(env.modified, 1) << "a colour change alone is a change to save";
    EXPECT_GE(gRedraws, 1);
    EXPECT_EQ(gBarBackground, RGB(10, 20, 30));
}

}  // namespace
