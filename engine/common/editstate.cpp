/*
 * Helpers for ending a command, reading its record and publishing its changes. A change to the
 * drawing goes between SetMark(5) and SetMark(6), then NVDrawingChanged sets the modified flag and
 * goes on to NVSelectionChanged for the count and the redraw.
 */
#include "engine/common/editstate.h"
#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/messages.h"
#include "engine/common/records.h"
#include "engine/common/screen.h"
#include <cmath>
#include <cstring>

int NVFinish(FuncStatus* status, short value) {
    if (status) status->status = value;
    return 0;
}

int NVRefuse(FuncStatus* status, int message) {
    ShowAnyMessage(message);
    return NVFinish(status, FS_CANCELLED);
}

NVUndoStep::NVUndoStep(DrawingDatabase* db) : Db(db) {
    if (Db) Db->SetMark(5);
}

NVUndoStep::~NVUndoStep() {
    if (Db) Db->SetMark(6);
}

namespace {
template <class T>
T Field(const void* record, int offset) {
    T v{};
    // Copied bytewise because the offset need not be aligned for T; a null record leaves v zero.
    if (record) std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v;
}
}  // namespace

int16_t NVRecordInt16(const void* record, int offset) { return Field<int16_t>(record, offset); }
int32_t NVRecordInt32(const void* record, int offset) { return Field<int32_t>(record, offset); }
double NVRecordDouble(const void* record, int offset) {
    double v = Field<double>(record, offset);
    return std::isfinite(v) ? v : 0.0;
}

void NVSelectionChanged() {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (LocalEnv* env = CurrentEnv()) env->selectionCount = db ? db->SelectionCount() : 0;
    NVRedrawView();
}

void NVDrawingChanged() {
    // Without a document window only the flag is skipped; the count and redraw still follow.
    if (LocalEnv* env = CurrentEnv(); env && env->docWindow) env->modified = 1;
    NVSelectionChanged();
}

int ToggleEntitySolid() {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || db->Selection().empty()) return 0;
    // Chosen once before the loop, which overwrites the first object's fill: a first fill of 4
    // gives 0 for all, a first fill of 0 gives 1.
    const uint8_t fill = db->Entry(db->Selection().front()).fill == kFillNone ? kFillSolid : kFillNone;
    db->SetMark(5);
    for (int32_t e : db->Selection()) db->SetFill(e, fill);
    db->SetMark(6);
    NVDrawingChanged();
    return 1;
}

