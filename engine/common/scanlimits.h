// What the scanner drivers and the program share about a scan: the scanner's limits (filled by the
// driver in use), the parameters of one scan (filled by the program's scan dialog), and the two
// callbacks the program hands to the drivers.
//
// Drawing units here are the units of the image records (inches); y runs down from the top of the bed.
#pragma once
#include <windows.h>
#include <cstdint>

struct tagNewImageRecord;
class TWindow;

// A table of allowed values in Windows memory: handle, count and the locked values.
struct NVScanTable {
    HGLOBAL handle = nullptr;
    int16_t count = 0;
    int16_t* values = nullptr;
    bool Present() const { return count > 0 && values; }
};

struct BoundaryBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class TScannerLimits {
public:
    int16_t setupDone = 0;  // 1 after a completed scanner set-up
    int16_t brightnessMax = 0, brightnessMin = 0;
    int16_t contrastMax = 0, contrastMin = 0;
    int16_t resolutionMax = 0, resolutionMin = 0;  // dots per inch
    uint8_t driverFields[20] = {};
    int16_t bedMaxX = 0, bedMaxY = 0, bedMinX = 0, bedMinY = 0;  // scanner units
    double unitsDivisor = 0;  // scanner units per drawing unit
    NVScanTable contrastTable;    // ascending
    NVScanTable brightnessTable;  // ascending
    NVScanTable resolutionTable;  // descending

    // The device value of a percentage (0 to 100; outside it the user is told and 50 is used),
    // snapped to the nearest table entry when the scanner has a table (a tie takes the lower entry).
    int16_t CalContrast(float percent) const;
    int16_t CalBrightness(float percent) const;
    // Brings the resolution within the range and onto the nearest table entry (a tie takes the higher
    // resolution), and the box within the bed.
    void CheckLimits(int16_t* resolution, BoundaryBox* box) const;
    // Frees the three tables.
    void ReleaseMem();

    // The bed in drawing units (0 when the driver gave no divisor).
    double BedWidth() const;
    double BedHeight() const;
    // Fills a table from values (ascending or descending as the table wants); false without memory.
    static bool FillTable(NVScanTable* table, const int16_t* values, int count);
};

struct ScanParamRecord {
    int16_t contrast = 0;    // device value
    int16_t brightness = 0;  // device value
    int16_t mode = 0;        // 0 line art (black and white), 1 grey
    int16_t resolution = 0;  // dots per inch
    BoundaryBox box;
};

// The scan dialog the drivers call before they scan: 1 on OK with the record filled, 0 when cancelled.
using NVGetScannerInfoFn = int (*)(TWindow* drawWindow, ScanParamRecord* scan, TScannerLimits* limits,
                                   tagNewImageRecord* image, char* driverText, int16_t kind);
// The quarter turn of a one-bit image the drivers ask for: 1 turned, 0 left as it was.
using NVChangeOrientFn = int (*)(tagNewImageRecord* image);

// The message of a scanner error code.
int NVScannerErrorMessage(int code);
// Rounding to whole pixels as the scan dialogs do it: halves away from 0, with a hair's tolerance.
long NVScanRound(double value);
// The size of a black and white scan in kilobytes: rows of whole 16-bit words.
int32_t NVScanSizeKB(int resolution, double width, double height);
