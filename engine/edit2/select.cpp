// Select and sketch, the default command, with select all and delete.
//
// One gesture per run (the command loop runs the default command again): a click selects the object
// under the pointer (nothing: the selection is emptied), Shift-click adds it or takes it off; a drag
// that starts on an object moves the selection (that object joins it first), a drag that starts on
// nothing selects what lies wholly inside the dragged box (Shift adds to the selection); an arrow key
// nudges the selection by one snap step (one pixel without snapping, ten with Shift).
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <cmath>

namespace {

constexpr double kPickPixels = 3.0;

// The selection's extent following the cursor, from where the drag began.
struct MoveBandData {
    NVExtent extent;
    NVPoint start;
};

void MoveBand(POINT* cursor, void* data, short drawSwitch, short, short*) {
    const auto* d = static_cast<const MoveBandData*>(data);
    if (!d || !cursor) return;
    NVPoint p = NVCursorPoint(cursor);
    double dx = p.x - d->start.x, dy = p.y - d->start.y;
    NVExtent x = d->extent;
    x.xmin += dx, x.xmax += dx, x.ymin += dy, x.ymax += dy;
    NVBandPolyline(NVExtentCorners(x), true);
    if (drawSwitch) NVShowEditReadout(READOUT_POSITION, dx, dy);  // the offset
}

void BoxBand(POINT* cursor, void* data, short, short, short*) {
    const auto* start = static_cast<const NVPoint*>(data);
    if (!start || !cursor) return;
    NVPoint p = NVCursorPoint(cursor);
    NVExtent x;
    x.Add(start->x, start->y);
    x.Add(p.x, p.y);
    NVBandPolyline(NVExtentCorners(x), true);
}

// Moves the selection by an offset, as one undo step. False when it would leave the drawing area.
bool MoveSelection(DrawingDatabase& db, double dx, double dy) {
    std::vector<int32_t> objects = db.Selection();
    if (!NVTransformsFit(db, objects, {NVAffine::Translation(dx, dy)})) {
        ShowAnyMessage(IDS_EDIT_OUT_OF_RANGE);
        return false;
    }
    {
        NVUndoStep step(&db);
        for (int32_t e : objects) db.Translate(e, dx, dy);
    }
    NVDrawingChanged();
    return true;
}

int DragMove(DrawingDatabase& db, NVPoint start, FuncStatus* status) {
    MoveBandData band{db.SelectionExtent(), start};
    NVPoint anchor = start;
    NVBeginInput(NV_PROMPT_MOVE_DRAG);
    gGInfo->live.twoPoint = 1;
    NVSetRubberBand(MoveBand, &band);
    NVSetShiftConstraint(ShiftLine, &anchor);
    double x = 0, y = 0;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    double dx = x - start.x, dy = y - start.y;
    if (dx != 0 || dy != 0) MoveSelection(db, dx, dy);
    return NVFinish(status, FS_DONE);
}

int BoxSelect(DrawingDatabase& db, NVPoint start, bool add, FuncStatus* status) {
    NVBeginInput(NV_PROMPT_SELECT_BOX);
    gGInfo->live.twoPoint = 1;
    NVSetRubberBand(BoxBand, &start);
    double x = 0, y = 0;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    NVExtent box;
    box.Add(start.x, start.y);
    box.Add(x, y);
    if (!add) db.ResetSelection();
    db.SelectInBox(box, true);
    NVSelectionChanged();
    return NVFinish(status, FS_DONE);
}

int Nudge(DrawingDatabase& db, FuncStatus* status) {
    int key = status->keyOrClick;
    double ux = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
    double uy = key == VK_DOWN ? -1 : key == VK_UP ? 1 : 0;
    if ((ux == 0 && uy == 0) || db.SelectionCount() == 0) return 0;  // not ours: the status stays
    const ScreenInfo& s = **_gDrawScreen;
    bool snap = NVIsSnapActive();
    double step = (status->inputFlags & NV_KEY_SHIFT) ? 10 : 1;
    double sx = snap ? s.snapX : NVPixels(1), sy = snap ? s.snapY : NVPixels(1);
    MoveSelection(db, ux * sx * step, uy * sy * step);
    return NVFinish(status, FS_DONE);
}

// A selected object under the point (so a selected object under another can still be dragged), else
// the topmost one.
int32_t ObjectAt(const DrawingDatabase& db, NVPoint p, double tolerance) {
    for (int32_t e : db.Selection())
        if (db.HitPoint(e, p.x, p.y, tolerance)) return e;
    return db.PickEntity(p.x, p.y, tolerance);
}

}  // namespace

int HF_Sketch(FuncStatus* status, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return NVFinish(status, FS_CANCELLED);
    NVBeginInput(NV_PROMPT_SKETCH);
    double x = 0, y = 0;
    short got = GetCoord(&x, &y, status);
    if (got == FS_KEY) return Nudge(*db, status);
    if (got != FS_POINT) return 0;

    NVPoint at{x, y};
    bool shift = (status->inputFlags & NV_KEY_SHIFT) != 0;
    bool drag = status->keyOrClick == 2;
    int32_t hit = ObjectAt(*db, at, NVPixels(kPickPixels));
    if (drag) {
        if (!hit) return BoxSelect(*db, at, shift, status);
        if (!db->IsSelected(hit)) {
            if (!shift) db->ResetSelection();
            db->InsertSelection(hit);
            NVSelectionChanged();
        }
        return DragMove(*db, at, status);
    }
    if (shift) {
        if (hit && db->RemoveSelection(hit) != 0) db->InsertSelection(hit);
    } else {
        db->ResetSelection();
        if (hit) db->InsertSelection(hit);
    }
    NVSelectionChanged();
    return NVFinish(status, FS_DONE);
}

int HF_SelectAll(FuncStatus* status, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return NVFinish(status, FS_CANCELLED);
    db->ResetSelection();
    db->ForEachInChain(kHeadDrawing, [&](int32_t layer) {
        db->ForEachInChain(db->Entry(layer).ownChain, [&](int32_t e) {
            if (!(db->Entry(e).flags & kFlagNotSelectable) && db->LayerStatus(db->LayerOfEntity(e)) != kLayerHidden)
                db->InsertSelection(e);
            return true;
        });
        return true;
    });
    NVSelectionChanged();
    return NVFinish(status, FS_DONE);
}

int HF_Clear(FuncStatus* status, void*) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    {
        NVUndoStep step(db);
        for (int32_t e : std::vector<int32_t>(db->Selection())) db->Delete(e);
        db->ResetSelection();
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}
