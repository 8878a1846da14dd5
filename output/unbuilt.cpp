// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"

int HF_Nesting(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_FillPlot(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_CutPanel(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PanelSetup(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DrawMode(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PanelMode(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

void PlotterSetup(HWND) { NVTellUnavailable(); }
