// The cut and fill-plot dialog.
#pragma once
#include "output/cutplot.h"

// Runs the dialog of mode 0 (cut) or 1 (fill plot) over the built data; the item bindings are made here.
void RunCutPlotDialog(int16_t mode, PanelSetupRecord* record, TPlotDialogInfo* info);
