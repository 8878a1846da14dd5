/*
 * Turns an entity's outline into polylines and adds up their straight pieces, so a curve counts as
 * the sum of its short chords. Both queries work on the current drawing and have an answer ready
 * for when there is none.
 */
#include "engine/common/pathmeasure.h"
#include "engine/common/drawdb.h"
#include "engine/common/outline.h"
#include <cmath>

namespace {
// Curves are measured through polylines this close to them: well under what a cutter resolves.
constexpr double kMeasureTolerance = 1e-4;

double PolylineLength(const NVPolyline& line) {
    double sum = 0;
    for (size_t i = 1; i < line.points.size(); ++i)
        sum += std::hypot(line.points[i].x - line.points[i - 1].x, line.points[i].y - line.points[i - 1].y);
    // The loop above leaves out the closing side: a closed unit square of four points gives 3
    // there and 1 here.
    if (line.closed && line.points.size() > 1)
        sum += std::hypot(line.points.front().x - line.points.back().x, line.points.front().y - line.points.back().y);
    return sum;
}
}  // namespace

double SplineDistance(int32_t entity) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    NVOutline outline;
    if (!db || !db->Outline(entity, outline)) return -1;
    double sum = 0;
    for (const NVPolyline& line : FlattenOutline(outline, kMeasureTolerance)) sum += PolylineLength(line);
    return sum;
}

bool IsLayerEmptyByPtr(int32_t layer) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return true;
    // No chain at all and a chain with nothing after its head both count as empty.
    int32_t own = db->Entry(layer).ownChain;
    return own == 0 || db->Entry(own).next == 0;
}
