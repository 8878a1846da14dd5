// The stripe effects: plain stripes (HF_Stripe), gradient stripes (STP_GradientStripe), wedges around a
// centre (STP_RadientStripe) and rings around it (STP_CircularStripe). Each cuts every object of the
// selection (the members of groups one by one) down to what its stripes keep, in one undo step; an
// object of which nothing is kept goes. The layouts are those of stripemath.h, which the dialogs'
// previews draw as well.
#include "engine/editing/editing.h"
#include "engine/editing/effectrecords.h"
#include "engine/editing/effectsupport.h"
#include "engine/resources/resids.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace nvfx;

namespace {

// Lengths below this count as nothing: Bands and the ring loop skip gaps that thin, and a plain
// stripe's width or a ring span must exceed it to be cut at all.
constexpr double kTiny = 1e-8;

// What a stripe effect keeps of the plane.
struct Keep {
    NVRegion region;
    // An empty region means opposite things on the two sides: with inside true nothing is kept and
    // Cut refuses, with inside false everything is kept, which the callers pass on through all.
    bool inside = true;  // the objects keep what lies in the region; false: what lies outside it
    bool all = false;    // everything stays: nothing to cut
};

// db is filled in after both refusals, so a null db alone tells the caller to stop, with the
// status already set.
struct Selection {
    DrawingDatabase* db = nullptr;
    std::vector<int32_t> leaves;
    NVExtent box;
};

// The current drawing's selection and the objects the effect can cut; null db when refused.
Selection TakeSelection(FuncStatus* status) {
    Selection s;
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0) {
        NVRefuse(status, IDS_EDIT_SELECT_FIRST);
        return s;
    }
    s.leaves = EffectLeaves(*db, db->Selection());
    if (s.leaves.empty()) {
        NVRefuse(status, IDS_EFFECT_NOTHING_SUITABLE);
        return s;
    }
    s.db = db;
    s.box = db->SelectionExtent();
    return s;
}

NVPoint Centre(const NVExtent& x) { return NVPoint{(x.xmin + x.xmax) / 2, (x.ymin + x.ymax) / 2}; }

// Far enough along every band to cross the whole selection from anywhere near it.
double Reach(const NVExtent& x, NVPoint from) {
    // The farthest corner's distance plus one per cent and one unit, so that rounding leaves no
    // uncut rim and a selection of no size still gets bands of some length. A box of 6 by 8 seen
    // from its centre has the radius 5 and gives 6.05.
    double r = 0;
    CcStripeGetMaxR(from.x, from.y, x.xmin, x.ymin, x.xmax, x.ymax, &r);
    return 1.01 * r + 1.0;
}

// Cuts every object down to what the stripes keep, as one undo step.
int Cut(FuncStatus* status, const Selection& s, const Keep& keep) {
    // Keeping everything counts as success, but ends here without an undo step or a change notice.
    if (keep.all) return NVFinish(status, FS_DONE);
    if (keep.inside && keep.region.empty()) return NVRefuse(status, IDS_STRIPE_NOTHING_LEFT);
    DrawingDatabase& db = *s.db;
    // Every result is worked out before the first object is replaced, so a failure on the last
    // object, or stripes that miss them all, leave the drawing as it was. Empty results are stored
    // too, because the replacing loop pairs left with the leaves by index.
    std::vector<NVRegion> left;
    bool anything = false;
    for (int32_t e : s.leaves) {
        bool bad = false;
        NVRegion mine = ObjectRegion(db, e, &bad);
        if (!bad)
            mine = keep.inside ? NVRegionIntersection(mine, keep.region, &bad) : NVRegionDifference(mine, keep.region, &bad);
        if (bad) return NVRefuse(status, IDS_EFFECT_FAILED);
        anything = anything || !RegionPaths(mine).empty();
        left.push_back(std::move(mine));
    }
    if (!anything) return NVRefuse(status, IDS_STRIPE_NOTHING_LEFT);
    {
        // The block ends the step before the change notice goes out.
        NVUndoStep step(&db);
        for (size_t i = 0; i < s.leaves.size(); ++i) ReplaceByRegion(db, s.leaves[i], left[i]);
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}

// The union of bands across a frame turned by the angle about the centre.
NVRegion Bands(NVPoint c, double angle, const std::vector<NVInterval>& bands, double reach, bool* failed) {
    NVRegion all;
    for (const NVInterval& b : bands) {
        // This also drops a band whose end lies before its start.
        if (b.b - b.a < kTiny) continue;
        bool bad = false;
        all = NVRegionUnion(all, BandRegion(c, angle, b.a, b.b, reach), &bad);
        // failed is set but not cleared here, so callers start it at false and a later good union
        // cannot hide a bad one.
        if (bad) *failed = true;
    }
    return all;
}

}  // namespace

// ---- plain stripes -------------------------------------------------------------------------------------

int HF_Stripe(FuncStatus* status, void* record) {
    const StripeRecord r = ReadRecord<StripeRecord>(record);
    // For kind 1 the gap is a part of the stripe width: width 10 and fraction 0.5 give a gap of 5.
    const double gap = r.gapKind == 1 ? r.width * r.gapFraction : r.gapLength;
    std::vector<NVInterval> kept = NVPlainStripeKept(r.count, r.width, gap, r.keepGaps != 0);
    // The negated comparison refuses a width that is not a number as well as one too small.
    if (r.count < 1 || !(r.width > kTiny) || !std::isfinite(gap)) return NVRefuse(status, IDS_STRIPE_NO_ROOM);
    Selection s = TakeSelection(status);
    if (!s.db) return 0;
    const NVPoint c = Centre(s.box);
    // Vertical stripes lie across the x axis: the frame turned back a quarter, whose y runs along x.
    const double angle = r.acrossHeight == 0 ? -NV_PI / 2 : std::isfinite(r.angle) ? r.angle : 0.0;
    // The layout counts from the centre line, the bands from the origin of the turned frame.
    // Turning about c leaves c in place, so c.y is the right shift for vertical stripes too: with
    // c.y at 100, a stripe from -5 to 5 becomes 95 to 105.
    for (NVInterval& k : kept) k.a += c.y, k.b += c.y;
    Keep keep;
    bool failed = false;
    keep.region = Bands(c, angle, kept, Reach(s.box, c), &failed);
    if (failed) return NVRefuse(status, IDS_EFFECT_FAILED);
    return Cut(status, s, keep);
}

// ---- gradient stripes ----------------------------------------------------------------------------------

int Getlinkrotatedextend(double* cx, double* cy, double angle, NVPoint* low, NVPoint* high) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0) return 0;
    NVExtent box = db->SelectionExtent();
    if (box.IsEmpty()) return 0;
    NVPoint c = Centre(box);
    const double s = std::sin(angle), k = std::cos(angle);
    // Only the corners of the selection box are turned, not the objects, so the extent may be
    // roomier than the objects need. A box of 4 by 2 at a quarter turn gives 2 by 4 about the same
    // centre.
    NVExtent turned;
    for (NVPoint q : {NVPoint{box.xmin, box.ymin}, NVPoint{box.xmax, box.ymin}, NVPoint{box.xmax, box.ymax},
                      NVPoint{box.xmin, box.ymax}}) {
        double dx = q.x - c.x, dy = q.y - c.y;
        turned.Add(c.x + dx * k + dy * s, c.y - dx * s + dy * k);  // turned back by the angle
    }
    if (cx) *cx = c.x;
    if (cy) *cy = c.y;
    if (low) *low = NVPoint{turned.xmin, turned.ymin};
    if (high) *high = NVPoint{turned.xmax, turned.ymax};
    return 1;
}

// Both quarter turns make vertical stripes; the sign picks the side they count from. At minus a
// quarter the frame's y runs left to right, so its low side is the left edge; at plus a quarter it
// is the right edge.
double NVGradientStripeTurn(short acrossHeight, short mode, double angle) {
    if (acrossHeight == 0) return mode == NV_GRADIENT_VERTICAL_BACK ? -NV_PI / 2 : NV_PI / 2;
    return std::isfinite(angle) ? angle : 0.0;
}

int NVGradientStripeBox(double turn, NVPoint* centre, NVPoint* low, NVPoint* high, double* reach) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0) return 0;
    NVExtent box = db->SelectionExtent();
    if (box.IsEmpty()) return 0;
    NVPoint c = Centre(box);
    if (FEQ(turn, 0.0)) {
        *low = NVPoint{box.xmin, box.ymin};
        *high = NVPoint{box.xmax, box.ymax};
        *reach = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    } else {
        // A turned box keeps its height across the stripes but is widened along them. For a
        // selection of 10 by 2 at a quarter turn, h is 5 and the reach 5, so low and high lie 5
        // either side of the centre in both directions.
        NVPoint lo, hi;
        Getlinkrotatedextend(&c.x, &c.y, turn, &lo, &hi);
        double h = (hi.y - lo.y) / 2;
        *reach = std::max(h, hi.x - lo.x);
        *low = NVPoint{c.x - *reach, c.y - h};
        *high = NVPoint{c.x + *reach, c.y + h};
    }
    *centre = c;
    return 1;
}

short STP_GradientStripe(FuncStatus* status, void* record) {
    const GradientStripeRecord r = ReadRecord<GradientStripeRecord>(record);
    Selection s = TakeSelection(status);
    if (!s.db) return 0;
    const double turn = NVGradientStripeTurn(r.acrossHeight, r.mode, r.angle);
    NVPoint c, low, high;
    double reach = 0;
    NVGradientStripeBox(turn, &c, &low, &high, &reach);
    const short n = std::max<short>(r.count, 1);
    std::vector<NVPoint> from(static_cast<size_t>(n) + 2), to(static_cast<size_t>(n) + 2);
    short count = 0;
    // acrossHeight is passed as 1 whatever the record says: the turn has already brought the axis
    // across the stripes onto y, which is why only the y of each pair is read below.
    if (!GSGetCuttingBox(low, high, n, r.startOffset, r.endOffset, r.gapKind, r.mode, 1, r.gapLength, r.ratio,
                         from.data(), to.data(), &count))
        return NVRefuse(status, IDS_STRIPE_NO_ROOM);
    std::vector<NVInterval> gaps;
    for (short i = 0; i < count; ++i) gaps.push_back({from[i].y, to[i].y});
    Keep keep;
    bool failed = false;
    keep.region = Bands(c, turn, gaps, Reach(s.box, c), &failed);
    if (failed) return NVRefuse(status, IDS_EFFECT_FAILED);
    keep.inside = r.keepGaps != 0;
    // A single stripe has no gaps, so nothing is taken away. With keepGaps the same empty region
    // makes Cut refuse.
    keep.all = !keep.inside && keep.region.empty();
    return Cut(status, s, keep);
}

// ---- radiant stripes -----------------------------------------------------------------------------------

short STP_RadientStripe(FuncStatus* status, void* record) {
    const RadientStripeRecord r = ReadRecord<RadientStripeRecord>(record);
    Selection s = TakeSelection(status);
    if (!s.db) return 0;
    NVPoint c{r.cx, r.cy};
    // A centre without finite coordinates stands for the middle of the selection.
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) c = Centre(s.box);
    std::vector<NVInterval> kept = NVRadiantKeptAngles(std::max<short>(r.count, 1), r.percent, r.keepGaps != 0);
    Keep keep;
    // The whole turn needs no sector and no cutting; the small allowance absorbs rounding in the
    // angles.
    if (kept.size() == 1 && kept[0].b - kept[0].a >= 2 * NV_PI - 1e-12) {
        keep.all = true;
    } else {
        const double reach = Reach(s.box, c);
        bool failed = false;
        for (const NVInterval& a : kept) {
            bool bad = false;
            keep.region = NVRegionUnion(keep.region, SectorRegion(c, a.a, a.b, reach), &bad);
            failed = failed || bad;
        }
        if (failed) return NVRefuse(status, IDS_EFFECT_FAILED);
    }
    return Cut(status, s, keep);
}

// ---- circular stripes ----------------------------------------------------------------------------------

int NVCircularStripeRadii(const CircularStripeRecord& r, const NVExtent& box, double* start, double* end) {
    double largest = 0;
    CcStripeGetMaxR(r.cx, r.cy, box.xmin, box.ymin, box.xmax, box.ymax, &largest);
    // In measure mode 1 the radii are percentages of the distance to the farthest corner: with
    // that at 200, a start radius of 25 becomes 50.
    const double per = r.measureMode == 1 ? largest / 100 : 1.0;
    double a = std::fabs(r.startRadius) * per;
    // The marker for the edge holds in either measure mode and is not scaled. Other radii lose
    // their sign.
    double b = r.endRadius >= NV_RING_TO_EDGE / 2 ? largest : std::fabs(r.endRadius) * per;
    if (!std::isfinite(a) || !std::isfinite(b)) return 0;
    *start = a;
    *end = b;
    // The radii are handed back even when the span between them is too thin to use.
    return b - a > kTiny ? 1 : 0;
}

short STP_CircularStripe(FuncStatus* status, void* record) {
    const CircularStripeRecord r = ReadRecord<CircularStripeRecord>(record);
    Selection s = TakeSelection(status);
    if (!s.db) return 0;
    double start = 0, end = 0;
    if (!std::isfinite(r.cx) || !std::isfinite(r.cy) || !NVCircularStripeRadii(r, s.box, &start, &end))
        return NVRefuse(status, IDS_STRIPE_NO_ROOM);
    const NVPoint c{r.cx, r.cy};
    const short n = std::max<short>(r.count, 1);
    const double ratio = std::clamp<int>(r.ratio, 0, 100) / 100.0, share = std::clamp<int>(r.gapShare, 0, 100) / 100.0;
    std::vector<NVInterval> gaps;
    // When the gaps take everything no ring has any width, so the whole span is one gap and the
    // layout is not asked.
    if (share >= 1.0) {
        gaps.push_back({start, end});
    } else {
        double gap = CcStripeGetGapSize(end - start, ratio, n, share);
        std::vector<NVPoint> from(static_cast<size_t>(n) + 2), to(static_cast<size_t>(n) + 2);
        short count = 0;
        // The radii travel in y, with x left at 0. Style 1 becomes the layout's shrinking style 4,
        // any other style the growing 3.
        stp_gethorizontalgapboxes(1, ratio, r.style == 1 ? 4 : 3, gap, n, NVPoint{0, start}, NVPoint{0, end},
                                  from.data(), to.data(), &count);
        for (short i = 0; i < count; ++i) gaps.push_back({from[i].y, to[i].y});
    }
    Keep keep;
    // The region holds the gaps alone. Without keepGaps, whatever lies within the start radius or
    // beyond the end radius therefore stays; with it, that goes along with the rings.
    keep.inside = r.keepGaps != 0;
    bool failed = false;
    for (const NVInterval& g : gaps) {
        if (g.b - g.a < kTiny) continue;
        bool bad = false;
        NVRegion ring = NVRegionDifference(DiscRegion(c, g.b), DiscRegion(c, g.a), &bad);
        keep.region = NVRegionUnion(keep.region, ring, &bad);
        failed = failed || bad;
    }
    if (failed) return NVRefuse(status, IDS_EFFECT_FAILED);
    keep.all = !keep.inside && keep.region.empty();
    return Cut(status, s, keep);
}
