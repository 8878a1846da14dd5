// The rounded box tool's decorative borders: the list of border drawings in the borders folder, the
// Shift constraint that keeps a border's proportions, and the readers of a border file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/common/nvexport.h"

// One border drawing of the list: its file name (up to 12 characters, as the parameter record keeps it).
struct BorderRecord {
    char name[13];
};

// Border drawing file names in list order: a stem of letters, a number and an extension sort by the
// number when stem and extension agree (B2.NV before B10.NV); other names in plain text order.
int bordercmp(const void* a, const void* b);

// The native drawings in the borders folder, sorted; names too long for the list are left out. False
// when the list could not be made (the user was told).
bool ListBorderFiles(std::vector<BorderRecord>* list);
// The path of a border file in the borders folder.
std::string BorderFilePath(const char* name);

// Shift while dragging a border: the data is five doubles, the first point twice and the border's
// height-to-width ratio; the larger offset wins and the box keeps the ratio.
NV_EXPORT void ShiftBorder(double* x, double* y, void* data);

// The height-to-width ratio of a border drawing (1.0 when it cannot be read or has no width).
double GetBorderRatio(const char* name);
// Fits a border drawing to the box (centre and half sizes) and stores it as one undo step, with the
// inner frame when the option asks for one. Nothing happens when the file cannot be read.
void ApplyBorderFile(double cx, double cy, double hw, double hh, const char* name, short option, double distance);
