// The view commands' shared steps: every view change first saves the drawing screen into the previous
// screen, and the previous-view command swaps the two. The drawing set-up and the merging of drawings
// save the previous screen too before they change the view.
#pragma once
#include "engine/common/screen.h"

// Copies the whole drawing screen over the previous screen.
void SavePrevScreen();
// Exchanges the views of the drawing screen and the previous screen, then puts the scroll bars where
// the new view shows. The document's settings held in the screen (units, ruler origin, grid and snap,
// the page) are not part of a view: they stay as they are.
void SwapPrevScreen();
// True when the pixel rectangles, scales and visible areas of the two screens are exactly equal.
bool IsSameScreen(const ScreenInfo& a, const ScreenInfo& b);

// The show-fills switch kept while directions are shown (application-wide, 1 at start).
int NVRememberedFills();
void NVSetRememberedFills(int value);
