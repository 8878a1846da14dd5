// A document's rulers and the drawing window's place among its document window's children. The
// document window turns its rulers on and off through these (also the ruler command); the drawing
// window takes its area from NVGetDrawArea.
#pragma once
#include <windows.h>

class TWindow;

// The drawing area in a document's client rectangle: left 32 less for the docked main palette and 16
// for the vertical ruler, top 16 for the horizontal ruler, bottom 30 for a docked view palette or
// information box, right 18 for a docked colour bar.
RECT NVCalculateDrawArea(const RECT& client, bool docked, bool rulersShown, bool viewPaletteShown,
                         bool infoBoxShown, bool colorBarShown);
// The current document's drawing area in its document window; 0 (rect untouched) when the document
// has no drawing window inside its document window.
int NVGetDrawArea(RECT* rect);

// Rulers on for the current document: the switch is set and, when the document window has its
// window, both rulers and the guide mark are made in their places (replacing any it had).
void NVShowRulers(TWindow* docWindow);
// Rulers off: the switch is cleared and the rulers and guide mark of the current document go.
void NVHideRulers();
// Redraws both rulers of the current document when they are shown.
void NVRedrawRulers();
