// The letters of the system's outline fonts, through GDI: each font's measures, every letter's
// advance and outline (GetGlyphOutline, traced at a 2048-unit em and kept in em units) and the font's
// own kerning pairs (GetKerningPairs). Fonts are named by family and style; each name pair gets a key
// for the text layout (textlayout.h). What was traced is kept for the rest of the run.
//
// A family the system lacks is traced in the one GDI puts in its place; the text code decides
// beforehand which family stands in for a missing one (NVFallbackFamily) and tells the user.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/textlayout.h"

// The key of a family and style ("" or an unknown style: the family's regular one). Keys stay valid
// for the run.
int NVGlyphFontKey(const char* family, const char* style);
// The family and style a key names.
const char* NVGlyphFontFamily(int key);
const char* NVGlyphFontStyle(int key);

// The glyph source of the system's fonts.
NVGlyphSource& NVSystemGlyphs();

// The font's own kerning of the pair (first, second), in em; 0 when the font has none.
double NVGlyphPairKerning(int key, uint16_t first, uint16_t second);

// The family that stands in for one the system lacks: Arial when the font list has it, else the
// family GDI gives for Arial when the list has that, else the list's first, else "Arial" (GDI then
// finds its own stand-in).
const char* NVFallbackFamily();

// Forgets everything traced (after the font list was built again).
void NVFlushGlyphs();
