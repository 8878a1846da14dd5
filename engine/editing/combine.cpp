// Combining the selected objects (HF_MergeObjects) by the kind in the combine record: weld, trim,
// intersect, exclude, fuse keeping colours, and the simple merge of the outlines into one path.
//
// Everything is worked out before the drawing changes, so a combine that cannot be made leaves the
// drawing as it was; what it makes is one undo step and becomes the selection.
#include "engine/editing/editing.h"
#include "engine/editing/effectrecords.h"
#include "engine/editing/effectsupport.h"
#include "engine/resources/resids.h"

#include <map>

using namespace nvfx;

namespace {

// A result: the outline to store, the object whose attributes and chain it takes (it goes right after
// `after`), and its colour.
struct Result {
    NVOutline outline;
    int32_t like = 0;
    int32_t after = 0;
    uint16_t colour = 0;
};

int32_t FirstLeaf(const DrawingDatabase& db, int32_t object) {
    std::vector<int32_t> leaves = EffectLeaves(db, {object});
    return leaves.empty() ? object : leaves.front();
}

// The kinds that make one object of the whole selection.
bool OneResult(int kind) {
    return kind == NV_COMBINE_WELD || kind == NV_COMBINE_INTERSECT || kind == NV_COMBINE_EXCLUDE ||
           kind == NV_COMBINE_SIMPLE;
}

}  // namespace

int HF_MergeObjects(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() == 0) return NVRefuse(status, IDS_EDIT_SELECT_FIRST);
    const MergeObjectsRecord r = ReadRecord<MergeObjectsRecord>(record);
    const int kind = r.kind >= 0 && r.kind < NV_COMBINE_KINDS ? int{r.kind} : int{NV_COMBINE_WELD};

    // The selected objects that have a shape, from the back to the front.
    std::vector<int32_t> chosen;
    for (int32_t e : db->Selection())
        if (!EffectLeaves(*db, {e}).empty()) chosen.push_back(e);
    if (chosen.empty()) return NVRefuse(status, IDS_EFFECT_NOTHING_SUITABLE);
    if (chosen.size() < 2) return NVRefuse(status, IDS_COMBINE_SELECT_TWO);
    const int32_t firstSelected = chosen.front();
    const std::vector<int32_t> objects = InDrawingOrder(*db, chosen);
    const int32_t front = objects.back();

    uint16_t colour = 0;  // 0: each result keeps the colour it comes from
    if (r.colorChoice == 1 && kind != NV_COMBINE_FUSE)
        if (int32_t layer = db->ColorLayerByIndex(r.colorIndex)) colour = db->Entry(layer).colorId;

    std::vector<Result> results;
    std::vector<int32_t> gone;  // objects the results take the place of
    bool failed = false;
    auto regionOf = [&](int32_t e) {
        bool bad = false;
        NVRegion region = ObjectRegion(*db, e, &bad);
        failed = failed || bad;
        return region;
    };

    if (OneResult(kind)) {
        Result one;
        if (kind == NV_COMBINE_SIMPLE) {
            for (int32_t e : objects)
                for (int32_t leaf : EffectLeaves(*db, {e})) {
                    NVOutline o;
                    db->Outline(leaf, o);
                    one.outline.insert(one.outline.end(), o.begin(), o.end());
                }
        } else {
            NVRegion all = regionOf(objects.front());
            for (size_t i = 1; i < objects.size() && !failed; ++i) {
                NVRegion next = regionOf(objects[i]);
                bool bad = false;
                all = kind == NV_COMBINE_WELD        ? NVRegionUnion(all, next, &bad)
                      : kind == NV_COMBINE_INTERSECT ? NVRegionIntersection(all, next, &bad)
                                                     : NVRegionXor(all, next, &bad);
                failed = failed || bad;
            }
            one.outline = RegionPaths(all);
        }
        one.like = FirstLeaf(*db, firstSelected);
        one.after = front;
        one.colour = colour ? colour : ObjectColour(*db, firstSelected);
        results.push_back(std::move(one));
        gone = objects;
    } else if (kind == NV_COMBINE_TRIM) {
        // The frontmost object cuts its shape out of every one behind it.
        NVRegion cutter = regionOf(front);
        for (size_t i = 0; i + 1 < objects.size() && !failed; ++i)
            for (int32_t leaf : EffectLeaves(*db, {objects[i]})) {
                bool bad = false;
                NVRegion left = NVRegionDifference(regionOf(leaf), cutter, &bad);
                failed = failed || bad;
                Result piece;
                piece.outline = RegionPaths(left);
                piece.like = piece.after = leaf;
                piece.colour = colour ? colour : db->Entry(leaf).colorId;
                results.push_back(std::move(piece));
                gone.push_back(leaf);
            }
        if (!r.keepCutter) gone.push_back(front);
    } else {
        // Fuse: what shows of each object, front ones covering those behind; one object per colour.
        std::map<uint16_t, Result> byColour;
        std::map<uint16_t, NVRegion> shown;
        NVRegion cover;
        for (auto it = objects.rbegin(); it != objects.rend() && !failed; ++it) {
            NVRegion mine = regionOf(*it);
            bool bad = false;
            NVRegion visible = NVRegionDifference(mine, cover, &bad);
            cover = NVRegionUnion(cover, mine, &bad);
            uint16_t c = ObjectColour(*db, *it);
            shown[c] = NVRegionUnion(shown[c], visible, &bad);
            failed = failed || bad;
            if (!byColour.count(c)) {  // the frontmost object of the colour gives its place
                byColour[c].like = FirstLeaf(*db, *it);
                byColour[c].after = *it;
                byColour[c].colour = c;
            }
        }
        for (auto& [c, result] : byColour) {
            result.outline = RegionPaths(shown[c]);
            if (!result.outline.empty()) results.push_back(std::move(result));
        }
        gone = objects;
    }

    if (failed) return NVRefuse(status, IDS_EFFECT_FAILED);
    bool anything = false;
    for (const Result& x : results) anything = anything || !x.outline.empty();
    if (!anything) return NVRefuse(status, IDS_COMBINE_NOTHING_LEFT);

    std::vector<int32_t> made;
    {
        NVUndoStep step(db);
        for (const Result& x : results) {
            int32_t path = 0;
            if (x.outline.empty() || NVStorePathLike(*db, x.like, x.outline, x.after, &path)) continue;
            if (x.colour && db->Entry(path).colorId != x.colour) db->SetColor(path, x.colour);
            made.push_back(path);
        }
        if (!r.keepOriginals)
            for (int32_t e : gone)
                if (db->IsLive(e)) DeleteWithEmptyGroups(*db, e);
        SelectOnly(*db, made);
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}
