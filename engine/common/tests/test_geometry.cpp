// The shared geometry: the coordinate bound, clipping to a box, arcs as cubic pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/common/geometry.h"

namespace {

// The box is 10 wide and 5 high, area 50. The expected points and areas in both clipping tables
// are worked out from these numbers, so changing it means working the tables out again.
const NVExtent kBox{0, 0, 10, 5};

TEST(Geometry, CoordinateBound) {
  // NaN compares false with everything, so a check that only rejects values beyond the bound would
  // let it through; the last row pins that down.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case { NVPoint p; bool in; } cases[] = {
      {{0, 0}, true},
      {{NV_MAX_COORDINATE, -NV_MAX_COORDINATE}, true},
      {{NV_MAX_COORDINATE * 1.000001, 0}, false},
      {{0, -NV_MAX_COORDINATE * 1.000001}, false},
      {{inf, 0}, false},
      {{0, nan}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NVInCoordinateRange(c.p), c.in) << c.p.x << ", " << c.p.y;
  // Stored coordinates stay clear of the empty extent's start.
  EXPECT_LT(NV_MAX_COORDINATE, NVExtent{}.xmin);
}

TEST(Geometry, SegmentsClippedToTheBox) {
  struct Case {
    const char* what;
    NVPoint a, b;
    bool kept;
    NVPoint ca, cb;
  } cases[] = {
      {"inside", {1, 1}, {9, 4}, true, {1, 1}, {9, 4}},
      {"across one edge", {5, 2}, {15, 2}, true, {5, 2}, {10, 2}},
      {"across two edges", {-5, 1}, {15, 1}, true, {0, 1}, {10, 1}},
      {"backwards across a corner", {12, 7}, {8, 3}, true, {10, 5}, {8, 3}},
      {"on an edge", {0, 0}, {10, 0}, true, {0, 0}, {10, 0}},
      {"beside it", {11, 0}, {12, 5}, false, {}, {}},
      {"parallel, outside", {-1, 6}, {11, 6}, false, {}, {}},
      {"past a corner", {9, 7}, {12, 4}, false, {}, {}},
      {"a point inside", {3, 3}, {3, 3}, true, {3, 3}, {3, 3}},
      {"a point outside", {3, 8}, {3, 8}, false, {}, {}},
  };
  // Two rows run through a corner's neighbourhood. From (12, 7) to (8, 3) the line is y = x - 5,
  // which meets the box exactly at (10, 5). From (9, 7) to (12, 4) x + y stays 16, while the box
  // reaches only 15, so it misses although its x and y ranges both overlap the box.
  for (const Case& c : cases) {
    // NVClipSegment moves the ends it is given, so it works on copies.
    NVPoint a = c.a, b = c.b;
    ASSERT_EQ(NVClipSegment(a, b, kBox), c.kept) << c.what;
    if (!c.kept) continue;
    EXPECT_NEAR(a.x, c.ca.x, 1e-12) << c.what;
    EXPECT_NEAR(a.y, c.ca.y, 1e-12) << c.what;
    EXPECT_NEAR(b.x, c.cb.x, 1e-12) << c.what;
    EXPECT_NEAR(b.y, c.cb.y, 1e-12) << c.what;
  }
}

// Shoelace sum: the modulo closes the outline and fabs makes the direction irrelevant. For (1, 1),
// (4, 1), (4, 3) the terms are -3, 8 and 1, so the area is 3.
double Area(const std::vector<NVPoint>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const NVPoint &u = p[i], &v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

TEST(Geometry, PolygonsClippedToTheBox) {
  struct Case {
    const char* what;
    std::vector<NVPoint> poly;
    double area;  // of what is left
  } cases[] = {
      {"inside", {{1, 1}, {4, 1}, {4, 3}}, 3},
      {"over a corner", {{8, 3}, {14, 3}, {14, 9}, {8, 9}}, 4},
      {"round the whole box", {{-1, -1}, {11, -1}, {11, 6}, {-1, 6}}, 50},
      {"a triangle over three edges", {{-5, 2.5}, {5, -2.5}, {5, 7.5}}, 25},
      {"outside", {{11, 1}, {14, 1}, {14, 4}}, 0},
  };
  // Taken by value because the polygon is clipped in place. The triangle over three edges already
  // spans y from 0 to 5 at x = 0 and widens from there, so a 5 by 5 square of it is left: 25.
  for (Case c : cases) {
    NVClipPolygon(c.poly, kBox);
    if (c.area == 0) {
      EXPECT_LT(c.poly.size(), 3u) << c.what;
      continue;
    }
    EXPECT_NEAR(Area(c.poly), c.area, 1e-9) << c.what;
    // The area alone could come out right with a vertex outside, so each vertex is checked too.
    for (const NVPoint& p : c.poly) {
      EXPECT_GE(p.x, kBox.xmin - 1e-12) << c.what;
      EXPECT_LE(p.x, kBox.xmax + 1e-12) << c.what;
      EXPECT_GE(p.y, kBox.ymin - 1e-12) << c.what;
      EXPECT_LE(p.y, kBox.ymax + 1e-12) << c.what;
    }
  }
}

// A piece does not hold its own start; the caller passes the end of the piece before it as p0.
NVPoint Bezier(NVPoint p0, const NVCubicPiece& k, double t) {
  double s = 1 - t, a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
  return NVPoint{a * p0.x + b * k.c1.x + c * k.c2.x + d * k.p.x,
                 a * p0.y + b * k.c1.y + c * k.c2.y + d * k.p.y};
}

// Pieces of at most a quarter turn (at most 64 of them), joined end to end, each meeting the ellipse
// at its ends and its middle and staying close to it between; u and v need not be the axes.
TEST(Geometry, ArcsAsCubicPieces) {
  struct Case {
    const char* what;
    NVPoint c, u, v;
    double t0, t1;
    // The sweep divided by a quarter turn, rounded up: 5.7 / 1.571 = 3.63 gives 4. Forty half
    // turns would need 80 and stop at 64.
    size_t pieces;
  } cases[] = {
      {"a quarter circle", {0, 0}, {1, 0}, {0, 1}, 0, NV_PI / 2, 1},
      {"a whole ellipse", {2, 1}, {3, 0}, {0, 1}, 0, 2 * NV_PI, 4},
      {"a little over a half, backwards", {0, 0}, {1, 0}, {0, 1}, NV_PI, -0.1, 3},
      {"a sliver", {0, 0}, {1, 0}, {0, 1}, 1, 1 + 1e-6, 1},
      {"a turned ellipse", {5, 5}, {2, 2}, {-0.5, 0.5}, 0.3, 6.0, 4},
      {"many turns", {0, 0}, {1, 0}, {0, 1}, 0, 40 * NV_PI, 64},
  };
  for (const Case& c : cases) {
    auto at = [&](double t) {
      return NVPoint{c.c.x + c.u.x * std::cos(t) + c.v.x * std::sin(t),
                     c.c.y + c.u.y * std::cos(t) + c.v.y * std::sin(t)};
    };
    std::vector<NVCubicPiece> pieces = NVArcToCubics(c.c, c.u, c.v, c.t0, c.t1);
    ASSERT_EQ(pieces.size(), c.pieces) << c.what;
    double radius = std::max(std::hypot(c.u.x, c.u.y), std::hypot(c.v.x, c.v.y));
    // Signed, so it is negative for an arc that runs backwards.
    double step = (c.t1 - c.t0) / pieces.size();
    NVPoint from = at(c.t0);
    for (size_t i = 0; i < pieces.size(); ++i) {
      NVPoint end = at(c.t0 + (i + 1) * step);
      EXPECT_NEAR(pieces[i].p.x, end.x, 1e-12 * (1 + radius)) << c.what << " piece " << i;
      EXPECT_NEAR(pieces[i].p.y, end.y, 1e-12 * (1 + radius)) << c.what << " piece " << i;
      NVPoint mid = Bezier(from, pieces[i], 0.5), want = at(c.t0 + (i + 0.5) * step);
      EXPECT_LT(std::hypot(mid.x - want.x, mid.y - want.y), 1e-9 * (1 + radius)) << c.what << " piece " << i;
      // The capped row has steps of 40 pi / 64, about 1.96, too wide for this tolerance, and skips
      // the check. The slack keeps exact quarter turns in.
      if (std::fabs(step) <= NV_PI / 2 + 1e-12) {
        // Between, the piece keeps to the ellipse: mapped back onto the unit circle, it stays on it.
        NVPoint q = Bezier(from, pieces[i], 0.25);
        double dx = q.x - c.c.x, dy = q.y - c.c.y, det = c.u.x * c.v.y - c.v.x * c.u.y;
        // Cramer's rule solves d = cu * u + sv * v, which also holds when u and v are not
        // perpendicular.
        double cu = (dx * c.v.y - c.v.x * dy) / det, sv = (c.u.x * dy - dx * c.u.y) / det;
        EXPECT_NEAR(std::hypot(cu, sv), 1.0, 3e-4) << c.what << " piece " << i;
      }
      from = pieces[i].p;
    }
  }
}

}  // namespace
