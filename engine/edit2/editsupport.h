// What the editing commands of the format library share: the records they keep in the parameter block,
// the undo step around a change, the selection checks, the view mapping and the drawing of rubber
// bands. Internal to the library.
#pragma once
#include "engine/common/common.h"
#include "engine/edit2/xform.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// ---- records ------------------------------------------------------------------------------------------
// Every record starts its fields after its first four bytes. `set` is 1 once a dialog has filled the
// record; a record never filled (a fresh parameter block is all zeros) stands for the defaults.
#pragma pack(push, 1)
struct NVDuplicateRecord {     // CMD_DUPLICATE
    uint8_t engine[4];
    int16_t set;               // 4
    double dx, dy;             // 6, 14: offset of the copy (inches)
};
struct NVStepRepeatRecord {    // CMD_STEPREPEAT
    uint8_t engine[4];
    int16_t set;               // 4
    int16_t count;             // 6: copies, 1 to 999
    double dx, dy;             // 8, 16: offset from one copy to the next (inches)
};
struct NVRotateRecord {        // CMD_ROTATE to CMD_ROTATE_ANGLE
    uint8_t engine[4];
    int16_t set;               // 4
    double angle;              // 6: radians, counter-clockwise (CMD_ROTATE_ANGLE)
    int16_t eachOwnCentre;     // 14: 1 turns every object about its own centre (CMD_ROTATE_ANGLE)
    uint8_t free16[8];
    int16_t kind;              // 24: the command's kind (id - CMD_ROTATE), written by the dispatcher
};
struct NVMoveRecord {          // CMD_MOVE
    uint8_t engine[4];
    int16_t set;               // 4
    double dx, dy;             // 6, 14 (inches)
};
struct NVMirrorRecord {        // CMD_MIRRORHORIZ and CMD_MIRRORVERT
    uint8_t engine[4];
    int16_t set;               // 4
    int16_t about;             // 6: NV_MIRROR_...
    int16_t copy;              // 8: 1 mirrors a copy and keeps the original
};
// CMD_ALIGN_LEFT to CMD_ALIGN_PAGE (align kind 1 to 8), CMD_SPACING_HORZ (1) and CMD_SPACING_VERT (0).
struct NVKindRecord {
    uint8_t engine[4];
    int16_t kind;              // 4, written by the dispatcher
};
#pragma pack(pop)
static_assert(offsetof(NVDuplicateRecord, dx) == 6 && sizeof(NVDuplicateRecord) <= 96);
static_assert(offsetof(NVStepRepeatRecord, dx) == 8 && sizeof(NVStepRepeatRecord) <= 112);
static_assert(offsetof(NVRotateRecord, eachOwnCentre) == 14 && offsetof(NVRotateRecord, kind) == 24 &&
              sizeof(NVRotateRecord) <= 100);
static_assert(offsetof(NVMoveRecord, dy) == 14 && sizeof(NVMoveRecord) <= 96);
static_assert(offsetof(NVMirrorRecord, copy) == 8 && sizeof(NVMirrorRecord) <= 88);
static_assert(offsetof(NVKindRecord, kind) == 4 && sizeof(NVKindRecord) == 6);

enum : int16_t { NV_MIRROR_SELECTION = 0, NV_MIRROR_EACH = 1, NV_MIRROR_PAGE = 2 };
enum : int16_t { NV_MAX_REPEAT = 999 };

// The values a command works with: the record's, or the defaults while it was never filled.
struct NVDuplicateValues { double dx = 0.25, dy = -0.25; };
struct NVStepRepeatValues { int count = 3; double dx = 0.5, dy = 0.0; };
struct NVRotateValues { double angle = 1.5707963267948966; bool eachOwnCentre = false; };
struct NVMoveValues { double dx = 0.0, dy = 0.0; };
struct NVMirrorValues { int about = NV_MIRROR_SELECTION; bool copy = false; };
NVDuplicateValues NVReadDuplicate(const void* record);
void NVWriteDuplicate(void* record, const NVDuplicateValues& v);
NVStepRepeatValues NVReadStepRepeat(const void* record);
void NVWriteStepRepeat(void* record, const NVStepRepeatValues& v);
NVRotateValues NVReadRotate(const void* record);
void NVWriteRotate(void* record, const NVRotateValues& v);
NVMoveValues NVReadMove(const void* record);
void NVWriteMove(void* record, const NVMoveValues& v);
NVMirrorValues NVReadMirror(const void* record);
void NVWriteMirror(void* record, const NVMirrorValues& v);
// The kind word at byte 4 (0 without a record).
int16_t NVRecordKind(const void* record);
// The rotate kind at byte 24 (0 without a record).
int16_t NVRotateKind(const void* record);

// ---- commands -------------------------------------------------------------------------------------------

// The current drawing when it has a selection; otherwise tells the user and leaves "cancelled" (null).
DrawingDatabase* NVSelectionOrRefuse(FuncStatus* status);


// Every object of the list (each with the transform it gets) would stay in the drawing area.
bool NVTransformsFit(const DrawingDatabase& db, const std::vector<int32_t>& objects,
                     const std::vector<NVAffine>& maps);
// Transforms each object by its map in one undo step; tells the user about objects left as they were.
// False (nothing changed, the user told) when one of them would leave the drawing area.
bool NVTransformObjects(DrawingDatabase& db, const std::vector<int32_t>& objects, const std::vector<NVAffine>& maps);
// Copies of the objects in their own chains, on top; their indexes (empty when a copy failed: then
// no copy is kept).
std::vector<int32_t> NVCopyObjects(DrawingDatabase& db, const std::vector<int32_t>& objects);
// Makes the objects the selection.
void NVSelectOnly(DrawingDatabase& db, const std::vector<int32_t>& objects);

NVPoint NVExtentCentre(const NVExtent& x);
// The page of the current drawing (its origin and size in the parameter block); false without one.
bool NVPageExtent(NVExtent* page);

// ---- input ------------------------------------------------------------------------------------------------
// Clears the live point-input state and shows the prompt (NV_PROMPT_..., resids.h).
void NVBeginInput(int prompt);
// The second point of a press-and-drag (the two-point flag set): the release of the drag, or, when the
// button came up where it went down, the next click (so press-drag-release and click-move-click both
// work). The status GetCoord left.
short NVSecondPoint(double* x, double* y, FuncStatus* status, NVPoint press);
// A distance of the view's pixels in drawing units.
double NVPixels(double pixels);
// Drawing point of a rubber band's cursor.
NVPoint NVCursorPoint(const POINT* cursor);

// Rubber-band drawing on the view, in drawing units (nothing without a view device context).
void NVBandPolyline(const std::vector<NVPoint>& points, bool closed);
void NVBandLine(NVPoint a, NVPoint b);
void NVBandCurve(NVPoint p0, NVPoint c1, NVPoint c2, NVPoint p1);
// The four corners of a box, counter-clockwise from its bottom left.
std::vector<NVPoint> NVExtentCorners(const NVExtent& x);

// Shows a pair of values in the document's readout (READOUT_..., floatwin.h); lengths are given in
// inches and shown in the drawing unit.
void NVShowEditReadout(int kind, double a, double b);
