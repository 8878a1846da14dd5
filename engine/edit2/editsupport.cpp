/*
 * Converts the editing commands' stored records to checked values and back, and carries out the
 * steps those commands share on the drawing and the view. A read starts from the defaults and
 * replaces them only when the whole record passes its checks; a write goes back over the same
 * bytes. Transforms are tested before the first object is changed, then applied in one undo step.
 * The page, pixel and rubber-band helpers all go through the current drawing screen, which maps
 * between drawing units and pixels.
 */
#include "engine/edit2/editsupport.h"
#include "engine/edit2/edit2.h"
#include "engine/common/geometry.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <cstring>

namespace {

// The bytes are copied out because the record is an untyped pointer whose packed doubles may be
// unaligned. A null record leaves *out unset, so the readers test this result first in their &&
// chains, before any field.
template <typename R>
bool Filled(const void* record, R* out) {
    if (!record) return false;
    std::memcpy(out, record, sizeof(R));
    return out->set != 0;
}

// A write starts from what the record already holds, so fields the writer does not assign survive;
// in a rotate record that includes the dispatcher's kind at byte 24. The record must not be null,
// which each writer checks beforehand.
template <typename R>
R Blank(void* record) {
    R r{};
    std::memcpy(&r, record, sizeof r);  // the engine's bytes stay
    r.set = 1;
    return r;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// ---- records ------------------------------------------------------------------------------------------

NVDuplicateValues NVReadDuplicate(const void* record) {
    NVDuplicateValues v;
    NVDuplicateRecord r;
    // Both offsets are taken or neither: a finite dx with a NaN dy still gives 0.25, -0.25.
    if (Filled(record, &r) && Finite(r.dx) && Finite(r.dy)) v.dx = r.dx, v.dy = r.dy;
    return v;
}

void NVWriteDuplicate(void* record, const NVDuplicateValues& v) {
    if (!record) return;
    auto r = Blank<NVDuplicateRecord>(record);
    r.dx = v.dx, r.dy = v.dy;
    std::memcpy(record, &r, sizeof r);
}

NVStepRepeatValues NVReadStepRepeat(const void* record) {
    NVStepRepeatValues v;
    NVStepRepeatRecord r;
    // A bad count rejects the offsets too: a stored count of 0 or 1000 gives 3 copies at 0.5, 0.0.
    if (Filled(record, &r) && r.count >= 1 && r.count <= NV_MAX_REPEAT && Finite(r.dx) && Finite(r.dy))
        v.count = r.count, v.dx = r.dx, v.dy = r.dy;
    return v;
}

void NVWriteStepRepeat(void* record, const NVStepRepeatValues& v) {
    if (!record) return;
    auto r = Blank<NVStepRepeatRecord>(record);
    // The cast keeps the value only while the count fits 16 bits; the dialog admits 1 to 999.
    r.count = static_cast<int16_t>(v.count), r.dx = v.dx, r.dy = v.dy;
    std::memcpy(record, &r, sizeof r);
}

NVRotateValues NVReadRotate(const void* record) {
    NVRotateValues v;
    NVRotateRecord r;
    if (Filled(record, &r) && Finite(r.angle)) v.angle = r.angle, v.eachOwnCentre = r.eachOwnCentre != 0;
    return v;
}

void NVWriteRotate(void* record, const NVRotateValues& v) {
    if (!record) return;
    auto r = Blank<NVRotateRecord>(record);
    r.angle = v.angle, r.eachOwnCentre = v.eachOwnCentre ? 1 : 0;
    std::memcpy(record, &r, sizeof r);
}

NVMoveValues NVReadMove(const void* record) {
    NVMoveValues v;
    NVMoveRecord r;
    if (Filled(record, &r) && Finite(r.dx) && Finite(r.dy)) v.dx = r.dx, v.dy = r.dy;
    return v;
}

void NVWriteMove(void* record, const NVMoveValues& v) {
    if (!record) return;
    auto r = Blank<NVMoveRecord>(record);
    r.dx = v.dx, r.dy = v.dy;
    std::memcpy(record, &r, sizeof r);
}

NVMirrorValues NVReadMirror(const void* record) {
    NVMirrorValues v;
    NVMirrorRecord r;
    // An unknown choice such as 3 also drops the copy switch, leaving the selection's mirror
    // without a copy.
    if (Filled(record, &r) && r.about >= NV_MIRROR_SELECTION && r.about <= NV_MIRROR_PAGE)
        v.about = r.about, v.copy = r.copy != 0;
    return v;
}

void NVWriteMirror(void* record, const NVMirrorValues& v) {
    if (!record) return;
    auto r = Blank<NVMirrorRecord>(record);
    r.about = static_cast<int16_t>(v.about), r.copy = v.copy ? 1 : 0;
    std::memcpy(record, &r, sizeof r);
}

// Use this only on align and spacing records: in the others, bytes 4 and 5 hold set, so a filled
// record would read as kind 1.
int16_t NVRecordKind(const void* record) {
    if (!record) return 0;
    NVKindRecord r;
    std::memcpy(&r, record, sizeof r);
    return r.kind;
}

int16_t NVRotateKind(const void* record) {
    if (!record) return 0;
    NVRotateRecord r;
    std::memcpy(&r, record, sizeof r);
    return r.kind;
}

// ---- commands -------------------------------------------------------------------------------------------

DrawingDatabase* NVSelectionOrRefuse(FuncStatus* status) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (db && db->SelectionCount() > 0) return db;
    NVRefuse(status, IDS_EDIT_SELECT_FIRST);
    return nullptr;
}

// A single map serves every object; otherwise maps must run parallel to objects, with one entry
// for each.
bool NVTransformsFit(const DrawingDatabase& db, const std::vector<int32_t>& objects,
                     const std::vector<NVAffine>& maps) {
    for (size_t i = 0; i < objects.size(); ++i) {
        const NVAffine& m = maps.size() == 1 ? maps[0] : maps[i];
        NVExtent x = db.EntityExtent(objects[i]);
        if (x.IsEmpty()) continue;
        // Written as a negated comparison so that a NaN determinant is refused as well. A mirror
        // (-1) passes through fabs, while shrinking both axes to a ten-millionth gives 1e-14 and
        // is refused as collapsed.
        if (!(std::fabs(m.Det()) > 1e-12)) return false;
        // An affine map turns the box into a parallelogram, so its four mapped corners are the
        // farthest points the box can reach.
        for (const NVPoint& c : NVExtentCorners(x))
            if (!NVInCoordinateRange(m.Apply(c))) return false;
    }
    return true;
}

bool NVTransformObjects(DrawingDatabase& db, const std::vector<int32_t>& objects, const std::vector<NVAffine>& maps) {
    if (!NVTransformsFit(db, objects, maps)) {
        ShowAnyMessage(IDS_EDIT_OUT_OF_RANGE);
        return false;
    }
    NVTransformReport report;
    {
        // The braces end the step's lifetime before the drawing is announced as changed and before
        // a message can appear.
        NVUndoStep step(&db);
        for (size_t i = 0; i < objects.size(); ++i)
            NVTransformEntity(db, objects[i], maps.size() == 1 ? maps[0] : maps[i], &report);
    }
    NVDrawingChanged();
    // Skipped objects do not make the call fail; the others have been transformed, so the result
    // is still true.
    if (report.skipped) ShowAnyMessage(IDS_EDIT_LEFT_AS_THEY_WERE);
    return true;
}

std::vector<int32_t> NVCopyObjects(DrawingDatabase& db, const std::vector<int32_t>& objects) {
    std::vector<int32_t> copies;
    for (int32_t e : objects) {
        int32_t c = 0;
        // A nonzero result means failure, and the copies made so far are deleted again. On success
        // copies[i] belongs to objects[i], so callers can pair the two lists.
        if (db.Copy(e, db.OwnerHead(e), &c)) {
            for (int32_t made : copies) db.Delete(made);
            return {};
        }
        copies.push_back(c);
    }
    return copies;
}

void NVSelectOnly(DrawingDatabase& db, const std::vector<int32_t>& objects) {
    db.ResetSelection();
    for (int32_t e : objects) db.InsertSelection(e);
}

NVPoint NVExtentCentre(const NVExtent& x) { return NVPoint{(x.xmin + x.xmax) / 2, (x.ymin + x.ymax) / 2}; }

bool NVPageExtent(NVExtent* page) {
    const ScreenInfo& s = **_gDrawScreen;
    if (!s.pageX || !s.pageY || !s.pageWidth || !s.pageHeight) return false;
    double x = *s.pageX, y = *s.pageY, w = *s.pageWidth, h = *s.pageHeight;
    // Zero or negative sizes count as no page, and *page is written only after every check. An
    // origin of 0, 0 with a size of 8.5 by 11 gives the box 0, 0 to 8.5, 11.
    if (!Finite(x) || !Finite(y) || !Finite(w) || !Finite(h) || w <= 0 || h <= 0) return false;
    *page = NVExtent{x, y, x + w, y + h};
    return true;
}

// ---- input ------------------------------------------------------------------------------------------------

void NVBeginInput(int prompt) {
    NVClearCoordInfo();
    SetCommandText(prompt);
}

short NVSecondPoint(double* x, double* y, FuncStatus* status, NVPoint press) {
    short got = GetCoord(x, y, status);
    // Two pixels are converted to drawing units, so the tolerance feels the same at any zoom. Only
    // one further point is awaited: the second result stands even if it lies on the press again.
    if (got == FS_POINT && status->keyOrClick != 2 && std::hypot(*x - press.x, *y - press.y) <= NVPixels(2))
        got = GetCoord(x, y, status);
    return got;
}

double NVPixels(double pixels) { return (*_gDrawScreen)->ScreenDistanceToDrawing(pixels); }

NVPoint NVCursorPoint(const POINT* cursor) {
    NVPoint p;
    if (cursor) (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &p.x, &p.y);
    return p;
}

namespace {
HDC BandDC() { return CurrentEnvOrEmpty().viewDC; }
POINT Pixel(NVPoint p) {
    POINT q;
    (*_gDrawScreen)->DrawingToScreen(p.x, p.y, &q);
    return q;
}
}  // namespace

void NVBandPolyline(const std::vector<NVPoint>& points, bool closed) {
    HDC dc = BandDC();
    if (!dc || points.size() < 2) return;
    std::vector<POINT> px;
    for (const NVPoint& p : points) px.push_back(Pixel(p));
    // Polyline does not close a figure itself, so the first pixel is repeated; a box of four
    // corners is drawn with five points.
    if (closed) px.push_back(px.front());
    ::Polyline(dc, px.data(), static_cast<int>(px.size()));
}

void NVBandLine(NVPoint a, NVPoint b) { NVBandPolyline({a, b}, false); }

void NVBandCurve(NVPoint p0, NVPoint c1, NVPoint c2, NVPoint p1) {
    HDC dc = BandDC();
    if (!dc) return;
    POINT px[4] = {Pixel(p0), Pixel(c1), Pixel(c2), Pixel(p1)};
    ::PolyBezier(dc, px, 4);
}

// Neighbouring corners share a side, so the list can go straight to NVBandPolyline as a closed
// outline.
std::vector<NVPoint> NVExtentCorners(const NVExtent& x) {
    return {{x.xmin, x.ymin}, {x.xmax, x.ymin}, {x.xmax, x.ymax}, {x.xmin, x.ymax}};
}

// ---- readout -------------------------------------------------------------------------------------------------

void NVShowEditReadout(int kind, double a, double b) {
    TNVReadout* readout = CurrentEnvOrEmpty().readout;
    if (!readout) return;
    double f = GetUnitFactor();
    // Only lengths are scaled. With a factor of 25.4, a distance of 2 goes out as 50.8 while its b
    // stays as given, and other kinds pass through unchanged.
    if (kind == READOUT_POSITION || kind == READOUT_SIZE) a *= f, b *= f;
    if (kind == READOUT_DISTANCE) a *= f;
    readout->SetReadout(kind, a, b);
}
