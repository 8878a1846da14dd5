#include "engine/editing/editinglinks.h"
#include <cmath>

int BZ_RmRedundentPtsFromPath(double* xy, int count, double tolerance) {
    if (!xy || count <= 0) return 0;
    if (tolerance < 0) tolerance = 0;
    int kept = 1;  // xy[0..kept) hold the points kept so far
    for (int i = 1; i < count; ++i) {
        double x = xy[2 * i], y = xy[2 * i + 1];
        double px = xy[2 * (kept - 1)], py = xy[2 * (kept - 1) + 1];
        if (std::fabs(x - px) <= tolerance && std::fabs(y - py) <= tolerance) continue;
        // The last kept point is redundant when it lies on the segment from the one before it to this one.
        if (kept >= 2) {
            double ax = xy[2 * (kept - 2)], ay = xy[2 * (kept - 2) + 1];
            double dx = x - ax, dy = y - ay;
            double len = std::hypot(dx, dy);
            if (len > 0) {
                double dist = std::fabs((px - ax) * dy - (py - ay) * dx) / len;
                double along = ((px - ax) * dx + (py - ay) * dy) / (len * len);
                if (dist <= tolerance && along >= 0 && along <= 1) --kept;
            }
        }
        xy[2 * kept] = x;
        xy[2 * kept + 1] = y;
        ++kept;
    }
    return kept;
}
