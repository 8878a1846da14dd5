// The parameter dialogs of the shape tools and the path-editing commands, driven in-process: what
// they show, what they enable, what they store, and how they refuse a bad size.
#include "commands/handlers.h"
#include "engine/editing/editing.h"
#include "engine/resources/resids.h"
#include "tools/shapes/contourbleed.h"
#include "tools/shapes/shaperecords.h"
#include "tools/tests/shapefixture.h"
#include <numbers>

namespace {
using namespace shapetest;

class ShapeDialogs : public ShapeDocument {};

// The oval and box dialogs: two radio buttons, width (100) and height (101) for the fixed size.
TEST_F(ShapeDialogs, SizeDialogsRefuseAZeroSizeAndReopenWithTheStoredValues) {
    struct Case {
        const char* name;
        int (*run)(void*);
    } cases[] = {
        {"oval", [](void* r) { return HDH_DrawOval(r); }},
        {"box", [](void* r) { return static_cast<int>(HDH_DrawBox(r)); }},
    };
    // Both handlers get the same DrawOvalRecord through a void pointer, so the box record must not
    // be larger or smaller; the checks on mode, width and height below show that the fields fall
    // in the same places.
    static_assert(sizeof(DrawOvalRecord) == sizeof(DrawBoxRecord));
    for (const Case& c : cases) {
        // The height comes before the width in the record: 1.0 is the height and shows in control
        // 101, 2.0 is the width and shows in control 100.
        DrawOvalRecord r{{}, 0, 1.0, 2.0};
        NVMessageRecorder messages;
        DialogDriver dialogs;
        // The steps are queued first and run while the handler has its dialog open, one step for
        // each opening. The first run uses three, because a refused size closes the dialog and
        // opens it again; the cancelled run uses the fourth.
        dialogs
            .Then([](HWND d) {
                EXPECT_NEAR(Number(d, 100), 2.0, 1e-9);
                EXPECT_NEAR(Number(d, 101), 1.0, 1e-9);
                EXPECT_TRUE(Checked(d, 300));
                EXPECT_FALSE(Enabled(d, 100)) << "the size is for the fixed mode only";
                Press(d, 301);
                EXPECT_TRUE(Enabled(d, 100));
                EXPECT_TRUE(Enabled(d, 101));
                Type(d, 100, "0");
                Ok(d);
            })
            .Then([](HWND d) {
                EXPECT_NEAR(Number(d, 100), 2.0, 1e-9) << "reopened with the record's values";
                EXPECT_TRUE(Checked(d, 300));
                // The choice pressed before the refusal is lost as well: the record still has mode
                // 0, so the fixed size has to be chosen again before typing.
                Press(d, 301);
                Type(d, 101, "-1");
                Ok(d);
            })
            .Then([](HWND d) {
                Press(d, 301);
                // The height is not typed again and keeps the record's 1.0, since the refused -1
                // was not stored.
                Type(d, 100, "3");
                Ok(d);
            })
            .Then([](HWND d) {
                // No radio button is pressed this time: the stored mode is 1, so the field is
                // already enabled.
                Type(d, 100, "5");
                Cancel(d);
            });
        EXPECT_EQ(c.run(&r), 1) << c.name;
        EXPECT_EQ(messages.Seen.size(), 2u) << c.name;
        // One message for the width of 0 and one for the height of -1, both with the same number.
        for (const NVMessage& m : messages.Seen) EXPECT_EQ(m.number, 41);
        EXPECT_EQ(r.mode, 1) << c.name;
        EXPECT_DOUBLE_EQ(r.width, 3.0) << c.name;
        EXPECT_DOUBLE_EQ(r.height, 1.0) << c.name;
        EXPECT_EQ(c.run(&r), 0) << c.name;
        EXPECT_DOUBLE_EQ(r.width, 3.0) << "cancel leaves the record";
        EXPECT_EQ(dialogs.Opened(), 4);
        EXPECT_EQ(dialogs.Unexpected, 0);
    }
}

// The record holds just the radius; the diameter is worked out for display. Whichever field loses
// the focus sets the other, so the order of the SetFocus calls matters: the focus must be in a
// field before typing and must leave it before the other field is read.
TEST_F(ShapeDialogs, CircleDialogKeepsRadiusAndDiameterTogether) {
    DrawCircleRecord r{{}, 0, 0.5};
    NVMessageRecorder messages;
    DialogDriver dialogs;
    dialogs
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 100), 0.5, 1e-9);
            EXPECT_NEAR(Number(d, 101), 1.0, 1e-9);
            EXPECT_FALSE(Enabled(d, 100));
            Press(d, 303);
            EXPECT_TRUE(Enabled(d, 101));
            // A radius typed and left updates the diameter.
            ::SetFocus(::GetDlgItem(d, 100));
            Type(d, 100, "1.5");
            ::SetFocus(::GetDlgItem(d, 101));
            EXPECT_NEAR(Number(d, 101), 3.0, 1e-9);
            ::SetFocus(::GetDlgItem(d, 100));  // leaving the diameter sets the radius from it
            EXPECT_NEAR(Number(d, 100), 1.5, 1e-9);
            Type(d, 100, "0");
            Ok(d);
        })
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 100), 0.5, 1e-9) << "reopened with the record's radius";
            // The refused attempt stored nothing, so the mode is 0 again and the fields are
            // disabled until this press.
            Press(d, 303);
            // A diameter typed and confirmed with Enter sets the radius.
            ::SetFocus(::GetDlgItem(d, 101));
            // The focus is still in the diameter when OK is pressed, so OK itself has to carry the
            // value over: 4 gives the radius 2.0. Without that the old 0.5 would be stored.
            Type(d, 101, "4");
            Ok(d);
        });
    EXPECT_EQ(HDH_DrawCircle(&r), 1);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 41);
    // The mode is the radio button's number less 300, so 303 is stored as 3.
    EXPECT_EQ(r.mode, 3);
    EXPECT_DOUBLE_EQ(r.radius, 2.0);
}

// Each path dialog: which controls it has, how its values show, and what OK stores.
TEST_F(ShapeDialogs, RoundCornerShowsAndEditsTwiceTheRadius) {
    RoundCornerRecord r{{}, 0, 2.5};
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_NEAR(Number(d, 100), 5.0, 1e-9);
        EXPECT_FALSE(Enabled(d, 100));
        Press(d, 301);
        EXPECT_TRUE(Enabled(d, 100));
        // The field holds twice the radius both ways: the stored 2.5 shows as 5, and 3 typed here
        // is stored as 1.5.
        Type(d, 100, "3");
        Ok(d);
    });
    EXPECT_EQ(HDH_RoundCorner(&r), 1);
    EXPECT_EQ(r.mode, 1);
    EXPECT_DOUBLE_EQ(r.radius, 1.5);
}

TEST_F(ShapeDialogs, LengthsShowInTheDrawingUnit) {
    // Set before the dialog opens, because the fields are filled in this unit. The record stays in
    // inches: 1.0 shows as 25.4, and 50.8 typed is stored as 50.8 / 25.4 = 2.0.
    draw.drawingUnit = NV_UNIT_MILLIMETRE;
    ApplyLengthRecord r{{}, 0, 1.0};
    DialogDriver dialogs;
    dialogs.Then([](HWND d) {
        EXPECT_NEAR(Number(d, 100), 25.4, 1e-9) << Text(d, 100);
        EXPECT_TRUE(Enabled(d, 100)) << "apply length enables its value in both modes";
        Press(d, 301);
        Type(d, 100, "50.8");
        Ok(d);
    });
    EXPECT_EQ(HDH_ApplyLength(&r), 1);
    EXPECT_EQ(r.mode, 1);
    EXPECT_NEAR(r.length, 2.0, 1e-12);
}

TEST_F(ShapeDialogs, AnglesShowInDegreesAndAreKeptInRadians) {
    ApplyAngleRecord angle{{}, 1, std::numbers::pi / 2};
    // Fields in order: mode, the switch of check box 400, and the angle. Mode 0 leaves the value
    // disabled until the third button, 302, is pressed.
    AlignPointsRecord align{{}, 0, 0, std::numbers::pi / 4};
    DialogDriver dialogs;
    dialogs
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 100), 90.0, 1e-9);
            EXPECT_TRUE(Checked(d, 301));
            Press(d, 300);
            // Apply angle keeps its value enabled in this mode too, unlike align points below.
            EXPECT_TRUE(Enabled(d, 100));
            Type(d, 100, "30");
            Ok(d);
        })
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 100), 45.0, 1e-9);
            EXPECT_FALSE(Enabled(d, 100)) << "the value is for the third mode only";
            EXPECT_TRUE(Enabled(d, 400));
            Press(d, 302);
            EXPECT_TRUE(Enabled(d, 100));
            // The switch starts at 0, so one press sets it, which the check on sw confirms.
            Press(d, 400);
            Type(d, 100, "60");
            Ok(d);
        });
    EXPECT_EQ(HDH_ApplyAngle(&angle), 1);
    EXPECT_EQ(angle.mode, 0);
    EXPECT_NEAR(angle.angle, std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(HDH_AlignPoints(&align), 1);
    EXPECT_EQ(align.mode, 2);
    EXPECT_EQ(align.sw, 1);
    EXPECT_NEAR(align.value, std::numbers::pi / 3, 1e-12);
}

TEST_F(ShapeDialogs, ModeDialogsStoreTheirChoicesAndCancelKeepsTheRecord) {
    struct Case {
        const char* name;
        int (*run)(void*);
        // Counted from 300, so the mode expected in the record is this number less 300.
        int lastRadio;   // the control of the choice pressed
        int valueMode;   // the mode whose value field is enabled; -1 none or always
    } cases[] = {
        {"smoothen", HDH_Smoothen, 302, -1},
        {"join points", HDH_JoinPoints, 302, 2},
        {"make arc", HDH_MakeArc, 301, 1},
        {"horizontal align", HDH_HorizontalAlign, 301, -1},
        {"vertical align", HDH_VerticalAlign, 301, -1},
    };
    for (const Case& c : cases) {
        // One zeroed buffer serves for the different record types: mode 0 selects button 300. The
        // mode is read back from byte 4 and the switch from byte 6, with memcpy because the buffer
        // has no type of its own.
        unsigned char record[16] = {};
        DialogDriver dialogs;
        dialogs
            .Then([&c](HWND d) {
                EXPECT_TRUE(Checked(d, 300)) << c.name;
                if (c.valueMode >= 0) {
                    EXPECT_FALSE(Enabled(d, 100)) << c.name;
                    Press(d, 300 + c.valueMode);
                    EXPECT_TRUE(Enabled(d, 100)) << c.name;
                    // The value in the zeroed record is 0, which make arc refuses; typing 0.5 lets
                    // OK go through.
                    Type(d, 100, "0.5");
                }
                Press(d, c.lastRadio);
                // Not all of these dialogs have the check box, so it is pressed where it exists.
                if (::GetDlgItem(d, 400)) Press(d, 400);
                Ok(d);
            })
            .Then([](HWND d) {
                // Choosing another mode before cancelling makes the second check below meaningful:
                // the stored mode must still be the one from the first run.
                Press(d, 300);
                Cancel(d);
            });
        EXPECT_EQ(c.run(record), 1) << c.name;
        short mode, sw;
        std::memcpy(&mode, record + 4, 2);
        std::memcpy(&sw, record + 6, 2);
        EXPECT_EQ(mode, c.lastRadio - 300) << c.name;
        // Bytes 6 and 7 are a switch in the two align records only. In join points and make arc
        // the value starts at byte 6, so reading a short there would give part of a double.
        if (c.run == HDH_HorizontalAlign || c.run == HDH_VerticalAlign) {
            EXPECT_EQ(sw, 1) << c.name;
        }
        EXPECT_EQ(c.run(record), 0) << c.name;
        std::memcpy(&mode, record + 4, 2);
        EXPECT_EQ(mode, c.lastRadio - 300) << "cancel keeps " << c.name;
        EXPECT_EQ(dialogs.Unexpected, 0);
    }
}

TEST_F(ShapeDialogs, SmoothnessOutOfRangeShowsFiftyAndFollowsTheScrollBar) {
    SmoothPathRecord r{{}, 150};
    DialogDriver dialogs;
    // Two openings with the same record: the first is cancelled, the second finds 150 still stored
    // and again shows 50 in its place.
    dialogs.Then([](HWND d) { Cancel(d); }).Then([](HWND d) {
        EXPECT_EQ(Text(d, 1100), "50");
        HWND bar = ::GetDlgItem(d, 800);
        EXPECT_EQ(::GetScrollPos(bar, SB_CTL), 50);
        ::SendMessageA(d, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(bar));
        ::SendMessageA(d, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(bar));
        // SendMessage returns after the dialog has handled the scroll, so the text can be read at
        // once: 50 plus two steps of one.
        EXPECT_EQ(Text(d, 1100), "52");
        Ok(d);
    });
    EXPECT_EQ(HDH_SmoothPath(&r), 0);
    // The 50 that was shown replaces the stored value only on OK.
    EXPECT_EQ(r.smoothness, 150) << "cancel keeps the stored value";
    EXPECT_EQ(HDH_SmoothPath(&r), 1);
    EXPECT_EQ(r.smoothness, 52);
}

TEST_F(ShapeDialogs, MakeArcPaintsItsPictureAgainAfterBeingCovered) {
    MakeArcRecord r{{}, 0, 0.25};
    DialogDriver dialogs;
    // This step needs the dialog on the screen, since it reads back pixels that were really
    // painted.
    dialogs.ThenShown([](HWND d) {
        RECT pic;
        ::GetWindowRect(::GetDlgItem(d, 1101), &pic);
        ::MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&pic), 2);
        // Looks at every second pixel of every second row and counts the dark ones, those whose
        // red, green and blue add up to less than 400 of 765. Pixels that cannot be read are left
        // out. The same grid is used each time, so the counts can be compared.
        auto darkPixels = [&] {
            HDC dc = ::GetDC(d);
            int dark = 0;
            for (int y = pic.top; y < pic.bottom; y += 2)
                for (int x = pic.left; x < pic.right; x += 2) {
                    COLORREF c = ::GetPixel(dc, x, y);
                    if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 400) ++dark;
                }
            ::ReleaseDC(d, dc);
            return dark;
        };
        ::UpdateWindow(d);
        // Taken after pending painting is done, and above 0, or the comparison at the end would
        // pass with an empty picture.
        int before = darkPixels();
        EXPECT_GT(before, 0) << "the arc is drawn";
        HDC dc = ::GetDC(d);
        ::FillRect(dc, &pic, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));  // as if covered
        ::ReleaseDC(d, dc);
        // Filling through a device context does not ask the dialog to repaint, so the picture
        // stays wiped until the rectangle is invalidated.
        EXPECT_EQ(darkPixels(), 0);
        ::InvalidateRect(d, &pic, TRUE);
        ::UpdateWindow(d);
        // The invalidated area is painted at once by UpdateWindow. A picture drawn just once,
        // outside the paint handling, would still be missing here.
        EXPECT_EQ(darkPixels(), before);
        Cancel(d);
    });
    EXPECT_EQ(HDH_MakeArc(&r), 0);
}

TEST_F(ShapeDialogs, ValuesTheCommandsCannotWorkWithAreRefusedAndTheDialogStays) {
    struct Case {
        const char* name;
        int (*run)(void*);
        // The button is pressed first because a value is checked in the mode that uses it; in mode
        // 0 the round corner, for one, has its value disabled.
        int radio;  // the way of drawing that takes the value
        const char* bad;
        // The accepted value is 1.5 in all four cases; the round corner stores half of it, 0.75.
        double want;  // what the record keeps at byte 6 (the round corner: the radius, half the value)
    } cases[] = {
        {"round corner", HDH_RoundCorner, 301, "0", 0.75},
        {"apply length", HDH_ApplyLength, 300, "-2", 1.5},
        {"join points", HDH_JoinPoints, 302, "-0.1", 1.5},
        {"make arc", HDH_MakeArc, 301, "0", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char record[16] = {};
        NVMessageRecorder messages;
        DialogDriver dialogs;
        // Set inside the step and checked after the handler returns, because the dialog is gone by
        // then.
        bool stayed = false;
        dialogs.Then([&](HWND d) {
            Press(d, c.radio);
            Type(d, 100, c.bad);
            Ok(d);
            // Unlike the oval and box dialogs, which close and open again, these stay open after a
            // refusal and put the focus back in the field. That is why one step does both attempts
            // and Opened() is 1.
            stayed = ::IsWindow(d) && ::GetFocus() == ::GetDlgItem(d, 100);
            Type(d, 100, "1.5");
            Ok(d);
        });
        EXPECT_EQ(c.run(record), 1);
        EXPECT_TRUE(stayed) << "the dialog stays with the field to put right";
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_EQ(messages.Seen[0].number, 41);
        double v;
        // The double starts at byte 6, which is not a multiple of 8, so it is copied out instead
        // of read through a pointer.
        std::memcpy(&v, record + 6, 8);
        EXPECT_DOUBLE_EQ(v, c.want);
        EXPECT_EQ(dialogs.Opened(), 1);
    }
}

TEST_F(ShapeDialogs, ContourBleedMakesItsColourAndNeedsAWidthForTheBleed) {
    // Kind, bleed and bleed width start at 0, so the bleed's field 101 is disabled at first, and
    // switching the bleed on without typing a width is refused.
    ContourBleedRecord r{};
    r.offset = 0.125;
    NVMessageRecorder messages;
    DialogDriver dialogs;
    dialogs
        .Then([](HWND d) {
            EXPECT_TRUE(Checked(d, 300));
            EXPECT_NEAR(Number(d, 100), 0.125, 1e-9);
            EXPECT_EQ(Text(d, 700), "Contour") << "the contour colour, made for it";
            EXPECT_FALSE(Enabled(d, 700)) << "nothing to choose";
            EXPECT_FALSE(Enabled(d, 101));
            Press(d, 400);
            EXPECT_TRUE(Enabled(d, 101));
            Press(d, 301);
            // The dialog stays open after this refusal, so the width is typed and OK pressed again
            // within the same step; that leaves one message in the recorder.
            Ok(d);  // a bleed of no width: refused
            Type(d, 101, "0.0625");
            Ok(d);
        })
        .Then([](HWND d) { Cancel(d); });
    EXPECT_EQ(HDH_ContourBleed(&r), 1);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, 41);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.bleed, 1);
    EXPECT_DOUBLE_EQ(r.bleedWidth, 0.0625);
    int32_t contour = db.ColorLayerByName("Contour");
    ASSERT_NE(contour, 0);
    // The mark, not just the name, makes it the contour colour; the last part of this test takes
    // the mark away and gets a choice of colours instead.
    EXPECT_TRUE(db.Entry(contour).flags2 & kFlag2Marked);
    RGBColor grey{};
    GetColorInfoByColorName("Contour", &grey, nullptr);
    EXPECT_EQ(grey.red, 192);
    // Cancelled: the record stays; the colour, once made, is made once.
    EXPECT_EQ(HDH_ContourBleed(&r), 0);
    EXPECT_DOUBLE_EQ(r.bleedWidth, 0.0625);
    // The drawing's first colour and Contour: opening the dialog a second time found the marked
    // colour and added none.
    EXPECT_EQ(db.ColorCount(), 2);

    // A colour of that name that is not marked: every shown colour nothing uses is offered, and the one
    // picked becomes the contour colour.
    db.SetFlags2(contour, 0);
    int32_t blue = db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
    db.StoreColorLayer(RGBColor{0, 255, 0}, "Hidden", kLayerHidden);
    int32_t used = 0;
    // An object in black makes black a used colour, so it drops out of the offer. Hidden is unused
    // but not shown, which leaves Contour and Blue.
    db.StoreOval(1, 1, 0.5, 0.5, 0, 1, 0, &used);  // in black
    dialogs.Then([](HWND d) {
        EXPECT_TRUE(Enabled(d, 700));
        // Setting a combo box's selection from code sends no notification, so CBN_SELCHANGE is
        // sent by hand, as a user's pick would.
        HWND combo = ::GetDlgItem(d, 700);
        ASSERT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 2) << "Contour and Blue";
        ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(700, CBN_SELCHANGE), (LPARAM)combo);
        EXPECT_EQ(Text(d, 700), "Blue");
        Ok(d);
    });
    // The bleed width of 0.0625 is still in the record from the first run, so OK is accepted
    // without typing.
    EXPECT_EQ(HDH_ContourBleed(&r), 1);
    EXPECT_TRUE(db.Entry(blue).flags2 & kFlag2Marked);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

TEST_F(ShapeDialogs, TheContourPreviewShowsTheRingTheBleedAndTheContour) {
    TestImage image(120, 120);
    HDC dc = image.dc;
    // A sixth of 120 is 20, so the ring's left side runs from 20 to 30 and the hole's middle is at
    // 60. The positions tested below all follow from this size.
    const RECT frame{0, 0, 120, 120};
    // Along the middle row from the left: the ring from 20 (a, the sixth of the width) to 30 (b).
    auto at = [&](int x) { return ::GetPixel(dc, x, 60); };
    const COLORREF grey = RGB(192, 192, 192), line = RGB(70, 70, 70), white = RGB(255, 255, 255);
    // Kind 0 without bleed or distance: the contour lies right on the ring's outer edge and the
    // hole gets none.
    DrawContourPreview(dc, frame, 0, false, false);
    EXPECT_EQ(at(25), grey);
    EXPECT_EQ(at(15), white);
    EXPECT_EQ(at(60), white) << "the hole";
    EXPECT_EQ(at(20), line) << "the contour on the outside of the ring";
    // Kind 1 with bleed and distance. The ring grows past both edges, so 18 and 32 turn grey, and
    // the contour moves 5 pixels away from the edges: to 15 outside and 35 in the hole.
    DrawContourPreview(dc, frame, 1, true, true);
    EXPECT_EQ(at(18), grey) << "the bleed grows the ring";
    EXPECT_EQ(at(32), grey) << "into the hole too";
    EXPECT_EQ(at(15), line) << "the contour further out for its distance";
    EXPECT_EQ(at(35), line) << "and around the hole";
    DrawContourPreview(dc, frame, 2, false, false);
    // This point is close to the corner of the box. A ring around (60, 60) with radius 40 passes
    // far from it, so a line here means that the box was drawn.
    EXPECT_EQ(::GetPixel(dc, 20, 21), line) << "a box";
}

TEST_F(ShapeDialogs, RemoveSelfIntersectionsTakesCrossingPathsApartAsOneStep) {
    NVMessageRecorder messages;
    FuncStatus st{FS_CANCELLED, 0, 0, 0};
    // The handler returns 1 when it refuses as well; the outcome is in the status, and the message
    // tells the user why.
    EXPECT_EQ(HF_RmSfIntersect(&st, nullptr), 1);
    EXPECT_EQ(st.status, FS_CANCELLED);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_EQ(messages.Seen[0].number, IDS_PATH_SELECT_PATHS);

    // A bow tie: two triangles touching at the crossing.
    NVEditPath bow;
    // The sides from (0, 0) to (2, 2) and from (2, 0) to (0, 2) cross at (1, 1), which is not a
    // node of the path. The result is one triangle on the left and one on the right, both with a
    // corner there.
    bow.nodes = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    bow.closed = true;
    // A closed path has as many sides as nodes; the fourth leads from (0, 2) back to (0, 0).
    bow.sides.resize(4);
    int32_t e = 0, first = 0;
    // The compound is stored empty, and the path is then written into it.
    ASSERT_EQ(db.StoreCompound(0, kFillSolid, &e, &first), 0);
    ASSERT_EQ(NVWriteEditPaths(db, e, {bow}), 0);
    // Drops the steps from building the drawing, so that the count below is the command's own.
    db.FreeUndoMemory();
    db.InsertSelection(e);
    EXPECT_EQ(HF_RmSfIntersect(&st, nullptr), 1);
    EXPECT_EQ(st.status, FS_DONE);
    std::vector<NVEditPath> now;
    ASSERT_TRUE(NVReadEditPaths(db, e, &now));
    // Both paths are read from the same object e: it is changed in place and not split into two
    // objects.
    EXPECT_EQ(now.size(), 2u);
    EXPECT_EQ(db.UndoSteps(), 1u);
    // Run again: nothing crosses any more, and the user is told.
    st.status = FS_CANCELLED;
    // The triangles still touch at (1, 1), but touching is not crossing, so the command refuses
    // and adds no undo step.
    EXPECT_EQ(HF_RmSfIntersect(&st, nullptr), 1);
    EXPECT_EQ(st.status, FS_CANCELLED);
    EXPECT_EQ(messages.Seen.back().number, IDS_PATH_NO_CROSSING);
    EXPECT_EQ(db.UndoSteps(), 1u);
}

}  // namespace
