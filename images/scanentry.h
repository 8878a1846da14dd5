// What start-up and the application window take from the bitmap, scanning and colour-tracing code:
// the callbacks handed to the engine libraries and the scanner limits.
#pragma once
#include <windows.h>

struct ColorTracingRecord;
struct tagNewImageRecord;

// The colour-trace parameter dialog: 1 on OK with the record updated, the reduced image in the slot,
// its colour count and each colour's flags; 0 when cancelled (the record unchanged, the slot empty).
int DoColorVecParam(HWND parent, ColorTracingRecord* record, tagNewImageRecord* source, RECT* bound,
                    tagNewImageRecord** slot, short* count, short* flags);
// The scan dialog the scanner drivers call: 1 on OK, 0 when cancelled.
int GetScannerInfo(void* scanner, void* scan, tagNewImageRecord* image, int option, char* fileName, int flags);
// Turns a one-bit image by 90 degrees: 1 on success, 0 when memory or bitmaps cannot be made.
int ChangeOrient(tagNewImageRecord* image);

using NVGetScannerInfoFn = int (*)(void* scanner, void* scan, tagNewImageRecord* image, int option,
                                   char* fileName, int flags);
using NVChangeOrientFn = int (*)(tagNewImageRecord* image);
extern NVGetScannerInfoFn lpfnGetScannerInfoCB;
extern NVChangeOrientFn lpfnChangeOrientCB;

// The application-wide limits of the scanner in use; its three memory blocks are freed with the
// application window.
class TScannerLimits {
public:
    void ReleaseMem();
    HGLOBAL Blocks[3] = {};
    DWORD Sizes[3] = {};
};
extern TScannerLimits gScannerLimits;
