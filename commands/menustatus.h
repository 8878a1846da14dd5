// Menus, text style, cursor and tool highlighting kept in step with the running command.
#pragma once
#include <windows.h>
#include "engine/common/nvexport.h"

// Text style and the Text menus in step with the selection:
//   0 before and between commands: a selected text's style becomes the document's (and the
//     menus'); without a selection the document's own style is saved;
//   1 after the selection was cleared: the saved style comes back;
//   2 the style shown comes from a selected text (the text tools ask for it);
//   3 after a transparent command: without a selection the style is saved again.
void DoTextMenuStatus(short mode);
// Engine menus, then Cut, Copy and Paste, then the tool palettes.
void NewProcessMenuStatus();
// Makes the cursor the active one (slot 6 of the cursor array) and the Windows cursor.
NV_EXPORT void SetActiveCursor(HCURSOR cursor);
// After a mode switch: highlights the mode's tool unless its palette already is the main one.
void HiliteModeTool(short mode);
// The tool-highlight callback handed to the engine: swaps the main palette for the mode switches
// CMD_DRAWMODE, CMD_PANELMODE and CMD_PAINTMODE and highlights the command's button otherwise.
// Returns 1.
int HiliteActiveNewToolPalette(short id);

// The text-style save area, for tests.
struct NVTextStyleSave {
    double angle, size, style1, style2;
    short justification, family, style, kerning;
    int fromSelection;
};
const NVTextStyleSave& NVGetTextStyleSave();
