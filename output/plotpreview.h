// The preview of the cut/plot dialog: the artwork image and the tiles placed on the media.
#pragma once
#include "output/cutplot.h"

// The off-screen artwork image of imageRect's size (white), and its release; false when it cannot be made.
bool MakeArtworkImage(TPlotDialogInfo* info, HDC like);
void FreeArtworkImage(TPlotDialogInfo* info);
void RenderArtworkImage(HDC imageDC, TPlotDialogInfo* info);
void DrawArtworkForImage(TPlotDialogInfo* info);
void DrawAllByColor(TPlotDialogInfo* info);
void DrawPanelsFromImage(HDC dc, TPlotDialogInfo* info);
void DrawPanelsDirect(HDC dc, TPlotDialogInfo* info, bool framesOnly);
// The image pixel of a drawing point.
void ImagePixelOf(const TPlotDialogInfo* info, double x, double y, int* px, int* py);
// Copies a source rectangle of the image turned a quarter turn into dest (same lower-left corner,
// width and height exchanged), flipped top to bottom with mirror.
void BlitTileRotated(HDC dc, const RECT& dest, HDC image, const RECT& source, bool mirror);
void RotateMirrorPoint(double* x, double* y, void* transform);
// Keeps the origin's pixel offsets on the media.
void ClampOriginPixels(TPlotDialogInfo* info);
// The x positions of the dotted media lines, each media length along the preview.
std::vector<int> MediaLinePositions(const TPlotDialogInfo* info);
