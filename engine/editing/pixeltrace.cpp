/*
 * Turns an image of colour indexes into closed rings of corner points, region by region. For each
 * listed colour a scan finds unlabelled pixels, a flood gives the whole region one id, and the
 * pixel sides facing anything with another id become directed edges. The edges are chained corner
 * to corner into rings, which then lose the points on straight runs and, with a tolerance, small
 * steps. The flood must be complete before edges are gathered, because the border test reads the
 * labels. Edge direction matters to the end, since it gives the outline a positive area and its
 * holes negative ones.
 */
#include "engine/editing/pixeltrace.h"

#include <cmath>
#include <unordered_map>

namespace {

struct Edge {
    int x0, y0, x1, y1;
    bool used = false;
};

// Packs a pixel corner into one map key, y in the upper 32 bits and x in the lower. The unsigned
// cast keeps a negative x from spreading its sign bits over y.
int64_t Key(int x, int y) { return (static_cast<int64_t>(y) << 32) | static_cast<uint32_t>(x); }

// Points strictly between two others on one line go.
std::vector<NVPoint> DropStraight(const std::vector<NVPoint>& ring) {
    std::vector<NVPoint> out;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const NVPoint& a = ring[(i + n - 1) % n];
        const NVPoint& b = ring[i];
        const NVPoint& c = ring[(i + 1) % n];
        // Zero when the steps into and out of b run along one line. The corners are whole numbers,
        // so an exact test works: (1,0) between (0,0) and (2,0) gives 1*0 - 0*1 = 0 and is
        // dropped.
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross != 0) out.push_back(b);
    }
    return out;
}

double SegDistance(const NVPoint& p, const NVPoint& a, const NVPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    if (len2 == 0) return std::hypot(p.x - a.x, p.y - a.y);
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    // Held to 0..1, the distance is to the segment and not to its endless line, so a point beyond
    // an end counts with its full distance to that end.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Marks in keep the points that must stay between first and last, which the caller marks itself. A
// run is split at the point farthest from its chord as long as that distance exceeds tol. For the
// steps (0,0), (1,0), (1,1), (2,1), (2,2) the farthest lies 0.71 off, so a tolerance of 1 drops
// all three inner points, while 0.5 keeps (1,0).
void Simplify(const std::vector<NVPoint>& pts, size_t first, size_t last, double tol, std::vector<char>& keep) {
    // Iterative, so a long ring cannot exhaust the stack.
    std::vector<std::pair<size_t, size_t>> work{{first, last}};
    while (!work.empty()) {
        auto [a, b] = work.back();
        work.pop_back();
        double worst = -1;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = SegDistance(pts[i], pts[a], pts[b]);
            if (d > worst) worst = d, at = i;
        }
        if (worst > tol) {
            keep[at] = 1;
            work.push_back({a, at});
            work.push_back({at, b});
        }
    }
}

// Smooths the steps of a ring within the tolerance; a ring keeps at least its three farthest corners.
std::vector<NVPoint> Smooth(const std::vector<NVPoint>& ring, double tol) {
    if (tol <= 0 || ring.size() <= 4) return ring;
    // Anchor at the point farthest from the first: the ring is two open runs between them.
    size_t far = 0;
    double best = -1;
    for (size_t i = 0; i < ring.size(); ++i) {
        const double d = std::hypot(ring[i].x - ring[0].x, ring[i].y - ring[0].y);
        if (d > best) best = d, far = i;
    }
    std::vector<NVPoint> pts(ring);
    // The first point is repeated so that the second run has an end; the loop that builds the
    // result leaves this copy out again.
    pts.push_back(ring[0]);
    std::vector<char> keep(pts.size(), 0);
    keep[0] = keep[far] = keep[pts.size() - 1] = 1;
    Simplify(pts, 0, far, tol, keep);
    Simplify(pts, far, pts.size() - 1, tol, keep);
    std::vector<NVPoint> out;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    // When both runs flatten completely only the two anchors are left, which enclose nothing, so
    // the ring stays unsmoothed.
    if (out.size() < 3) return ring;
    return out;
}

}  // namespace

double NVRingArea(const std::vector<NVPoint>& ring) {
    double a = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const NVPoint& p = ring[i];
        const NVPoint& q = ring[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

std::vector<NVTracedRegion> NVTraceIndexedRegions(const uint8_t* indexes, int w, int h,
                                                  const std::vector<int>& colours, double tolerance) {
    std::vector<NVTracedRegion> out;
    if (!indexes || w <= 0 || h <= 0) return out;
    const size_t n = static_cast<size_t>(w) * h;
    // A label of -1 means no region has claimed the pixel. Labels outlast the colour loop, so a
    // colour listed twice adds nothing the second time.
    std::vector<int32_t> label(n, -1);
    int32_t nextId = 0;
    for (int colour : colours) {
        for (size_t seed = 0; seed < n; ++seed) {
            if (indexes[seed] != colour || label[seed] >= 0) continue;
            // The region: a 4-connected flood from the seed.
            const int32_t id = nextId++;
            NVTracedRegion region;
            region.colourIndex = colour;
            std::vector<size_t> stack{seed}, members;
            label[seed] = id;
            while (!stack.empty()) {
                const size_t p = stack.back();
                stack.pop_back();
                members.push_back(p);
                const int x = static_cast<int>(p % w), y = static_cast<int>(p / w);
                // The value n, one past the last pixel, stands for a neighbour outside the image.
                // The tests on x keep p - 1 and p + 1 from running into the next row.
                const size_t next[4] = {x > 0 ? p - 1 : n, x + 1 < w ? p + 1 : n, y > 0 ? p - w : n,
                                        y + 1 < h ? p + w : n};
                for (size_t q : next)
                    if (q < n && label[q] < 0 && indexes[q] == colour) label[q] = id, stack.push_back(q);
            }
            region.pixels = static_cast<long>(members.size());
            // Its boundary: each pixel side facing another region, clockwise on the screen around the
            // pixel, so the region lies to the right of every edge.
            std::vector<Edge> edges;
            // Compares ids and not colours, so a region of the same colour touching only at a
            // corner counts as outside.
            auto inside = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < w && y < h && label[static_cast<size_t>(y) * w + x] == id;
            };
            for (size_t p : members) {
                const int x = static_cast<int>(p % w), y = static_cast<int>(p / w);
                if (!inside(x, y - 1)) edges.push_back({x, y, x + 1, y});
                if (!inside(x + 1, y)) edges.push_back({x + 1, y, x + 1, y + 1});
                if (!inside(x, y + 1)) edges.push_back({x + 1, y + 1, x, y + 1});
                if (!inside(x - 1, y)) edges.push_back({x, y + 1, x, y});
            }
            std::unordered_multimap<int64_t, size_t> from;
            from.reserve(edges.size());
            for (size_t i = 0; i < edges.size(); ++i) from.emplace(Key(edges[i].x0, edges[i].y0), i);
            std::vector<std::vector<NVPoint>> rings;
            for (size_t start = 0; start < edges.size(); ++start) {
                if (edges[start].used) continue;
                std::vector<NVPoint> ring;
                size_t e = start;
                while (!edges[e].used) {
                    Edge& cur = edges[e];
                    cur.used = true;
                    ring.push_back(NVPoint{static_cast<double>(cur.x0), static_cast<double>(cur.y0)});
                    const int dx = cur.x1 - cur.x0, dy = cur.y1 - cur.y0;
                    // Where two edges leave one corner (regions touching there diagonally), the right
                    // turn keeps to the pixel just passed, so diagonal neighbours stay apart.
                    size_t chosen = edges.size();
                    int chosenRank = 9;
                    auto range = from.equal_range(Key(cur.x1, cur.y1));
                    for (auto it = range.first; it != range.second; ++it) {
                        const Edge& c = edges[it->second];
                        // The start edge stays a candidate although used: choosing it closes the
                        // ring and ends the loop.
                        if (c.used && it->second != start) continue;
                        const int ex = c.x1 - c.x0, ey = c.y1 - c.y0;
                        // With y down, a right turn takes (dx, dy) to (-dy, dx). Going down,
                        // (0,1), the edge (-1,0) ranks 0 and (1,0) ranks 2.
                        const int rank = (ex == -dy && ey == dx) ? 0 : (ex == dx && ey == dy) ? 1 : 2;
                        if (rank < chosenRank) chosenRank = rank, chosen = it->second;
                    }
                    if (chosen == edges.size()) break;
                    e = chosen;
                }
                ring = Smooth(DropStraight(ring), tolerance);
                if (ring.size() >= 3) rings.push_back(std::move(ring));
            }
            // The outline first: the one ring of positive area (the largest, should smoothing have
            // turned a small one about).
            size_t outer = 0;
            double most = -1e300;
            for (size_t i = 0; i < rings.size(); ++i)
                if (const double a = NVRingArea(rings[i]); a > most) most = a, outer = i;
            if (!rings.empty()) std::swap(rings[0], rings[outer]);
            region.rings = std::move(rings);
            if (!region.rings.empty()) out.push_back(std::move(region));
        }
    }
    return out;
}
