// What the shape commands share: the steps around each point input, the document's cells for new
// shapes, the redraw of a stored shape and the running of their dialogs.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/records.h"

class TDialog;
class TWindow;

// The start of every shape command: the status says nothing is done yet; the command's record, null
// when there is no status or record to work with.
template <class Record>
Record* ShapeCommandRecord(FuncStatus* fs, void* record) {
    if (!fs) return nullptr;
    fs->status = FS_CANCELLED;
    return static_cast<Record*>(record);
}

// Before every point: shows the prompt and clears the live state of the point-input record.
void ShapeStepBegin(int prompt);
// The live state to fill after ShapeStepBegin.
struct GetCoordLive& ShapeLive();
// A length of so many pixels of the current view, in drawing units.
double ShapePixels(double pixels);
// The document's fill mode for new shapes and its current work list.
short ShapeFillMode();
int32_t ShapeWorkList();
// Redraws the part of the view the entity covers.
void ShapeRedraw(int32_t entity);
// The document window: the parent of the dialogs (as a framework window when it is one).
HWND ShapeDocWindow();
TWindow* ShapeDialogParent();
// Runs a dialog of the resource library modally; its result (IDOK, IDCANCEL, -1 without template).
int ShapeRunDialog(TDialog& dialog);
// Invalid as a size: zero within the drawing tolerance, or negative.
bool ShapeBadSize(double v);

// The fixed size of the box tools: a box of the size hangs at the cursor by one of nine anchor points
// (the step key moves it on to the next); a click places it by the anchor, an accept centres it on the
// point given. True with the box's centre; false, the status left, when the input ended otherwise.
bool ShapePlaceBox(FuncStatus* fs, double width, double height, double* cx, double* cy);

// The start of a path, read from the entity list: 1 when the path's first element is not a start
// point; otherwise 0 with the start point and, when the path closes onto it with a curve, the curve
// flag set to 1, that curve segment's index and its six doubles (controls and end).
int GetPathStartPoint(int32_t path, double* x, double* y, double* c1x, double* c1y, double* c2x,
                      double* c2y, double* ex, double* ey, int32_t* curveSegment, short* curveFlag);

// The box size dialog: width (control 100) and height (101) as lengths; 1 on OK with both written.
// The window is not used.
int GetBoxSize(HWND window, double* width, double* height);
// The circle size dialog: one size (the diameter); 1 on OK with the value written.
int GetCircleSize(double* diameter);
