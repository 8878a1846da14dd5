// A box the user adjusts on the view by its handles: its frame, its handle dots, the nearness test of
// a pressed pixel to a handle, and boxes in view pixels. Everything draws on the current document's
// view device context (LocalEnv::viewDC) through the drawing screen, in the context's current mode,
// so that a rubber band that draws it twice takes it off again.
#pragma once
#include <windows.h>

// The frame between two drawing points (any two opposite corners).
void DrawBox(double xa, double ya, double xb, double yb);
// A handle dot centred on the drawing point.
void DrawGroupAttentionDot(double x, double y);
// Pixels a press may lie away from a handle (on either axis) and still take it.
constexpr int NV_HANDLE_NEAR_PIXELS = 4;
// Whether the pressed pixel lies near the handle's pixel.
bool CloseToAttention(int px, int py, int hx, int hy);
// The box between two drawing points as a view-pixel rectangle (left < right, top < bottom).
void ConvertToScreenBox(double xa, double ya, double xb, double yb, RECT* out);
// Widens the box (x1, y1)-(x2, y2) to cover the box (xa, ya)-(xb, yb).
void CompareExtent(double* x1, double* y1, double* x2, double* y2, double xa, double ya, double xb, double yb);
