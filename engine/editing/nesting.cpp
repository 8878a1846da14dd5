// The nesting engine: the region list of the selection, the target region at its head, and the
// nesting of the list's objects into the target's box, for real or as a preview that moves nothing.
#include "engine/editing/editing.h"

#include <cmath>
#include <new>

namespace {

// The preview is the engine's own list of moves, never objects of the drawing, so that showing it
// changes nothing in the drawing and makes no undo step.
std::vector<NVNestPreviewItem> gPreview;

// Texts and curves are flattened this closely for the outline tests.
constexpr double kTolerance = 0.005;

// Moves every object by its place; all or none (what moved goes back when one move fails).
bool MoveAll(DrawingDatabase& db, const std::vector<int32_t>& entities, const NVNestResult& result) {
    size_t moved = 0;
    for (; moved < entities.size(); ++moved)
        if (db.Translate(entities[moved], result.places[moved].dx, result.places[moved].dy) != 0) break;
    if (moved == entities.size()) return true;
    while (moved-- > 0) db.Translate(entities[moved], -result.places[moved].dx, -result.places[moved].dy);
    return false;
}

}  // namespace

const std::vector<NVNestPreviewItem>& NE_PreviewList() { return gPreview; }
void NE_CleanPreview() { gPreview.clear(); }

void BO_FreeREGLISTall(NVNestRegion** list) {
    if (!list) return;
    for (NVNestRegion* r = *list; r;) {
        NVNestRegion* next = r->next;
        delete r;
        r = next;
    }
    *list = nullptr;
}

short BO_CreateReg(int, int, int, NVNestRegion** region) {
    if (!region) return NE_ERR_NOTHING;
    *region = new (std::nothrow) NVNestRegion;
    return *region ? NE_OK : NE_ERR_MEMORY;
}

void ListInsertHead(NVNestRegion* region, NVNestRegion** list) {
    if (!region || !list) return;
    region->next = *list;
    *list = region;
}

short BO_SelectStack2CompReglist(int, NVNestRegion** list, int) {
    if (!list) return NE_ERR_NOTHING;
    BO_FreeREGLISTall(list);  // a list built before is replaced, never extended
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->Selection().empty()) return NE_ERR_NOTHING;
    NVNestRegion** tail = list;
    for (int32_t e : db->Selection()) {
        auto* r = new (std::nothrow) NVNestRegion;
        if (!r) {
            BO_FreeREGLISTall(list);
            return NE_ERR_MEMORY;
        }
        r->entity = e;
        *tail = r;
        tail = &r->next;
    }
    return NE_OK;
}

short NE_GenGroupReglistBBox(int32_t, int, short regionOption, NVNestRegion** list) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !list || !*list) return NE_ERR_NOTHING;
    try {
        for (NVNestRegion* r = *list; r; r = r->next) {
            if (!r->entity) continue;  // the target: its box is the caller's
            r->box = db->EntityExtent(r->entity);
            r->shape.clear();
            NVOutline outline;
            if (regionOption != 0 || !db->Outline(r->entity, outline)) continue;
            bool failed = false;
            r->shape = NVOutlineRegion(outline, kTolerance, &failed);
            if (failed) r->shape.clear();  // then its box stands for it
        }
    } catch (const std::bad_alloc&) {
        return NE_ERR_MEMORY;
    }
    return NE_OK;
}

short NE_Nestdoall(short shapeCode, double clearance, NVNestRegion** list, int32_t, NVPoint* cornerA,
                   NVPoint* cornerB, short preview, short* fitWord) {
    if (fitWord) *fitWord = 0;
    if (preview) gPreview.clear();
    DrawingDatabase* db = NVGetCurrentDrawing();
    NVNestRegion* target = list ? *list : nullptr;
    if (!db || !target) return NE_ERR_NOTHING;
    // Codes 4 to 6 nest into the target region at the head of the list.
    if (target->entity != 0 || shapeCode < NV_NEST_FILL_TALL || shapeCode > NV_NEST_FILL_WIDE) return NE_ERR_BOX;
    const NVExtent box = target->box;
    if (!(box.xmax - box.xmin > 0) || !(box.ymax - box.ymin > 0)) return NE_ERR_BOX;
    if (!target->next) return NE_ERR_NOTHING;
    if (!(clearance > 0) || !std::isfinite(clearance)) clearance = 0;

    NVExtent changed = box;
    try {
        std::vector<NVNestPiece> pieces;
        std::vector<int32_t> entities;
        bool byOutline = false;
        for (NVNestRegion* r = target->next; r; r = r->next) {
            pieces.push_back(NVNestPiece{r->box, r->shape});
            entities.push_back(r->entity);
            if (!r->shape.empty()) byOutline = true;
        }
        NVNestResult result = NVNestPack(box, pieces, clearance, static_cast<NVNestFill>(shapeCode), byOutline);
        if (result.failed) return NE_ERR_SHAPE;
        if (fitWord) *fitWord = result.AllPlaced() ? 1 : 0;
        if (preview) {
            for (size_t i = 0; i < pieces.size(); ++i)
                if (result.places[i].placed)
                    gPreview.push_back(NVNestPreviewItem{entities[i], result.places[i].dx, result.places[i].dy});
        } else {
            // Objects left out would stay where they were, under those moved into the box.
            if (!result.AllPlaced()) return NE_ERR_NOFIT;
            db->SetMark(5);
            bool moved = MoveAll(*db, entities, result);
            db->SetMark(6);
            if (!moved) return NE_ERR_MOVE;
            for (size_t i = 0; i < pieces.size(); ++i) {
                const NVExtent& b = pieces[i].box;
                changed.Add(b.xmin, b.ymin);
                changed.Add(b.xmax, b.ymax);
                changed.Add(b.xmin + result.places[i].dx, b.ymin + result.places[i].dy);
                changed.Add(b.xmax + result.places[i].dx, b.ymax + result.places[i].dy);
            }
        }
    } catch (const std::bad_alloc&) {
        gPreview.clear();
        return NE_ERR_MEMORY;
    }
    if (cornerA) *cornerA = NVPoint{changed.xmin, changed.ymin};
    if (cornerB) *cornerB = NVPoint{changed.xmax, changed.ymax};
    return NE_OK;
}
