// The format library's text dialogs: the text specification (the text and its style), the same for
// arc text (with the circle), the pair kerning of a font, and the font chooser with a sample.
//
// The style they show and change is the document's current text style (LocalEnv: family, style,
// size, justification, angle, vertical switch, line spacing); the arc dialog also the document's
// arc-text specification. The text is an 8 KB buffer (mtechars.h): what is typed in the dialog comes
// back in it, never longer than it holds.
#pragma once
#include <windows.h>

struct LocalEnv;
struct ArcTextSpec;

// Non-zero on OK: the buffer holds the text, the current style the settings chosen. wholeText is 1
// when the settings go to the whole text (they are then the settings of new text as well); the last
// word is kept for the callers.
int DoTextSpecDialog(HWND parent, LocalEnv* style, char* buffer, int wholeText, int zero);
// The same with the text's box read-only (the settings of several texts, or of new text).
int NVTextSpecDialog(HWND parent, LocalEnv* style, ArcTextSpec* arc, char* buffer, bool textEditable);
int DoArcTextSpecDialog(HWND parent, LocalEnv* style, ArcTextSpec* arc, char* buffer, int wholeText, int zero);

// The kerning of the pairs of the text (at most 499 characters; each neighbour pair once) in the font
// set with SetActiveFontForKern, in thousandths of the em: the font's own values, changed where the
// user types others. On OK the changes go into the kerning table (kept in "norva.fkn" of the data
// folder) and *changed is 1. The record is the kerning dialog command's and keeps the last value typed.
int EditKerningDialog(const char* pairText, short* changed, void* record);

// The font chooser: the family and style (names, LF_FACESIZE and 32 characters) it starts from and
// returns, the sample drawn in the font as it is chosen. Non-zero on OK.
int DoModifyFont(HWND parent, char* family, char* style, const char* sample);
