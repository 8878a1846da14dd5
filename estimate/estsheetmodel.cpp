/*
 * Holds an estimate sheet being edited and carries out its commands, typed values, storage in the
 * drawing and exchange with named forms. The rows, the current position and the colour list are
 * shared state: a colour names its row by position, so each insertion or removal of a row has to
 * move those numbers as well. New or changed rows get their prices looked up where needed, then
 * their quantity, and are priced last. Lettering rows are not edited into shape one by one but
 * removed and rebuilt from the drawing's letter table by UpdateTextRows. StoreBlock and
 * RestoreBlock have to agree on the byte layout, as does EstSheetBlockSize.
 */
#include "estimate/estsheetmodel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "estimate/estengine.h"
#include "estimate/estlookup.h"
#include "estimate/estmoney.h"
#include "estimate/esttext.h"

namespace {

// Taking areas away again leaves tiny floating-point remains; a quantity below this counts as
// zero, so the row is not charged its minimum for them.
constexpr double kTolerance = 1e-8;

enum : int {
  IDS_EST_MEASURED_NAMES = 22040,  // names of row types 4 to 9
  IDS_EST_MEASURED_TEXTS = 22110,  // descriptions of row types 4 to 7
};

// The vector must already reach past the value, because this does not enlarge it.
template <class V>
void Put(std::vector<unsigned char>& b, size_t at, V v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}
template <class V>
V Get(const unsigned char* b, size_t at) {
  V v;
  std::memcpy(&v, b + at, sizeof v);
  return v;
}

// Typed numbers are kept to three decimals; values too large to have them stay as they are.
double RoundTo3(double v) {
  // 1.23456 becomes 1234.56, then 1235, and returns as 1.235.
  double scaled = std::fabs(v) * 1000.0;
  // The negated test also lets NaN through unchanged, ahead of the integer cast.
  if (!(scaled < 4503599627370496.0)) return v;
  double r = static_cast<double>(static_cast<int64_t>(scaled + 0.5)) * 0.001;
  return v < 0 ? -r : r;
}

// Quantities measured from the drawing pass through single precision, as the kept sheet has always
// shown them.
double Single(long double v) { return static_cast<double>(static_cast<float>(v)); }

void MeasuredName(int type, char* name, size_t size) {
  char text[51];
  // The strings are numbered in the order of the row types: type 4 reads 22040 and type 9 reads
  // 22045.
  EstLoadString(IDS_EST_MEASURED_NAMES + type - EST_ROW_CUT_LENGTH, text, sizeof text);
  EstCopyText(name, text, size);
}

}  // namespace

bool EstSheetModel::OnlyEmptyRow() {
  // The count is tested first so that Row(0) is only asked for when there is a row.
  return Count() == 0 || (Count() == 1 && Row(0)->type == EST_ROW_EMPTY);
}

tagEstimateRecTyp* EstSheetModel::AddNewRow(int position) {
  tagEstimateRecTyp row;
  InitEmptyEstimateRow(&row);
  return rows.InsertAsIth(position, &row);
}

// Keeps at least one row in the sheet, so that the current position has something to name.
void EstSheetModel::EnsureRow() {
  if (Count() > 0) return;
  current = 0;
  firstVisible = 0;
  AddNewRow(0);
}

// Works relative to the current position, so that must name the affected row at the time of the
// call. With current 2 and colours on rows 1, 2 and 3, deletion gives 1, -1 and 2, while insertion
// gives 1, 3 and 4.
void EstSheetModel::AdjustColorList(int mode) {
  for (EstColorEntry& c : figures.colours) {
    switch (mode) {
      case EST_COLOURS_ROW_DELETED:
        if (c.row == current) c.row = -1;
        else if (c.row > current) --c.row;
        break;
      case EST_COLOURS_ROW_INSERTED:
      case EST_COLOURS_ROW_INSERTED_BELOW:
        if (c.row >= current) ++c.row;
        break;
      case EST_COLOURS_ROW_REPLACED:
        // The row stays in its place with new contents, so its colours are freed and the colours
        // of later rows do not move.
        if (c.row == current) c.row = -1;
        break;
      case EST_COLOURS_CLEARED: c.row = -1; break;
      default: break;
    }
  }
}

// Does the same as the insertion modes above, but for a given position instead of the current row.
// Unassigned colours keep their -1 as long as fromRow is not negative.
void EstSheetModel::ShiftColours(int fromRow, int by) {
  for (EstColorEntry& c : figures.colours)
    if (c.row >= fromRow) c.row = static_cast<int16_t>(c.row + by);
}

// Switches one colour on or off for the current row. A colour belongs to one row at most, so it is
// first taken from its owner, whose quantity and price are corrected too. Areas are added to and
// taken from the existing quantity, not summed afresh: a typed 5 plus an area of 2 gives 7.
bool EstSheetModel::ChangeColorList(int entry) {
  tagEstimateRecTyp* row = CurrentRow();
  if (!row || row->type != EST_ROW_COLOUR_AREAS || entry < 0 || entry >= figures.ColourCount()) return false;
  EstColorEntry& c = figures.colours[entry];
  if (c.row >= 0) {
    const int owner = c.row;
    c.row = -1;
    if (tagEstimateRecTyp* r = Row(owner)) {
      r->quantity -= static_cast<double>(UnitConvert(r->unit, c.area, 1, 0));
      if (r->quantity < kTolerance) r->quantity = 0;
      PriceEstimateRow(r);
    }
    // The colour belonged to this very row, so the call only takes it away.
    if (owner == current) return true;
  }
  c.row = static_cast<int16_t>(current);
  row->quantity += static_cast<double>(UnitConvert(row->unit, c.area, 1, 0));
  PriceEstimateRow(row);
  return true;
}

// Supplies the row that a command will fill: a new one at the end, which becomes current, or the
// current one. It alters the sheet, so RowCommand calls it only after the user has confirmed a
// choice.
tagEstimateRecTyp* EstSheetModel::Target(bool appendMode) {
  if (appendMode) {
    tagEstimateRecTyp* row = AddNewRow(Count());
    if (!row) return nullptr;
    current = Count() - 1;
    return row;
  }
  tagEstimateRecTyp* row = CurrentRow();
  // The colours must be freed while the old type is still in the row, because the caller
  // overwrites it next.
  if (row && row->type == EST_ROW_COLOUR_AREAS) AdjustColorList(EST_COLOURS_ROW_REPLACED);
  return row;
}

void EstSheetModel::AppendDone() {
  // Scrolls just far enough for the current row to be the last visible one: with ten visible rows
  // and current 12, the first visible becomes 3.
  if (current >= firstVisible + EST_VISIBLE_ROWS) firstVisible = current - EST_VISIBLE_ROWS + 1;
}

// A false result means that no row was changed, for example after a cancelled dialog. The insert
// and delete commands ignore appendMode.
bool EstSheetModel::RowCommand(int id, bool appendMode) {
  if (id >= EST_CMD_DATABASE_ROW && id <= EST_CMD_DATABASE_ROW + 3) {
    // The commands follow the order of the row types, so the distance from the first one is the
    // type itself, 0 to 3.
    const int type = id - EST_CMD_DATABASE_ROW;
    char typeName[EST_NAME_SIZE] = "";
    TEstItemInfo item{};
    if (!pickItem || !pickItem(type, typeName, &item)) return false;
    tagEstimateRecTyp* row = Target(appendMode);
    if (!row) return false;
    row->type = static_cast<int16_t>(type);
    EstCopyText(row->name, typeName, sizeof row->name);
    EstCopyText(row->description, item.name, sizeof row->description);
    EstCopyText(row->unit, item.unit, sizeof row->unit);
    // The unit has to be settled before the quantity below is converted to it.
    if ((type == EST_ROW_COLOUR_AREAS || type == EST_ROW_PAGE_AREA) && !row->unit[0] && drawingUnitName)
      drawingUnitName(row->unit, sizeof row->unit);
    row->unitCost = item.unitCost;
    row->markup = item.markup;
    row->minimum = item.minimum;
    row->surchargeRate = item.surchargeRate;
    row->editFlags = 0;
    row->fromDatabase = 1;
    // Only the page area is known at this point. Colour-area rows start at 0 until ChangeColorList
    // assigns colours, and item quantities are typed later.
    row->quantity = type == EST_ROW_PAGE_AREA
                        ? static_cast<double>(UnitConvert(row->unit, figures.pageArea, 1, 0))
                        : 0;
    PriceEstimateRow(row);
    if (appendMode) AppendDone();
    return true;
  }
  // The gap at +4 is left out because lettering has a command of its own. The type is still
  // counted from EST_CMD_DATABASE_ROW, so both groups of commands must stay in step with the row
  // types.
  if ((id >= EST_CMD_MEASURED_ROW && id <= EST_CMD_MEASURED_ROW + 3) || id == EST_CMD_MEASURED_ROW + 5) {
    const int type = id - EST_CMD_DATABASE_ROW;
    tagEstimateRecTyp* row = Target(appendMode);
    if (!row) return false;
    char description[EST_ROW_NAME_SIZE];
    // Saved here because InitEmptyEstimateRow clears the whole row.
    EstCopyText(description, row->description, sizeof description);
    InitEmptyEstimateRow(row);
    row->type = static_cast<int16_t>(type);
    MeasuredName(type, row->name, sizeof row->name);
    // A coloured-area row keeps the description it had.
    if (type == EST_ROW_COLOURED_AREA)
      EstCopyText(row->description, description, sizeof row->description);
    else
      row->description[0] = '\0';
    // Runs before the quantity is measured, since it fills in the unit that the measured figure is
    // converted to.
    row->fromDatabase = GetBuiltInUCostMkupFromFile(static_cast<int16_t>(BuiltInPriceNumber(type)), row->name,
                                                    row->description, &row->unitCost, &row->markup,
                                                    &row->minimum, &row->surchargeRate, row->unit)
                            ? 1
                            : 0;
    // Set after the lookup, which is also handed the description buffer, so the fixed text is what
    // remains.
    if (type <= EST_ROW_COLOURS) {
      char text[51];
      EstLoadString(IDS_EST_MEASURED_TEXTS + type - EST_ROW_CUT_LENGTH, text, sizeof text);
      EstCopyText(row->description, text, sizeof row->description);
    }
    row->quantity = MeasuredEstimateQuantity(*row, current, figures.Figures());
    PriceEstimateRow(row);
    if (appendMode) AppendDone();
    return true;
  }
  switch (id) {
    case EST_CMD_LETTERING: {
      char style[EST_NAME_SIZE] = "";
      TEstItemInfo none{};
      if (!pickItem || !pickItem(EST_GROUP_LETTERING, style, &none)) return false;
      // Stored before the rows are rebuilt, so that UpdateTextRows finds a style and does not ask
      // a second time.
      EstCopyText(letteringStyle, style, sizeof letteringStyle);
      if (appendMode) {
        // Points one past the last row for the moment. As old lettering rows are removed, current
        // drops with them and still marks the end, where the new rows go.
        current = Count();
      } else {
        // Has to precede the deletion of the row, as it compares the colours with the current
        // position.
        AdjustColorList(EST_COLOURS_ROW_DELETED);
        rows.DeleteIth(current);
      }
      // Forced, so a drawing without letters still gets one lettering row with zero letters.
      UpdateTextRows(true, true);
      if (Count() == 0) EnsureRow();
      if (current >= Count()) current = Count() - 1;
      if (appendMode) AppendDone();
      return true;
    }
    case EST_CMD_CUSTOM: {
      char name[51];
      // When a row is replaced its name is offered as the starting text; an appended row starts
      // with an empty one.
      tagEstimateRecTyp* now = appendMode ? nullptr : CurrentRow();
      EstCopyText(name, now ? now->name : "", sizeof name);
      if (!askCustomName || !askCustomName(name, sizeof name)) return false;
      tagEstimateRecTyp* row = Target(appendMode);
      if (!row) return false;
      InitEmptyEstimateRow(row);
      row->type = EST_ROW_CUSTOM;
      EstCopyText(row->name, name, sizeof row->name);
      row->description[0] = '\0';
      if (appendMode) AppendDone();
      return true;
    }
    case EST_CMD_INSERT:
      // The new row takes the current position and pushes the old one down, so current now names
      // the new row.
      if (!AddNewRow(current)) return false;
      AdjustColorList(EST_COLOURS_ROW_INSERTED);
      return true;
    case EST_CMD_INSERT_BELOW:
      if (!AddNewRow(current + 1)) return false;
      // Moved on before the colours are adjusted: with current 2 the new row is 3, and colours on
      // row 3 or later move down while those on row 2 stay.
      ++current;
      AdjustColorList(EST_COLOURS_ROW_INSERTED_BELOW);
      return true;
    case EST_CMD_DELETE:
      // The last row cannot be deleted, so this command never empties the sheet.
      if (Count() <= 1) return false;
      AdjustColorList(EST_COLOURS_ROW_DELETED);
      rows.DeleteIth(current);
      // Deleting the bottom row would leave current past the end, so it steps back to the new last
      // row.
      if (current >= Count()) current = Count() - 1;
      if (firstVisible > current) firstVisible = current;
      return true;
    default: return false;
  }
}

// Takes out the lettering rows and keeps the current position and the colours' row numbers in
// step. The index does not advance after a deletion, because the next row has moved into that
// place.
void EstSheetModel::RemoveLetteringRows(int* firstRemoved) {
  *firstRemoved = -1;
  for (int i = 0; i < Count();) {
    if (Row(i)->type != EST_ROW_LETTERING) {
      ++i;
      continue;
    }
    rows.DeleteIth(i);
    // No lettering row lies before the first one removed, so this position stays valid while later
    // ones go.
    if (*firstRemoved < 0) *firstRemoved = i;
    if (i < current) --current;
    for (EstColorEntry& c : figures.colours)
      if (c.row > i) --c.row;
  }
}

// Returns 1 when the lettering rows match the letter table, and 0 when no style was chosen or a
// row could not be inserted. Without force, a drawing with no letters simply ends up with no
// lettering rows.
int EstSheetModel::UpdateTextRows(bool force, bool atCurrent) {
  int firstRemoved;
  RemoveLetteringRows(&firstRemoved);
  if (figures.letterTable.empty() && !force) return 1;
  if (!letteringStyle[0]) {
    char style[EST_NAME_SIZE] = "";
    TEstItemInfo none{};
    if (!pickItem || !pickItem(EST_GROUP_LETTERING, style, &none)) return 0;
    EstCopyText(letteringStyle, style, sizeof letteringStyle);
  }
  // The new rows go to the current position on request, otherwise to where the old ones stood, or
  // to the end if there were none.
  int p = atCurrent ? current : (firstRemoved >= 0 ? firstRemoved : Count());
  if (p > Count()) p = Count();
  if (p < 0) p = 0;
  // Builds one row for a table entry; a null entry makes the placeholder with height and count 0.
  auto insert = [&](const EstTextEntry* entry) -> bool {
    tagEstimateRecTyp row;
    InitEmptyEstimateRow(&row);
    row.type = EST_ROW_LETTERING;
    EstCopyText(row.name, letteringStyle, sizeof row.name);
    row.description[0] = '\0';
    row.fontId = entry ? entry->fontId : 0;
    row.styleId = entry ? entry->styleId : 0;
    row.textHeight = entry ? entry->height : 0;
    row.letterCount = entry ? entry->count : 0;
    // Comes before the description, which shows the letter height in the unit found here.
    row.fromDatabase = GetTextSizeCost(letteringStyle, row.textHeight, &row.unitCost, &row.markup, &row.minimum,
                                       &row.surchargeRate, row.unit)
                           ? 1
                           : 0;
    if (entry) {
      char face[64] = "", style[64] = "";
      if (fontNames) fontNames(entry->fontId, entry->styleId, face, style);
      char text[200];
      // The text reads as the height in brackets, the typeface, a space and the style.
      std::snprintf(text, sizeof text, "(%.1f)%s%c%s",
                    static_cast<double>(UnitConvert(row.unit, entry->height, 0, 0)), face, ' ', style);
      EstCopyText(row.description, text, sizeof row.description);
    }
    row.quantity = row.letterCount;
    PriceEstimateRow(&row);
    if (!rows.InsertAsIth(p, &row)) return false;
    // Done after a successful insertion only, so that the colours do not shift for a row that is
    // not there.
    ShiftColours(p, 1);
    // Advancing keeps the new rows in the order of the letter table.
    ++p;
    return true;
  };
  if (figures.letterTable.empty()) return insert(nullptr) ? 1 : 0;
  for (const EstTextEntry& e : figures.letterTable)
    if (!insert(&e)) return 0;
  return 1;
}

// Starts the sheet over with a single empty row. The measured figures stay, but colours lose their
// rows and the lettering style is forgotten, so the next lettering row has to ask for one.
void EstSheetModel::Reset(double jobSurcharge, double signs, double discountPercent) {
  current = 0;
  firstVisible = 0;
  jobSurchargeRate = jobSurcharge;
  signCount = signs;
  discount = discountPercent;
  rows.ClearList();
  AddNewRow(0);
  AdjustColorList(EST_COLOURS_CLEARED);
  letteringStyle[0] = '\0';
}

// Returns 1 when a number changed and the row was repriced, -1 when the number was refused, and 0
// otherwise, which includes changed texts since they do not affect the price.
int EstSheetModel::UpdateValue(int column, const char* text) {
  tagEstimateRecTyp* row = CurrentRow();
  if (!row) return 0;
  char buf[50];
  EstCopyText(buf, text, sizeof buf);
  switch (column) {
    case EST_COL_DESCRIPTION: EstCopyText(row->description, text, sizeof row->description); return 0;
    case EST_COL_UNIT: {
      char typed[EST_ROW_UNIT_SIZE];
      EstCopyText(typed, text, sizeof typed);
      const char* code = Process_UnitCode(typed, UNIT_NAME_TO_CODE);
      // A name without a unit code is kept as the user typed it.
      EstCopyText(row->unit, code ? code : typed, sizeof row->unit);
      return 0;
    }
    case EST_COL_QUANTITY:
    case EST_COL_UNIT_COST:
    case EST_COL_MARKUP:
    case EST_COL_SURCHARGE: break;
    default: return 0;
  }
  double v = ParseMoneyText(buf);
  // A number the sheet's cells and sums cannot show is refused; the row keeps its value.
  if (!std::isfinite(v) || std::fabs(v) >= EST_MOST_TYPED) return -1;
  double* field = nullptr;
  double least = 0.001;
  int16_t bit = 0;
  switch (column) {
    case EST_COL_QUANTITY:
      field = &row->quantity;
      // For colour areas and measured rows this flag makes RestoreBlock keep the typed quantity
      // instead of measuring it again.
      if (row->type == 0 || row->type == 1 || row->type == 4 || row->type == 6 || row->type == 8 || row->type == 9)
        bit = EST_TYPED_QUANTITY;
      break;
    case EST_COL_UNIT_COST:
      field = &row->unitCost;
      least = 0.0001;
      // Outside database rows there is no looked-up cost to override, so no flag is set; markup
      // and surcharge follow the same rule.
      if (row->fromDatabase) bit = EST_TYPED_UNIT_COST;
      break;
    case EST_COL_MARKUP:
      field = &row->markup;
      if (row->fromDatabase) bit = EST_TYPED_MARKUP;
      break;
    default:
      field = &row->surchargeRate;
      if (row->fromDatabase) bit = EST_TYPED_SURCHARGE;
      break;
  }
  // Entering the same figure again leaves before the flag is set, so it does not count as typed. A
  // quantity of 2.5 retyped as 2.5004 is no change.
  if (!(std::fabs(v - *field) >= least)) return 0;
  *field = RoundTo3(v);
  row->editFlags = static_cast<int16_t>(row->editFlags | bit);
  PriceEstimateRow(row);
  return 1;
}

std::string EstSheetModel::EditorText(int column) {
  tagEstimateRecTyp* row = CurrentRow();
  if (!row) return std::string();
  char buf[64] = "";
  switch (column) {
    case EST_COL_DESCRIPTION: return row->description;
    case EST_COL_QUANTITY: FormatMoneyText(row->quantity, buf, sizeof buf, 9, 2, 0, 1, 0); break;
    case EST_COL_UNIT_COST:
      // Two more decimals than the grid shows, so that small unit costs can be edited: with two
      // currency digits the editor shows four.
      FormatMoneyText(row->unitCost, buf, sizeof buf, 10, gEstMoney.currencyDigits + 2, 0, 0, 0);
      break;
    case EST_COL_MARKUP: FormatMoneyText(row->markup, buf, sizeof buf, 9, 2, 0, 1, 0); break;
    case EST_COL_UNIT: {
      char unit[EST_ROW_UNIT_SIZE];
      EstCopyText(unit, row->unit, sizeof unit);
      const char* name = unit[0] ? Process_UnitCode(unit, UNIT_CODE_TO_NAME) : "";
      return name ? name : "";
    }
    case EST_COL_SURCHARGE: FormatMoneyText(row->surchargeRate, buf, sizeof buf, 8, 3, 0, 0, 0); break;
    default: break;
  }
  // The editor shows the figures without the padding of the grid.
  const char* p = buf;
  while (*p == ' ') ++p;
  return p;
}

// Needed after figures change outside the pricing path; quantities and costs are taken as they
// stand.
void EstSheetModel::Reprice() {
  for (tagEstimateRecTyp* r = rows.GoIth(0); r; r = rows.Next()) PriceEstimateRow(r);
}

EstimateTotals EstSheetModel::Totals() const {
  return ComputeEstimateTotals(rows, signCount, discount, applySurcharge);
}

// Unassigned colours carry -1 and so match no row position.
double EstSheetModel::AssignedArea(int position, const char* unit) const {
  double sum = 0;
  for (const EstColorEntry& c : figures.colours)
    if (c.row == position) sum += static_cast<double>(UnitConvert(unit, c.area, 1, 0));
  return sum;
}

// Replaces the colour list and carries the assignments over by colour value. A colour missing from
// the new list loses its assignment and a new one starts without a row. Area quantities are then
// worked out again and repriced.
void EstSheetModel::SwitchAreaSource(const std::vector<EstColorEntry>& newColours, double newColouredArea) {
  std::vector<EstColorEntry> before = figures.colours;
  figures.colours = newColours;
  figures.colouredArea = newColouredArea;
  for (EstColorEntry& c : figures.colours) c.row = -1;
  for (const EstColorEntry& old : before) {
    if (old.row < 0) continue;
    for (EstColorEntry& c : figures.colours)
      if (c.color == old.color && c.row < 0) {
        c.row = old.row;
        break;
      }
  }
  int position = 0;
  for (tagEstimateRecTyp* r = rows.GoIth(0); r; r = rows.Next(), ++position) {
    if (r->type == EST_ROW_COLOURED_AREA)
      r->quantity = static_cast<double>(UnitConvert(r->unit, figures.colouredArea, 1, 0));
    else if (r->type == EST_ROW_COLOUR_AREAS)
      r->quantity = AssignedArea(position, r->unit);
    else
      continue;
    r->minApplied = 0;
    PriceEstimateRow(r);
  }
}

// ---- the block kept in the drawing ------------------------------------------------------------------

size_t EstSheetBlockSize(const EstSheetModel& sheet) {
  // Must count exactly what StoreBlock writes, because the buffer gets this size once and does not
  // grow. A colour-area row with three colours adds 160 + 2 + 12 = 174 bytes.
  size_t size = EST_BLOCK_HEADER;
  int position = 0;
  sheet.rows.ForEach([&](const tagEstimateRecTyp& r) {
    size += EST_ROW_HEAD_SIZE;
    if (r.type == EST_ROW_COLOUR_AREAS) {
      size += 2;
      for (const EstColorEntry& c : sheet.figures.colours)
        if (c.row == position) size += 4;
    } else if (r.type == EST_ROW_LETTERING) {
      // Font and style of 2 bytes each, the height of 8 and the letter count of 2.
      size += 14;
    }
    ++position;
  });
  return size;
}

// An empty result means there is nothing worth keeping: no rows at all, or just the one empty row.
std::vector<unsigned char> EstSheetModel::StoreBlock() const {
  std::vector<unsigned char> b;
  bool onlyEmpty = true;
  rows.ForEach([&](const tagEstimateRecTyp& r) { onlyEmpty = onlyEmpty && Count() == 1 && r.type == EST_ROW_EMPTY; });
  if (onlyEmpty) return b;
  // Zero-filled, so the style field stays empty when no lettering row sets it, and RestoreBlock
  // then skips it.
  b.assign(EstSheetBlockSize(*this), 0);
  Put<int32_t>(b, 0, static_cast<int32_t>(b.size()));
  Put<int16_t>(b, 4, EST_BLOCK_VERSION);
  Put<float>(b, 6, static_cast<float>(jobSurchargeRate));
  Put<int16_t>(b, 10, static_cast<int16_t>(Count()));
  bool lettering = false;
  rows.ForEach([&](const tagEstimateRecTyp& r) { lettering |= r.type == EST_ROW_LETTERING; });
  if (lettering) EstCopyText(reinterpret_cast<char*>(b.data() + 12), letteringStyle, EST_STYLE_SIZE);
  size_t at = EST_BLOCK_HEADER;
  int position = 0;
  rows.ForEach([&](const tagEstimateRecTyp& r) {
    PackEstimateRowHead(r, b.data() + at);
    at += EST_ROW_HEAD_SIZE;
    if (r.type == EST_ROW_COLOUR_AREAS) {
      // The place of the count is remembered and filled in once the colours have been written.
      size_t countAt = at;
      at += 2;
      int16_t n = 0;
      for (const EstColorEntry& c : figures.colours)
        if (c.row == position) {
          Put<int32_t>(b, at, c.color);
          at += 4;
          ++n;
        }
      Put<int16_t>(b, countAt, n);
    } else if (r.type == EST_ROW_LETTERING) {
      Put<int16_t>(b, at, r.fontId);
      Put<int16_t>(b, at + 2, r.styleId);
      Put<double>(b, at + 4, r.textHeight);
      Put<int16_t>(b, at + 12, r.letterCount);
      at += 14;
    }
    ++position;
  });
  return b;
}

// Refreshes rows whose figure is a single value of the drawing. Colour-area and lettering rows are
// left alone because their callers sum or rebuild them, and the remaining types keep their
// quantity.
void EstSheetModel::Remeasure(tagEstimateRecTyp* row, int position) {
  const EstDrawingFigures f = figures.Figures();
  switch (row->type) {
    case EST_ROW_PAGE_AREA:
    case EST_ROW_CUT_LENGTH:
    case EST_ROW_COLOURED_AREA: row->quantity = Single(MeasuredEstimateQuantity(*row, position, f)); break;
    case EST_ROW_TYPEFACES:
    case EST_ROW_LETTERS:
    case EST_ROW_COLOURS: row->quantity = MeasuredEstimateQuantity(*row, position, f); break;
    default: break;
  }
}

// Appends the stored rows to the sheet and assigns colours that have no row yet, so both should be
// cleared beforehand. discard is set when a block is present but unusable; a null block just
// returns 0. Damage further on ends the reading and keeps the rows finished by then.
int EstSheetModel::RestoreBlock(const unsigned char* block, size_t size, bool* discard) {
  if (discard) *discard = false;
  if (!block || size < 6) {
    if (discard) *discard = block != nullptr;
    return 0;
  }
  const int32_t stated = Get<int32_t>(block, 0);
  const int16_t version = Get<int16_t>(block, 4);
  // Only the low seven bits of the version are compared; higher bits do not matter here.
  if (stated <= 0 || (version & 0x7F) != EST_BLOCK_VERSION) {
    if (discard) *discard = true;
    return 0;
  }
  // What the block says of its size counts only as far as the bytes go.
  const size_t end = static_cast<size_t>(stated) < size ? static_cast<size_t>(stated) : size;
  // Each header field is read only if the bytes reach that far: with 11 bytes the surcharge rate
  // is taken, but the row count is 0.
  if (end >= 10) jobSurchargeRate = Get<float>(block, 6);
  int count = end >= 12 ? Get<int16_t>(block, 10) : 0;
  if (end >= EST_BLOCK_HEADER && block[12]) {
    char style[EST_STYLE_SIZE];
    std::memcpy(style, block + 12, sizeof style);
    style[EST_STYLE_SIZE - 1] = '\0';
    EstCopyText(letteringStyle, style, sizeof letteringStyle);
  }
  size_t at = EST_BLOCK_HEADER;
  bool lettering = false;
  for (int i = 0; i < count && at + EST_ROW_HEAD_SIZE <= end; ++i) {
    tagEstimateRecTyp row;
    InitEmptyEstimateRow(&row);
    UnpackEstimateRowHead(block + at, &row);
    at += EST_ROW_HEAD_SIZE;
    // The row is appended at the end of this pass, so the present count is the position it will
    // have and the number its colours must carry.
    const int position = Count();
    if (row.type == EST_ROW_COLOUR_AREAS) {
      if (at + 2 > end) break;
      int n = Get<int16_t>(block, at);
      at += 2;
      // The sign is tested before the cast, which would turn a negative count into a huge size.
      // Three colours need 12 more bytes.
      if (n < 0 || at + 4 * static_cast<size_t>(n) > end) break;
      double sum = 0;
      for (int k = 0; k < n; ++k, at += 4) {
        const int32_t colour = Get<int32_t>(block, at);
        // Takes the first free entry of that colour. A stored colour that the drawing no longer
        // has adds no area.
        for (EstColorEntry& c : figures.colours)
          if (c.color == colour && c.row < 0) {
            c.row = static_cast<int16_t>(position);
            sum += static_cast<double>(UnitConvert(row.unit, c.area, 1, 0));
            break;
          }
      }
      if (!(row.editFlags & EST_TYPED_QUANTITY)) row.quantity = Single(sum);
    } else if (row.type == EST_ROW_LETTERING) {
      if (at + 14 > end) break;
      row.fontId = Get<int16_t>(block, at);
      row.styleId = Get<int16_t>(block, at + 2);
      row.textHeight = Get<double>(block, at + 4);
      row.letterCount = Get<int16_t>(block, at + 12);
      at += 14;
      lettering = true;
    } else if (!(row.editFlags & EST_TYPED_QUANTITY)) {
      Remeasure(&row, position);
    }
    // The stored price is not relied on, because the quantity may have been measured anew.
    PriceEstimateRow(&row);
    if (!rows.Append(&row)) break;
  }
  // Runs after all rows are in, so the rebuilt lettering rows take the place of the first stored
  // one and follow the letters now in the drawing.
  if (letteringStyle[0] && lettering) UpdateTextRows(false, false);
  return Count() > 0 ? 1 : 0;
}

// ---- named forms --------------------------------------------------------------------------------

EstFormSheet EstSheetModel::ToForm() const {
  EstFormSheet f;
  const EstimateTotals t = Totals();
  f.subtotal = t.subtotal;
  // Limited before narrowing, so 40000 signs become 32767 instead of wrapping; a fraction is
  // dropped.
  f.signCount = static_cast<int16_t>(signCount > 32767 ? 32767 : signCount < -32768 ? -32768 : signCount);
  f.discount = discount;
  f.applySurcharge = applySurcharge;
  f.surchargeTotal = t.surchargeTotal;
  f.total = t.total;
  int position = 0;
  rows.ForEach([&](const tagEstimateRecTyp& r) {
    EstFormRow row;
    row.type = r.type;
    EstCopyText(row.name, r.name, sizeof row.name);
    EstCopyText(row.description, r.description, sizeof row.description);
    row.quantity = r.quantity;
    row.unitCost = r.unitCost;
    row.markup = r.markup;
    row.price = r.price;
    EstCopyText(row.unit, r.unit, sizeof row.unit);
    row.surchargeRate = r.surchargeRate;
    for (const EstColorEntry& c : figures.colours)
      if (c.row == position) row.colourNames.push_back(c.name);
    // A typed mark is passed on only for a row whose prices came from the database.
    row.unitCostTyped = r.fromDatabase == 1 && (r.editFlags & EST_TYPED_UNIT_COST);
    row.markupTyped = r.fromDatabase == 1 && (r.editFlags & EST_TYPED_MARKUP);
    row.surchargeTyped = r.fromDatabase == 1 && (r.editFlags & EST_TYPED_SURCHARGE);
    f.rows.push_back(row);
    ++position;
  });
  return f;
}

// Rebuilds the sheet from a form but with the present drawing's figures and, where the lookup
// finds them, present prices. The sign count, discount and surcharge choice come from the form.
void EstSheetModel::FromForm(const EstFormSheet& form) {
  rows.ClearList();
  AdjustColorList(EST_COLOURS_CLEARED);
  current = firstVisible = 0;
  signCount = form.signCount;
  discount = form.discount;
  applySurcharge = form.applySurcharge;
  bool lettering = false;
  for (const EstFormRow& f : form.rows) {
    if (f.type == EST_ROW_LETTERING) {
      // The style already set in the sheet wins; otherwise the first named lettering row supplies
      // it. The form's lettering rows are not copied, as UpdateTextRows makes new ones below.
      if (!letteringStyle[0]) EstCopyText(letteringStyle, f.name, sizeof letteringStyle);
      lettering = true;
      continue;
    }
    tagEstimateRecTyp row;
    InitEmptyEstimateRow(&row);
    row.type = NormaliseEstRowType(f.type);
    EstCopyText(row.name, f.name, sizeof row.name);
    EstCopyText(row.description, f.description, sizeof row.description);
    EstCopyText(row.unit, f.unit, sizeof row.unit);
    row.surchargeRate = f.surchargeRate;
    row.quantity = f.quantity;
    row.unitCost = f.unitCost;
    row.markup = f.markup;
    row.price = f.price;
    // The form carries no minimum, so it stays 0 unless the lookup provides one.
    row.minimum = 0;
    row.fromDatabase = 0;
    row.editFlags = 0;
    // Group 3 and custom rows keep the form's own costs.
    if (row.type != EST_ROW_ITEM_GROUP3 && row.type != EST_ROW_CUSTOM) LookUpEstimateRowPrices(&row);
    const int position = Count();
    if ((row.type == EST_ROW_COLOUR_AREAS || row.type == EST_ROW_PAGE_AREA) && !row.unit[0] && drawingUnitName)
      drawingUnitName(row.unit, sizeof row.unit);
    // All colours were released above, so a colour-area row starts with no area.
    if (row.type == EST_ROW_COLOUR_AREAS) row.quantity = 0;
    else Remeasure(&row, position);
    PriceEstimateRow(&row);
    if (!rows.Append(&row)) break;
  }
  // No lettering row was added in the loop, so the new ones go to the end of the sheet.
  if (lettering && letteringStyle[0]) UpdateTextRows(true, false);
  // A form without usable rows still leaves one empty row to edit.
  EnsureRow();
}
