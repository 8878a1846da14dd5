// The engine's view operations the view commands call: zooming to everything, the measure, location
// and ruler origin dialogs, the font-size menu in a unit, and the active colour's display.
#pragma once
#include <windows.h>

struct tagNewImageRecord;

// Zooms the drawing screen to the page and every object of the drawing that is shown (placed bitmap
// templates only while templateShown is non-zero), with the usual 6 % margin; an empty drawing zooms to
// the page. The image record is the one paint mode edits; the zoom takes in the whole drawing anyway.
void ZoomAll(tagNewImageRecord* image, int templateShown);

// The distance between two points (drawing units, already relative to the ruler origin), shown in the
// drawing unit with the offsets across and up and the angle. Returns 1 when the dialog was shown.
int DoMeasureDialog(HWND owner, double x1, double y1, double x2, double y2);
// A location (drawing units, relative to the ruler origin). Returns 1 when the dialog was shown.
int DoLocationDialog(HWND owner, double x, double y);
// Lets the user type the ruler origin (drawing units, shown in the drawing unit); 1 and both values
// written on OK, 0 (nothing written) when cancelled.
int DoSetRulerOrigin(HWND owner, double* x, double* y);

// Relabels the Size menu (items 0x2000 + size in points, wherever the main menu holds them) with the
// sizes in the unit code given.
void ModifyFontSizeMenu(short unitCode);
// Fills the Size menu (the popup "&Size" of the main frame's menu) with the usual sign sizes, labelled
// in the current font unit.
void UpdateFontSizeMenu();
// The size menu text of a size in points in a unit: "12 pt", "4.23 mm".
void FormatFontSizeLabel(int points, short unitCode, char* buffer, int size);

// The show-colours switch changed: the current document's colour bar shows the active colour again.
void SetActiveColor();
