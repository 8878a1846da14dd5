// Docking: the document's drawing, plot, paint and view palettes, its command information box and
// its colour bar become child windows of the document window, without headers or margins (the main
// palette one column at the left edge, the view palette one row along the bottom, the colour bar a
// column at the right edge, the information box along the bottom), and float again at the places
// and sizes they had. The palette toggles switch docking and which floating windows are shown, for
// every open document.
#pragma once

// Applies the docked switch to the current document's six windows; then lays the document's
// children out. Undocking before any docking changes nothing.
void ToggleFloatPalette();
// Apply a switch to every open document (the active one last, so that it stays current).
void ToggleAllPalettes();
void ToggleAllColorBar();
void ToggleAllInfoBox();
void ToggleAllViewTool();
