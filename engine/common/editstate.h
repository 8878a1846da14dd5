// What the engine's commands share: how a command ends, its undo step, the fields of its record, and
// what it does after it changed the current drawing or its selection (the document keeps its selection
// count and its modified flag, and the view is redrawn through the screen's redraw hook).
#pragma once
#include <cstdint>

struct FuncStatus;
class DrawingDatabase;

// Sets the status word and returns 0, as every handler does.
int NVFinish(FuncStatus* status, short value);
// Shows a message (a resource string number) and leaves "cancelled".
int NVRefuse(FuncStatus* status, int message);

// One undo step around a change of a drawing (closed also when the command gives up).
class NVUndoStep {
public:
    explicit NVUndoStep(DrawingDatabase* db);
    ~NVUndoStep();
    NVUndoStep(const NVUndoStep&) = delete;
    NVUndoStep& operator=(const NVUndoStep&) = delete;

private:
    DrawingDatabase* Db;
};

// Fields of a command's record by byte offset (the fixed layouts of the parameter block); 0 without a
// record, and for a double that is not finite.
int16_t NVRecordInt16(const void* record, int offset);
int32_t NVRecordInt32(const void* record, int offset);
double NVRecordDouble(const void* record, int offset);

// The selection changed (the drawing did not).
void NVSelectionChanged();
// The drawing changed: the document is marked modified, then as NVSelectionChanged.
void NVDrawingChanged();

// The fill of the selected objects switched: all solid when the first is unfilled, else all
// unfilled; one undo step. 0 without a selection.
int ToggleEntitySolid();
