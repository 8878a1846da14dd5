// The effects on the outlines of the selection: smooth path, remove self-intersections and contour and
// bleed.
#include "engine/editing/editing.h"
#include "engine/editing/editinglinks.h"
#include "engine/editing/regions.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>

namespace {

// Curves are followed to within this (inches) where an effect works on straight pieces.
constexpr double kFlatten = 0.002;
// Points of such pieces that lie on the line through their neighbours to within this go.
constexpr double kStraight = 0.0002;
enum : int { MSG_NO_OUTLINE = 71 };

// The straight closed paths of an outline made of a region's rings, without points on straight runs.
std::vector<NVEditPath> StraightPaths(const NVOutline& outline) {
    std::vector<NVEditPath> paths;
    for (const NVOutlinePath& o : outline) {
        NVEditPath p = NVEditPathFromOutline(o);
        std::vector<double> xy;
        for (const NVPoint& n : p.nodes) xy.push_back(n.x), xy.push_back(n.y);
        xy.push_back(p.nodes[0].x), xy.push_back(p.nodes[0].y);  // round to the start, so it stays
        int kept = BZ_RmRedundentPtsFromPath(xy.data(), static_cast<int>(xy.size() / 2), kStraight) - 1;
        if (kept < 3) continue;
        NVEditPath q;
        q.closed = true;
        for (int i = 0; i < kept; ++i) q.nodes.push_back(NVPoint{xy[2 * i], xy[2 * i + 1]});
        q.sides.resize(q.nodes.size());
        paths.push_back(std::move(q));
    }
    return paths;
}

// A new path object of the outline in the chain, with the colour and fill given; 0 when none was made.
int32_t StorePathObject(DrawingDatabase& db, const NVOutline& outline, int32_t head, uint16_t colour, uint8_t fill) {
    std::vector<NVEditPath> paths = StraightPaths(outline);
    int32_t compound = 0, first = 0;
    if (paths.empty() || db.StoreCompound(head, fill, &compound, &first)) return 0;
    if (NVWriteEditPaths(db, compound, paths) || db.SetColor(compound, colour)) {
        db.Delete(compound);
        return 0;
    }
    return compound;
}

// Puts an object just behind another of its chain.
void PutBehind(DrawingDatabase& db, int32_t object, int32_t behind) {
    int32_t head = db.OwnerHead(behind), before = head;
    for (int32_t m : db.ChainMembers(head)) {
        if (m == behind) break;
        before = m;
    }
    db.MoveAfter(object, before);
}

int32_t ContourLayer(const DrawingDatabase& db) {
    for (int32_t layer : db.ChainMembers(kHeadColorLayers))
        if (db.Entry(layer).flags2 & kFlag2Marked) return layer;
    return 0;
}

}  // namespace

// ---- smooth path (4 smoothness, 0 to 100) ----------------------------------------------------------------

int HF_SmoothPath(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    std::vector<int32_t> objects;
    if (db)
        for (int32_t e : db->Selection())
            if (NVIsPathObject(*db, e)) objects.push_back(e);
    if (objects.empty()) return NVRefuse(status, IDS_PATH_SELECT_PATHS);
    double smoothness = std::clamp<int>(NVRecordInt16(record, 4), 0, 100) / 100.0;
    bool changed = false;
    {
        NVUndoStep step(db);
        for (int32_t e : objects) {
            std::vector<NVEditPath> paths;
            NVReadEditPaths(*db, e, &paths);
            bool any = false;
            for (NVEditPath& p : paths) any = NVSmoothPath(p, smoothness) || any;
            if (any && NVWriteEditPaths(*db, e, paths) == 0) changed = true;
        }
    }
    if (changed) NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}

// ---- remove self-intersections ---------------------------------------------------------------------------

int NVRemoveSelfIntersections(DrawingDatabase& db, int32_t entity) {
    NVOutline outline;
    if (!NVIsPathObject(db, entity) || !db.Outline(entity, outline)) return -1;
    if (!NVOutlineCrosses(outline, kFlatten)) return 0;
    bool failed = false;
    NVRegion region = NVOutlineRegion(outline, kFlatten, &failed);
    std::vector<NVEditPath> paths = StraightPaths(NVRegionOutline(region));
    if (failed || paths.empty() || NVWriteEditPaths(db, entity, paths)) return -1;
    return 1;
}

// ---- contour and bleed (4 kind, 8 offset, 18 bleed switch, 22 bleed width) ---------------------------------

int HF_ContourBleed(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0) return NVRefuse(status, IDS_EDIT_SELECT_FIRST);
    int32_t layer = ContourLayer(*db);
    if (!layer) return NVRefuse(status, IDS_CONTOUR_NO_COLOUR);
    const int kind = std::clamp<int>(NVRecordInt16(record, 4), 0, 2);
    const double offset = NVRecordDouble(record, 8), width = NVRecordDouble(record, 22);
    const bool bleed = NVRecordInt32(record, 18) != 0 && width > 0;

    // What the artwork fills, object by object.
    std::vector<std::pair<int32_t, NVRegion>> art;
    NVRegion all;
    bool failed = false;
    for (int32_t e : db->Selection()) {
        NVOutline outline;
        if (!db->Outline(e, outline) || outline.empty()) continue;
        bool bad = false;
        NVRegion r = NVOutlineRegion(outline, kFlatten, &bad);
        if (r.empty()) continue;
        all = NVRegionUnion(all, r, &bad);
        failed = failed || bad;
        art.push_back({e, std::move(r)});
    }
    if (art.empty()) return NVRefuse(status, IDS_EDIT_SELECT_FIRST);

    NVRegion contour;
    if (kind == 2) {
        NVExtent x = NVRegionExtent(all);
        contour.push_back(NVRegionPolygon{{{x.xmin - offset, x.ymin - offset}, {x.xmax + offset, x.ymin - offset},
                                           {x.xmax + offset, x.ymax + offset}, {x.xmin - offset, x.ymax + offset}},
                                          {}});
    } else {
        bool bad = false;
        contour = NVRegionOffset(all, offset, &bad);
        failed = failed || bad;
    }
    if (failed || contour.empty()) return NVRefuse(status, MSG_NO_OUTLINE);

    {
        NVUndoStep step(db);
        if (bleed) {
            // The colour of each object reaches beyond it, behind it; only around the holes too when the
            // contour follows them.
            for (const auto& [e, r] : art) {
                bool bad = false;
                NVRegion grown = kind == 1 ? NVRegionOffset(r, width, &bad)
                                           : NVRegionDifference(NVRegionOffset(NVRegionOuters(r), width, &bad),
                                                                NVRegionHoles(r), &bad);
                if (bad) continue;
                const ListEntry& entry = db->Entry(e);
                int32_t made = StorePathObject(*db, NVRegionOutline(grown), db->OwnerHead(e), entry.colorId,
                                               entry.fill ? entry.fill : static_cast<uint8_t>(kFillSolid));
                if (made) PutBehind(*db, made, e);
            }
        }
        StorePathObject(*db, NVRegionOutline(contour, kind == 1), db->WorkListHead(), db->Entry(layer).colorId,
                        kFillNone);
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}
