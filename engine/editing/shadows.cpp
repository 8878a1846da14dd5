// The shadow commands: drop, block (and perspective) and cast shadows of the selected objects. Each
// makes the shadow of all of them together as one filled path object (two for a block shadow with its
// far face apart) in the shadow colour, just behind the rearmost of them, in one undo step.
#include "engine/editing/editing.h"
#include "engine/editing/effectsupport.h"
#include "engine/editing/editinglinks.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Curves are followed to within this (inches), or a thousandth of the artwork's size when smaller.
constexpr double kFlatten = 0.002;
enum : int { MSG_NO_OUTLINE = 71 };

// The relief of each type of the three type lists.
constexpr int kDropReliefs[kDropShadowTypes] = {kReliefPlain, kReliefCutOut,  kReliefSpread,    kReliefSpreadCutOut,
                                                kReliefGap,   kReliefOutline, kReliefSpreadGap, kReliefSpreadOutline};
constexpr int kBlockReliefs[kBlockShadowTypes] = {kReliefPlain, kReliefCutOut,  kReliefSpread,        kReliefSpreadCutOut,
                                                  kReliefGap,   kReliefOutline, kReliefSpreadOutline, kReliefOutlineCutOut};
constexpr int kCastReliefs[kCastShadowTypes] = {kReliefPlain, kReliefCutOut, kReliefSpread, kReliefSpreadCutOut, kReliefGap};

// A stored value a damaged preference file may have spoilt: not finite counts as 0.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
// A 1-based type of a list of n as the 0-based index of its relief.
int TypeIndex(int16_t type, int n) { return std::clamp<int>(type, 1, n) - 1; }

// The selected objects that give a shadow, and the chain and place the shadow goes to.
struct Artwork {
    NVRegion region;
    int32_t rearmost = 0;  // the first of them in drawing order; the shadow goes just behind it
    bool failed = false;
};

bool Shadowless(const DrawingDatabase& db, int32_t e) {
    const ListEntry& r = db.Entry(e);
    return r.type == kEntCompound && (r.subtype & 0x0F) == kSubPanelObject;
}

void CollectRegions(const DrawingDatabase& db, int32_t e, double tolerance, std::vector<NVRegion>& parts, bool& failed) {
    if (Shadowless(db, e)) return;
    if (db.Entry(e).type == kEntGroup) {
        for (int32_t m : db.ChainMembers(db.Entry(e).ownChain)) CollectRegions(db, m, tolerance, parts, failed);
        return;
    }
    NVOutline outline;
    if (!db.Outline(e, outline)) return;
    bool bad = false;
    NVRegion r = NVOutlineRegion(outline, tolerance, &bad);
    failed = failed || bad;
    if (!r.empty()) parts.push_back(std::move(r));
}

Artwork SelectedArtwork(const DrawingDatabase& db) {
    Artwork a;
    NVExtent box = db.SelectionExtent();
    double size = box.IsEmpty() ? 0 : std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    double tolerance = size > 0 ? std::min(kFlatten, size / 1000) : kFlatten;
    std::vector<NVRegion> parts;
    std::vector<int32_t> shadowed;
    for (int32_t e : db.Selection()) {
        size_t before = parts.size();
        CollectRegions(db, e, tolerance, parts, a.failed);
        if (parts.size() > before) shadowed.push_back(e);
    }
    if (shadowed.empty()) return a;
    // The rearmost of them in the chain of the first one.
    int32_t head = db.OwnerHead(shadowed[0]);
    for (int32_t m : db.ChainMembers(head))
        if (std::find(shadowed.begin(), shadowed.end(), m) != shadowed.end()) {
            a.rearmost = m;
            break;
        }
    if (!a.rearmost) a.rearmost = shadowed[0];
    bool bad = false;
    a.region = NVRegionUnionAll(std::move(parts), &bad);
    a.failed = a.failed || bad;
    return a;
}

// The shadow's outline could not be worked out: nothing was changed.
int Failed(FuncStatus* status) {
    ShowPCMessage(MSG_NO_OUTLINE);
    return NVFinish(status, FS_CANCELLED);
}

bool InRange(const NVRegion& r) {
    NVExtent e = NVRegionExtent(r);
    return NVInCoordinateRange(NVPoint{e.xmin, e.ymin}) && NVInCoordinateRange(NVPoint{e.xmax, e.ymax});
}

// Stores the pieces as filled path objects in the shadow colour, behind the artwork, as one undo step.
int StoreShadow(FuncStatus* status, DrawingDatabase& db, const Artwork& art, const std::vector<NVRegion>& pieces,
                int colorIndex) {
    std::vector<NVOutline> outlines;
    for (const NVRegion& r : pieces)
        if (!r.empty()) {
            if (!InRange(r)) return NVRefuse(status, IDS_SHADOW_TOO_FAR);
            NVOutline o = nvfx::RegionPaths(r);
            if (!o.empty()) outlines.push_back(std::move(o));
        }
    if (outlines.empty()) return NVRefuse(status, IDS_SHADOW_NO_AREA);
    int32_t layer = db.ColorLayerByIndex(colorIndex);
    if (!layer) layer = db.ColorLayerByIndex(db.ActiveColorIndex());
    const uint16_t colour = db.Entry(layer).colorId;
    const int32_t head = db.OwnerHead(art.rearmost);

    std::vector<int32_t> made;
    bool failed = false;
    db.SetMark(5);
    for (const NVOutline& o : outlines) {
        int32_t shadow = 0;
        if (db.StoreOutlinePath(head, kFillSolid, o, &shadow) || (colour && db.SetColor(shadow, colour))) {
            failed = true;
            break;
        }
        made.push_back(shadow);
        // Just before the rearmost object: after the member before it, or first in the chain.
        int32_t before = head;
        for (int32_t m : db.ChainMembers(head)) {
            if (m == art.rearmost) break;
            before = m;
        }
        db.MoveAfter(shadow, before);
    }
    if (failed)
        for (int32_t e : made) db.Delete(e);
    db.SetMark(6);
    if (failed) return Failed(status);
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}

// The command's record and the artwork of the selection; false (the command refused) when there is none.
template <class Record>
bool TakeArtwork(FuncStatus* status, const void* record, Record* r, DrawingDatabase** db, Artwork* art) {
    *r = Record{};
    if (record) std::memcpy(r, record, sizeof *r);
    *db = NVGetCurrentDrawing();
    if (*db && (*db)->SelectionCount()) *art = SelectedArtwork(**db);
    if (art->failed) {
        Failed(status);
        return false;
    }
    if (art->region.empty()) {
        NVRefuse(status, IDS_SHADOW_SELECT);
        return false;
    }
    return true;
}

}  // namespace

int HF_DropShadow(FuncStatus* status, void* record) {
    DropShadowRecord r;
    DrawingDatabase* db = nullptr;
    Artwork art;
    if (!TakeArtwork(status, record, &r, &db, &art)) return 0;
    bool failed = false;
    NVRegion moved = NVRegionMoved(art.region, Finite(r.dx), Finite(r.dy));
    NVRegion shadow = NVShadowRelief(moved, art.region, kDropReliefs[TypeIndex(r.type, kDropShadowTypes)],
                                     Finite(r.reliefSize), Finite(r.secondSize), &failed);
    if (failed) return Failed(status);
    return StoreShadow(status, *db, art, {shadow}, r.colorIndex);
}

int HF_BlockShadow(FuncStatus* status, void* record) {
    BlockShadowRecord r;
    DrawingDatabase* db = nullptr;
    Artwork art;
    if (!TakeArtwork(status, record, &r, &db, &art)) return 0;
    const int type = TypeIndex(r.type, kBlockShadowTypes);
    const int relief = kBlockReliefs[type];
    const double scale = std::clamp(Finite(r.scale), 0.0, 1.0), size = Finite(r.reliefSize);
    NVExtent box = NVRegionExtent(art.region);
    const NVPoint centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}, offset{Finite(r.dx), Finite(r.dy)};
    bool failed = false, step = false;
    NVRegion block = NVBlockSweep(art.region, centre, scale, offset, &failed);
    std::vector<NVRegion> pieces;
    // The far face apart: a piece of its own, and the sides kept the second size away from it.
    const bool apart = r.faceApart && NVBlockFaceApartType(type) && scale > 0;
    if (apart) {
        NVRegion face = NVBlockFarFace(art.region, centre, scale, offset);
        NVRegion keep = Finite(r.secondSize) > 0 ? NVRegionOffset(face, Finite(r.secondSize), &step) : face;
        failed = failed || step;
        NVRegion sides = NVRegionDifference(block, keep, &step);
        failed = failed || step;
        pieces.push_back(NVShadowRelief(face, art.region, relief, size, 0, &step));
        failed = failed || step;
        block = std::move(sides);
    }
    pieces.push_back(NVShadowRelief(block, art.region, relief, size, 0, &step));
    if (failed || step) return Failed(status);
    return StoreShadow(status, *db, art, pieces, r.colorIndex);
}

int HF_CastShadow(FuncStatus* status, void* record) {
    CastShadowRecord r;
    DrawingDatabase* db = nullptr;
    Artwork art;
    if (!TakeArtwork(status, record, &r, &db, &art)) return 0;
    bool failed = false, step = false;
    NVRegion cast = NVCastShadowRegion(art.region, Finite(r.height), Finite(r.angle), &failed);
    NVRegion shadow = NVShadowRelief(cast, art.region, kCastReliefs[TypeIndex(r.type, kCastShadowTypes)],
                                     Finite(r.typeSize), 0, &step);
    if (failed || step) return Failed(status);
    return StoreShadow(status, *db, art, {shadow}, r.colorIndex);
}
