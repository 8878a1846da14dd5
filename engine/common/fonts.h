// The engine's font list: the outline fonts of the system, enumerated through GDI, with their styles;
// the Font menu built from it; font ids and names; the kerning table.
//
// A family id is the family's place in the list (sorted by name); a style id is the style's place in
// its family. The Font menu item of family f has the identifier CMD_FONT_FIRST + f.
#pragma once
#include <windows.h>
#include "engine/resources/cmdids.h"

enum NVFontKind : short {
    NV_FONT_TYPEMANAGER = 1,  // Type 1 fonts, listed only while Type Manager support is loaded
    NV_FONT_TRUETYPE = 2,
    NV_FONT_NORVA = 3,        // the program's own font format
};

constexpr int NV_MAX_FONT_STYLES = 8;

struct NVFontStyle {
    char Name[32];
    LONG Weight;
    BYTE Italic;
};

struct NVFontFamily {
    char Name[LF_FACESIZE];
    short Kind;
    short StyleCount;
    BYTE CharSet;
    NVFontStyle Styles[NV_MAX_FONT_STYLES];
};

// Builds the font list for the window's Font menu; the number of families, 0 when there is none.
// With noTypeManager set, Type 1 fonts are left out.
int CreateFontList(HWND window, int noTypeManager);
// Fills the Font menu (the popup "Fo&nt" on the menu bar of the window given to CreateFontList, or
// inside one of the bar's popups) with one item per family, in columns; checks the first family when
// check is set.
void UpdateFontMenu(int check);
// The popup with this caption on the menu bar or inside one of the bar's popups; null for none.
HMENU NVFindMenuPopup(HMENU bar, const char* caption);
// The font list and its length (null and 0 before CreateFontList).
void GetFontFamilyInfo(NVFontFamily** families, short* count);
// Per-family font descriptions for making GDI fonts by id; freed by DestroyFontTable.
void InitFontTableInfo();
void DestroyFontTable();
// Frees the font list.
void DestroyATMFontList();
// A GDI font of the family and style, height in pixels (negative: character height); null when the
// ids are unknown or the table was not made.
HFONT NVCreateFontById(short familyId, short styleId, int height);

// Font codes of the font command (its argument word): a Font menu item CMD_FONT_FIRST + f stands for
// family f in its regular style; NV_FONT_ASK asks for a font; EncodeFontID makes a code of any family
// and style (negative: apart from the menu's items). 0 is no code.
constexpr short NV_FONT_ASK = CMD_FONT_LAST;
short EncodeFontID(short family, short style);
// The family and style of a code; 0 when the code names none of the list.
int DecodeFontID(short code, short* family, short* style);
// Non-zero when the family is one of the list.
int IsFontActive(short family);
// The kind of a Font menu item's text (a family's name): NV_FONT_... for a family of the list, 0 for
// any other text.
int IsFontMenuString(const char* text);

// The font chooser: family and style (names, LF_FACESIZE and 32 characters) it starts from and
// returns; the sample, when given, is shown in the font chosen. Non-zero on OK.
int NVChooseFont(HWND parent, char* family, char* style, const char* sample);
int GetSelectFont(HWND parent, char* family, char* style);
// The size dialog: a text size (inches) shown in the font unit. Non-zero on OK with the size.
int DoChangeFontSize(HWND parent, double* size);
// The size change of selected texts: pair[0] a factor (1 keeps the size), pair[1] a size added after
// it (inches). Non-zero on OK with both.
int DoModifyTextSize(HWND parent, double* pair);

// Set once the font list was built.
void Set_gHasATM(int on);
int Get_gHasATM();
// 1 when Type Manager support is found on the system, else 0.
int MyLoadATM();
int NVATMProperlyLoaded();

// Names of a family and style by id (buffers of LF_FACESIZE and 32 characters); 0 for unknown ids.
int CIDsToFontName(short familyId, short styleId, char* faceName, char* styleName);
// Ids of a family and style by name (case-insensitive); an unknown style gives style 0. 0 when the
// family is unknown.
int CFontNameToIDs(const char* faceName, const char* styleName, short* familyId, short* styleId);
// The font the kerning code works with.
void SetActiveFontForKern(const char* faceName, const char* styleName);
const char* GetActiveFontForKern();

// The kerning table (the file "norva.fkn" in the data folder). 1 when it was read; 0 when it is
// missing or not a kerning table, and then the table is empty.
//
// Layout, little-endian: "NVFK"; uint16 version 1; uint16 number of faces; per face: the face name
// (32 bytes, zero-padded), uint32 number of pairs, per pair: uint16 first and second character,
// int16 extra advance in thousandths of the em.
int LoadKerningTable(const char* path);
// The table's value for a pair of the face (case-insensitive); 0 when the table has none.
short GetKerningTableValue(const char* faceName, unsigned short first, unsigned short second);
// 1 with the value when the table has the pair (its value may be 0), else 0.
int FindKerningTableValue(const char* faceName, unsigned short first, unsigned short second, short* value);
// Sets a pair of the face.
void SetKerningTableValue(const char* faceName, unsigned short first, unsigned short second, short value);
// Writes the table to the file it was last read from (or meant to be: LoadKerningTable remembers the
// path also when the file is missing), through a working file beside it, so that a failed write
// leaves the old file. 1 when written.
int SaveKerningTable();
void FreeKerningTable();
