// Geometry of the colour bars' cell grid: a run of square cells in rows and columns whose first and
// last cells are scroll arrows and whose other cells show a window onto a longer list of entries.
// Cell positions count 0, 1, 2, ... in the cell order; position 0 is the back arrow, position
// visible-1 the forward arrow, and content position p shows entry p + offset. No window is needed
// for any of it.
#pragma once
#include "palettes/palettelayout.h"

// Arrow states and directions.
enum : int {
    GRID_ARROW_DISABLED = 0,
    GRID_ARROW_ENABLED = 1,
    GRID_ARROW_PRESSED = 2,
};
enum : int {
    GRID_LEFT = 0,
    GRID_UP = 1,
    GRID_RIGHT = 2,
    GRID_DOWN = 3,
};

// How a size may change when the grid is resized: 1 the height, 2 the width.
enum : int {
    GRID_SIZE_HEIGHT = 1,
    GRID_SIZE_WIDTH = 2,
};

struct CellGrid {
    // The grid as a creator asks for it: the visible count is kept between the least and the most
    // visible cells (at least 3), a single row or column takes the visible count, and the visible
    // count is the rows times the columns otherwise.
    static CellGrid Make(int cellCount, int visible, int startLeft, int startTop, int rowsFirst, int rows,
                         int columns, int cellWidth, int cellHeight, int leastVisible, int mostVisible);

    int leastVisible = 3, mostVisible = 3, visible = 3;
    int cellCount = 2;  // entries + the two arrow cells
    int cellWidth = 18, cellHeight = 18;
    int rows = 3, columns = 1;
    int startLeft = 1, startTop = 1, rowsFirst = 1;
    int offset = -1;  // content position p shows entry p + offset
    int backState = GRID_ARROW_ENABLED, forwardState = GRID_ARROW_ENABLED;

    int Entries() const { return cellCount - 2; }
    int Width() const { return cellWidth * columns; }
    int Height() const { return cellHeight * rows; }

    // 0 to 7: start-left, start-top and rows-first as in (left ? 0 : 4) + (top ? 0 : 2) + (rows ? 0 : 1).
    int Order() const;
    int BackDirection() const;
    int ForwardDirection() const;

    bool IsArrow(int position) const { return position == 0 || position == visible - 1; }
    // The entry a content position shows; -1 for an arrow, an empty cell or a position outside.
    int EntryAt(int position) const;

    // The cell of a position (false outside 0 to visible-1).
    bool CellRect(int position, PalRect& r) const;
    // The position under a point; -1 when none (r untouched then).
    int HitTest(int x, int y, PalRect* r = nullptr) const;
    // The cell before (direction 0) or after (1) a position; false at either end.
    bool NextVisibleCellRect(int position, int direction, PalRect& r) const;
    // The half of a cell nearer the start of the cell order, or nearer its end.
    PalRect HalfCellRect(bool nearStart, const PalRect& cell) const;

    // Smallest and largest window size for resizing of a window w by h; false for an unknown type.
    bool MinMaxSize(int type, int w, int h, PalSize& min, PalSize& max) const;
    // A size snapped to whole cells: type 0 keeps both, 1 snaps the height, 2 the width, 3 both.
    PalSize ClosestGridSize(int w, int h, int type) const;
    // Rows and columns for a size (truncated, at least 1), with the same types.
    void ClosestGridDimension(int w, int h, int type, int& newRows, int& newColumns) const;
    // New rows and columns: the visible count follows, the offset is brought into range.
    void SetDimension(int newRows, int newColumns);

    // One cell back (direction 0) or forward (1), when that arrow is enabled; the arrow shows pressed.
    void ScrollOneCell(int direction);
    // Keeps the last entry from scrolling above the last content cell and the start at entry 0.
    void AdjustFirstCell();
    // Each arrow enabled when there is something to scroll to that way.
    void CheckArrowStatus();
    // After the button is released: a pressed arrow shows as its scroll state says.
    void ReleaseArrows();
};

// The name tag's text is cut to this many characters.
enum : int { NAMETAG_MAX_TEXT = 127 };

// Where a name tag of w by h anchored at (x, y) goes on a screen w wide: above the anchor, at
// least 5 pixels inside the right edge, and at y 5 when there is no room above.
void NameTagOrigin(int& x, int& y, int width, int height, int screenWidth);
