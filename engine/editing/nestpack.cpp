#include "engine/editing/nestpack.h"
#include "engine/editing/shadowgeom.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

constexpr double kEps = 1e-9;
// Settling stops within this of the nearest place (about what curves are flattened to).
constexpr double kSettleStep = 0.004;

NVRegion BoxRegion(const NVExtent& b) {
  return NVRegion{NVRegionPolygon{{{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}}, {}}};
}

// A piece as the packer moves it: its box and shape with the box's lower left corner at (0, 0).
struct Work {
  double w = 0, h = 0;
  NVRegion shape;           // what it covers
  NVRegionPrepared grown;   // the same grown by the clearance (outlines only)
  NVRegionPrepared covers;  // the shape made ready for the tests (outlines only)
};

struct Placed {
  NVExtent box;
  const Work* piece;  // standing with its box's lower left corner at (box.xmin, box.ymin)
};

class Packer {
 public:
  Packer(const NVExtent& target, double clearance, NVNestFill fill, bool byOutline)
      : T(target), C(clearance), Fill(fill), ByOutline(byOutline) {}

  bool Place(const Work& piece, double* x, double* y) {
    // Against the box's sides and against the pieces placed so far.
    std::vector<double> xs{T.xmin, T.xmax - piece.w}, ys{T.ymin, T.ymax - piece.h};
    for (const Placed& p : Done) {
      xs.push_back(p.box.xmax + C);
      ys.push_back(p.box.ymax + C);
    }
    // The candidates best first: the first free one is the place.
    std::vector<std::tuple<double, double, double, double, double>> candidates;
    for (double cx : xs)
      for (double cy : ys)
        if (Inside(piece, cx, cy)) {
          auto [a, b, c] = Score(piece, cx, cy);
          candidates.emplace_back(a, b, c, cx, cy);
        }
    std::sort(candidates.begin(), candidates.end());
    bool found = false;
    for (const auto& k : candidates)
      if (Free(piece, std::get<3>(k), std::get<4>(k))) {
        *x = std::get<3>(k);
        *y = std::get<4>(k);
        found = true;
        break;
      }
    if (!found) return false;
    if (ByOutline) Settle(piece, x, y);
    return true;
  }

  void Keep(const Work& piece, double x, double y) {
    NVExtent b;
    b.Add(x, y);
    b.Add(x + piece.w, y + piece.h);
    Done.push_back(Placed{b, &piece});
  }

  bool Failed = false;

 private:
  bool Inside(const Work& p, double x, double y) const {
    return x >= T.xmin - kEps && y >= T.ymin - kEps && x + p.w <= T.xmax + kEps && y + p.h <= T.ymax + kEps;
  }

  bool Free(const Work& p, double x, double y) {
    if (!Inside(p, x, y)) return false;
    for (const Placed& q : Done) {
      bool apart = x + p.w + C <= q.box.xmin + kEps || q.box.xmax + C <= x + kEps ||
                   y + p.h + C <= q.box.ymin + kEps || q.box.ymax + C <= y + kEps;
      if (apart) continue;
      if (!ByOutline) return false;
      bool failed = false;
      double shared = p.grown.OverlapArea(x, y, q.piece->covers, q.box.xmin, q.box.ymin, &failed);
      if (failed) Failed = true;
      if (failed || shared > 1e-7 * std::max(p.w * p.h, 1e-6)) return false;
    }
    return true;
  }

  // Smaller is better: how far the used part of the box reaches along its long side, then across.
  std::tuple<double, double, double> Score(const Work& p, double x, double y) const {
    switch (Fill) {
      case NV_NEST_FILL_TALL: return {y + p.h, x, 0.0};
      case NV_NEST_FILL_WIDE: return {x + p.w, y, 0.0};
      default: return {std::max(x + p.w - T.xmin, y + p.h - T.ymin), y, x};
    }
  }

  // Moves a placed outline on towards the box's filling corner while it stays free, so that it
  // drops into what the boxes of its neighbours leave open.
  void Settle(const Work& p, double* x, double* y) {
    const bool downFirst = Fill != NV_NEST_FILL_WIDE;
    for (int round = 0; round < 4; ++round) {
      bool moved = false;
      for (int axis = 0; axis < 2; ++axis) {
        const bool down = (axis == 0) == downFirst;
        for (double step = std::max(p.w, p.h) / 2; step > kSettleStep; step /= 2)
          while (down ? Free(p, *x, *y - step) : Free(p, *x - step, *y)) {
            (down ? *y : *x) -= step;
            moved = true;
          }
      }
      if (!moved) break;
    }
  }

  NVExtent T;
  double C;
  NVNestFill Fill;
  bool ByOutline;
  std::vector<Placed> Done;
};

}  // namespace

NVNestResult NVNestPack(const NVExtent& target, const std::vector<NVNestPiece>& pieces, double clearance,
                        NVNestFill fill, bool byOutline) {
  NVNestResult result;
  result.places.resize(pieces.size());
  if (target.IsEmpty() || !(clearance >= 0) || !std::isfinite(clearance)) return result;

  std::vector<Work> work(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const NVExtent& b = pieces[i].box;
    if (b.IsEmpty()) continue;
    Work& w = work[i];
    w.w = b.xmax - b.xmin;
    w.h = b.ymax - b.ymin;
    w.shape = NVRegionMoved(pieces[i].shape.empty() || !byOutline ? BoxRegion(b) : pieces[i].shape, -b.xmin, -b.ymin);
    if (byOutline) {
      bool failed = false;
      w.covers = NVRegionPrepared(w.shape);
      w.grown = clearance > 0 ? NVRegionPrepared(NVRegionOffset(w.shape, clearance, &failed)) : w.covers;
      if (failed) {
        result.failed = true;
        return result;
      }
    }
  }

  std::vector<size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return work[a].w * work[a].h > work[b].w * work[b].h; });

  Packer packer(target, clearance, fill, byOutline);
  for (size_t i : order) {
    if (pieces[i].box.IsEmpty()) continue;
    double x = 0, y = 0;
    if (!packer.Place(work[i], &x, &y)) continue;
    packer.Keep(work[i], x, y);
    result.places[i] = NVNestPlace{true, x - pieces[i].box.xmin, y - pieces[i].box.ymin};
    ++result.placedCount;
  }
  if (packer.Failed) {
    result = NVNestResult{};
    result.places.resize(pieces.size());
    result.failed = true;
  }
  return result;
}
