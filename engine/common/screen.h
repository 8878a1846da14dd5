// Screens: the mapping between drawing coordinates and the pixels of a view window.
//
// Drawing coordinates are inches (doubles) with y growing upwards; pixels are the view window's client
// coordinates with y growing downwards. A ScreenInfo holds the view's pixel rectangle, the scale
// (pixels per inch) and the visible drawing area: (x1, y1) is the drawing point at the top-left pixel,
// (x2, y2) the one at the bottom-right, so x1 < x2 and y1 > y2. Mapping:
//     px = left + (x - x1) * scale        py = top + (y1 - y) * scale
//
// Each document owns a drawing screen and a previous screen (by value). The engine reaches the current
// document's two through the cells *_gDrawScreen and *_gPrevScreen, which the shell points at the
// document that becomes current. Until then they point at the engine's own two default screens, so
// they are never null. A ScreenInfo is copied as a whole (plain assignment or memcpy).
//
// The record is a fixed 32-bit layout: the media pointers at bytes 164 and 168 are read by byte offset.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "engine/common/units.h"

#pragma pack(push, 2)
struct ScreenInfo {
    // View rectangle in client pixels (left, top, right, bottom).
    int16_t left = 0, top = 0, right = 640, bottom = 480;
    double scale = 72.0;                  // pixels per inch
    double x1 = 0.0, y1 = 480.0 / 72.0;   // drawing point at the top-left pixel
    double x2 = 640.0 / 72.0, y2 = 0.0;   // drawing point at the bottom-right pixel
    // Drawing point at scroll position (0, 0): position = (x1 - originX, originY - y1) * scale / unit.
    double originX = 0.0, originY = 0.0;
    double rulerOriginX = 0.0, rulerOriginY = 0.0;
    int16_t drawingUnit = NV_DEFAULT_DRAWING_UNIT;   // unit code lengths are shown in
    int16_t fontUnit = NV_DEFAULT_FONT_UNIT;         // unit code font sizes are shown in
    double unitFactor = 1.0;              // display units per inch of drawingUnit
    double gridX = 1.0, gridY = 1.0;      // grid spacing (inches)
    double snapX = 0.25, snapY = 0.25;    // snap step (inches)
    double reserved[2] = {0.0, 0.0};
    // The page rectangle (origin and size) in the document's parameter block.
    double* pageX = nullptr;
    double* pageY = nullptr;
    double* pageWidth = nullptr;
    double* pageHeight = nullptr;
    // The media rectangle of the panel set-up record (left, bottom, right = length, top = width).
    double* mediaX0 = nullptr;
    double* mediaY0 = nullptr;
    double* mediaX1 = nullptr;
    double* mediaY1 = nullptr;
    // The area collected for the next partial redraw (drawing units, normalised), valid when set.
    double updateX1 = 0.0, updateY1 = 0.0, updateX2 = 0.0, updateY2 = 0.0;
    int32_t updateSet = 0;

    // --- conversions (pure) ---
    void DrawingToScreen(double x, double y, int* px, int* py) const;
    void DrawingToScreen(double x, double y, long* px, long* py) const;
    void DrawingToScreen(double x, double y, short* px, short* py) const;
    void DrawingToScreen(double x, double y, POINT* p) const;
    int xDrawingToScreen(double x) const;
    int yDrawingToScreen(double y) const;
    void ScreenToDrawing(int px, int py, double* x, double* y) const;
    // A length in pixels as drawing units; the result is also stored in *out when given.
    double ScreenDistanceToDrawing(double pixels, double* out = nullptr) const;
    // A drawing length as whole pixels.
    int xDrawingDistanceToScreen(double length) const;

    // Snaps (x, y) to the snap step, counted from the ruler origin, when snapping is on for the current
    // document (its snap switch, or the temporary override while one is in force).
    void GetGridSnapCoord(double* x, double* y) const;
    // Snaps unconditionally.
    void SnapToStep(double* x, double* y) const;

    // --- view changes ---
    // A new pixel rectangle of the view; the top-left drawing point stays, the scale stays.
    void UpdateDrawingInfo(const RECT& rect);
    void UpdateDrawingInfo(const RECT* rect) { if (rect) UpdateDrawingInfo(*rect); }
    // Centres the view on (cx, cy) at the scale (clamped to the allowed range), re-centres the scroll
    // range on the new view, sets the scroll bars and redraws.
    void AssignDrawingVars(double cx, double cy, double newScale);
    // Fits the box (any two opposite corners) into the view, leaving `margin` percent of the view free
    // on every side (0 takes the box exactly), centred. Calculate only changes the mapping; Zoom also
    // re-centres the scroll range, sets the scroll bars and redraws. A box without width and height
    // keeps the scale and only centres; one without width or height fits the other direction.
    void CalculateZoomBy2Points(double xa, double ya, double xb, double yb, int margin);
    void ZoomBy2Points(double xa, double ya, double xb, double yb, int margin);
    // Puts the scroll bars of the view window where the drawing point (x, y) shows at the top-left.
    void SetScrollValue(double x, double y) const;
    // Makes the scroll range centred on the current view (origin from the scroller's extent).
    void CentreScrollRange();

    // Recomputes unitFactor from drawingUnit.
    void SetUnitConvertFactor();
    // Grid dots over the view, drawn inverting: mode 1 shows the grid, mode 2 takes it off again
    // (drawing the same dots twice restores the picture).
    void DrawRulerGrid(HDC dc, int mode) const;

    // The area for the next partial redraw.
    void NewUpdateArea(double xa, double ya, double xb, double yb);
    void AppendUpdateArea(double xa, double ya, double xb, double yb);
    void ClearUpdateArea() { updateSet = 0; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
#pragma pack(pop)

static_assert(sizeof(void*) == 4, "ScreenInfo is a 32-bit layout");
static_assert(offsetof(ScreenInfo, scale) == 8);
static_assert(offsetof(ScreenInfo, x1) == 16);
static_assert(offsetof(ScreenInfo, originX) == 48);
static_assert(offsetof(ScreenInfo, rulerOriginX) == 64);
static_assert(offsetof(ScreenInfo, drawingUnit) == 80);
static_assert(offsetof(ScreenInfo, fontUnit) == 82);
static_assert(offsetof(ScreenInfo, pageX) == 140);
static_assert(offsetof(ScreenInfo, mediaX0) == 156);
static_assert(offsetof(ScreenInfo, mediaX1) == 164);
static_assert(offsetof(ScreenInfo, mediaY1) == 168);

// Scales a view may take (pixels per inch).
constexpr double NV_MIN_SCALE = 0.01;
constexpr double NV_MAX_SCALE = 100000.0;

// Fills a screen with the defaults (whole record, the page pointers at engine defaults).
void InitScreenInfo(ScreenInfo* screen);
// True when the pixel rectangles, the scales and the visible areas are exactly equal.
bool IsSameScreenMapping(const ScreenInfo& a, const ScreenInfo& b);

// The cells of the current drawing and previous screen.
extern ScreenInfo** _gDrawScreen;
extern ScreenInfo** _gPrevScreen;
void NVGetDrawScreen(ScreenInfo*** cell);
void NVGetPrevScreen(ScreenInfo*** cell);
// Fetches both cells into _gDrawScreen and _gPrevScreen again.
void NVInitScreen();
// The screens the cells point at when no document is current.
ScreenInfo* NVDefaultDrawScreen();
ScreenInfo* NVDefaultPrevScreen();
// Points the cells at a document's screens; null for either puts back the engine's default.
void NVSetCurrentScreens(ScreenInfo* draw, ScreenInfo* prev);

// The screen stack: saves and restores the current drawing screen around temporary mappings
// (previews, swatches, off-screen renderings). RestoreScreenValue on an empty stack changes nothing
// and returns 0.
void InitScreenStack();
void DisposeScreenStack();
int PushScreen(const ScreenInfo* screen);
int PopScreen(ScreenInfo* screen);
int SaveScreen();            // pushes *_gDrawScreen; 1 on success
int RestoreScreenValue();    // pops into *_gDrawScreen; 1 when something was restored
int GetScreenStackDepth();

// The view redraw that the zoom and centring operations end with. Unset, the view window of the
// current document is invalidated so that its next paint renders the new view.
using NVViewRedrawFn = void (*)();
void NVSetViewRedrawHook(NVViewRedrawFn fn);
void NVRedrawView();

// Units of the current drawing screen.
short GetUnitType();           // drawing unit code
double GetUnitFactor();        // display units per inch
int GetDecimalPoint();         // decimals lengths are shown with
const char* GetUnitString();   // name of the drawing unit, as the dialogs label lengths

// Temporary snap override (zooming switches snapping off while it waits for points). While override
// is non-zero, value decides whether points snap; otherwise the document's snap switch does.
void GetGridSnapTempFlag(int* override, int* value);
void SetGridSnapTempFlag(int override, int value);
void TempGridSnapOff();
// Whether points snap now.
bool NVIsSnapActive();
