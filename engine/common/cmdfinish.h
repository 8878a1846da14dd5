// How a command handler changes the drawing and ends: one undo step around its changes, its status word
// set, or the user told why nothing was done.
#pragma once
#include "engine/common/drawdb.h"

struct FuncStatus;

// Sets status word 0 to the value and returns 0, as every handler does.
int NVFinish(FuncStatus* status, short value);
// Shows a message (a resource string number, ShowAnyMessage) and leaves "cancelled".
int NVRefuse(FuncStatus* status, int message);

// One undo step around a change of a drawing, closed also when the command gives up half-way.
class NVUndoStep {
public:
    explicit NVUndoStep(DrawingDatabase* db) : Db(db) { if (Db) Db->SetMark(5); }
    ~NVUndoStep() { if (Db) Db->SetMark(6); }
    NVUndoStep(const NVUndoStep&) = delete;
    NVUndoStep& operator=(const NVUndoStep&) = delete;

private:
    DrawingDatabase* Db;
};
