/*
 * Converts outlines into regions of polygons with holes, and combines, offsets and measures those
 * regions through Boost.Geometry. An outline is flattened to rings, each ring is cut into loops
 * that do not cross themselves, and the loops are combined by the even-odd rule. The region
 * operations convert to Boost's polygons, run one algorithm and convert back; a thrown
 * std::exception becomes the failed flag with an empty or zero result. Callers therefore need the
 * flag to tell a failure from a result that is really empty. NVRegionPrepared keeps the converted
 * form for repeated overlap tests at different positions.
 */
#include "engine/editing/regions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

// Boost's overlay code draws maybe-uninitialized warnings from its inlined robustness policies.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include "engine/common/outline.h"

namespace bg = boost::geometry;

namespace {

typedef bg::model::d2::point_xy<double> Pt;
typedef bg::model::polygon<Pt> Poly;
typedef bg::model::multi_polygon<Poly> Multi;

// Points closer than this are one point when a ring is taken apart at its crossings.
constexpr double kSnap = 1e-7;

// Region rings carry no closing point and may run either way round; bg::correct closes them and
// turns outers and holes to the directions Boost's algorithms expect.
Multi ToMulti(const NVRegion& r) {
  Multi m;
  for (const NVRegionPolygon& p : r) {
    Poly q;
    for (const NVPoint& v : p.outer) q.outer().push_back(Pt(v.x, v.y));
    for (const auto& h : p.holes) {
      q.inners().emplace_back();
      for (const NVPoint& v : h) q.inners().back().push_back(Pt(v.x, v.y));
    }
    bg::correct(q);
    m.push_back(std::move(q));
  }
  return m;
}

std::vector<NVPoint> FromRing(const Poly::ring_type& ring) {
  std::vector<NVPoint> v;
  for (const Pt& p : ring) v.push_back(NVPoint{p.x(), p.y()});
  // Boost's rings repeat the first point at the end, while region rings leave it off.
  if (v.size() > 1 && v.front() == v.back()) v.pop_back();
  return v;
}

NVRegion FromMulti(const Multi& m) {
  NVRegion r;
  for (const Poly& p : m) {
    NVRegionPolygon q;
    q.outer = FromRing(p.outer());
    // A ring of fewer than three points encloses nothing. Without its outer ring the whole polygon
    // goes, holes included.
    if (q.outer.size() < 3) continue;
    for (const auto& h : p.inners()) {
      std::vector<NVPoint> hole = FromRing(h);
      if (hole.size() >= 3) q.holes.push_back(std::move(hole));
    }
    r.push_back(std::move(q));
  }
  return r;
}

// A closed polyline without repeated points, its closing point left off.
std::vector<NVPoint> CleanRing(const NVPolyline& line) {
  std::vector<NVPoint> v;
  for (const NVPoint& p : line.points)
    if (v.empty() || std::hypot(p.x - v.back().x, p.y - v.back().y) > kSnap) v.push_back(p);
  while (v.size() > 1 && std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) <= kSnap) v.pop_back();
  return v;
}

std::vector<std::vector<NVPoint>> Rings(const NVOutline& outline, double tolerance) {
  std::vector<std::vector<NVPoint>> rings;
  for (const NVPolyline& l : FlattenOutline(outline, tolerance)) {
    std::vector<NVPoint> r = CleanRing(l);
    if (r.size() >= 3) rings.push_back(std::move(r));  // an open subpath fills as if closed
  }
  return rings;
}

// Where segment ab meets segment cd: the parameters along each, when they cross or touch.
bool Meet(NVPoint a, NVPoint b, NVPoint c, NVPoint d, double* t, double* u, bool across = false) {
  double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  double den = rx * sy - ry * sx;
  double scale = std::max({std::fabs(rx), std::fabs(ry), std::fabs(sx), std::fabs(sy)});
  // The limit grows with the square of the longest side, as den does, so the test does not depend
  // on the drawing's scale. Overlapping segments on one line also end here, with t and u left
  // unset.
  if (std::fabs(den) <= 1e-14 * scale * scale) return false;  // parallel: no single crossing
  // Solves a + t*(b - a) = c + u*(d - c). For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and both t
  // and u come to 0.5.
  double qx = c.x - a.x, qy = c.y - a.y;
  *t = (qx * sy - qy * sx) / den;
  *u = (qx * ry - qy * rx) / den;
  // Across: each passes through the inside of the other, not only touching it at an end.
  const double e = across ? -1e-9 : 1e-12;
  return *t >= -e && *t <= 1 + e && *u >= -e && *u <= 1 + e;
}

struct Segment {
  size_t ring, index;
  NVPoint a, b;
  double xmin, xmax;
};

std::vector<Segment> Segments(const std::vector<std::vector<NVPoint>>& rings) {
  std::vector<Segment> s;
  for (size_t r = 0; r < rings.size(); ++r)
    for (size_t i = 0; i < rings[r].size(); ++i) {
      NVPoint a = rings[r][i], b = rings[r][(i + 1) % rings[r].size()];
      s.push_back(Segment{r, i, a, b, std::min(a.x, b.x), std::max(a.x, b.x)});
    }
  // Ordered by left end so that EachMeeting can stop at the first segment starting beyond the
  // current one's right end. Ring and index travel along because the sort loses the original
  // order.
  std::sort(s.begin(), s.end(), [](const Segment& x, const Segment& y) { return x.xmin < y.xmin; });
  return s;
}

bool Adjacent(const Segment& x, const Segment& y, size_t ringSize) {
  if (x.ring != y.ring) return false;
  size_t d = x.index > y.index ? x.index - y.index : y.index - x.index;
  // The second test joins the ring's last segment to its first: in a ring of 5, segments 4 and 0
  // differ by 4. Neighbours share an end, so they would otherwise count as touching.
  return d == 1 || d + 1 == ringSize;
}

// Calls fn for every meeting of two segments that are not neighbours in one ring (with across, only
// where they cross).
template <class F>
void EachMeeting(const std::vector<std::vector<NVPoint>>& rings, F&& fn, bool across = false) {
  std::vector<Segment> s = Segments(rings);
  for (size_t i = 0; i < s.size(); ++i)
    for (size_t j = i + 1; j < s.size() && s[j].xmin <= s[i].xmax + kSnap; ++j) {
      if (Adjacent(s[i], s[j], rings[s[i].ring].size()) || (s[i].ring == s[j].ring && s[i].index == s[j].index))
        continue;
      double ylo = std::max(std::min(s[i].a.y, s[i].b.y), std::min(s[j].a.y, s[j].b.y));
      double yhi = std::min(std::max(s[i].a.y, s[i].b.y), std::max(s[j].a.y, s[j].b.y));
      // Segments apart in height cannot meet, which spares the division in Meet.
      if (ylo > yhi + kSnap) continue;
      double t, u;
      if (Meet(s[i].a, s[i].b, s[j].a, s[j].b, &t, &u, across)) fn(s[i], t, s[j], u);
    }
}

// A ring taken apart at the points where it crosses or touches itself: loops without a repeated point.
std::vector<std::vector<NVPoint>> Loops(const std::vector<NVPoint>& ring) {
  // The points along every segment: its start, then where others meet it, in order.
  std::vector<std::vector<std::pair<double, NVPoint>>> along(ring.size());
  // One point is computed and stored for both segments, so the crossing gets the same id on either
  // pass. With a single ring, the segment index alone selects the entry in along.
  EachMeeting(std::vector<std::vector<NVPoint>>{ring}, [&](const Segment& x, double t, const Segment& y, double u) {
    NVPoint p{x.a.x + (x.b.x - x.a.x) * t, x.a.y + (x.b.y - x.a.y) * t};
    along[x.index].push_back({t, p});
    along[y.index].push_back({u, p});
  });
  std::map<std::pair<long long, long long>, int> ids;
  std::vector<NVPoint> pointOf;
  auto id = [&](NVPoint p) {
    // Rounding to the kSnap grid gives points in one cell a single id, so small rounding
    // differences do not hide a return to the same point. The first point seen stands for the
    // cell.
    auto key = std::make_pair(std::llround(p.x / kSnap), std::llround(p.y / kSnap));
    auto [it, fresh] = ids.emplace(key, static_cast<int>(pointOf.size()));
    if (fresh) pointOf.push_back(p);
    return it->second;
  };
  std::vector<int> walk;
  for (size_t i = 0; i < ring.size(); ++i) {
    walk.push_back(id(ring[i]));
    // Meetings arrive in the sweep's order; they have to be sorted by parameter for the walk to
    // pass them in the ring's direction.
    std::sort(along[i].begin(), along[i].end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : along[i]) walk.push_back(id(m.second));
  }
  // Following the ring, a point met again closes the loop run since it was first met.
  std::vector<std::vector<NVPoint>> loops;
  std::vector<int> stack;
  auto emit = [&](std::vector<int>::iterator from) {
    std::vector<NVPoint> loop;
    for (auto k = from; k != stack.end(); ++k) loop.push_back(pointOf[static_cast<size_t>(*k)]);
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  };
  // The ring (0,0), (2,2), (2,0), (0,2) crosses itself at (1,1) and gives the walk 0 1 2 3 1 4.
  // The second 1 emits the loop 1 2 3 and cuts the stack back to 0 1; the loop 0 1 4 is emitted at
  // the end.
  for (int v : walk) {
    // A meeting at a segment's end has the same id as the corner that follows, so the repeat is
    // passed over.
    if (!stack.empty() && stack.back() == v) continue;
    auto seen = std::find(stack.begin(), stack.end(), v);
    if (seen != stack.end()) {
      emit(seen);
      stack.erase(seen + 1, stack.end());
      continue;
    }
    stack.push_back(v);
  }
  while (stack.size() > 1 && stack.front() == stack.back()) stack.pop_back();
  emit(stack.begin());
  return loops;
}

double Area(const std::vector<NVPoint>& v) {
  double a = 0;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) a += v[j].x * v[i].y - v[i].x * v[j].y;
  return a / 2;
}

}  // namespace

NVRegion NVOutlineRegion(const NVOutline& outline, double tolerance, bool* failed) {
  if (failed) *failed = false;
  Multi region;
  try {
    for (const std::vector<NVPoint>& ring : Rings(outline, tolerance))
      for (const std::vector<NVPoint>& loop : Loops(ring)) {
        // Slivers with practically no area would add nothing to the fill, so they stay out of the
        // overlay.
        if (std::fabs(Area(loop)) <= 1e-12) continue;
        Poly p;
        for (const NVPoint& v : loop) p.outer().push_back(Pt(v.x, v.y));
        bg::correct(p);
        // Even-odd: every loop turns what it covers over.
        Multi next;
        // A 2 by 2 square inside a 4 by 4 one leaves 16 - 4 = 12, whichever way the rings run. The
        // result goes to a separate object because region is also an input.
        bg::sym_difference(region, p, next);
        region = std::move(next);
      }
  } catch (const std::exception&) {
    if (failed) *failed = true;
    return {};
  }
  return FromMulti(region);
}

bool NVOutlineCrosses(const NVOutline& outline, double tolerance) {
  bool crosses = false;
  EachMeeting(
      Rings(outline, tolerance), [&](const Segment&, double, const Segment&, double) { crosses = true; }, true);
  return crosses;
}

namespace {
// Shared frame of the four set operations: op receives both converted regions in the order given,
// which matters for the difference, and fills out.
template <class Op>
NVRegion Boolean(const NVRegion& a, const NVRegion& b, bool* failed, Op op) {
  if (failed) *failed = false;
  try {
    Multi out;
    op(ToMulti(a), ToMulti(b), out);
    return FromMulti(out);
  } catch (const std::exception&) {
    if (failed) *failed = true;
    return {};
  }
}
}  // namespace

NVRegion NVRegionUnion(const NVRegion& a, const NVRegion& b, bool* failed) {
  return Boolean(a, b, failed, [](const Multi& x, const Multi& y, Multi& out) { bg::union_(x, y, out); });
}

NVRegion NVRegionDifference(const NVRegion& a, const NVRegion& b, bool* failed) {
  return Boolean(a, b, failed, [](const Multi& x, const Multi& y, Multi& out) { bg::difference(x, y, out); });
}

NVRegion NVRegionIntersection(const NVRegion& a, const NVRegion& b, bool* failed) {
  return Boolean(a, b, failed, [](const Multi& x, const Multi& y, Multi& out) { bg::intersection(x, y, out); });
}

NVRegion NVRegionXor(const NVRegion& a, const NVRegion& b, bool* failed) {
  return Boolean(a, b, failed, [](const Multi& x, const Multi& y, Multi& out) { bg::sym_difference(x, y, out); });
}

// A positive distance grows the region and narrows its holes; a negative one shrinks it, possibly
// to nothing without that being a failure. Growing by 1.5 closes a 2 by 2 hole entirely.
NVRegion NVRegionOffset(const NVRegion& r, double distance, bool* failed) {
  if (failed) *failed = false;
  if (distance == 0) return r;
  try {
    Multi out;
    bg::strategy::buffer::distance_symmetric<double> by(distance);
    bg::strategy::buffer::side_straight side;
    // Outward corners become arcs, with 72 points to a full circle, or one about every 5 degrees.
    bg::strategy::buffer::join_round join(72);
    bg::strategy::buffer::end_flat end;
    bg::strategy::buffer::point_circle point(72);
    bg::buffer(ToMulti(r), out, by, side, join, end, point);
    return FromMulti(out);
  } catch (const std::exception&) {
    if (failed) *failed = true;
    return {};
  }
}

NVRegion NVRegionOuters(const NVRegion& r) {
  NVRegion out;
  for (const NVRegionPolygon& p : r) out.push_back(NVRegionPolygon{p.outer, {}});
  return out;
}

// Returns each hole as a solid polygon of its own, so that it can be subtracted from another
// region.
NVRegion NVRegionHoles(const NVRegion& r) {
  NVRegion out;
  for (const NVRegionPolygon& p : r)
    for (const auto& h : p.holes) out.push_back(NVRegionPolygon{h, {}});
  return out;
}

NVExtent NVRegionExtent(const NVRegion& r) {
  NVExtent x;
  // Outer rings suffice, since holes lie within them.
  for (const NVRegionPolygon& p : r)
    for (const NVPoint& v : p.outer) x.Add(v.x, v.y);
  return x;
}

double NVRegionOverlapArea(const NVRegion& a, const NVRegion& b, bool* failed) {
  if (failed) *failed = false;
  try {
    Multi out;
    bg::intersection(ToMulti(a), ToMulti(b), out);
    return bg::area(out);
  } catch (const std::exception&) {
    if (failed) *failed = true;
    return 0.0;
  }
}

// Holds the converted polygons and their bounding box where the region stands; moves are given
// with each overlap query and are never stored here.
struct NVRegionPrepared::Geometry {
  Multi shape;
  bg::model::box<Pt> box;
};

// An unfilled object has an empty shape, and OverlapArea returns before reading its box.
NVRegionPrepared::NVRegionPrepared() : g_(new Geometry) {}
NVRegionPrepared::NVRegionPrepared(const NVRegion& r) : g_(new Geometry{ToMulti(r), {}}) {
  bg::envelope(g_->shape, g_->box);
}
NVRegionPrepared::~NVRegionPrepared() { delete g_; }
// Each object owns its geometry and deletes it, so copies duplicate the contents and not the
// pointer.
NVRegionPrepared::NVRegionPrepared(const NVRegionPrepared& o) : g_(new Geometry(*o.g_)) {}
NVRegionPrepared& NVRegionPrepared::operator=(const NVRegionPrepared& o) {
  if (this != &o) *g_ = *o.g_;
  return *this;
}

double NVRegionPrepared::OverlapArea(double dx, double dy, const NVRegionPrepared& other, double odx, double ody,
                                     bool* failed) const {
  if (failed) *failed = false;
  if (g_->shape.empty() || other.g_->shape.empty()) return 0.0;
  // Apart by their boxes: nothing to make.
  const auto& a = g_->box;
  const auto& b = other.g_->box;
  // Boxes that merely touch count as apart because they share no area: a box from 0 to 2 moved by
  // 3 starts at 3, where one from 0 to 3 ends.
  if (a.max_corner().x() + dx <= b.min_corner().x() + odx || b.max_corner().x() + odx <= a.min_corner().x() + dx ||
      a.max_corner().y() + dy <= b.min_corner().y() + ody || b.max_corner().y() + ody <= a.min_corner().y() + dy)
    return 0.0;
  try {
    // Only this one moves, by the difference: the other stays as it is.
    Multi moved;
    // Moving both by the same amount leaves the shared area unchanged, so moves of 5 and 2 become
    // a single move of 3.
    bg::strategy::transform::translate_transformer<double, 2, 2> by(dx - odx, dy - ody);
    bg::transform(g_->shape, moved, by);
    // Boxes may overlap while the shapes do not, as with a piece in another's bay; this test then
    // spares building the intersection.
    if (!bg::intersects(moved, other.g_->shape)) return 0.0;
    Multi out;
    bg::intersection(moved, other.g_->shape, out);
    return bg::area(out);
  } catch (const std::exception&) {
    if (failed) *failed = true;
    return 0.0;
  }
}

NVOutline NVRegionOutline(const NVRegion& r, bool withHoles) {
  NVOutline out;
  auto ring = [&](const std::vector<NVPoint>& v) {
    if (v.size() < 3) return;
    NVOutlinePath p;
    p.closed = true;
    p.start = v[0];
    // Runs one step past the last point, where the remainder leads back to v[0]. A triangle thus
    // gets three segments, ending at v[1], v[2] and v[0].
    for (size_t i = 1; i <= v.size(); ++i) {
      NVOutlineSeg s;
      s.p = v[i % v.size()];
      p.segs.push_back(s);
    }
    out.push_back(std::move(p));
  };
  for (const NVRegionPolygon& p : r) {
    ring(p.outer);
    if (withHoles)
      for (const auto& h : p.holes) ring(h);
  }
  return out;
}
