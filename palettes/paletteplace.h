// Where the current document's floating palettes are: recorded into the placement memory when the
// document stops being current and applied to the document that becomes current, so that the tool
// palettes, their tear-off palettes, the colour bar and the information box stay where the user left
// them from one document to the next.
#pragma once
#include <windows.h>
#include "engine/common/records.h"

// The tear-off palette `id` of the main palette: its remembered visible flag and, when it is shown,
// its origin and layout; it is then hidden and remembered as hidden. 0 when the main palette has no
// tear-off palette of that id (nothing changes).
int GetChildPaletteState(int id, POINT& origin, tagButtonDimension& dimension, int& visible);
// Shows the tear-off palette `id` of the main palette at origin with that layout when visible is set;
// hides a shown one when it is clear.
void SetChildPaletteState(int id, const POINT& origin, const tagButtonDimension& dimension, int visible);

// Records the current document's palettes into the placement memory, hiding its tear-off palettes.
void GetPalettesPos();
// Puts the current document's palettes at the places of the placement memory.
void SetPalettesPos();
