// The pattern menu of each document: the names of the patterns the Fill menu offers, in order (entry
// i is the fill identifier NV_FILLID_PATTERN_FIRST + i), each with the picture last drawn of it. A
// document's entries come from its own pattern library; every call works on the current document's
// (the cell _gLocalEnv), and without one does nothing.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct LocalEnv;

// Fill identifiers, as the colour bar's active-colour box and the fill menus' pictures know them.
enum : int {
    NV_FILLID_NONE = 2048,
    NV_FILLID_SOLID = 2049,
    NV_FILLID_PATTERN_FIRST = 0x900,
    NV_FILLID_PATTERN_LAST = 0x9FF,
    NV_FILLID_GRADIENT_FIRST = 0x1000,
    NV_FILLID_STRIPE_FIRST = 0x1100,
};
// The kind of a fill identifier: the fill kind of entities (0 none, 1 solid, 4 gradient, 5 pattern, 6
// stripe), -1 for an identifier of none; with an entity (not 0), that entity's own fill kind in the
// current drawing.
int CheckFilledType(int32_t entity, int fillId);

// Appends an entry (a name the menu holds already is not added again); no more than the 256
// identifiers of the pattern range.
void AddNewPatternMenuItem(const char* name);
// Takes an entry out; 1 when there was one of that name.
int RemovePatternMenuItem(const char* name);
// Renames an entry in place (appends the new name when the old one is not there).
void ReplacePatternMenuItem(const char* oldName, const char* newName);
// Keeps the first `count` entries. The second word is kept for the callers.
void EmptyafterIth(int count, int kind);
int GetPatternMenuCount();
// The name of an entry (an index from 0, or a fill identifier of the pattern range); empty when there
// is none.
std::string GetPatternMenuString(int entry);
std::vector<std::string> GetPatternMenuNames();
// The picture of an entry: its cache holds one bitmap, which it owns (a new one, or null, frees the
// one before).
HBITMAP GetPatternMenuBitmap(const char* name);
void SetPatternMenuBitmap(const char* name, HBITMAP bitmap);
// Every picture drawn again when next shown (ReadMenuIcon does this with the menus' check marks).
void NVForgetPatternMenuBitmaps();
// The menu of a document that closes goes with it.
void NVReleasePatternMenu(const LocalEnv* env);
