// The estimate sheet while it is open: its rows, the drawing's figures and colour list, the sheet
// values, the current row, and everything the user does to them (row commands, typed cells,
// assigned colours, lettering rows, reset). The sheet dialog draws this and passes the user's
// actions on; the dialogs it needs (price pickers, the custom row's name) come in as callbacks.
//
// Also the two ways a sheet leaves the dialog: the block kept in the drawing (EstimateSheetBlock,
// version 3) and the named form of the forms file.
#ifndef NV_ESTIMATE_ESTSHEETMODEL_H
#define NV_ESTIMATE_ESTSHEETMODEL_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "estimate/estdatabase.h"
#include "estimate/estmeasure.h"
#include "estimate/estsheet.h"

// The row popup's commands.
enum : int {
  EST_CMD_DATABASE_ROW = 1500,  // 1500 to 1503: a row of type id - 1500 priced from that group
  EST_CMD_MEASURED_ROW = 1504,  // 1504 to 1507 and 1509: a measured row of type id - 1500
  EST_CMD_LETTERING = 1508,
  EST_CMD_CUSTOM = 1520,
  EST_CMD_INSERT = 1521,
  EST_CMD_INSERT_BELOW = 1522,
  EST_CMD_DELETE = 1523,
  EST_CMD_RESET = 1524,
};

// Modes of AdjustColorList: what happened to the rows.
enum : int {
  EST_COLOURS_ROW_DELETED = 0,
  EST_COLOURS_ROW_INSERTED = 1,
  EST_COLOURS_ROW_INSERTED_BELOW = 2,
  EST_COLOURS_ROW_REPLACED = -1,
  EST_COLOURS_CLEARED = -128,
};

enum : int {
  EST_VISIBLE_ROWS = 7,
  EST_STYLE_SIZE = 64,  // the lettering style, terminating zero included
  EST_BLOCK_HEADER = 76,
  EST_BLOCK_VERSION = 3,
};

// The largest number the sheet takes from the user (its cells and sums show no more).
constexpr double EST_MOST_TYPED = 1e9;

// One row of a named form. Texts keep the form's widths.
struct EstFormRow {
  int16_t type = EST_ROW_EMPTY;
  char name[32] = "";
  char description[64] = "";
  double quantity = 0, unitCost = 0, markup = 0, price = 0;
  char unit[32] = "";
  double surchargeRate = 0;
  std::vector<std::string> colourNames;  // the colours assigned to the row (written, never read back)
  bool unitCostTyped = false, markupTyped = false, surchargeTyped = false;
};

// A named form: a sheet as the forms file keeps it.
struct EstFormSheet {
  double subtotal = 0;
  int16_t signCount = 1;
  double discount = 0;
  int32_t applySurcharge = 0;
  double surchargeTotal = 0;
  double total = 0;
  char note1[256] = "";
  char note2[256] = "";
  int16_t spare = 0;
  std::vector<EstFormRow> rows;
};

class EstSheetModel {
 public:
  // The price pickers: 1 when the user chose. Group 4 gives a lettering style and no item.
  std::function<int(int group, char* typeName, TEstItemInfo* item)> pickItem;
  // The custom row's name, shown with the current text: 1 when the user gave one.
  std::function<int(char* name, int size)> askCustomName;
  // The face and style names of a font (buffers of 64 bytes).
  std::function<void(int16_t fontId, int16_t styleId, char* face, char* style)> fontNames;
  // The display name of the drawing unit, for area rows whose price item names none.
  std::function<void(char* buf, int size)> drawingUnitName;

  EstimateRowList rows;
  EstMeasurements figures;
  char letteringStyle[EST_STYLE_SIZE] = "";
  // The sheet values.
  double jobSurchargeRate = 0, signCount = 1, discount = 0;
  int32_t applySurcharge = 0;
  int current = 0;       // position of the current row
  int firstVisible = 0;  // position of the first row shown

  int Count() const { return rows.Count(); }
  tagEstimateRecTyp* Row(int position) { return position >= 0 ? rows[position] : nullptr; }
  tagEstimateRecTyp* CurrentRow() { return Row(current); }
  bool OnlyEmptyRow();

  // An empty row at the position; null when it cannot be inserted.
  tagEstimateRecTyp* AddNewRow(int position);
  // One empty row, current, when the sheet has none.
  void EnsureRow();
  void AdjustColorList(int mode);
  // Toggles a colour's assignment to the current colour-area row; false when the current row is
  // no colour-area row (nothing changes).
  bool ChangeColorList(int entry);

  // A row command of the popup. In append mode a new row is added at the end for it; otherwise it
  // acts on the current row. False when nothing changed (a cancelled picker, no memory).
  bool RowCommand(int id, bool appendMode);
  // Generates the lettering rows from the letter table (see the sheet's lettering rows). 1 done,
  // 0 cancelled or failed.
  int UpdateTextRows(bool force, bool atCurrent);
  // Clears the sheet to one empty row; the sheet values come back from the arguments.
  void Reset(double jobSurcharge, double signs, double discountPercent);

  // A typed cell of the current row (columns of the grid): 1 when a number of the row changed, -1
  // when the number was refused (too large to be shown), else 0.
  int UpdateValue(int column, const char* text);
  // The text the cell editor shows for a column of the current row.
  std::string EditorText(int column);

  // Prices every row again.
  void Reprice();
  EstimateTotals Totals() const;

  // Measures the colour areas again from the other source and gives colour-area and coloured-area
  // rows their colours and quantities back.
  void SwitchAreaSource(const std::vector<EstColorEntry>& newColours, double newColouredArea);

  // The block kept in the drawing; empty when the sheet is only its empty row.
  std::vector<unsigned char> StoreBlock() const;
  // Rebuilds the rows from a kept block, measuring the drawing's figures again. 1 when the sheet
  // has rows; 0 when nothing was restored (the block is of another version or damaged: *discard
  // is then set so that the caller drops it).
  int RestoreBlock(const unsigned char* block, size_t size, bool* discard);

  // The sheet as a named form.
  EstFormSheet ToForm() const;
  // The sheet rebuilt from a named form: prices from the database again, quantities measured again.
  void FromForm(const EstFormSheet& form);

 private:
  tagEstimateRecTyp* Target(bool appendMode);
  void AppendDone();
  void ShiftColours(int fromRow, int by);
  void RemoveLetteringRows(int* firstRemoved);
  void Remeasure(tagEstimateRecTyp* row, int position);
  double AssignedArea(int position, const char* unit) const;
};

// The size of the kept block of a sheet: 76, 160 per row, 2 + 4 per colour for colour-area rows,
// 14 per lettering row.
size_t EstSheetBlockSize(const EstSheetModel& sheet);

#endif
