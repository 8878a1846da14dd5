// The format library: the engine's editing commands and their dialogs, the drawing formats, text blocks
// and the cut/plot hand-off; the one header through which the program reaches it.
//
// Command handlers take (status, record) and report through status word 0; dialogs take the record and
// return 1 (run) or 0 (cancel).
#pragma once
#include "engine/common/common.h"
#include "engine/edit2/xform.h"
#include "engine/edit2/entcopy.h"
#include "engine/edit2/patternrec.h"
#include "engine/edit2/edit2links.h"
#include "engine/edit2/cutplot.h"
#include "engine/edit2/textblocks.h"
#include "engine/edit2/previews.h"
#include "engine/edit2/autolayout.h"

// Lets the user place a box of the given size (drawing units) on the current drawing: its lower left
// corner follows the cursor and a click drops it there. 1 with the drop point; 0 when the wait ended
// otherwise (Escape, or a command chosen meanwhile, which is left pending for the command loop).
// *status (when given) receives the wait's status; the page corner and *spare are kept for the callers.
int PutBoxWithTab(short* status, double pageX, double pageY, double boxWidth, double boxHeight, double* dropX,
                  double* dropY, double* spare);

// Fits the selection (a border drawing) to the box of centre (cx, cy) and half sizes (hw, hh), moves it
// into the current work list and redraws, as one undo step. A border of one colour takes the active
// colour. With the option, a plain frame at `distance` inside the box is added. The last value is kept
// for the callers. 0 when done; non-zero when nothing is selected or the box or the selection has no size.
int ProcessBorder(double cx, double cy, double hw, double hh, short option, double distance, int32_t spare);
// Draws the drawing of a native file fitted into the rectangle of the window's client area (a
// picture of the drawing, without its page). Non-zero when it was drawn; mode is kept for the callers.
int Preview40WMF(HWND window, const char* path, const RECT* rect, int mode);

// The curve-edit sub-mode of the curve sketch tool: 0 none, 1 apply length, 2 apply angle. With set 0
// it only answers the mode; with set non-zero the mode becomes `mode` and the previous one is answered.
short CurveEditMode(short mode, short set);

// Colours. The colour at that place of the colour list becomes the foreground: new shapes take it,
// and with `apply` the selected objects too (one undo step). A hidden colour is shown again. 1 when
// done, 0 without a drawing or such a colour.
int SetNewForeground(int entry, int apply);
// The colour specification: the drawing's colours to add, rename, recolour and delete, starting at
// the active one, with 16 custom colours for the colour choice (kept as the user leaves them). The
// colour chosen last becomes the active one. 1 when the drawing's colours changed.
int ModifyColorInfos(HWND owner, int activeIndex, COLORREF* customColours);

// Command handlers.
int HF_CutToClipboard(FuncStatus* status, void* record);
int HF_CopyToClipboard(FuncStatus* status, void* record);
int HF_PasteFromClipboard(FuncStatus* status, void* record);
int HF_Clear(FuncStatus* status, void* record);
int HF_Duplicate(FuncStatus* status, void* record);
int HF_StepRepeat(FuncStatus* status, void* record);
int HF_SelectAll(FuncStatus* status, void* record);
int HF_Sketch(FuncStatus* status, void* record);
int HF_Rotate(FuncStatus* status, void* record);
int HF_Move(FuncStatus* status, void* record);
int HF_Scale(FuncStatus* status, void* record);
int HF_MoveRotateScale(FuncStatus* status, void* record);
int HF_Fit(FuncStatus* status, void* record);
int HF_MirrorHoriz(FuncStatus* status, void* record);
int HF_MirrorVert(FuncStatus* status, void* record);
int HF_ConvertToPath(FuncStatus* status, void* record);
int HF_AlignChar(FuncStatus* status, void* record);
int HF_Align(FuncStatus* status, void* record);
int HF_Spacing(FuncStatus* status, void* record);
int HF_ArcDistribute(FuncStatus* status, void* record);
int HF_CurveDistribute(FuncStatus* status, void* record);
int HF_DrawPath(FuncStatus* status, void* record);
int HF_HorzPanel(FuncStatus* status, void* record);
int HF_RegMark(FuncStatus* status, void* record);
int HF_Difference(FuncStatus* status, void* record);
int HF_Intersect(FuncStatus* status, void* record);
int HF_ReversePaths(FuncStatus* status, void* record);
int HF_Digitize(FuncStatus* status, void* record);
int HF_PlotMacro(FuncStatus* status, void* record);
int HF_TextSpecs(FuncStatus* status, void* record);
int HF_EditKern(FuncStatus* status, void* record);
int HF_ChangeLayerStatus(FuncStatus* status, void* record);
int HF_BringToFront(FuncStatus* status, void* record);
int HF_BringForward(FuncStatus* status, void* record);
int HF_SendToBack(FuncStatus* status, void* record);
int HF_SendBackward(FuncStatus* status, void* record);
int HF_UnCompound(FuncStatus* status, void* record);
int HF_Compound(FuncStatus* status, void* record);
int HF_MakeGuide(FuncStatus* status, void* record);
int HF_CreateGuide(FuncStatus* status, void* record);
int HF_ReleaseAllGuide(FuncStatus* status, void* record);
int HF_LockGuides(FuncStatus* status, void* record);
int HF_HideGuides(FuncStatus* status, void* record);
int HF_LineLabel(FuncStatus* status, void* record);
int HF_PolylineLabel(FuncStatus* status, void* record);
int HF_HorizontalDimension(FuncStatus* status, void* record);
int HF_VerticalDimension(FuncStatus* status, void* record);
int HF_ObliqueDimension(FuncStatus* status, void* record);
int HF_ConnectPaths(FuncStatus* status, void* record);
int HF_CurveSketch(FuncStatus* status, void* record);
int HF_Linearize(FuncStatus* status, void* record);
int HF_AddPoint(FuncStatus* status, void* record);
int HF_DeletePoint(FuncStatus* status, void* record);
int HF_CloseOpenPath(FuncStatus* status, void* record);
int HF_RoundCorner(FuncStatus* status, void* record);
int HF_Corner(FuncStatus* status, void* record);
int HF_SplitPath(FuncStatus* status, void* record);
int HF_BreakPath(FuncStatus* status, void* record);
int HF_Smoothen(FuncStatus* status, void* record);
int HF_AlignPoints(FuncStatus* status, void* record);
int HF_ApplyLength(FuncStatus* status, void* record);
int HF_ApplyAngle(FuncStatus* status, void* record);
int HF_JoinPoints(FuncStatus* status, void* record);
int HF_MakeArc(FuncStatus* status, void* record);
int HF_HorizontalAlign(FuncStatus* status, void* record);
int HF_VerticalAlign(FuncStatus* status, void* record);
int HF_StraightAngles(FuncStatus* status, void* record);
int HF_MoveStartPoint(FuncStatus* status, void* record);
int HF_ChangeFont(FuncStatus* status, void* record);
int HF_ChangeSize(FuncStatus* status, void* record);
int HF_ModifySize(FuncStatus* status, void* record);
int HF_ChangeLeftJustify(FuncStatus* status, void* record);
int HF_ChangeCenterJustify(FuncStatus* status, void* record);
int HF_ChangeRightJustify(FuncStatus* status, void* record);
int HF_ChangeFullJustify(FuncStatus* status, void* record);
int HF_ChangeVertAlign(FuncStatus* status, void* record);
int HF_CopyStyle(FuncStatus* status, void* record);
int HF_ApplyStyle(FuncStatus* status, void* record);

// Parameter dialogs.
int HDH_Duplicate(void* record);
int HDH_StepRepeat(void* record);
int HDH_Rotate(void* record);
int HDH_Move(void* record);
int HDH_MirrorHoriz(void* record);
int HDH_RegMark(void* record);
int HDH_Difference(void* record);
int HDH_Digitize(void* record);
int HDH_LineLabel(void* record);
int HDH_PolylineLabel(void* record);
int HDH_HorizontalDimension(void* record);
int HDH_VerticalDimension(void* record);
int HDH_ObliqueDimension(void* record);
int HDH_ConnectPaths(void* record);

// ---- drawing files: native and foreign formats ----------------------------------------------------
#include "engine/edit2/formats.h"
#include "engine/edit2/formatcalls.h"
#include "engine/edit2/gdioutline.h"
