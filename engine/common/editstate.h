// What a command does after it changed the current drawing or its selection: the document keeps its
// selection count and its modified flag, and the view is redrawn (through the screen's redraw hook).
#pragma once

// The selection changed (the drawing did not).
void NVSelectionChanged();
// The drawing changed: the document is marked modified, then as NVSelectionChanged.
void NVDrawingChanged();

// The fill of the selected objects switched: all solid when the first is unfilled, else all
// unfilled; one undo step. 0 without a selection.
int ToggleEntitySolid();
