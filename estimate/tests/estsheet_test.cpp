/*
 * Checks the arithmetic and layout of estimate rows in two layers. Plain tests build rows by hand
 * with Row and check pricing, totals, editable columns, the stored row head and the row list. The
 * SheetTest cases load a price database with ReadEstDataBase, let BuildSheet look up, measure and
 * price thirteen rows, and compare results with a shared table through CheckRows. The loaded
 * database is shared state behind pEstDB, so ReadEstDataBase has to run before BuildSheet. Rows
 * are matched by position, so the sheet and the table must change together.
 */
#include "estimate/estsheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estlookup.h"
#include "estimate/tests/estfixture.h"

namespace {

// Zeroes the record first, so a test sets just the fields its rule depends on and the rest cannot
// hold stray values. The copies are unbounded, so the literals passed in must fit the record's
// text fields.
tagEstimateRecTyp Row(int type, const char* name, const char* description, const char* unit = "") {
  tagEstimateRecTyp r = {};
  r.type = static_cast<int16_t>(type);
  std::strcpy(r.name, name);
  std::strcpy(r.description, description);
  std::strcpy(r.unit, unit);
  return r;
}

// The price is quantity x unit cost plus the markup, rounded to cents, then raised to the minimum
// if it falls below. With 10 x 2.50 + 20 % = 30.00, a minimum of 35 gives 35.00 and sets
// minApplied. A price equal to the minimum leaves the flag at 0, and a zero or negative quantity
// gives 0 without applying the minimum.
TEST(SheetPricing, PricingRule) {
  struct Case {
    const char* what;
    double quantity, unitCost, markup, minimum;
    double price;
    int minApplied;
  };
  // Two cases guard the range: 1000000 x 100 + 10 % is 11,000,000,000 cents, which does not fit in
  // 32 bits, and 1e18 must come through unchanged. In the last case the minimum of 0 works as a
  // floor for a credit: -2.00 is raised to 0 and counts as minApplied.
  const Case cases[] = {
      {"markup on cost", 10, 2.5, 20, 0, 30.00, 0},
      {"raised to the minimum", 10, 2.5, 20, 35, 35.00, 1},
      {"minimum reached exactly", 10, 3.5, 0, 35, 35.00, 0},
      {"no quantity, no minimum", 0, 2.5, 20, 35, 0, 0},
      {"negative quantity", -2, 2.5, 0, 35, 0, 0},
      {"rounds up to the cent", 3, 0.3333, 0, 0, 1.00, 0},
      {"rounds half up", 1, 0.125, 0, 0, 0.13, 0},
      {"rounds down", 1, 0.124, 0, 0, 0.12, 0},
      {"past 2^31 cents", 1000000, 100, 10, 0, 110000000.00, 0},
      {"huge price", 1e12, 1e6, 0, 0, 1e18, 0},
      {"credits round symmetrically", 1, -2.345, 0, -100, -2.35, 0},
      {"a credit below the minimum", 1, -2.0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagEstimateRecTyp r = Row(EST_ROW_CUSTOM, "x", "y");
    r.quantity = c.quantity;
    r.unitCost = c.unitCost;
    r.markup = c.markup;
    r.minimum = c.minimum;
    r.minApplied = 1 - c.minApplied;  // the rule must reset it
    PriceEstimateRow(&r);
    EXPECT_DOUBLE_EQ(r.price, c.price);
    EXPECT_EQ(r.minApplied, c.minApplied);
  }
  // Half cents round away from zero on both sides. The third value is 2147483647.5 cents, which
  // rounds to 2147483648, one more than a signed 32-bit integer can hold. NaN has to come back as
  // NaN rather than as some amount.
  EXPECT_DOUBLE_EQ(RoundToCents(0.005), 0.01);
  EXPECT_DOUBLE_EQ(RoundToCents(-0.005), -0.01);
  EXPECT_DOUBLE_EQ(RoundToCents(21474836.475), 21474836.48);
  EXPECT_TRUE(std::isnan(RoundToCents(NAN)));
}

// The surcharge sum weighs each row's price by its own rate: 100 x 10 % + 50 x 4 % = 12. Signs and
// discount then scale both sums alike, so 2 signs at 10 % off give 150 x 1.8 = 270 and 12 x 1.8 =
// 21.6, together 291.6. A discount past 100 counts as 100, and a negative total is cut to 0
// although discountedAmount stays at -150.
TEST(SheetPricing, Totals) {
  EstimateRowList rows;
  tagEstimateRecTyp a = Row(EST_ROW_CUSTOM, "a", "");
  a.price = 100;
  a.surchargeRate = 10;
  tagEstimateRecTyp b = Row(EST_ROW_CUSTOM, "b", "");
  b.price = 50;
  b.surchargeRate = 4;
  rows.Append(&a);
  rows.Append(&b);
  // Makes row a current, so the check after the loop can tell by its price of 100 that summing the
  // list left the position alone.
  rows.GoIth(0);

  struct Case {
    const char* what;
    double signs, discount;
    int surcharge;
    double subtotal, sum, discounted, surchargeTotal, total;
  };
  const Case cases[] = {
      {"plain", 1, 0, 0, 150, 0, 150, 0, 150},
      {"surcharge applied", 1, 0, 1, 150, 12, 150, 12, 162},
      {"signs and discount", 2, 10, 1, 150, 12, 270, 21.6, 291.6},
      {"discount past 100", 3, 150, 1, 150, 12, 0, 0, 0},
      {"negative discount adds", 1, -10, 1, 150, 12, 165, 13.2, 178.2},
      {"no signs", 0, 0, 1, 150, 12, 0, 0, 0},
      {"negative signs give no negative total", -1, 0, 0, 150, 0, -150, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EstimateTotals t = ComputeEstimateTotals(rows, c.signs, c.discount, c.surcharge);
    EXPECT_DOUBLE_EQ(t.subtotal, c.subtotal);
    EXPECT_DOUBLE_EQ(t.surchargeSum, c.sum);
    EXPECT_DOUBLE_EQ(t.discountedAmount, c.discounted);
    EXPECT_NEAR(t.surchargeTotal, c.surchargeTotal, 1e-9);
    EXPECT_NEAR(t.total, c.total, 1e-9);
  }
  EXPECT_EQ(rows.Current()->price, 100);  // totals do not move the current row
  EstimateRowList none;
  EXPECT_EQ(ComputeEstimateTotals(none, 1, 0, 1).total, 0);
}

// Each string holds one digit per column, 1 for editable, and first is the position of its
// leftmost 1. Type 3, "001111001", opens columns 2 to 5 and 8, so its first is 2.
TEST(SheetPricing, EditableColumns) {
  struct Case {
    int type;
    const char* cells;  // columns 0 to 8
    int first;
  };
  const Case cases[] = {
      {0, "000111001", 3},  {1, "000111001", 3}, {2, "000111001", 3}, {3, "001111001", 2},
      {4, "001111001", 2},  {5, "001111001", 2}, {6, "001111001", 2}, {7, "001111001", 2},
      {8, "000111001", 3},  {9, "001111001", 2}, {10, "001111011", 2},
  };
  for (const Case& c : cases) {
    for (int col = 0; col < EST_COLUMNS; ++col) EXPECT_EQ(editableCells[c.type][col], c.cells[col] - '0') << c.type;
    EXPECT_EQ(FirstEditableColumn(c.type), c.first) << c.type;
  }
  // A type outside the table has no first column and gives -1, while the next and previous
  // searches return the column they were given. They do the same at either end of a row: for type
  // 8, column 5 goes on to 8, skipping 6 and 7, and 8 stays at 8.
  EXPECT_EQ(FirstEditableColumn(EST_ROW_EMPTY), -1);
  EXPECT_EQ(FirstEditableColumn(11), -1);
  EXPECT_EQ(NextEditableColumn(8, 5), 8);
  EXPECT_EQ(NextEditableColumn(8, 8), 8);
  EXPECT_EQ(NextEditableColumn(10, 5), 7);
  EXPECT_EQ(NextEditableColumn(EST_ROW_EMPTY, 3), 3);
  EXPECT_EQ(PrevEditableColumn(3, 2), 2);
  EXPECT_EQ(PrevEditableColumn(3, 8), 5);
  EXPECT_EQ(PrevEditableColumn(0, 3), 3);
  EXPECT_EQ(PrevEditableColumn(20, 3), 3);
}

// Pins the byte layout of a stored row head, since saved sheets depend on it: type at 0, name at
// 2, description at 42, quantity at 82, surcharge rate at 122, unit at 130, the two flags at 150
// and 154, and editFlags at 158. Moving a field would make existing sheets unreadable.
TEST(SheetRows, StoredRowHead) {
  tagEstimateRecTyp r = Row(EST_ROW_COLOUR_AREAS, "Vinyl", "Red", "SQ_FT");
  r.quantity = 3;
  r.unitCost = 2.5;
  r.markup = 20;
  r.minimum = 35;
  r.price = 35;
  r.surchargeRate = 1.5;
  r.minApplied = 1;
  r.fromDatabase = 1;
  r.editFlags = EST_TYPED_QUANTITY | EST_TYPED_MARKUP;
  unsigned char head[EST_ROW_HEAD_SIZE];
  PackEstimateRowHead(r, head);
  // The doubles sit at offsets that are not multiples of 8, so they are copied out with memcpy
  // instead of being read through a cast pointer.
  double d;
  std::memcpy(&d, head + 82, 8);
  EXPECT_EQ(d, 3.0);
  std::memcpy(&d, head + 122, 8);
  EXPECT_EQ(d, 1.5);
  EXPECT_STREQ(reinterpret_cast<char*>(head + 2), "Vinyl");
  EXPECT_STREQ(reinterpret_cast<char*>(head + 42), "Red");
  EXPECT_STREQ(reinterpret_cast<char*>(head + 130), "SQ_FT");
  EXPECT_EQ(head[150], 1);
  EXPECT_EQ(head[154], 1);
  EXPECT_EQ(head[158], 5);

  // The 77 is planted before unpacking to show that fields the head does not hold keep their
  // earlier values. A caller that needs them zero has to clear the record itself.
  tagEstimateRecTyp back = {};
  back.letterCount = 77;
  UnpackEstimateRowHead(head, &back);
  EXPECT_EQ(back.type, 0);
  EXPECT_STREQ(back.name, "Vinyl");
  EXPECT_STREQ(back.unit, "SQ_FT");
  EXPECT_EQ(back.price, 35);
  EXPECT_EQ(back.editFlags, 5);
  EXPECT_EQ(back.letterCount, 77);  // not part of the head

  // A damaged head: unterminated texts, a type out of range.
  std::memset(head, 'Q', sizeof head);
  // An out-of-range type becomes a custom row; 0x5151 is what the fill with 'Q' leaves in the type
  // field. The lengths of 39 and 19 show that the last byte of the 40-byte name and the 20-byte
  // unit is forced to zero, so a text without an end cannot run into the next field.
  for (int16_t type : {12, -5, 0x5151}) {
    std::memcpy(head, &type, 2);
    UnpackEstimateRowHead(head, &back);
    EXPECT_EQ(back.type, EST_ROW_CUSTOM) << type;
    EXPECT_EQ(std::strlen(back.name), 39u);
    EXPECT_EQ(std::strlen(back.unit), 19u);
  }
  // The ends of the valid range pass through unchanged: -1, the empty row, and 10.
  EXPECT_EQ(NormaliseEstRowType(-1), -1);
  EXPECT_EQ(NormaliseEstRowType(10), 10);
}

// Twelve appends make the list grow past its first allocation, and the last row must still carry
// fields that the stored head lacks, such as letterCount. A capacity of 15 shows that space is
// reserved ahead of need.
TEST(SheetRows, RowListCopiesWholeRows) {
  EstimateRowList rows;
  tagEstimateRecTyp r = Row(EST_ROW_LETTERING, "Helvetica", "(1.0) Arial Bold", "IN");
  r.fontId = 3;
  r.styleId = 2;
  r.textHeight = 1.25;
  r.letterCount = 12;
  r.quantity = 12;
  for (int i = 0; i < 12; ++i) rows.Append(&r);
  EXPECT_EQ(rows.Capacity(), 15);
  const tagEstimateRecTyp* c = rows[11];
  EXPECT_STREQ(c->name, "Helvetica");
  EXPECT_STREQ(c->description, "(1.0) Arial Bold");
  EXPECT_EQ(c->fontId, 3);
  EXPECT_EQ(c->styleId, 2);
  EXPECT_EQ(c->textHeight, 1.25);
  EXPECT_EQ(c->letterCount, 12);
}

// Fixture for tests that price a whole sheet. A test prepares the database file it wants, reads
// it, calls BuildSheet and then checks rows and totals.
class SheetTest : public EstTest {
 protected:
  void SetUp() override {
    EstTest::SetUp();
    // A code and its display name are paired by having the same offset from their base ids, here
    // 1. That is how a row stored with "SQ_FT" shows "sq ft" in the grid.
    script.strings[IDS_EST_UNIT_CODES + 1] = "FT";
    script.strings[IDS_EST_UNIT_NAMES + 1] = "ft";
    script.strings[IDS_EST_AREA_CODES + 1] = "SQ_FT";
    script.strings[IDS_EST_AREA_NAMES + 1] = "sq ft";
  }

  // A sheet with a row of every type, priced from whatever database is loaded and measured from
  // one drawing: 24 x 36 in page, 120 in of cut, 2 typefaces, 15 letters, 3 colours.
  void BuildSheet(EstimateRowList& rows) {
    // The order of these rows is part of the tests: kPricedFromFullDb lists its results in the
    // same order, and tests address rows by index, such as 11 for the delivery row.
    std::vector<tagEstimateRecTyp> sheet;
    tagEstimateRecTyp empty;
    InitEmptyEstimateRow(&empty);
    sheet.push_back(empty);
    sheet.push_back(Row(EST_ROW_COLOUR_AREAS, "Vinyl", "Red", "SQ_FT"));
    sheet.push_back(Row(EST_ROW_PAGE_AREA, "Board", "Aluminium", "SQ_FT"));
    // Items are not measured from the drawing, so the quantities 4 here and 2.5 below must come
    // back unchanged, with or without the typed flag. The flag on this row also feeds the
    // EstimateCellTyped check.
    tagEstimateRecTyp bracket = Row(EST_ROW_ITEM, "Hardware", "Bracket", "EA");
    bracket.quantity = 4;
    bracket.editFlags = EST_TYPED_QUANTITY;
    sheet.push_back(bracket);
    tagEstimateRecTyp install = Row(EST_ROW_ITEM_GROUP3, "Install", "Hour", "HR");
    install.quantity = 2.5;
    sheet.push_back(install);
    sheet.push_back(Row(EST_ROW_CUT_LENGTH, "Cut length", "Weeding", "FT"));
    sheet.push_back(Row(EST_ROW_TYPEFACES, "Typefaces", "Set-up"));
    sheet.push_back(Row(EST_ROW_LETTERS, "Letters", "Per letter"));
    sheet.push_back(Row(EST_ROW_COLOURS, "Colours", "Per colour"));
    // The exact height of 0.75 selects the price step, not the 0.8 in the description. The
    // quantity comes from the row's own letterCount of 12, not from the 15 letters of the drawing.
    tagEstimateRecTyp lettering = Row(EST_ROW_LETTERING, "Helvetica", "(0.8) Arial Regular", "IN");
    lettering.textHeight = 0.75;
    lettering.letterCount = 12;
    sheet.push_back(lettering);
    sheet.push_back(Row(EST_ROW_COLOURED_AREA, "Coloured area", "", "SQ_FT"));
    tagEstimateRecTyp custom = Row(EST_ROW_CUSTOM, "Delivery", "Van", "U=Trip");
    custom.quantity = 1;
    custom.unitCost = 25;
    sheet.push_back(custom);
    sheet.push_back(Row(EST_ROW_ITEM, "Hardware", "Nothing", "EA"));

    // The first field is the row a colour is assigned to. Red and blue belong to row 1, so it
    // measures 288 + 144 = 432 sq in, or 3 sq ft; green has -1 and is left out.
    static const EstColorEntry colours[] = {
        {1, 0x0000FF, "Red", 288.0}, {1, 0xFF0000, "Blue", 144.0}, {-1, 0x00FF00, "Green", 72.0}};
    EstDrawingFigures figures = {24.0 * 36.0, 120.0, 2, 15, 3, 432.0, colours, 3};

    for (size_t pos = 0; pos < sheet.size(); ++pos) {
      tagEstimateRecTyp& row = sheet[pos];
      if (row.type == EST_ROW_ITEM_GROUP3) {
        // As the picker hands over the chosen item of group 3.
        row.fromDatabase = GetUCostMkupFromFile(3, row.name, row.description, &row.unitCost, &row.markup,
                                                &row.minimum, &row.surchargeRate, row.unit, 1);
      } else {
        LookUpEstimateRowPrices(&row);
      }
      // The position is passed along so that a colour-area row can find the colours assigned to
      // it. Pricing comes last because it multiplies the quantity by the unit cost, and both must
      // be set by then.
      row.quantity = MeasuredEstimateQuantity(row, static_cast<int>(pos), figures);
      PriceEstimateRow(&row);
      // A failed assertion leaves just this helper, not the calling test. The row count check in
      // CheckRows then reports the short list.
      ASSERT_NE(rows.Append(&row), nullptr);
    }
  }

  struct Expect {
    double quantity, price;
    int minApplied, fromDatabase;
  };

  // The count is asserted first, because the loop indexes expected by row number and would run
  // past its end if the sheet were longer.
  void CheckRows(EstimateRowList& rows, const std::vector<Expect>& expected) {
    ASSERT_EQ(rows.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < rows.Count(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i) + " " + rows[i]->name);
      EXPECT_NEAR(rows[i]->quantity, expected[i].quantity, 1e-9);
      EXPECT_NEAR(rows[i]->price, expected[i].price, 1e-9);
      EXPECT_EQ(rows[i]->minApplied, expected[i].minApplied);
      EXPECT_EQ(rows[i]->fromDatabase, expected[i].fromDatabase);
    }
  }

  // These prices add up to 244.95, the subtotal checked further down, so a changed price here has
  // to be carried over there.
  const std::vector<Expect> kPricedFromFullDb = {
      {0, 0, 0, 0},          // empty
      {3, 35, 1, 1},         // 3 sq ft x 2.50 + 20 % = 9.00, raised to 35
      {6, 10, 1, 1},         // 6 sq ft x 1.25 = 7.50, raised to 10
      {4, 19.8, 0, 1},       // 4 x 4.50 + 10 %
      {2.5, 112.5, 0, 1},    // 2.5 h x 45
      {10, 5, 1, 1},         // 10 ft x 0.10 = 1.00, raised to 5
      {2, 15, 0, 1},         // 2 x 7.50
      {15, 3.75, 0, 1},      // 15 x 0.25
      {3, 15, 0, 1},         // 3 x 5
      {12, 2.4, 0, 1},       // 12 letters of 0.75 in: the "1" step, 0.20
      {3, 1.5, 0, 1},        // 3 sq ft x 0.50
      {1, 25, 0, 0},         // custom
      {0, 0, 0, 0},          // an item the database does not have
  };

  // Two signs at 10 % off give a factor of 1.8 on both the subtotal and the surcharge.
  static AccountInfoRecord Record() {
    AccountInfoRecord rec = {};
    rec.signCount = 2;
    rec.discount = 10;
    rec.applySurcharge = 1;
    return rec;
  }
};

TEST_F(SheetTest, PricesEveryRowTypeFromTheDatabase) {
  ASSERT_TRUE(WriteEstDb(DbPath(), FullFixDb()));
  ASSERT_EQ(ReadEstDataBase(), 1);
  EstimateRowList rows;
  BuildSheet(rows);
  CheckRows(rows, kPricedFromFullDb);

  // 244.95 x 1.8 = 440.91. Just the bracket at 2 % and the coloured area at 10 % carry a
  // surcharge: 0.396 + 0.15 = 0.546, and x 1.8 that is 0.9828.
  EstimateTotals t = ComputeEstimateTotals(rows, Record());
  EXPECT_NEAR(t.subtotal, 244.95, 1e-9);
  EXPECT_NEAR(t.surchargeSum, 19.8 * 0.02 + 1.5 * 0.10, 1e-12);
  EXPECT_NEAR(t.discountedAmount, 440.91, 1e-9);
  EXPECT_NEAR(t.surchargeTotal, 0.546 * 1.8, 1e-12);
  EXPECT_NEAR(t.total, 440.91 + 0.9828, 1e-9);

  // The grid's texts for the raised row: the minimum star, trimmed quantity, unit name.
  char cell[64];
  // Rows are numbered from 1 on screen, so index 1 shows " 2". Amounts are padded to eight
  // characters and the star follows as a ninth, which keeps the digits aligned. A unit stored as
  // "U=Trip" shows the text after the prefix.
  const struct {
    int row, column;
    const char* text;
  } cells[] = {{1, EST_COL_NUMBER, " 2"},     {1, EST_COL_NAME, "Vinyl"},       {1, EST_COL_DESCRIPTION, "Red"},
               {1, EST_COL_QUANTITY, "       3"}, {1, EST_COL_UNIT_COST, "    2.50"}, {1, EST_COL_MARKUP, "      20"},
               {1, EST_COL_PRICE, "   35.00*"}, {1, EST_COL_UNIT, "sq ft"},       {1, EST_COL_SURCHARGE, "   0.000"},
               {3, EST_COL_PRICE, "   19.80"}, {4, EST_COL_QUANTITY, "     2.5"}, {11, EST_COL_UNIT, "Trip"},
               {5, EST_COL_UNIT, "ft"},       {12, EST_COL_NUMBER, "13"},        {0, EST_COL_NAME, "(empty)"}};
  for (const auto& c : cells) {
    FormatEstimateCell(*rows[c.row], c.row, c.column, cell, sizeof cell);
    EXPECT_STREQ(cell, c.text) << "row " << c.row << " column " << c.column;
  }
  EXPECT_TRUE(EstimateCellTyped(*rows[3], EST_COL_QUANTITY));
  EXPECT_FALSE(EstimateCellTyped(*rows[3], EST_COL_UNIT_COST));
  // Money decimals follow the settings.
  gEstMoney = MakeMoneySettings("EUR", ".", ",", 3, 3);
  // The formatter reads gEstMoney on each call, so the same row now prints with three decimals and
  // a comma, still eight characters wide before the star.
  FormatEstimateCell(*rows[1], 1, EST_COL_PRICE, cell, sizeof cell);
  EXPECT_STREQ(cell, "  35,000*");
}

TEST_F(SheetTest, PasswordDatabasePricesTheSameOnceOpened) {
  FixDb fix = FullFixDb();
  fix.password = "Sesame";
  ASSERT_TRUE(WriteEstDb(DbPath(), fix));
  // The first answer differs in case and the second is one letter short, so the comparison must be
  // exact. The third try still has to count.
  script.answers = {{true, "sesame"}, {true, "Sesam"}, {true, "Sesame"}};
  ASSERT_EQ(ReadEstDataBase(), 1);
  EstimateRowList rows;
  BuildSheet(rows);
  CheckRows(rows, kPricedFromFullDb);
  EXPECT_NEAR(ComputeEstimateTotals(rows, Record()).total, 441.8928, 1e-9);
}

TEST_F(SheetTest, ThreeWrongTriesGiveNoSheet) {
  FixDb fix = FullFixDb();
  fix.password = "Sesame";
  ASSERT_TRUE(WriteEstDb(DbPath(), fix));
  script.answers = {{true, "a"}, {true, "b"}, {true, "c"}};
  // The result -1 means the password was refused, unlike 0 for a missing file and 1 for a loaded
  // one. The database object still exists at this point, without groups, until ClearEstDataBase
  // resets the pointer.
  EXPECT_EQ(ReadEstDataBase(), -1);
  EXPECT_EQ(pEstDB->groupCount, 0);  // nothing past the password was read
  ClearEstDataBase();
  EXPECT_EQ(pEstDB, nullptr);
}

TEST_F(SheetTest, TruncatedDatabasePricesWhatItHas) {
  ASSERT_TRUE(WriteEstDb(DbPath(), FullFixDb()));
  std::vector<unsigned char> bytes = ReadBytes(DbPath());
  // The size of the marker includes its terminating zero, so the search matches the stored name
  // with its end. Cutting four bytes in leaves "Buil", a text broken off in the middle, and
  // reading must still return 1.
  const char marker[] = "Built-in";
  auto at = std::search(bytes.begin(), bytes.end(), marker, marker + sizeof marker);
  ASSERT_NE(at, bytes.end());
  bytes.erase(at + 4, bytes.end());  // inside group 3's name
  ASSERT_TRUE(WriteBytes(DbPath(), bytes));
  ASSERT_EQ(ReadEstDataBase(), 1);

  EstimateRowList rows;
  BuildSheet(rows);
  // Quantities stay as they were, because they come from the rows and the drawing. Rows 1 to 3
  // keep their prices since their groups lie before the cut, and the subtotal falls to 89.80.
  std::vector<Expect> expected = kPricedFromFullDb;
  // Built-in, group-3 and lettering prices are gone: those rows keep zero prices.
  for (int i : {4, 5, 6, 7, 8, 9, 10}) expected[i].price = 0, expected[i].fromDatabase = 0, expected[i].minApplied = 0;
  CheckRows(rows, expected);
  EXPECT_NEAR(ComputeEstimateTotals(rows, Record()).subtotal, 35 + 10 + 19.8 + 25, 1e-9);
}

TEST_F(SheetTest, MissingDatabaseLeavesTypedValues) {
  ASSERT_EQ(ReadEstDataBase(), 0);
  EstimateRowList rows;
  BuildSheet(rows);
  EXPECT_EQ(rows[1]->fromDatabase, 0);
  EXPECT_EQ(rows[1]->price, 0);
  EXPECT_EQ(rows[11]->price, 25);
  EXPECT_NEAR(ComputeEstimateTotals(rows, Record()).total, 25 * 2 * 0.9, 1e-9);
}

TEST_F(SheetTest, LongProgramPathPricesTheSame) {
  namespace fs = std::filesystem;
  // The second folder name is sized so that the program path comes to exactly 255 characters,
  // counting two separators and the 11 characters of the file name. The database path below it is
  // longer still, 263 characters. The fixture folder must be short enough to leave room for the
  // padding.
  std::string deep = JoinPath(folder, std::string(120, 'p'));
  deep = JoinPath(deep, std::string(255 - deep.size() - 1 - std::strlen("norvane.exe") - 1, 'q'));
  std::error_code ec;
  fs::create_directories(fs::path(deep) / "ESTIMATE", ec);
  ASSERT_FALSE(ec) << ec.message();
  script.programPath = JoinPath(deep, "norvane.exe");
  ASSERT_TRUE(WriteEstDb(JoinPath(JoinPath(deep, "ESTIMATE"), "prices.edb"), FullFixDb()));
  ASSERT_EQ(ReadEstDataBase(), 1);
  EstimateRowList rows;
  BuildSheet(rows);
  CheckRows(rows, kPricedFromFullDb);
}

// A result of -1 marks a row without a built-in price. Typefaces and colours share 999 and yet get
// 7.50 and 5 from the database in the tests above, so 999 must not be taken for "no price".
TEST(SheetRows, BuiltInNumbers) {
  EXPECT_EQ(BuiltInPriceNumber(EST_ROW_LETTERS), 0);
  EXPECT_EQ(BuiltInPriceNumber(EST_ROW_CUT_LENGTH), 1);
  EXPECT_EQ(BuiltInPriceNumber(EST_ROW_COLOURED_AREA), 2);
  EXPECT_EQ(BuiltInPriceNumber(EST_ROW_TYPEFACES), 999);
  EXPECT_EQ(BuiltInPriceNumber(EST_ROW_COLOURS), 999);
  EXPECT_EQ(BuiltInPriceNumber(EST_ROW_CUSTOM), -1);
}

}  // namespace
