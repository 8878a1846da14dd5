// The rounded box tool and its decorative borders: the border list, the boxes each way of drawing
// stores, a border drawing fitted to the box, and the dialog with its preview and slide show.
#include "commands/handlers.h"
#include "engine/edit2/edit2.h"
#include "tests/support/testsupport.h"
#include "tools/shapes/roundbox.h"
#include "tools/shapes/shaperecords.h"
#include "tools/tests/shapefixture.h"
#include <algorithm>

namespace {
using namespace shapetest;

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::vector<BorderRecord> slots;
    for (const std::string& n : names) {
        BorderRecord r{};
        // The record starts zeroed and one byte less than the array is copied, so the last byte
        // stays the terminator even when a name fills the field.
        std::strncpy(r.name, n.c_str(), sizeof r.name - 1);
        slots.push_back(r);
    }
    std::qsort(slots.data(), slots.size(), sizeof(BorderRecord), bordercmp);
    std::vector<std::string> out;
    for (const BorderRecord& r : slots) out.push_back(r.name);
    return out;
}

TEST(BorderList, NamesWithNumbersSortByTheNumber) {
    // As text B10.NV would come before B2.NV, because 1 sorts before 2; comparing the numbers 2
    // and 10 turns them round. A1.NV leads by its stem.
    EXPECT_EQ(Sorted({"B10.NV", "B2.NV", "A1.NV"}), (std::vector<std::string>{"A1.NV", "B2.NV", "B10.NV"}));
    // A name the pattern does not fit, another extension or another stem: plain text order.
    EXPECT_EQ(Sorted({"B1X.NV", "B1.NV"}), (std::vector<std::string>{"B1.NV", "B1X.NV"}));
    // The extensions differ, so the numbers do not count: the first differing character is 1
    // against 2, and B10.ND leads although 10 is the larger number.
    EXPECT_EQ(Sorted({"B2.NV", "B10.ND"}), (std::vector<std::string>{"B10.ND", "B2.NV"}));
    EXPECT_EQ(Sorted({"ROPE.NV", "DOTS12.NV", "DOTS3.NV"}), (std::vector<std::string>{"DOTS3.NV", "DOTS12.NV", "ROPE.NV"}));
}

TEST(BorderList, ShiftKeepsTheBordersProportions) {
    struct Case {
        double x, y, wantX, wantY;
    } cases[] = {
        {2.0, 0.5, 2.0, 4.0},    // wider than high: the height follows the width, twice it
        {2.0, -0.5, 2.0, -4.0},  // downwards too
        {0.5, 3.0, 1.5, 3.0},    // higher than wide: the width follows the height, half it
        {-0.5, -3.0, -1.5, -3.0},
    };
    for (const Case& c : cases) {
        // The last element is height over width. In the first case 2 * 2.0 gives a height of 4, in
        // the third 3 / 2.0 gives a width of 1.5: the side that falls short grows, the other stays
        // as dragged, and both keep their signs.
        double data[5] = {0.0, 0.0, 0.0, 0.0, 2.0};  // from the origin, twice as high as wide
        double x = c.x, y = c.y;
        ShiftBorder(&x, &y, data);
        EXPECT_DOUBLE_EQ(x, c.wantX) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(y, c.wantY) << c.x << ", " << c.y;
    }
}

// A document with a borders folder of its own.
class RoundBoxTool : public ShapeDocument {
protected:
    void SetUp() override {
        ShapeDocument::SetUp();
        folder = nvtest::ScratchFolder("borders");
        SetBordersPath(folder.c_str());
        ::CreateDirectoryA(GetBordersPath(), nullptr);
    }
    // The borders path is program-wide and outlives the fixture, so it goes back to the program
    // folder for the tests that follow.
    void TearDown() override {
        SetBordersPath(nvtest::ProgramFolder().c_str());
        ShapeDocument::TearDown();
    }
    // Copies a drawing from the program's BORDERS folder into the test's own, over a file already
    // there. A failed copy returns only from this helper, as ASSERT_TRUE leaves the function it
    // stands in; the test runs on, marked as failed.
    void Ship(const char* file, const char* as = nullptr) {
        std::string from = nvtest::ProgramFolder() + "\\BORDERS\\" + file;
        ASSERT_TRUE(::CopyFileA(from.c_str(), BorderFilePath(as ? as : file).c_str(), FALSE)) << file;
    }
    // The clicks and drags have to be queued in input before this is called, since the tool takes
    // them while it runs.
    short Run() {
        HF_DrawRoundRect(&fs, &box);
        return fs.status;
    }
    std::string folder;
    // In order after the first member: mode, height, width, style, option, kind of corner, the
    // option's distance, the corner as a length and as a part of the shorter side, and the border
    // file. Height stands before width: this box is 1 high and 2 wide.
    DrawRoundedBoxRecord box{{}, 0, 1.0, 2.0, 1, 0, 0, 0.25, 0.2, 0.1, ""};
};

TEST_F(RoundBoxTool, TheListHoldsTheNativeDrawingsWithShortNamesInOrder) {
    Ship("BORDER10.NV");
    Ship("BORDER2.NV");
    Ship("BORDER1.NV", "A LONG NAME.NV");  // too long for the record's 12 characters
    // Two entries that must stay out of the list: a file with another extension, and a directory
    // whose name has the right one.
    FILE* f = std::fopen(BorderFilePath("NOTES.TXT").c_str(), "wb");
    std::fputs("not a drawing", f);
    std::fclose(f);
    ::CreateDirectoryA(BorderFilePath("OLD.NV").c_str(), nullptr);
    std::vector<BorderRecord> list;
    ASSERT_TRUE(ListBorderFiles(&list));
    std::vector<std::string> names;
    for (const BorderRecord& r : list) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"BORDER2.NV", "BORDER10.NV"}));
    // No folder at all: the built-in styles alone.
    SetBordersPath((folder + "\\none").c_str());
    // The vector goes in still holding two names, so an empty result shows that old entries are
    // cleared. A missing folder counts as success.
    ASSERT_TRUE(ListBorderFiles(&list));
    EXPECT_TRUE(list.empty());
}

TEST_F(RoundBoxTool, EachStyleAndWayOfDrawingStoresItsBox) {
    struct Case {
        const char* name;
        short mode, style, cornerKind;
        int32_t option;
        std::function<void(NVInputScript&)> input;
        BoxData want;
    };
    // BoxData keeps a centre and half sizes: the drag from (1, 1) to (3, 2) becomes centre (2,
    // 1.5) with halves 1 and 0.5.
    auto boxOf = [](double cx, double cy, double hw, double hh, double c, short style, short option, double d) {
        BoxData b;
        b.cx = cx, b.cy = cy, b.hw = hw, b.hh = hh, b.hc = b.vc = c, b.style = style, b.option = option;
        b.optionDistance = d;
        return b;
    };
    // Corner kind 0 takes 0.1 of the shorter side, here 1, which gives 0.1; kind 1 takes the
    // length 0.2 as it is. In mode 1 the box is 1 wide and 2 high, so hung by its upper left
    // corner at (1, 2) it has its centre at (1.5, 1).
    const Case cases[] = {
        {"square corners dragged: no corner", 0, 0, 0, 0, [](NVInputScript& in) { in.Click(1, 1).Drag(3, 2); },
         boxOf(2, 1.5, 1, 0.5, 0, 0, 0, 0.25)},
        {"rounded, corners a part of the shorter side", 0, 1, 0, 0, [](NVInputScript& in) { in.Click(1, 1).Drag(3, 2); },
         boxOf(2, 1.5, 1, 0.5, 0.1, 1, 0, 0.25)},
        {"inverted corners of a length, from the centre", 0, 2, 1, 0,
         [](NVInputScript& in) { in.Click(2, 1.5, NV_KEY_CENTRE).Drag(3, 2); }, boxOf(2, 1.5, 1, 0.5, 0.2, 2, 0, 0.25)},
        {"round ends with the inner frame", 0, 3, 1, 1, [](NVInputScript& in) { in.Click(1, 1).Drag(3, 2); },
         boxOf(2, 1.5, 1, 0.5, 0.2, 3, 1, 0.25)},
        {"the stored size hung by its upper left corner", 1, 1, 0, 0, [](NVInputScript& in) { in.Click(1, 2); },
         boxOf(1.5, 1, 0.5, 1, 0.1, 1, 0, 0.25)},
        {"the stored size centred by the step key", 1, 1, 1, 0,
         [](NVInputScript& in) { in.Key(VK_RIGHT).Key(VK_RIGHT).Click(2, 1.5); }, boxOf(2, 1.5, 0.5, 1, 0.2, 1, 0, 0.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.CleanChain(db.WorkListHead());
        // The whole record is written anew because a run stores the dragged size in it, which
        // would otherwise become the stored size of a later case.
        box = DrawRoundedBoxRecord{{}, c.mode, 2.0, 1.0, c.style, c.option, c.cornerKind, 0.25, 0.2, 0.1, ""};
        c.input(input);
        EXPECT_EQ(Run(), FS_DONE);
        EXPECT_EQ(Only<BoxData>(), c.want);
    }
}

TEST_F(RoundBoxTool, AClickRunsTheToolAgainWithItsDialogAndAFlatBoxStoresNothing) {
    // A drag of one pixel is taken as a click: the tool returns its own command with the dialog
    // flag set. The flat drag further down is a real one, so its size goes into the record
    // although no object is stored.
    input.Click(1, 1).Drag(1 + kPixel, 1);
    EXPECT_EQ(Run(), CMD_DRAWROUNDRECT);
    EXPECT_EQ(fs.inputFlags, FS_FLAG_DIALOG);
    input.Click(1, 1).Drag(3, 1);
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_TRUE(Objects().empty());
    EXPECT_DOUBLE_EQ(box.width, 2.0);
    EXPECT_DOUBLE_EQ(box.height, 0.0);
}

TEST_F(RoundBoxTool, ABorderDrawingIsFittedToTheDraggedBoxAsOneStep) {
    Ship("BORDER2.NV");
    db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
    db.SetActiveColorIndex(1);
    // Steps left by storing the colour are dropped, so that the single undo step counted below
    // belongs to the border alone.
    db.FreeUndoMemory();
    const int colours = db.ColorCount();
    // Styles 0 to 3 are built in; from 4 on the shape comes from the border file.
    box.style = 4;
    std::strcpy(box.borderFile, "BORDER2.NV");
    // Shift keeps the drawing's proportions.
    const double ratio = GetBorderRatio("BORDER2.NV");
    EXPECT_NEAR(ratio, 4.32 / 8.32, 1e-9) << "the corners reach beyond the frames";
    // The drag is 2 wide and 0.5 high. With a ratio of about 0.519 the height follows the width
    // and becomes about 1.038, so the top lies near 2.038.
    input.Click(1, 1).Drag(3, 1.5, NV_KEY_SHIFT);
    ASSERT_EQ(Run(), FS_DONE);
    std::vector<int32_t> pieces = Objects();
    ASSERT_EQ(pieces.size(), 6u);  // two frames and four corners
    NVExtent x = db.ChainExtent(db.WorkListHead());
    EXPECT_NEAR(x.xmin, 1.0, 1e-9);
    EXPECT_NEAR(x.xmax, 3.0, 1e-9);
    EXPECT_NEAR(x.ymin, 1.0, 1e-9);
    EXPECT_NEAR(x.ymax, 1.0 + 2.0 * ratio, 1e-9);
    for (int32_t e : pieces) EXPECT_EQ(db.Entry(e).colorId, db.ActiveColorId()) << "in the active colour";
    EXPECT_EQ(db.ColorCount(), colours) << "no colour left behind by the file";
    // The drawing must leave the work chain empty, and the undo below must not bring anything back
    // into it.
    EXPECT_TRUE(db.ChainMembers(kHeadBorderWork).empty());
    EXPECT_EQ(db.SelectionCount(), 0u);
    EXPECT_EQ(db.UndoSteps(), 1u);
    ASSERT_EQ(db.Undo(), 0);
    EXPECT_TRUE(Objects().empty());
    EXPECT_TRUE(db.ChainMembers(kHeadBorderWork).empty());

    // A border file that has gone: nothing is stored, and the tool goes on.
    std::strcpy(box.borderFile, "GONE.NV");
    input.Click(1, 1).Drag(3, 2);
    EXPECT_EQ(Run(), FS_DONE);
    EXPECT_TRUE(Objects().empty());
}

TEST_F(RoundBoxTool, TheDialogListsTheStylesAndBordersAndShowsThemInTurn) {
    Ship("BORDER1.NV");
    Ship("BORDER3.NV");
    box.style = 9;  // beyond the list: the last entry is shown
    NVMessageRecorder messages;
    // Each Then handles one opening of the dialog, in order. The single call below opens it twice,
    // so both are queued beforehand.
    DialogDriver dialogs;
    auto position = [](HWND d) { return ::GetScrollPos(::GetDlgItem(d, 800), SB_CTL); };
    dialogs
        .Then([&](HWND d) {
            int lo = 0, hi = 0;
            ::GetScrollRange(::GetDlgItem(d, 800), SB_CTL, &lo, &hi);
            EXPECT_EQ(hi, 5) << "four built-in styles and two borders";
            EXPECT_EQ(position(d), 5);
            EXPECT_FALSE(Enabled(d, 302)) << "a border has no corners to size";
            // Step back to the rounded corners with the scroll bar.
            for (int i = 0; i < 4; ++i) ::SendMessageA(d, WM_HSCROLL, SB_LINELEFT, (LPARAM)::GetDlgItem(d, 800));
            EXPECT_EQ(position(d), 1);
            EXPECT_TRUE(Enabled(d, 302));
            EXPECT_EQ(Text(d, 104), "Rounded Corners");
            // The show forward passes every entry once and ends where it began; a second press meanwhile
            // does nothing.
            Press(d, 501);
            EXPECT_FALSE(Enabled(d, 300)) << "nothing to change while the show runs";
            Press(d, 500);
            // The timer messages are sent by hand, so the show moves on without waiting. From
            // entry 1, six steps run up to 5, wrap to 0 and end on 1; the fourth lands on 5, the
            // second border.
            std::vector<int> seen;
            for (int i = 0; i < 6; ++i) {
                ::SendMessageA(d, WM_TIMER, 1, 0);
                seen.push_back(position(d));
                if (i == 0) {
                    EXPECT_FALSE(Enabled(d, 300)) << "still nothing to change";
                }
                if (i == 3) {
                    EXPECT_EQ(Text(d, 104), "BORDER3.NV");
                }
            }
            EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 0, 1}));
            EXPECT_TRUE(Enabled(d, 302)) << "enabled again after the show";
            // Backwards, and a click in the dialog stops it where it is.
            Press(d, 500);
            ::SendMessageA(d, WM_TIMER, 0, 0);
            ::SendMessageA(d, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
            ::SendMessageA(d, WM_TIMER, 0, 0);
            EXPECT_EQ(position(d), 0);
            // A width of none is put right when the field is left.
            Press(d, 301);
            ::SetFocus(::GetDlgItem(d, 100));
            Type(d, 100, "0");
            ::SetFocus(::GetDlgItem(d, 101));
            // The field comes back as 1, not as the width of 2 the record began with.
            EXPECT_NEAR(Number(d, 100), 1.0, 1e-9);
            // This zero is confirmed with OK instead of by leaving the field. The dialog then
            // opens again, which the second handler takes up.
            Type(d, 101, "0");
            Ok(d);
        })
        .Then([&](HWND d) {
            EXPECT_EQ(position(d), 0) << "reopened on the style chosen";
            for (int i = 0; i < 5; ++i) ::SendMessageA(d, WM_HSCROLL, SB_LINERIGHT, (LPARAM)::GetDlgItem(d, 800));
            Press(d, 301);
            Type(d, 100, "4");
            Type(d, 101, "2");
            Ok(d);
        });
    ASSERT_EQ(HDH_DrawRoundRect(&box), 1);
    EXPECT_EQ(messages.Seen.size(), 2u);
    EXPECT_EQ(box.style, 5);
    EXPECT_STREQ(box.borderFile, "BORDER3.NV");
    EXPECT_EQ(box.mode, 1);
    EXPECT_DOUBLE_EQ(box.width, 4.0);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(RoundBoxTool, ThePreviewShowsTheChosenStyleOrBorder) {
    Ship("BORDER2.NV");
    box.style = 0;
    DialogDriver dialogs;
    // Gives the whole rectangle of the preview item, not a point, in the dialog's client pixels,
    // which GetPixel takes below. MapWindowPoints treats the RECT as its two corners.
    auto centre = [](HWND d) {
        RECT r;
        ::GetWindowRect(::GetDlgItem(d, 1101), &r);
        ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    auto pixel = [](HWND d, int x, int y) {
        HDC dc = ::GetDC(d);
        COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(d, dc);
        return c;
    };
    dialogs.ThenShown([&](HWND d) {
        ::UpdateWindow(d);
        RECT r = centre(d);
        int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        EXPECT_EQ(pixel(d, cx, cy), RGB(0, 0, 0)) << "square corners: a black box";
        EXPECT_EQ(pixel(d, r.left + 3, r.top + 3), RGB(255, 255, 255));
        // The border: its frame lines near the edge of the picture, its inside white.
        for (int i = 0; i < 4; ++i) ::SendMessageA(d, WM_HSCROLL, SB_LINERIGHT, (LPARAM)::GetDlgItem(d, 800));
        EXPECT_EQ(pixel(d, cx, cy), RGB(255, 255, 255));
        int ink = 0;
        // Scans at half height from the left side to the middle, starting two pixels in so that an
        // edge of the item itself would not count as ink.
        for (int x = r.left + 2; x < cx; ++x) ink += pixel(d, x, cy) == RGB(0, 0, 0);
        EXPECT_GT(ink, 0) << "the border's frame is drawn";
        Cancel(d);
    });
    EXPECT_EQ(HDH_DrawRoundRect(&box), 0);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

}  // namespace
