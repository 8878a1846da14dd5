// What the cut, plot and print code needs of the engine besides the drawing database and the queue
// link: colours by order and by identifier, panel locks and panel settings, the colour extent table,
// dialog-unit rectangles, the save dialog for output files, simple GDI helpers, the drawing of one
// object through a point transformation, and the quarter turn of a bitmap.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/nvcolor.h"

// The colour at position i of the document's colour order: its identifier, name (64 characters
// written into name), status (3 hidden) and colour. 0 when there is none.
int GetColorInfoByColorOrder(int i, uint16_t* colorId, char* name, short* status, RGBColor* colour);
// The colour and (when name is given, 64 characters) the name of a colour identifier; 0 for none.
int GetColorInfoByColorID(uint16_t colorId, RGBColor* colour, char* name = nullptr);
// The colour of layer i; its vinyl text (tab-separated fields) goes into the document's text block.
int GetLayerInfoByIndex(int i, RGBColor* colour);
// Whether an object is locked to a panel (plot mode).
int GetPanelLockFlag(int32_t entity);
// Marks the selected objects as those the next job outputs; MarkedForOutput tells them apart.
void MarkAllSelectedObjects();
bool MarkedForOutput(int32_t entity);

// The colour extent table of the current document: one 68-byte record per colour identifier (the
// identifier is the record's index), the colour-layer entity at byte 6 and an extent of four doubles
// at byte 36. Made, or made larger, for the document's colours; the handle lives in LocalEnv. Null
// without a document or memory.
enum : int { NV_COLOR_EXTENT_RECORD = 68, NV_COLOR_EXTENT_LAYER = 6, NV_COLOR_EXTENT_BOX = 36 };
HGLOBAL NVColorExtentTable();
// Frees the table of the current document (its close and revert).
void NVFreeColorExtentTable();

// A rectangle given in dialog units as pixels of the system font's dialogs.
void SetDlgUnitRect(RECT* rect, int left, int top, int right, int bottom);
// The save dialog for an output file: path (MAX_PATH characters) holds the folder or file to start
// from and receives the chosen path; filter entries are separated by '|'. False when cancelled.
bool NVSaveAsDialog(HWND owner, const char* title, const char* filter, char* path);

void FillColorRectangle(HDC dc, const RECT* rect, COLORREF colour);
// A one-pixel frame just inside the rectangle.
void ZRTFrameRect(HDC dc, const RECT* rect, COLORREF colour);

// Point transformations for DrawTransformedElement: the point in drawing units, changed in place.
typedef void (*NVTransformProc)(double* x, double* y, void* data);
// Rotation about (cx, cy) by the angle whose sine and cosine are given; mirror about a point: kind 1
// flips top to bottom (about the point's y), 2 left to right, 3 both.
void RotatePoint(double* x, double* y, double cx, double cy, double sine, double cosine);
void MirrorPoint(double* x, double* y, double mx, double my, int kind);
// Callbacks over the preview's transform record (rotation centre x, y, sine, cosine, mirror point x,
// y, mirror kind).
void TransformRotate(double* x, double* y, void* record);
void TransformMirror(double* x, double* y, void* record);
// Draws one object (a group with its members) into the document's view context through the drawing
// screen with the context's pen and brush, its points through the callback when one is given; filled
// when the document shows fills and the object is filled. The two words are kept for the callers.
int DrawTransformedElement(int32_t entity, int a, int b, NVTransformProc transform, void* data);
// Brackets drawing in a colour of the caller's (the context's pen and brush) instead of the objects' own.
void BeginSetColor();
void EndSetColor();
bool NVColorIsSet();

// A bitmap as a packed device-independent bitmap (32 bits a pixel) and back; the quarter turn of one
// (direction 1 clockwise, as the cut output turns a tile; else counter-clockwise). Each returns a new block or bitmap, null on failure.
HGLOBAL BitmapToDIB(HBITMAP bitmap, HDC dc);
HGLOBAL RotateImg90(HGLOBAL dib, int direction);
HBITMAP DIBToBitmap(HGLOBAL dib, HDC dc);

// Gives the menu item (by command, in the menu or its popups) a new text; 0 when there is none.
int ReplaceMenuItemString(HMENU menu, UINT id, const char* text);
