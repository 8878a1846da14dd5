/*
 * Works out palette geometry by plain arithmetic, with no state between calls.
 * CalculatePaletteSize gives the window size, AssignHeaderArea divides that window into header
 * parts and the origin of the cells, and ButtonCell places a button from that origin; the three
 * agree only when given the same dimension, flags and margin. ArrangeButtons and
 * AdjustPaletteDimension choose new row and column counts through SmallestCover.
 */
#include "palettes/palettelayout.h"

int SmallestCover(int fixed, int count) {
    if (fixed < 1) fixed = 1;
    if (count < 1) return 1;
    // Division rounded up: 19 buttons in 2 columns need (19 + 1) / 2 = 10 rows.
    return (count + fixed - 1) / fixed;
}

// A palette of 9 rows and 1 column with margin 3 is 30 + 6 + 2 = 38 wide and 278 high, or 290 with
// a header on top. Any one header flag adds the whole strip.
PalSize CalculatePaletteSize(const PalDim& d, unsigned flags, int margin) {
    PalSize s{d.columns * PAL_CELL + 2 * margin + 2, d.rows * PAL_CELL + 2 * margin + 2};
    if (flags & PF_HEADER) {
        if (HeaderOnTop(d)) s.height += PAL_HEADER;
        else s.width += PAL_HEADER;
    }
    return s;
}

PalHeader AssignHeaderArea(const PalDim& d, unsigned flags, int m, PalSize w) {
    PalHeader h;
    if (!(flags & PF_HEADER)) {
        h.areaLeft = h.areaTop = m;
        return h;
    }
    const bool top = HeaderOnTop(d);
    if (flags & PF_CLOSE_BOX) h.closeBox = {m, m, m + PAL_HEADER, m + PAL_HEADER};
    if (flags & PF_SIZE_BOX) {
        if (top) {
            h.sizeBox.top = m;
            // With width 38 and margin 3 the size box spans 21 to 34 and the close box 3 to 15,
            // which leaves 15 to 21 for the move area.
            h.sizeBox.right = w.width - m - 1;
            h.sizeBox.left = h.sizeBox.right - 13;
            h.sizeBox.bottom = m + PAL_HEADER;
        } else {
            h.sizeBox.left = m;
            h.sizeBox.right = m + PAL_HEADER;
            h.sizeBox.bottom = w.height - m - 1;
            h.sizeBox.top = h.sizeBox.bottom - 13;
        }
    }
    if (flags & PF_MOVE_AREA) {
        PalRect& a = h.moveArea;
        if (top) {
            if (flags & PF_CLOSE_BOX) { a.left = h.closeBox.right; a.top = h.closeBox.top; }
            else { a.left = m; a.top = m; }
            if (flags & PF_SIZE_BOX) { a.right = h.sizeBox.left; a.bottom = h.sizeBox.bottom; }
            else { a.right = w.width - m; a.bottom = a.top + PAL_HEADER; }
        } else {
            if (flags & PF_CLOSE_BOX) { a.top = h.closeBox.bottom; a.left = h.closeBox.left; }
            else { a.left = m; a.top = m; }
            if (flags & PF_SIZE_BOX) { a.bottom = h.sizeBox.top; a.right = h.sizeBox.right; }
            else { a.bottom = w.height - m; a.right = a.left + PAL_HEADER; }
        }
    }
    if (top) { h.areaLeft = m; h.areaTop = m + PAL_HEADER; }
    else { h.areaLeft = m + PAL_HEADER; h.areaTop = m; }
    return h;
}

PalRect ButtonCell(const PalHeader& h, const PalDim& d, int index) {
    // Keeps the division and remainder below from dividing by zero.
    const int columns = d.columns < 1 ? 1 : d.columns;
    const int x = h.areaLeft + (index % columns) * PAL_CELL;
    const int y = h.areaTop + (index / columns) * PAL_CELL;
    return {x, y, x + PAL_CELL, y + PAL_CELL};
}

PalDim ArrangeButtons(PalDim d, int n, int mode) {
    const int r0 = d.rows, c0 = d.columns;
    if (r0 < 2 && c0 < 2) return d;
    int h = d.horizontal;
    if (r0 == 1) h = 1;
    if (c0 == 1) h = 0;
    if (mode == -1) {
        d.horizontal = h;
        return d;
    }
    // Repeats until both counts differ from the old ones. Nine buttons in 9 by 1 go to 5 by 2, 3
    // by 3, 2 by 5 and 1 by 9 on successive calls; there the direction turns.
    int r = r0, c = c0;
    do {
        if (h == 1) {
            r += 1;
            c = SmallestCover(r, n);
            if (c == 1) h = 0;
            else if (r * c - n >= r || r * c - n >= c) c = c0;
        } else {
            c += 1;
            r = SmallestCover(c, n);
            // A layout with a whole row or column to spare is refused by putting the old count
            // back, which forces another round.
            if (r == 1) h = 1;
            else if (r * c - n >= r || r * c - n >= c) r = r0;
        }
    } while (r == r0 || c == c0);
    return {r, c, h};
}

bool AdjustPaletteDimension(PalDim& current, PalDim given, int n) {
    // The direction is taken over even when the layout is unchanged; a single row or column
    // overrules it further down.
    current.horizontal = given.horizontal;
    if (given.rows == current.rows && given.columns == current.columns) return false;
    int rows = given.rows < 1 ? 1 : given.rows;
    int columns = given.columns < 1 ? 1 : given.columns;
    // For 19 buttons a request of 5 by 3 becomes 7 by 3; on a tie the columns are recomputed.
    if (rows > columns) rows = SmallestCover(columns, n);
    else columns = SmallestCover(rows, n);
    if (columns == 1) current.horizontal = 0;
    else if (rows == 1) current.horizontal = 1;
    const bool changed = rows != current.rows || columns != current.columns;
    current.rows = rows;
    current.columns = columns;
    return changed;
}

namespace {
// The 1-based cell along one axis; 0 for a point on the grid's origin line, more than `cells` past
// the last cell.
int CellAlong(int v, int cells) {
    int k = 0;
    // Coordinates 2 to 31 give cell 1 and 32 to 61 give cell 2. The count stops at cells + 1, so a
    // far point costs no long loop.
    for (int edge = 1; edge < v && k <= cells; edge += PAL_CELL) ++k;
    return k;
}
}  // namespace

int PointToBtnIndex(int x, int y, int rows, int columns, int count) {
    if (x < 1 || y < 1) return -1;
    const int c = CellAlong(x, columns);
    const int r = CellAlong(y, rows);
    // A point on the origin line itself (c or r 0) lies in no cell.
    if (c < 1 || r < 1 || c > columns || r > rows) return -1;
    const int index = (r - 1) * columns + c - 1;
    return index < 0 || index >= count ? -1 : index;
}

PalSize CalculateMenuWindowSize(int rows, int columns) {
    return {columns * PAL_CELL + 4, rows * PAL_CELL + 4};
}
