/*
 * Works out where stripes, rings and wedges begin and end, as positions along one axis or as
 * angles, without keeping any state. GSGetCuttingBox takes the first and last widths from
 * NVGradientStripeWidths and spaces the stripes between them. The two functions that fill the
 * caller's arrays report the gaps between n stripes, so each array needs room for n - 1 points.
 * They zero the count before checking anything, and it stays 0 when they refuse.
 */
#include "engine/editing/stripemath.h"

#include <algorithm>
#include <cmath>

#include "engine/common/geometry.h"
#include "engine/editing/effectrecords.h"

namespace {

constexpr double kTiny = 1e-8;

bool Sound(double v) { return std::isfinite(v); }

// Both coordinates get the same value, so a position can be read from x or y whichever way the
// stripes run.
void Put(NVPoint* start, NVPoint* end, short i, double a, double b) {
    start[i] = NVPoint{a, a};
    end[i] = NVPoint{b, b};
}

}  // namespace

// The stripes lie centred on 0. Three of width 1 with gap 0.5 start at -2, -0.5 and 1; their gaps
// are -1 to -0.5 and 0.5 to 1. A single stripe, or a gap of 0, has no gaps to keep.
std::vector<NVInterval> NVPlainStripeKept(int n, double width, double gap, bool keepGaps) {
    std::vector<NVInterval> out;
    if (n < 1 || !Sound(width) || !Sound(gap) || width < kTiny) return out;
    gap = std::max(gap, 0.0);
    const double pitch = width + gap;
    const double first = -0.5 * (n * width + (n - 1) * gap);  // the near edge of the first stripe
    for (int i = 0; i < n; ++i) {
        double a = first + i * pitch;
        if (!keepGaps) out.push_back({a, a + width});
        else if (i + 1 < n && gap > 0) out.push_back({a + width, a + pitch});
    }
    return out;
}

void NVGradientStripeWidths(double span, int n, double startOffset, double endOffset, int gapKind, double gapLength,
                            double ratio, bool keepGaps, double* first, double* second) {
    double f = 0, s = 0;
    if (n <= 1) {
        f = s = keepGaps ? 0.0 : std::fabs(span);
    } else if (gapKind == 1) {
        double rest = span - ((n - 1) * gapLength + startOffset + endOffset);
        if (keepGaps) {
            f = s = gapLength;
        } else {
            // Widths change evenly, so their mean, rest / n, is halfway between first and last.
            // Span 10 with 3 stripes, gaps of 0.5, ratio 0.5 and no offsets leaves 9: the first is
            // 4, the last 2, the middle one 3.
            f = 2 * rest / n / (1 + ratio);
            s = f * ratio;
        }
    } else {
        // Here the stripes start at equal steps v, and the last one is ratio * v wide. Span 9 with
        // 3 stripes, ratio 0.25 and no offsets gives v = 4, so the first is 3 wide and the last 1.
        double v = (span - startOffset - endOffset) / (n - 1 + ratio);
        double u = ratio * v;
        f = keepGaps ? u : v - u;
        s = keepGaps ? v - u : u;
    }
    // A division by zero, as at ratio -1 with fixed gaps, ends here as width 0.
    if (first) *first = Sound(f) ? f : 0.0;
    if (second) *second = Sound(s) ? s : 0.0;
}

int GSGetCuttingBox(NVPoint low, NVPoint high, short n, double startOffset, double endOffset, short gapKind,
                    short mode, short acrossHeight, double gapLength, double ratio, NVPoint* startArray,
                    NVPoint* endArray, short* count) {
    if (count) *count = 0;
    if (!startArray || !endArray || !count || n < 1) return 0;
    const double lo = acrossHeight ? std::min(low.y, high.y) : std::min(low.x, high.x);
    const double hi = acrossHeight ? std::max(low.y, high.y) : std::max(low.x, high.x);
    if (!Sound(lo) || !Sound(hi) || !Sound(startOffset) || !Sound(endOffset) || !Sound(gapLength) || !Sound(ratio))
        return 0;
    const double from = lo + startOffset, to = hi - endOffset;
    if (startOffset < 0 || endOffset < 0 || to - from < kTiny) return 0;
    // One stripe has no gap beside it: this succeeds with a count of 0, unlike the refusals, which
    // return 0.
    if (n == 1) return 1;

    // Where each stripe starts and how wide it is, from the start side.
    std::vector<double> at(static_cast<size_t>(n)), width(static_cast<size_t>(n));
    double first = 0, last = 0;
    if (gapKind == 1) {
        if (gapLength < 0 || ratio < 0) return 0;
        NVGradientStripeWidths(hi - lo, n, startOffset, endOffset, 1, gapLength, ratio, false, &first, &last);
        // Also refuses gaps and offsets that together use up the box, since the first width is
        // then zero or negative.
        if (first < kTiny) return 0;
        double p = from;
        for (int i = 0; i < n; ++i) {
            at[i] = p;
            width[i] = first + (last - first) * i / (n - 1);
            p += width[i] + gapLength;
        }
    } else {
        if (ratio < 0 || ratio > 1) return 0;
        double v = (to - from) / (n - 1 + ratio);
        NVGradientStripeWidths(hi - lo, n, startOffset, endOffset, 0, 0, ratio, false, &first, &last);
        if (!(v > kTiny)) return 0;
        for (int i = 0; i < n; ++i) {
            at[i] = from + i * v;
            width[i] = first + (last - first) * i / (n - 1);
        }
    }
    // In a box from 0 to 9, gaps 3 to 4 and 6 to 8 become 5 to 6 and 1 to 3. Mirroring swaps the
    // two ends of each gap, so b gives the start, and j reverses the order. The start offset then
    // lies on the high side.
    const bool back = mode == NV_GRADIENT_DOWN;
    for (short i = 0; i + 1 < n; ++i) {
        double a = at[i] + width[i], b = at[i + 1];
        if (back) {
            // Mirrored about the middle of the box: the gaps come in order from the low side again.
            short j = static_cast<short>(n - 2 - i);
            Put(startArray, endArray, j, lo + hi - b, lo + hi - a);
        } else {
            Put(startArray, endArray, i, a, b);
        }
    }
    *count = static_cast<short>(n - 1);
    return 1;
}

// The larger distance on each axis together gives the farthest corner, in whatever order the
// corners come: from (1, 1) in a box (0, 0) to (4, 5) it is hypot(3, 4) = 5.
void CcStripeGetMaxR(double cx, double cy, double x0, double y0, double x1, double y1, double* radius) {
    double dx = std::max(std::fabs(x0 - cx), std::fabs(x1 - cx));
    double dy = std::max(std::fabs(y0 - cy), std::fabs(y1 - cy));
    if (radius) *radius = std::hypot(dx, dy);
}

double CcStripeGetGapSize(double span, double ratio, short n, double gapFraction) {
    if (n <= 1 || !Sound(span) || !Sound(gapFraction)) return 0.0;
    // The fraction is the share of the span that all gaps have together: 0.2 of 10 with 5 stripes
    // makes four gaps of 0.5.
    return std::clamp(gapFraction, 0.0, 1.0) * std::max(span, 0.0) / (n - 1);
}

int stp_gethorizontalgapboxes(short axis, double ratio, short style, double gap, short n, NVPoint low, NVPoint high,
                              NVPoint* startArray, NVPoint* endArray, short* count) {
    if (count) *count = 0;
    if (!startArray || !endArray || !count || n < 1) return 0;
    const double from = low.y, to = high.y;
    if (!Sound(from) || !Sound(to) || !Sound(gap) || !Sound(ratio) || from < 0 || to - from < kTiny) return 0;
    if (n == 1) return 1;
    gap = std::max(gap, 0.0);
    const double rings = (to - from) - (n - 1) * gap;  // what the rings share
    if (rings < -kTiny) return 0;
    const double bend = 2 * std::clamp(ratio, 0.0, 1.0);
    std::vector<double> weight(static_cast<size_t>(n));
    double total = 0;
    for (int i = 0; i < n; ++i) {
        // k runs from 0 to 1 outwards, or inwards for style 4, so the heaviest ring weighs 1 +
        // bend, at most 3 times the lightest.
        double k = static_cast<double>(style == 4 ? n - 1 - i : i) / (n - 1);
        weight[i] = 1 + bend * k;
        total += weight[i];
    }
    double r = from;
    for (short i = 0; i + 1 < n; ++i) {
        // From 0 to 10 with 3 rings, gap 0.5 and ratio 0.5, the weights 1, 1.5 and 2 share 9 as 2,
        // 3 and 4, unless style is 4. The gaps are then 2 to 2.5 and 5.5 to 6.
        r += std::max(rings, 0.0) * weight[i] / total;
        // The cap keeps rounding from carrying a gap past the outer edge.
        Put(startArray, endArray, i, r, std::min(r + gap, to));
        r += gap;
    }
    *count = static_cast<short>(n - 1);
    return 1;
}

std::vector<NVInterval> NVRadiantKeptAngles(int n, int percent, bool keepGaps) {
    std::vector<NVInterval> out;
    if (n < 1) return out;
    percent = std::clamp(percent, 0, 100);
    const double step = 2 * NV_PI / n, wedge = step * percent / 100.0;
    // Wedges of the whole step leave no gaps, wedges of nothing nothing but gaps.
    if (percent == 100 || percent == 0) {
        // The full circle comes back as one interval, not n that touch; the opposite choice gives
        // an empty list.
        bool all = (percent == 100) != keepGaps;
        if (all) out.push_back({0, 2 * NV_PI});
        return out;
    }
    for (int i = 0; i < n; ++i) {
        // Each step opens with its wedge and closes with its gap: for n = 4 and 25 percent, 0 to
        // 22.5 degrees and 22.5 to 90.
        double a = i * step;
        if (keepGaps) out.push_back({a + wedge, a + step});
        else out.push_back({a, a + wedge});
    }
    return out;
}
