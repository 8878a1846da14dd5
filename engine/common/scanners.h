// The scanner drivers. This system has no scanner attached: each driver stands in for its scanner
// with the bed, ranges and tables of that kind of scanner and scans a fixed test picture, so that
// everything around a scan can be used and tested. Knobs (environment variables):
//   NV_SCANNER_ERROR=n    the scan fails with scanner error n (the driver tells the user)
//   NV_SCANNER_TURN=1     the driver asks for the picture turned a quarter (ChangeOrient)
//   NV_PREVIEW_ERROR=1    previews fail
#pragma once
#include <cstdint>

#include "engine/common/scanlimits.h"

struct tagNewImageRecord;
class TWindow;

// An entry of the program's model table as the drivers get it.
struct NVScannerModel {
    char name[32];
    int16_t kind;  // 0 UMAX, 1 HP, 3 TWAIN, 4 to 6 Panasonic
};

// The test picture every substitute scanner delivers, as a record's pixels: white, with a black (for
// colour: red) block over the top left quarter so that its orientation shows, a grey ramp (blue in
// colour) from left to right below it, at 1, 8 or 24 bits. Width and height in pixels, at dpi.
// True when the record holds it (any earlier pixels freed); false when memory ran out.
bool NVMakeTestScan(tagNewImageRecord* image, int width, int height, int bits, int dpi);

// A scan: the driver fills the limits, asks the user through getInfo, scans into the record and
// returns non-zero; 0 when nothing was scanned (cancelled, or the user was told why).
int UmaxScan(TWindow* drawWindow, tagNewImageRecord* image, const NVScannerModel* model, NVGetScannerInfoFn getInfo,
             TScannerLimits* limits, NVChangeOrientFn changeOrient);
int HPScan(TWindow* drawWindow, tagNewImageRecord* image, const NVScannerModel* model, NVGetScannerInfoFn getInfo,
           TScannerLimits* limits, NVChangeOrientFn changeOrient);
int PanasonicScan(TWindow* drawWindow, tagNewImageRecord* image, const NVScannerModel* model,
                  NVGetScannerInfoFn getInfo, TScannerLimits* limits, NVChangeOrientFn changeOrient);

// Previews: the record receives a grey picture of the bed's whole width down to depth (drawing units
// from the bed's top) at the resolution; non-zero when it does.
int UmaxPreview(tagNewImageRecord* image, int16_t resolution, int16_t brightness, int16_t contrast, double depth,
                NVChangeOrientFn changeOrient);
int HPPreview(tagNewImageRecord* image, int16_t resolution, double depth, int16_t brightness, int16_t contrast,
              NVChangeOrientFn changeOrient);
int PanaPreview(TWindow* drawWindow, tagNewImageRecord* image, int16_t resolution, int16_t brightness,
                int16_t contrast, double depth, NVChangeOrientFn changeOrient);

// The limits a driver kind fills (the tables only when they are not there yet).
void NVFillScannerLimits(int16_t kind, TScannerLimits* limits);
