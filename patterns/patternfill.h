// Pattern fills: between the patterns a drawing holds (its pattern list, each with an id that the
// objects filled with it carry) and the patterns of the document's library. Finding a drawing's
// pattern by name, giving selected objects a pattern, drawing a pattern's sample (swatch) for the
// Fill menu, the colour bar and the pattern dialogs, filling the pattern menu, making free names and
// reloading the drawing's patterns from the library.
//
// A pattern loaded for a sample, a preview or an edit is the document's temporary pattern: it is
// loaded into the pattern workspace, a drawing of its own that no undo step records and no view
// shows (LocalEnv::tempPattern says whether it holds one for the current document). So looking at
// patterns never changes the drawing or its undo history; only applying and reloading do, as undo
// steps of their own.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

#include "engine/common/nvexport.h"

class DrawingDatabase;

// The pattern workspace.
DrawingDatabase& NVPatternWorkspace();
// The current document's temporary pattern (an entity of the workspace); 0 when it has none.
int32_t GetTemppatternPtr();
// Discards the temporary pattern and clears the flag word (the document's temporary-pattern flag);
// 0 when there was none.
int CleanTemppatternEntity(short* flag);
void DiscardTempPattern();
// A pattern of a library loaded into the workspace for a moment (a sample, a copy), beside the
// temporary pattern and leaving it alone; 0 when the library cannot be read or lacks the name.
// Dropped again when done.
int32_t NVLoadPatternSample(const char* library, const char* name);
void NVDropPatternSample(int32_t sample);

// Gives every selected object (not bitmap templates, nor groups holding one) the pattern, loading it
// from the document's library when the drawing does not hold it yet; one undo step, and the view
// shows it. 1; 0 when the pattern is in neither, or the drawing holds as many patterns as it can.
NV_EXPORT int ApplyPatternToObject(const char* name);
// Draws the pattern's swatch into the rectangle inset by one pixel, from the menu's picture when it
// has one of that size, else from the library (white when the library lacks it).
NV_EXPORT void PatternFillDrawObject(HDC dc, const RECT* rect, const char* name);
// The first 20 patterns of the current library become the pattern menu; 1, or 0 when the library
// cannot be read.
NV_EXPORT int InitializePatternMenu();
// The names of the current library added to a list or combo box; their number, or -1.
NV_EXPORT int InitializePatternList(HWND list);
NV_EXPORT int GetAllPatternInfos();
// Appends the name of the drawing's last pattern and "|" to the buffer of `size` bytes; 1, or 0
// when the drawing holds none (or the buffer has no room).
NV_EXPORT int GetPatternInfo(char* buffer, int size);
// The temporary pattern's name; 1, or 0 when there is none.
NV_EXPORT int GetPatternName(char* buffer, int size);
// Copies the drawing's selected objects, in selection order, into a workspace pattern as its tile.
int ConstructPatternFromSelectStack(int32_t pattern);
// The swatch of the named pattern of the current library, or of a library file, drawn through the
// work device context onto the target; 1, or 0 (the rectangle in the window colour) when it cannot
// be loaded.
NV_EXPORT int DrawPatternTileByName(HDC target, HDC work, const RECT* rect, const char* name);
NV_EXPORT int DrawPatternTileWithFileName(HDC target, HDC work, const RECT* rect, const char* name,
                                          const char* library);
// The swatch of a special fill (a fill identifier, patmenu.h): 1 when something was drawn, 0 for a
// fill that has no swatch (the caller falls back to the solid fill).
NV_EXPORT int DrawNorvaOthersObject(HDC dc, const RECT* rect, int fillId);
// The swatch of the pattern menu's entry for a fill identifier; 0 when the menu has no such entry.
NV_EXPORT int DrawPatternMenuObjectById(HDC dc, const RECT* rect, int fillId);
// The name of a pattern of db; 1, or 0 when the entity is no pattern.
int GetPatternNameFromEntity(const DrawingDatabase& db, int32_t pattern, char* buffer, int size);
// The drawing's pattern of that name is reloaded from the library entry libName from now on.
NV_EXPORT int TempModifyPatternInDB(const char* name, const char* libName);
// Reloads every pattern of the drawing from the current library (by its library name, else its
// name), keeping its id, so that objects filled with it show the library's version; one undo step.
// A pattern the library lacks stays as it is. 1 when every pattern was reloaded, else 0.
NV_EXPORT int UpdateNewPatternChangeToDataBase();
// The drawing's samples leave nothing in its undo lists (see above), so this has nothing to clear;
// it stays for the callers that bracket sample drawing with it.
void TrashTmpEntitiesInUndoRedoStack();

// The drawing's pattern of exactly that name (the first one): 1 with its id and entity.
int GetPatternInfoByPatternName(uint8_t* id, const char* name, int32_t* entity);
// The drawing can take another pattern (an id of the 255 is free).
bool NVDrawingHasRoomForPattern();
// The name of the drawing's pattern with that id; empty when there is none.
std::string NVPatternNameOfId(uint8_t id);
// Gives the selection the pattern id (and pattern fills); groups recursively, templates and groups
// holding one left alone.
int ChangeStackPatternID(uint8_t id);
// The drawing holds a pattern that is reloaded from the library entry of that name.
int PatternNameExists(const char* name);
// A selected object is a bitmap template or has a special fill (gradient, pattern or stripe).
int SelectionHasFillOrTemplate();
// Draws a pattern's swatch (its tile fitted, on the work context's background, framed black) into
// the work context at the rectangle moved to (0, 0), then onto the target at the rectangle.
void DrawPatternMenuBitMap(HDC target, HDC work, const RECT& rect, const DrawingDatabase& db, int32_t pattern);
