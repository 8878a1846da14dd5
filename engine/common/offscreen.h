// The current document's view: its off-screen image (a 32-bit DIB section the size of the view
// window, drawn into through LocalEnv::offscreenDC), the rendering of the drawing into it, and the
// copies from it to the view-DC cell (LocalEnv::viewDC) and to the second target when one is set.
//
// The drawing window paints by copying the image; it asks CheckScreenUpdate(1) first whether the
// image must be rendered again: when one was requested (CheckScreenUpdate(2)), when there is none,
// when the view changed size, or when the drawing screen's mapping is no longer the one the image
// was rendered with (a zoom, a scroll). NVRegenView renders and copies at once. It is the view
// redraw of the screens (NVSetViewRedrawHook), so Regen, the zooms and the centrings end with it.
//
// What is drawn follows the document's switches: show colours, show fills, bitmap templates shown,
// grid shown, the substrate colour and the page of the drawing screen. After every rendering of the
// engine's own the selection's handles are drawn on the view again (attention.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/render.h"

class TScroller;

// Makes the current document's off-screen image the size of its view window (the drawing screen's
// rectangle when it has none) and stores its device context in LocalEnv::offscreenDC. 1 when the
// document has an image afterwards; an image already there is kept.
int CreateOffScreenBitmap();
// Frees the image and clears LocalEnv::offscreenDC and the words beside it.
void DisposeOffScreenBitmap();
// 2 requests a new rendering; 1 answers non-zero when the image must be rendered before it is
// copied; 0 marks the image as up to date with the current mapping. Returns 0 for 0 and 2.
int CheckScreenUpdate(int code);

// Renders the whole drawing (page, objects, grid) into the device context of the view-DC cell. When
// the cell holds the off-screen image's context, the image counts as up to date afterwards.
void GenerateDrawImage(int mode);
// The same rendering straight into the view-DC cell, for a view without an image.
void Redraw();
// Copies the off-screen image to the view (and the second target): the rectangle in view pixels, the
// whole view when null. The highlights drawn on the view go with it.
void SwapOffToForeground(const RECT* rect = nullptr);
// Renders everything again and shows it: the image (made or re-made when needed) is rendered and
// copied, or without an image the view is drawn straight away. Then the selection's handles.
void NVRegenView();
// Renders again only the drawing screen's update area (collected with NewUpdateArea and
// AppendUpdateArea) and copies that part to the view; the area is cleared. A stale image is
// rendered whole instead (NVRegenView). The mode is kept for the callers.
void UpdateUpdateArea(int mode);
// The same for a box given in drawing units.
void PortRegen(double x1, double y1, double x2, double y2, int mode);
// Copies the image's part under a box (drawing units) to the view again, without rendering: what was
// drawn over it on the view goes.
void PortRedraw(double x1, double y1, double x2, double y2, int mode);
// Starts collecting a new update area (the one collected so far is dropped).
void CollectUpdateArea(int a, int b);

// Fills with white what the image does not cover in the view when it is placed at (x, y) with the
// size w by h (the strips a scroll uncovers).
void FillAreaWithWhiteColor(HDC dc, int x, int y, int w, int h);
// Sets the clip region of dc to the rectangle.
void MySelectRectRegion(HDC dc, const RECT& rect);
void MySelectRectRegion(HDC dc, const RECT* rect);
// Scrolls the view's scroller to (x, y) (scroll units); the view follows through its paint.
void MyScrollTo(TScroller* scroller, long x, long y);

// Draws one object (a group with its members) into the view-DC cell through the drawing screen, in
// the colour given (0x00BBGGRR) and filled as its fill says while the document shows fills; a path
// segment (a line, curve or arc just added to a path) as the piece from the point before it. The
// mode and the flag are kept for the callers. Returns the number of objects drawn.
int DrawOneElement(int32_t entity, int mode, COLORREF colour, int flag);

// Drawing that stands over the image on the view while a command works (the text being typed): it
// is drawn again after every copy of the image to the view. One at a time; null takes it away.
using NVViewOverlayProc = void (*)(void* data);
void NVSetViewOverlay(NVViewOverlayProc proc, void* data);
void NVDrawViewOverlay();

// What the last rendering of the current document's view did (objects drawn and passed over).
NVRenderStats NVGetLastRenderStats();

// The renderings of the print command and the print preview: the drawing (its layers and the common
// objects) or the panel layers, into the view-DC cell through the drawing screen, following the
// document's switches. While the printing or the print-preview switch is on, neither the page nor
// the grid is drawn, and a printed page with the colours switched off shows each object as a black
// plate. 1 when it drew; 0 without a document or a context. The mode is kept for the callers.
int TraverseListPtrFromDrawHead(int mode);
int TraverseListPtrFromPanelHead(int mode);
// The objects of one chain (a drawing layer's own chain) in the colour at that place of the colour
// list, or in every colour (NV_ALL_COLORS).
enum : int { NV_ALL_COLORS = 0xFFFF };
int TraverseOneLayerToDraw(int32_t head, int colorIndex, int mode);
// The box of the bitmap templates placed on the drawing layers (hidden colours left out); 0 when
// there is none.
int FindTemplateExtents(double* x0, double* y0, double* x1, double* y1);
