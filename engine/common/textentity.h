// Texts between the drawing and the text editor: a text entity as the editor's characters and
// settings (ConvertToMTEFormat) and back (StoreEntireString, which lays the letters out with the
// system's fonts and stores their outlines with the text), the document's text style in and out of
// the editor's records, and the measures the text commands take of a text.
//
// Fonts are stored by name. A text whose family the system lacks is opened in the stand-in family
// (NVFallbackFamily) and the user is told once per family and run; until it is stored again it shows
// its stored outlines unchanged.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/records.h"
#include "engine/common/textlayout.h"

// ---- the document's text style and the editor's records ------------------------------------------

// Sets a fresh document environment's text style: the stand-in family, regular, 1 inch, left,
// upright, line spacing 1.2 times the size.
void NVInitTextStyle(LocalEnv* env);
// The line spacing of the current style as a length: its factor (LocalEnv::textStyle1, 0 for the
// usual 1.2) times the size.
double NVStyleLineSpacing(const LocalEnv* env);

// Clears the record: no angle, scale 1, left, the transform the identity.
void MTEStringInfoInit(StringInfo* info);
// The text takes the current style (size, angle, justification, vertical switch, line spacing); its
// origin and arc stay.
void MTEStringInfoSetToCurrent(StringInfo* info);
// The character takes the current family and style, no kerning or offsets.
void MTECharInfoSetToCurrent(CharInfo* c);
// The text's style, with the family and style of the character given (its size and angle offsets
// included), becomes the current one.
void MTECopyStringInfoToCur(const StringInfo* info, const CharInfo* c);
// The text colour: the first field of the active colour's information (a COLORREF).
void MTEGetTextColor(COLORREF colour, StringInfo* info);

// The transform from the text's settings: angle and scale about the origin.
void GetTextTransformMatrix(StringInfo* info);
// (x, y) := base + the transform's linear part applied to (dx, dy).
void TransformATMPoint(double* x, double* y, double dx, double dy, double baseX, double baseY,
                       const double* transform);
// The axis-parallel box of a box of half sizes (hw, hh) centred on (cx, cy) and turned by angle
// (radians) about its centre.
void CalculateRotateBoxExtent(double cx, double cy, double hw, double hh, double angle, double* x0, double* y0,
                              double* x1, double* y1);

// ---- measures -------------------------------------------------------------------------------------

// The layout of the first count characters with the system's fonts.
void NVLayoutChars(const StringInfo& info, const CharInfo* chars, int count, NVTextLayout* layout);
// The box of the characters [from, to) in the text's own frame (centre at the middle of x0..x1 and
// y0..y1, half sizes from them) and its angle (radians; 0 for arc text, whose box is axis-parallel).
// 0 when the range is empty.
int MTEGetExtent(const CharInfo* chars, const StringInfo* info, double* x0, double* y0, double* x1, double* y1,
                 double* angle, int from, int to);
// The same over [from, to) of one run of lines (the word-kerning measure).
int MTEGetLineTextExtent(const CharInfo* chars, const StringInfo* info, double* x0, double* y0, double* x1,
                         double* y1, double* angle, int from, int to);
// Largest ascent and descent of the characters [from, to) (drawing units).
int GetMaxAscentDescent(const StringInfo* info, const CharInfo* chars, int from, int to, double* ascent,
                        double* descent);
// The advance of one character in the text (drawing units).
double FloatCharWidth(const StringInfo* info, const CharInfo* c);
// The font's cap height per em (0.7 when the font does not say).
double GetCapHeightRatio(short family, short style);
// The kerning of a character before the next at a cap height of `size`: the font's own pair kerning,
// or the kerning table's value for the pair where the table has one (drawing units). The third code
// is kept for the callers.
double MTEGetKernPairVal(short family, short style, double size, uint16_t code, uint16_t next, uint16_t next2);

// The kerning of the character at i towards the next from its font's pairs (and the kerning table) at
// its own size.
float NVPairKerning(const StringInfo* info, const CharInfo* chars, int i);

// ---- entities -------------------------------------------------------------------------------------

// A text entity (type 11, subtype 4) as the editor's characters (ending in a 0 code; the handle
// grows) and settings; count and justification receive the number of characters and the
// justification. 0 when the entity is not such a text or memory is short.
int ConvertToMTEFormat(int32_t entity, StringInstance* chars, StringInfo* info, short* count,
                       short* justification);
// Stores the characters (up to their 0 code) as a text entity of the active colour in the list, with
// the outlines of its letters; non-zero with the new entity, 0 (and entity 0) when the text has no
// letter to show or the store fails.
int StoreEntireString(StringInfo* info, CharInfo* chars, int32_t list, int32_t* entity);
// Non-zero for a text entity of lines (the kind the text tools edit).
int IsLineText(int32_t entity);
// Stores a copy of the text with no kerning (line breaks keep their extra spacing) in the text's
// list, right after it; non-zero with the new entity. The old one stays for the caller to remove.
int ModifySelectedKerning(int32_t entity, int32_t* newEntity);
// Puts the outlines of the first count characters into the list, one compound path per character
// (a letter without ink gets a path of one point at its origin); 0 when nothing was made. The words
// after `one` are kept for the callers.
int MTETextOutline(int32_t list, StringInstance* chars, StringInfo* info, int count, int one, int a, int b, int c,
                   int d);

// The new text takes the old one's place: in its chain (drawing order kept) and in the selection; the
// old one is removed.
void NVPutTextInPlaceOf(int32_t now, int32_t old);

// A stored text's outline laid out again from its characters with the system's fonts.
void NVOutlineOfText(const TextData& text, NVOutline* out);
