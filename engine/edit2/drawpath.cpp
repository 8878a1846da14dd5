// The path tool: lines and Bézier curves point by point.
//
// A click puts a corner point; a drag puts a smooth point whose handles follow the pointer (the
// outgoing one at the pointer, the incoming one mirrored). Clicking the first point again closes the
// path; Enter, a right click or a double click on the last point end it open. The path is stored when
// it is finished, as one undo step; Escape drops it. Another command chosen meanwhile keeps what was
// drawn (two points or more) and then runs.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <vector>

namespace {

constexpr double kClosePixels = 4.0;
constexpr double kDragPixels = 2.0;

struct Node {
    NVPoint p, in, out;  // a corner has both handles on its point
};

struct PathData {
    std::vector<Node> nodes;
    NVPoint anchor;      // the point being placed, while its handle is dragged
    NVPoint last;        // where Shift constrains from
};

double Dist(NVPoint a, NVPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
NVPoint Mirror(NVPoint about, NVPoint p) { return NVPoint{2 * about.x - p.x, 2 * about.y - p.y}; }

void BandSegment(const Node& a, const Node& b) {
    if (a.out == a.p && b.in == b.p) NVBandLine(a.p, b.p);
    else NVBandCurve(a.p, a.out, b.in, b.p);
}

void BandPath(const std::vector<Node>& nodes) {
    for (size_t i = 1; i < nodes.size(); ++i) BandSegment(nodes[i - 1], nodes[i]);
}

// Waiting for the next point: the path so far and the segment to the pointer.
void PointBand(POINT* cursor, void* data, short, short, short*) {
    const auto* d = static_cast<const PathData*>(data);
    if (!d || !cursor || d->nodes.empty()) return;
    BandPath(d->nodes);
    NVPoint p = NVCursorPoint(cursor);
    BandSegment(d->nodes.back(), Node{p, p, p});
}

// Dragging a smooth point's handle: the segment into it and both handles.
void HandleBand(POINT* cursor, void* data, short, short, short*) {
    const auto* d = static_cast<const PathData*>(data);
    if (!d || !cursor) return;
    BandPath(d->nodes);
    NVPoint h = NVCursorPoint(cursor);
    NVPoint in = Mirror(d->anchor, h);
    if (!d->nodes.empty()) BandSegment(d->nodes.back(), Node{d->anchor, in, h});
    NVBandLine(in, h);
}

int StoreSegment(DrawingDatabase& db, int32_t path, const Node& a, const Node& b) {
    if (a.out == a.p && b.in == b.p) return db.StoreLineTo(path, b.p.x, b.p.y, nullptr);
    return db.StoreCurveTo(path, a.out.x, a.out.y, b.in.x, b.in.y, b.p.x, b.p.y, nullptr);
}

// Stores the path when it has two points or more; true when it was stored.
bool StorePath(DrawingDatabase& db, const std::vector<Node>& nodes, bool closed) {
    if (nodes.size() < 2) return false;
    const LocalEnv* env = CurrentEnv();
    short fill = closed && env ? static_cast<short>(env->fillMode) : short(kFillNone);
    int failed = 0;
    {
        NVUndoStep step(&db);
        int32_t compound = 0, path = 0;
        failed = db.StoreCompound(0, fill, &compound, &path);
        if (!failed) failed = db.StoreMoveTo(path, nodes[0].p.x, nodes[0].p.y, closed, nullptr);
        for (size_t i = 1; i < nodes.size() && !failed; ++i) failed = StoreSegment(db, path, nodes[i - 1], nodes[i]);
        // A straight closing side is the closed flag's; a curved one is stored.
        const Node& end = nodes.back();
        if (!failed && closed && !(end.out == end.p && nodes[0].in == nodes[0].p))
            failed = StoreSegment(db, path, end, nodes[0]);
        if (failed && compound) db.Delete(compound);
    }
    NVDrawingChanged();
    if (failed) ShowAnyMessage(IDS_EDIT_NO_COLOUR);
    return !failed;
}

}  // namespace

int HF_DrawPath(FuncStatus* status, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return NVFinish(status, FS_CANCELLED);
    if (!db->ActiveColorId()) return NVRefuse(status, IDS_EDIT_NO_COLOUR);
    PathData d;
    double x = 0, y = 0;
    for (;;) {
        NVBeginInput(NV_PROMPT_PATH_POINT);
        gGInfo->live.firstPoint = 1;
        NVSetRubberBand(PointBand, &d);
        if (!d.nodes.empty()) {
            d.last = d.nodes.back().p;
            NVSetShiftConstraint(ShiftLine, &d.last);
        }
        short got = GetCoord(&x, &y, status);
        if (got == FS_KEY) continue;
        if (got == FS_ACCEPTED) {
            if (!StorePath(*db, d.nodes, false)) return NVFinish(status, FS_CANCELLED);
            return NVFinish(status, FS_DONE);
        }
        if (got != FS_POINT) {
            if (got != FS_CANCELLED) StorePath(*db, d.nodes, false);
            return 0;
        }
        NVPoint p{x, y};
        if (d.nodes.size() >= 2 && Dist(p, d.nodes.front().p) <= NVPixels(kClosePixels)) {
            StorePath(*db, d.nodes, true);
            return NVFinish(status, FS_DONE);
        }
        if (status->keyOrClick == 1 && !d.nodes.empty() && Dist(p, d.nodes.back().p) <= NVPixels(kClosePixels)) {
            // A double click on the last point ends the path there.
            StorePath(*db, d.nodes, false);
            return NVFinish(status, FS_DONE);
        }

        // The release: where it is, away from the press, gives a smooth point.
        d.anchor = p;
        NVBeginInput(NV_PROMPT_PATH_HANDLE);
        gGInfo->live.twoPoint = 1;
        NVSetRubberBand(HandleBand, &d);
        got = GetCoord(&x, &y, status);
        Node node{p, p, p};
        if (got == FS_POINT && Dist(NVPoint{x, y}, p) > NVPixels(kDragPixels)) {
            node.out = NVPoint{x, y};
            node.in = Mirror(p, node.out);
        }
        if (got == FS_CANCELLED) return 0;
        d.nodes.push_back(node);
        if (got == FS_ACCEPTED) {
            StorePath(*db, d.nodes, false);
            return NVFinish(status, FS_DONE);
        }
        if (got != FS_POINT) {
            StorePath(*db, d.nodes, false);
            return 0;
        }
    }
}
