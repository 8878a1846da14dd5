// The starburst and regular polygon tools: scripted points in, stored paths out; their dialogs and the
// previews those draw.
#include "commands/handlers.h"
#include "tools/shapes/shaperecords.h"
#include "tools/shapes/startool.h"
#include "tools/tests/shapefixture.h"
#include <numbers>

namespace {
using namespace shapetest;
constexpr double kPi = std::numbers::pi;

// The point at distance r from the centre in direction a, in radians, counterclockwise from the x
// axis.
NVPoint Polar(double cx, double cy, double r, double a) { return NVPoint{cx + r * std::cos(a), cy + r * std::sin(a)}; }

class StarTools : public ShapeDocument {
protected:
    // The corners of the one closed path stored, in order; fails the test unless there is exactly one.
    std::vector<NVPoint> Corners() {
        std::vector<int32_t> objs = Objects();
        EXPECT_EQ(objs.size(), 1u);
        // The function returns a value, so the ASSERT macros, which return nothing, cannot be
        // used. Each EXPECT is followed by a return of its own to avoid reading an entry that is
        // not there.
        if (objs.size() != 1) return {};
        EXPECT_EQ(db.Entry(objs[0]).type, kEntCompound);
        NVOutline out;
        db.Outline(objs[0], out);
        EXPECT_EQ(out.size(), 1u);
        if (out.size() != 1) return {};
        EXPECT_TRUE(out[0].closed);
        // The start comes first, then the end of each side. A hexagon gives seven points this way,
        // and dropping the repeated start at the end leaves its six corners.
        std::vector<NVPoint> pts{out[0].start};
        for (const NVOutlineSeg& s : out[0].segs) {
            EXPECT_FALSE(s.cubic);
            pts.push_back(s.p);
        }
        // The last side ends exactly where the path starts.
        EXPECT_EQ(pts.back(), pts.front());
        pts.pop_back();
        return pts;
    }
    static void ExpectCorners(const std::vector<NVPoint>& got, const std::vector<NVPoint>& want) {
        // Ends the comparison before the loop could index past the shorter list. It leaves this
        // helper only; the calling test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "corner " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "corner " << i;
        }
    }
    // In order: mode, points, inner radius, outer radius, angle. Mode 1 places a star of the
    // stored size with one click, mode 0 draws it with the pointer.
    StarburstRecord star{{}, 1, 5, 0.5, 1.0, 0.0};
    // The order differs from the star's: radius, sides, mode, angle. The mode has the same two
    // meanings.
    RegPolygonRecord poly{{}, 1.0, 6, 1, 0.0};
};

// Each case adjusts the default records, scripts the input and gives the corners expected in
// stored order, beginning with the one at the shape's angle.
TEST_F(StarTools, EachWayOfDrawingStoresItsClosedPath) {
    struct Case {
        const char* name;
        std::function<void(StarburstRecord&, RegPolygonRecord&, NVInputScript&)> setUp;
        bool isStar;
        std::vector<NVPoint> corners;
    };
    // A star of n points has 2n corners, pi / n apart, with outer ones at even k and inner ones at
    // odd k. Five points give ten corners, 36 degrees apart.
    auto starCorners = [](double cx, double cy, double inner, double outer, double a, int n) {
        std::vector<NVPoint> v;
        for (int k = 0; k < 2 * n; ++k) v.push_back(Polar(cx, cy, k % 2 ? inner : outer, a + k * kPi / n));
        return v;
    };
    auto polyCorners = [](double cx, double cy, double r, double a, int n) {
        std::vector<NVPoint> v;
        for (int k = 0; k < n; ++k) v.push_back(Polar(cx, cy, r, a + k * 2 * kPi / n));
        return v;
    };
    const Case cases[] = {
        {"a star of the stored size, placed with a click",
         [](StarburstRecord&, RegPolygonRecord&, NVInputScript& in) { in.Click(2.0, 1.5); }, true,
         starCorners(2.0, 1.5, 0.5, 1.0, 0.0, 5)},
        {"inner radius as large as the outer one: a polygon of twice the points",
         [](StarburstRecord& s, RegPolygonRecord&, NVInputScript& in) {
             // Three points with equal radii give six corners 60 degrees apart, a regular hexagon.
             s.points = 3, s.inner = 1.0, s.angle = kPi / 2;
             in.Click(2.0, 1.5);
         },
         true, starCorners(2.0, 1.5, 1.0, 1.0, kPi / 2, 3)},
        {"two points: two outer and two inner corners",
         [](StarburstRecord& s, RegPolygonRecord&, NVInputScript& in) {
             // The corners are (3, 1.5), (2, 2), (1, 1.5) and (2, 1): a rhombus, which is still
             // accepted as a star.
             s.points = 2;
             in.Click(2.0, 1.5);
         },
         true, starCorners(2.0, 1.5, 0.5, 1.0, 0.0, 2)},
        {"dragged out: the centre, the outer points, then an inner point under the pointer",
         [](StarburstRecord& s, RegPolygonRecord&, NVInputScript& in) {
             s.mode = 0, s.points = 4;
             // The band follows the pointer's pixels: a point on a whole pixel.
             in.Click(2.0, 1.5).Drag(3.0, 1.5).Move(2.5, 2.5).Click(2.3, 1.9);
         },
         true, starCorners(2.0, 1.5, 0.5, 1.0, std::atan2(0.4, 0.3) - kPi / 4, 4)},
        {"a polygon of the stored size",
         [](StarburstRecord&, RegPolygonRecord& p, NVInputScript& in) {
             p.angle = kPi / 2;
             in.Click(2.0, 1.5);
         },
         false, polyCorners(2.0, 1.5, 1.0, kPi / 2, 6)},
        {"a triangle, the fewest sides",
         [](StarburstRecord&, RegPolygonRecord& p, NVInputScript& in) {
             p.sides = 3;
             in.Click(1.0, 1.0);
         },
         false, polyCorners(1.0, 1.0, 1.0, 0.0, 3)},
        {"a polygon dragged from its centre to a corner",
         [](StarburstRecord&, RegPolygonRecord& p, NVInputScript& in) {
             p.mode = 0, p.sides = 5;
             // The last click is (0.5, 0.5) from the centre: radius sqrt(0.5), first corner at 45
             // degrees. The move before it has no effect on the result.
             in.Click(2.0, 1.5).Move(2.2, 2.0).Click(2.5, 2.0);
         },
         false, polyCorners(2.0, 1.5, std::sqrt(0.5), kPi / 4, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the drawing and then the undo memory, so that the count of one undo step below
        // belongs to this case alone.
        db.CleanChain(db.WorkListHead());
        db.FreeUndoMemory();
        // The tools write the drawn size and angle back into the records, so both are renewed for
        // each case.
        star = StarburstRecord{{}, 1, 5, 0.5, 1.0, 0.0};
        poly = RegPolygonRecord{{}, 1.0, 6, 1, 0.0};
        c.setUp(star, poly, input);
        if (c.isStar) HF_Starburst(&fs, &star);
        else HF_RegPolygon(&fs, &poly);
        EXPECT_EQ(fs.status, FS_DONE);
        ExpectCorners(Corners(), c.corners);
        // One undo step takes the whole shape away.
        EXPECT_EQ(db.UndoSteps(), 1u);
        EXPECT_EQ(db.Undo(), 0);
        EXPECT_TRUE(Objects().empty());
    }
}

// After drawing with the pointer the record holds what was drawn, although the mode stays
// interactive.
TEST_F(StarTools, TheInteractiveShapesKeepTheirSizeAndAngle) {
    star.mode = 0, star.points = 5;
    NVPoint inner = Polar(1.0, 1.0, 0.25, kPi / 2);
    input.Click(1.0, 1.0).Drag(1.0, 2.0).Click(inner.x, inner.y);
    HF_Starburst(&fs, &star);
    ASSERT_EQ(fs.status, FS_DONE);
    EXPECT_NEAR(star.outer, 1.0, 1e-9);
    EXPECT_NEAR(star.inner, 0.25, 1e-9);
    // The stored angle is that of the first outer point, not of the inner point clicked. The click
    // is at 90 degrees and half a step is 36, which leaves 54.
    EXPECT_NEAR(star.angle, kPi / 2 - kPi / 5, 1e-9);

    poly.mode = 0, poly.sides = 4;
    input.Click(3.0, 1.0).Click(3.0, 0.5);
    HF_RegPolygon(&fs, &poly);
    ASSERT_EQ(fs.status, FS_DONE);
    EXPECT_NEAR(poly.radius, 0.5, 1e-9);
    // The corner is straight below the centre, and the angle is kept as -90 degrees, not 270.
    EXPECT_NEAR(poly.angle, -kPi / 2, 1e-9);
    EXPECT_EQ(poly.sides, 4);
}

// The status tells how the tool ended: FS_POINT when the shape has no size, FS_CANCELLED after
// Escape, or the id of a command chosen in the middle.
TEST_F(StarTools, NothingIsStoredWhenTheInputStopsOrTheSizeIsNone) {
    // The outer points on the centre: nothing, and back to the default command.
    star.mode = 0;
    // The outer radius is already zero here, so no inner point is scripted.
    input.Click(2.0, 1.5).Click(2.0, 1.5);
    HF_Starburst(&fs, &star);
    EXPECT_EQ(fs.status, FS_POINT);
    // The inner point on the centre makes no star either.
    input.Click(2.0, 1.5).Click(3.0, 1.5).Click(2.0, 1.5);
    HF_Starburst(&fs, &star);
    EXPECT_EQ(fs.status, FS_POINT);
    // Escape while placing, and a command chosen meanwhile, end the tool with their status.
    star.mode = 1;
    input.Cancel();
    HF_Starburst(&fs, &star);
    EXPECT_EQ(fs.status, FS_CANCELLED);
    poly.mode = 0;
    input.Click(2.0, 1.5).Command(CMD_DRAWOVAL);
    HF_RegPolygon(&fs, &poly);
    EXPECT_EQ(fs.status, CMD_DRAWOVAL);
    // A stored size the builders refuse.
    poly.mode = 1, poly.sides = 2;
    // Two sides are too few for a polygon. The point is still taken, and the shape is refused
    // afterwards.
    input.Click(2.0, 1.5);
    HF_RegPolygon(&fs, &poly);
    EXPECT_EQ(fs.status, FS_POINT);
    EXPECT_TRUE(Objects().empty());
    // Covers all the attempts above: a failed one must not leave an empty undo step either.
    EXPECT_EQ(db.UndoSteps(), 0u);
    // A record never filled in: the tool runs again with its dialog first.
    star = StarburstRecord{};
    // No input is scripted, because the tool returns at once with its own command as the status
    // and the flag that asks for the dialog.
    HF_Starburst(&fs, &star);
    EXPECT_EQ(fs.status, CMD_STARBURST);
    EXPECT_EQ(fs.inputFlags, FS_FLAG_DIALOG);
    poly = RegPolygonRecord{};
    HF_RegPolygon(&fs, &poly);
    EXPECT_EQ(fs.status, CMD_REGPOLYGON);
}

// A refused entry shows a message and opens the dialog again, which uses up the next step. One
// call of the dialog handler can therefore run several steps.
TEST_F(StarTools, TheDialogsShowDegreesAndRefuseShapesThatAreNone) {
    star = StarburstRecord{{}, 0, 5, 0.5, 1.0, kPi / 2};
    NVMessageRecorder messages;
    DialogDriver dialogs;
    dialogs
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 103), 90.0, 1e-9);
            EXPECT_TRUE(Enabled(d, 100)) << "the number of points counts in both ways of drawing";
            EXPECT_FALSE(Enabled(d, 101));
            EXPECT_FALSE(Enabled(d, 103));
            // Button 301 chooses the fixed size, which makes the inner radius and the angle
            // editable. Button 300 is the interactive way.
            Press(d, 301);
            EXPECT_TRUE(Enabled(d, 101));
            Type(d, 101, "2");  // larger than the outer radius
            Ok(d);
        })
        .Then([](HWND d) {
            // The refused entries are dropped: the radius is 0.5 again and the interactive way is
            // chosen again. That is why each later step presses 301 anew.
            EXPECT_NEAR(Number(d, 101), 0.5, 1e-9) << "reopened with the values it had";
            EXPECT_TRUE(Checked(d, 300));
            Press(d, 301);
            Type(d, 100, "1");
            Ok(d);
        })
        .Then([](HWND d) {
            Press(d, 301);
            Type(d, 101, "0");
            Ok(d);
        })
        .Then([](HWND d) {
            Press(d, 301);
            Type(d, 100, "6");
            Type(d, 101, "1");  // as large as the outer radius: a polygon of 12 corners
            Type(d, 103, "45");
            Ok(d);
        })
        .Then([](HWND d) {
            Type(d, 100, "9");
            Cancel(d);
        });
    EXPECT_EQ(HDH_Starburst(&star), 1);
    std::vector<int> seen;
    for (const NVMessage& m : messages.Seen) seen.push_back(m.number);
    // In order: inner radius 2 over an outer radius of 1, a single point, and an inner radius of
    // zero. The fourth dialog is accepted without a message.
    EXPECT_EQ(seen, (std::vector<int>{69, 69, 41}));
    EXPECT_EQ(star.mode, 1);
    EXPECT_EQ(star.points, 6);
    EXPECT_DOUBLE_EQ(star.inner, 1.0);
    EXPECT_NEAR(star.angle, kPi / 4, 1e-12);
    StarburstRecord kept = star;
    // The second call runs the fifth step, which types 9 points and cancels. The typed value must
    // not reach the record.
    EXPECT_EQ(HDH_Starburst(&star), 0);
    EXPECT_EQ(std::memcmp(&kept, &star, sizeof star), 0) << "cancel leaves the record";

    messages.Seen.clear();
    poly = RegPolygonRecord{{}, 1.0, 6, 0, 0.0};
    dialogs
        .Then([](HWND d) {
            EXPECT_FALSE(Enabled(d, 101));
            EXPECT_TRUE(Enabled(d, 100));
            // The number of sides is checked in the interactive way too, since it counts there as
            // well.
            Type(d, 100, "2");
            Ok(d);
        })
        .Then([](HWND d) {
            EXPECT_NEAR(Number(d, 100), 6.0, 1e-9);
            Press(d, 301);
            Type(d, 101, "-1");
            Ok(d);
        })
        .Then([](HWND d) {
            Press(d, 301);
            Type(d, 100, "3");
            Type(d, 102, "-30");
            Ok(d);
        });
    EXPECT_EQ(HDH_RegPolygon(&poly), 1);
    seen.clear();
    for (const NVMessage& m : messages.Seen) seen.push_back(m.number);
    // Two sides give 70 and the radius of -1 gives 41. The third dialog is accepted.
    EXPECT_EQ(seen, (std::vector<int>{70, 41}));
    EXPECT_EQ(poly.sides, 3);
    EXPECT_EQ(poly.mode, 1);
    // The -30 degrees typed are stored as -pi / 6 and not turned into a positive angle.
    EXPECT_NEAR(poly.angle, -kPi / 6, 1e-12);
    EXPECT_EQ(dialogs.Unexpected, 0);
}

// The previews, drawn into an image of our own.
class Previews : public StarTools {
protected:
    // The colour at a point of the preview whose centre is (60, 60) and radius 45 pixels.
    COLORREF At(double angle, double r) const {
        // Pixel rows grow downwards while angles run counterclockwise, so the sine is subtracted.
        return ::GetPixel(dc, 60 + static_cast<int>(std::lround(r * std::cos(angle))),
                          60 - static_cast<int>(std::lround(r * std::sin(angle))));
    }
    // Ink on the outline between two corners of the shape (within a pixel of their midpoint).
    bool Edge(double a1, double r1, double a2, double r2) const {
        // The middle of the straight side, not of the arc. For corners at 0 and 60 degrees with
        // radius 45 it is about (93.75, 40.5), and the pixels around it are searched to allow for
        // rounding.
        double x = 60 + (r1 * std::cos(a1) + r2 * std::cos(a2)) / 2, y = 60 - (r1 * std::sin(a1) + r2 * std::sin(a2)) / 2;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (::GetPixel(dc, static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy) == RGB(0, 0, 0))
                    return true;
        return false;
    }
    const RECT frame{10, 10, 110, 110};
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), grey = RGB(128, 128, 128);
    // Must stay declared before dc, which copies the handle from it: members are initialised in
    // the order they are declared.
    TestImage image{120, 120};
    HDC dc = image.dc;
};

TEST_F(Previews, TheStarPreviewShowsTheProportionsOfTheWayOfDrawing) {
    // Interactive: always half as deep as wide and unturned, whatever the fields hold.
    DrawStarPreview(dc, frame, 0, 5, 3.0, 1.0, kPi / 2);
    EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(0, 0, 0)) << "framed";
    // This point is about 57 pixels from the centre, beyond the radius of 45, so it shows plain
    // background.
    EXPECT_EQ(::GetPixel(dc, 100, 100), window);
    EXPECT_EQ(At(0, 30), grey) << "the angle line lies along the first point";
    // The inner radius is half of 45, 22.5 pixels, although the call passes an inner radius of 3
    // and an outer one of 1.
    EXPECT_TRUE(Edge(2 * kPi / 5, 45, kPi / 5, 22.5));
    // Fixed size: its own proportions and angle.
    DrawStarPreview(dc, frame, 1, 4, 0.2, 1.0, kPi / 2);
    EXPECT_EQ(At(kPi / 2, 30), grey);
    // 0.2 of the outer radius of 45 pixels is 9. With four points the inner corner lies 45 degrees
    // from the outer one.
    EXPECT_TRUE(Edge(kPi / 2, 45, kPi / 2 + kPi / 4, 9));
    EXPECT_FALSE(Edge(kPi / 2, 45, kPi / 2 + kPi / 4, 22.5)) << "not the interactive proportions";
    // A star that is none: only the angle line.
    DrawStarPreview(dc, frame, 1, 4, 2.0, 1.0, kPi);
    EXPECT_EQ(At(kPi, 30), grey);
    EXPECT_FALSE(Edge(kPi, 45, kPi + kPi / 4, 45));
    // The drawing before had its angle line here, so the window colour also shows that a new
    // preview clears the old one.
    EXPECT_EQ(At(kPi / 2, 30), window);
}

TEST_F(Previews, ThePolygonPreviewTurnsOnlyForTheFixedSize) {
    DrawPolyPreview(dc, frame, 0, 6, kPi / 2);
    EXPECT_EQ(At(0, 30), grey);
    // Unturned in spite of the angle passed: the first side runs from 0 to 60 degrees.
    EXPECT_TRUE(Edge(0, 45, kPi / 3, 45));
    DrawPolyPreview(dc, frame, 1, 3, kPi / 2);
    EXPECT_EQ(At(kPi / 2, 30), grey);
    // The triangle is turned by its own angle, so its first side runs from 90 to 210 degrees.
    EXPECT_TRUE(Edge(kPi / 2, 45, kPi / 2 + 2 * kPi / 3, 45));
    DrawPolyPreview(dc, frame, 1, 2, 0);
    EXPECT_EQ(At(0, 30), grey);
    // The middle between 0 and 180 degrees is the centre itself. No black may be found around it,
    // as two sides make no polygon and only the grey angle line is drawn.
    EXPECT_FALSE(Edge(0, 45, kPi, 45));
}

}  // namespace
