// The substitute scanner drivers: each fills the limits of its kind of scanner, asks the program for
// the scan parameters and scans the test picture over the chosen area.
#include "engine/common/scanners.h"

#include <windows.h>
#include <cstdlib>
#include <cstring>

#include "engine/common/imagerec.h"
#include "engine/common/messages.h"

namespace {

// Gives 0 for a variable that is unset, empty or not a number. When the text does not fit, the
// call returns the size it needs, which the second test turns into 0 too.
int EnvInt(const char* name) {
    char text[32] = "";
    DWORD n = ::GetEnvironmentVariableA(name, text, sizeof text);
    return n > 0 && n < sizeof text ? std::atoi(text) : 0;
}

// The most pixel bytes one test picture may take: a bed scanned at the finest resolution in grey.
constexpr size_t kMostPixelBytes = size_t(256) << 20;

// A null table pointer means that this kind takes any value in its range; text is four letters and
// the closing zero.
struct KindLimits {
    int16_t resMin, resMax;
    int16_t bedX, bedY;  // in 1/300 inch
    const int16_t* resolutions;
    int resolutionCount;
    const int16_t* contrasts;
    int contrastCount;
    int16_t defaultResolution;
    char text[5];
};

// The order matters: CheckLimits searches resolutions downwards and CalContrast searches contrasts
// upwards.
const int16_t kUmaxResolutions[] = {600, 300, 150, 75};
const int16_t kUmaxContrasts[] = {0, 64, 128, 192, 255};
const int16_t kPanaResolutions[] = {400, 300, 200, 100};

// A letter-size bed (8.5 by 11.7 inches) for every kind; the ranges and tables differ.
KindLimits LimitsOf(int16_t kind) {
    switch (kind) {
        case 0: return {75, 600, 2550, 3510, kUmaxResolutions, 4, kUmaxContrasts, 5, 150, "UMAX"};
        case 1: return {12, 300, 2550, 3510, nullptr, 0, nullptr, 0, 150, "HPSJ"};
        default: return {100, 400, 2550, 3510, kPanaResolutions, 4, nullptr, 0, 200, "PANA"};
    }
}

// The shared path of the scan functions: fill the limits, preset the parameters, let getInfo
// change them, then build the picture. Failures after the dialog are reported to the user here; a
// cancelled dialog and missing arguments return 0 silently.
int DriverScan(int16_t kind, TWindow* drawWindow, tagNewImageRecord* image, NVGetScannerInfoFn getInfo,
               TScannerLimits* limits, NVChangeOrientFn changeOrient) {
    if (!image || !getInfo || !limits) return 0;
    // Has to come before the presets, because CalContrast and CalBrightness read the ranges and
    // tables filled here. Half contrast becomes 128 with the contrast table of kind 0 and 127
    // without a table.
    NVFillScannerLimits(kind, limits);
    KindLimits k = LimitsOf(kind);
    ScanParamRecord scan;
    scan.resolution = k.defaultResolution;
    scan.contrast = limits->CalContrast(50);
    scan.brightness = limits->CalBrightness(50);
    // The callback takes a writable char pointer, so it gets a copy.
    char text[5];
    std::memcpy(text, k.text, sizeof text);
    if (!getInfo(drawWindow, &scan, limits, image, text, kind)) return 0;
    // Tested after the dialog, so cancelling still ends the scan without an error message.
    if (int error = EnvInt("NV_SCANNER_ERROR")) {
        ShowErrorMsg(NVScannerErrorMessage(error));
        return 0;
    }
    const long width = NVScanRound(scan.resolution * (scan.box.x1 - scan.box.x0));
    const long height = NVScanRound(scan.resolution * (scan.box.y1 - scan.box.y0));
    // Catches an empty or reversed box, and one so thin that it rounds to no pixels.
    if (scan.resolution <= 0 || width <= 0 || height <= 0) {
        ShowErrorMsg(NVScannerErrorMessage(8));
        return 0;
    }
    if (!NVMakeTestScan(image, width, height, scan.mode == 1 ? 8 : 1, scan.resolution)) {
        ShowErrorMsg(NVScannerErrorMessage(5));
        return 0;
    }
    // Grey pictures are not turned. The callback's result is ignored, so a picture it left
    // unturned still counts as scanned.
    if (changeOrient && scan.mode != 1 && EnvInt("NV_SCANNER_TURN")) changeOrient(image);
    return 1;
}

// The width is fixed at 8.5, the bed width in LimitsOf. At resolution 75 and depth 11.7 the
// preview is 638 by 878 pixels, as both products end in a half and round up.
int DriverPreview(tagNewImageRecord* image, int16_t resolution, double depth) {
    if (!image || resolution <= 0 || depth <= 0 || EnvInt("NV_PREVIEW_ERROR")) return 0;
    const long width = NVScanRound(resolution * 8.5), height = NVScanRound(resolution * depth);
    return width > 0 && height > 0 && NVMakeTestScan(image, width, height, 8, resolution) ? 1 : 0;
}

}  // namespace

bool NVMakeTestScan(tagNewImageRecord* image, int width, int height, int bits, int dpi) {
    // Other depths are refused, as the palette and pixel code below handles just these three.
    if (!image || width <= 0 || height <= 0 || dpi <= 0 || (bits != 1 && bits != 8 && bits != 24)) return false;
    // Rows are padded to whole 4-byte units, as a DIB requires: 1275 pixels take 160 bytes at 1
    // bit and 1276 at 8 bits.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // Dividing the limit instead of multiplying stride by height means the test itself cannot
    // overflow.
    if (stride > kMostPixelBytes / static_cast<size_t>(height)) return false;
    const int colours = bits == 24 ? 0 : 1 << bits;
    // A packed DIB: header, palette and pixels follow each other in one block. At 24 bits there is
    // no palette, so the pixels start right after the header.
    const size_t header = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    HGLOBAL dib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header + stride * height);
    auto* base = dib ? static_cast<uint8_t*>(::GlobalLock(dib)) : nullptr;
    if (!base) {
        if (dib) ::GlobalFree(dib);
        return false;
    }
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(base);
    bih->biSize = sizeof *bih;
    bih->biWidth = width;
    bih->biHeight = height;
    bih->biPlanes = 1;
    bih->biBitCount = static_cast<WORD>(bits);
    bih->biClrUsed = colours;
    // Dots per inch to dots per metre, rounded: 300 becomes 11811.
    bih->biXPelsPerMeter = bih->biYPelsPerMeter = static_cast<LONG>(dpi / 0.0254 + 0.5);
    auto* palette = reinterpret_cast<RGBQUAD*>(base + sizeof *bih);
    for (int i = 0; i < colours; ++i) {
        // At 1 bit this gives black and white, at 8 bits each index its own grey level, so pixel
        // values can be written as brightness.
        BYTE v = static_cast<BYTE>(i * 255 / (colours - 1));
        palette[i] = RGBQUAD{v, v, v, 0};
    }
    uint8_t* pixels = base + header;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + stride * (height - 1 - y);  // bottom-up
        for (int x = 0; x < width; ++x) {
            // The added 1 keeps the marker visible in pictures under 4 pixels wide or high.
            const bool marker = x < width / 4 + 1 && y < height / 4 + 1;
            const bool lower = y >= height / 2;
            // Falls from 255 at the left edge to 128 at the right; a width of 1 would otherwise
            // divide by zero.
            const int ramp = 255 - (width > 1 ? 127 * x / (width - 1) : 0);
            if (bits == 1) {
                // The lower half has stripes 8 pixels wide in place of the ramp, starting with
                // black. Black needs no write, since the block was allocated zeroed and index 0 is
                // black.
                const bool black = marker || (lower && (x / 8) % 2 == 0);
                if (!black) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            } else if (bits == 8) {
                row[x] = static_cast<uint8_t>(marker ? 0 : lower ? ramp : 255);
            } else {
                uint8_t* p = row + 3 * x;  // blue, green, red
                // In colour the ramp less 128 runs from 127 to 0 in green and red while blue stays
                // full, so the blue deepens to the right.
                if (marker) p[0] = 0, p[1] = 0, p[2] = 255;
                else if (lower) p[0] = 255, p[1] = static_cast<uint8_t>(ramp - 128), p[2] = static_cast<uint8_t>(ramp - 128);
                else p[0] = p[1] = p[2] = 255;
            }
        }
    }
    ::GlobalUnlock(dib);
    // All steps that can fail lie behind, so a false return leaves the record untouched. From here
    // the record carries the DIB handle.
    InitImageRecord(image);
    image->dib = dib;
    image->flags = NV_IMAGE_HAS_DIB;
    image->bitsPerPixel = static_cast<int16_t>(bits);
    image->bytesPerRow = static_cast<int32_t>(stride);
    image->xResolution = image->yResolution = dpi;
    image->physicalWidth = width;
    image->physicalHeight = height;
    image->rect = RECT{0, 0, width, height};
    image->imageType = bits == 1 ? NV_IMAGE_TYPE_BW : bits == 8 ? NV_IMAGE_TYPE_GREY : NV_IMAGE_TYPE_COLOUR;
    image->colourKind = bits == 1 ? NV_COLOUR_KIND_BW : bits == 8 ? NV_COLOUR_KIND_GREY : NV_COLOUR_KIND_COLOUR;
    // With one unit to the inch, width and height are inches: 1275 pixels at 150 make 8.5.
    image->unitsPerInch = 1.0;
    image->width = width / static_cast<double>(dpi);
    image->height = height / static_cast<double>(dpi);
    return true;
}

void NVFillScannerLimits(int16_t kind, TScannerLimits* limits) {
    if (!limits) return;
    KindLimits k = LimitsOf(kind);
    limits->brightnessMin = 0, limits->brightnessMax = 255;
    limits->contrastMin = 0, limits->contrastMax = 255;
    limits->resolutionMin = k.resMin, limits->resolutionMax = k.resMax;
    limits->bedMinX = limits->bedMinY = 0;
    limits->bedMaxX = k.bedX, limits->bedMaxY = k.bedY;
    limits->unitsDivisor = 300.0;
    // An existing table is kept whatever kind it came from, so call ReleaseMem before filling the
    // same limits for another kind.
    if (k.resolutions && !limits->resolutionTable.Present())
        TScannerLimits::FillTable(&limits->resolutionTable, k.resolutions, k.resolutionCount);
    if (k.contrasts && !limits->contrastTable.Present())
        TScannerLimits::FillTable(&limits->contrastTable, k.contrasts, k.contrastCount);
}

int UmaxScan(TWindow* drawWindow, tagNewImageRecord* image, const NVScannerModel*, NVGetScannerInfoFn getInfo,
             TScannerLimits* limits, NVChangeOrientFn changeOrient) {
    return DriverScan(0, drawWindow, image, getInfo, limits, changeOrient);
}

int HPScan(TWindow* drawWindow, tagNewImageRecord* image, const NVScannerModel*, NVGetScannerInfoFn getInfo,
           TScannerLimits* limits, NVChangeOrientFn changeOrient) {
    return DriverScan(1, drawWindow, image, getInfo, limits, changeOrient);
}

int PanasonicScan(TWindow* drawWindow, tagNewImageRecord* image, const NVScannerModel* model,
                  NVGetScannerInfoFn getInfo, TScannerLimits* limits, NVChangeOrientFn changeOrient) {
    // Without a model the kind is 4, which LimitsOf answers with its default entry.
    return DriverScan(model ? model->kind : 4, drawWindow, image, getInfo, limits, changeOrient);
}

int UmaxPreview(tagNewImageRecord* image, int16_t resolution, int16_t, int16_t, double depth, NVChangeOrientFn) {
    return DriverPreview(image, resolution, depth);
}

// Here depth comes before the two ignored 16-bit arguments, while the other previews take it after
// them; swapped arguments would convert silently.
int HPPreview(tagNewImageRecord* image, int16_t resolution, double depth, int16_t, int16_t, NVChangeOrientFn) {
    return DriverPreview(image, resolution, depth);
}

int PanaPreview(TWindow*, tagNewImageRecord* image, int16_t resolution, int16_t, int16_t, double depth,
                NVChangeOrientFn) {
    return DriverPreview(image, resolution, depth);
}
