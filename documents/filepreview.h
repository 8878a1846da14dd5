// Pictures of files drawn into a rectangle of a dialog while the user chooses one: drawings (the
// program's own, CMX, EPS files carrying a WMF or TIFF picture), raster images, and a placed bitmap
// template. A file that cannot be read or has no picture draws nothing (false): the caller shows
// that there is none. Damaged files are never trusted: offsets and sizes are checked against the
// file before anything is read at them.
#pragma once
#include <windows.h>

struct tagNewImageRecord;

// A drawing file's picture fitted into the area of the window's client (drawn with the window's DC).
bool NVPreviewDrawingFile(HWND window, const char* path, const RECT& area);
// A raster image file's picture fitted into the area.
bool NVPreviewRasterFile(HWND window, const char* path, const RECT& area);
// The image, fitted into the area and centred, as large as the smaller side allows.
bool NVPreviewImageRecord(HWND window, tagNewImageRecord* image, const RECT& area);

// The area filled with the colour of the window's background (its DC's background colour).
void NVPreviewClear(HWND window, const RECT& area);
// The cross shown for a file without a picture: corner to corner of the area.
void NVPreviewCross(HWND window, const RECT& area);

// Where the picture of a file of the kind the dialogs preview is drawn: the rectangle of the control
// in the dialog's client coordinates, one pixel in from every side; empty when there is no control.
RECT NVPreviewAreaOf(HWND dialog, int control);

// The image's rectangle (width by height) fitted into the area as the template preview draws it:
// scaled by the area's smaller side over the image's larger one, centred (whole pixels).
RECT NVFitImageInto(const RECT& area, long imageWidth, long imageHeight);
