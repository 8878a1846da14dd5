// Distorting the selected objects (DoDistortion): every point of their outlines goes through the
// distortion of the record's type over the box of the whole selection, or of each selected object. Curves
// are followed closely and long straight sides are cut into short pieces first, so that they bend too;
// the objects become paths of straight pieces, in one undo step.
#include "engine/editing/editing.h"
#include "engine/editing/effectrecords.h"
#include "engine/editing/effectsupport.h"
#include "engine/editing/warps.h"
#include "engine/resources/resids.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace nvfx;

namespace {

// The outline bent by the distortion: each subpath a polyline whose pieces are at most `piece` long.
bool Distorted(const NVOutline& outline, int type, const NVExtent& box, bool strong, double piece, NVOutline* out) {
    for (const NVPolyline& line : FlattenOutline(outline, kFlatten)) {
        if (line.points.empty()) continue;
        NVOutlinePath p;
        p.closed = line.closed;
        auto map = [&](NVPoint q) { return NVDistortPoint(type, q, box, strong); };
        p.start = map(line.points.front());
        for (size_t i = 1; i < line.points.size(); ++i) {
            NVPoint a = line.points[i - 1], b = line.points[i];
            int steps = std::clamp(static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / piece)), 1, 10000);
            for (int k = 1; k <= steps; ++k) {
                NVOutlineSeg s;
                s.p = map(NVPoint{a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
                if (!NVInCoordinateRange(s.p)) return false;
                p.segs.push_back(s);
            }
        }
        out->push_back(std::move(p));
    }
    return !out->empty();
}

}  // namespace

int DoDistortion(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0) return NVRefuse(status, IDS_EDIT_SELECT_FIRST);
    const DistortRecord r = ReadRecord<DistortRecord>(record);
    const int type = std::clamp<int>(r.type, 1, NV_DISTORT_TYPES);

    // Each object to bend, with the box it is bent over.
    std::vector<std::pair<int32_t, NVExtent>> work;
    const NVExtent whole = db->SelectionExtent();
    for (int32_t object : db->Selection())
        for (int32_t leaf : EffectLeaves(*db, {object}))
            work.push_back({leaf, r.eachObject == 1 ? db->EntityExtent(object) : whole});
    if (work.empty()) return NVRefuse(status, IDS_EFFECT_NOTHING_SUITABLE);

    std::vector<NVOutline> bent;
    for (const auto& [leaf, box] : work) {
        NVOutline outline, out;
        db->Outline(leaf, outline);
        double piece = std::max(std::hypot(box.xmax - box.xmin, box.ymax - box.ymin) / 200, 1e-4);
        if (!Distorted(outline, type, box, r.strong != 0, piece, &out)) return NVRefuse(status, IDS_EFFECT_FAILED);
        bent.push_back(std::move(out));
    }

    std::vector<int32_t> made;
    {
        NVUndoStep step(db);
        for (size_t i = 0; i < work.size(); ++i) {
            int32_t path = 0;
            int failed = r.keepOriginals ? NVStorePathLike(*db, work[i].first, bent[i], work[i].first, &path)
                                         : NVReplaceWithPath(*db, work[i].first, bent[i], &path);
            if (!failed && r.keepOriginals) made.push_back(path);
        }
        if (r.keepOriginals) SelectOnly(*db, made);
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}
