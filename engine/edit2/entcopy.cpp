/*
 * Rebuilds an object in another drawing by reading its entry and data and calling the target's
 * Store methods. Groups recurse through their members, paths are rebuilt segment by segment, and
 * flags, pen and pattern are set once the geometry exists. Before each object other than a group,
 * the matching colour layer is made the target's active one, so the entry function saves the
 * active colour and puts it back afterwards. Results are 0 for success and nonzero for failure
 * throughout, except in the layer helper, which returns a bool.
 */
#include "engine/edit2/entcopy.h"

#include <variant>
#include <vector>

namespace {

class Copier {
public:
    Copier(const DrawingDatabase& from, DrawingDatabase& to) : From(from), To(to) {}

    // Copies one object and, for a group, everything below it. Whatever fails at this level ends
    // in the deletion of c at the bottom, so each level cleans up its own copy and passes the
    // failure up.
    int Copy(int32_t e, int32_t head, int32_t* out, int depth) {
        // Bounds the recursion, so a group nested too deeply, or one that contains itself, fails
        // instead of exhausting the stack.
        if (depth > 256) return 1;
        const ListEntry& r = From.Entry(e);
        const EntityData* d = From.Data(e);
        int32_t c = 0;
        int failed = 0;
        if (r.type == kEntGroup) {
            const PatternData* p = From.Pattern(e);
            failed = p ? To.StorePattern(head, *p, &c) : To.StoreGroup(head, &c);
            // The pattern id is set here because the common attribute block below leaves groups
            // out.
            if (!failed && p) failed = To.SetPattern(c, r.pattern);
            if (!failed) {
                for (int32_t m : From.ChainMembers(r.ownChain)) {
                    // Members go into the new group's own chain in source order; their indexes are
                    // not needed, hence the null out.
                    failed = Copy(m, To.Entry(c).ownChain, nullptr, depth + 1);
                    if (failed) break;
                }
                // The group was stored empty, so its extent can be worked out only after the
                // members are in.
                To.UpdateExtent(c);
            }
        } else {
            // This must come before the Store calls, since a new object takes the colour that is
            // active at that moment.
            if (!UseColourOf(e)) return 1;
            switch (r.type) {
            case kEntOval:
                if (auto* o = std::get_if<OvalData>(d)) failed = To.StoreOval(o->cx, o->cy, o->rx, o->ry, o->angle, r.fill, head, &c);
                else failed = 1;
                break;
            case kEntBox:
                failed = std::holds_alternative<BoxData>(*d) ? To.StoreBox(std::get<BoxData>(*d), r.fill, head, &c) : 1;
                break;
            case kEntPolygon:
                failed = std::holds_alternative<PolygonData>(*d)
                             ? To.StorePolygon(std::get<PolygonData>(*d).points, r.fill, head, &c) : 1;
                break;
            case kEntImage:
                failed = std::holds_alternative<ImageData>(*d) ? To.StoreImage(std::get<ImageData>(*d), head, &c) : 1;
                break;
            case kEntCompound:
                // A compound entry is either text or a path; the kind of data it holds decides
                // which.
                if (auto* t = std::get_if<TextData>(d)) failed = To.StoreText(*t, r.fill, head, &c);
                else failed = Path(e, head, &c);
                break;
            default:
                failed = 1;
                break;
            }
        }
        if (!failed && c) {
            // Results are or-ed together, so a single failing setter is enough to discard the
            // copy.
            failed |= To.SetFlags(c, r.flags);
            failed |= To.SetFlags2(c, r.flags2);
            if (r.type != kEntGroup) {
                if (r.type != kEntImage) failed |= To.SetFill(c, r.fill);
                failed |= To.SetPenWidth(c, r.penWidth);
                failed |= To.SetPattern(c, r.pattern);
            }
        }
        if (failed || !c) {
            if (c) To.Delete(c);
            return 1;
        }
        if (out) *out = c;
        return 0;
    }

private:
    // Makes the colour layer of the source object active in the target, adding it when it is missing.
    bool UseColourOf(int32_t e) {
        int32_t layer = From.LayerOfEntity(e);
        const auto* ld = std::get_if<LayerData>(From.Data(layer));
        if (!ld) return false;
        int32_t target = 0;
        for (int32_t l : To.ChainMembers(kHeadColorLayers)) {
            const auto* t = std::get_if<LayerData>(To.Data(l));
            // Name and colour must both match: a layer of the same name in another colour is
            // passed over and a new one is added.
            if (t && t->name == ld->name && t->colour == ld->colour) {
                target = l;
                break;
            }
        }
        if (!target) {
            target = To.StoreColorLayer(ld->colour, ld->name.c_str(), From.LayerStatus(layer));
            if (!target) return false;
            To.SetFlags2(target, From.Entry(layer).flags2);
        }
        return To.SetActiveColorIndex(To.ColorIndexOfLayer(target)) == 0;
    }

    int Path(int32_t e, int32_t head, int32_t* out) {
        const ListEntry& r = From.Entry(e);
        int32_t c = 0, sub = 0;
        // Storing a compound also creates its first subpath. The index goes out at once, so that
        // Copy can delete the half-built path if a later step fails.
        if (To.StoreCompound(head, r.fill, &c, &sub)) return 1;
        *out = c;
        std::vector<int32_t> subs = From.ChainMembers(r.ownChain);
        // A source without subpaths must not leave that first one behind, empty.
        if (subs.empty()) return To.Delete(sub);
        bool first = true;
        for (int32_t s : subs) {
            if (From.Entry(s).type != kEntSubPath) continue;
            // The first source subpath fills the one already there, so three subpaths need only
            // two StoreSubPath calls.
            if (!first && To.StoreSubPath(c, &sub)) return 1;
            first = false;
            for (int32_t seg : From.ChainMembers(From.Entry(s).ownChain)) {
                const auto* v = std::get_if<SegmentData>(From.Data(seg));
                if (!v) return 1;
                // Starts as failed, so a segment type without a case below rejects the whole path.
                int failed = 1;
                switch (From.Entry(seg).type) {
                case kEntMoveTo: failed = To.StoreMoveTo(sub, v->v[0], v->v[1], false, nullptr); break;
                case kEntLineTo: failed = To.StoreLineTo(sub, v->v[0], v->v[1], nullptr); break;
                case kEntCurveTo:
                    failed = To.StoreCurveTo(sub, v->v[0], v->v[1], v->v[2], v->v[3], v->v[4], v->v[5], nullptr);
                    break;
                case kEntArcSeg: failed = To.StoreArcTo(sub, v->v[0], v->v[1], v->v[2], v->v[3], v->v[4], nullptr); break;
                default: break;
                }
                if (failed) return 1;
            }
            if (To.SetFlags(sub, From.Entry(s).flags)) return 1;
        }
        return 0;
    }

    const DrawingDatabase& From;
    DrawingDatabase& To;
};

}  // namespace

int NVCopyEntityAcross(const DrawingDatabase& from, int32_t entity, DrawingDatabase& to, int32_t head,
                       int32_t* copy) {
    const uint8_t t = from.Entry(entity).type;
    if (!from.IsLive(entity) || (t != kEntOval && t != kEntBox && t != kEntPolygon && t != kEntImage &&
                                 t != kEntCompound && t != kEntGroup))
        return 1;
    int32_t target = head ? head : to.WorkListHead();
    int keepActive = to.ActiveColorIndex();
    Copier c(from, to);
    int r = c.Copy(entity, target, copy, 0);
    // Restored after a failure too; a negative index means there was no active colour to go back
    // to.
    if (keepActive >= 0) to.SetActiveColorIndex(keepActive);
    return r;
}
