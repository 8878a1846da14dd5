// The grid of the distort dialog's small pictures: three rows of nine types, five columns of it shown
// from a first column, each cell `cell` pixels square with `gap` pixels around it.
#pragma once
#include <windows.h>

enum : int { NV_DISTORT_COLUMNS = 9, NV_DISTORT_ROWS = 3, NV_DISTORT_SHOWN = 5 };

struct NVDistortGrid {
    RECT frame{};
    int gap = 4, cell = 32;
};

// The first column shown for a type: the type's own column is the last one shown when it lies further
// right than the fifth.
int NVDistortFirstColumn(int type);
// The cell of type index i (0 to 26; 26 is the grid's empty cell) with the columns shown from firstColumn;
// false when its column is not shown.
bool NVDistortCellRect(const NVDistortGrid& grid, int index, int firstColumn, RECT* cell);
// The type under a point, -1 when it lies outside the cells shown, on a gap, or on the empty cell.
int NVDistortHit(const NVDistortGrid& grid, POINT p, int firstColumn);
