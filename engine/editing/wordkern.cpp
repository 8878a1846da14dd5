#include "engine/editing/editing.h"
#include "engine/common/outline.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRows = 32;
// How much wider than its narrowest a gap counts, and the least gap two letters keep (shares of the
// line height).
constexpr double kReach = 0.25;
constexpr double kLeast = 0.02;

// Each mode's gap between the sides of two letters as a share of the line height, and its space
// width as a share of the space's own. The usual gap of a text face between two straight letters
// (two sidebearings) is about 0.14 of the line height: normal comes a little closer, so that round
// and sloping letters close up, tight closer still, loose and very loose open up.
struct ModeSpacing {
    double gap, space;
};
constexpr ModeSpacing kModes[] = {{0, 1}, {0.07, 0.85}, {0.11, 1.0}, {0.16, 1.15}, {0.23, 1.35}, {0, 1}};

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

// How far apart two letters look: the mean of their horizontal gaps over the rows where both have
// ink, each row's gap counted at most `reach` beyond the narrowest one (so that the open side of a V
// or an L brings its neighbour closer, but not into it); their boxes' gap where they share no row.
// The narrowest gap comes back too.
double Gap(const Profile& a, const Profile& b, double reach, double* narrowest) {
    double least = INFINITY;
    std::vector<double> rows;
    for (int r = 0; r < kRows; ++r)
        if (!std::isnan(a.right[r]) && !std::isnan(b.left[r])) {
            rows.push_back(b.left[r] - a.right[r]);
            least = std::min(least, rows.back());
        }
    if (rows.empty()) {
        *narrowest = b.xmin - a.xmax;
        return *narrowest;
    }
    *narrowest = least;
    double sum = 0;
    for (double g : rows) sum += std::min(g, least + reach);
    return sum / static_cast<double>(rows.size());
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
    std::vector<double> gaps(static_cast<size_t>(count), NAN), narrowest(static_cast<size_t>(count), 0);
    double sum = 0;
    int measured = 0;
    for (int i = 0; i + 1 < count; ++i) {
        size_t k = static_cast<size_t>(i);
        if (!profiles[k].ink || !profiles[k + 1].ink) continue;
        gaps[k] = Gap(profiles[k], profiles[k + 1], kReach * lineHeight, &narrowest[k]);
        sum += gaps[k];
        ++measured;
    }
    // The normal spacing brings each pair to the normal gap, never so close that the letters touch;
    // the other modes move every pair by the same amount from there (the tight one again no closer
    // than touching), so that a looser mode always spreads a pair further.
    const double normal = kModes[2].gap * lineHeight;
    const double target = mode == 5 ? (measured ? sum / measured : 0) : kModes[mode].gap * lineHeight;
    for (int i = 0; i + 1 < count; ++i) {
        size_t k = static_cast<size_t>(i);
        if (std::isnan(gaps[k])) continue;
        const double touching = kLeast * lineHeight - narrowest[k];
        if (mode == 5) {
            buffer[i] = std::max(target - gaps[k], touching);
            continue;
        }
        double base = std::max(normal - gaps[k], touching);
        buffer[i] = std::max(base + target - normal, std::min(base, touching));
    }
    if (spaceWidth) *spaceWidth *= kModes[mode].space;
    return 1;
}
