/*
 * Works out the geometry of printed pages in plain numbers, without drawing: page measures from
 * the printer's capabilities, tile grids, mark positions, the job-information block, and the full
 * list of pages of a print job. NVPlanPrintJob ties these together: it derives the extra margins
 * and the printable rectangle first, because the page planners read them from the plan, then hands
 * over to one planner for fit, separation or standard layout. Page sizes are in inches, boxes in
 * drawing units with y going up, and device rectangles in pixels with y going down. A planner that
 * can't lay out the job sets a result other than Ok, and the plan then carries no pages.
 */
#include "output/printlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/common/nvmath.h"

namespace {

constexpr double kTilePlacementSlack = 0.01;  // drawing units an edge may stick out before a tile is added
constexpr int kWhiteOutOverhang = 100;        // pixels a white-out strip reaches beyond the page

int16_t ClampCount(double n) {
    // Written as a negated test so that NaN gives 0 too; the cap keeps the cast within 16 bits.
    if (!(n > 0)) return 0;
    return static_cast<int16_t>(std::min(n, 32767.0));
}

// Double rounding half away from zero, for values that need not fit a pixel.
double RoundAway(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

// Rounds to the nearest pixel with halves going up: 2.5 gives 3 and -2.5 gives -2, unlike
// RoundAway, which gives -3. NaN and infinities give 0, and the clamp comes before the cast
// because converting a double outside the range of int is undefined.
int NVPrintRound(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -2147483000.0, 2147483000.0);
    return v >= 0 ? static_cast<int>(v + 0.500000001) : static_cast<int>(v - 0.499999999);
}

// ---- boxes ----

void NVPrintBox::Add(const NVPrintBox& b) {
    // An empty box must not take part, or its corner values would enter the minimum and maximum.
    if (b.IsEmpty()) return;
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
}

void NVPrintBox::Order() {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
}

// A box that shrinks to a point is not present, but a horizontal or vertical line is, since only
// one pair of its sides coincides.
bool NVPrintBox::Present() const { return !IsEmpty() && !(FEQ(x0, x1) && FEQ(y0, y1)); }

// ---- the printer's page ----

NVPrinterPage NVPrinterPageFromCaps(const NVPrinterCaps& c) {
    NVPrinterPage p;
    p.horzRes = c.horzRes;
    p.vertRes = c.vertRes;
    auto axis = [](int res, int logPixels, int millimetres, double* printable, double* ppi) {
        // The logical resolution comes first: 4800 pixels at 600 per inch make 8 inches. Without
        // it the size in millimetres serves: 254 mm are 10 inches, and 3000 pixels over them give
        // 300 per inch. With neither, both values keep their defaults.
        if (logPixels > 0 && res > 0) {
            *ppi = logPixels;
            *printable = static_cast<double>(res) / logPixels;
        } else if (millimetres > 0 && res > 0) {
            *printable = millimetres / 25.4;
            *ppi = res / *printable;
        }
    };
    axis(c.horzRes, c.logPixelsX, c.horzSize, &p.printableWidth, &p.ppiX);
    axis(c.vertRes, c.logPixelsY, c.vertSize, &p.printableHeight, &p.ppiY);
    // The offsets and paper sizes are divided by the resolution, so both axes must have one.
    if (p.ppiX > 0 && p.ppiY > 0) {
        // A device that reports no physical size is taken to print on its whole paper.
        p.paperWidth = c.physWidth > 0 ? c.physWidth / p.ppiX : p.printableWidth;
        p.paperHeight = c.physHeight > 0 ? c.physHeight / p.ppiY : p.printableHeight;
        p.offsetLeft = c.offsetX / p.ppiX;
        p.offsetTop = c.offsetY / p.ppiY;
    }
    // What remains of the paper after the offset and the printable width: 8.5 - 8 - 0.25 leaves
    // 0.25. The floor of 0 matters when the paper size fell back to the printable size while an
    // offset is reported.
    p.borderRight = std::max(0.0, p.paperWidth - p.printableWidth - p.offsetLeft);
    p.borderBottom = std::max(0.0, p.paperHeight - p.printableHeight - p.offsetTop);
    return p;
}

void NVRaiseMarginsToBorders(PrintingRecord* r, const NVPrinterPage& p) {
    // Margins are only ever raised, in the caller's record. Afterwards the differences that
    // NVExtraPageMargins takes can't be negative.
    r->leftMargin = std::max(r->leftMargin, p.offsetLeft);
    r->topMargin = std::max(r->topMargin, p.offsetTop);
    r->rightMargin = std::max(r->rightMargin, p.borderRight);
    r->bottomMargin = std::max(r->bottomMargin, p.borderBottom);
}

NVExtraMargins NVExtraPageMargins(const PrintingRecord& r, const NVPrinterPage& p) {
    // The part of each margin that lies inside the printable area: a margin of 0.5 over a border
    // of 0.25 leaves 0.25. A margin smaller than its border gives a negative value.
    return NVExtraMargins{r.leftMargin - p.offsetLeft, r.topMargin - p.offsetTop, r.rightMargin - p.borderRight,
                          r.bottomMargin - p.borderBottom};
}

NVPixRect NVPrintableRect(const NVPrinterPage& p, const NVExtraMargins& e) {
    // Pixel 0 is the corner of the printable area, not of the paper, so only the extra margins are
    // taken off. With 4800 pixels at 600 per inch and 0.25 extra on both sides, the rectangle runs
    // from 150 to 4650.
    return NVPixRect{NVPrintRound(e.left * p.ppiX), NVPrintRound(e.top * p.ppiY),
                     p.horzRes - NVPrintRound(e.right * p.ppiX), p.vertRes - NVPrintRound(e.bottom * p.ppiY)};
}

// ---- tiles ----

void CountPrintTiles(double width, double height, double tileWidth, double tileHeight, double targetSize,
                     double overlap, int16_t* columns, int16_t* rows, double* coveredWidth, double* coveredHeight) {
    *columns = *rows = 0;
    // Each tile after the first adds only its size less the overlap, and the artwork needs room
    // for a target on both sides. For width 20, targets 0.5, overlap 0.5 and tiles of 8: (1 + 20 -
    // 0.5) / 7.5 is 2.73, cut to 2, plus 1 makes 3 columns covering 0.5 + 3 * 7.5 = 23. An overlap
    // as large as the tile would never advance, so the count stays 0.
    if (overlap < tileWidth) *columns = ClampCount(std::trunc((2 * targetSize + width - overlap) / (tileWidth - overlap)) + 1);
    if (overlap < tileHeight) *rows = ClampCount(std::trunc((2 * targetSize + height - overlap) / (tileHeight - overlap)) + 1);
    *coveredWidth = overlap + (tileWidth - overlap) * *columns;
    *coveredHeight = overlap + (tileHeight - overlap) * *rows;
}

int LayoutSeparationTiles(TPrintOptionsInfo* info) {
    // The counts are cleared first, so a caller that gets 0 finds no grid in them; the origin and
    // covered size keep their former values then.
    info->columns = info->rows = 0;
    const NVPrintBox& a = info->artwork;
    const double width = a.x1 - a.x0, height = a.y1 - a.y0;
    int16_t columns = 0, rows = 0;
    double coveredWidth = 0, coveredHeight = 0;
    CountPrintTiles(width, height, info->printableWidth, info->printableHeight, info->targetSize, info->overlap, &columns,
                    &rows, &coveredWidth, &coveredHeight);
    // With more than two columns and more than two rows some tiles would have no outer edge, and
    // NVTileTargetCentres gives such tiles no targets.
    if (columns <= 0 || rows <= 0 || (columns > 2 && rows > 2)) return 0;
    info->columns = columns;
    info->rows = rows;
    // Half of the surplus goes to each side: artwork 20 wide under tiles covering 23 starts 1.5 to
    // the right of the tile origin.
    info->tileOriginX = a.x0 - (coveredWidth - width) / 2;
    info->tileOriginY = a.y0 - (coveredHeight - height) / 2;
    info->coveredWidth = coveredWidth;
    info->coveredHeight = coveredHeight;
    return 1;
}

// ---- marks ----

void NVWhiteOutRects(const NVPixRect& d, double left, double top, double right, double bottom, double ppiX, double ppiY,
                     NVPixRect out[4]) {
    // The strips are, in order, left, top, right and bottom, each starting as the whole page with
    // one side moved in. They overhang only to the right and downwards. A margin of 0 leaves the
    // left or top strip without extent, while the right or bottom one keeps just its overhang.
    for (int i = 0; i < 4; ++i) out[i] = d;
    out[0].right = d.left + NVPrintRound(left * ppiX);
    out[0].bottom += kWhiteOutOverhang;
    out[1].bottom = d.top + NVPrintRound(top * ppiY);
    out[1].right += kWhiteOutOverhang;
    out[2].left = d.right - NVPrintRound(right * ppiX);
    out[2].right += kWhiteOutOverhang;
    out[2].bottom += kWhiteOutOverhang;
    out[3].top = d.bottom - NVPrintRound(bottom * ppiY);
    out[3].right += kWhiteOutOverhang;
    out[3].bottom += kWhiteOutOverhang;
}

std::vector<std::vector<NVPixPoint>> NVCropMarkLines(int x0, int y0, int x1, int y1) {
    // The corners may come in either order. Left and top move one pixel outwards, so the lines
    // there run just outside the tile.
    int left = std::min(x0, x1) - 1, right = std::max(x0, x1);
    int top = std::min(y0, y1) - 1, bottom = std::max(y0, y1);
    // Corner arms are a 32nd of the longer side and the middle ticks reach half of that each way.
    // For a tile from 0 to 3200 across and 1600 down, the longer side is 3201, giving arms of 100
    // and ticks of 50 either way.
    const int c = std::max(right - left, bottom - top) >> 5;
    const int d = c >> 1;
    const int mx = (left + right) >> 1, my = (top + bottom) >> 1;
    return {
        {{left, top + c}, {left, top}, {left + c, top}},
        {{right - c, top}, {right, top}, {right, top + c}},
        {{right, bottom - c}, {right, bottom}, {right - c, bottom}},
        {{left + c, bottom}, {left, bottom}, {left, bottom - c}},
        {{mx - d, top}, {mx + d, top}},
        {{mx - d, bottom}, {mx + d, bottom}},
        {{left, my - d}, {left, my + d}},
        {{right, my - d}, {right, my + d}},
    };
}

std::vector<NVPoint> NVTileTargetCentres(const NVPrintBox& t, int col, int row, int cols, int rows, double overlap,
                                         double targetSize) {
    // On an outer edge a target sits half its size inside; on an edge shared with a neighbour it
    // sits in the middle of the overlap, so both tiles print it at the same drawing point. With
    // tiles of 8 and overlap 0.5, the first has its right target at 7.75, and the second, starting
    // at 7.5, its left one at 7.5 + 0.25.
    const double outer = targetSize / 2, inner = overlap / 2;
    const bool firstCol = col == 0, lastCol = col == cols - 1, firstRow = row == 0, lastRow = row == rows - 1;
    const double left = t.x0 + (firstCol ? outer : inner), right = t.x1 - (lastCol ? outer : inner);
    const double bottom = t.y0 + (firstRow ? outer : inner), top = t.y1 - (lastRow ? outer : inner);
    std::vector<NVPoint> out;
    // A corner gets its target when either of its two sides is an outer edge. The middle tile of a
    // bottom row with rows above it thus gets only its two lower targets.
    if (firstCol || firstRow) out.push_back({left, bottom});
    if (firstCol || lastRow) out.push_back({left, top});
    if (lastCol || firstRow) out.push_back({right, bottom});
    if (lastCol || lastRow) out.push_back({right, top});
    return out;
}

int16_t NVTileCaptionFlags(int col, int row, int cols, int rows) {
    // Row 0 is the bottom row, as in NVTileTargetCentres. The tests are independent, so a single
    // tile carries all four flags.
    int16_t f = 0;
    if (row == 0) f |= NV_CAPTION_BOTTOM;
    if (row == rows - 1) f |= NV_CAPTION_TOP;
    if (col == 0) f |= NV_CAPTION_LEFT;
    if (col == cols - 1) f |= NV_CAPTION_RIGHT;
    return f;
}

std::string NVTileCaptionText(const char* path, const std::string& text) {
    // A null path leaves just the colon and the text; "jobs\box.a.dat" with "Red" gives
    // "jobs\box:Red".
    std::string p = path ? path : "";
    if (size_t dot = p.find('.'); dot != std::string::npos) p.resize(dot);
    return p + ":" + text;
}

// ---- the job-information block ----

NVJobInfoGeometry NVJobInfoHeaderGeometry(const NVPixRect& printable) {
    NVJobInfoGeometry g;
    g.header = printable;
    // The block takes the top quarter, the same share PlanFit keeps free above the drawing.
    g.header.bottom = Trunc(printable.top + (printable.bottom - printable.top) * 0.25);
    g.frame = NVPixRect{g.header.left + 10, g.header.top + 20, g.header.right - 10, g.header.bottom - 10};
    g.area = NVPixRect{g.header.left + 20, g.header.top + 30, g.header.right - 20, g.header.bottom - 10};
    g.width = static_cast<int16_t>(g.area.Width());
    g.height = static_cast<int16_t>(g.area.Height());
    // A printable rectangle of 4800 by 6400 pixels at the origin gives an area 4760 wide and 1560
    // high, a font height of 101 and a line step of 173. The ninth matches the nine text lines
    // that NVJobInfoHeaderTexts fills.
    g.fontHeight = Trunc(g.height * 0.065);
    g.lineStep = Trunc(g.height / 9.0);
    return g;
}

namespace {

struct JobField {
    int offset, size;
};

std::string FieldText(const unsigned char* job, JobField f) {
    const char* s = reinterpret_cast<const char*>(job + f.offset);
    // A field that fills all its bytes has no terminator, so the search stops at the field's size.
    const void* end = std::memchr(s, 0, static_cast<size_t>(f.size));
    return std::string(s, end ? static_cast<const char*>(end) - s : f.size);
}

}  // namespace

std::vector<NVJobInfoText> NVJobInfoHeaderTexts(const NVJobInfoGeometry& g, const unsigned char* job,
                                                const std::function<std::string(int)>& label,
                                                const std::function<int(const std::string&)>& width) {
    // Builds the texts column by column; values start at 1.05 times the width of their column's
    // widest label. The job record must hold at least 1418 bytes, as the price is read from offset
    // 1410.
    std::vector<NVJobInfoText> out;
    const NVPixRect& a = g.area;
    const int W = g.width, cap = Trunc(0.2 * W);
    // Lines count from 1. Each rectangle reaches down to the bottom of the area, so only its top
    // places the line.
    auto lineTop = [&](int n) { return a.top + (n - 1) * g.lineStep; };
    auto text = [&](std::string s, int n, int left, int right, bool isLabel) {
        out.push_back({std::move(s), NVPixRect{left, lineTop(n), right, a.bottom}, isLabel});
    };
    // A column of labels: the widest of them (text width + 1), at most a fifth of the width.
    auto labels = [&](std::initializer_list<int> ids, int firstLine, int left, int right) {
        int widest = 0;
        int n = firstLine;
        for (int id : ids) {
            std::string s = label(id);
            // The cap limits how far a long label can push the values right; the label's own text
            // is kept whole.
            widest = std::max(widest, std::min(width(s) + 1, cap));
            text(std::move(s), n++, left, right, true);
        }
        return widest;
    };
    auto value = [&](JobField f, int n, int left, int right) { text(FieldText(job, f), n, left, right, false); };

    // Column 1 and the two notes lines under it.
    const int c1Right = Trunc(a.left + 0.2 * W);
    int lw = labels({22065, 22084, 22085, 22086, 22088, 22089, 22090}, 1, a.left, c1Right);
    int vs = Trunc(a.left + 1.05 * lw);
    const int v1Right = Trunc(a.left + 0.39 * W);
    value({34, 64}, 1, vs, v1Right);
    value({98, 64}, 2, vs, v1Right);
    value({162, 32}, 3, vs, v1Right);
    value({194, 32}, 4, vs, Trunc((vs + v1Right) * 0.49));
    value({226, 32}, 4, Trunc((vs + v1Right) * 0.51), v1Right);
    value({258, 32}, 5, vs, v1Right);
    value({290, 32}, 6, vs, v1Right);
    value({322, 32}, 7, vs, v1Right);
    lw = labels({22095, 22087}, 8, a.left, c1Right);
    vs = Trunc(a.left + 1.05 * lw);
    // The notes have no column beside them, so they run to the right edge of the area.
    value({642, 256}, 8, vs, a.right);
    value({898, 256}, 9, vs, a.right);

    // Column 2.
    const int c2 = Trunc(a.left + 0.41 * W);
    lw = labels({22091, 22066, 22067, 22069, 22070, 22071, 22092}, 1, c2, Trunc(c2 + 0.2 * W));
    vs = Trunc(a.left + 0.41 * W + 1.05 * lw);
    const int r1 = Trunc((a.left + 0.4 * W + a.right) * 0.5);
    value({2, 32}, 1, vs, r1);
    value({354, 64}, 2, vs, a.right);
    value({418, 64}, 3, vs, a.right);
    value({514, 32}, 4, vs, a.right);
    value({578, 32}, 5, vs, Trunc(r1 + 0.1 * W));
    value({546, 32}, 6, vs, a.right);
    value({610, 32}, 7, vs, a.right);

    // Column 3: the salesperson on line 1, the price on line 5.
    const int c3 = Trunc((a.left + 0.42 * W + a.right) * 0.5);
    lw = labels({22068}, 1, c3, Trunc(c3 + 0.2 * W));
    value({482, 32}, 1, Trunc(c3 + 1.05 * lw), a.right);
    const int c4 = Trunc((a.left + 0.42 * W + a.right) * 0.5 + 0.1 * W);
    lw = labels({22096}, 5, c4, Trunc(c4 + 0.2 * W));
    double price = 0;
    // Offset 1410 is not a multiple of 8, so the double is copied out instead of being read in
    // place.
    std::memcpy(&price, job + 1410, sizeof price);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::isfinite(price) ? price : 0.0);
    text(buf, 5, Trunc(c4 + 1.05 * lw), a.right, false);
    return out;
}

// ---- the plan ----

namespace {

// The pages of the separation layout: full size, overlapping tiles with their targets and captions.
void PlanSeparations(const NVPrintJobInput& in, NVPrintPlan* plan) {
    const PrintingRecord& r = in.record;
    const NVPrinterPage& p = in.page;
    const NVPrintBox& box = in.printBox;
    int16_t cols = 0, rows = 0;
    double cw = 0, ch = 0;
    CountPrintTiles(box.Width(), box.Height(), p.printableWidth, p.printableHeight, NV_PRINT_TARGET_SIZE, r.tileOverlap,
                    &cols, &rows, &cw, &ch);
    // A count of 0 means the overlap is as large as the tile.
    if (cols <= 0 || rows <= 0) {
        plan->result = NVPlanResult::NoRoom;
        return;
    }
    std::vector<int> sets;  // the colour entries, one set of pages each; -1 all together
    std::string names;
    if (r.composite) {
        // A composite print has one set whatever the colours are; the visible names are gathered
        // only for its caption.
        sets.push_back(-1);
        for (const NVPrintColour& c : in.colours) {
            if (c.status == CI_HIDDEN) continue;
            if (!names.empty()) names += ",";
            names += c.name;
        }
    } else {
        for (size_t i = 0; i < in.colours.size(); ++i)
            if (in.colours[i].status != CI_HIDDEN) sets.push_back(static_cast<int>(i));
    }
    const long perCopy = static_cast<long>(cols) * rows * static_cast<long>(sets.size());
    plan->pagesPerCopy = static_cast<int>(std::min<long>(perCopy, 2147483647L));
    // Reached when the colours are printed apart and all of them are hidden.
    if (perCopy == 0) {
        plan->result = NVPlanResult::NothingToPrint;
        return;
    }
    // The limit is for one copy, and 0 or less means no limit. It is tested before the loops so
    // that a refused job builds no pages.
    if (in.maxPages > 0 && perCopy > in.maxPages) {
        plan->result = NVPlanResult::TooManyPages;
        return;
    }
    const double stepX = p.printableWidth - r.tileOverlap, stepY = p.printableHeight - r.tileOverlap;
    // The nesting sets the printing order: whole copies, within them one colour after another,
    // then rows from the bottom up and columns from the left.
    for (int copy = 0; copy < in.copies; ++copy)
        for (int set : sets)
            for (int row = 0; row < rows; ++row)
                for (int col = 0; col < cols; ++col) {
                    // Tiles advance by their size less the overlap: from origin -1.5 with a step
                    // of 7.5 they start at -1.5, 6 and 13.5.
                    const double x = r.tileOriginX + col * stepX, y = r.tileOriginY + row * stepY;
                    NVPrintPage page;
                    page.copy = copy;
                    // Tiles fill the whole printable area at one drawing unit to the inch; the
                    // record's margins play no part here.
                    page.target = p.Device();
                    page.boxX0 = x;
                    page.boxY0 = y;
                    page.boxX1 = x + p.printableWidth;
                    page.boxY1 = y + p.printableHeight;
                    page.separation = true;
                    page.colour = set;
                    if (r.printMarks) {
                        page.targets = true;
                        page.tile = NVPrintBox{x, y, x + p.printableWidth, y + p.printableHeight};
                        page.column = static_cast<int16_t>(col);
                        page.row = static_cast<int16_t>(row);
                        page.columns = cols;
                        page.rows = rows;
                        page.captionFlags = NVTileCaptionFlags(col, row, cols, rows);
                        page.caption = set < 0 ? names : in.colours[set].name;
                    }
                    plan->pages.push_back(std::move(page));
                }
}

// The pages of the standard layout: the drawing at the record's scale cut into pages edge to edge.
void PlanStandardTiles(const NVPrintJobInput& in, NVPrintPlan* plan) {
    const PrintingRecord& r = in.record;
    const NVPrinterPage& p = in.page;
    const NVPrintBox& box = in.printBox;
    const double s = r.scale;
    // The scale is drawing units per inch of paper: 8.5 inches less two margins of 0.5 at scale 2
    // make a tile 15 units wide.
    const double tw = (p.paperWidth - r.leftMargin - r.rightMargin) * s;
    const double th = (p.paperHeight - r.topMargin - r.bottomMargin) * s;
    // The negated comparisons also catch NaN, which would pass a plain test for 0 or less.
    if (!(s > 0) || !(tw > 0) || !(th > 0) || !std::isfinite(tw) || !std::isfinite(th)) {
        plan->result = NVPlanResult::NoRoom;
        return;
    }
    // Moves the origin by whole tiles to the grid line nearest the box's left side, then one tile
    // back if that lies inside the box. With origin 0, tiles of 15 and a box from 40: -2.67 rounds
    // to -3, giving 45, and the step back gives 30. A box from 44.995 stays at 45, as the slack
    // covers the rest.
    double startX = r.tileOriginX - RoundAway((r.tileOriginX - box.x0) / tw) * tw;
    if (box.x0 + kTilePlacementSlack < startX) startX -= tw;
    // The same from the top, as rows run downwards from startY. With tiles 20 high and a box top
    // at 45, 2.25 rounds to 2, giving 40, and one more tile gives 60.
    double startY = r.tileOriginY + RoundAway((box.y1 - r.tileOriginY) / th) * th;
    if (box.y1 - kTilePlacementSlack > startY) startY += th;
    // The tile counts, without walking past the limit.
    auto count = [](double first, double last, double step) {
        double n = std::ceil((last - first) / step);
        return n > 0 ? n : 0.0;
    };
    // From 30 to a right side of 70 the count is 39.99 / 15 = 2.67, raised to 3. The counts stay
    // doubles so that a huge grid can be compared with the limit without overflowing.
    const double cols = count(startX, box.x1 - kTilePlacementSlack, tw);
    const double rows = count(box.y0 + kTilePlacementSlack, startY, th);
    const double perCopy = cols * rows;
    plan->pagesPerCopy = static_cast<int>(std::min(perCopy, 2147483647.0));
    if (perCopy <= 0) {
        plan->result = NVPlanResult::NothingToPrint;
        return;
    }
    if (in.maxPages > 0 && perCopy > in.maxPages) {
        plan->result = NVPlanResult::TooManyPages;
        return;
    }
    const NVExtraMargins& e = plan->extra;
    for (int copy = 0; copy < in.copies; ++copy)
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                const double x = startX + i * tw, y = startY - j * th;
                NVPrintPage page;
                page.copy = copy;
                page.target = p.Device();
                // The page box is the tile widened by the extra margins, so that it matches the
                // full device area and keeps the scale. A tile of 15 units with 0.25 inch extra on
                // both sides at scale 2 becomes 16 units, the 8 printable inches. Here boxY0 is
                // the upper side, whereas PlanSeparations puts the lower one there.
                page.boxX0 = x - e.left * s;
                page.boxY0 = y + e.top * s;
                page.boxX1 = x + tw + e.right * s;
                page.boxY1 = y - th - e.bottom * s;
                page.substrate = true;
                page.panels = r.printPanels != 0;
                if (r.printMarks) {
                    page.crop = true;
                    // The crop marks go around the tile itself, without the extra margins. Its
                    // corners come top first; NVCropMarkLines sorts them.
                    page.cropBox = NVPrintBox{x, y, x + tw, y - th};
                }
                plan->pages.push_back(std::move(page));
            }
}

// One page a copy with the drawing (or its page) fitted into the printable area.
void PlanFit(const NVPrintJobInput& in, NVPrintPlan* plan) {
    const PrintingRecord& r = in.record;
    // A copy, since the job-information block may raise its top below.
    NVPrintBox box = r.pageOutline ? in.drawingPage : in.printBox;
    if (box.IsEmpty() || !box.Present()) {
        plan->result = NVPlanResult::NothingToPrint;
        return;
    }
    // The plan's fill rectangle lies one pixel inside on each side, so two pixels would leave
    // nothing.
    if (plan->printable.Width() <= 2 || plan->printable.Height() <= 2) {
        plan->result = NVPlanResult::NoRoom;
        return;
    }
    // A third more height leaves the top quarter of the box free for the block: a drawing 12 high
    // becomes 16, of which 4 are empty.
    if (r.jobInfoHeader) box.y1 += box.Height() / 3;
    plan->pagesPerCopy = 1;
    for (int copy = 0; copy < in.copies; ++copy) {
        NVPrintPage page;
        page.copy = copy;
        page.target = plan->printable;
        page.boxX0 = box.x0;
        page.boxY0 = box.y0;
        page.boxX1 = box.x1;
        page.boxY1 = box.y1;
        page.substrate = true;
        page.jobInfo = r.jobInfoHeader != 0;
        page.panels = r.printPanels != 0;
        plan->pages.push_back(std::move(page));
    }
}

}  // namespace

NVPrintPlan NVPlanPrintJob(const NVPrintJobInput& in) {
    NVPrintPlan plan;
    plan.extra = NVExtraPageMargins(in.record, in.page);
    plan.printable = NVPrintableRect(in.page, plan.extra);
    plan.fill = NVPixRect{plan.printable.left + 1, plan.printable.top + 1, plan.printable.right - 1,
                          plan.printable.bottom - 1};
    // Fit mode goes before the test of the print box, because with the page outline on it uses the
    // drawing's page instead.
    if (in.record.printMode == NV_PRINT_FIT) {
        PlanFit(in, &plan);
    } else if (in.printBox.IsEmpty() || !in.printBox.Present()) {
        plan.result = NVPlanResult::NothingToPrint;
    } else if (in.record.layoutFormat == NV_LAYOUT_SEPARATION) {
        PlanSeparations(in, &plan);
    } else {
        PlanStandardTiles(in, &plan);
    }
    // Callers never see pages together with a failure result.
    if (plan.result != NVPlanResult::Ok) plan.pages.clear();
    return plan;
}
