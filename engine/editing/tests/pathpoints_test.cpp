// Removal of redundant path points.
#include "engine/editing/editinglinks.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
// Runs the point reduction in place on a by-value copy of flat x, y pairs, then cuts the copy to
// the returned point count, so the table below can compare whole paths.
std::vector<double> Reduced(std::vector<double> xy, double tolerance) {
    // The count is in points, not doubles: the six values of "repeat" go in as 3.
    int n = BZ_RmRedundentPtsFromPath(xy.data(), static_cast<int>(xy.size() / 2), tolerance);
    xy.resize(static_cast<size_t>(n) * 2);
    return xy;
}

TEST(RedundantPoints, DropsRepeatsAndPointsOnTheLineKeepsCornersAndEnds) {
    struct Case {
        const char* name;
        std::vector<double> in;
        double tolerance;
        std::vector<double> want;
    } cases[] = {
        {"repeat", {0, 0, 0, 0, 1, 0}, 1e-9, {0, 0, 1, 0}},
        {"collinear middle", {0, 0, 1, 0, 2, 0, 3, 0}, 1e-9, {0, 0, 3, 0}},
        {"corner stays", {0, 0, 1, 0, 1, 1}, 1e-9, {0, 0, 1, 0, 1, 1}},
        {"within tolerance", {0, 0, 1, 0.01, 2, 0}, 0.05, {0, 0, 2, 0}},
        {"turning back is not redundant", {0, 0, 2, 0, 1, 0}, 1e-9, {0, 0, 2, 0, 1, 0}},
        {"single point", {5, 5}, 1e-9, {5, 5}},
    };
    // Exact comparison, so points that stay must keep their coordinates unchanged.
    for (const auto& c : cases) EXPECT_EQ(Reduced(c.in, c.tolerance), c.want) << c.name;
    EXPECT_EQ(BZ_RmRedundentPtsFromPath(nullptr, 3, 0), 0);
}
}  // namespace
