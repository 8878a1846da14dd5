// Printing drawings: the marks of printed pages, the job-information block, the print dialog with its
// preview and margins dialog, and the print command's parts. The printer itself is printerdevice.h;
// the page geometry is printlayout.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

#include "output/printrecord.h"

struct ScreenInfo;

// ---- marks (on the current draw screen, which the print command pointed at the page) ----

// Paints the margins beyond the unprintable borders white (inches, at the pixels per inch), over
// whatever the drawing left there.
void WhiteOutMargins(HDC dc, const RECT& device, double left, double top, double right, double bottom, double ppiX,
                     double ppiY);
// Crop marks of the standard layout around the tile (any two corners, drawing units).
void DrawCropMarks(HDC dc, double x0, double y0, double x1, double y1);
// The registration targets of a tile of the separation layout (x0, y0 lower left; row 0 the bottom).
void DrawTileTargets(HDC dc, double x0, double y0, double x1, double y1, int16_t column, int16_t row,
                     int16_t columns, int16_t rows, double overlap);
// A circle with a cross through it at the centre, `size` across, with the context's pen.
void DrawRegistrationTarget(HDC dc, const ScreenInfo& screen, double cx, double cy, double size);
// The caption of a tile: the drawing's path before its first full stop, a colon and the text,
// centred at the tile's top (flag 1) and its bottom (flag 2).
void DrawTileCaption(HDC dc, double x0, double y0, double x1, double y1, int16_t flags, const char* text);

// ---- the job-information block ----

// The current drawing's job information in the top quarter of the printable rectangle.
void DrawJobInfoHeader(HDC dc, const RECT& printable);

// ---- the print dialog ----

// Asks for the options of a print of the boxes (drawing, templates, panels; present[] says which
// are there) on a printer of the pixels per inch given: 1 on OK (the record and copies hold the
// choice), 0 on cancel or when the dialog could not be made.
int DoPrintDialog(const NVPrintBox& drawing, const NVPrintBox& templates, const NVPrintBox& panels,
                  const int16_t present[3], double ppiX, double ppiY, tagColorInfo* colours, int16_t colourCount,
                  PrintingRecord* record, const std::string& printerName, int16_t* copies);

// ---- the print command's parts ----

// The boxes of the drawing objects (bitmap templates and hidden colours left out) and of the panel
// objects; all four values 0 when there is nothing.
NVPrintBox GetDrawingPrintExtent();
NVPrintBox GetPanelPrintExtent();
// The objects of one colour (its place in the colour list), or of all colours, on the current draw
// screen. 1 when the drawing was drawn.
int PrintOneColor(int colorIndex);
int PrintAllColors();
// Tells the user what a failed spooler step (a negative result) means.
void ReportSpoolError(int result);
