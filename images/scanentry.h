// What start-up and the application window take from the bitmap, scanning and colour-tracing code:
// the callbacks handed to the engine libraries and the scanner limits.
#pragma once
#include <windows.h>

#include "engine/common/scanlimits.h"

struct ColorTracingRecord;
struct tagNewImageRecord;

// The colour-trace parameter dialog: 1 on OK with the record updated, 0 when cancelled.
int DoColorVecParam(HWND parent, ColorTracingRecord* record, tagNewImageRecord* source, RECT* bound,
                    tagNewImageRecord* output, short* out1, short* out2);
// The scan dialog the scanner drivers call before they scan: 1 on OK with the scan record filled and
// fitted to the limits, 0 when cancelled.
int GetScannerInfo(TWindow* drawWindow, ScanParamRecord* scan, TScannerLimits* limits, tagNewImageRecord* image,
                   char* driverText, int16_t kind);
// Turns a one-bit image a quarter turn clockwise: 1 on success, 0 when it was left as it was.
int ChangeOrient(tagNewImageRecord* image);

extern NVGetScannerInfoFn lpfnGetScannerInfoCB;
extern NVChangeOrientFn lpfnChangeOrientCB;

// The limits of the scanner in use, filled by its driver; its tables are freed with the application
// window and at every scanner set-up.
extern TScannerLimits gLimit;
