/*
 * Prices single estimate rows, adds them up, turns their cells into text and packs row heads into
 * fixed bytes. For a measured row the order matters: LookUpEstimateRowPrices fills in the costs,
 * minimum and unit, MeasuredEstimateQuantity then converts the drawing's figure to that unit, and
 * PriceEstimateRow multiplies the two. ComputeEstimateTotals reads the finished prices without
 * recomputing them, so a row has to be priced again after its figures change. The functions here
 * keep no state of their own between calls.
 */
#include "estimate/estsheet.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "estimate/estengine.h"
#include "estimate/estlookup.h"
#include "estimate/esttext.h"

// Put and Get copy the machine's own bytes without swapping, so a big-endian build would write
// heads that do not match the stored layout.
static_assert(std::endian::native == std::endian::little, "row heads are stored little-endian");

// Number, name and price are closed in each row type, and the unit is open in custom rows alone.
// The empty row, type -1, has no line here, so go through Editable instead of indexing directly.
const unsigned char editableCells[EST_ROW_TYPES][EST_COLUMNS] = {
    {0, 0, 0, 1, 1, 1, 0, 0, 1},  // 0 colour areas
    {0, 0, 0, 1, 1, 1, 0, 0, 1},  // 1 page area
    {0, 0, 0, 1, 1, 1, 0, 0, 1},  // 2 priced item
    {0, 0, 1, 1, 1, 1, 0, 0, 1},  // 3 priced item
    {0, 0, 1, 1, 1, 1, 0, 0, 1},  // 4 cut length
    {0, 0, 1, 1, 1, 1, 0, 0, 1},  // 5 typefaces
    {0, 0, 1, 1, 1, 1, 0, 0, 1},  // 6 letters
    {0, 0, 1, 1, 1, 1, 0, 0, 1},  // 7 colours
    {0, 0, 0, 1, 1, 1, 0, 0, 1},  // 8 lettering
    {0, 0, 1, 1, 1, 1, 0, 0, 1},  // 9 coloured area
    {0, 0, 1, 1, 1, 1, 0, 1, 1},  // 10 custom
};

namespace {

bool Editable(int rowType, int column) {
  // The range test comes first because the empty row's type -1 would index before the table.
  if (rowType < 0 || rowType >= EST_ROW_TYPES || column < 0 || column >= EST_COLUMNS) return false;
  return editableCells[rowType][column] != 0;
}

// The type of the value decides how many bytes are written, so a field must keep its exact width.
// memcpy is used because offsets such as 90 are not aligned for a double.
template <class V>
void Put(unsigned char* head, size_t offset, V value) {
  std::memcpy(head + offset, &value, sizeof value);
}

template <class V>
V Get(const unsigned char* head, size_t offset) {
  V value;
  std::memcpy(&value, head + offset, sizeof value);
  return value;
}

// Offsets of the stored row head.
enum : size_t {
  // The fields follow one another without gaps: a 2-byte type, two 40-byte texts, six doubles from
  // 82 up to 130, a 20-byte unit, two 4-byte flags and the 2-byte edit flags. The struct in memory
  // may have padding, which is why it cannot be copied in one piece.
  kHeadType = 0,
  kHeadName = 2,
  kHeadDescription = 42,
  kHeadQuantity = 82,
  kHeadUnitCost = 90,
  kHeadMarkup = 98,
  kHeadMinimum = 106,
  kHeadPrice = 114,
  kHeadSurcharge = 122,
  kHeadUnit = 130,
  kHeadMinApplied = 150,
  kHeadFromDatabase = 154,
  kHeadEditFlags = 158,
};
static_assert(kHeadEditFlags + 2 == EST_ROW_HEAD_SIZE);

}  // namespace

int FirstEditableColumn(int rowType) {
  for (int c = 0; c < EST_COLUMNS; ++c)
    if (Editable(rowType, c)) return c;
  return -1;
}

// In an item row (type 2) the step from markup, column 5, skips price and unit and lands on
// surcharge, column 8. From column 8 the result is 8 again, so the caller stays put.
int NextEditableColumn(int rowType, int column) {
  for (int c = column + 1; c < EST_COLUMNS; ++c)
    if (Editable(rowType, c)) return c;
  return column;
}

int PrevEditableColumn(int rowType, int column) {
  for (int c = column - 1; c >= 0; --c)
    if (Editable(rowType, c)) return c;
  return column;
}

int16_t NormaliseEstRowType(int type) {
  // The range is tested on the int before narrowing; cast first, 65536 would wrap to 0 and pass as
  // a colour-area row.
  return static_cast<int16_t>(type < EST_ROW_EMPTY || type > EST_ROW_CUSTOM ? EST_ROW_CUSTOM : type);
}

// A field added to the record must be added here too, or it is lost when the list copies a row.
void CopyEstimateRow(tagEstimateRecTyp* dest, const tagEstimateRecTyp* src) {
  if (!dest || !src || dest == src) return;
  dest->type = src->type;
  EstCopyText(dest->name, src->name, sizeof dest->name);
  EstCopyText(dest->description, src->description, sizeof dest->description);
  dest->quantity = src->quantity;
  dest->unitCost = src->unitCost;
  dest->markup = src->markup;
  dest->minimum = src->minimum;
  dest->price = src->price;
  dest->surchargeRate = src->surchargeRate;
  EstCopyText(dest->unit, src->unit, sizeof dest->unit);
  dest->minApplied = src->minApplied;
  dest->fromDatabase = src->fromDatabase;
  dest->editFlags = src->editFlags;
  dest->fontId = src->fontId;
  dest->styleId = src->styleId;
  dest->textHeight = src->textHeight;
  dest->letterCount = src->letterCount;
}

void InitEmptyEstimateRow(tagEstimateRecTyp* row) {
  if (!row) return;
  std::memset(row, 0, sizeof *row);
  // Set after the clearing, because type 0 would mean a colour-area row.
  row->type = EST_ROW_EMPTY;
  EstLoadString(IDS_EST_EMPTY_ROW, row->name, sizeof row->name);
}

double RoundToCents(double value) {
  double cents = std::fabs(value) * 100.0;
  // From 2^52 on a double holds no fraction to round, and int64 could not hold the figure.
  if (!(cents < 4503599627370496.0)) return value;
  // Works on the absolute value so that both signs round alike: 0.125 gives 12.5 cents, then 13,
  // so 0.13, and -0.125 gives -0.13.
  double whole = static_cast<double>(static_cast<int64_t>(cents + 0.5)) / 100.0;
  return value < 0 ? -whole : whole;
}

// Ten units at 2.50 with 20 % markup make 30.00; with a minimum of 35 the price becomes 35 and
// minApplied 1.
void PriceEstimateRow(tagEstimateRecTyp* row) {
  if (!row) return;
  row->minApplied = 0;
  // A row without a quantity costs nothing, even if it has a minimum. The negated test sends NaN
  // the same way.
  if (!(row->quantity > 0)) {
    row->price = 0;
    return;
  }
  row->price = RoundToCents((row->markup * 0.01 + 1) * (row->quantity * row->unitCost));
  if (row->price < row->minimum) {
    row->price = row->minimum;
    row->minApplied = 1;
  }
}

// One row of 100 with a 5 % surcharge, two signs and a 10 % discount gives a subtotal of 100, a
// surcharge sum of 5, a factor of 0.9, then 180 and 9, in total 189. The surcharge is discounted
// along with the price.
EstimateTotals ComputeEstimateTotals(const GenDLinkedList<tagEstimateRecTyp>& rows, double signCount,
                                     double discount, int applySurcharge) {
  EstimateTotals t = {};
  rows.ForEach([&](const tagEstimateRecTyp& row) {
    t.subtotal += row.price;
    if (applySurcharge) t.surchargeSum += row.price * row.surchargeRate * 0.01;
  });
  double factor = 1 - discount * 0.01;
  // A discount above 100 % makes the sheet free instead of turning its prices negative.
  if (factor < 0) factor = 0;
  t.discountedAmount = t.subtotal * signCount * factor;
  t.surchargeTotal = t.surchargeSum * signCount * factor;
  t.total = t.discountedAmount + t.surchargeTotal;
  if (t.total < 0) t.total = 0;
  return t;
}

EstimateTotals ComputeEstimateTotals(const GenDLinkedList<tagEstimateRecTyp>& rows,
                                     const AccountInfoRecord& record) {
  return ComputeEstimateTotals(rows, record.signCount, record.discount, record.applySurcharge);
}

int BuiltInPriceNumber(int rowType) {
  switch (rowType) {
    case EST_ROW_LETTERS: return 0;
    case EST_ROW_CUT_LENGTH: return 1;
    case EST_ROW_COLOURED_AREA: return 2;
    case EST_ROW_TYPEFACES:
    case EST_ROW_COLOURS: return 999;
    default: return -1;
  }
}

// The lookups write straight into the row's cost fields and unit, so the name, and the height of a
// lettering row, must be set before the call.
int LookUpEstimateRowPrices(tagEstimateRecTyp* row) {
  if (!row) return 0;
  int found;
  switch (row->type) {
    case EST_ROW_COLOUR_AREAS:
    case EST_ROW_PAGE_AREA:
    case EST_ROW_ITEM:
      found = GetUCostMkupFromFile(row->type, row->name, row->description, &row->unitCost, &row->markup,
                                   &row->minimum, &row->surchargeRate, row->unit, 1);
      break;
    case EST_ROW_CUT_LENGTH:
    case EST_ROW_TYPEFACES:
    case EST_ROW_LETTERS:
    case EST_ROW_COLOURS:
    case EST_ROW_COLOURED_AREA:
      found = GetBuiltInUCostMkupFromFile(static_cast<int16_t>(BuiltInPriceNumber(row->type)), row->name,
                                          row->description, &row->unitCost, &row->markup, &row->minimum,
                                          &row->surchargeRate, row->unit);
      break;
    case EST_ROW_LETTERING:
      found = GetTextSizeCost(row->name, row->textHeight, &row->unitCost, &row->markup, &row->minimum,
                              &row->surchargeRate, row->unit);
      break;
    default:
      return row->fromDatabase;
  }
  // Reduced to exactly 0 or 1 because ToForm compares the flag with 1.
  row->fromDatabase = found ? 1 : 0;
  return row->fromDatabase;
}

// The row's unit must already be set, since areas and lengths are converted to it. The position
// matters for colour-area rows alone, which add up the colours assigned to that place.
double MeasuredEstimateQuantity(const tagEstimateRecTyp& row, int position, const EstDrawingFigures& f) {
  switch (row.type) {
    case EST_ROW_EMPTY: return 0;
    case EST_ROW_COLOUR_AREAS: {
      double sum = 0;
      // A null colour list counts as no colours and gives 0.
      for (int i = 0; f.colours && i < f.colourEntries; ++i)
        if (f.colours[i].row == position)
          sum += static_cast<double>(UnitConvert(row.unit, f.colours[i].area, 1, 0));
      return sum;
    }
    case EST_ROW_PAGE_AREA: return static_cast<double>(UnitConvert(row.unit, f.pageArea, 1, 0));
    case EST_ROW_CUT_LENGTH: return static_cast<double>(UnitConvert(row.unit, f.cutLength, 0, 0));
    case EST_ROW_TYPEFACES: return f.typefaces;
    case EST_ROW_LETTERS: return f.letters;
    case EST_ROW_COLOURS: return f.colourCount;
    case EST_ROW_LETTERING: return row.letterCount;
    case EST_ROW_COLOURED_AREA: return static_cast<double>(UnitConvert(row.unit, f.colouredArea, 1, 0));
    default: return row.quantity;
  }
}

void FormatEstimateCell(const tagEstimateRecTyp& row, int position, int column, char* buf, size_t size) {
  if (!buf || size == 0) return;
  // Emptied first so that an unknown column leaves an empty string and not old text.
  buf[0] = '\0';
  const int money = gEstMoney.currencyDigits;
  switch (column) {
    case EST_COL_NUMBER: std::snprintf(buf, size, "%2d", position + 1); break;
    case EST_COL_NAME: EstCopyText(buf, row.name, size); break;
    case EST_COL_DESCRIPTION: EstCopyText(buf, row.description, size); break;
    case EST_COL_QUANTITY: FormatMoneyText(row.quantity, buf, size, 8, 2, 0, 1, 0); break;
    case EST_COL_UNIT_COST: FormatMoneyText(row.unitCost, buf, size, 8, money, 0, 0, 0); break;
    case EST_COL_MARKUP: FormatMoneyText(row.markup, buf, size, 8, 2, 0, 1, 0); break;
    case EST_COL_PRICE:
      // The star marks a price raised to the minimum. It is added only where it and the terminator
      // both fit: eight characters need a buffer of at least ten.
      if (FormatMoneyText(row.price, buf, size, 8, money, 0, 0, 0) && row.minApplied &&
          std::strlen(buf) + 1 < size)
        std::strcat(buf, "*");
      break;
    case EST_COL_UNIT: {
      char unit[EST_ROW_UNIT_SIZE];
      EstCopyText(unit, row.unit, sizeof unit);
      const char* name = Process_UnitCode(unit, UNIT_CODE_TO_NAME);
      // A unit code that yields no name leaves the cell empty.
      EstCopyText(buf, name ? name : "", size);
      break;
    }
    case EST_COL_SURCHARGE: FormatMoneyText(row.surchargeRate, buf, size, 8, 3, 0, 0, 0); break;
    default: break;
  }
}

bool EstimateCellTyped(const tagEstimateRecTyp& row, int column) {
  switch (column) {
    case EST_COL_QUANTITY: return row.editFlags & EST_TYPED_QUANTITY;
    case EST_COL_UNIT_COST: return row.editFlags & EST_TYPED_UNIT_COST;
    case EST_COL_MARKUP: return row.editFlags & EST_TYPED_MARKUP;
    case EST_COL_SURCHARGE: return row.editFlags & EST_TYPED_SURCHARGE;
    default: return false;
  }
}

// The caller provides EST_ROW_HEAD_SIZE bytes. Font, style, height and letter count are not part
// of the head; StoreBlock writes them behind it for lettering rows.
void PackEstimateRowHead(const tagEstimateRecTyp& row, unsigned char* head) {
  if (!head) return;
  std::memset(head, 0, EST_ROW_HEAD_SIZE);
  Put(head, kHeadType, row.type);
  EstCopyText(reinterpret_cast<char*>(head + kHeadName), row.name, EST_ROW_NAME_SIZE);
  EstCopyText(reinterpret_cast<char*>(head + kHeadDescription), row.description, EST_ROW_NAME_SIZE);
  Put(head, kHeadQuantity, row.quantity);
  Put(head, kHeadUnitCost, row.unitCost);
  Put(head, kHeadMarkup, row.markup);
  Put(head, kHeadMinimum, row.minimum);
  Put(head, kHeadPrice, row.price);
  Put(head, kHeadSurcharge, row.surchargeRate);
  EstCopyText(reinterpret_cast<char*>(head + kHeadUnit), row.unit, EST_ROW_UNIT_SIZE);
  Put(head, kHeadMinApplied, row.minApplied);
  Put(head, kHeadFromDatabase, row.fromDatabase);
  Put(head, kHeadEditFlags, row.editFlags);
}

// The lettering fields keep what the row held before, so RestoreBlock hands in an initialised row.
void UnpackEstimateRowHead(const unsigned char* head, tagEstimateRecTyp* row) {
  if (!head || !row) return;
  row->type = NormaliseEstRowType(Get<int16_t>(head, kHeadType));
  std::memcpy(row->name, head + kHeadName, EST_ROW_NAME_SIZE);
  // Stored bytes need not contain a terminator, so the last one is forced to zero; the other texts
  // are handled alike.
  row->name[EST_ROW_NAME_SIZE - 1] = '\0';
  std::memcpy(row->description, head + kHeadDescription, EST_ROW_NAME_SIZE);
  row->description[EST_ROW_NAME_SIZE - 1] = '\0';
  row->quantity = Get<double>(head, kHeadQuantity);
  row->unitCost = Get<double>(head, kHeadUnitCost);
  row->markup = Get<double>(head, kHeadMarkup);
  row->minimum = Get<double>(head, kHeadMinimum);
  row->price = Get<double>(head, kHeadPrice);
  row->surchargeRate = Get<double>(head, kHeadSurcharge);
  std::memcpy(row->unit, head + kHeadUnit, EST_ROW_UNIT_SIZE);
  row->unit[EST_ROW_UNIT_SIZE - 1] = '\0';
  row->minApplied = Get<int32_t>(head, kHeadMinApplied);
  row->fromDatabase = Get<int32_t>(head, kHeadFromDatabase);
  row->editFlags = Get<int16_t>(head, kHeadEditFlags);
}
