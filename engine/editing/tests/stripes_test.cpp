// The four stripe effects on boxes: what each keeps (area and pieces), in which direction, the gaps kept
// instead, groups, and what is refused.
#include "engine/editing/tests/effectfixture.h"
#include "engine/resources/resids.h"
#include <algorithm>

namespace {
using namespace fxtest;

class Stripes : public EffectDrawing {};

StripeRecord Plain(int16_t n, double width, int16_t gapKind, double gap, int32_t acrossHeight, double angle,
                   bool keep = false) {
    StripeRecord r{};
    r.count = n;
    r.width = width;
    r.gapKind = gapKind;
    if (gapKind == 1) r.gapFraction = gap;
    else r.gapLength = gap;
    r.acrossHeight = acrossHeight;
    r.angle = angle;
    r.keepGaps = keep;
    return r;
}

// The pieces of an object from left to right (or bottom to top): their extents.
std::vector<NVExtent> Pieces(const DrawingDatabase& db, int32_t e, bool byY) {
    NVOutline o;
    db.Outline(e, o);
    std::vector<NVExtent> out;
    for (const NVRegionPolygon& p : NVOutlineRegion(o, 0.001)) {
        NVExtent x;
        for (NVPoint q : p.outer) x.Add(q.x, q.y);
        out.push_back(x);
    }
    std::sort(out.begin(), out.end(), [byY](const NVExtent& a, const NVExtent& b) { return byY ? a.ymin < b.ymin : a.xmin < b.xmin; });
    return out;
}

TEST_F(Stripes, PlainStripesAcrossABox) {
    struct Case {
        const char* name;
        StripeRecord r;
        double area;
        int pieces;
    } cases[] = {
        // A box 4 wide and 2 high, centred on y = 1.
        {"horizontal", Plain(2, 0.5, 2, 1, 1, 0), 4, 2},
        {"horizontal, gaps kept", Plain(2, 0.5, 2, 1, 1, 0, true), 4, 1},
        {"gap a share of the width", Plain(2, 0.5, 1, 1.0, 1, 0), 4, 2},
        {"vertical", Plain(4, 0.5, 2, 2.0 / 3, 0, 0), 4, 4},
        {"vertical, gaps kept", Plain(4, 0.5, 2, 2.0 / 3, 0, 0, true), 4, 3},
        // One stripe at 45 degrees through the centre crosses the top and bottom: 0.5 x 2 / sin 45.
        {"at an angle", Plain(1, 0.5, 2, 1, 1, NV_PI / 4), std::sqrt(2.0), 1},
        {"stripes wider than the box keep it whole", Plain(1, 5, 2, 0, 1, 0), 8, 1},
    };
    for (const Case& c : cases) {
        db.Clear();
        SetUp();
        Box(0, 0, 4, 2);
        Settle();
        StripeRecord r = c.r;
        HF_Stripe(&fs, &r);
        EXPECT_EQ(fs.status, FS_DONE) << c.name;
        ASSERT_EQ(Objects().size(), 1u) << c.name;
        Shape s = Measure(Objects()[0]);
        EXPECT_NEAR(s.area, c.area, 1e-6) << c.name;
        EXPECT_EQ(s.pieces, c.pieces) << c.name;
        EXPECT_TRUE(db.IsSelected(Objects()[0])) << c.name;
        ExpectOneUndoStep(c.name);
    }
    // Horizontal stripes lie across y, vertical ones across x.
    Box(0, 0, 4, 2);
    StripeRecord r = Plain(2, 0.5, 2, 1, 1, 0);
    HF_Stripe(&fs, &r);
    std::vector<NVExtent> rows = Pieces(db, Objects()[0], true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0].ymax, 0.5, 1e-9);
    EXPECT_NEAR(rows[1].ymin, 1.5, 1e-9);
    EXPECT_NEAR(rows[0].xmax - rows[0].xmin, 4, 1e-9);
}

TEST_F(Stripes, GradientStripesChangeTheirWidthsFromTheStartOffset) {
    auto record = [](int16_t acrossHeight, int16_t mode, double ratio, bool keep) {
        GradientStripeRecord r{};
        r.count = 3;
        r.startOffset = r.endOffset = 1;
        r.gapKind = 1;
        r.gapLength = 1;
        r.ratio = ratio;
        r.acrossHeight = acrossHeight;
        r.mode = mode;
        r.keepGaps = keep;
        return r;
    };
    struct Case {
        const char* name;
        GradientStripeRecord r;
        bool tall;  // the box 4 x 10, else 10 x 4
        double area;
        int pieces;
        double firstWidth, lastWidth;  // of the pieces from the bottom (tall) or the left
    } cases[] = {
        // Gaps 3-4 and 6-7 taken away; the offsets stay with the first and last stripe.
        {"horizontal", record(1, NV_GRADIENT_UP, 1, false), true, 32, 3, 3, 3},
        {"horizontal, gaps kept", record(1, NV_GRADIENT_UP, 1, true), true, 8, 2, 1, 1},
        // Stripes 8/3, 2, 4/3 from the start: the widest at the bottom, or at the top.
        {"narrowing upwards", record(1, NV_GRADIENT_UP, 0.5, false), true, 32, 3, 1 + 8.0 / 3, 1 + 4.0 / 3},
        {"narrowing downwards", record(1, NV_GRADIENT_DOWN, 0.5, false), true, 32, 3, 1 + 4.0 / 3, 1 + 8.0 / 3},
        // Vertical: mode 0 starts at the right, mode 1 at the left.
        {"vertical", record(0, NV_GRADIENT_VERTICAL, 0.5, false), false, 32, 3, 1 + 4.0 / 3, 1 + 8.0 / 3},
        {"vertical the other way", record(0, NV_GRADIENT_VERTICAL_BACK, 0.5, false), false, 32, 3, 1 + 8.0 / 3,
         1 + 4.0 / 3},
    };
    for (const Case& c : cases) {
        db.Clear();
        SetUp();
        c.tall ? Box(0, 0, 4, 10) : Box(0, 0, 10, 4);
        Settle();
        GradientStripeRecord r = c.r;
        EXPECT_EQ(STP_GradientStripe(&fs, &r), 0);
        EXPECT_EQ(fs.status, FS_DONE) << c.name;
        ASSERT_EQ(Objects().size(), 1u) << c.name;
        Shape s = Measure(Objects()[0]);
        EXPECT_NEAR(s.area, c.area, 1e-6) << c.name;
        std::vector<NVExtent> p = Pieces(db, Objects()[0], c.tall);
        ASSERT_EQ(static_cast<int>(p.size()), c.pieces) << c.name;
        auto width = [&](const NVExtent& x) { return c.tall ? x.ymax - x.ymin : x.xmax - x.xmin; };
        EXPECT_NEAR(width(p.front()), c.firstWidth, 1e-6) << c.name;
        EXPECT_NEAR(width(p.back()), c.lastWidth, 1e-6) << c.name;
        ExpectOneUndoStep(c.name);
    }
}

TEST_F(Stripes, WedgesAroundTheirCentre) {
    auto record = [](int16_t n, int16_t percent, bool keep, double cx = 0, double cy = 0) {
        RadientStripeRecord r{};
        r.cx = cx, r.cy = cy;
        r.count = n;
        r.percent = percent;
        r.keepGaps = keep;
        return r;
    };
    struct Case {
        const char* name;
        RadientStripeRecord r;
        double area;
        int pieces;
    } cases[] = {
        // A box 2 x 2 about the origin.
        {"four wedges of half their step", record(4, 50, false), 2, 4},
        {"their gaps", record(4, 50, true), 2, 4},
        {"a single wedge of a quarter turn", record(1, 25, false), 1, 1},
        {"a single wedge of three quarters", record(1, 75, false), 3, 1},
        {"two wedges from a centre outside the box", record(2, 50, false, -3, 0), 2, 1},
    };
    for (const Case& c : cases) {
        db.Clear();
        SetUp();
        Box(-1, -1, 1, 1);
        Settle();
        RadientStripeRecord r = c.r;
        STP_RadientStripe(&fs, &r);
        EXPECT_EQ(fs.status, FS_DONE) << c.name;
        ASSERT_EQ(Objects().size(), 1u) << c.name;
        Shape s = Measure(Objects()[0]);
        EXPECT_NEAR(s.area, c.area, 1e-6) << c.name;
        EXPECT_EQ(s.pieces, c.pieces) << c.name;
        ExpectOneUndoStep(c.name);
    }
    // Whole wedges keep everything: nothing to do, no undo step.
    Box(-1, -1, 1, 1);
    Settle();
    RadientStripeRecord r = record(6, 100, false);
    STP_RadientStripe(&fs, &r);
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_TRUE(Take() == before);
}

TEST_F(Stripes, RingsAroundTheirCentre) {
    auto record = [](int16_t n, double start, double end, int16_t share, bool keep) {
        CircularStripeRecord r{};
        r.count = n;
        r.startRadius = start;
        r.endRadius = end;
        r.gapShare = share;
        r.keepGaps = keep;
        return r;
    };
    const double pi = NV_PI;
    // The disc of radius 1.5 sqrt 2 reaches past the box's sides by four caps.
    const double R2 = 4.5, cap = R2 * std::acos(2 / std::sqrt(R2)) - 2 * std::sqrt(R2 - 4);
    struct Case {
        const char* name;
        CircularStripeRecord r;
        double area;
        int pieces, holes;
    } cases[] = {
        // A box 4 x 4 about the origin; two rings from 0 to 2 with a gap from 0.5 to 1.5.
        {"two rings", record(2, 0, 2, 50, false), 16 - pi * (1.5 * 1.5 - 0.25), 2, 1},
        {"the gap kept", record(2, 0, 2, 50, true), pi * (1.5 * 1.5 - 0.25), 1, 1},
        {"all gap", record(3, 1, 1.8, 100, false), 16 - pi * (1.8 * 1.8 - 1), 2, 1},
        // Out to the farthest corner: rings 0 to 2.83 with a gap from 0.71 to 2.12, which leaves the
        // box's corners and the middle.
        {"to the edge", record(2, 0, NV_RING_TO_EDGE, 50, false), 16 - (pi * R2 - 4 * cap) + pi * 0.5, 5, 0},
    };
    for (const Case& c : cases) {
        db.Clear();
        SetUp();
        Box(-2, -2, 2, 2);
        Settle();
        CircularStripeRecord r = c.r;
        STP_CircularStripe(&fs, &r);
        EXPECT_EQ(fs.status, FS_DONE) << c.name;
        ASSERT_EQ(Objects().size(), 1u) << c.name;
        Shape s = Measure(Objects()[0]);
        EXPECT_NEAR(s.area, c.area, 0.01) << c.name;  // the circles are followed to within 0.002
        EXPECT_EQ(s.pieces, c.pieces) << c.name;
        EXPECT_EQ(s.holes, c.holes) << c.name;
        ExpectOneUndoStep(c.name);
    }
    // Rings without gaps leave everything as it was.
    Box(-2, -2, 2, 2);
    Settle();
    CircularStripeRecord r = record(3, 1, 2, 0, false);
    STP_CircularStripe(&fs, &r);
    EXPECT_EQ(fs.status, FS_DONE);
    EXPECT_TRUE(Take() == before);
    // Radii as percentages of the largest radius give the same rings.
    r = record(2, 0, 100.0 * 2 / std::sqrt(8.0), 50, false);
    r.measureMode = 1;
    STP_CircularStripe(&fs, &r);
    EXPECT_NEAR(Measure(Objects()[0]).area, 16 - pi * 2, 0.01);
}

TEST_F(Stripes, GroupMembersAreCutOneByOne) {
    int32_t a = Box(0, 0, 1, 2), b = Box(3, 0, 4, 2);
    int32_t group = 0;
    ASSERT_EQ(db.GroupEntities({a, b}, &group), 0);
    db.ResetSelection();
    db.InsertSelection(group);
    Settle();
    StripeRecord r = Plain(2, 0.5, 2, 1, 1, 0);
    HF_Stripe(&fs, &r);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Objects()[0], group);
    std::vector<int32_t> members = db.ChainMembers(db.Entry(group).ownChain);
    ASSERT_EQ(members.size(), 2u);
    for (int32_t m : members) {
        EXPECT_NEAR(Measure(m).area, 1, 1e-6);
        EXPECT_EQ(Measure(m).pieces, 2);
    }
    EXPECT_TRUE(db.IsSelected(group));
    ExpectOneUndoStep("group");
}

GradientStripeRecord OffsetGradient(double start, double end) {
    GradientStripeRecord r{};
    r.count = 3;
    r.startOffset = start, r.endOffset = end;
    r.gapKind = 1, r.gapLength = 0.2, r.ratio = 1, r.acrossHeight = 1, r.mode = NV_GRADIENT_UP;
    return r;
}

TEST_F(Stripes, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        bool select;
        int (*run)(FuncStatus*);
        int message;
    } cases[] = {
        {"nothing selected", false, [](FuncStatus* fs) {
             StripeRecord r = Plain(2, 0.5, 2, 1, 1, 0);
             return HF_Stripe(fs, &r);
         }, IDS_EDIT_SELECT_FIRST},
        {"no stripes", true, [](FuncStatus* fs) {
             StripeRecord r = Plain(0, 0.5, 2, 1, 1, 0);
             return HF_Stripe(fs, &r);
         }, IDS_STRIPE_NO_ROOM},
        {"offsets beyond the box", true, [](FuncStatus* fs) {
             GradientStripeRecord r = OffsetGradient(1.5, 1);
             return static_cast<int>(STP_GradientStripe(fs, &r));
         }, IDS_STRIPE_NO_ROOM},
        {"wedges of nothing", true, [](FuncStatus* fs) {
             RadientStripeRecord r{};
             r.count = 4;
             return static_cast<int>(STP_RadientStripe(fs, &r));
         }, IDS_STRIPE_NOTHING_LEFT},
        {"rings that start beyond their end", true, [](FuncStatus* fs) {
             CircularStripeRecord r{};
             r.count = 2, r.startRadius = 2, r.endRadius = 1;
             return static_cast<int>(STP_CircularStripe(fs, &r));
         }, IDS_STRIPE_NO_ROOM},
        {"stripes that miss the objects", true, [](FuncStatus* fs) {
             // Two rings beyond the box, their gap kept: nothing of it lies in the gap.
             CircularStripeRecord r{};
             r.count = 2, r.startRadius = 20, r.endRadius = 30, r.gapShare = 50, r.keepGaps = 1;
             return static_cast<int>(STP_CircularStripe(fs, &r));
         }, IDS_STRIPE_NOTHING_LEFT},
    };
    for (const Case& c : cases) {
        db.Clear();
        SetUp();
        messages.Seen.clear();
        int32_t e = Box(0, 0, 4, 2);
        if (!c.select) db.ResetSelection();
        (void)e;
        Settle();
        c.run(&fs);
        ExpectRefused(c.message, c.name);
    }
}

}  // namespace
