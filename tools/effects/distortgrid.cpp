/*
 * Maps between a type's index, its cell and a point in the dialog, with indexes running row by
 * row. NVDistortCellRect and NVDistortHit use the same pitch and starting offset, so they must
 * change together.
 */
#include "tools/effects/distortgrid.h"
#include "engine/editing/effectrecords.h"

int NVDistortFirstColumn(int type) {
    // Type 16 is in column 16 % 9 = 7, so the first column is 7 - 4 = 3.
    int column = type % NV_DISTORT_COLUMNS;
    return column > NV_DISTORT_SHOWN - 1 ? column - (NV_DISTORT_SHOWN - 1) : 0;
}

bool NVDistortCellRect(const NVDistortGrid& grid, int index, int firstColumn, RECT* cell) {
    if (index < 0 || index >= NV_DISTORT_COLUMNS * NV_DISTORT_ROWS) return false;
    const int column = index % NV_DISTORT_COLUMNS, row = index / NV_DISTORT_COLUMNS;
    if (column < firstColumn || column >= firstColumn + NV_DISTORT_SHOWN) return false;
    const int pitch = grid.gap + grid.cell;
    cell->left = grid.frame.left + grid.gap + pitch * (column - firstColumn);
    cell->top = grid.frame.top + grid.gap + pitch * row;
    cell->right = cell->left + grid.cell;
    cell->bottom = cell->top + grid.cell;
    return true;
}

int NVDistortHit(const NVDistortGrid& grid, POINT p, int firstColumn) {
    const int pitch = grid.gap + grid.cell;
    const int x = p.x - (grid.frame.left + grid.gap), y = p.y - (grid.frame.top + grid.gap);
    if (pitch <= 0 || x < 0 || y < 0 || p.x >= grid.frame.right - grid.gap || p.y >= grid.frame.bottom - grid.gap)
        return -1;
    // With gap 4 and cell 32 the pitch is 36; x = 70 leaves 34, which is on a gap.
    if (x % pitch >= grid.cell || y % pitch >= grid.cell) return -1;
    // Only the cells drawn count, however large the frame is.
    const int column = x / pitch, row = y / pitch;
    if (column >= NV_DISTORT_SHOWN || row >= NV_DISTORT_ROWS) return -1;
    const int index = firstColumn + column + NV_DISTORT_COLUMNS * row;
    return index < NV_DISTORT_TYPES ? index : -1;
}
