/*
 * Leads an effect from the selection to its result: groups are walked down to their leaves, the
 * leaves' outlines are flattened and united into a region, and what is left of that region goes
 * back into the drawing as a straight-sided path. The band, sector and disc builders make regions
 * of the same kind to combine with it. Nothing is kept between calls; the database passed in holds
 * all the state, and positions in drawing order are worked out afresh for each sort.
 */
#include "engine/editing/effectsupport.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/editing/editinglinks.h"

namespace nvfx {

namespace {

// Points of the straight runs of a result that lie within this of the line through their neighbours go.
constexpr double kStraight = 0.0002;

bool IsGroup(const DrawingDatabase& db, int32_t e) { return db.Entry(e).type == kEntGroup; }

std::vector<int32_t> Members(const DrawingDatabase& db, int32_t e) {
    int32_t own = db.Entry(e).ownChain;
    return own ? db.ChainMembers(own) : std::vector<int32_t>{};
}

// Goes down groups depth first and appends the leaves in chain order. Dead objects are skipped,
// and the depth limit ends the walk even if groups nest in a loop. Duplicates are left for the
// caller to remove.
void CollectLeaves(const DrawingDatabase& db, int32_t e, std::vector<int32_t>& out, int depth) {
    if (!db.IsLive(e) || depth > 64) return;
    if (IsGroup(db, e)) {
        for (int32_t m : Members(db, e)) CollectLeaves(db, m, out, depth + 1);
        return;
    }
    if (db.Entry(e).type == kEntImage) return;
    // A text whose letters were never traced has only its box, which is no shape to cut.
    if (const auto* t = std::get_if<TextData>(db.Data(e)); t && t->outline.empty()) return;
    NVOutline o;
    if (db.Outline(e, o) && !o.empty()) out.push_back(e);
}

// Every object of the drawing and panel layers (group members after their group), numbered in drawing
// order.
std::unordered_map<int32_t, int> DrawingPositions(const DrawingDatabase& db) {
    std::unordered_map<int32_t, int> at;
    int n = 0;
    std::function<void(int32_t, int)> walk = [&](int32_t head, int depth) {
        if (depth > 64) return;
        for (int32_t e : db.ChainMembers(head)) {
            // The group takes its number before its members, and emplace keeps the first number if
            // an object is met again.
            at.emplace(e, n++);
            if (IsGroup(db, e) && db.Entry(e).ownChain) walk(db.Entry(e).ownChain, depth + 1);
        }
    };
    for (int32_t top : {static_cast<int32_t>(kHeadDrawing), static_cast<int32_t>(kHeadPanels)})
        for (int32_t layer : db.ChainMembers(top))
            if (db.Entry(layer).ownChain) walk(db.Entry(layer).ownChain, 0);
    // Objects on the common chain are numbered last, so they sort in front of all layers.
    walk(kHeadCommon, 0);
    return at;
}

// Points of an arc from a0 to a1, both ends included. A full turn gets between 16 and 1440 pieces.
// With r = 1 the step is 2 acos(0.998), about 0.1265, so a full turn takes 50 pieces and 51
// points, the last repeating the first.
std::vector<NVPoint> Circle(NVPoint c, double r, double a0, double a1) {
    // Pieces short enough that the chord stays within the flattening tolerance of the arc.
    double step = r > kFlatten ? 2 * std::acos(std::max(-1.0, 1 - kFlatten / r)) : NV_PI / 2;
    step = std::clamp(step, NV_PI / 720, NV_PI / 8);
    int pieces = std::max(1, static_cast<int>(std::ceil((a1 - a0) / step)));
    std::vector<NVPoint> v;
    for (int i = 0; i <= pieces; ++i) {
        double t = a0 + (a1 - a0) * i / pieces;
        v.push_back(NVPoint{c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return v;
}

}  // namespace

std::vector<int32_t> EffectLeaves(const DrawingDatabase& db, const std::vector<int32_t>& objects) {
    std::vector<int32_t> out;
    for (int32_t e : objects) CollectLeaves(db, e, out, 0);
    // An object selected along with its group is collected twice; sorting by number brings the
    // copies together for unique, and drawing order is restored afterwards.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return InDrawingOrder(db, out);
}

std::vector<int32_t> InDrawingOrder(const DrawingDatabase& db, std::vector<int32_t> objects) {
    std::unordered_map<int32_t, int> at = DrawingPositions(db);
    auto place = [&](int32_t e) {
        auto it = at.find(e);
        // Objects not found in any chain sort to the back, keeping their given order among
        // themselves.
        return it == at.end() ? -1 : it->second;
    };
    std::stable_sort(objects.begin(), objects.end(), [&](int32_t a, int32_t b) { return place(a) < place(b); });
    return objects;
}

uint16_t ObjectColour(const DrawingDatabase& db, int32_t object) {
    // A colour of 0 counts as none, so the search goes on to the leaves; images and members
    // without an outline are not asked.
    if (db.Entry(object).colorId) return db.Entry(object).colorId;
    std::vector<int32_t> leaves;
    CollectLeaves(db, object, leaves, 0);
    for (int32_t e : leaves)
        if (db.Entry(e).colorId) return db.Entry(e).colorId;
    return 0;
}

NVRegion ObjectRegion(const DrawingDatabase& db, int32_t object, bool* failed) {
    if (failed) *failed = false;
    std::vector<int32_t> leaves;
    CollectLeaves(db, object, leaves, 0);
    NVRegion all;
    for (int32_t e : leaves) {
        NVOutline outline;
        if (!db.Outline(e, outline)) continue;
        bool bad = false;
        NVRegion r = NVOutlineRegion(outline, kFlatten, &bad);
        // A lone leaf is taken as it is, without a union.
        if (!bad) all = leaves.size() == 1 ? r : NVRegionUnion(all, r, &bad);
        if (bad) {
            if (failed) *failed = true;
            // The part united so far is dropped. An empty region can also mean that there was
            // nothing to fill, so only the flag tells the two apart.
            return {};
        }
    }
    return all;
}

NVOutline RegionPaths(const NVRegion& region) {
    NVOutline out;
    for (const NVOutlinePath& p : NVRegionOutline(region)) {
        std::vector<double> xy{p.start.x, p.start.y};
        for (const NVOutlineSeg& s : p.segs) xy.push_back(s.p.x), xy.push_back(s.p.y);
        // For example, a square with one extra point halfway along a side comes in as 6 points and
        // keeps 5: the start and four segments.
        int kept = BZ_RmRedundentPtsFromPath(xy.data(), static_cast<int>(xy.size() / 2), kStraight);
        if (kept < 4) continue;  // the ring comes back to its start, so a triangle keeps four points
        NVOutlinePath q;
        q.closed = true;
        q.start = NVPoint{xy[0], xy[1]};
        for (int i = 1; i < kept; ++i) {
            NVOutlineSeg s;
            s.p = NVPoint{xy[2 * i], xy[2 * i + 1]};
            q.segs.push_back(s);
        }
        out.push_back(std::move(q));
    }
    return out;
}

void DeleteWithEmptyGroups(DrawingDatabase& db, int32_t object) {
    // The chain is looked up before the deletion, while the object can still be asked for its
    // owner. The climb ends at the first owner that is not a group or still has members.
    int32_t head = db.OwnerHead(object);
    db.Delete(object);
    int32_t group = head ? db.ParentOf(head) : 0;
    if (group && IsGroup(db, group) && db.ChainMembers(head).empty()) DeleteWithEmptyGroups(db, group);
}

int ReplaceByRegion(DrawingDatabase& db, int32_t object, const NVRegion& region) {
    NVOutline paths = RegionPaths(region);
    // Also true when every ring collapsed to fewer than four points, so slivers count as nothing
    // left.
    if (paths.empty()) {
        DeleteWithEmptyGroups(db, object);
        return 0;
    }
    return NVReplaceWithPath(db, object, paths, nullptr);
}

// a and b are heights before the turn. With the centre at (0, 5), a = 6, b = 7 and a quarter turn,
// the band covers x from -2 to -1.
NVRegion BandRegion(NVPoint c, double angle, double a, double b, double reach) {
    const double s = std::sin(angle), k = std::cos(angle);
    NVRegionPolygon p;
    for (NVPoint q : {NVPoint{c.x - reach, a}, NVPoint{c.x + reach, a}, NVPoint{c.x + reach, b}, NVPoint{c.x - reach, b}}) {
        double dx = q.x - c.x, dy = q.y - c.y;
        p.outer.push_back(NVPoint{c.x + dx * k - dy * s, c.y + dx * s + dy * k});
    }
    return {p};
}

NVRegion SectorRegion(NVPoint c, double a, double b, double reach) {
    // A full turn would give a wedge whose two straight sides coincide, so the disc stands in for
    // it.
    if (b - a >= 2 * NV_PI - 1e-12) return DiscRegion(c, reach);
    // The arc runs outside the reach, so the chords between its points stay beyond it as well.
    std::vector<NVPoint> arc = Circle(c, reach, a, b);
    double chord = arc.size() > 1 ? std::hypot(arc[1].x - arc[0].x, arc[1].y - arc[0].y) : 0;
    // A chord's middle lies nearer the centre than its ends, and the points are pushed out by that
    // ratio. For reach 10 and a quarter turn they stand at about 10.002. The reach must be above
    // zero, as it is a divisor here.
    double grow = reach / std::sqrt(std::max(1e-12, 1 - chord * chord / (4 * reach * reach)));
    NVRegionPolygon p;
    p.outer.push_back(c);
    for (NVPoint q : arc) p.outer.push_back(NVPoint{c.x + (q.x - c.x) * grow / reach, c.y + (q.y - c.y) * grow / reach});
    return {p};
}

NVRegion DiscRegion(NVPoint c, double radius) {
    // Written this way round so that NaN gives an empty region too.
    if (!(radius > 0)) return {};
    std::vector<NVPoint> ring = Circle(c, radius, 0, 2 * NV_PI);
    // The last point repeats the first, and the polygon is held without it.
    ring.pop_back();
    return {NVRegionPolygon{ring, {}}};
}

void SelectOnly(DrawingDatabase& db, const std::vector<int32_t>& objects) {
    db.ResetSelection();
    // Objects that an effect has deleted meanwhile are passed over.
    for (int32_t e : objects)
        if (db.IsLive(e)) db.InsertSelection(e);
}

}  // namespace nvfx
