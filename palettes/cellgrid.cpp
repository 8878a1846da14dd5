/*
 * Does the arithmetic for a scrolling grid of equal cells, with no drawing or window calls.
 * Positions count from 0 along the lines; the first and last belong to the back and forward
 * arrows, and those between show list entries shifted by offset. An offset of -1 is the start of
 * the list, where position 1 shows entry 0. Make sets up a consistent grid, CellRect and HitTest
 * turn positions into rectangles and back, and SetDimension and ScrollOneCell move the shown part
 * and set the arrow states to match.
 */
#include "palettes/cellgrid.h"
#include <algorithm>

namespace {
// Division rounded up for counts of zero or more: 7 cells in lines of 3 need 3 lines. A divisor of
// zero or less gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// A length rounded up to whole cells; nothing at all still takes one cell.
int SnapUp(int length, int cell) {
    if (cell <= 0) return length;
    // With cells of 20, a length of 45 becomes 3 cells or 60, and a length of 0 becomes 20.
    int n = length <= 0 ? 1 : CeilDiv(length, cell);
    return n * cell;
}
}  // namespace

CellGrid CellGrid::Make(int cellCount, int visible, int startLeft, int startTop, int rowsFirst, int rows,
                        int columns, int cellWidth, int cellHeight, int leastVisible, int mostVisible) {
    CellGrid g;
    // The order matters: at least 3 leaves room for two arrows and one entry, and the upper limit
    // is raised to the lower one because std::clamp needs them in order.
    g.leastVisible = std::max(leastVisible, 3);
    g.mostVisible = std::max(mostVisible, g.leastVisible);
    g.visible = std::clamp(visible, g.leastVisible, g.mostVisible);
    g.rows = std::max(rows, 1);
    g.columns = std::max(columns, 1);
    // In a single row or column the visible count sets the length and the length passed in is
    // dropped: 1 row, 9 columns and 5 visible make 5 columns.
    if (g.rows == 1) g.columns = g.visible;
    else if (g.columns == 1) g.rows = g.visible;
    // A grid of several rows and columns holds exactly its cells: a visible count beyond them
    // would leave the forward arrow out of the grid.
    else g.visible = g.rows * g.columns;
    g.cellCount = std::max(cellCount, 2);
    g.cellWidth = std::max(cellWidth, 1);
    g.cellHeight = std::max(cellHeight, 1);
    g.startLeft = startLeft ? 1 : 0;
    g.startTop = startTop ? 1 : 0;
    g.rowsFirst = rowsFirst ? 1 : 0;
    return g;
}

// Packs the three layout flags into 0 to 7 for HalfCellRect. Odd values run along columns; 5, for
// example, starts at the top right and runs down.
int CellGrid::Order() const { return (startLeft ? 0 : 4) + (startTop ? 0 : 2) + (rowsFirst ? 0 : 1); }

int CellGrid::BackDirection() const {
    if (rowsFirst) return startLeft ? GRID_LEFT : GRID_RIGHT;
    return startTop ? GRID_UP : GRID_DOWN;
}

int CellGrid::ForwardDirection() const {
    if (rowsFirst) return startLeft ? GRID_RIGHT : GRID_LEFT;
    return startTop ? GRID_DOWN : GRID_UP;
}

int CellGrid::EntryAt(int position) const {
    // The arrow positions show no entry, so both ends give -1.
    if (position <= 0 || position >= visible - 1) return -1;
    int e = position + offset;
    return e >= 0 && e < Entries() ? e : -1;
}

bool CellGrid::CellRect(int position, PalRect& r) const {
    if (position < 0 || position >= visible || position >= rows * columns) return false;
    // Lines are rows (rows first) or columns; the position walks along a line, then to the next.
    const int perLine = rowsFirst ? columns : rows;
    const int line = position / perLine, along = position % perLine;
    int column, row;
    if (rowsFirst) {
        row = line;
        column = along;
    } else {
        column = line;
        row = along;
    }
    // The walk is worked out from the top left and then mirrored. With 2 rows, 4 columns, rows
    // first and a start at the right, position 5 is row 1, column 1, which becomes column 2; cells
    // of 20 by 20 give {40,20,60,40}.
    if (!startLeft) column = columns - 1 - column;
    if (!startTop) row = rows - 1 - row;
    r = {column * cellWidth, row * cellHeight, (column + 1) * cellWidth, (row + 1) * cellHeight};
    return true;
}

// Returns a position, arrows included; EntryAt turns it into a list entry. The rectangle is
// written only on a hit.
int CellGrid::HitTest(int x, int y, PalRect* out) const {
    for (int p = 0; p < visible; ++p) {
        PalRect r;
        if (CellRect(p, r) && r.Contains(x, y)) {
            if (out) *out = r;
            return p;
        }
    }
    return -1;
}

bool CellGrid::NextVisibleCellRect(int position, int direction, PalRect& r) const {
    // Direction 0 is the cell before, anything else the cell after. There is no wrapping at the
    // ends.
    int next = direction == 0 ? position - 1 : position + 1;
    if (position < 0 || position >= visible || next < 0 || next >= visible) return false;
    return CellRect(next, r);
}

PalRect CellGrid::HalfCellRect(bool nearStart, const PalRect& cell) const {
    // The near half faces the previous position in walking order. Halves round down, so in a cell
    // 21 wide they cover 0 to 9 and 11 to 20, and pixel 10 is in neither.
    const int hw = (cell.right - cell.left) / 2, hh = (cell.bottom - cell.top) / 2;
    PalRect r = cell;
    const PalRect upper{cell.left, cell.top, cell.right, cell.top + hh};
    const PalRect lower{cell.left, cell.bottom - hh, cell.right, cell.bottom};
    const PalRect left{cell.left, cell.top, cell.left + hw, cell.bottom};
    const PalRect right{cell.right - hw, cell.top, cell.right, cell.bottom};
    switch (Order()) {
    case 1: case 5: r = nearStart ? upper : lower; break;  // top to bottom within columns
    case 3: case 7: r = nearStart ? lower : upper; break;  // bottom to top
    case 4: case 6: r = nearStart ? right : left; break;   // right to left within rows
    default: r = nearStart ? left : right; break;          // left to right
    }
    return r;
}

bool CellGrid::MinMaxSize(int type, int w, int h, PalSize& min, PalSize& max) const {
    // Growing past the number of cells would gain nothing, so the list limits the largest size
    // too. With 2 columns, 3 to 10 cells allow heights of 2 to 5 rows.
    const int most = std::min(mostVisible, cellCount);
    if (type == GRID_SIZE_HEIGHT) {
        min = {w, CeilDiv(leastVisible, columns) * cellHeight};
        max = {w, CeilDiv(most, columns) * cellHeight};
        return true;
    }
    if (type == GRID_SIZE_WIDTH) {
        min = {CeilDiv(leastVisible, rows) * cellWidth, h};
        max = {CeilDiv(most, rows) * cellWidth, h};
        return true;
    }
    return false;
}

PalSize CellGrid::ClosestGridSize(int w, int h, int type) const {
    // In type, 1 frees the height, 2 the width and 3 both; a side that is not free keeps its
    // present size.
    const bool snapWidth = type == 2 || type == 3, snapHeight = type == 1 || type == 3;
    return {snapWidth ? SnapUp(w, cellWidth) : cellWidth * columns,
            snapHeight ? SnapUp(h, cellHeight) : cellHeight * rows};
}

void CellGrid::ClosestGridDimension(int w, int h, int type, int& newRows, int& newColumns) const {
    newRows = rows;
    newColumns = columns;
    // This rounds down while ClosestGridSize rounds up: with cells of 20, a width of 45 gives 2
    // columns here but 60 there. A size already snapped to whole cells gives the same count in
    // both.
    if (type == 1 || type == 3) newRows = std::max(h / cellHeight, 1);
    if (type == 2 || type == 3) newColumns = std::max(w / cellWidth, 1);
}

void CellGrid::SetDimension(int newRows, int newColumns) {
    rows = std::max(newRows, 1);
    columns = std::max(newColumns, 1);
    visible = rows * columns;
    // The offset has to be corrected first, because the arrow states are worked out from it.
    AdjustFirstCell();
    CheckArrowStatus();
}

// Moves the list by one entry, back for direction 0 and forward otherwise. The arrow used stays
// pressed until ReleaseArrows, and the opposite one is enabled because there is now something to
// go back to.
void CellGrid::ScrollOneCell(int direction) {
    const int entries = Entries();
    if (direction == 0) {
        if (backState == GRID_ARROW_DISABLED) return;
        backState = GRID_ARROW_PRESSED;
        if (offset < 0) {
            backState = GRID_ARROW_DISABLED;
        } else {
            --offset;
            forwardState = GRID_ARROW_ENABLED;
        }
    } else {
        if (forwardState == GRID_ARROW_DISABLED) return;
        forwardState = GRID_ARROW_PRESSED;
        // visible + offset - 2 is the last entry shown, the one just before the forward arrow.
        if (visible + offset - 2 < entries - 1) {
            ++offset;
            backState = GRID_ARROW_ENABLED;
        } else {
            forwardState = GRID_ARROW_DISABLED;
        }
    }
}

void CellGrid::AdjustFirstCell() {
    // After the grid has grown, this pulls the end of the list back to the last entry position.
    // With 12 cells, 10 of them entries, going from 5 to 8 visible at offset 6 gives offset 3, and
    // position 6 shows entry 9. A list shorter than the grid falls back to -1.
    if (visible + offset - 2 >= Entries() - 1) offset = cellCount - visible - 1;
    if (offset < 0) offset = -1;
}

void CellGrid::CheckArrowStatus() {
    backState = offset >= 0 ? GRID_ARROW_ENABLED : GRID_ARROW_DISABLED;
    // With 12 cells and 5 visible, offset 5 still allows a step forward and offset 6 does not.
    forwardState = visible + offset < cellCount - 1 ? GRID_ARROW_ENABLED : GRID_ARROW_DISABLED;
}

// A pressed arrow that scrolled to the end of the list shows disabled at once, not at the next press.
void CellGrid::ReleaseArrows() { CheckArrowStatus(); }

// Keeps the tag 5 pixels from the right screen edge and puts it above y if there is room. On a
// screen 1024 wide, a tag of 100 at x 950 moves to 919. With height 16, y 40 becomes 24, while y
// 20 would leave only 4 pixels and becomes 5.
void NameTagOrigin(int& x, int& y, int width, int height, int screenWidth) {
    if (x + width > screenWidth - 5) x = screenWidth - width - 5;
    if (y - height > 4) y -= height;
    else y = 5;
}
