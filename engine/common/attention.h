// Highlights: marks drawn on the current document's view over the copied image and never into the
// image itself, so that one copy of the image takes them all away. The selection's handles are
// such marks: eight small black squares on the corners and edge middles of its extent.
//
// Taking a mark off puts back what it covered: from the off-screen image when the document has one
// (the image is what the view shows), else from the pixels kept when the mark was drawn.
#pragma once
#include <windows.h>

// Side of a selection handle in pixels.
constexpr int NV_HANDLE_PIXELS = 6;

// A new view device context: the current document's marks are forgotten.
void InitAttBitmap(HDC dc);
// Takes the current document's marks off the view and forgets them.
void ClearAllAttentions();
// Shows the handles of the current drawing's selection (nothing when it is empty), after taking
// off the marks shown before.
void DrawStackAttentions();
// 4: takes the marks off before the view scrolls; 1: shows the selection's handles again afterwards
// when they were shown.
void DoStageDrawFunc(int stage);

// Forgets the marks lying in the rectangle (all of them when null) without drawing: the view was
// just overwritten there.
void NVForgetAttentions(const RECT* rect);
// The marks the current document shows.
int NVAttentionCount();
