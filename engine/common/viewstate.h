// The current document's view and unit settings on the main menu (check marks), the per-document
// menu state across a document switch, and the regeneration of the view.
#pragma once

struct LocalEnv;

// Display and palette switches (CMD_TOGGLERULER, CMD_TOGGLEGRID, CMD_TOGGLESNAP, CMD_DOSHOWPREVIEW,
// CMD_DOSHOWCOLOR, CMD_DOSHOWFILLS, CMD_DOSHOWDIRECTION, CMD_TOGGLEREADOUT, CMD_TOGGLEINFOBOX,
// CMD_TOGGLECOLORBAR, CMD_TOGGLEVIEWTOOL).
void UpdateLayoutCheckMark();
// The drawing unit (CMD_SETDRAWINGUNIT_...) and the font unit (CMD_SETFONTUNIT_...) of the current
// drawing screen.
void UpdateDrawingUnitCheckMark();
void UpdateFontUnitCheckMark();

// Before another document becomes current the check marks that belong to the current one are taken
// off (flush non-zero); afterwards they are read again from the new current document.
void FlushMenuIcon(int flush);
// ReadMenuIcon also has the pattern menu's pictures drawn again when next shown.
void ReadMenuIcon();

// Regenerates the current drawing's view: the view redraw of the screens (NVRedrawView), which the
// engine's renderer answers by rendering everything again at once (NVRegenView, offscreen.h).
void Regen();
