// Geometry of the tool palettes and their fly-outs: cell grid, header strip, window size, the
// size-box re-arrangement and the hit test of a fly-out. No window is needed for any of it.
#pragma once

enum : int {
    PAL_CELL = 30,         // a button cell is 30 by 30 pixels
    PAL_HEADER = 12,       // the header strip along the top or down the left side
    PAL_MAX_BUTTONS = 19,  // a palette or fly-out holds at most this many buttons
};

// Palette flags (16-bit).
enum : unsigned short {
    PF_MOVE_AREA = 0x0001,
    PF_CLOSE_BOX = 0x0002,
    PF_SIZE_BOX = 0x0004,
    PF_HEADER = PF_MOVE_AREA | PF_CLOSE_BOX | PF_SIZE_BOX,
    PF_CHILD_PALETTE = 0x0100,   // a tear-off palette: reports to its owner button
    PF_STARTS_VISIBLE = 0x8000,  // (tear-off palettes) created visible
};

struct PalRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Left and top edges inside, right and bottom outside.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// rows, columns and the direction of the next re-arrangement (1 adds rows, 0 adds columns).
struct PalDim {
    int rows = 1, columns = 1, horizontal = 0;
};

struct PalSize {
    int width = 0, height = 0;
};

// Where the header parts and the first cell lie, in client coordinates.
struct PalHeader {
    PalRect moveArea, sizeBox, closeBox;  // empty when the flag is not set
    int areaLeft = 0, areaTop = 0;        // top left corner of the first cell
};

// The header runs along the top when rows are at least the columns, else down the left side.
inline bool HeaderOnTop(const PalDim& d) { return d.rows >= d.columns; }

// The smallest n >= 1 with fixed * n >= count.
int SmallestCover(int fixed, int count);

PalSize CalculatePaletteSize(const PalDim& d, unsigned flags, int margin);
PalHeader AssignHeaderArea(const PalDim& d, unsigned flags, int margin, PalSize window);
// Cell of button `index`: row by row from the top, left to right within a row.
PalRect ButtonCell(const PalHeader& h, const PalDim& d, int index);

// The size box: the next layout without an empty row or column (mode 1), or only settling the
// direction flag (mode -1). One row or one column reverses the direction.
PalDim ArrangeButtons(PalDim d, int count, int mode);
// Fits a requested layout to the button count: the larger of rows and columns is recomputed.
// True when rows or columns differ from `current`, which receives the result.
bool AdjustPaletteDimension(PalDim& current, PalDim given, int count);

// Fly-outs: the entry under a client point of a grid whose first cell starts at (1, 1); -1 for none.
int PointToBtnIndex(int x, int y, int rows, int columns, int count);
PalSize CalculateMenuWindowSize(int rows, int columns);
