// Duplicate and step-and-repeat: copies of the selection, offset, on top of the drawing; the copies
// become the selection.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"

namespace {

// Shared by both commands: copy k lies k offsets away from the originals, so three copies with dx
// 2 lie at 2, 4 and 6.
int MakeCopies(FuncStatus* status, int count, double dx, double dy) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    std::vector<int32_t> objects = db->Selection();
    // Testing the farthest copy is enough, since the nearer ones lie on the line between it and
    // the originals. Nothing has been changed yet when this refuses.
    if (!NVTransformsFit(*db, objects, {NVAffine::Translation(dx * count, dy * count)}))
        return NVRefuse(status, IDS_EDIT_OUT_OF_RANGE);
    std::vector<int32_t> made;
    {
        NVUndoStep step(db);
        for (int k = 1; k <= count; ++k) {
            std::vector<int32_t> copies = NVCopyObjects(*db, objects);
            for (int32_t c : copies) db->Translate(c, dx * k, dy * k);
            made.insert(made.end(), copies.begin(), copies.end());
            // A round that copies nothing ends the loop; if nothing was made at all, the command
            // ends as cancelled.
            if (copies.empty()) break;
        }
        NVSelectOnly(*db, made);
    }
    NVDrawingChanged();
    return NVFinish(status, made.empty() ? FS_CANCELLED : FS_DONE);
}

}  // namespace

int HF_Duplicate(FuncStatus* status, void* record) {
    NVDuplicateValues v = NVReadDuplicate(record);
    return MakeCopies(status, 1, v.dx, v.dy);
}

int HF_StepRepeat(FuncStatus* status, void* record) {
    NVStepRepeatValues v = NVReadStepRepeat(record);
    return MakeCopies(status, v.count, v.dx, v.dy);
}
