#include "engine/editing/editing.h"
#include "engine/common/outline.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRows = 32;

// Each mode's gap between letters as a share of the line height, and its space width.
struct ModeSpacing {
    double gap, space;
};
constexpr ModeSpacing kModes[] = {{0, 1}, {0.015, 0.85}, {0.045, 1.0}, {0.085, 1.15}, {0.14, 1.35}, {0, 1}};

// Where a letter's ink starts and ends on each row of the band (NaN where a row has none).
struct Profile {
    std::vector<double> left, right;
    double xmin = 0, xmax = 0;
    bool ink = false;
};

Profile ProfileOf(const NVOutline& outline, double y0, double y1, double tolerance) {
    Profile p;
    p.left.assign(kRows, NAN);
    p.right.assign(kRows, NAN);
    NVExtent e = OutlineExtent(outline);
    if (e.IsEmpty() || (e.xmax - e.xmin) <= 0 || (e.ymax - e.ymin) <= 0) return p;
    p.xmin = e.xmin;
    p.xmax = e.xmax;
    p.ink = true;
    for (const NVPolyline& l : FlattenOutline(outline, tolerance)) {
        size_t n = l.points.size();
        for (size_t i = 0; i + 1 < n + (l.closed ? 1 : 0); ++i) {
            const NVPoint& a = l.points[i];
            const NVPoint& b = l.points[(i + 1) % n];
            for (int r = 0; r < kRows; ++r) {
                double y = y0 + (y1 - y0) * (r + 0.5) / kRows;
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                    double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                    if (std::isnan(p.left[r]) || x < p.left[r]) p.left[r] = x;
                    if (std::isnan(p.right[r]) || x > p.right[r]) p.right[r] = x;
                }
            }
        }
    }
    return p;
}

// The narrowest horizontal gap between two letters where both have ink on a row; their boxes' gap
// where they share none.
double Gap(const Profile& a, const Profile& b) {
    double gap = INFINITY;
    for (int r = 0; r < kRows; ++r)
        if (!std::isnan(a.right[r]) && !std::isnan(b.left[r])) gap = std::min(gap, b.left[r] - a.right[r]);
    return std::isinf(gap) ? b.xmin - a.xmax : gap;
}

}  // namespace

int KernOneWord(int32_t list, double lineHeight, int count, int, short mode, double* buffer, double* spaceWidth) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !buffer || count < 1 || mode < 1 || mode > 5) return 0;
    std::vector<int32_t> letters = db->ChainMembers(list);
    if (static_cast<int>(letters.size()) < count) return 0;
    NVExtent band;
    std::vector<NVOutline> outlines(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        db->Outline(letters[static_cast<size_t>(i)], outlines[static_cast<size_t>(i)]);
        band.Add(OutlineExtent(outlines[static_cast<size_t>(i)]));
    }
    for (int i = 0; i < count; ++i) buffer[i] = 0;
    if (band.IsEmpty() || !(lineHeight > 0)) return 1;
    double tolerance = lineHeight / 500;
    std::vector<Profile> profiles;
    for (const NVOutline& o : outlines) profiles.push_back(ProfileOf(o, band.ymin, band.ymax, tolerance));
    // The gaps of the neighbours that both have ink.
    std::vector<double> gaps(static_cast<size_t>(count), NAN);
    double sum = 0;
    int measured = 0;
    for (int i = 0; i + 1 < count; ++i) {
        if (!profiles[static_cast<size_t>(i)].ink || !profiles[static_cast<size_t>(i) + 1].ink) continue;
        gaps[static_cast<size_t>(i)] = Gap(profiles[static_cast<size_t>(i)], profiles[static_cast<size_t>(i) + 1]);
        sum += gaps[static_cast<size_t>(i)];
        ++measured;
    }
    double target = mode == 5 ? (measured ? sum / measured : 0) : kModes[mode].gap * lineHeight;
    for (int i = 0; i + 1 < count; ++i)
        if (!std::isnan(gaps[static_cast<size_t>(i)])) buffer[i] = target - gaps[static_cast<size_t>(i)];
    if (spaceWidth) *spaceWidth *= kModes[mode].space;
    return 1;
}
