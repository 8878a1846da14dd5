// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"

int HDH_SetRulerOrigin(void*) { return NVDialogUnavailable(); }

int HF_OpenTemplate(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SetPageSize(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Measure(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Pan(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Redraw(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ZoomAll(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ZoomIn(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ZoomOut(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_Zoom(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ZoomActual(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PrevScreen(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleRuler(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleGrid(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleSnap(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleTemplate(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DoShowPreview(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DoShowColor(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DoShowFills(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DoShowDirection(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SetRulerOrigin(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleReadout(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleEditTool(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleInfoBox(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleColorBar(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleColorCommand(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ToggleViewTool(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SetDrawingUnit(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SetFontUnit(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
