// The print command's record in the document's parameter block, and the print dialog's working
// record of the page geometry.
//
// Standard C++ only: the page planning and the dialog's rules are built on these and run without
// windows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/common/entities.h"
#include "engine/common/nvcolor.h"

enum : int16_t { NV_PRINT_FIT = 0, NV_PRINT_TILE = 1 };
enum : int16_t { NV_LAYOUT_SEPARATION = 0, NV_LAYOUT_STANDARD = 1 };

// The registration target's size (inches on paper: the separation layout prints at full size).
constexpr double NV_PRINT_TARGET_SIZE = 0.25;
// The empty box every extent of the printing code starts from.
constexpr double NV_PRINT_EMPTY_MIN = 400000000.0;
constexpr double NV_PRINT_EMPTY_MAX = -400000000.0;

#pragma pack(push, 2)
// Kept in the parameter block and with the preferences, so a fixed little-endian layout. Lengths
// are inches, except the tile origin (drawing units).
struct PrintingRecord {
    unsigned char reserved0[4];
    int16_t printMode;        // 4: NV_PRINT_FIT or NV_PRINT_TILE
    int16_t reserved6;
    double scale;             // 8: drawing units per printed inch (tile mode, standard layout)
    double topMargin;         // 16: from the paper's edges
    double bottomMargin;      // 24
    double leftMargin;        // 32
    double rightMargin;       // 40
    double tileOriginX;       // 48: left edge of the first page's printable area
    double tileOriginY;       // 56: its bottom edge
    double tileOverlap;       // 64: separation layout
    int16_t layoutFormat;     // 72: NV_LAYOUT_...
    int32_t pageOutline;      // 74: fit to the drawing page and frame it
    int32_t jobInfoHeader;    // 78: the job-information block on every page (fit mode, standard layout)
    int32_t printTemplates;   // 82: print the bitmap templates
    int32_t composite;        // 86: separation layout: every colour on the same pages
    int32_t printMarks;       // 90: crop marks, or registration targets and captions
    double paperWidth;        // 94: of the printer, stored by every print
    double paperHeight;       // 102
    double printableWidth;    // 110
    double printableHeight;   // 118
    unsigned char reserved126[26];
    int32_t printPanels;      // 152: print the panel objects as well
};
#pragma pack(pop)
static_assert(offsetof(PrintingRecord, printMode) == 4);
static_assert(offsetof(PrintingRecord, scale) == 8);
static_assert(offsetof(PrintingRecord, topMargin) == 16);
static_assert(offsetof(PrintingRecord, bottomMargin) == 24);
static_assert(offsetof(PrintingRecord, leftMargin) == 32);
static_assert(offsetof(PrintingRecord, rightMargin) == 40);
static_assert(offsetof(PrintingRecord, tileOriginX) == 48);
static_assert(offsetof(PrintingRecord, tileOriginY) == 56);
static_assert(offsetof(PrintingRecord, tileOverlap) == 64);
static_assert(offsetof(PrintingRecord, layoutFormat) == 72);
static_assert(offsetof(PrintingRecord, pageOutline) == 74);
static_assert(offsetof(PrintingRecord, jobInfoHeader) == 78);
static_assert(offsetof(PrintingRecord, printTemplates) == 82);
static_assert(offsetof(PrintingRecord, composite) == 86);
static_assert(offsetof(PrintingRecord, printMarks) == 90);
static_assert(offsetof(PrintingRecord, paperWidth) == 94);
static_assert(offsetof(PrintingRecord, paperHeight) == 102);
static_assert(offsetof(PrintingRecord, printableWidth) == 110);
static_assert(offsetof(PrintingRecord, printableHeight) == 118);
static_assert(offsetof(PrintingRecord, printPanels) == 152);
static_assert(sizeof(PrintingRecord) == 156);

// A rectangle of pixels (the layout of a Windows RECT).
struct NVPixRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const NVPixRect&) const = default;
};

// A box in drawing units as the printing code passes them: smallest x, smallest y, largest x,
// largest y. A box is present when it is not a single point.
struct NVPrintBox {
    double x0 = NV_PRINT_EMPTY_MIN, y0 = NV_PRINT_EMPTY_MIN;
    double x1 = NV_PRINT_EMPTY_MAX, y1 = NV_PRINT_EMPTY_MAX;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
    bool IsEmpty() const { return x0 > x1 || y0 > y1; }
    // Grown by another box (an empty one adds nothing).
    void Add(const NVPrintBox& b);
    // Smallest first on both axes.
    void Order();
    bool Present() const;
    static NVPrintBox Zero() { return NVPrintBox{0, 0, 0, 0}; }
};

// Where the separation layout's margin strips of the previewed paper are.
enum : int16_t { NV_STRIP_NONE = 0, NV_STRIP_LEFT = 1, NV_STRIP_RIGHT = 2, NV_STRIP_TOP = 3, NV_STRIP_BOTTOM = 4 };

// The print dialog's working record of the print geometry.
struct TPrintOptionsInfo {
    tagColorInfo* colors = nullptr;  // the print command's colour list
    int16_t colorCount = 0;
    double scale = 1.0;
    NVPrintBox artwork;              // what will print
    int16_t mode = NV_PRINT_FIT;
    double ppiX = 0, ppiY = 0;       // of the printer
    NVPixRect previewRect;           // dialog pixels
    double tileOriginX = 0, tileOriginY = 0;  // lower left of the first page's printable area
    double paperWidth = 0, paperHeight = 0, printableWidth = 0, printableHeight = 0;  // inches
    // The first page's printable area, or the whole separation grid (drawing units; top > bottom).
    double pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    double topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;  // inches
    double overlap = 0;
    double targetSize = NV_PRINT_TARGET_SIZE;
    double coveredWidth = 0, coveredHeight = 0;  // of the separation grid
    int16_t columns = 0, rows = 0;
    NVPixRect pageScreenRect;        // the previewed paper
    NVPixRect strips[4];             // its left, right, top and bottom margin strips
    int16_t selectedStrip = NV_STRIP_NONE;
    int32_t outline = 0, header = 0; // the outline switch; the header switch (fit mode, standard layout)
};
