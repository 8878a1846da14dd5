// The estimate sheet: its rows, which cells the user may edit, the pricing rule and the totals.
#ifndef NV_ESTIMATE_ESTSHEET_H
#define NV_ESTIMATE_ESTSHEET_H

#include <cstddef>
#include <cstdint>

#include "estimate/estmoney.h"
#include "estimate/estrowlist.h"

enum : int {
  EST_ROW_EMPTY = -1,
  EST_ROW_COLOUR_AREAS = 0,   // priced from group 0; colours assigned to the row
  EST_ROW_PAGE_AREA = 1,      // priced from group 1
  EST_ROW_ITEM = 2,           // priced from group 2; quantity typed
  EST_ROW_ITEM_GROUP3 = 3,    // picked from group 3; quantity typed
  EST_ROW_CUT_LENGTH = 4,     // built-in prices from here to 9, lettering apart
  EST_ROW_TYPEFACES = 5,
  EST_ROW_LETTERS = 6,
  EST_ROW_COLOURS = 7,
  EST_ROW_LETTERING = 8,      // lettering prices for the style and height
  EST_ROW_COLOURED_AREA = 9,
  EST_ROW_CUSTOM = 10,        // everything typed
  EST_ROW_TYPES = 11,         // types 0 to 10
};

// Bits of editFlags: the value was typed by the user.
enum : int16_t {
  EST_TYPED_QUANTITY = 1,
  EST_TYPED_UNIT_COST = 2,
  EST_TYPED_MARKUP = 4,
  EST_TYPED_SURCHARGE = 8,
};

// Grid columns.
enum : int {
  EST_COL_NUMBER = 0,
  EST_COL_NAME,
  EST_COL_DESCRIPTION,
  EST_COL_QUANTITY,
  EST_COL_UNIT_COST,
  EST_COL_MARKUP,
  EST_COL_PRICE,
  EST_COL_UNIT,
  EST_COL_SURCHARGE,
  EST_COLUMNS,
};

enum : int {
  EST_ROW_NAME_SIZE = 40,
  EST_ROW_UNIT_SIZE = 20,
  EST_ROW_HEAD_SIZE = 160,  // type to editFlags, as the stored sheet keeps them
};

struct tagEstimateRecTyp {
  int16_t type;
  char name[EST_ROW_NAME_SIZE];
  char description[EST_ROW_NAME_SIZE];
  double quantity;
  double unitCost;
  double markup;         // percent
  double minimum;
  double price;
  double surchargeRate;  // percent
  char unit[EST_ROW_UNIT_SIZE];
  int32_t minApplied;    // the last pricing raised the price to the minimum
  int32_t fromDatabase;  // unit cost, markup, minimum and surcharge rate came from the database
  int16_t editFlags;
  // Lettering rows only.
  int16_t fontId;
  int16_t styleId;
  double textHeight;     // inches
  int16_t letterCount;
};

// One colour of the drawing that has area.
struct EstColorEntry {
  int16_t row;     // position of the colour-area row it is assigned to, -1 when none
  int32_t color;   // COLORREF
  char name[16];
  double area;     // square inches
};

// One font, style and height found among the drawing's letters.
struct EstTextEntry {
  int16_t fontId;
  int16_t styleId;
  double height;   // inches
  int16_t count;
};

// 1 where the user may edit a cell: row = row type 0 to 10, column = grid column.
extern const unsigned char editableCells[EST_ROW_TYPES][EST_COLUMNS];

// The lowest editable column, -1 when there is none (the empty row has none).
int FirstEditableColumn(int rowType);
// The lowest editable column after `column`; `column` itself when there is none.
int NextEditableColumn(int rowType, int column);
// The highest editable column before `column`; `column` itself when there is none.
int PrevEditableColumn(int rowType, int column);

// A stored row type outside -1 to 10 is a custom row.
int16_t NormaliseEstRowType(int type);

// Copies every field; the row list's copy callback.
void CopyEstimateRow(tagEstimateRecTyp* dest, const tagEstimateRecTyp* src);

// An empty row (type -1, named by its resource string).
void InitEmptyEstimateRow(tagEstimateRecTyp* row);

// The rows of a sheet: 10 cells at first, 5 more at a time.
class EstimateRowList : public GenDLinkedList<tagEstimateRecTyp> {
 public:
  EstimateRowList() : GenDLinkedList(10, 5, CopyEstimateRow, nullptr) {}
};

// To whole cents, half away from zero; values too large to have cents are left as they are.
double RoundToCents(double value);

// The pricing rule: (1 + markup %) x quantity x unit cost in cents, raised to the minimum (and
// minApplied set) when below it; 0 without a quantity.
void PriceEstimateRow(tagEstimateRecTyp* row);

struct EstimateTotals {
  double subtotal;          // S: the rows' prices
  double surchargeSum;      // T: the rows' surcharges, when applied
  double discountedAmount;  // D = S x signs x discount factor
  double surchargeTotal;    // U = T x signs x discount factor
  double total;             // D + U, never below 0
};

EstimateTotals ComputeEstimateTotals(const GenDLinkedList<tagEstimateRecTyp>& rows, double signCount,
                                     double discount, int applySurcharge);
EstimateTotals ComputeEstimateTotals(const GenDLinkedList<tagEstimateRecTyp>& rows,
                                     const AccountInfoRecord& record);

// The number that built-in price lookups are given for a measured row type; -1 for the others.
int BuiltInPriceNumber(int rowType);

// Looks the row's prices up again: by type and item name in groups 0 to 2, the built-in prices of
// measured rows, the lettering prices of lettering rows. Types 3 and 10 and the empty row keep
// their values. fromDatabase tells whether the lookup found the entry; 1 when it did.
int LookUpEstimateRowPrices(tagEstimateRecTyp* row);

// What the drawing measured, in inches and square inches.
struct EstDrawingFigures {
  double pageArea;
  double cutLength;
  int typefaces;
  int letters;
  int colourCount;
  double colouredArea;
  const EstColorEntry* colours;  // the colour list; colours[i].row names the row it is assigned to
  int colourEntries;
};

// The quantity of the row at `position` from the drawing, in the row's unit; typed quantities
// (types 2, 3 and 10) come back as they are.
double MeasuredEstimateQuantity(const tagEstimateRecTyp& row, int position, const EstDrawingFigures& figures);

// The text of one grid cell, after the current money settings. `position` is the row's place.
void FormatEstimateCell(const tagEstimateRecTyp& row, int position, int column, char* buf, size_t size);
// Whether a cell shows a typed value (drawn in italics).
bool EstimateCellTyped(const tagEstimateRecTyp& row, int column);

// The 160-byte row head of the stored sheet, little-endian. Unpacking terminates the strings and
// reads a type outside -1 to 10 as 10; it leaves the lettering fields alone.
void PackEstimateRowHead(const tagEstimateRecTyp& row, unsigned char* head);
void UnpackEstimateRowHead(const unsigned char* head, tagEstimateRecTyp* row);

#endif
