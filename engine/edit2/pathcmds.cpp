// The path commands that work on the points of the selected paths: round corner, smoothen, align
// points, apply length, apply angle, join points, make arc, and horizontal and vertical align.
//
// Each works on the compound paths of the selection (they stay selected) and waits for the point or side
// it works on, with the points of those paths marked; every change is one undo step, and the command
// runs again for the next point until the user ends it. The ways of working (the records' modes) are
// those their dialogs offer. A selection without a path is refused with a message.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

enum : int { MSG_INVALID_SIZE = 41 };
constexpr double kPickPixels = 4.0;
constexpr int kMarkPixels = 3;

struct PathObject {
    int32_t entity = 0;
    std::vector<NVEditPath> paths;
};

// The selected paths.
struct PathSet {
    DrawingDatabase* db = nullptr;
    std::vector<PathObject> objects;

    // Writes the objects back as one undo step and shows the change; false when one could not be.
    bool Commit(const std::vector<size_t>& which) {
        bool ok = true;
        {
            NVUndoStep step(db);
            for (size_t i : which) ok = NVWriteEditPaths(*db, objects[i].entity, objects[i].paths) == 0 && ok;
        }
        NVDrawingChanged();
        return ok;
    }
};

bool SelectedPaths(FuncStatus* status, PathSet* set) {
    set->db = NVGetCurrentDrawing();
    set->objects.clear();
    if (set->db)
        for (int32_t e : set->db->Selection()) {
            PathObject o;
            o.entity = e;
            if (NVReadEditPaths(*set->db, e, &o.paths)) set->objects.push_back(std::move(o));
        }
    if (!set->objects.empty()) return true;
    NVRefuse(status, IDS_PATH_SELECT_PATHS);
    return false;
}

struct NodeRef {
    size_t object = 0, path = 0, node = 0;
};
struct SideRef {
    size_t object = 0, path = 0, side = 0;
};

NVPoint NodeAt(const PathSet& set, const NodeRef& r) { return set.objects[r.object].paths[r.path].nodes[r.node]; }

// The point nearest the click within the pick distance that `accept` takes.
bool PickNode(const PathSet& set, NVPoint at, const std::function<bool(const NVEditPath&, size_t)>& accept,
              NodeRef* found) {
    double best = NVPixels(kPickPixels);
    bool any = false;
    for (size_t o = 0; o < set.objects.size(); ++o)
        for (size_t p = 0; p < set.objects[o].paths.size(); ++p) {
            const NVEditPath& path = set.objects[o].paths[p];
            for (size_t n = 0; n < path.nodes.size(); ++n) {
                double d = std::hypot(path.nodes[n].x - at.x, path.nodes[n].y - at.y);
                if (d <= best && (!accept || accept(path, n))) {
                    best = d;
                    *found = NodeRef{o, p, n};
                    any = true;
                }
            }
        }
    return any;
}

bool PickSide(const PathSet& set, NVPoint at, SideRef* found) {
    double best = NVPixels(kPickPixels);
    bool any = false;
    for (size_t o = 0; o < set.objects.size(); ++o)
        for (size_t p = 0; p < set.objects[o].paths.size(); ++p) {
            const NVEditPath& path = set.objects[o].paths[p];
            for (size_t s = 0; s < path.sides.size(); ++s) {
                double d = NVDistanceToSide(path, s, at);
                if (d <= best) {
                    best = d;
                    *found = SideRef{o, p, s};
                    any = true;
                }
            }
        }
    return any;
}

bool IsEnd(const NVEditPath& p, size_t node) { return !p.closed && (node == 0 || node + 1 == p.nodes.size()); }

// ---- bands ----------------------------------------------------------------------------------------------

void BandOutline(const NVOutlinePath& o) {
    NVPoint last = o.start;
    for (const NVOutlineSeg& s : o.segs) {
        if (s.cubic) NVBandCurve(last, s.c1, s.c2, s.p);
        else NVBandLine(last, s.p);
        last = s.p;
    }
}

// While a path command waits: the points of the selected paths as small squares (put on when the wait
// begins and taken off when it ends), and what the step draws at the cursor.
struct PointsBand {
    const PathSet* set = nullptr;
    std::function<void(NVPoint)> atCursor;
};

void DrawMarks(const PathSet& set) {
    HDC dc = CurrentEnvOrEmpty().viewDC;
    if (!dc) return;
    for (const PathObject& o : set.objects)
        for (const NVEditPath& p : o.paths)
            for (const NVPoint& n : p.nodes) {
                POINT q;
                (*_gDrawScreen)->DrawingToScreen(n.x, n.y, &q);
                ::Rectangle(dc, q.x - kMarkPixels, q.y - kMarkPixels, q.x + kMarkPixels + 1, q.y + kMarkPixels + 1);
            }
}

void PointsBandProc(POINT* cursor, void* data, short, short event, short*) {
    const auto* band = static_cast<const PointsBand*>(data);
    if (!band || !band->set) return;
    if (event == 0 || event == 4) DrawMarks(*band->set);
    if (band->atCursor && cursor) band->atCursor(NVCursorPoint(cursor));
}

// Waits for a point with the marks shown; `press` gives it at the press of a drag.
short WaitForPoint(int prompt, PointsBand& band, bool press, FuncStatus* status, NVPoint* at) {
    NVBeginInput(prompt);
    if (press) NVCoordInfo()->live.firstPoint = 1;
    NVSetRubberBand(PointsBandProc, &band);
    return GetCoord(&at->x, &at->y, status);
}

// The second point of a drag, with the band of the step.
short WaitForDragEnd(int prompt, PointsBand& band, NVPoint pressed, FuncStatus* status, NVPoint* at) {
    NVBeginInput(prompt);
    NVCoordInfo()->live.twoPoint = 1;
    NVSetRubberBand(PointsBandProc, &band);
    return NVSecondPoint(&at->x, &at->y, status, pressed);
}

// ---- joining ----------------------------------------------------------------------------------------------

// Joins end `a` to end `b` at the point: a path's own two ends close it; ends of two paths make one path
// of them, kept where the first one was (an object left without paths goes). Which objects changed
// through *changed, and the object that went through *gone (or SIZE_MAX). False when they cannot be
// joined.
bool JoinEnds(PathSet& set, const NodeRef& a, const NodeRef& b, NVPoint at, std::vector<size_t>* changed,
              size_t* gone) {
    *gone = std::numeric_limits<size_t>::max();
    NVEditPath& pa = set.objects[a.object].paths[a.path];
    if (a.object == b.object && a.path == b.path) {
        if (a.node == b.node || !NVCloseEnds(pa, at)) return false;
        changed->push_back(a.object);
        return true;
    }
    NVEditPath& pb = set.objects[b.object].paths[b.path];
    pa = NVJoinPaths(pa, a.node == 0, pb, b.node == 0, at);
    auto& others = set.objects[b.object].paths;
    others.erase(others.begin() + static_cast<long>(b.path));
    changed->push_back(a.object);
    if (b.object != a.object) {
        if (others.empty()) *gone = b.object;
        else changed->push_back(b.object);
    }
    return true;
}

// Writes the joins as one undo step.
void CommitJoins(PathSet& set, const std::vector<size_t>& changed, const std::vector<size_t>& gone) {
    {
        NVUndoStep step(set.db);
        for (size_t i : changed)
            if (std::find(gone.begin(), gone.end(), i) == gone.end())
                NVWriteEditPaths(*set.db, set.objects[i].entity, set.objects[i].paths);
        for (size_t i : gone) {
            set.db->RemoveSelection(set.objects[i].entity);
            set.db->Delete(set.objects[i].entity);
        }
    }
    NVDrawingChanged();
}

// Every pair of open ends within the distance, nearest first, meets in the middle; the number of joins.
int JoinWithin(PathSet& set, double distance) {
    std::vector<size_t> changed, gone;
    int joins = 0;
    for (;;) {
        std::vector<NodeRef> ends;
        for (size_t o = 0; o < set.objects.size(); ++o) {
            if (std::find(gone.begin(), gone.end(), o) != gone.end()) continue;
            for (size_t p = 0; p < set.objects[o].paths.size(); ++p) {
                const NVEditPath& path = set.objects[o].paths[p];
                if (path.closed || path.nodes.size() < 2) continue;
                ends.push_back(NodeRef{o, p, 0});
                ends.push_back(NodeRef{o, p, path.nodes.size() - 1});
            }
        }
        double best = distance + 1e-9;
        int bi = -1, bj = -1;
        for (size_t i = 0; i < ends.size(); ++i)
            for (size_t j = i + 1; j < ends.size(); ++j) {
                const NodeRef &a = ends[i], &b = ends[j];
                // A path's own ends close it only when it has a side left to close onto.
                if (a.object == b.object && a.path == b.path && set.objects[a.object].paths[a.path].nodes.size() < 3)
                    continue;
                NVPoint pa = NodeAt(set, a), pb = NodeAt(set, b);
                double d = std::hypot(pa.x - pb.x, pa.y - pb.y);
                if (d <= best) best = d, bi = static_cast<int>(i), bj = static_cast<int>(j);
            }
        if (bi < 0) break;
        NodeRef a = ends[static_cast<size_t>(bi)], b = ends[static_cast<size_t>(bj)];
        NVPoint pa = NodeAt(set, a), pb = NodeAt(set, b);
        size_t went;
        if (!JoinEnds(set, a, b, NVPoint{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2}, &changed, &went)) break;
        if (went != std::numeric_limits<size_t>::max()) gone.push_back(went);
        ++joins;
    }
    if (joins) CommitJoins(set, changed, gone);
    return joins;
}

// A size the command cannot work with (set in its dialog): said after a selection without paths is.
int RefuseSize(FuncStatus* status) {
    PathSet set;
    if (!SelectedPaths(status, &set)) return 0;
    return NVRefuse(status, MSG_INVALID_SIZE);
}

}  // namespace

// ---- round corner (4 mode: 0 drag the rounding, 1 fixed size; 6 radius) ------------------------------------

int HF_RoundCorner(FuncStatus* status, void* record) {
    PathSet set;
    if (!SelectedPaths(status, &set)) return 0;
    const bool fixed = NVRecordInt16(record, 4) == 1;
    const double radius = NVRecordDouble(record, 6);
    if (fixed && !(radius > 0)) return RefuseSize(status);
    auto corner = [](const NVEditPath& p, size_t n) { return NVIsCorner(p, n); };
    PointsBand band{&set, nullptr};
    NVPoint at;
    short got = WaitForPoint(fixed ? NV_PROMPT_ROUND_CLICK : NV_PROMPT_ROUND_PRESS, band, !fixed, status, &at);
    if (fixed && got == FS_ACCEPTED) {
        // Enter: every corner of every selected path, and the command is done.
        std::vector<size_t> changed;
        for (size_t o = 0; o < set.objects.size(); ++o) {
            int rounded = 0;
            for (NVEditPath& p : set.objects[o].paths) {
                std::vector<size_t> all(p.nodes.size());
                for (size_t n = 0; n < all.size(); ++n) all[n] = n;
                rounded += NVRoundCorners(p, all, radius);
            }
            if (rounded) changed.push_back(o);
        }
        if (!changed.empty()) set.Commit(changed);
        return NVFinish(status, FS_CANCELLED);
    }
    if (got != FS_POINT) return 0;
    NodeRef r;
    if (!PickNode(set, at, corner, &r)) return NVFinish(status, FS_DONE);
    NVEditPath& path = set.objects[r.object].paths[r.path];
    double size = radius;
    if (!fixed) {
        NVPoint c = path.nodes[r.node];
        band.atCursor = [&](NVPoint q) {
            NVOutlinePath o;
            if (NVRoundedCornerOutline(path, r.node, std::hypot(q.x - c.x, q.y - c.y), &o)) BandOutline(o);
        };
        NVPoint end;
        if (WaitForDragEnd(NV_PROMPT_ROUND_DRAG, band, c, status, &end) != FS_POINT) return 0;
        size = std::hypot(end.x - c.x, end.y - c.y);
    }
    if (NVRoundCorners(path, {r.node}, size)) set.Commit({r.object});
    return NVFinish(status, FS_DONE);
}

// ---- smoothen (4 mode: 0 smooth, 1 symmetric, 2 tangent point) ------------------------------------------------

int HF_Smoothen(FuncStatus* status, void* record) {
    PathSet set;
    if (!SelectedPaths(status, &set)) return 0;
    int kind = std::clamp<int>(NVRecordInt16(record, 4), NV_SMOOTH_NODE, NV_TANGENT_NODE);
    PointsBand band{&set, nullptr};
    NVPoint at;
    if (WaitForPoint(NV_PROMPT_SMOOTHEN, band, false, status, &at) != FS_POINT) return 0;
    NodeRef r;
    auto inner = [](const NVEditPath& p, size_t n) { return p.InSide(n) >= 0 && p.OutSide(n) >= 0; };
    if (!PickNode(set, at, inner, &r)) return NVFinish(status, FS_DONE);
    if (NVSmoothenNode(set.objects[r.object].paths[r.path], r.node, kind)) set.Commit({r.object});
    else if (kind == NV_TANGENT_NODE) ShowAnyMessage(IDS_PATH_NO_CURVE);
    return NVFinish(status, FS_DONE);
}

// ---- align points (4 mode: 0 horizontally, 1 vertically, 2 at an angle; 6 keep the first point; 8 angle) ----

int HF_AlignPoints(FuncStatus* status, void* record) {
    PathSet set;
    if (!SelectedPaths(status, &set)) return 0;
    const int mode = NVRecordInt16(record, 4);
    const bool keepFirst = NVRecordInt16(record, 6) != 0;
    const double angle = mode == 1 ? std::numbers::pi / 2 : mode == 2 ? NVRecordDouble(record, 8) : 0.0;
    PointsBand band{&set, nullptr};
    NVPoint a, b;
    if (WaitForPoint(NV_PROMPT_ALIGN_BOX, band, true, status, &a) != FS_POINT) return 0;
    band.atCursor = [&](NVPoint q) {
        NVExtent x;
        x.Add(a.x, a.y);
        x.Add(q.x, q.y);
        NVBandPolyline(NVExtentCorners(x), true);
    };
    if (WaitForDragEnd(NV_PROMPT_ALIGN_DRAG, band, a, status, &b) != FS_POINT) return 0;
    NVExtent box;
    box.Add(a.x, a.y);
    box.Add(b.x, b.y);
    double slack = NVPixels(kPickPixels / 2);
    std::vector<NodeRef> inside;
    for (size_t o = 0; o < set.objects.size(); ++o)
        for (size_t p = 0; p < set.objects[o].paths.size(); ++p)
            for (size_t n = 0; n < set.objects[o].paths[p].nodes.size(); ++n) {
                NVPoint q = set.objects[o].paths[p].nodes[n];
                if (q.x >= box.xmin - slack && q.x <= box.xmax + slack && q.y >= box.ymin - slack && q.y <= box.ymax + slack)
                    inside.push_back(NodeRef{o, p, n});
            }
    if (inside.size() < 2) {
        ShowAnyMessage(IDS_PATH_ENCLOSE_TWO);
        return NVFinish(status, FS_DONE);
    }
    // The line through the first point, or through the middle of them all, at the angle.
    NVPoint through = NodeAt(set, inside[0]);
    if (!keepFirst) {
        through = NVPoint{};
        for (const NodeRef& r : inside) through.x += NodeAt(set, r).x, through.y += NodeAt(set, r).y;
        through.x /= static_cast<double>(inside.size()), through.y /= static_cast<double>(inside.size());
    }
    NVPoint dir{std::cos(angle), std::sin(angle)};
    std::vector<size_t> changed;
    for (const NodeRef& r : inside) {
        NVPoint q = NodeAt(set, r);
        double along = (q.x - through.x) * dir.x + (q.y - through.y) * dir.y;
        NVMoveNode(set.objects[r.object].paths[r.path], r.node, NVPoint{through.x + along * dir.x, through.y + along * dir.y});
        if (std::find(changed.begin(), changed.end(), r.object) == changed.end()) changed.push_back(r.object);
    }
    set.Commit(changed);
    return NVFinish(status, FS_DONE);
}

// ---- the commands on one side ---------------------------------------------------------------------------------

namespace {

// Waits for a click on a side and changes it; the command then waits for the next.
int OnSide(FuncStatus* status, int prompt, const std::function<bool(NVEditPath&, size_t, NVPoint)>& change) {
    PathSet set;
    if (!SelectedPaths(status, &set)) return 0;
    PointsBand band{&set, nullptr};
    NVPoint at;
    if (WaitForPoint(prompt, band, false, status, &at) != FS_POINT) return 0;
    SideRef r;
    if (PickSide(set, at, &r) && change(set.objects[r.object].paths[r.path], r.side, at)) set.Commit({r.object});
    return NVFinish(status, FS_DONE);
}

}  // namespace

// 4 mode: 0 from the first point, 1 from the middle; 6 length.
int HF_ApplyLength(FuncStatus* status, void* record) {
    const bool fromMiddle = NVRecordInt16(record, 4) == 1;
    const double length = NVRecordDouble(record, 6);
    if (!(length > 0)) return RefuseSize(status);
    return OnSide(status, NV_PROMPT_APPLY_LENGTH, [&](NVEditPath& p, size_t side, NVPoint) {
        return NVApplySideLength(p, side, length, fromMiddle);
    });
}

// 4 mode: 0 the angle itself, 1 turned by the angle; 6 angle (radians).
int HF_ApplyAngle(FuncStatus* status, void* record) {
    const bool relative = NVRecordInt16(record, 4) == 1;
    const double angle = NVRecordDouble(record, 6);
    return OnSide(status, NV_PROMPT_APPLY_ANGLE,
                  [&](NVEditPath& p, size_t side, NVPoint) { return NVApplySideAngle(p, side, angle, relative); });
}

// 4 mode: 0 to the first point, 1 to the average; 6 keep the handles.
int HF_HorizontalAlign(FuncStatus* status, void* record) {
    const bool average = NVRecordInt16(record, 4) == 1, keep = NVRecordInt16(record, 6) != 0;
    return OnSide(status, NV_PROMPT_LEVEL_SIDE,
                  [&](NVEditPath& p, size_t side, NVPoint) { return NVAlignSide(p, side, true, average, keep); });
}

int HF_VerticalAlign(FuncStatus* status, void* record) {
    const bool average = NVRecordInt16(record, 4) == 1, keep = NVRecordInt16(record, 6) != 0;
    return OnSide(status, NV_PROMPT_UPRIGHT_SIDE,
                  [&](NVEditPath& p, size_t side, NVPoint) { return NVAlignSide(p, side, false, average, keep); });
}

// ---- make arc (4 mode: 0 drag the arc, 1 of a height; 6 height) --------------------------------------------------

int HF_MakeArc(FuncStatus* status, void* record) {
    const bool byHeight = NVRecordInt16(record, 4) == 1;
    const double height = NVRecordDouble(record, 6);
    if (byHeight) {
        if (FEQ(height, 0.0)) return RefuseSize(status);
        // The arc bulges to the side of the side that was clicked.
        return OnSide(status, NV_PROMPT_ARC_CLICK, [&](NVEditPath& p, size_t side, NVPoint at) {
            NVPoint a = p.nodes[side], b = p.nodes[p.SideEnd(side)];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            if (!(len > 0)) return false;
            NVPoint left{-(b.y - a.y) / len, (b.x - a.x) / len};
            double onLeft = (at.x - a.x) * left.x + (at.y - a.y) * left.y >= 0 ? 1.0 : -1.0;
            double h = height * onLeft;
            return NVMakeArc(p, side, NVPoint{(a.x + b.x) / 2 + left.x * h, (a.y + b.y) / 2 + left.y * h});
        });
    }
    PathSet set;
    if (!SelectedPaths(status, &set)) return 0;
    PointsBand band{&set, nullptr};
    NVPoint at;
    if (WaitForPoint(NV_PROMPT_ARC_PRESS, band, true, status, &at) != FS_POINT) return 0;
    SideRef r;
    if (!PickSide(set, at, &r)) return NVFinish(status, FS_DONE);
    NVEditPath& path = set.objects[r.object].paths[r.path];
    band.atCursor = [&](NVPoint q) {
        NVEditPath bent = path;
        if (!NVMakeArc(bent, r.side, q)) return NVBandLine(path.nodes[r.side], path.nodes[path.SideEnd(r.side)]);
        // Only the bent side: the arc's pieces.
        NVOutlinePath o = NVEditPathToOutline(bent);
        NVOutlinePath piece;
        piece.start = path.nodes[r.side];
        size_t added = bent.sides.size() - path.sides.size();
        piece.segs.assign(o.segs.begin() + static_cast<long>(r.side), o.segs.begin() + static_cast<long>(r.side + added + 1));
        BandOutline(piece);
    };
    NVPoint end;
    if (WaitForDragEnd(NV_PROMPT_ARC_DRAG, band, at, status, &end) != FS_POINT) return 0;
    if (NVMakeArc(path, r.side, end)) set.Commit({r.object});
    return NVFinish(status, FS_DONE);
}

// ---- join points (4 mode: 0 move the first point, 1 meet in the middle, 2 join within a distance; 6 distance) ----

int HF_JoinPoints(FuncStatus* status, void* record) {
    PathSet set;
    if (!SelectedPaths(status, &set)) return 0;
    const int mode = NVRecordInt16(record, 4);
    if (mode == 2) {
        // At once: every pair of ends close enough; the command is then done.
        if (!JoinWithin(set, std::max(0.0, NVRecordDouble(record, 6)))) ShowAnyMessage(IDS_PATH_NO_ENDS);
        return NVFinish(status, FS_CANCELLED);
    }
    PointsBand band{&set, nullptr};
    NVPoint at;
    if (WaitForPoint(NV_PROMPT_JOIN_FIRST, band, false, status, &at) != FS_POINT) return 0;
    NodeRef first;
    if (!PickNode(set, at, IsEnd, &first)) return NVFinish(status, FS_DONE);
    NVPoint from = NodeAt(set, first);
    band.atCursor = [&](NVPoint q) { NVBandLine(from, q); };
    if (WaitForPoint(NV_PROMPT_JOIN_SECOND, band, false, status, &at) != FS_POINT) return 0;
    NodeRef second;
    auto otherEnd = [&](const NVEditPath& p, size_t n) {
        return IsEnd(p, n) && !(&p == &set.objects[first.object].paths[first.path] && n == first.node);
    };
    if (!PickNode(set, at, otherEnd, &second)) return NVFinish(status, FS_DONE);
    NVPoint to = NodeAt(set, second);
    NVPoint meet = mode == 1 ? NVPoint{(from.x + to.x) / 2, (from.y + to.y) / 2} : to;
    std::vector<size_t> changed;
    size_t gone;
    if (!JoinEnds(set, first, second, meet, &changed, &gone)) {
        ShowAnyMessage(IDS_PATH_NOT_JOINED);
        return NVFinish(status, FS_DONE);
    }
    std::vector<size_t> went;
    if (gone != std::numeric_limits<size_t>::max()) went.push_back(gone);
    CommitJoins(set, changed, went);
    return NVFinish(status, FS_DONE);
}
