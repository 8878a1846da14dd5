/*
 * Tests points against the drawing's bound, cuts segments and closed polygons to a box, and turns
 * elliptic arcs into cubic Bézier pieces. Nothing is kept between calls. Segments are cut by
 * narrowing a parameter range, while polygons pass through one filter per box side, each working
 * on the output of the one before.
 */
#include "engine/common/geometry.h"

#include <algorithm>
#include <cmath>

bool NVInCoordinateRange(NVPoint p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= NV_MAX_COORDINATE &&
         std::fabs(p.y) <= NV_MAX_COORDINATE;
}

// Liang-Barsky: the segment's parameter range inside each of the four edges.
bool NVClipSegment(NVPoint& a, NVPoint& b, const NVExtent& box) {
  double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.xmin, box.xmax - a.x, a.y - box.ymin, box.ymax - a.y};
  for (int i = 0; i < 4; ++i) {
    // A segment of zero length takes this branch for all four edges, so a point inside the box is
    // kept as it is.
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this edge and outside it
      continue;
    }
    double r = q[i] / p[i];
    // Negative p means the segment enters across this edge, so r can only raise t0; positive p
    // means it leaves, lowering t1. From x = -5 to 15 in a box from 0 to 10, r is 0.25 and then
    // 0.75.
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // Both ends are computed before either is stored, since each needs the original a.
  NVPoint na{a.x + t0 * dx, a.y + t0 * dy}, nb{a.x + t1 * dx, a.y + t1 * dy};
  a = na;
  b = nb;
  return true;
}

namespace {

// One edge of the box: keeps the side where inside(p) holds, with the crossing points on the edge.
template <class Inside, class Cross>
void ClipEdge(const std::vector<NVPoint>& in, std::vector<NVPoint>& out, Inside inside, Cross cross) {
  out.clear();
  size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const NVPoint& a = in[i];
    const NVPoint& b = in[(i + 1) % n];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    // Crossing only when the sides differ also keeps the divisor in AtX and AtY from being zero.
    if (ia != ib) out.push_back(cross(a, b));
  }
}

NVPoint AtX(const NVPoint& a, const NVPoint& b, double x) {
  double t = (x - a.x) / (b.x - a.x);
  return NVPoint{x, a.y + t * (b.y - a.y)};
}

NVPoint AtY(const NVPoint& a, const NVPoint& b, double y) {
  double t = (y - a.y) / (b.y - a.y);
  return NVPoint{a.x + t * (b.x - a.x), y};
}

}  // namespace

void NVClipPolygon(std::vector<NVPoint>& poly, const NVExtent& box) {
  std::vector<NVPoint> tmp;
  // The passes alternate between the two buffers; their even number leaves the result in poly.
  ClipEdge(poly, tmp, [&](const NVPoint& p) { return p.x >= box.xmin; },
           [&](const NVPoint& a, const NVPoint& b) { return AtX(a, b, box.xmin); });
  ClipEdge(tmp, poly, [&](const NVPoint& p) { return p.x <= box.xmax; },
           [&](const NVPoint& a, const NVPoint& b) { return AtX(a, b, box.xmax); });
  ClipEdge(poly, tmp, [&](const NVPoint& p) { return p.y >= box.ymin; },
           [&](const NVPoint& a, const NVPoint& b) { return AtY(a, b, box.ymin); });
  ClipEdge(tmp, poly, [&](const NVPoint& p) { return p.y <= box.ymax; },
           [&](const NVPoint& a, const NVPoint& b) { return AtY(a, b, box.ymax); });
}

std::vector<NVCubicPiece> NVArcToCubics(NVPoint c, NVPoint u, NVPoint v, double t0, double t1) {
  double sweep = t1 - t0;
  // The small allowance stops rounding from adding a piece at exact quarter turns; a zero sweep
  // gives 0, raised to 1 below.
  int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (NV_PI / 2) - 1e-9));
  pieces = std::clamp(pieces, 1, 64);
  // The control distance that makes a piece meet the arc at its middle.
  double step = sweep / pieces, k = 4.0 / 3.0 * std::tan(step / 4);
  auto at = [&](double t) {
    return NVPoint{c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)};
  };
  auto slope = [&](double t) {
    return NVPoint{-u.x * std::sin(t) + v.x * std::cos(t), -u.y * std::sin(t) + v.y * std::cos(t)};
  };
  std::vector<NVCubicPiece> out;
  out.reserve(pieces);
  for (int i = 0; i < pieces; ++i) {
    double a = t0 + i * step, b = a + step;
    NVPoint p0 = at(a), p1 = at(b), d0 = slope(a), d1 = slope(b);
    // k has the sign of step, so a backward arc gets its controls on the correct side; a quarter
    // turn gives about 0.5523.
    out.push_back(NVCubicPiece{NVPoint{p0.x + k * d0.x, p0.y + k * d0.y},
                               NVPoint{p1.x - k * d1.x, p1.y - k * d1.y}, p1});
  }
  return out;
}
