// The shadow dialogs driven in-process: what they show of their records, the rules that enable their
// items, what they store, the drags in their previews and the previews' pixels.
#include "commands/handlers.h"
#include "engine/resources/resids.h"
#include "tools/tests/shadowfixture.h"
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {
using namespace shadowtest;
using shapetest::Cancel;
using shapetest::Checked;
using shapetest::DialogDriver;
using shapetest::Enabled;
using shapetest::Number;
using shapetest::Ok;
using shapetest::Press;
using shapetest::Pump;
using shapetest::Type;

// Picks a combo entry as the user does: the selection changes and the dialog hears of it.
void Choose(HWND d, int id, int entry) {
    // CB_SETCURSEL does not notify the parent, so both notifications are sent by hand; without
    // them the list would show the new entry while the dialog still worked with the old one.
    HWND combo = ::GetDlgItem(d, id);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}
int Chosen(HWND d, int id) { return static_cast<int>(::SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0)); }
// Types into a field and leaves it for another, which takes the value.
void Enter(HWND d, int id, const char* text, int next) {
    ::SetFocus(::GetDlgItem(d, id));
    // The focus is on the field first, because its value is taken when it loses the focus. Type
    // alone changes only the text, which some tests use to have a value first judged by OK.
    Type(d, id, text);
    ::SetFocus(::GetDlgItem(d, next));
}
// Reads the item's own style bit. IsWindowVisible would also ask the parents and say no while the
// dialog itself is hidden.
bool Shown(HWND d, int id) { return (::GetWindowLongA(::GetDlgItem(d, id), GWL_STYLE) & WS_VISIBLE) != 0; }
int BarPosition(HWND d, int id) { return ::GetScrollPos(::GetDlgItem(d, id), SB_CTL); }

// The preview: its frame in client pixels, and where a point of the preview (pixels from its centre,
// y downwards) lies.
struct Preview {
    // The frame is measured once and kept in client pixels, so it stays right if the dialog is
    // moved on the screen.
    explicit Preview(HWND d) : dialog(d) {
        ::GetWindowRect(::GetDlgItem(d, 1000), &frame);
        ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&frame), 2);
    }
    POINT At(double x, double y) const {
        return POINT{frame.left + static_cast<LONG>(std::lround((frame.right - frame.left) * 0.5 + x)),
                     frame.top + static_cast<LONG>(std::lround((frame.bottom - frame.top) * 0.5 + y))};
    }
    // Pending painting is done first, otherwise the pixel could date from before the last change.
    // The window has to be on screen for this, so the tests that read pixels use ThenShown.
    COLORREF Pixel(POINT p) const {
        ::UpdateWindow(dialog);
        HDC dc = ::GetDC(dialog);
        COLORREF c = ::GetPixel(dc, p.x, p.y);
        ::ReleaseDC(dialog, dc);
        return c;
    }
    COLORREF Pixel(double x, double y) const { return Pixel(At(x, y)); }
    // A drag as the hand makes it: the press, one move, the release (keys held all along).
    void Drag(POINT from, POINT to, WPARAM keys = 0, UINT release = WM_LBUTTONUP) const {
        ::PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(from.x, from.y));
        ::PostMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(to.x, to.y));
        ::PostMessageA(dialog, release, 0, MAKELPARAM(to.x, to.y));
        // The messages are only posted above, so nothing has happened until the queue is worked
        // off here; once Drag returns, the fields can be read.
        Pump();
    }
    HWND dialog;
    RECT frame{};
};

constexpr COLORREF kRed = RGB(255, 0, 0), kBlack = 0, kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);

class ShadowDialogs : public ShadowDocument {
protected:
    void SetUp() override {
        ShadowDocument::SetUp();
        // A black box 2 wide and 5 high, selected: the dialogs' percent are of 5 inches.
        box = Square(1, 1, 1);
        // With a height of 5 and a width of 2 the two possible bases can be told apart: half an
        // inch is 10 % of the height but would be 25 % of the width.
        db.ReplaceData(box, PolygonData{{{1, 1}, {3, 1}, {3, 6}, {1, 6}}});
        db.FreeUndoMemory();
        Select({box});
    }
    // Pixels of the preview per inch and the letter's scale, as each dialog draws.
    static double Scale(double letterScale) { return yDeviceToDlgUnit(107) * letterScale / 5.0; }
    // Turns a measure in the letter's own units into pixels. It serves x and y alike, though it
    // uses the horizontal conversion, and a fraction in v is cut off before converting.
    static double Design(double v, double letterScale) { return xDeviceToDlgUnit(static_cast<int>(v)) * letterScale; }
    int32_t box = 0;
};

// ---- drop shadow ---------------------------------------------------------------------------------------

TEST_F(ShadowDialogs, DropShadowShowsTheRecordInPercentOfTheSelectionAndStoresInches) {
    // By position: the offsets dx and dy in inches, the type, the relief size and the percent
    // flag. The record counts types from 1 and the list from 0, so type 3 is entry 2.
    DropShadowRecord r{{}, {}, 0.5, -1, 3, 0.25, 1, 0, 0};
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_EQ(Chosen(d, 700), 2);
        EXPECT_NEAR(Number(d, 100), 5, 1e-9);
        EXPECT_NEAR(Number(d, 101), 10, 1e-9);
        EXPECT_NEAR(Number(d, 102), -20, 1e-9);
        // atan2(-20, 10) is about -63.435 degrees; a negative angle is shown with 360 added, which
        // gives 296.565.
        EXPECT_NEAR(Number(d, 103), 296.565, 1e-3);
        EXPECT_NEAR(Number(d, 104), std::hypot(10, 20), 1e-3);
        EXPECT_TRUE(Checked(d, 300));
        for (int label : {200, 201, 202, 204}) EXPECT_EQ(shapetest::Text(d, label), "%") << label;
        EXPECT_NEAR(Number(d, 106), 5, 1e-9) << "the selection's height";
        EXPECT_NEAR(Number(d, 107), 2, 1e-9);
        EXPECT_EQ(shapetest::Text(d, 206), "in");
        // An offset typed moves the angle and the distance with it.
        Enter(d, 101, "30", 102);
        EXPECT_NEAR(Number(d, 103), 326.310, 1e-3);
        EXPECT_NEAR(Number(d, 104), std::hypot(30, 20), 1e-3);
        Ok(d);
    });
    EXPECT_EQ(HDH_DropShadow(&r), 1);
    EXPECT_NEAR(r.dx, 1.5, 1e-9) << "30 % of 5 inches";
    EXPECT_NEAR(r.dy, -1, 1e-9);
    EXPECT_NEAR(r.reliefSize, 0.25, 1e-9);
    EXPECT_EQ(r.type, 3);
    EXPECT_EQ(r.showPercent, 1);
}

TEST_F(ShadowDialogs, AnAngleAndADistanceTypedSetTheOffsetAndTheUnitRadioConvertsTheLengths) {
    DropShadowRecord r{{}, {}, 1, 1, 1, 0, 0, 0, 0};
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_TRUE(Checked(d, 301));
        EXPECT_EQ(shapetest::Text(d, 201), "in");
        // The angle turns the offset (1, 1) to about (0, 1.414), keeping its length; the distance
        // then stretches it to (0, 2), keeping the direction.
        Enter(d, 103, "90", 104);
        Enter(d, 104, "2", 101);
        EXPECT_NEAR(Number(d, 101), 0, 1e-9);
        EXPECT_NEAR(Number(d, 102), 2, 1e-9);
        // The radio changes the figures, not the shadow: 2 inches become 2 / 5 = 40 % and turn
        // back into 2 when item 301 is pressed.
        Press(d, 300);
        EXPECT_NEAR(Number(d, 102), 40, 1e-9) << "2 inches of 5";
        EXPECT_NEAR(Number(d, 104), 40, 1e-9);
        EXPECT_EQ(shapetest::Text(d, 202), "%");
        Press(d, 301);
        EXPECT_NEAR(Number(d, 102), 2, 1e-9);
        EXPECT_EQ(shapetest::Text(d, 202), "in");
        Ok(d);
    });
    EXPECT_EQ(HDH_DropShadow(&r), 1);
    EXPECT_NEAR(r.dx, 0, 1e-9);
    EXPECT_NEAR(r.dy, 2, 1e-9);
    EXPECT_EQ(r.showPercent, 0);
}

TEST_F(ShadowDialogs, DropReliefsEnableTheirSizesAndTheLastKeepsItsSecondWithinTheFirst) {
    DropShadowRecord r{{}, {}, 1, 1, 1, 0.5, 0, 0.25, 0};
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        // The record holds a relief size of 0.5, but type 1 uses none, so the field is locked and
        // shows 0.
        EXPECT_FALSE(Enabled(d, 100)) << "the plain shadow has no size";
        EXPECT_NEAR(Number(d, 100), 0, 1e-9);
        EXPECT_FALSE(Enabled(d, 105));
        Choose(d, 700, 2);
        EXPECT_TRUE(Enabled(d, 100));
        EXPECT_FALSE(Enabled(d, 105));
        Enter(d, 100, "0.5", 101);
        Choose(d, 700, 6);
        EXPECT_TRUE(Enabled(d, 105));
        Choose(d, 700, 7);
        // The limit works from both sides: 0.9 is cut to the relief size of 0.5, and lowering the
        // relief size to 0.2 pulls the second size down with it.
        Enter(d, 105, "0.9", 101);
        EXPECT_NEAR(Number(d, 105), 0.5, 1e-9) << "never more than the relief size";
        Enter(d, 100, "0.2", 101);
        EXPECT_NEAR(Number(d, 105), 0.2, 1e-9);
        Choose(d, 700, 1);
        EXPECT_FALSE(Enabled(d, 100));
        EXPECT_NEAR(Number(d, 100), 0, 1e-9);
        // Passing through a type without a size has set the field to 0, and coming back does not
        // restore the 0.2; so 0 is what OK stores.
        Choose(d, 700, 7);
        Ok(d);
    });
    EXPECT_EQ(HDH_DropShadow(&r), 1);
    EXPECT_EQ(r.type, 8);
    EXPECT_EQ(r.reliefSize, 0);
}

TEST_F(ShadowDialogs, TheShadowColourOfferedIsNotTheObjectsAndTheChoiceIsKept) {
    struct Case {
        int active, offered;  // colour list places: 0 black (the box's), 1 red, 2 blue
    } cases[] = {{0, 1}, {2, 2}, {1, 1}};
    // The active colour is offered unless the selected object has it. With black active, the box's
    // own colour, place 1 is offered instead; red and blue are offered as they are.
    for (const Case& c : cases) {
        db.SetActiveColorIndex(c.active);
        DropShadowRecord r{{}, {}, 1, 1, 1, 0, 0, 0, 0};
        int offered = -1;
        DialogDriver dialogs;
        dialogs.Then([&](HWND d) {
            // The list runs last colour first: Blue, Red, Black.
            offered = 2 - Chosen(d, 701);
            Choose(d, 701, 0);
            Ok(d);
        });
        EXPECT_EQ(HDH_DropShadow(&r), 1);
        EXPECT_EQ(offered, c.offered) << c.active;
        EXPECT_EQ(r.colorIndex, 2) << "blue chosen";
    }
}

TEST_F(ShadowDialogs, ARefusedSizeKeepsTheDialogOpenAndCancelLeavesTheRecord) {
    DropShadowRecord r{{}, {}, 1, 1, 3, 0.5, 0, 0, 0};
    const DropShadowRecord before = r;
    NVMessageRecorder messages;
    DialogDriver dialogs;
    dialogs.Then([&](HWND d) {
        Type(d, 100, "-1");
        Ok(d);
        EXPECT_TRUE(::IsWindow(d)) << "still open";
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].number, NV_MSG_INVALID_SIZE);
        // Leaving the field with text that is no number raises no message; it is OK that refuses
        // it. The size is put right next, so that this offset is the one thing left to refuse.
        Enter(d, 101, "abc", 102);  // left, but not taken
        Type(d, 100, "1");
        Ok(d);
        ASSERT_EQ(messages.Seen.size(), 2u);
        EXPECT_EQ(messages.Seen[1].number, NV_MSG_NOT_A_NUMBER);
        Cancel(d);
    });
    EXPECT_EQ(HDH_DropShadow(&r), 0);
    // The records are compared byte for byte, so a field written while the dialog ran would show.
    // The single opening counted below means that a refusal keeps the dialog instead of opening it
    // anew.
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
    EXPECT_EQ(dialogs.Opened(), 1);
}

TEST_F(ShadowDialogs, WithoutASelectionNoDialogAndARecordNeverSetStartsDownAndRight) {
    // Takes back the selection made in SetUp. Each of the three handlers must then return 0 and
    // leave one message without opening a dialog.
    ResetSelectStack();
    NVMessageRecorder messages;
    DialogDriver dialogs;
    DropShadowRecord r{};
    EXPECT_EQ(HDH_DropShadow(&r), 0);
    BlockShadowRecord b{};
    EXPECT_EQ(HDH_PerspectiveShadow(&b), 0);
    CastShadowRecord c{};
    EXPECT_EQ(HDH_CastShadow(&c), 0);
    EXPECT_EQ(dialogs.Opened(), 0);
    ASSERT_EQ(messages.Seen.size(), 3u);
    for (const NVMessage& m : messages.Seen) EXPECT_EQ(m.resourceId, IDS_SHADOW_SELECT);

    Select({box});
    // The record is still all zeros, and a type of 0 counts as not set: the dialog starts 10 % to
    // the right and 10 % down, which is 0.5 of the 5 inches.
    dialogs.Then([](HWND d) {
        EXPECT_EQ(Chosen(d, 700), 0);
        EXPECT_NEAR(Number(d, 101), 10, 1e-9);
        EXPECT_NEAR(Number(d, 102), -10, 1e-9);
        EXPECT_TRUE(Checked(d, 300));
        Ok(d);
    });
    EXPECT_EQ(HDH_DropShadow(&r), 1);
    EXPECT_EQ(r.type, 1);
    EXPECT_NEAR(r.dx, 0.5, 1e-9);
}

TEST_F(ShadowDialogs, ShiftDraggingTheShadowSnapsItToFortyFiveDegreesWithEqualOffsets) {
    DropShadowRecord r{{}, {}, 0, 0, 1, 0, 0, 0, 0};
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        Preview p(d);
        // Off the letter, inside the frame: the shadow is dragged about 40 degrees up to the right.
        POINT from{p.frame.left + 10, p.frame.bottom - 10};
        // 40 right and 34 up is about 40.4 degrees, which snaps to 45. Both offsets take the
        // shorter travel of 34 pixels, and dividing by the pixels per inch gives the value in the
        // fields.
        p.Drag(from, POINT{from.x + 40, from.y - 34}, MK_SHIFT);
        EXPECT_NEAR(Number(d, 103), 45, 1e-9);
        EXPECT_NEAR(Number(d, 101), 34 / Scale(1.35), 1e-3);
        EXPECT_NEAR(Number(d, 102), Number(d, 101), 1e-9);
        Ok(d);
    });
    EXPECT_EQ(HDH_DropShadow(&r), 1);
    EXPECT_NEAR(r.dx, r.dy, 1e-9);
    EXPECT_GT(r.dx, 0);
}

TEST_F(ShadowDialogs, TheLetterStaysInViewAndDragsThatDoNotStartInThePreviewOrEndOutsideStopThere) {
    DropShadowRecord r{{}, {}, 0, 0, 1, 0, 0, 0, 0};
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        Preview p(d);
        // A press outside the preview drags nothing.
        p.Drag(POINT{4, 4}, POINT{60, 4});
        EXPECT_NEAR(Number(d, 101), 0, 1e-9);
        // The letter (its left leg) dragged far to the right stops with 25 pixels of it inside.
        const POINT leg = p.At(Design(-30, 1.35), Design(45, 1.35));
        p.Drag(leg, POINT{leg.x + 2000, leg.y});
        EXPECT_NEAR(Number(d, 101), 0, 1e-9) << "the shadow did not move";
        bool inkNearTheEdge = false, inkBeyond = false;
        // The letter's left edge stops 25 pixels before the right end, so the column 15 from the
        // end must meet black and the one 30 from it must not. The first and last rows are left
        // out because the frame itself is black.
        for (int y = p.frame.top + 1; y < p.frame.bottom - 1; ++y) {
            inkNearTheEdge = inkNearTheEdge || p.Pixel(POINT{p.frame.right - 15, y}) == kBlack;
            inkBeyond = inkBeyond || p.Pixel(POINT{p.frame.right - 30, y}) == kBlack;
        }
        EXPECT_TRUE(inkNearTheEdge);
        EXPECT_FALSE(inkBeyond);
        // A drag let go over the dialog's frame ends there: a later move drags nothing.
        const POINT off{p.frame.left + 10, p.frame.top + 10};
        p.Drag(off, POINT{off.x + 20, off.y}, 0, WM_NCLBUTTONUP);
        // The move before the release still counts, as 20 pixels over the scale. The value is kept
        // and compared exactly below, since a late move must not touch it at all.
        const double dx = Number(d, 101);
        EXPECT_NEAR(dx, 20 / Scale(1.35), 1e-3);
        ::PostMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(off.x + 80, off.y));
        Pump();
        EXPECT_EQ(Number(d, 101), dx);
        Cancel(d);
    });
    EXPECT_EQ(HDH_DropShadow(&r), 0);
}

TEST_F(ShadowDialogs, ThePreviewShowsTheLetterAndItsShadowInTheirColoursAndWhiteCrossHatched) {
    // Red shadow two inches (40 %) to the right of the black letter.
    DropShadowRecord r{{}, {}, 2, 0, 1, 0, 0, 0, 0};
    db.SetActiveColorIndex(1);
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        Preview p(d);
        // Scale gives pixels per inch, so the shadow's leg lies two inches' worth of pixels to the
        // right of the letter's.
        const double shift = 2 * Scale(1.35), legX = Design(31, 1.35), legY = Design(48, 1.35);
        EXPECT_EQ(p.Pixel(shift + legX, legY), kRed) << "the shadow's right leg";
        EXPECT_EQ(p.Pixel(legX, legY), kBlack) << "the letter's right leg";
        EXPECT_EQ(p.Pixel(POINT{p.frame.left + 4, p.frame.top + 4}), kWhite);
        EXPECT_EQ(p.Pixel(POINT{p.frame.left, p.frame.top + 20}), kBlack) << "the frame";
        Cancel(d);
    });
    HDH_DropShadow(&r);

    // A white letter shows grey cross-hatching.
    db.StoreColorLayer(RGBColor{255, 255, 255}, "White");
    // Place 3 is the white just stored, after the three colours already there. The record can be
    // used again as it is, because the first dialog was cancelled.
    db.SetColor(box, db.Entry(db.ColorLayerByIndex(3)).colorId);
    dialogs.ThenShown([](HWND d) {
        Preview p(d);
        int grey = 0, white = 0, other = 0;
        for (int dy = 0; dy < 12; ++dy)
            for (int dx = 0; dx < 12; ++dx) {
                // Samples 12 by 12 pixels on the left leg. The white of the letter cannot be told
                // from the ground, so it is the grey count that shows the letter is there; a third
                // colour fails the test.
                COLORREF c = p.Pixel(Design(-30, 1.35) + dx - 6, Design(40, 1.35) + dy - 6);
                (c == kGrey ? grey : c == kWhite ? white : other)++;
            }
        EXPECT_GT(grey, 10);
        EXPECT_GT(white, 10);
        EXPECT_EQ(other, 0);
        Cancel(d);
    });
    HDH_DropShadow(&r);
}

// ---- block and perspective shadows ----------------------------------------------------------------------

TEST_F(ShadowDialogs, TheBlockStartsAtFullScaleThePerspectiveAtItsOwnAndTheScaleStaysWithin0To100) {
    BlockShadowRecord r{{}, 0.3, 1, 1, 1, 0, 0, 0, {}, 0, 0};
    DialogDriver dialogs;
    // Three openings in the order of the calls below: block, block, perspective.
    dialogs
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 108), 100, 1e-9);
            EXPECT_FALSE(Shown(d, 800)) << "the block has no scale bar";
            Ok(d);
        })
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 108), 100, 1e-9) << "the block stored its full scale";
            Cancel(d);
        })
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 108), 30, 1e-9);
            EXPECT_TRUE(Shown(d, 800));
            EXPECT_EQ(BarPosition(d, 800), 30);
            Enter(d, 108, "150", 101);
            EXPECT_NEAR(Number(d, 108), 100, 1e-9);
            EXPECT_EQ(BarPosition(d, 800), 100);
            Enter(d, 108, "-5", 101);
            EXPECT_NEAR(Number(d, 108), 0, 1e-9);
            EXPECT_EQ(BarPosition(d, 800), 0);
            ::SendMessageA(d, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(::GetDlgItem(d, 800)));
            EXPECT_NEAR(Number(d, 108), 10, 1e-9);
            Ok(d);
        });
    EXPECT_EQ(HDH_BlockShadow(&r), 1);
    EXPECT_EQ(r.scale, 1.0);
    // Set back to 0.3 so that the second block dialog shows 100 against a smaller scale in its
    // record. As that dialog is cancelled, the perspective one still finds 0.3 and shows 30.
    r.scale = 0.3;
    EXPECT_EQ(HDH_BlockShadow(&r), 0);
    EXPECT_EQ(HDH_PerspectiveShadow(&r), 1);
    EXPECT_NEAR(r.scale, 0.1, 1e-12);
}

TEST_F(ShadowDialogs, TheFarFaceStandsApartOnlyForSomeReliefsAndTheSecondSizeOnlyWhenItDoes) {
    BlockShadowRecord r{{}, 1, 1, 1, 1, 0, 0, 0, {}, 0, 0.1};
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_TRUE(Enabled(d, 400));
        EXPECT_FALSE(Enabled(d, 105));
        Press(d, 400);
        EXPECT_TRUE(Enabled(d, 105));
        Choose(d, 700, 4);
        EXPECT_TRUE(Checked(d, 400)) << "the gap keeps it";
        Choose(d, 700, 2);
        EXPECT_FALSE(Checked(d, 400)) << "the spread clears it";
        EXPECT_FALSE(Enabled(d, 400));
        EXPECT_FALSE(Enabled(d, 105));
        // Entry 5 unlocks the check box again, but the tick cleared by entry 2 does not return, so
        // the one press that follows leaves it set and faceApart ends at 1.
        Choose(d, 700, 5);
        EXPECT_TRUE(Enabled(d, 400));
        Press(d, 400);
        Ok(d);
    });
    EXPECT_EQ(HDH_BlockShadow(&r), 1);
    EXPECT_EQ(r.type, 6);
    EXPECT_EQ(r.faceApart, 1);
    EXPECT_NEAR(r.secondSize, 0.1, 1e-9);
}

TEST_F(ShadowDialogs, APerspectiveHandleDraggedUpGrowsTheFarFace) {
    // The sample of the tall box is 40 by 100 pixels; its far face half size, two inches up.
    BlockShadowRecord r{{}, 0.5, 0, 2, 1, 0, 0, 0, {}, 0, 0};
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        Preview p(d);
        // Worked with a halfHeight of 50 pixels: an inch is 20, and the far face's centre lies 40
        // above the middle. At half size its upper left handle is at (-10, -65). Moved up by 10 it
        // stands 35 above that centre, and 35 / 50 is a scale of 70 %.
        const double perInch = 2.0 * yDeviceToDlgUnit(50) / 5, halfHeight = yDeviceToDlgUnit(50);
        const double halfWidth = std::lround(halfHeight * 2 / 5);
        const POINT handle = p.At(-halfWidth * 0.5, -2 * perInch - halfHeight * 0.5);
        p.Drag(handle, POINT{handle.x, handle.y - 10});
        // The far face's centre stands as far below the cursor as its new half height.
        const double centre = p.frame.top + (p.frame.bottom - p.frame.top) * 0.5 - 2 * perInch;
        const double scale = (centre - (handle.y - 10)) / halfHeight * 100;
        EXPECT_NEAR(Number(d, 108), scale, 1e-3);
        EXPECT_EQ(BarPosition(d, 800), static_cast<int>(std::lround(scale)));
        EXPECT_NEAR(Number(d, 102), 2, 1e-9) << "the offset stays";
        Ok(d);
    });
    EXPECT_EQ(HDH_PerspectiveShadow(&r), 1);
    EXPECT_GT(r.scale, 0.5);
}

TEST_F(ShadowDialogs, TheBlockPreviewFillsTheSidesBetweenTheLetterAndItsShadow) {
    // The shadow two inches to the right: above the letter, between its apex and its shadow's, the
    // block is red where the drop shadow leaves white.
    db.SetActiveColorIndex(1);
    BlockShadowRecord b{{}, 1, 2, 0, 1, 0, 0, 0, {}, 0, 0};
    DropShadowRecord r{{}, {}, 2, 0, 1, 0, 0, 0, 0};
    // Both start as black, which is neither of the colours expected, so a dialog that did not open
    // would be noticed.
    COLORREF block = 0, drop = 0;
    DialogDriver dialogs;
    auto between = [](double scale, double letter) {
        // At the letter's top, half way from its right edge to its shadow's left edge.
        const double right = Design(15, letter), left = 2 * scale - Design(15, letter);
        return std::pair<double, double>{(right + left) / 2, Design(-50, letter)};
    };
    dialogs
        .ThenShown([&](HWND d) {
            auto [x, y] = between(Scale(1.0), 1.0);
            block = Preview(d).Pixel(x, y);
            Cancel(d);
        })
        .ThenShown([&](HWND d) {
            auto [x, y] = between(Scale(1.35), 1.35);
            drop = Preview(d).Pixel(x, y);
            Cancel(d);
        });
    HDH_BlockShadow(&b);
    HDH_DropShadow(&r);
    EXPECT_EQ(block, kRed);
    EXPECT_EQ(drop, kWhite);
}

// ---- cast shadow ---------------------------------------------------------------------------------------

TEST_F(ShadowDialogs, AFlatAngleTypedOrScrolledLaysTheShadowDown) {
    CastShadowRecord r{{}, 0.5, std::numbers::pi / 2, {}, 1, 0, 0};
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_NEAR(Number(d, 101), 50, 1e-9);
        EXPECT_NEAR(Number(d, 102), 90, 1e-9);
        EXPECT_EQ(BarPosition(d, 800), 50) << "the bars start at the values";
        EXPECT_EQ(BarPosition(d, 801), 90);
        // At 180 degrees the shadow lies flat, so the height and its bar go to 0 as well.
        Enter(d, 102, "180", 101);
        EXPECT_NEAR(Number(d, 101), 0, 1e-9);
        EXPECT_EQ(BarPosition(d, 800), 0);
        // A height typed afterwards is accepted although the angle is still flat; it is the change
        // of angle that lays the shadow down.
        Enter(d, 101, "75", 102);
        EXPECT_EQ(BarPosition(d, 800), 75);
        ::SendMessageA(d, WM_HSCROLL, SB_RIGHT, reinterpret_cast<LPARAM>(::GetDlgItem(d, 801)));
        EXPECT_NEAR(Number(d, 102), 360, 1e-9);
        EXPECT_NEAR(Number(d, 101), 0, 1e-9);
        ::SendMessageA(d, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(::GetDlgItem(d, 800)));
        EXPECT_NEAR(Number(d, 101), 50, 1e-9);
        // Only the types that spread or keep a gap have a size.
        EXPECT_FALSE(Enabled(d, 100));
        Choose(d, 700, 2);
        EXPECT_TRUE(Enabled(d, 100));
        Choose(d, 700, 1);
        EXPECT_FALSE(Enabled(d, 100));
        Ok(d);
    });
    EXPECT_EQ(HDH_CastShadow(&r), 1);
    EXPECT_NEAR(r.height, 0.5, 1e-12);
    // A full turn is stored as 2 pi and not brought back to 0.
    EXPECT_NEAR(r.angle, 2 * std::numbers::pi, 1e-12);
    EXPECT_EQ(r.type, 2);
}

TEST_F(ShadowDialogs, DraggingTheCastShadowRaisesAndTurnsItAndShiftSnapsTheAngle) {
    CastShadowRecord r{{}, 0.5, std::numbers::pi / 2, {}, 1, 0, 0};
    DialogDriver dialogs;
    dialogs.ThenShown([](HWND d) {
        Preview p(d);
        // Taking a unit as one pixel, the letter is 108 * 0.7 = 75.6 pixels high and a pixel is
        // about 1.32 percent, so 20 pixels up raise the 50 to about 76.5.
        const double perPixel = 100 / 0.7 / yDeviceToDlgUnit(108);  // percent of the letter's height
        const POINT from{p.frame.left + 10, p.frame.bottom - 10};
        p.Drag(from, POINT{from.x, from.y - 20});
        EXPECT_NEAR(Number(d, 101), 50 + 20 * perPixel, 1e-3);
        EXPECT_NEAR(Number(d, 102), 90, 1e-9) << "straight up keeps the angle";
        // Moving sideways keeps the height and changes the angle: the tip is now 20 pixels to the
        // right, with the numbers above atan2(76.5, 26.5), about 70.9 degrees.
        p.Drag(from, POINT{from.x + 20, from.y});
        const double h = Number(d, 101);
        EXPECT_NEAR(Number(d, 102), std::atan2(h, 20 * perPixel) * 180 / std::numbers::pi, 1e-2);
        p.Drag(from, POINT{from.x + 20, from.y}, MK_SHIFT);
        EXPECT_NEAR(Number(d, 102), 45, 1e-9);
        EXPECT_EQ(BarPosition(d, 801), 45);
        Ok(d);
    });
    EXPECT_EQ(HDH_CastShadow(&r), 1);
    EXPECT_NEAR(r.angle, std::numbers::pi / 4, 1e-9);
}

TEST_F(ShadowDialogs, TheCastPreviewSlantsTheShadowByTheEffectsLibrarysTransform) {
    // Full height at 45 degrees: the shadow's apex stands one letter height up and to the right of the
    // letter's foot line, so beside the letter's apex; flat it lies under the letter.
    db.SetActiveColorIndex(1);
    COLORREF slanted = 0, flat = 0, apex = 0;
    DialogDriver dialogs;
    // At 45 degrees and full height the tip stands as far to the right as it is high, 108 units.
    // The three pixels added downwards bring the point inside the stroke, off its upper edge.
    auto shadowApex = []() {
        const double height = Design(108, 0.7);
        return std::pair<double, double>{height, Design(-54, 0.7) + 3};
    };
    dialogs
        .ThenShown([&](HWND d) {
            auto [x, y] = shadowApex();
            slanted = Preview(d).Pixel(x, y);
            apex = Preview(d).Pixel(0, y);
            Cancel(d);
        })
        .ThenShown([&](HWND d) {
            auto [x, y] = shadowApex();
            flat = Preview(d).Pixel(x, y);
            Cancel(d);
        });
    CastShadowRecord r{{}, 1, std::numbers::pi / 4, {}, 1, 0, 0};
    HDH_CastShadow(&r);
    // The first dialog was cancelled, so the angle is the only difference between the two
    // pictures.
    r.angle = 0;
    HDH_CastShadow(&r);
    EXPECT_EQ(slanted, kRed);
    EXPECT_EQ(apex, kBlack);
    EXPECT_EQ(flat, kWhite);
}

}  // namespace
