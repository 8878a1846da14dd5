/*
 * Stores an outline as a new compound path that takes its attributes from an existing object, and
 * builds replacement on top of that. The new path is made and placed first and the old object is
 * deleted only after that has worked.
 */
#include "engine/common/pathreplace.h"

#include <algorithm>
#include <vector>

int NVStorePathLike(DrawingDatabase& db, int32_t like, const NVOutline& outline, int32_t after, int32_t* path) {
    if (!db.IsLive(like) || !db.IsLive(after) || outline.empty()) return 1;
    // Held by value, so the attributes stay readable whatever storing the new path does to the
    // entries.
    const ListEntry old = db.Entry(like);
    int32_t head = db.Entry(after).type == kEntChainHead ? after : db.OwnerHead(after);
    if (!head) return 1;
    int32_t compound = 0;
    if (db.StoreOutlinePath(head, old.fill, outline, &compound)) return 1;
    int failed = 0;
    if (old.colorId && old.colorId != db.Entry(compound).colorId) failed |= db.SetColor(compound, old.colorId);
    failed |= db.SetFlags(compound, old.flags);
    failed |= db.SetFlags2(compound, old.flags2);
    failed |= db.SetPenWidth(compound, old.penWidth);
    failed |= db.SetPattern(compound, old.pattern);
    if (!failed) failed |= db.MoveAfter(compound, after);
    // A half-dressed or misplaced path is taken out again.
    if (failed) {
        db.Delete(compound);
        return 1;
    }
    if (path) *path = compound;
    return 0;
}

int NVReplaceWithPath(DrawingDatabase& db, int32_t entity, const NVOutline& outline, int32_t* path) {
    int32_t head = db.OwnerHead(entity);
    if (!head) return 1;
    // In the old object's place: after the member before it.
    std::vector<int32_t> members = db.ChainMembers(head);
    auto at = std::find(members.begin(), members.end(), entity);
    // With members 7, 9, 12, replacing 9 gives 7 here; replacing 7 gives the head.
    int32_t before = at == members.begin() || at == members.end() ? head : *(at - 1);
    int32_t compound = 0;
    if (NVStorePathLike(db, entity, outline, before, &compound)) return 1;
    // Both are read while the old object still exists; the selection is then rebuilt in its order.
    std::vector<int32_t> selection = db.Selection();
    bool selected = db.IsSelected(entity);
    db.Delete(entity);
    if (selected) {
        db.ResetSelection();
        for (int32_t s : selection) db.InsertSelection(s == entity ? compound : s);
    }
    if (path) *path = compound;
    return 0;
}
