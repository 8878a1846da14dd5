// Transforms of the selection: rotate, move, scale and mirror.
//
// Rotate kinds (the dispatcher writes id - CMD_ROTATE into the record): 0 turns the selection about its
// centre, 1 turns every object about its own centre (both by a drag around the selection's centre),
// 2 asks for the point to turn about first, 3 turns by the record's angle at once.
// Scale: the press picks the side or corner that follows the pointer and the opposite one stays (Ctrl
// at the press: the centre stays); pressing near the middle of a side scales in one direction only.
#include "engine/edit2/edit2.h"
#include "engine/common/geometry.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include <cmath>

namespace {


// Radians from atan2, in the range -pi to pi, so the difference of two such angles can be off by a
// full turn and TurnAngle has to wrap it.
double AngleOf(NVPoint c, NVPoint p) { return std::atan2(p.y - c.y, p.x - c.x); }

// Gives one map per object in the order of the list, since NVTransformObjects pairs them by
// position. The centres are all read before any object turns.
std::vector<NVAffine> EachAboutOwnCentre(const DrawingDatabase& db, const std::vector<int32_t>& objects,
                                         double radians) {
    std::vector<NVAffine> maps;
    for (int32_t e : objects) {
        NVPoint c = NVExtentCentre(db.EntityExtent(e));
        maps.push_back(NVAffine::Rotation(radians, c.x, c.y));
    }
    return maps;
}

// Shared end of the rotate kinds. A zero angle finishes as done without touching the drawing;
// otherwise one map serves the whole selection, or one map per object when eachOwn is set.
int Rotate(DrawingDatabase& db, NVPoint centre, double radians, bool eachOwn, FuncStatus* status) {
    std::vector<int32_t> objects = db.Selection();
    if (radians != 0) {
        std::vector<NVAffine> maps = eachOwn ? EachAboutOwnCentre(db, objects, radians)
                                             : std::vector<NVAffine>{NVAffine::Rotation(radians, centre.x, centre.y)};
        if (!NVTransformObjects(db, objects, maps)) return NVFinish(status, FS_CANCELLED);
    }
    return NVFinish(status, FS_DONE);
}

// ---- turning by a drag --------------------------------------------------------------------------------

struct TurnData {
    NVPoint centre, press;
    std::vector<NVPoint> corners;  // of the selection's extent
};

// Shift: the turn goes in steps of 15 degrees.
void TurnShift(double* x, double* y, void* data) {
    const auto* d = static_cast<const TurnData*>(data);
    if (!d) return;
    double r = std::hypot(*x - d->centre.x, *y - d->centre.y);
    if (r == 0) return;
    // The steps count from the press and not from the x axis. Pressed at 10 degrees with the
    // pointer at 52, the difference 42 is 2.8 steps, rounds to 3 and gives 55. No wrapping is
    // needed, as 15 divides 360; only the direction changes, the distance r stays.
    double a0 = AngleOf(d->centre, d->press);
    double step = NV_PI / 12;
    double a = a0 + std::round((AngleOf(d->centre, {*x, *y}) - a0) / step) * step;
    *x = d->centre.x + r * std::cos(a);
    *y = d->centre.y + r * std::sin(a);
}

// Signed turn from the press to p, brought into (-pi, pi]. From 170 degrees to -170 the raw
// difference is -340 and becomes +20, so a drag across the negative x axis doesn't jump. A drag
// can therefore give at most half a turn. A point on the centre has no direction and counts as no
// turn.
double TurnAngle(const TurnData& d, NVPoint p) {
    if (p == d.centre || d.press == d.centre) return 0;
    double a = AngleOf(d.centre, p) - AngleOf(d.centre, d.press);
    while (a > NV_PI) a -= 2 * NV_PI;
    while (a <= -NV_PI) a += 2 * NV_PI;
    return a;
}

// Draws the selection's box as turned by the current drag, and the arm from the centre to the
// pointer. The corners are those taken at the press, so each call starts from the unturned box and
// no error builds up. The box turns about the shared centre for each drag kind; only the angle
// goes on to Rotate.
void TurnBand(POINT* cursor, void* data, short drawSwitch, short, short*) {
    const auto* d = static_cast<const TurnData*>(data);
    if (!d || !cursor) return;
    NVPoint p = NVCursorPoint(cursor);
    double a = TurnAngle(*d, p);
    NVAffine m = NVAffine::Rotation(a, d->centre.x, d->centre.y);
    std::vector<NVPoint> turned;
    for (const NVPoint& c : d->corners) turned.push_back(m.Apply(c));
    NVBandPolyline(turned, true);
    NVBandLine(d->centre, p);
    if (drawSwitch) NVShowEditReadout(READOUT_DISTANCE, std::hypot(p.x - d->centre.x, p.y - d->centre.y), a * 180.0 / NV_PI);
}

// ---- scaling by a drag --------------------------------------------------------------------------------

struct ScaleData {
    // State of one scale drag, set by ScaleFrom at the press and only read afterwards. The factors
    // are ratios of distances from the fixed point, so the press needn't lie exactly on a side or
    // corner.
    NVExtent extent;
    NVPoint fixed, press;
    bool moveX = true, moveY = true;

    double FactorX(NVPoint p) const {
        double d = press.x - fixed.x;
        // With fixed 0 and press 100, a pointer at 150 gives 1.5 and one at -50 gives -0.5, which
        // mirrors the selection across the fixed side. A direction that doesn't move, or a press
        // level with the fixed point, gives 1 and avoids dividing by zero.
        return moveX && d != 0 ? (p.x - fixed.x) / d : 1.0;
    }
    double FactorY(NVPoint p) const {
        double d = press.y - fixed.y;
        return moveY && d != 0 ? (p.y - fixed.y) / d : 1.0;
    }
    NVAffine Map(NVPoint p) const { return NVAffine::Scaling(FactorX(p), FactorY(p), fixed.x, fixed.y); }
};

// Shift: both directions take the same factor (the larger one).
void ScaleShift(double* x, double* y, void* data) {
    const auto* d = static_cast<const ScaleData*>(data);
    // With one direction held there is no second factor to match, so the pointer is left alone.
    if (!d || !d->moveX || !d->moveY) return;
    NVPoint p{*x, *y};
    double fx = d->FactorX(p), fy = d->FactorY(p);
    // Compared by size, but the sign is kept: factors 1.2 and -1.5 give -1.5 for both. The pointer
    // is then moved to where FactorX and FactorY both return f, so the band and the final scale
    // see the same point.
    double f = std::fabs(fx) > std::fabs(fy) ? fx : fy;
    *x = d->fixed.x + f * (d->press.x - d->fixed.x);
    *y = d->fixed.y + f * (d->press.y - d->fixed.y);
}

void ScaleBand(POINT* cursor, void* data, short drawSwitch, short, short*) {
    const auto* d = static_cast<const ScaleData*>(data);
    if (!d || !cursor) return;
    NVPoint p = NVCursorPoint(cursor);
    NVAffine m = d->Map(p);
    std::vector<NVPoint> corners;
    for (const NVPoint& c : NVExtentCorners(d->extent)) corners.push_back(m.Apply(c));
    NVBandPolyline(corners, true);
    if (drawSwitch) NVShowEditReadout(READOUT_SCALE, d->FactorX(p) * 100.0, d->FactorY(p) * 100.0);
}

// Where the scale is fixed for a press at p on the extent x.
ScaleData ScaleFrom(const NVExtent& x, NVPoint p, bool aboutCentre) {
    ScaleData d;
    d.extent = x;
    d.press = p;
    NVPoint c = NVExtentCentre(x);
    double w = x.xmax - x.xmin, h = x.ymax - x.ymin;
    // Near the middle third of a side only that side moves.
    d.moveX = w > 0 && std::fabs(p.x - c.x) >= w / 6;
    // A sixth of the size to either side of the centre makes the middle third. With height 60 and
    // centre 30, a press at 25 holds the y direction and a press at 10 moves it.
    d.moveY = h > 0 && std::fabs(p.y - c.y) >= h / 6;
    // A press in the middle of both directions would move nothing, so both are released again,
    // except where the extent has no size to scale.
    if (!d.moveX && !d.moveY) d.moveX = w > 0, d.moveY = h > 0;
    // The side away from the press stays: a press in the right half fixes xmin, one in the left
    // half xmax.
    d.fixed.x = aboutCentre ? c.x : p.x >= c.x ? x.xmin : x.xmax;
    d.fixed.y = aboutCentre ? c.y : p.y >= c.y ? x.ymin : x.ymax;
    return d;
}

// Works for both mirror commands. The maps are built and tested for range before the undo step
// opens or a copy is made, so a refusal leaves the drawing as it was.
int Mirror(FuncStatus* status, void* record, bool horizontal) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    NVMirrorValues v = NVReadMirror(record);
    NVExtent page;
    if (v.about == NV_MIRROR_PAGE && !NVPageExtent(&page)) return NVRefuse(status, IDS_EDIT_NO_PAGE);
    std::vector<int32_t> objects = db->Selection();
    // A horizontal mirror swaps left and right about the centre's x, a vertical one top and bottom
    // about its y.
    auto mapAbout = [&](const NVExtent& x) {
        NVPoint c = NVExtentCentre(x);
        return horizontal ? NVAffine::MirrorHorizontal(c.x) : NVAffine::MirrorVertical(c.y);
    };
    std::vector<NVAffine> maps;
    if (v.about == NV_MIRROR_EACH)
        for (int32_t e : objects) maps.push_back(mapAbout(db->EntityExtent(e)));
    else
        maps.push_back(mapAbout(v.about == NV_MIRROR_PAGE ? page : db->SelectionExtent()));
    if (!NVTransformsFit(*db, objects, maps)) return NVRefuse(status, IDS_EDIT_OUT_OF_RANGE);
    NVUndoStep step(db);
    if (v.copy) {
        // The maps were built from the originals and are now used for the copies, so with
        // NV_MIRROR_EACH the copies have to stand in the same order as the originals.
        objects = NVCopyObjects(*db, objects);
        if (objects.empty()) return NVFinish(status, FS_CANCELLED);
        NVSelectOnly(*db, objects);
    }
    NVTransformObjects(*db, objects, maps);
    return NVFinish(status, FS_DONE);
}

}  // namespace

int HF_Rotate(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    int kind = NVRotateKind(record);
    NVPoint centre = NVExtentCentre(db->SelectionExtent());
    // The only kind without input from the drawing. The angle has to be in radians already, as it
    // goes unchanged to NVAffine::Rotation.
    if (kind == 3) {
        NVRotateValues v = NVReadRotate(record);
        return Rotate(*db, centre, v.angle, v.eachOwnCentre, status);
    }
    double x = 0, y = 0;
    if (kind == 2) {
        NVBeginInput(NV_PROMPT_ROTATE_PIVOT);
        if (GetCoord(&x, &y, status) != FS_POINT) return 0;
        // Replaces the selection's centre before turn is built, so the band, the constraint and
        // the final rotation use the same point.
        centre = NVPoint{x, y};
    }
    NVBeginInput(NV_PROMPT_ROTATE_PRESS);
    gGInfo->live.firstPoint = 1;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    // TurnBand and TurnShift reach this local through a bare pointer, so it has to stay in place
    // until NVSecondPoint returns.
    TurnData turn{centre, {x, y}, NVExtentCorners(db->SelectionExtent())};
    NVBeginInput(NV_PROMPT_ROTATE_DRAG);
    gGInfo->live.twoPoint = 1;
    NVSetRubberBand(TurnBand, &turn);
    NVSetShiftConstraint(TurnShift, &turn);
    if (NVSecondPoint(&x, &y, status, turn.press) != FS_POINT) return 0;
    return Rotate(*db, centre, TurnAngle(turn, {x, y}), kind == 1, status);
}

int HF_Move(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    NVMoveValues v = NVReadMove(record);
    // A move by nothing is done at once, without an empty undo step.
    if (v.dx == 0 && v.dy == 0) return NVFinish(status, FS_DONE);
    std::vector<int32_t> objects = db->Selection();
    if (!NVTransformsFit(*db, objects, {NVAffine::Translation(v.dx, v.dy)}))
        return NVRefuse(status, IDS_EDIT_OUT_OF_RANGE);
    {
        // The block ends the step's life before NVDrawingChanged is called, so the moves are
        // complete by then.
        NVUndoStep step(db);
        for (int32_t e : objects) db->Translate(e, v.dx, v.dy);
    }
    NVDrawingChanged();
    return NVFinish(status, FS_DONE);
}

int HF_Scale(FuncStatus* status, void*) {
    DrawingDatabase* db = NVSelectionOrRefuse(status);
    if (!db) return 0;
    NVBeginInput(NV_PROMPT_SCALE_PRESS);
    gGInfo->live.firstPoint = 1;
    double x = 0, y = 0;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    // The centre key is read from the status of the press, so pressing or releasing it later in
    // the drag changes nothing.
    ScaleData scale = ScaleFrom(db->SelectionExtent(), {x, y}, (status->inputFlags & NV_KEY_CENTRE) != 0);
    NVBeginInput(NV_PROMPT_SCALE_DRAG);
    gGInfo->live.twoPoint = 1;
    NVSetRubberBand(ScaleBand, &scale);
    NVSetShiftConstraint(ScaleShift, &scale);
    if (NVSecondPoint(&x, &y, status, scale.press) != FS_POINT) return 0;
    NVPoint p{x, y};
    double fx = scale.FactorX(p), fy = scale.FactorY(p);
    // A factor near zero would flatten the selection onto a line, and no later scale could bring
    // it back. Negative factors pass and mirror.
    if (std::fabs(fx) < 1e-6 || std::fabs(fy) < 1e-6) return NVRefuse(status, IDS_EDIT_OUT_OF_RANGE);
    if (fx == 1 && fy == 1) return NVFinish(status, FS_DONE);
    if (!NVTransformObjects(*db, db->Selection(), {scale.Map(p)})) return NVFinish(status, FS_CANCELLED);
    return NVFinish(status, FS_DONE);
}

int HF_MirrorHoriz(FuncStatus* status, void* record) { return Mirror(status, record, true); }
int HF_MirrorVert(FuncStatus* status, void* record) { return Mirror(status, record, false); }
