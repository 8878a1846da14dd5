#include "engine/common/pathedit.h"

#include <algorithm>
#include <cmath>
#include "engine/common/geometry.h"
#include "engine/common/outline.h"

namespace {

constexpr double kPi = NV_PI;
constexpr double kTiny = 1e-12;

NVPoint Add(NVPoint a, NVPoint b) { return NVPoint{a.x + b.x, a.y + b.y}; }
NVPoint Sub(NVPoint a, NVPoint b) { return NVPoint{a.x - b.x, a.y - b.y}; }
NVPoint Mul(NVPoint a, double k) { return NVPoint{a.x * k, a.y * k}; }
double Dot(NVPoint a, NVPoint b) { return a.x * b.x + a.y * b.y; }
double Cross(NVPoint a, NVPoint b) { return a.x * b.y - a.y * b.x; }
double Len(NVPoint a) { return std::hypot(a.x, a.y); }
NVPoint Unit(NVPoint a) {
  double l = Len(a);
  return l > kTiny ? Mul(a, 1.0 / l) : NVPoint{};
}
NVPoint Lerp(NVPoint a, NVPoint b, double t) { return NVPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
NVPoint Rotate(NVPoint p, NVPoint about, double a) {
  double c = std::cos(a), s = std::sin(a), dx = p.x - about.x, dy = p.y - about.y;
  return NVPoint{about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}
bool Finite(NVPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A side as a polyline (its first point included).
std::vector<NVPoint> SidePoints(const NVEditPath& path, size_t side, double tolerance) {
  NVOutlinePath one;
  one.start = path.nodes[side];
  const NVEditSide& s = path.sides[side];
  NVOutlineSeg seg;
  seg.cubic = s.curve, seg.c1 = s.c1, seg.c2 = s.c2, seg.p = path.nodes[path.SideEnd(side)];
  one.segs.push_back(seg);
  std::vector<NVPolyline> lines = FlattenOutline(NVOutline{one}, tolerance);
  return lines.empty() ? std::vector<NVPoint>{one.start} : lines[0].points;
}

// The curves of an arc about the centre from angle a0 through the sweep (radians, counter-clockwise
// when positive), at most a quarter turn each.
std::vector<NVCubicPiece> ArcPieces(NVPoint centre, double r, double a0, double sweep) {
  return NVArcToCubics(centre, NVPoint{r, 0}, NVPoint{0, r}, a0, a0 + sweep);
}

// Puts an arc in place of a side: the pieces' ends become new nodes after the side's first point; the
// last piece ends on the side's own end.
void ReplaceSideWithArc(NVEditPath& path, size_t side, const std::vector<NVCubicPiece>& pieces) {
  std::vector<NVPoint> inner;
  std::vector<NVEditSide> sides;
  for (size_t i = 0; i < pieces.size(); ++i) {
    sides.push_back(NVEditSide{true, pieces[i].c1, pieces[i].c2});
    if (i + 1 < pieces.size()) inner.push_back(pieces[i].p);
  }
  // The last piece's end is the side's end exactly.
  path.sides.erase(path.sides.begin() + static_cast<long>(side));
  path.sides.insert(path.sides.begin() + static_cast<long>(side), sides.begin(), sides.end());
  path.nodes.insert(path.nodes.begin() + static_cast<long>(side) + 1, inner.begin(), inner.end());
}

// The handles at a node: into it (from its incoming curve) and out of it; a straight side's is the node.
NVPoint InHandle(const NVEditPath& p, size_t node) {
  long s = p.InSide(node);
  return s >= 0 && p.sides[static_cast<size_t>(s)].curve ? p.sides[static_cast<size_t>(s)].c2 : p.nodes[node];
}
NVPoint OutHandle(const NVEditPath& p, size_t node) {
  long s = p.OutSide(node);
  return s >= 0 && p.sides[static_cast<size_t>(s)].curve ? p.sides[static_cast<size_t>(s)].c1 : p.nodes[node];
}

// A straight side becomes a curve with its handles a third of the way along.
void MakeCurve(NVEditPath& p, size_t side) {
  NVEditSide& s = p.sides[side];
  if (s.curve) return;
  NVPoint a = p.nodes[side], b = p.nodes[p.SideEnd(side)];
  s = NVEditSide{true, Lerp(a, b, 1.0 / 3), Lerp(a, b, 2.0 / 3)};
}

// The geometry of a rounded corner: where the arc meets the two sides, its centre, radius and turn.
struct Rounding {
  NVPoint t1, t2, centre;
  double radius = 0, a0 = 0, sweep = 0;
};
bool CornerRounding(const NVEditPath& p, size_t node, double radius, double maxCut, Rounding* out) {
  if (!NVIsCorner(p, node) || !(radius > 0)) return false;
  NVPoint at = p.nodes[node];
  NVPoint u = Unit(Sub(p.nodes[static_cast<size_t>(p.InSide(node))], at));
  NVPoint v = Unit(Sub(p.nodes[p.SideEnd(static_cast<size_t>(p.OutSide(node)))], at));
  double theta = std::acos(std::clamp(Dot(u, v), -1.0, 1.0)), half = theta / 2;
  double cut = std::min(radius / std::tan(half), maxCut);
  if (!(cut > kTiny)) return false;
  Rounding r;
  r.radius = cut * std::tan(half);
  r.t1 = Add(at, Mul(u, cut));
  r.t2 = Add(at, Mul(v, cut));
  r.centre = Add(at, Mul(Unit(Add(u, v)), r.radius / std::sin(half)));
  r.a0 = std::atan2(r.t1.y - r.centre.y, r.t1.x - r.centre.x);
  // Round the inside of the corner: the short way from one side to the other.
  r.sweep = (kPi - theta) * (Cross(Sub(r.t1, r.centre), Sub(r.t2, r.centre)) >= 0 ? 1 : -1);
  *out = r;
  return true;
}

// The largest cut back along each side of a corner: half of each straight side beside it.
double MaxCut(const NVEditPath& p, size_t node) {
  NVPoint at = p.nodes[node];
  return 0.5 * std::min(Len(Sub(p.nodes[static_cast<size_t>(p.InSide(node))], at)),
                        Len(Sub(p.nodes[p.SideEnd(static_cast<size_t>(p.OutSide(node)))], at)));
}

// The similarity that takes a side's points: about the anchor, scaled by k and turned by a.
void MapSide(NVEditPath& p, size_t side, NVPoint anchor, double k, double a) {
  auto map = [&](NVPoint q) { return Rotate(Add(anchor, Mul(Sub(q, anchor), k)), anchor, a); };
  size_t first = side, last = p.SideEnd(side);
  NVEditSide s = p.sides[side];
  if (s.curve) s.c1 = map(s.c1), s.c2 = map(s.c2);
  NVPoint a0 = map(p.nodes[first]), b0 = map(p.nodes[last]);
  NVMoveNode(p, first, a0);
  NVMoveNode(p, last, b0);
  p.sides[side] = s;
}

}  // namespace

long NVEditPath::InSide(size_t node) const {
  if (node >= nodes.size()) return -1;
  if (node > 0) return static_cast<long>(node - 1);
  return closed && !sides.empty() ? static_cast<long>(sides.size() - 1) : -1;
}

long NVEditPath::OutSide(size_t node) const {
  return node < sides.size() ? static_cast<long>(node) : -1;
}

NVEditPath NVEditPathFromOutline(const NVOutlinePath& o) {
  NVEditPath p;
  p.closed = o.closed;
  p.nodes.push_back(o.start);
  for (const NVOutlineSeg& s : o.segs) {
    p.sides.push_back(NVEditSide{s.cubic, s.cubic ? s.c1 : NVPoint{}, s.cubic ? s.c2 : NVPoint{}});
    p.nodes.push_back(s.p);
  }
  if (p.closed) {
    // A closed outline ends on its start: the last side goes back to node 0.
    if (p.nodes.size() > 1) p.nodes.pop_back();
    if (p.sides.empty()) p.closed = false;
  }
  return p;
}

NVOutlinePath NVEditPathToOutline(const NVEditPath& p) {
  NVOutlinePath o;
  o.closed = p.closed;
  if (p.nodes.empty()) return o;
  o.start = p.nodes[0];
  for (size_t i = 0; i < p.sides.size(); ++i) {
    NVOutlineSeg s;
    s.cubic = p.sides[i].curve;
    if (s.cubic) s.c1 = p.sides[i].c1, s.c2 = p.sides[i].c2;
    s.p = p.nodes[p.SideEnd(i)];
    o.segs.push_back(s);
  }
  return o;
}

bool NVIsPathObject(const DrawingDatabase& db, int32_t e) {
  const ListEntry& r = db.Entry(e);
  return db.IsLive(e) && r.type == kEntCompound && (r.subtype & 15) == kSubPath && !db.Data(e);
}

bool NVReadEditPaths(const DrawingDatabase& db, int32_t e, std::vector<NVEditPath>* paths) {
  if (!NVIsPathObject(db, e)) return false;
  NVOutline out;
  db.Outline(e, out);
  paths->clear();
  for (const NVOutlinePath& o : out) paths->push_back(NVEditPathFromOutline(o));
  return true;
}

int NVWriteEditPaths(DrawingDatabase& db, int32_t e, const std::vector<NVEditPath>& paths) {
  if (!NVIsPathObject(db, e)) return 1;
  size_t kept = 0;
  for (const NVEditPath& p : paths) {
    if (p.sides.empty()) continue;
    for (const NVPoint& n : p.nodes)
      if (!Finite(n)) return 1;
    for (const NVEditSide& s : p.sides)
      if (s.curve && (!Finite(s.c1) || !Finite(s.c2))) return 1;
    ++kept;
  }
  if (!kept) return 1;
  std::vector<int32_t> old = db.ChainMembers(db.Entry(e).ownChain), made;
  auto fail = [&] {
    for (int32_t sub : made) db.Delete(sub);
    db.UpdateExtent(e);
    return 1;
  };
  for (const NVEditPath& p : paths) {
    if (p.sides.empty()) continue;
    int32_t sub = 0;
    if (db.StoreSubPath(e, &sub)) return fail();
    made.push_back(sub);
    if (db.StoreMoveTo(sub, p.nodes[0].x, p.nodes[0].y, p.closed, nullptr)) return fail();
    for (size_t i = 0; i < p.sides.size(); ++i) {
      const NVEditSide& s = p.sides[i];
      NVPoint to = p.nodes[p.SideEnd(i)];
      int failed = s.curve ? db.StoreCurveTo(sub, s.c1.x, s.c1.y, s.c2.x, s.c2.y, to.x, to.y, nullptr)
                           : db.StoreLineTo(sub, to.x, to.y, nullptr);
      if (failed) return fail();
    }
  }
  for (int32_t sub : old) db.Delete(sub);
  db.UpdateExtent(e);
  return 0;
}

double NVSideLength(const NVEditPath& p, size_t side) {
  if (side >= p.sides.size()) return 0;
  std::vector<NVPoint> pts = SidePoints(p, side, 1e-5);
  double l = 0;
  for (size_t i = 1; i < pts.size(); ++i) l += Len(Sub(pts[i], pts[i - 1]));
  return l;
}

double NVDistanceToSide(const NVEditPath& p, size_t side, NVPoint q) {
  if (side >= p.sides.size()) return 1e300;
  NVPolyline line;
  line.points = SidePoints(p, side, 1e-4);
  return DistanceToPolylines({line}, q.x, q.y);
}

bool NVCircleThrough(NVPoint a, NVPoint b, NVPoint c, NVPoint* centre, double* radius) {
  double bx = b.x - a.x, by = b.y - a.y, qx = c.x - a.x, qy = c.y - a.y;
  double det = 2.0 * (bx * qy - by * qx);
  // Relative to the size of the figure, so that tiny and huge circles are judged alike.
  double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(qx), std::fabs(qy)});
  if (scale == 0.0 || std::fabs(det) <= 1e-12 * scale * scale || !std::isfinite(det)) return false;
  double b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
  double ux = (qy * b2 - by * q2) / det, uy = (bx * q2 - qx * b2) / det;
  if (centre) *centre = NVPoint{a.x + ux, a.y + uy};
  if (radius) *radius = std::hypot(ux, uy);
  return true;
}

void NVMoveNode(NVEditPath& p, size_t node, NVPoint to, bool keepHandles) {
  if (node >= p.nodes.size()) return;
  NVPoint d = Sub(to, p.nodes[node]);
  p.nodes[node] = to;
  if (keepHandles) return;
  long in = p.InSide(node), out = p.OutSide(node);
  if (in >= 0 && p.sides[static_cast<size_t>(in)].curve) p.sides[static_cast<size_t>(in)].c2 = Add(p.sides[static_cast<size_t>(in)].c2, d);
  if (out >= 0 && p.sides[static_cast<size_t>(out)].curve) p.sides[static_cast<size_t>(out)].c1 = Add(p.sides[static_cast<size_t>(out)].c1, d);
}

bool NVIsCorner(const NVEditPath& p, size_t node) {
  long in = p.InSide(node), out = p.OutSide(node);
  if (in < 0 || out < 0 || p.sides[static_cast<size_t>(in)].curve || p.sides[static_cast<size_t>(out)].curve)
    return false;
  NVPoint at = p.nodes[node];
  NVPoint u = Sub(p.nodes[static_cast<size_t>(in)], at), v = Sub(p.nodes[p.SideEnd(static_cast<size_t>(out))], at);
  double lu = Len(u), lv = Len(v);
  if (lu <= kTiny || lv <= kTiny) return false;
  // Not a corner where the sides run on in one line, nor where one doubles back on the other.
  return std::fabs(Cross(u, v)) > 1e-9 * lu * lv;
}

int NVRoundCorners(NVEditPath& p, const std::vector<size_t>& nodes, double radius) {
  // Every rounding is measured on the path as it was, so rounding one corner leaves its neighbour's room.
  std::vector<std::pair<size_t, Rounding>> todo;
  for (size_t node : nodes) {
    Rounding r;
    if (node < p.nodes.size() && CornerRounding(p, node, radius, MaxCut(p, node), &r)) todo.push_back({node, r});
  }
  std::sort(todo.begin(), todo.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  todo.erase(std::unique(todo.begin(), todo.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
             todo.end());
  for (const auto& [node, r] : todo) {
    // The corner point becomes the arc's first point; its last point and a straight side to where
    // the corner's second side went follow, then the arc takes the side between them.
    p.nodes[node] = r.t1;
    p.nodes.insert(p.nodes.begin() + static_cast<long>(node) + 1, r.t2);
    p.sides.insert(p.sides.begin() + static_cast<long>(node), NVEditSide{});
    ReplaceSideWithArc(p, node, ArcPieces(r.centre, r.radius, r.a0, r.sweep));
  }
  return static_cast<int>(todo.size());
}

bool NVRoundedCornerOutline(const NVEditPath& p, size_t node, double radius, NVOutlinePath* out) {
  Rounding r;
  if (!out || node >= p.nodes.size() || !CornerRounding(p, node, radius, MaxCut(p, node) * 2, &r)) return false;
  NVOutlinePath o;
  o.start = p.nodes[static_cast<size_t>(p.InSide(node))];
  NVOutlineSeg line;
  line.p = r.t1;
  o.segs.push_back(line);
  for (const NVCubicPiece& a : ArcPieces(r.centre, r.radius, r.a0, r.sweep)) {
    NVOutlineSeg c;
    c.cubic = true, c.c1 = a.c1, c.c2 = a.c2, c.p = a.p;
    o.segs.push_back(c);
  }
  line.p = p.nodes[p.SideEnd(static_cast<size_t>(p.OutSide(node)))];
  o.segs.push_back(line);
  *out = o;
  return true;
}

bool NVSmoothenNode(NVEditPath& p, size_t node, int kind) {
  long in = p.InSide(node), out = p.OutSide(node);
  if (in < 0 || out < 0) return false;
  size_t si = static_cast<size_t>(in), so = static_cast<size_t>(out);
  NVPoint at = p.nodes[node];
  if (kind == NV_TANGENT_NODE) {
    bool inCurve = p.sides[si].curve, outCurve = p.sides[so].curve;
    if (!inCurve && !outCurve) return false;  // two straight sides: nothing to line up
    if (inCurve && outCurve) return NVSmoothenNode(p, node, NV_SMOOTH_NODE);
    if (inCurve) {
      // The straight side leaves the node: the curve comes in along its line.
      NVPoint d = Unit(Sub(at, p.nodes[p.SideEnd(so)]));
      double l = Len(Sub(p.sides[si].c2, at));
      if (Len(d) == 0 || l <= kTiny) return false;
      p.sides[si].c2 = Add(at, Mul(d, l));
    } else {
      NVPoint d = Unit(Sub(at, p.nodes[si]));
      double l = Len(Sub(p.sides[so].c1, at));
      if (Len(d) == 0 || l <= kTiny) return false;
      p.sides[so].c1 = Add(at, Mul(d, l));
    }
    return true;
  }
  MakeCurve(p, si);
  MakeCurve(p, so);
  NVPoint din = Sub(InHandle(p, node), at), dout = Sub(OutHandle(p, node), at);
  double li = Len(din), lo = Len(dout);
  if (li <= kTiny || lo <= kTiny) return false;
  // The line of the handles halves the turn between the two sides.
  NVPoint t = Unit(Sub(Mul(dout, 1.0 / lo), Mul(din, 1.0 / li)));
  if (Len(t) == 0) t = Mul(dout, 1.0 / lo);
  if (kind == NV_SYMMETRIC_NODE) li = lo = (li + lo) / 2;
  p.sides[si].c2 = Sub(at, Mul(t, li));
  p.sides[so].c1 = Add(at, Mul(t, lo));
  return true;
}

bool NVApplySideLength(NVEditPath& p, size_t side, double length, bool fromMiddle) {
  if (side >= p.sides.size() || !(length > 0) || p.nodes.size() < 2) return false;
  double now = NVSideLength(p, side);
  if (!(now > kTiny)) return false;
  NVPoint a = p.nodes[side], b = p.nodes[p.SideEnd(side)];
  MapSide(p, side, fromMiddle ? Lerp(a, b, 0.5) : a, length / now, 0.0);
  return true;
}

bool NVApplySideAngle(NVEditPath& p, size_t side, double angle, bool relative) {
  if (side >= p.sides.size() || p.nodes.size() < 2 || !std::isfinite(angle)) return false;
  NVPoint a = p.nodes[side], b = p.nodes[p.SideEnd(side)];
  if (Len(Sub(b, a)) <= kTiny) return false;
  double turn = relative ? angle : angle - std::atan2(b.y - a.y, b.x - a.x);
  MapSide(p, side, a, 1.0, turn);
  return true;
}

bool NVMakeArc(NVEditPath& p, size_t side, NVPoint through) {
  if (side >= p.sides.size()) return false;
  NVPoint a = p.nodes[side], b = p.nodes[p.SideEnd(side)], c;
  double r;
  if (!NVCircleThrough(a, through, b, &c, &r)) return false;
  double a0 = std::atan2(a.y - c.y, a.x - c.x), at = std::atan2(through.y - c.y, through.x - c.x);
  double ab = std::atan2(b.y - c.y, b.x - c.x);
  auto ccw = [](double from, double to) {
    double d = std::fmod(to - from, 2 * kPi);
    return d < 0 ? d + 2 * kPi : d;
  };
  // The way round from the first end that passes the point before it reaches the second.
  double sweep = ccw(a0, ab);
  if (ccw(a0, at) > sweep) sweep -= 2 * kPi;
  ReplaceSideWithArc(p, side, ArcPieces(c, r, a0, sweep));
  return true;
}

bool NVAlignSide(NVEditPath& p, size_t side, bool horizontal, bool toAverage, bool keepHandles) {
  if (side >= p.sides.size() || p.nodes.size() < 2) return false;
  size_t first = side, last = p.SideEnd(side);
  NVPoint a = p.nodes[first], b = p.nodes[last];
  if (horizontal) {
    double y = toAverage ? (a.y + b.y) / 2 : a.y;
    NVMoveNode(p, first, NVPoint{a.x, y}, keepHandles);
    NVMoveNode(p, last, NVPoint{b.x, y}, keepHandles);
  } else {
    double x = toAverage ? (a.x + b.x) / 2 : a.x;
    NVMoveNode(p, first, NVPoint{x, a.y}, keepHandles);
    NVMoveNode(p, last, NVPoint{x, b.y}, keepHandles);
  }
  return true;
}

NVEditPath NVReversed(const NVEditPath& p) {
  NVEditPath r;
  r.closed = p.closed;
  if (p.nodes.empty()) return r;
  if (!p.closed) {
    r.nodes.assign(p.nodes.rbegin(), p.nodes.rend());
    for (auto s = p.sides.rbegin(); s != p.sides.rend(); ++s) r.sides.push_back(NVEditSide{s->curve, s->c2, s->c1});
    return r;
  }
  // Closed: the same first point, the others the other way round.
  size_t n = p.nodes.size();
  for (size_t i = 0; i < n; ++i) r.nodes.push_back(p.nodes[(n - i) % n]);
  for (size_t i = 0; i < p.sides.size(); ++i) {
    const NVEditSide& s = p.sides[p.sides.size() - 1 - i];
    r.sides.push_back(NVEditSide{s.curve, s.c2, s.c1});
  }
  return r;
}

bool NVCloseEnds(NVEditPath& p, NVPoint at) {
  if (p.closed || p.nodes.size() < 3) return false;
  NVMoveNode(p, 0, at);
  NVMoveNode(p, p.nodes.size() - 1, at);
  p.nodes.pop_back();
  p.closed = true;
  return true;
}

NVEditPath NVJoinPaths(const NVEditPath& a, bool aAtStart, const NVEditPath& b, bool bAtStart, NVPoint at) {
  NVEditPath first = aAtStart ? NVReversed(a) : a, second = bAtStart ? b : NVReversed(b);
  NVMoveNode(first, first.nodes.size() - 1, at);
  NVMoveNode(second, 0, at);
  NVEditPath joined = first;
  joined.closed = false;
  joined.nodes.insert(joined.nodes.end(), second.nodes.begin() + 1, second.nodes.end());
  joined.sides.insert(joined.sides.end(), second.sides.begin(), second.sides.end());
  return joined;
}

bool NVSmoothPath(NVEditPath& p, double smoothness) {
  if (!(smoothness > 0) || p.sides.empty()) return false;
  smoothness = std::min(smoothness, 1.0);
  // Points lying on one another would leave no direction to go on in.
  NVEditPath q;
  q.closed = p.closed;
  for (const NVPoint& n : p.nodes)
    if (q.nodes.empty() || Len(Sub(n, q.nodes.back())) > 1e-9) q.nodes.push_back(n);
  if (q.closed && q.nodes.size() > 1 && Len(Sub(q.nodes.back(), q.nodes.front())) <= 1e-9) q.nodes.pop_back();
  size_t n = q.nodes.size();
  if (n < 2 || (q.closed && n < 3)) return false;
  // Each point's handles run along the line between its neighbours (an end's neighbour is itself).
  auto at = [&](long i) {
    if (q.closed) return q.nodes[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    return q.nodes[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  auto tangent = [&](long i) { return Mul(Sub(at(i + 1), at(i - 1)), smoothness / 6.0); };
  size_t sides = q.closed ? n : n - 1;
  for (size_t i = 0; i < sides; ++i) {
    long k = static_cast<long>(i);
    q.sides.push_back(NVEditSide{true, Add(at(k), tangent(k)), Sub(at(k + 1), tangent(k + 1))});
  }
  p = q;
  return true;
}
