// The working data of the cut and fill-plot dialog: colours, one panel per output unit with its strips
// and tiles, the current strips, the queue's set-up list and macros, the media and origin, the layout
// results and the preview's artwork image. Built by the launcher, changed by the dialog, released by
// FreeHandle on every path.
#pragma once
#include <windows.h>
#include <cstdint>
#include "engine/common/common.h"

struct SelectionRecord {
    double originX, originY;  // the slot's own origin, swapped in when its colour becomes current
    HGLOBAL hMarks;           // copies x 512 bytes: byte 400 + s of copy c's part marks strip s current
    unsigned char* marks;
};
enum : int { NV_MARKS_PER_COPY = 512, NV_MARKS_FIRST = 400, NV_MAX_COPIES = 999 };

struct TPlotDialogInfo {
    tagColorInfo* colors;
    PanelInfo* panels;
    SelectionRecord* selections;
    HGLOBAL hColors, hPanels, hSelections, hSetupNames, hCurrentStrips;
    HMENU macroMenu;
    MacroListRecord macroList;
    HBITMAP imageBitmap, oldBitmap;
    HDC imageDC;
    RECT previewRect;
    RECT imageRect;
    POINT hitPoint;
    RGBColor currentRGB;
    char* setupNames;
    int16_t setupIndex;
    int16_t mediaChoice;  // 0 size A, 1 size B, 2 custom
    int16_t originPixelX, originPixelY;
    int16_t scrollPos;
    int16_t slotCount;
    int16_t colorCount;
    int16_t copies;
    int16_t stripCount;
    int16_t layoutIndex;
    int16_t currentColor;
    int16_t* currentStrips;  // per slot: copy index, strip index
    int16_t portCode;
    double margin;
    double layoutPixels, layoutWidthPixels;
    double extentX1, extentY1, extentX2, extentY2;
    double originX, originY;
    double jobLength, jobWidth;
    double mediaX0, mediaY0;
    double mediaWidth, mediaLength;
    double previewScale;
    double stripHeight, stripLength;
    double layoutLength, layoutWidth, layoutTotal, drawnWidth;
    double transform[7];
    int32_t centerAcross;
    int32_t imageValid;
    int32_t mirror, rotate;
    int32_t singleTile;
    int32_t useOverlap;
    int32_t interactive;
    int32_t hitTestOnly, hitTickBox, hitTile;
    int32_t allColors;
    int32_t byColor;
    int32_t includeAll, promptVinyl;
    int32_t deviceInteractive;
    int32_t remoteCapable;
};

// Movable zero-filled memory kept locked; null (and no handle) on failure.
void* NVAllocLocked(HGLOBAL* handle, SIZE_T bytes);
void NVFreeLocked(HGLOBAL* handle);

// Releases everything the data hold; safe on partly built data.
void FreeHandle(TPlotDialogInfo* info);
// Every slot's current-strip marks for a new number of copies, keeping those of the copies both
// counts have. False when memory fails: the user is told, nothing changed and copies stays.
bool ResizeCopyMarks(TPlotDialogInfo* info, int16_t newCopies);

// The current colour entry (status 1); -1 when there is none.
int CurrentEntry(const TPlotDialogInfo& info);
// The mark of strip s of copy c of a slot.
inline unsigned char& StripMark(const TPlotDialogInfo& info, int slot, int copy, int strip) {
    return info.selections[slot].marks[copy * NV_MARKS_PER_COPY + NV_MARKS_FIRST + strip];
}
