// The effects library: the callbacks it is handed at start-up and the functions it hands to the others.
#pragma once
#include "engine/common/common.h"

struct tagNewImageRecord;
struct ColorTracingRecord;

// The colour-trace parameter dialog the program hands over at start-up: (parent, settings, source
// image, image bound, the slot that receives the reduced image, its colour count, and the colour
// flags by colour index, 256 of them); 1 on OK, 0 when cancelled (the slot then empty).
using NVDoColorVecParamFn = int (*)(HWND parent, ColorTracingRecord* record, tagNewImageRecord* source,
                                    RECT* bound, tagNewImageRecord** slot, short* count, short* flags);
void NVLinkDoColorVecParam(NVDoColorVecParamFn callback);
NVDoColorVecParamFn NVGetDoColorVecParam();

// A copy of an image reduced to fit width x height pixels; 1 on success.
int BE_ImgToReducedSizeImg(tagNewImageRecord* source, tagNewImageRecord* output, int width, int height);
// The print set-up chooser (the system's print set-up dialog); 1 when a printer was chosen.
int ChooserPrint(HWND parent);

// Removes the redundant points of a polyline held as count (x, y) pairs in xy: repeats of the
// previous point and middle points that lie on the line through their neighbours within tolerance.
// The first and last points stay. Returns the number of points kept (packed at the start of xy).
int BZ_RmRedundentPtsFromPath(double* xy, int count, double tolerance);
