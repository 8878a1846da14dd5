// Pixel work on black-and-white images (paint mode's tools).
#include "engine/tiffimgs/paintbits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

// An empty rectangle adds nothing; taking its coordinates in would stretch the result towards
// them.
NVPaintRect NVPaintUnion(const NVPaintRect& a, const NVPaintRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Both end pixels are included, while right and bottom are exclusive: (5, 2) to (3, 2) gives left
// 3, top 2, right 6, bottom 3.
NVPaintRect NVPaintSpan(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
}

// Zero in either direction succeeds with an empty block; a negative size fails, and so does
// running out of memory.
bool NVPaintBlock::Make(int w, int h) {
    // The sizes are set again only after the allocation succeeds, so a failed call leaves an empty
    // block rather than sizes without pixels behind them.
    width = height = 0;
    ink.clear();
    if (w <= 0 || h <= 0) return w >= 0 && h >= 0;
    try {
        ink.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Bresenham's line without its end pixel, so joined segments do not repeat the shared point; equal
// ends give nothing. From (0, 0) to (3, 1) it yields (0, 0), (1, 0) and (2, 1).
std::vector<std::pair<int, int>> NVLinePixels(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> out;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        out.emplace_back(x, y);
        // Both tests use the error as it was before this step, so x and y can both move for a
        // diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

NVPaintRect NVPaintLine(NVPaintCanvas& c, int x0, int y0, int x1, int y1, int width, bool ink, bool withEnd) {
    width = std::max(1, width);
    // An odd pen is centred: width 3 covers -1 to 1. An even one reaches further right and down:
    // width 2 covers 0 to 1, width 4 covers -1 to 2.
    const int lo = -(width - 1) / 2, hi = width / 2;
    auto stamp = [&](int x, int y) {
        for (int j = lo; j <= hi; ++j)
            for (int i = lo; i <= hi; ++i) c.Set(x + i, y + j, ink);
    };
    for (auto [x, y] : NVLinePixels(x0, y0, x1, y1)) stamp(x, y);
    // A wide pen covers its end as well; a one-pixel line leaves it out unless asked.
    if (withEnd || width > 1) stamp(x1, y1);
    // The rectangle includes the end pixel even if it was left out, and it is not cut to the
    // canvas.
    return {std::min(x0, x1) + lo, std::min(y0, y1) + lo, std::max(x0, x1) + hi + 1, std::max(y0, y1) + hi + 1};
}

void NVPaintFill(NVPaintCanvas& c, const NVPaintRect& r, bool ink) {
    for (int y = std::max(0, r.top); y < std::min(c.height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(c.width, r.right); ++x) c.Set(x, y, ink);
}

void NVPaintInvert(NVPaintCanvas& c, const NVPaintRect& r) {
    for (int y = std::max(0, r.top); y < std::min(c.height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(c.width, r.right); ++x) c.Flip(x, y);
}

// Spreads to the four direct neighbours, not diagonally. Starting outside the canvas or on ink
// changes nothing and returns the rectangle as first constructed. Otherwise the result bounds all
// filled pixels.
NVPaintRect NVPaintFlood(NVPaintCanvas& c, int x, int y) {
    NVPaintRect changed;
    if (!c.Inside(x, y) || c.Ink(x, y)) return changed;
    // Row spans: fill the clear run around the seed, then look for clear runs above and below it.
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        // The pixel may have been filled through another seed since this one was stored.
        if (c.Ink(sx, sy)) continue;
        int l = sx, r = sx;
        while (l > 0 && !c.Ink(l - 1, sy)) --l;
        while (r + 1 < c.width && !c.Ink(r + 1, sy)) ++r;
        for (int i = l; i <= r; ++i) c.Set(i, sy, true);
        changed = NVPaintUnion(changed, {l, sy, r + 1, sy + 1});
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= c.height) continue;
            // One seed for each clear run is enough, as the run is widened to its full length when
            // the seed is taken up, even beyond l and r.
            for (int i = l; i <= r; ++i) {
                if (c.Ink(i, ny)) continue;
                seeds.emplace_back(i, ny);
                while (i + 1 <= r && !c.Ink(i + 1, ny)) ++i;
            }
        }
    }
    return changed;
}

namespace {
// The edge pixels of a rectangle in order round it, each once.
template <class F>
void AlongEdge(int l, int t, int r, int b, F f) {
    if (r <= l || b <= t) return;
    // The count runs on round the corners, so a pattern based on it does not restart on each side.
    // A 3 x 3 rectangle gives 3 + 2 + 2 + 1 = 8 pixels.
    int n = 0;
    for (int x = l; x < r; ++x) f(x, t, n++);
    for (int y = t + 1; y < b; ++y) f(r - 1, y, n++);
    // A rectangle one pixel high or wide has no separate opposite side; without these tests its
    // pixels would be visited twice.
    if (b - 1 > t)
        for (int x = r - 2; x >= l; --x) f(x, b - 1, n++);
    if (r - 1 > l)
        for (int y = b - 2; y > t; --y) f(l, y, n++);
}
}  // namespace

// Flips every second edge pixel, so drawing the same frame again takes it away.
void NVPaintDottedFrame(NVPaintCanvas& c, const NVPaintRect& r) {
    AlongEdge(r.left, r.top, r.right, r.bottom, [&](int x, int y, int n) {
        if (n % 2 == 0) c.Flip(x, y);
    });
}

void NVPaintBlockDottedFrame(NVPaintBlock& b) {
    AlongEdge(0, 0, b.width, b.height, [&](int x, int y, int n) {
        if (n % 2 == 0) b.Put(x, y, !b.At(x, y));
    });
}

// The size of the receiving block decides how much is copied, so it must be made beforehand.
void NVPaintCopyOut(const NVPaintCanvas& c, int x, int y, NVPaintBlock& to) {
    for (int j = 0; j < to.height; ++j)
        for (int i = 0; i < to.width; ++i) to.Put(i, j, c.Ink(x + i, y + j));
}

// Without a mask clear pixels are copied as well and overwrite ink. A mask shares the block's top
// left corner, and canvas pixels where it is clear stay as they are.
void NVPaintCopyIn(NVPaintCanvas& c, int x, int y, const NVPaintBlock& from, const NVPaintBlock* mask) {
    for (int j = 0; j < from.height; ++j)
        for (int i = 0; i < from.width; ++i)
            if (!mask || mask->At(i, j)) c.Set(x + i, y + j, from.At(i, j));
}

// Fills the outline by scan lines with the non-zero winding rule, closing it from the last point
// to the first. For a square from 0 to 4, row 2 crosses at 0 and 4 and sets x = 0 to 3. Once the
// arguments pass, bounds is set even if the result is false.
bool NVPaintPolygonMask(const std::vector<std::pair<int, int>>& points, NVPaintBlock* mask, NVPaintRect* bounds) {
    if (points.size() < 4 || !mask || !bounds) return false;
    int l = points[0].first, t = points[0].second, r = l, b = t;
    for (auto [x, y] : points) {
        l = std::min(l, x), r = std::max(r, x);
        t = std::min(t, y), b = std::max(b, y);
    }
    *bounds = {l, t, r + 1, b + 1};
    if (!mask->Make(r - l + 1, b - t + 1)) return false;
    bool any = false;
    const size_t n = points.size();
    std::vector<std::pair<double, int>> cross;
    for (int row = t; row <= b; ++row) {
        const double cy = row;  // pixel centres, the points standing on pixel centres too
        cross.clear();
        for (size_t k = 0; k < n; ++k) {
            auto [ax, ay] = points[k];
            auto [bx, by] = points[(k + 1) % n];
            // Horizontal edges add no crossing, and skipping them keeps the division below from
            // having a zero divisor.
            if (ay == by) continue;
            const bool up = ay < by;
            const int lo = up ? ay : by, hi = up ? by : ay;
            // Half-open in y, so that a vertex on the row counts once.
            if (cy < lo || cy >= hi) continue;
            const double xAt = ax + (cy - ay) * (bx - ax) / static_cast<double>(by - ay);
            // The sign records the edge's direction, so parts encircled twice the same way still
            // count as inside.
            cross.emplace_back(xAt, up ? 1 : -1);
        }
        std::sort(cross.begin(), cross.end());
        int winding = 0;
        for (size_t k = 0; k + 1 < cross.size(); ++k) {
            winding += cross[k].second;
            if (winding == 0) continue;
            // Half-open in x as well: the left and top edges are inside, the right and bottom not.
            for (int x = std::max(l, static_cast<int>(std::ceil(cross[k].first)));
                 x < std::min(r + 1, static_cast<int>(std::ceil(cross[k + 1].first))); ++x) {
                mask->Put(x - l, row - t, true);
                any = true;
            }
        }
    }
    // An outline that encloses no pixel leaves an empty mask instead of a blank one of full size.
    if (!any) mask->Make(0, 0);
    return any;
}

// Flips the mask's border pixels, those with a clear neighbour on one of four sides. At is also
// asked for positions one step outside the mask.
void NVPaintMaskFrame(NVPaintBlock& b, const NVPaintBlock& mask) {
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            if (!mask.At(x, y)) continue;
            // The test reads only the mask, so pixels already flipped in b do not affect later
            // ones.
            if (!mask.At(x - 1, y) || !mask.At(x + 1, y) || !mask.At(x, y - 1) || !mask.At(x, y + 1))
                b.Put(x, y, !b.At(x, y));
        }
}

// Clears the canvas only under the mask, so ink around an irregular selection survives.
void NVPaintClearMasked(NVPaintCanvas& c, int x, int y, const NVPaintBlock& mask) {
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i)
            if (mask.At(i, j)) c.Set(x + i, y + j, false);
}
