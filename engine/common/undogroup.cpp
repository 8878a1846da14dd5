// The core library's editing commands: undo and redo over the drawing's undo steps, group and ungroup.
#include "engine/common/enginecmds.h"
#include "engine/common/drawdb.h"
#include "engine/common/editstate.h"
#include "engine/common/messages.h"
#include "engine/common/records.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <vector>

namespace {

int UndoOrRedo(FuncStatus* status, bool undo) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    bool can = db && (undo ? db->CanUndo() : db->CanRedo());
    if (!can) return NVRefuse(status, undo ? IDS_EDIT_NOTHING_TO_UNDO : IDS_EDIT_NOTHING_TO_REDO);
    int r = undo ? db->Undo() : db->Redo();
    NVDrawingChanged();
    return NVFinish(status, r == 0 ? FS_DONE : FS_CANCELLED);
}

}  // namespace

int HF_Undo(FuncStatus* status, void*) { return UndoOrRedo(status, true); }
int HF_Redo(FuncStatus* status, void*) { return UndoOrRedo(status, false); }

int HF_Group(FuncStatus* status, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->SelectionCount() < 2) return NVRefuse(status, IDS_EDIT_GROUP_TWO);
    std::vector<int32_t> members = db->Selection();
    // The group stands where the topmost member stood in the first member's chain; members of other
    // chains (other drawing layers, other groups) join that chain first.
    int32_t head = db->OwnerHead(members.front());
    db->SetMark(5);
    int failed = head ? 0 : 1;
    for (int32_t m : members)
        if (!failed && db->OwnerHead(m) != head) failed = db->MoveToChain(m, head);
    int32_t group = 0;
    if (!failed) failed = db->GroupEntities(members, &group);
    db->ResetSelection();
    if (!failed) db->InsertSelection(group);
    db->SetMark(6);
    NVDrawingChanged();
    if (failed) return NVRefuse(status, IDS_EDIT_NOT_GROUPED);
    return NVFinish(status, FS_DONE);
}

int HF_UnGroup(FuncStatus* status, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    std::vector<int32_t> groups;
    if (db)
        for (int32_t e : db->Selection())
            if (db->Entry(e).type == kEntGroup) groups.push_back(e);
    if (groups.empty()) return NVRefuse(status, IDS_EDIT_UNGROUP_NONE);
    // What was selected stays selected, each group by its members.
    std::vector<int32_t> selected;
    for (int32_t e : db->Selection()) {
        if (std::find(groups.begin(), groups.end(), e) == groups.end()) selected.push_back(e);
        else {
            std::vector<int32_t> m = db->ChainMembers(db->Entry(e).ownChain);
            selected.insert(selected.end(), m.begin(), m.end());
        }
    }
    db->SetMark(5);
    for (int32_t g : groups) db->Ungroup(g);
    db->ResetSelection();
    for (int32_t e : selected) db->InsertSelection(e);
    db->SetMark(6);
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}
