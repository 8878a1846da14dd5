// The geometry of printed pages: the printer's page, the separation layout's tile grid, the page
// margins, where the marks of a page go, the job-information block's places, and the plan of a whole
// print job (which pages, in which order, each with the part of the drawing it shows and its marks).
//
// Standard C++ only. Lengths are drawing units (inches) unless said otherwise; pixels are device pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "output/printrecord.h"

// Lengths to pixels, half away from zero.
int NVPrintRound(double v);

// ---- the printer's page -------------------------------------------------------------------------

// What the printer's device context says of its page.
struct NVPrinterCaps {
    int horzRes = 0, vertRes = 0;        // printable area, pixels
    int horzSize = 0, vertSize = 0;      // printable area, millimetres
    int logPixelsX = 0, logPixelsY = 0;  // pixels per inch
    int physWidth = 0, physHeight = 0;   // the paper, pixels
    int offsetX = 0, offsetY = 0;        // where the printable area starts on the paper, pixels
};

struct NVPrinterPage {
    int horzRes = 0, vertRes = 0;
    double printableWidth = 8.5, printableHeight = 11.0;  // inches
    double ppiX = 0, ppiY = 0;
    double paperWidth = 8.5, paperHeight = 11.0;
    // The unprintable borders of the paper (inches).
    double offsetLeft = 0, offsetTop = 0, borderRight = 0, borderBottom = 0;
    NVPixRect Device() const { return NVPixRect{0, 0, horzRes, vertRes}; }
};

// The page from the printer's capabilities. The pixels per inch are the printer's own: its printable
// size in whole millimetres only serves when it gives none, for a size rounded to the millimetre
// would print "full size" drawings up to half a percent too large.
NVPrinterPage NVPrinterPageFromCaps(const NVPrinterCaps& caps);
// Raises each margin of the record to at least the printer's unprintable border on that side.
void NVRaiseMarginsToBorders(PrintingRecord* record, const NVPrinterPage& page);
// The margins beyond the unprintable borders (inches): left, top, right, bottom.
struct NVExtraMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};
NVExtraMargins NVExtraPageMargins(const PrintingRecord& record, const NVPrinterPage& page);
// The area inside the margins, in device pixels.
NVPixRect NVPrintableRect(const NVPrinterPage& page, const NVExtraMargins& extra);

// ---- the separation layout's tiles --------------------------------------------------------------

// How many tiles of tileWidth by tileHeight, stepping by the tile less the overlap, cover the width
// and height with a target's room around them, and the extent they cover (overlaps included). A tile
// not larger than the overlap gives no tiles that way.
void CountPrintTiles(double width, double height, double tileWidth, double tileHeight, double targetSize,
                     double overlap, int16_t* columns, int16_t* rows, double* coveredWidth, double* coveredHeight);
// Lays the grid over the artwork at full size, centred on it; 0 (counts 0) when it would need no tile
// one way, or more than two tiles both ways.
int LayoutSeparationTiles(TPrintOptionsInfo* info);

// ---- the marks of a page -------------------------------------------------------------------------

struct NVPixPoint {
    int32_t x = 0, y = 0;
    bool operator==(const NVPixPoint&) const = default;
};

// The four strips WhiteOutMargins fills: the device rectangle's left, top, right and bottom margins
// (inches) at the pixels per inch, each reaching 100 pixels beyond the page on its open sides.
void NVWhiteOutRects(const NVPixRect& device, double left, double top, double right, double bottom, double ppiX,
                     double ppiY, NVPixRect out[4]);
// Crop marks of a tile whose corners are at pixels (x0, y0) and (x1, y1): an L at every corner and a
// tick at the middle of every side, each 1/32 of the tile's longer side, as polylines.
std::vector<std::vector<NVPixPoint>> NVCropMarkLines(int x0, int y0, int x1, int y1);
// Centres of the registration targets of the tile at column col and row row (row 0 at the bottom)
// of a cols by rows grid: on every corner of the grid's outline, and at both ends of every inner
// boundary, inset half the target on outer edges and half the overlap on inner ones.
std::vector<NVPoint> NVTileTargetCentres(const NVPrintBox& tile, int col, int row, int cols, int rows, double overlap,
                                         double targetSize = NV_PRINT_TARGET_SIZE);
// Caption flags of a tile: 1 top row, 2 bottom row, 4 left column, 8 right column.
enum : int16_t { NV_CAPTION_TOP = 1, NV_CAPTION_BOTTOM = 2, NV_CAPTION_LEFT = 4, NV_CAPTION_RIGHT = 8 };
int16_t NVTileCaptionFlags(int col, int row, int cols, int rows);
// The caption: the document's path before its first full stop, a colon and the text.
std::string NVTileCaptionText(const char* path, const std::string& text);

// ---- the job-information block ----------------------------------------------------------------------

// The block in the top quarter of the printable area (device pixels).
struct NVJobInfoGeometry {
    NVPixRect header;     // filled white
    NVPixRect frame;      // the frame drawn around the texts
    NVPixRect area;       // where the texts go
    int width = 0, height = 0;  // of the area
    int fontHeight = 0;
    int lineStep = 0;
};
NVJobInfoGeometry NVJobInfoHeaderGeometry(const NVPixRect& printable);

// One text of the block: drawn with its top-left corner at the rectangle's top-left, clipped to it.
struct NVJobInfoText {
    std::string text;
    NVPixRect rect;
    bool label = false;  // in the label font, else the value font
    bool operator==(const NVJobInfoText&) const = default;
};
// The labels (resource string ids) and the values (texts of the 1418-byte job information, and its
// price as "%.2f") of the block, with their rectangles. label(id) gives a label's text, width(text)
// the width of a label in the label font.
std::vector<NVJobInfoText> NVJobInfoHeaderTexts(const NVJobInfoGeometry& geometry, const unsigned char* jobInfo,
                                                const std::function<std::string(int)>& label,
                                                const std::function<int(const std::string&)>& width);

// ---- the plan of a print job ---------------------------------------------------------------------

// One entry of the colour list a separation print goes through.
struct NVPrintColour {
    int colorIndex = 0;
    int16_t status = CI_SHOWN;  // 1 current, 2 included, 3 excluded
    std::string name;
};

struct NVPrintJobInput {
    PrintingRecord record{};
    NVPrinterPage page;
    NVPrintBox printBox;     // what prints (the drawing, with templates and panels as switched)
    NVPrintBox drawingPage;  // the page of the drawing
    std::vector<NVPrintColour> colours;
    int copies = 1;
    int maxPages = 0;        // more pages than this refuse the job (0: no limit)
};

// What is drawn on one printed page.
struct NVPrintPage {
    int copy = 0;
    // The draw screen's device rectangle and the box (drawing units, any two corners) fitted into it.
    NVPixRect target;
    double boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;
    bool substrate = false;  // the printable area painted in the substrate colour first
    bool jobInfo = false;    // the job-information block on top
    bool separation = false; // drawn by colour, without the colours (a plate)
    int colour = -1;         // separation: the colour list entry drawn alone; -1 all of them
    bool panels = false;     // the panel objects too
    bool crop = false;       // crop marks around cropBox
    NVPrintBox cropBox;
    bool targets = false;    // registration targets and captions of the tile
    NVPrintBox tile;
    int16_t column = 0, row = 0, columns = 0, rows = 0;
    int16_t captionFlags = 0;
    std::string caption;     // the colour's name, or the names of all colours printed together
};

enum class NVPlanResult { Ok, NothingToPrint, NoRoom, TooManyPages };

struct NVPrintPlan {
    NVPlanResult result = NVPlanResult::Ok;
    NVExtraMargins extra;     // white-out of every page
    NVPixRect printable;      // the area inside the margins, device pixels
    NVPixRect fill;           // the printable area less a pixel all round: substrate and job information
    int pagesPerCopy = 0;     // also what a refused job would have needed
    std::vector<NVPrintPage> pages;
};

// Every page of the job, copy after copy, in the order they print.
NVPrintPlan NVPlanPrintJob(const NVPrintJobInput& input);
