// The placed-image commands and the drag callbacks of an image's box (handlers in handlers.h).
#pragma once
#include <windows.h>
#include <cstdint>

#include "images/paintmode.h"

// The two callbacks the engine libraries may bind by name keep their C++ names (which carry their
// argument types).
#define NV_DRAG_EXPORT __declspec(dllexport)

// The first image of the placed-image list whose box holds the point (edges included); null when none.
tagNewImageRecord* NVImageAtPoint(double x, double y);
// Frames the image's box on the view, inverted: drawn twice it is gone.
void DrawImageAttention(tagNewImageRecord* image, int mode);

struct NVMoveTemplateData {
    tagNewImageRecord* image;
    double grab[2];
};
void RubSelectTemplate(POINT* cursor, void* data, short drawSwitch, short event, short* word);
void RubMoveTemplate(POINT* cursor, void* data, short drawSwitch, short event, short* word);

// What the sketch callbacks are handed: the image, the grab point, the mode (0 move; 1 to 4 scale by
// the corner (min x, min y), (min x, max y), (max x, max y), (max x, min y)) and where the scale goes.
struct NVSketchData {
    tagNewImageRecord* image;
    double* grab;
    int16_t* mode;
    double* scale;
};
// The box the sketch shows for the cursor at (x, y): moved, or scaled keeping the image's proportions.
void NVSketchBox(const NVSketchData& s, double x, double y, double box[4]);
NV_DRAG_EXPORT void RubPaintSketch(POINT* cursor, void* data, short drawSwitch, short event, short* word);
NV_DRAG_EXPORT void ShiftPaintSketch(double* x, double* y, void* data);
