// What the command loop asks of the engine between commands: the engine's own menu items and palette
// buttons, and the current colours. (The selection's highlight: attention.h and offscreen.h.)
#pragma once
#include <windows.h>

struct RGBColor;

// Enables the engine's commands on the main menu by the current document's state (undo, redo,
// group and ungroup).
void ProcessMenuStatus();
// Tells the tool palettes whether anything is selected; they grey the buttons that need a selection.
void ProcessToolPaletteStatus(bool selection, const unsigned char* selectionInfo);
bool NVToolPaletteSelectionState();
// The cells of the current colour and of the panel colour.
void NVGetCurrColor(RGBColor** current, RGBColor** panel);

// The cells fetched at start-up.
extern RGBColor* gCurrColor;
extern RGBColor* gPanelColor;
