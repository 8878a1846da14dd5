// Engine commands not built yet: each tells the user so and does nothing.
#include "engine/edit2/edit2.h"
#include "engine/common/unavailable.h"

// The handlers from here on pass the status straight to NVCommandUnavailable and return its result
// unchanged. The second parameter has no name because the record's settings are not read. The
// signature is the one HF_Rotate and HF_Move have, so a real body can take the place of a line
// without changing its declaration.
int HF_MoveRotateScale(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Fit(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ConvertToPath(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_AlignChar(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ArcDistribute(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CurveDistribute(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_HorzPanel(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
// One of the nine commands that also have a dialog handler further down, under the same name with
// HDH_ in place of HF_. When one of the two gets a body, look at the other as well, or the command
// and its dialog will answer differently.
int HF_RegMark(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Difference(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Intersect(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ReversePaths(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Digitize(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PlotMacro(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_UnCompound(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Compound(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_MakeGuide(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CreateGuide(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ReleaseAllGuide(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_LockGuides(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_HideGuides(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_LineLabel(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PolylineLabel(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_HorizontalDimension(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_VerticalDimension(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ObliqueDimension(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ConnectPaths(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CurveSketch(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Linearize(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_AddPoint(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DeletePoint(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CloseOpenPath(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Corner(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SplitPath(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_BreakPath(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_StraightAngles(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_MoveStartPoint(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
// Like the handlers above, it doesn't ask for a selection first, so the user gets the same answer
// whether or not something is selected, and no undo step is opened.
int HF_ChangeFullJustify(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

// The dialog handlers get only a record and no FuncStatus, so they can't report through the status
// and use NVDialogUnavailable instead. The record is neither read nor changed, which leaves the
// settings in it as they were.
int HDH_RegMark(void*) { return NVDialogUnavailable(); }
int HDH_Difference(void*) { return NVDialogUnavailable(); }
int HDH_Digitize(void*) { return NVDialogUnavailable(); }
int HDH_LineLabel(void*) { return NVDialogUnavailable(); }
int HDH_PolylineLabel(void*) { return NVDialogUnavailable(); }
int HDH_HorizontalDimension(void*) { return NVDialogUnavailable(); }
int HDH_VerticalDimension(void*) { return NVDialogUnavailable(); }
int HDH_ObliqueDimension(void*) { return NVDialogUnavailable(); }
int HDH_ConnectPaths(void*) { return NVDialogUnavailable(); }
