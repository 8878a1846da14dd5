// The cut and fill-plot dialog: waits for the dialog colour bar.
#include "output/cutplotdlg.h"

void RunCutPlotDialog(int16_t, PanelSetupRecord*, TPlotDialogInfo*) { NVTellUnavailable(); }
