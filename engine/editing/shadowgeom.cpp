/*
 * Builds shadow shapes as regions by moving, sweeping or slanting the artwork, with no state kept
 * between calls. The relief is a second stage: it takes the finished shadow together with the
 * artwork and grows one, subtracts the other, or both. Maps that can turn rings over or flatten
 * them end in a union, while moves and positive scalings hand their rings on as they are. Where
 * several region operations make one result, a shared Failure gathers their flags, so a failed
 * step in the middle still reaches the caller.
 */
#include "engine/editing/shadowgeom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Angles this close to a flat one (0, pi, 2 pi) give no cast vector.
constexpr double kFlatAngle = 0.001;

// Shoelace sum over the edges v[j] to v[i]; j starts on the last point, so the closing edge counts
// though it is not stored. The sign follows the ring's direction, so callers take the absolute
// value. An empty ring gives 0.
double RingArea(const std::vector<NVPoint>& v) {
  double a = 0;
  for (size_t i = 0, j = v.size() ? v.size() - 1 : 0; i < v.size(); j = i++) a += v[j].x * v[i].y - v[i].x * v[j].y;
  return a / 2;
}

// Failures of the steps of one shadow gather in one flag.
struct Failure {
  // May be null. Otherwise the destructor overwrites it, with false too, so a caller making
  // several such calls must gather their flags itself.
  bool* out;
  bool any = false;
  // One flag serves all the operations in turn: Take must follow each of them, before the next
  // writes to it.
  bool* Step() { return &step; }
  void Take() { any = any || step; }
  ~Failure() {
    if (out) *out = any;
  }
  bool step = false;
};

NVRegion Union(const NVRegion& a, const NVRegion& b, Failure& f) {
  NVRegion r = NVRegionUnion(a, b, f.Step());
  f.Take();
  return r;
}
NVRegion Minus(const NVRegion& a, const NVRegion& b, Failure& f) {
  // With nothing to take from or take away, a comes back as it is, without a boolean.
  if (a.empty() || b.empty()) return a;
  NVRegion r = NVRegionDifference(a, b, f.Step());
  f.Take();
  return r;
}
NVRegion Grown(const NVRegion& a, double by, Failure& f) {
  if (by == 0 || a.empty()) return a;
  NVRegion r = NVRegionOffset(a, by, f.Step());
  f.Take();
  return r;
}

double Positive(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

}  // namespace

NVRegion NVShadowRelief(const NVRegion& shadow, const NVRegion& artwork, int kind, double size, double second,
                        bool* failed) {
  Failure f{failed};
  // From here on neither size is negative or infinite, so only the outline below ever shrinks
  // anything.
  size = Positive(size);
  second = Positive(second);
  switch (kind) {
  case kReliefCutOut: return Minus(shadow, artwork, f);
  case kReliefSpread: return Grown(shadow, size, f);
  case kReliefSpreadCutOut: return Minus(Grown(shadow, size, f), artwork, f);
  case kReliefGap: return Minus(shadow, Grown(artwork, size, f), f);
  case kReliefOutline:
  case kReliefOutlineCutOut: {
    if (size == 0) return {};
    // Taking the shrunk shadow off leaves the band along the edge. A part narrower than twice the
    // size vanishes when shrunk and so stays whole: a bar 1 wide with size 0.6 is all line.
    NVRegion line = Minus(shadow, Grown(shadow, -size, f), f);
    return kind == kReliefOutline ? line : Minus(line, artwork, f);
  }
  case kReliefSpreadGap: return Minus(Grown(shadow, size, f), Grown(artwork, second, f), f);
  case kReliefSpreadOutline:
    if (second >= size) return {};
    // With size 0.3 and second 0.1 the band is 0.2 wide; once second reaches size there is no
    // band, hence the return above.
    return Minus(Grown(shadow, size, f), second > 0 ? Grown(shadow, second, f) : shadow, f);
  case kReliefPlain:
  default: return shadow;
  }
}

NVRegion NVRegionMoved(const NVRegion& r, double dx, double dy) {
  NVRegion out = r;
  for (NVRegionPolygon& p : out) {
    for (NVPoint& v : p.outer) v.x += dx, v.y += dy;
    for (auto& h : p.holes)
      for (NVPoint& v : h) v.x += dx, v.y += dy;
  }
  return out;
}

// Only the corners go through f, and the edges are drawn straight between them again.
NVRegion NVRegionMapped(const NVRegion& r, const std::function<NVPoint(NVPoint)>& f, bool* failed) {
  NVRegion mapped = r;
  for (NVRegionPolygon& p : mapped) {
    for (NVPoint& v : p.outer) v = f(v);
    for (auto& h : p.holes)
      for (NVPoint& v : h) v = f(v);
  }
  // A map may turn rings over or flatten them: the union puts them right and drops what has no area.
  return NVRegionUnion(mapped, {}, failed);
}

// Joining in rounds keeps the two operands alike in size: 5 parts become 3, then 2, then 1. A
// single part that is not empty is returned without any union.
NVRegion NVRegionUnionAll(std::vector<NVRegion> parts, bool* failed) {
  Failure f{failed};
  parts.erase(std::remove_if(parts.begin(), parts.end(), [](const NVRegion& r) { return r.empty(); }), parts.end());
  if (parts.empty()) return {};
  while (parts.size() > 1) {
    std::vector<NVRegion> next;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) next.push_back(Union(parts[i], parts[i + 1], f));
    if (parts.size() % 2) next.push_back(std::move(parts.back()));
    parts = std::move(next);
  }
  return parts[0];
}

double NVRegionArea(const NVRegion& r) {
  double a = 0;
  for (const NVRegionPolygon& p : r) {
    // Absolute areas make the result independent of the direction of the rings.
    a += std::fabs(RingArea(p.outer));
    for (const auto& h : p.holes) a -= std::fabs(RingArea(h));
  }
  return a;
}

NVPoint NVBlockFarPoint(NVPoint p, NVPoint centre, double scale, NVPoint offset) {
  return NVPoint{centre.x + scale * (p.x - centre.x) + offset.x, centre.y + scale * (p.y - centre.y) + offset.y};
}

NVRegion NVBlockFarFace(const NVRegion& artwork, NVPoint centre, double scale, NVPoint offset) {
  // At scale 0 the whole face would shrink to the one point centre + offset. The sweep then
  // consists of the artwork and side faces that taper to that point.
  if (scale <= 0) return {};
  NVRegion far = artwork;
  for (NVRegionPolygon& p : far) {
    for (NVPoint& v : p.outer) v = NVBlockFarPoint(v, centre, scale, offset);
    for (auto& h : p.holes)
      for (NVPoint& v : h) v = NVBlockFarPoint(v, centre, scale, offset);
  }
  return far;
}

NVRegion NVBlockSweep(const NVRegion& artwork, NVPoint centre, double scale, NVPoint offset, bool* failed) {
  std::vector<NVRegion> parts{artwork, NVBlockFarFace(artwork, centre, scale, offset)};
  auto sides = [&](const std::vector<NVPoint>& ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
      NVPoint a = ring[i], b = ring[(i + 1) % ring.size()];
      // The far edge is listed backwards, so that the outline runs around the side face instead of
      // crossing itself.
      std::vector<NVPoint> quad{a, b, NVBlockFarPoint(b, centre, scale, offset), NVBlockFarPoint(a, centre, scale, offset)};
      // A side seen edge on (the edge runs along the sweep) covers nothing.
      double span = std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(offset.x), std::fabs(offset.y)});
      // The limit grows with the square of the lengths, as the area does. An edge from (0, 0) to
      // (1, 0) swept by (0, 2) has area 2 and is kept; swept by (2, 0) it has area 0 and is
      // skipped.
      if (std::fabs(RingArea(quad)) <= 1e-12 * std::max(span * span, 1e-12)) continue;
      parts.push_back(NVRegion{NVRegionPolygon{std::move(quad), {}}});
    }
  };
  for (const NVRegionPolygon& p : artwork) {
    sides(p.outer);
    for (const auto& h : p.holes) sides(h);
  }
  return NVRegionUnionAll(std::move(parts), failed);
}

int CSH_CastXformPt(const double* base, const double* axis1, const double* axis2, const double* cast,
                    const double* point, double* out) {
  if (!base || !axis1 || !axis2 || !cast || !point || !out) return 0;
  const double px = point[0] - base[0], py = point[1] - base[1];
  const double det = axis1[0] * axis2[1] - axis1[1] * axis2[0];
  const double size = std::max({std::fabs(axis1[0]), std::fabs(axis1[1]), std::fabs(axis2[0]), std::fabs(axis2[1])});
  // Measured against the squared axis length, so the test does not depend on the units. Written as
  // a negation, it also catches a determinant that is not a number.
  if (!(std::fabs(det) > 1e-14 * size * size)) {
    out[0] = point[0];
    out[1] = point[1];
    return 0;
  }
  // Cramer's rule for the shares u and v. With base (0, 0), axes (1, 0) and (0, 2) and cast (1,
  // 1), the point (0.5, 1) has u = v = 0.5 and goes to (1, 0.5).
  const double u = (px * axis2[1] - py * axis2[0]) / det;
  const double v = (axis1[0] * py - axis1[1] * px) / det;
  out[0] = base[0] + u * axis1[0] + v * cast[0];
  out[1] = base[1] + u * axis1[1] + v * cast[1];
  return 1;
}

bool NVCastVector(double r, double angle, double* vx, double* vy) {
  if (!std::isfinite(angle) || !std::isfinite(r)) return false;
  double a = std::fmod(angle, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a < kFlatAngle || std::fabs(a - std::numbers::pi) < kFlatAngle || kTwoPi - a < kFlatAngle) return false;
  const double s = std::sin(a);
  // Dividing by the sine makes the vertical reach equal to the size of r: r = 2 at 30 degrees
  // gives length 4 and the vector (3.46, 2). Beyond pi the sine is negative and the vector points
  // down.
  const double length = std::fabs(s) > kFlatAngle ? std::fabs(r / s) : std::fabs(r);
  if (vx) *vx = length * std::cos(a);
  if (vy) *vy = length * s;
  return true;
}

NVRegion NVCastShadowRegion(const NVRegion& artwork, double height, double angle, bool* failed) {
  // Cleared first, because the early returns below never reach the union that would report.
  if (failed) *failed = false;
  NVExtent box = NVRegionExtent(artwork);
  if (box.IsEmpty() || !(box.ymax > box.ymin)) return artwork;
  const double h = box.ymax - box.ymin;
  double cast[2];
  if (!NVCastVector(h * (std::isfinite(height) ? height : 0), angle, &cast[0], &cast[1])) return artwork;
  const double base[2] = {box.xmin, box.ymin};
  // A box without width gets 1, since a zero axis would count as parallel to the other.
  const double axis1[2] = {box.xmax > box.xmin ? box.xmax - box.xmin : 1.0, 0};
  const double axis2[2] = {0, h};
  return NVRegionMapped(
      artwork,
      [&](NVPoint p) {
        const double in[2] = {p.x, p.y};
        double out[2] = {p.x, p.y};
        // A point at the top of the box has v = 1 and moves by the whole cast vector. For a box 2
        // high, height 0.5 at 45 degrees gives the vector (1, 1), so the corner (0, 2) goes to (1,
        // 1).
        CSH_CastXformPt(base, axis1, axis2, cast, in, out);
        return NVPoint{out[0], out[1]};
      },
      failed);
}
