// Geometry of the drawing database: outlines of every kind of entity (straight and cubic Bézier
// segments), their exact extents, and hit tests.
#include <algorithm>
#include <cmath>

#include "engine/common/drawdb.h"
#include "engine/common/geometry.h"
#include "engine/common/outline.h"

namespace {

// Control distance of a cubic Bézier quarter circle.
constexpr double kKappa = 0.5522847498307936;

// The caller passes the sine and cosine so that many points can be turned for one evaluation of
// each. A positive angle turns from the x axis towards the y axis: (2, 0) about (1, 0) with sine 1
// and cosine 0 gives (1, 1).
NVPoint Rotate(NVPoint p, NVPoint about, double sinA, double cosA) {
  double dx = p.x - about.x, dy = p.y - about.y;
  return NVPoint{about.x + dx * cosA - dy * sinA, about.y + dx * sinA + dy * cosA};
}

// Turns only the paths from index `from` on, so a caller can append to an outline that already
// holds other entities without moving those. Turning the control points along with the end points
// turns the whole curve exactly. Zero degrees returns early and leaves the coordinates bit for bit
// as they were.
void RotateOutline(NVOutline& o, size_t from, NVPoint about, double degrees) {
  if (degrees == 0) return;
  double a = degrees * NV_PI / 180.0, s = std::sin(a), c = std::cos(a);
  for (size_t i = from; i < o.size(); ++i) {
    NVOutlinePath& p = o[i];
    p.start = Rotate(p.start, about, s, c);
    for (NVOutlineSeg& g : p.segs) {
      g.c1 = Rotate(g.c1, about, s, c);
      g.c2 = Rotate(g.c2, about, s, c);
      g.p = Rotate(g.p, about, s, c);
    }
  }
}

NVOutlineSeg Line(double x, double y) {
  NVOutlineSeg s;
  s.p = NVPoint{x, y};
  return s;
}

NVOutlineSeg Cubic(NVPoint c1, NVPoint c2, NVPoint p) {
  NVOutlineSeg s;
  s.cubic = true;
  s.c1 = c1;
  s.c2 = c2;
  s.p = p;
  return s;
}

// Arc of an axis-parallel ellipse centred at c from angle a0 to a1 (radians).
void AppendArc(NVOutlinePath& path, NVPoint c, double rx, double ry, double a0, double a1) {
  // Only control and end points are appended, so the path must already stand at the arc's point
  // for a0. An a1 below a0 runs the arc the other way, which the inverted box corners rely on.
  for (const NVCubicPiece& k : NVArcToCubics(c, NVPoint{rx, 0}, NVPoint{0, ry}, a0, a1))
    path.segs.push_back(Cubic(k.c1, k.c2, k.p));
}

// An oval's outline points: the start, then control, control and end point of each quarter, turned
// by its angle.
void EllipsePoints(const OvalData& o, NVPoint pts[13]) {
  double cx = o.cx, cy = o.cy, rx = o.rx, ry = o.ry;
  // The unturned points, with both axes measured from the centre. The thirteenth repeats the
  // first, so the four quarters close without an extra line.
  const NVPoint p[13] = {{cx + rx, cy},
                         {cx + rx, cy + kKappa * ry}, {cx + kKappa * rx, cy + ry}, {cx, cy + ry},
                         {cx - kKappa * rx, cy + ry}, {cx - rx, cy + kKappa * ry}, {cx - rx, cy},
                         {cx - rx, cy - kKappa * ry}, {cx - kKappa * rx, cy - ry}, {cx, cy - ry},
                         {cx + kKappa * rx, cy - ry}, {cx + rx, cy - kKappa * ry}, {cx + rx, cy}};
  if (o.angle == 0) {
    std::copy(p, p + 13, pts);
    return;
  }
  double a = o.angle * NV_PI / 180.0, sinA = std::sin(a), cosA = std::cos(a);
  for (int i = 0; i < 13; ++i) pts[i] = Rotate(p[i], NVPoint{cx, cy}, sinA, cosA);
}

void EllipseOutline(NVOutline& out, const OvalData& o) {
  NVPoint pts[13];
  EllipsePoints(o, pts);
  NVOutlinePath p;
  p.start = pts[0];
  p.segs.reserve(4);
  // Quarter k takes three points after the shared start: k = 1 uses points 4, 5 and 6 and begins
  // where quarter 0 ended, at point 3.
  for (int k = 0; k < 4; ++k) p.segs.push_back(Cubic(pts[1 + 3 * k], pts[2 + 3 * k], pts[3 + 3 * k]));
  p.closed = true;
  out.push_back(std::move(p));
}

// One frame of a box (axis-parallel, before rotation), counter-clockwise from the bottom edge.
void BoxFrame(NVOutline& out, double cx, double cy, double hw, double hh, double hc, double vc, int style) {
  // With half sizes 50 and 20 both corner sizes become 20, so the short sides turn into half
  // circles. The given corner sizes are ignored, and the rest runs as for style 1.
  if (style == 3) {  // round ends: the corners take half the shorter side
    hc = vc = std::min(hw, hh);
    style = 1;
  }
  // A corner larger than half the side would make the straight edges run backwards, so each size
  // is limited on its own axis.
  if (hc > hw) hc = hw;
  if (vc > hh) vc = hh;
  double x0 = cx - hw, x1 = cx + hw, y0 = cy - hh, y1 = cy + hh;
  NVOutlinePath p;
  p.closed = true;
  p.segs.reserve(style == 1 || style == 2 ? 8 : 4);
  // Plain rectangle, also for any other style once a corner size is zero or less, because there is
  // no corner left to shape.
  if (style == 0 || hc <= 0 || vc <= 0) {
    p.start = NVPoint{x0, y0};
    p.segs = {Line(x1, y0), Line(x1, y1), Line(x0, y1), Line(x0, y0)};
    out.push_back(std::move(p));
    return;
  }
  // Corner centres (rounded: inside the box; inverted: at the box corners).
  struct Corner {
    double cx, cy, a0;  // a0: start angle of the convex quarter
  };
  // The order is bottom right, top right, top left, bottom left. For the first, angle -90 degrees
  // from the centre gives (x1 - hc, y0), where the bottom edge stops, and 0 degrees gives (x1, y0
  // + vc), where the right edge starts.
  const Corner rounded[4] = {{x1 - hc, y0 + vc, -NV_PI / 2}, {x1 - hc, y1 - vc, 0},
                             {x0 + hc, y1 - vc, NV_PI / 2}, {x0 + hc, y0 + vc, NV_PI}};
  // Here the centre is the box corner itself. At bottom right 180 degrees gives (x1 - hc, y0), and
  // going back to 90 degrees gives (x1, y0 + vc), the same two points as the rounded corner but
  // with the curve bulging inwards.
  const Corner corners[4] = {{x1, y0, NV_PI}, {x1, y1, 1.5 * NV_PI}, {x0, y1, 0}, {x0, y0, NV_PI / 2}};
  // Starts just past the bottom left corner, so the last corner of the loop ends exactly here and
  // closes the frame.
  p.start = NVPoint{x0 + hc, y0};
  for (int i = 0; i < 4; ++i) {
    // Straight edge up to the next corner's start, then the corner.
    switch (i) {
      case 0: p.segs.push_back(Line(x1 - hc, y0)); break;
      case 1: p.segs.push_back(Line(x1, y1 - vc)); break;
      case 2: p.segs.push_back(Line(x0 + hc, y1)); break;
      case 3: p.segs.push_back(Line(x0, y0 + vc)); break;
    }
    // The point where the corner meets the next edge is the same for each corner style. Styles
    // other than 1 and 2 that get this far are cut straight across to it.
    NVPoint end = i == 0 ? NVPoint{x1, y0 + vc} : i == 1 ? NVPoint{x1 - hc, y1}
                : i == 2 ? NVPoint{x0, y1 - vc} : NVPoint{x0 + hc, y0};
    if (style == 1) {
      AppendArc(p, NVPoint{rounded[i].cx, rounded[i].cy}, hc, vc, rounded[i].a0, rounded[i].a0 + NV_PI / 2);
    } else if (style == 2) {
      // Concave: a quarter around the box corner, turning the other way.
      AppendArc(p, NVPoint{corners[i].cx, corners[i].cy}, hc, vc, corners[i].a0, corners[i].a0 - NV_PI / 2);
    } else {
      p.segs.push_back(Line(end.x, end.y));
    }
    if (!p.segs.empty()) p.segs.back().p = end;  // exact corner end against rounding
  }
  out.push_back(std::move(p));
}

void BoxOutline(NVOutline& out, const BoxData& b) {
  size_t from = out.size();
  BoxFrame(out, b.cx, b.cy, b.hw, b.hh, b.hc, b.vc, b.style);
  double d = b.optionDistance;
  // The second, inner frame is drawn only when both half sizes exceed the distance; otherwise it
  // would have no size or be turned inside out.
  if (b.option && d > 0 && b.hw > d && b.hh > d) {
    // Shrinking the corner by the distance keeps its centre in place, so the frames stay parallel.
    // With hc 10 and distance 3 the inner corner is 7, and hw - 3 - 7 equals hw - 10. A distance
    // at or above the corner size leaves the inner corner square.
    double hc = b.hc > d ? b.hc - d : 0, vc = b.vc > d ? b.vc - d : 0;
    // Inverted corners are centred on the frame's own corner, which moves in with the frame, so
    // they keep their full size.
    if (b.style == 2) hc = b.hc, vc = b.vc;
    BoxFrame(out, b.cx, b.cy, b.hw - d, b.hh - d, hc, vc, b.style);
  }
  // Both frames are built axis-parallel and then turned together about the box's centre; anything
  // in the outline before them stays as it is.
  RotateOutline(out, from, NVPoint{b.cx, b.cy}, b.angle);
}

// The turning point is given separately from the rectangle: images turn about their centre, texts
// about their anchor point.
void RectOutline(NVOutline& out, double x0, double y0, double x1, double y1, double angle, NVPoint about) {
  size_t from = out.size();
  NVOutlinePath p;
  p.start = NVPoint{x0, y0};
  p.segs = {Line(x1, y0), Line(x1, y1), Line(x0, y1), Line(x0, y0)};
  p.closed = true;
  out.push_back(std::move(p));
  RotateOutline(out, from, about, angle);
}

// The box a text without glyph outline takes: an estimate from its size and character count.
void TextBoxOutline(NVOutline& out, const TextData& t) {
  size_t longest = 0, current = 0, lines = 1;
  for (char ch : t.text) {
    if (ch == '\r' || ch == '\n') {
      // A carriage return followed by a line feed counts as one break: the return adds the line
      // and resets the count, so the line feed finds current at 0. The text "ab\r\ncd" gives two
      // lines with a longest of 2.
      if (ch == '\r' || current > 0) ++lines;
      current = 0;
      continue;
    }
    if (++current > longest) longest = current;
  }
  // With size 10, a longest line of 4 characters, two lines and no line spacing set, the width is
  // 24 and the spacing 12; the box then reaches from y - 14 to y + 8.
  double w = 0.6 * t.size * static_cast<double>(longest);
  double spacing = t.lineSpacing > 0 ? t.lineSpacing : 1.2 * t.size;
  double top = t.y + 0.8 * t.size;
  double bottom = t.y - 0.2 * t.size - static_cast<double>(lines - 1) * spacing;
  // The anchor x is the left edge for justification 1, the middle for 0 and the right edge for
  // other values.
  double left = t.justification == 1 ? t.x : t.justification == 0 ? t.x - w / 2 : t.x - w;
  RectOutline(out, left, bottom, left + w, top, t.angle, NVPoint{t.x, t.y});
}

// Bounds of a cubic on one axis: end points plus the extrema inside (0, 1).
void CubicBounds(double p0, double p1, double p2, double p3, double& lo, double& hi) {
  // The limits passed in are only ever widened, so one pair can collect the bounds of a whole
  // path.
  auto take = [&](double v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  };
  take(p0);
  take(p3);
  // Coefficients of the derivative divided by 3, a*t*t + b*t + c, whose roots are the turning
  // points. For 0, 1, 1, 0 they are 0, -2 and 1, so the turning point is t = 0.5 with value 0.75,
  // less than the control points would suggest.
  double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
  auto at = [&](double t) {
    if (t > 0 && t < 1) {
      double u = 1 - t;
      take(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
  };
  // Without a square term the derivative is linear and the formula below would divide by almost
  // zero. When b vanishes too, the end points already give the bounds.
  if (std::fabs(a) < 1e-14) {
    if (std::fabs(b) > 1e-14) at(-c / b);
    return;
  }
  double disc = b * b - 4 * a * c;
  // No real root means the curve only rises or only falls on this axis, so its end points are
  // enough.
  if (disc < 0) return;
  double r = std::sqrt(disc);
  at((-b + r) / (2 * a));
  at((-b - r) / (2 * a));
}

// Grows an extent along a path as OutlineExtent does, one segment at a time.
struct ExtentWalk {
  NVExtent x;
  NVPoint last;
  void Start(NVPoint p) {
    x.Add(p.x, p.y);
    last = p;
  }
  void LineTo(NVPoint p) {
    x.Add(p.x, p.y);
    last = p;
  }
  // Needs Start first, since the curve begins at `last`. The two axes are bounded independently,
  // as their extrema usually fall at different t.
  void CurveTo(NVPoint c1, NVPoint c2, NVPoint p) {
    double lo = x.xmin, hi = x.xmax;
    CubicBounds(last.x, c1.x, c2.x, p.x, lo, hi);
    x.xmin = lo, x.xmax = hi;
    lo = x.ymin, hi = x.ymax;
    CubicBounds(last.y, c1.y, c2.y, p.y, lo, hi);
    x.ymin = lo, x.ymax = hi;
    last = p;
  }
};

double DistToSegment(NVPoint p, NVPoint a, NVPoint b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  // A segment without length is treated as its first point, which avoids a division by zero and
  // lets DistanceToPolylines measure single points. Clamping t below makes the ends count as the
  // nearest points when the foot of the perpendicular lies outside.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return std::sqrt(qx * qx + qy * qy);
}

// Appends the curve without its first point, which the caller must have added already; this way
// the two halves of a split don't repeat their common point.
void FlattenCubic(std::vector<NVPoint>& pts, NVPoint p0, NVPoint c1, NVPoint c2, NVPoint p3, double tol,
                  int depth) {
  // A Bézier curve stays inside the hull of its four points, so when both control points are
  // within tol of the chord the curve is as well. The depth limit ends the recursion when that is
  // never reached, at no more than 65536 pieces per curve.
  double d1 = DistToSegment(c1, p0, p3), d2 = DistToSegment(c2, p0, p3);
  if (depth >= 16 || (d1 <= tol && d2 <= tol)) {
    pts.push_back(p3);
    return;
  }
  // Halves the curve by repeated midpoints: m lies on the curve and ends the first half. The first
  // half must be flattened first to keep the points in path order.
  NVPoint a{(p0.x + c1.x) / 2, (p0.y + c1.y) / 2}, b{(c1.x + c2.x) / 2, (c1.y + c2.y) / 2};
  NVPoint c{(c2.x + p3.x) / 2, (c2.y + p3.y) / 2};
  NVPoint ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2};
  NVPoint m{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
  FlattenCubic(pts, p0, a, ab, m, tol, depth + 1);
  FlattenCubic(pts, m, bc, c, p3, tol, depth + 1);
}

bool SegmentTouchesBox(NVPoint a, NVPoint b, const NVExtent& box) { return NVClipSegment(a, b, box); }

}  // namespace

// ---- public helpers -----------------------------------------------------------------------------------

NVExtent OutlineExtent(const NVOutline& outline) {
  // Curves add their true extrema rather than their control points, so the box is tight. An
  // outline without paths returns the extent as it was constructed.
  NVExtent x;
  for (const NVOutlinePath& p : outline) {
    x.Add(p.start.x, p.start.y);
    NVPoint last = p.start;
    for (const NVOutlineSeg& s : p.segs) {
      if (s.cubic) {
        double lo = x.xmin, hi = x.xmax;
        CubicBounds(last.x, s.c1.x, s.c2.x, s.p.x, lo, hi);
        x.xmin = lo, x.xmax = hi;
        lo = x.ymin, hi = x.ymax;
        CubicBounds(last.y, s.c1.y, s.c2.y, s.p.y, lo, hi);
        x.ymin = lo, x.ymax = hi;
      } else {
        x.Add(s.p.x, s.p.y);
      }
      last = s.p;
    }
  }
  return x;
}

std::vector<NVPolyline> FlattenOutline(const NVOutline& outline, double tolerance) {
  // Written as a negated comparison so that a NaN is replaced too, along with zero and negative
  // tolerances.
  if (!(tolerance > 1e-9)) tolerance = 1e-9;
  std::vector<NVPolyline> out;
  for (const NVOutlinePath& p : outline) {
    NVPolyline line;
    line.closed = p.closed;
    line.points.push_back(p.start);
    NVPoint last = p.start;
    for (const NVOutlineSeg& s : p.segs) {
      if (s.cubic)
        FlattenCubic(line.points, last, s.c1, s.c2, s.p, tolerance, 0);
      else
        line.points.push_back(s.p);
      last = s.p;
    }
    const NVPoint& f = line.points.front();
    // A path not marked closed still counts as closed when it returns to its start, so it can
    // contain points in the tests below and count as closed in ClosedOutline.
    if (!line.closed && line.points.size() > 2 && std::fabs(f.x - last.x) < 1e-8 && std::fabs(f.y - last.y) < 1e-8)
      line.closed = true;
    out.push_back(std::move(line));
  }
  return out;
}

// Even-odd rule with one flag shared by all polylines: a point inside an outer ring and also
// inside an inner one is toggled twice and counts as outside, which makes the inner ring a hole.
// Open polylines take no part.
bool PointInPolylines(const std::vector<NVPolyline>& lines, double x, double y) {
  bool inside = false;
  for (const NVPolyline& l : lines) {
    if (!l.closed || l.points.size() < 3) continue;
    size_t n = l.points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const NVPoint& a = l.points[i];
      const NVPoint& b = l.points[j];
      // Comparing strictly on both ends counts a vertex shared by two edges once where the outline
      // passes through the height y, and skips horizontal edges, so b.y - a.y is never zero in the
      // division.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  return inside;
}

double DistanceToPolylines(const std::vector<NVPolyline>& lines, double x, double y) {
  // Returned unchanged when there is nothing to measure, which is farther than any practical
  // tolerance.
  double best = 1e300;
  NVPoint p{x, y};
  for (const NVPolyline& l : lines) {
    size_t n = l.points.size();
    if (n == 1) best = std::fmin(best, DistToSegment(p, l.points[0], l.points[0]));
    for (size_t i = 1; i < n; ++i) best = std::fmin(best, DistToSegment(p, l.points[i - 1], l.points[i]));
    if (l.closed && n > 2) best = std::fmin(best, DistToSegment(p, l.points[n - 1], l.points[0]));
  }
  return best;
}

// ---- the database's geometry ------------------------------------------------------------------------

NVPoint DrawingDatabase::SegmentEnd(int32_t segment) const {
  const auto* s = std::get_if<SegmentData>(Data(segment));
  if (!s) return NVPoint{};
  // The meaning of v depends on the type. A curve holds two control points, then its end; an arc
  // holds centre, radius, start angle and sweep in degrees. Centre (0, 0), radius 10, start 0 and
  // sweep 90 end at (0, 10).
  switch (entries_[segment].type) {
    case kEntCurveTo: return NVPoint{s->v[4], s->v[5]};
    case kEntArcSeg: {
      double a = (s->v[3] + s->v[4]) * NV_PI / 180.0;
      return NVPoint{s->v[0] + s->v[2] * std::cos(a), s->v[1] + s->v[2] * std::sin(a)};
    }
    default: return NVPoint{s->v[0], s->v[1]};
  }
}

void DrawingDatabase::OutlineInto(int32_t entity, NVOutline& out, int depth) const {
  // Appends to `out` without clearing it, so members of groups and paths collect in one outline.
  // The depth limit stops the recursion should groups nest too deeply or contain themselves.
  if (!IsLive(entity) || depth > 256) return;
  const ListEntry& r = entries_[entity];
  const EntityData* d = Data(entity);
  switch (r.type) {
    case kEntOval:
      if (auto* o = std::get_if<OvalData>(d)) EllipseOutline(out, *o);
      break;
    case kEntBox:
      if (auto* b = std::get_if<BoxData>(d)) BoxOutline(out, *b);
      break;
    case kEntPolygon:
      if (auto* p = std::get_if<PolygonData>(d)) {
        NVOutlinePath path;
        path.start = p->points.front();
        path.segs.reserve(p->points.size());
        for (size_t i = 1; i < p->points.size(); ++i) path.segs.push_back(Line(p->points[i].x, p->points[i].y));
        path.segs.push_back(Line(path.start.x, path.start.y));
        path.closed = true;
        out.push_back(std::move(path));
      }
      break;
    case kEntImage:
      if (auto* im = std::get_if<ImageData>(d))
        RectOutline(out, im->cx - im->hw, im->cy - im->hh, im->cx + im->hw, im->cy + im->hh,
                    im->angle, NVPoint{im->cx, im->cy});
      break;
    case kEntCompound:
      if (auto* t = std::get_if<TextData>(d)) {
        if (!t->outline.empty())
          out.insert(out.end(), t->outline.begin(), t->outline.end());
        else
          TextBoxOutline(out, *t);
      } else {
        // Each subpath becomes a path of its own in the same outline, which lets the even-odd test
        // treat inner ones as holes.
        EachMember(r.ownChain, [&](int32_t p) { OutlineInto(p, out, depth + 1); });
      }
      break;
    case kEntGroup:
      EachMember(r.ownChain, [&](int32_t m) { OutlineInto(m, out, depth + 1); });
      break;
    case kEntSubPath: {
      // The own chain starts with a head entry, so the first real member is the one after it. A
      // subpath that doesn't begin with a move-to has no starting point and yields no outline.
      int32_t first = IsLive(r.ownChain) ? entries_[r.ownChain].next : 0;
      if (!IsLive(first) || entries_[first].type != kEntMoveTo) break;
      NVOutlinePath path;
      path.start = SegmentEnd(first);
      path.closed = (r.flags & kFlagClosed) != 0;
      NVPoint last = path.start;
      EachMember(r.ownChain, [&](int32_t seg) {
        if (seg == first) return;
        const auto* s = std::get_if<SegmentData>(Data(seg));
        if (!s) return;
        uint8_t t = entries_[seg].type;
        if (t == kEntLineTo) {
          path.segs.push_back(Line(s->v[0], s->v[1]));
        } else if (t == kEntCurveTo) {
          path.segs.push_back(Cubic({s->v[0], s->v[1]}, {s->v[2], s->v[3]}, {s->v[4], s->v[5]}));
        } else if (t == kEntArcSeg) {
          double a0 = s->v[3] * NV_PI / 180.0, a1 = (s->v[3] + s->v[4]) * NV_PI / 180.0;
          NVPoint from{s->v[0] + s->v[2] * std::cos(a0), s->v[1] + s->v[2] * std::sin(a0)};
          // An arc carries its own starting point; when the path stands elsewhere, a line bridges
          // the gap. SegmentExtent does the same, and the two must stay in step or the stored
          // boxes won't match the outline.
          if (std::fabs(from.x - last.x) > 1e-8 || std::fabs(from.y - last.y) > 1e-8)
            path.segs.push_back(Line(from.x, from.y));
          AppendArc(path, NVPoint{s->v[0], s->v[1]}, s->v[2], s->v[2], a0, a1);
        }
        last = SegmentEnd(seg);
      });
      // The closing edge is added only when the last segment stops short of the start: a closed
      // triangle given as a move-to and two line-tos gets its third side here.
      if (path.closed && (std::fabs(last.x - path.start.x) > 1e-12 || std::fabs(last.y - path.start.y) > 1e-12))
        path.segs.push_back(Line(path.start.x, path.start.y));
      out.push_back(std::move(path));
      break;
    }
    default:
      break;
  }
}

// Clears `out` first. False means the entity is dead or is a kind without an outline of its own,
// such as a layer or a single segment; true can still come with an empty outline, for instance for
// an empty group.
bool DrawingDatabase::Outline(int32_t entity, NVOutline& out) const {
  out.clear();
  if (!IsLive(entity)) return false;
  uint8_t t = entries_[entity].type;
  if (t == kEntChainHead || t == kEntLayer || t == kEntColorLayer || t == kEntMoveTo || t == kEntLineTo ||
      t == kEntCurveTo || t == kEntArcSeg)
    return false;
  OutlineInto(entity, out, 0);
  return true;
}

// The box of one segment of a subpath drawn from `from`: what appending it adds to the path's box.
NVExtent DrawingDatabase::SegmentExtent(int32_t segment, NVPoint from) const {
  // Takes the starting point from the caller because a segment stores only where it goes. The box
  // includes that point, except for a move-to, which draws nothing from it.
  ExtentWalk w;
  const auto* s = std::get_if<SegmentData>(Data(segment));
  if (!s) return w.x;
  switch (entries_[segment].type) {
    case kEntMoveTo: w.Start({s->v[0], s->v[1]}); break;
    case kEntLineTo: w.Start(from), w.LineTo({s->v[0], s->v[1]}); break;
    case kEntCurveTo: w.Start(from), w.CurveTo({s->v[0], s->v[1]}, {s->v[2], s->v[3]}, {s->v[4], s->v[5]}); break;
    case kEntArcSeg: {
      // As the outline draws it: a line to the arc's start when it is elsewhere, then the arc.
      double a0 = s->v[3] * NV_PI / 180.0, a1 = (s->v[3] + s->v[4]) * NV_PI / 180.0;
      NVOutline o(1);
      o[0].start = from;
      NVPoint start{s->v[0] + s->v[2] * std::cos(a0), s->v[1] + s->v[2] * std::sin(a0)};
      if (std::fabs(start.x - from.x) > 1e-8 || std::fabs(start.y - from.y) > 1e-8)
        o[0].segs.push_back(Line(start.x, start.y));
      AppendArc(o[0], NVPoint{s->v[0], s->v[1]}, s->v[2], s->v[2], a0, a1);
      return OutlineExtent(o);
    }
    default: break;
  }
  return w.x;
}

NVExtent DrawingDatabase::ComputeExtent(int32_t entity) const {
  NVExtent x;
  if (!IsLive(entity)) return x;
  const ListEntry& r = entries_[entity];
  // Groups and paths merge the boxes stored in their members instead of measuring them again, so
  // after a change the members' boxes must be brought up to date before their owner's.
  if (r.type == kEntGroup || (r.type == kEntCompound && (r.subtype & 15) != kSubText)) {
    EachMember(r.ownChain, [&](int32_t m) {
      const ListEntry& e = entries_[m];
      x.Add(NVExtent{e.xmin, e.ymin, e.xmax, e.ymax});
    });
    return x;
  }
  // The commonest shapes without building their outline: a large drawing is full of them.
  const EntityData* d = Data(entity);
  if (const auto* o = std::get_if<OvalData>(d); o && r.type == kEntOval) {
    NVPoint pts[13];
    EllipsePoints(*o, pts);
    ExtentWalk w;
    w.Start(pts[0]);
    for (int k = 0; k < 4; ++k) w.CurveTo(pts[1 + 3 * k], pts[2 + 3 * k], pts[3 + 3 * k]);
    return w.x;
  }
  if (const auto* p = std::get_if<PolygonData>(d); p && r.type == kEntPolygon) {
    for (const NVPoint& q : p->points) x.Add(q.x, q.y);
    return x;
  }
  if (r.type == kEntSubPath) {
    int32_t first = IsLive(r.ownChain) ? entries_[r.ownChain].next : 0;
    if (!IsLive(first) || entries_[first].type != kEntMoveTo) return x;
    NVPoint last = SegmentEnd(first);
    x.Add(last.x, last.y);
    EachMember(r.ownChain, [&](int32_t seg) {
      if (seg == first) return;
      x.Add(SegmentExtent(seg, last));
      // A member without segment data is ignored here as in OutlineInto, so the next segment still
      // starts from the last real point.
      if (std::get_if<SegmentData>(Data(seg))) last = SegmentEnd(seg);
    });
    return x;  // closing goes back to the start, which is in already
  }
  NVOutline o;
  if (!Outline(entity, o)) return x;
  return OutlineExtent(o);
}

// Returns the stored box for ordinary entities, so it is only as current as the last update of the
// entry; chain heads and layers are summed from their members on each call.
NVExtent DrawingDatabase::EntityExtent(int32_t entity) const {
  if (!IsLive(entity)) return NVExtent{};
  const ListEntry& r = entries_[entity];
  if (r.type == kEntChainHead) return ChainExtent(entity);
  if (r.type == kEntLayer) return ChainExtent(r.ownChain);
  return NVExtent{r.xmin, r.ymin, r.xmax, r.ymax};
}

NVExtent DrawingDatabase::ChainExtent(int32_t head) const {
  NVExtent x;
  ForEachInChain(head, [&](int32_t e) {
    x.Add(EntityExtent(e));
    return true;
  });
  return x;
}

NVExtent DrawingDatabase::SelectionExtent() const {
  NVExtent x;
  for (int32_t e : selection_) x.Add(EntityExtent(e));
  return x;
}

NVExtent DrawingDatabase::DrawingExtent(bool skipHidden) const {
  NVExtent x;
  // The callback returns true to keep the walk going, since false ends it. The hidden test is made
  // for each object, in the common chain as well as on the drawing layers.
  auto add = [&](int32_t e) {
    if (!skipHidden || LayerStatus(LayerOfEntity(e)) != kLayerHidden) x.Add(EntityExtent(e));
    return true;
  };
  ForEachInChain(kHeadDrawing, [&](int32_t layer) {
    ForEachInChain(entries_[layer].ownChain, add);
    return true;
  });
  ForEachInChain(kHeadCommon, add);
  return x;
}

// Expects a valid entity, as it reads the entry without testing it. A path counts as closed once
// one of its subpaths is; the coarse tolerance does no harm, because it affects only the points
// between a curve's ends.
bool DrawingDatabase::ClosedOutline(int32_t entity) const {
  const ListEntry& r = entries_[entity];
  if (r.type == kEntCompound && (r.subtype & 15) == kSubPath) {
    NVOutline o;
    OutlineInto(entity, o, 0);
    for (const NVPolyline& l : FlattenOutline(o, 1e-3))
      if (l.closed) return true;
    return false;
  }
  return r.type == kEntOval || r.type == kEntBox || r.type == kEntPolygon || r.type == kEntCompound ||
         r.type == kEntImage;
}

NVRenderInfo DrawingDatabase::RenderInfo(int32_t entity) const {
  NVRenderInfo info;
  if (!IsLive(entity)) return info;
  const ListEntry& r = entries_[entity];
  // A group has no colour of its own: layer 0 keeps it from being reported as hidden, and its
  // members answer for themselves.
  int32_t layer = r.type == kEntGroup ? 0 : LayerOfEntity(entity);
  if (const auto* l = std::get_if<LayerData>(Data(layer))) info.colour = NVColorRefFromRGB(l->colour);
  info.hidden = layer && LayerStatus(layer) == kLayerHidden;
  info.fill = r.fill;
  // The closed test comes last because it may have to build and flatten a whole path; the cheap
  // tests before it spare that for unfilled objects.
  info.filled = r.fill != kFillNone && r.type != kEntGroup && r.type != kEntImage && ClosedOutline(entity);
  // The entry keeps the pen width in thousandths: 250 becomes 0.25.
  info.penWidth = r.penWidth / 1000.0;
  return info;
}

bool DrawingDatabase::HitPoint(int32_t entity, double x, double y, double tolerance) const {
  if (!IsLive(entity)) return false;
  const ListEntry& r = entries_[entity];
  // A text is hit between its letters and inside their counters too: anywhere near its ink.
  double reach = tolerance;
  // A text of size 12 is hit within at least 3 units of its outline. The wider reach is used for
  // the box test below too, or points just outside the box would be turned away too early.
  if (const auto* t = std::get_if<TextData>(Data(entity)); t && !t->outline.empty()) reach = std::max(reach, 0.25 * t->size);
  NVExtent box = EntityExtent(entity);
  if (box.IsEmpty() || x < box.xmin - reach || x > box.xmax + reach || y < box.ymin - reach || y > box.ymax + reach)
    return false;
  if (r.type == kEntGroup) {
    bool hit = false;
    ForEachInChain(r.ownChain, [&](int32_t m) {
      // Members are tested with the original tolerance and work out their own reach; the walk
      // stops at the first hit.
      hit = HitPoint(m, x, y, tolerance);
      return !hit;
    });
    return hit;
  }
  NVOutline o;
  if (!Outline(entity, o)) return false;
  // Flattening to a quarter of the tolerance keeps the error of the straight pieces small against
  // the distance being judged. A tolerance of zero or less needs a fixed value instead.
  std::vector<NVPolyline> lines = FlattenOutline(o, tolerance > 0 ? tolerance / 4 : 1e-4);
  if (DistanceToPolylines(lines, x, y) <= reach) return true;
  return Solid(entity) && PointInPolylines(lines, x, y);
}

// Inside counts for filled shapes, for images and for texts shown as their box.
bool DrawingDatabase::Solid(int32_t entity) const {
  const ListEntry& r = entries_[entity];
  const auto* t = std::get_if<TextData>(Data(entity));
  return (r.fill != kFillNone && r.type != kEntSubPath) || r.type == kEntImage || (t && t->outline.empty());
}

// With `enclose` the entity's whole box must lie inside, edges included; without it a touch is
// enough. The stored boxes settle the clear cases, and only a partial overlap needs the outline.
bool DrawingDatabase::HitBox(int32_t entity, const NVExtent& box, bool enclose) const {
  NVExtent e = EntityExtent(entity);
  if (e.IsEmpty() || box.IsEmpty()) return false;
  bool inside = e.xmin >= box.xmin && e.xmax <= box.xmax && e.ymin >= box.ymin && e.ymax <= box.ymax;
  if (enclose || inside) return inside;
  if (e.xmax < box.xmin || e.xmin > box.xmax || e.ymax < box.ymin || e.ymin > box.ymax) return false;
  const ListEntry& r = entries_[entity];
  if (r.type == kEntGroup) {
    bool hit = false;
    // Tested member by member, so a box lying in the gap between two members doesn't hit the group
    // although it overlaps the group's box.
    ForEachInChain(r.ownChain, [&](int32_t m) {
      hit = HitBox(m, box, false);
      return !hit;
    });
    return hit;
  }
  NVOutline o;
  if (!Outline(entity, o)) return false;
  // The tolerance follows the size of the box: 10 by 10 gives about 0.02. The small constant keeps
  // it above zero for a box without size.
  std::vector<NVPolyline> lines = FlattenOutline(o, 1e-3 * ((box.xmax - box.xmin) + (box.ymax - box.ymin) + 1e-6));
  for (const NVPolyline& l : lines) {
    size_t n = l.points.size();
    for (size_t i = 1; i < n; ++i)
      if (SegmentTouchesBox(l.points[i - 1], l.points[i], box)) return true;
    if (l.closed && n > 2 && SegmentTouchesBox(l.points[n - 1], l.points[0], box)) return true;
    if (n == 1 && SegmentTouchesBox(l.points[0], l.points[0], box)) return true;
  }
  // The box lies wholly inside a filled shape.
  return Solid(entity) && PointInPolylines(lines, (box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2);
}

namespace {
// Walks layers and objects from last to first, so of several overlapping objects the last in the
// chains wins. Only direct members of the layers are returned, so a hit on a group's member gives
// the group; common objects aren't searched, and 0 means no hit.
template <class Skip>
int32_t TopmostHit(const DrawingDatabase& db, double x, double y, double tolerance, Skip skip) {
  std::vector<int32_t> layers = db.ChainMembers(kHeadDrawing);
  for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
    std::vector<int32_t> objects = db.ChainMembers(db.Entry(*l).ownChain);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
      int32_t e = *it;
      if (skip(e) || db.LayerStatus(db.LayerOfEntity(e)) == kLayerHidden) continue;
      if (db.HitPoint(e, x, y, tolerance)) return e;
    }
  }
  return 0;
}
}  // namespace

// Objects flagged as not selectable are passed over rather than ending the search, so one lying
// beneath them can still be picked.
int32_t DrawingDatabase::PickEntity(double x, double y, double tolerance) const {
  return TopmostHit(*this, x, y, tolerance, [&](int32_t e) { return (entries_[e].flags & kFlagNotSelectable) != 0; });
}

// Nothing is skipped by flag here, but objects on hidden layers are still left out by TopmostHit.
int32_t DrawingDatabase::PickAnyEntity(double x, double y, double tolerance) const {
  return TopmostHit(*this, x, y, tolerance, [](int32_t) { return false; });
}
