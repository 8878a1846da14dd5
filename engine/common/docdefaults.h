// What a new drawing starts with, taken from the preference memory, and the other way round: the
// settings the user leaves in a drawing become the defaults of the next ones.
//
// A drawing's set-up copies, in this order: the document defaults into its environment (rulers,
// grid and snap switches: DocCopyFromPrefs, when its window is made), the preference copy of the
// parameter block over the engine's defaults (SetDefaultHDHPrefs), the drawing defaults (units, grid
// and snap steps of the drawing screen: DrawCopyFromPrefs), and the style of new text into its
// current text style (TextStyleNewToCur). Each works on the current document. Values read from the
// preference file are checked: one out of range keeps the engine's default.
#pragma once

struct LocalEnv;

// The engine's own defaults of a parameter block (what a first start offers): a 24 by 12 inch page
// on white material, shown in colour with its fills, and sizes for the tools that need one (a five-
// pointed star, a hexagon, a rounded box with its corners, the path commands' lengths).
void NVBlockDefaults(unsigned char* block);

void DocCopyFromPrefs();
// Fills the block with the engine's defaults and the preference copy over them (when there is
// preference memory); with flag 1 (the preferences keep no drawing defaults of the user yet) the
// current drawing screen also takes the engine's units, grid and snap steps.
void SetDefaultHDHPrefs(unsigned char* block, int flag);
// 1 for SetDefaultHDHPrefs when the preference memory keeps no defaults of the user, else 0.
int NVDefaultHDHPrefsFlag();
void DrawCopyFromPrefs();
// While no style for new text was kept, the engine's own (NVInitTextStyle).
void TextStyleNewToCur();

// The current document's rulers, grid and snap switches, its show-colours and show-fills switches
// and its drawing screen's units and steps become the defaults of new drawings (kept in the
// preference memory, saved with it at shutdown). The commands that change them call it.
void NVKeepDocumentDefaults();

// The style of new text: after a text-style command with nothing selected the document's current
// style is taken over (and kept as a default).
struct NVNewTextStyle {
    short fontFamily, fontStyle, justification;
    double textSize, textAngle, style1, style2;
};
void TextStyleCurToNew(LocalEnv* env);
NVNewTextStyle NVGetNewTextStyle();
