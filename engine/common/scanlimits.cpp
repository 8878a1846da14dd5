/*
 * Converts percentages to device values, fits a requested resolution and box to the scanner, and
 * manages the memory of the value tables. The tables are optional: FillTable allocates one and
 * leaves it locked so that its values can be read directly, the conversions snap to it when
 * present, and ReleaseMem unlocks and frees it. The remaining functions map error codes to
 * messages and work out pixel counts and scan sizes.
 */
#include "engine/common/scanlimits.h"

#include <cmath>
#include <cstring>

#include "engine/common/messages.h"

namespace {

const char kResolutionClipped[] = "\nResolution is out of the scanner limit, and is clipped the the nearest possible value.";
const char kBoundaryClipped[] = "\nBoundary is out of the scanner limit, and is clipped the the nearest possible value.";

// The percentage as a device value of the range, snapped to the ascending table.
int16_t DeviceValue(float percent, int16_t maximum, int16_t minimum, const NVScanTable& table) {
    // The negated test also catches NaN.
    if (!(percent >= 0.0f && percent <= 100.0f)) {
        ShowErrorMsg(NVScannerErrorMessage(10));
        percent = 50.0f;
    }
    // The fraction is cut off: 50 percent of 0 to 255 is 127. With the table 0, 64, 128, 192, 255
    // the search stops at 128, which is 1 away against 63 for 64, so 128 is returned.
    const int v = static_cast<int>(percent * 0.01 * (maximum - minimum) + minimum);
    if (!table.Present()) return static_cast<int16_t>(v);
    int i = 0;
    while (i < table.count && table.values[i] <= v) ++i;
    if (i == table.count) return table.values[table.count - 1];
    if (i == 0) return table.values[0];
    const int above = table.values[i], below = table.values[i - 1];
    return static_cast<int16_t>(above - v < v - below ? above : below);
}

}  // namespace

int16_t TScannerLimits::CalContrast(float percent) const {
    return DeviceValue(percent, contrastMax, contrastMin, contrastTable);
}

int16_t TScannerLimits::CalBrightness(float percent) const {
    return DeviceValue(percent, brightnessMax, brightnessMin, brightnessTable);
}

void TScannerLimits::CheckLimits(int16_t* resolution, BoundaryBox* box) const {
    if (resolution) {
        if (*resolution < resolutionMin) {
            *resolution = resolutionMin;
            Printf("%s", kResolutionClipped);
        } else if (*resolution > resolutionMax) {
            *resolution = resolutionMax;
            Printf("%s", kResolutionClipped);
        }
        const NVScanTable& t = resolutionTable;
        // The table descends, so the search stops at the first entry below the resolution. With
        // 600, 300, 150, 75 a request for 500 lies between 300 and 600 and becomes 600. This
        // snapping gives no message; only range clipping does.
        if (t.Present()) {
            int i = 0;
            while (i < t.count && t.values[i] >= *resolution) ++i;
            if (i == t.count) {
                *resolution = t.values[t.count - 1];
            } else if (i > 0) {
                const int lower = t.values[i], higher = t.values[i - 1];
                *resolution = static_cast<int16_t>(*resolution - lower < higher - *resolution ? lower : higher);
            } else {
                *resolution = t.values[0];
            }
        }
    }
    if (box && unitsDivisor > 0) {
        const double minX = bedMinX / unitsDivisor, minY = bedMinY / unitsDivisor;
        const double maxX = bedMaxX / unitsDivisor, maxY = bedMaxY / unitsDivisor;
        bool clipped = false;
        auto raise = [&](double& v, double limit) {
            if (v < limit) v = limit, clipped = true;
        };
        auto cut = [&](double& v, double limit) {
            if (v > limit) v = limit, clipped = true;
        };
        // The far edges are cut before the near ones are held against them: on a bed 8.5 wide, a
        // box from x 10 to 12 ends with both edges at 8.5 and no width.
        raise(box->y0, minY);
        raise(box->x0, minX);
        cut(box->y1, maxY);
        cut(box->x1, maxX);
        // A box lying wholly off the bed would be turned inside out: it keeps at least its edge.
        cut(box->x0, box->x1);
        cut(box->y0, box->y1);
        if (clipped) Printf("%s", kBoundaryClipped);
    }
}

void TScannerLimits::ReleaseMem() {
    // Resetting each table makes Present false, so a second call does nothing and the table can be
    // filled again.
    for (NVScanTable* t : {&contrastTable, &brightnessTable, &resolutionTable}) {
        if (t->handle) {
            ::GlobalUnlock(t->handle);
            ::GlobalFree(t->handle);
        }
        *t = NVScanTable{};
    }
}

double TScannerLimits::BedWidth() const { return unitsDivisor > 0 ? bedMaxX / unitsDivisor : 0.0; }
double TScannerLimits::BedHeight() const { return unitsDivisor > 0 ? bedMaxY / unitsDivisor : 0.0; }

// The block stays locked because values points into it. A table that already holds memory must be
// released first, since its handle is overwritten.
bool TScannerLimits::FillTable(NVScanTable* table, const int16_t* values, int count) {
    if (!table || count <= 0) return false;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(int16_t) * count);
    auto* p = h ? static_cast<int16_t*>(::GlobalLock(h)) : nullptr;
    if (!p) {
        if (h) ::GlobalFree(h);
        return false;
    }
    std::memcpy(p, values, sizeof(int16_t) * count);
    table->handle = h;
    table->values = p;
    table->count = static_cast<int16_t>(count);
    return true;
}

int NVScannerErrorMessage(int code) {
    switch (code) {
        case 1: return 50;
        case 2: return 51;
        case 3: return 52;
        case 4: return 53;
        case 5: return 54;
        case 8: return 56;
        case 10: return 58;
        case 14: return 57;
        case 16: return 55;
        case 17: return 59;
        default: return 60;
    }
}

long NVScanRound(double value) {
    // The extra billionth lifts a positive value lying a hair under a half: 2.4999999995 still
    // becomes 3.
    return static_cast<long>(value >= 0 ? value + 0.500000001 : value - 0.499999999);
}

int32_t NVScanSizeKB(int resolution, double width, double height) {
    // At 150 dots per inch, 8.5 by 11.7 is 1275 by 1755 pixels: 80 words or 160 bytes a row,
    // 280800 bytes, 274 kilobytes. The 64-bit type keeps the product from overflowing.
    const int64_t across = NVScanRound(resolution * width), rows = NVScanRound(resolution * height);
    return static_cast<int32_t>((((across + 15) / 16) * 2 * rows) / 1024);
}
