// The open sheet: the block kept in the drawing, row commands, typed cells, colours assigned to rows,
// lettering rows and named forms, on a loaded price database and measured figures.
#include "estimate/estsheetmodel.h"

#include <cstring>
#include <string>
#include <vector>

#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estlookup.h"
#include "estimate/tests/estfixture.h"

namespace {

// Starts a colour with row -1, meaning no row has it yet. Areas are in square inches, so 144 makes
// 1 sq ft.
EstColorEntry Colour(int32_t rgb, const char* name, double area) {
  EstColorEntry c{};
  c.row = -1;
  c.color = rgb;
  std::strcpy(c.name, name);
  c.area = area;
  return c;
}

// Fixture for the open sheet: each test starts with the full price database loaded, fixed drawing
// figures and a sheet holding one empty row. The dialogs are replaced by callbacks that answer at
// once.
class SheetModelTest : public EstTest {
 protected:
  void SetUp() override {
    EstTest::SetUp();
    script.strings[IDS_EST_UNIT_CODES + 1] = "FT";
    script.strings[IDS_EST_UNIT_NAMES + 1] = "ft";
    script.strings[IDS_EST_AREA_CODES + 1] = "SQ_FT";
    script.strings[IDS_EST_AREA_NAMES + 1] = "sq ft";
    // The order follows the measured-row commands: EST_CMD_MEASURED_ROW itself makes "Cut length"
    // and + 5 makes "Coloured area". Reordering the names would give the rows wrong names.
    const char* measured[] = {"Cut length", "Typefaces", "Letters", "Colours", "Lettering", "Coloured area"};
    for (int i = 0; i < 6; ++i) script.strings[22040 + i] = measured[i];
    ASSERT_TRUE(WriteEstDb(DbPath(), FullFixDb()));
    ASSERT_EQ(ReadEstDataBase(), 1);
    Measure(sheet);
    Wire(sheet);
  }

  // 24 x 12 in page, 120 in of cut, 3 colours, 15 letters in 2 typefaces at 3 heights.
  static void Measure(EstSheetModel& s) {
    // The figures have to agree with each other by hand: the colours add up to 144 + 72 + 36 =
    // 252, and the letter table to 8 + 4 + 3 = 15 letters. An entry of that table gives font,
    // style, height and count.
    s.figures.pageArea = 288;
    s.figures.cutLength = 120;
    s.figures.colours = {Colour(0x0000FF, "Red", 144), Colour(0xFF0000, "Blue", 72), Colour(0x00FF00, "Green", 36)};
    s.figures.colouredArea = 252;
    s.figures.letters = 15;
    s.figures.typefaces = 2;
    s.figures.letterTable = {{1, 0, 0.75, 8}, {1, 0, 1.5, 4}, {2, 1, 1.5, 3}};
  }

  void Wire(EstSheetModel& s) {
    s.pickItem = [this](int group, char* typeName, TEstItemInfo* item) {
      // The group is noted before the answer is checked, so picked also records a picker that was
      // cancelled.
      picked.push_back(group);
      if (!answer) return 0;
      // Lettering is chosen by type alone, as its price depends on the letter height; the empty
      // item name says that no item was picked. Other groups get the first item of their first
      // type.
      if (group == EST_GROUP_LETTERING) {
        std::strcpy(typeName, "Helvetica");
        item->name[0] = '\0';
        return 1;
      }
      const TEstTypeInfo* type = EstTypeAt(EstGroupAt(group), 0);
      std::strcpy(typeName, type->name);
      *item = *EstItemAt(type, 0);
      return 1;
    };
    s.askCustomName = [](char* name, int size) {
      std::strncpy(name, "Delivery", size);
      return 1;
    };
    s.fontNames = [](int16_t font, int16_t style, char* face, char* styleName) {
      std::strcpy(face, font == 1 ? "Arial" : "Times");
      std::strcpy(styleName, style ? "Bold" : "Regular");
    };
    // Because of this row, a test's first RowCommand with false fills row 0, while Append leaves
    // the empty row in place and starts at row 1.
    s.AddNewRow(0);
  }

  // Appends a row through the popup, as a click below the last row does.
  void Append(int id) { ASSERT_TRUE(sheet.RowCommand(id, true)) << id; }

  EstSheetModel sheet;
  // The groups the picker was opened for, in order, so that a test can show that no question was
  // asked.
  std::vector<int> picked;
  // Set to false to act as a user who cancels the picker.
  bool answer = true;
};

TEST_F(SheetModelTest, TheKeptBlockHasItsLayoutAndComesBack) {
  // A colour-area row with three colours and a custom row: 76 + 160 + 2 + 12 + 160 bytes.
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_DATABASE_ROW, false));  // replaces the empty row
  // Colours go to the current row, so they are assigned before Append makes the custom row
  // current. In the block they follow their row as a 2-byte count and 4 bytes each, the 2 + 12 in
  // the sum above.
  for (int c = 0; c < 3; ++c) ASSERT_TRUE(sheet.ChangeColorList(c));
  Append(EST_CMD_CUSTOM);
  sheet.jobSurchargeRate = 7.5;
  std::vector<unsigned char> block = sheet.StoreBlock();
  ASSERT_EQ(block.size(), 410u);
  // The block starts with its own length, followed by the version at offset 4 and the row count at
  // offset 10. The damaged-block test patches these same offsets.
  int32_t size;
  std::memcpy(&size, block.data(), 4);
  EXPECT_EQ(size, 410);
  EXPECT_EQ(block[4], 3);
  EXPECT_EQ(block[10], 2);

  EstSheetModel back;
  // Restoring finds the stored colours among the figures of the drawing, so the sheet has to be
  // measured first. The flag starts as true to prove that a good block clears it.
  Measure(back);
  bool discard = true;
  ASSERT_EQ(back.RestoreBlock(block.data(), block.size(), &discard), 1);
  EXPECT_FALSE(discard);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_STREQ(back.Row(0)->name, "Vinyl");
  EXPECT_DOUBLE_EQ(back.Row(0)->quantity, 1.75) << "252 sq in in square feet";
  for (const EstColorEntry& c : back.figures.colours) EXPECT_EQ(c.row, 0) << c.name;
  EXPECT_STREQ(back.Row(1)->name, "Delivery");
  EXPECT_DOUBLE_EQ(back.jobSurchargeRate, 7.5);
}

// Restoring keeps what the user chose and typed but takes measurements from the drawing as it is
// now. Row 0 was red and green, 180 sq in, and comes back with red alone; the cut length doubles
// to 20 ft.
TEST_F(SheetModelTest, RestoringMeasuresTheDrawingAgain) {
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_DATABASE_ROW, false));
  ASSERT_TRUE(sheet.ChangeColorList(0));
  ASSERT_TRUE(sheet.ChangeColorList(2));
  Append(EST_CMD_MEASURED_ROW);  // cut length, 10 ft
  Append(EST_CMD_MEASURED_ROW);
  // UpdateValue acts on the current row, here the second cut-length row. Its typed flag is what
  // protects the 25 from being measured again.
  ASSERT_EQ(sheet.UpdateValue(EST_COL_QUANTITY, "25"), 1);  // typed over: kept
  std::vector<unsigned char> block = sheet.StoreBlock();

  EstSheetModel back;
  Measure(back);
  // The drawing has to change before RestoreBlock, which reads these figures while it builds the
  // rows.
  back.figures.cutLength = 240;
  back.figures.colours.erase(back.figures.colours.begin() + 2);  // green left the drawing
  ASSERT_EQ(back.RestoreBlock(block.data(), block.size(), nullptr), 1);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_DOUBLE_EQ(back.Row(0)->quantity, 1.0) << "144 sq in of red only";
  EXPECT_EQ(back.figures.colours[0].row, 0);
  EXPECT_DOUBLE_EQ(back.Row(1)->quantity, 20) << "the cut length as it is now";
  EXPECT_DOUBLE_EQ(back.Row(2)->quantity, 25);
  EXPECT_TRUE(back.Row(2)->editFlags & EST_TYPED_QUANTITY);
}

// A block with a wrong version or no size gives no rows and is marked for discarding. One that is
// merely damaged keeps the rows that can still be read and is not discarded.
TEST_F(SheetModelTest, DamagedAndForeignBlocks) {
  Append(EST_CMD_CUSTOM);
  Append(EST_CMD_CUSTOM);
  std::vector<unsigned char> good = sheet.StoreBlock();
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int rows;
    bool discard;
  };
  std::vector<Case> cases;
  // Patches a fresh copy of the good block, so one case cannot affect the next. The good block has
  // three rows: the empty one and two custom ones.
  auto with = [&](size_t at, std::vector<unsigned char> patch) {
    std::vector<unsigned char> b = good;
    for (size_t i = 0; i < patch.size(); ++i) b[at + i] = patch[i];
    return b;
  };
  // 0x83 is 3 with the 0x80 bit set, and that bit does not count towards the version.
  cases.push_back({"version 0x83 is version 3", with(4, {0x83, 0}), 3, false});
  cases.push_back({"another version", with(4, {2, 0}), 0, true});
  cases.push_back({"no size", with(0, {0, 0, 0, 0}), 0, true});
  // The good block is 76 + 3 x 160 = 556 bytes. Without the last 40 the third row is incomplete
  // and is dropped, while the two whole rows before it stay.
  cases.push_back({"cut inside the last row", std::vector<unsigned char>(good.begin(), good.end() - 40), 2, false});
  // The bytes 0x10, 0x27 are 10000 in little-endian order. Reading has to stop where the data
  // ends, after three rows, whatever the count claims.
  std::vector<unsigned char> bigCount = with(10, {0x10, 0x27});
  cases.push_back({"a row count past the block", bigCount, 3, false});
  // Offset 76 + 160 is the type field of the second row, after the header and one row.
  std::vector<unsigned char> typed14 = with(76 + 160, {14, 0});
  cases.push_back({"type 14 is a custom row", typed14, 3, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EstSheetModel back;
    Measure(back);
    bool discard = false;
    back.RestoreBlock(c.bytes.data(), c.bytes.size(), &discard);
    EXPECT_EQ(back.Count(), c.rows);
    EXPECT_EQ(discard, c.discard);
    for (int i = 0; i < back.Count(); ++i) EXPECT_GE(back.Row(i)->type, EST_ROW_EMPTY);
  }
  EstSheetModel back;
  back.RestoreBlock(typed14.data(), typed14.size(), nullptr);
  EXPECT_EQ(back.Row(1)->type, EST_ROW_CUSTOM);

  EstSheetModel empty;
  empty.AddNewRow(0);
  EXPECT_TRUE(empty.StoreBlock().empty()) << "a sheet of only its empty row keeps nothing";
}

// With false a command works at the current row, and with true it adds a row at the end, which
// then becomes current. The number added to EST_CMD_DATABASE_ROW selects the price group.
TEST_F(SheetModelTest, PopupCommandsFillAppendInsertAndDelete) {
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_DATABASE_ROW + 1, false));  // page area, replaces the empty row
  EXPECT_STREQ(sheet.Row(0)->name, "Board");
  EXPECT_DOUBLE_EQ(sheet.Row(0)->quantity, 2.0) << "288 sq in in the item's square feet";
  EXPECT_DOUBLE_EQ(sheet.Row(0)->price, 10.0) << "2 x 1.25 raised to the minimum";
  EXPECT_EQ(sheet.Row(0)->minApplied, 1);

  answer = false;
  EXPECT_FALSE(sheet.RowCommand(EST_CMD_DATABASE_ROW + 2, true)) << "a cancelled picker changes nothing";
  EXPECT_EQ(sheet.Count(), 1);
  answer = true;

  for (int id : std::vector<int>{EST_CMD_MEASURED_ROW, EST_CMD_MEASURED_ROW + 2, EST_CMD_MEASURED_ROW + 5}) Append(id);
  ASSERT_EQ(sheet.Count(), 4);
  EXPECT_EQ(sheet.current, 3);
  EXPECT_STREQ(sheet.Row(1)->name, "Cut length");
  EXPECT_DOUBLE_EQ(sheet.Row(1)->quantity, 10) << "120 in in feet";
  EXPECT_EQ(sheet.Row(1)->fromDatabase, 1);
  EXPECT_DOUBLE_EQ(sheet.Row(2)->quantity, 15);
  EXPECT_DOUBLE_EQ(sheet.Row(3)->quantity, 1.75);

  // The new row goes in at 2 and becomes current, which makes five rows. The custom row added next
  // is the sixth, at index 5, so the delete that follows hits the last row.
  sheet.current = 1;
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_INSERT_BELOW, false));
  EXPECT_EQ(sheet.current, 2);
  EXPECT_EQ(sheet.Row(2)->type, EST_ROW_EMPTY);
  Append(EST_CMD_CUSTOM);
  ASSERT_EQ(sheet.Count(), 6);
  sheet.current = 5;
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_DELETE, false));
  EXPECT_EQ(sheet.current, 4) << "deleting the last row makes the one before it current";
  EXPECT_EQ(sheet.Count(), 5);
}

TEST_F(SheetModelTest, TypedCells) {
  Append(EST_CMD_MEASURED_ROW);  // cut length at 1
  Append(EST_CMD_DATABASE_ROW + 2);  // an item at 2
  // The cases build on each other: a row keeps its value and flags from one case to the next, so
  // they cannot be reordered. The result is 1 for a changed number, 0 for no change and -1 for a
  // refused one, which leaves the old value in place.
  struct Case {
    int row, column;
    const char* text;
    int changed;
    double value;
    int16_t flags;
  } cases[] = {
      {1, EST_COL_QUANTITY, "12.3456", 1, 12.346, EST_TYPED_QUANTITY},
      {2, EST_COL_QUANTITY, "12.3456", 1, 12.346, 0},
      {2, EST_COL_QUANTITY, "12.3459", 0, 12.346, 0},
      {2, EST_COL_UNIT_COST, "4.50005", 0, 4.5, 0},
      {2, EST_COL_UNIT_COST, "4.6", 1, 4.6, EST_TYPED_UNIT_COST},
      {2, EST_COL_MARKUP, "abc", 1, 0, EST_TYPED_UNIT_COST | EST_TYPED_MARKUP},
      {2, EST_COL_QUANTITY, "4000000.1234", 1, 4000000.123, EST_TYPED_UNIT_COST | EST_TYPED_MARKUP},
      {2, EST_COL_QUANTITY, "1000000000", -1, 4000000.123, EST_TYPED_UNIT_COST | EST_TYPED_MARKUP},
  };
  // Typed numbers are rounded before they are compared. 12.3456 is stored as 12.346, and 12.3459
  // then rounds to the same value and counts as unchanged. Text that is no number, such as "abc",
  // reads as 0. The quantity flag is set on the measured row but not on the item row, which has no
  // measured quantity to override.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sheet.current = c.row;
    EXPECT_EQ(sheet.UpdateValue(c.column, c.text), c.changed);
    const tagEstimateRecTyp* r = sheet.Row(c.row);
    double v = c.column == EST_COL_QUANTITY ? r->quantity : c.column == EST_COL_UNIT_COST ? r->unitCost : r->markup;
    EXPECT_NEAR(v, c.value, 1e-9);
    EXPECT_EQ(r->editFlags, c.flags);
  }
  sheet.current = 2;
  // The result is 0 although the text is stored, so for a text column it must not be read as a
  // refusal.
  EXPECT_EQ(sheet.UpdateValue(EST_COL_DESCRIPTION, "Wall bracket, galvanised"), 0);
  EXPECT_STREQ(sheet.Row(2)->description, "Wall bracket, galvanised");
}

// A colour belongs to at most one row, and ChangeColorList toggles it for the current row. Both
// rows have to be measured again when a colour moves, or its area would be charged twice.
TEST_F(SheetModelTest, ColoursMoveBetweenColourAreaRows) {
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_DATABASE_ROW, false));
  Append(EST_CMD_DATABASE_ROW);
  sheet.current = 0;
  ASSERT_TRUE(sheet.ChangeColorList(0));
  EXPECT_DOUBLE_EQ(sheet.Row(0)->quantity, 1.0);
  ASSERT_TRUE(sheet.ChangeColorList(0));
  EXPECT_DOUBLE_EQ(sheet.Row(0)->quantity, 0) << "a second click releases it";
  EXPECT_EQ(sheet.figures.colours[0].row, -1);
  ASSERT_TRUE(sheet.ChangeColorList(0));
  sheet.current = 1;
  ASSERT_TRUE(sheet.ChangeColorList(0));
  EXPECT_EQ(sheet.figures.colours[0].row, 1) << "a colour of another row moves here with its area";
  EXPECT_DOUBLE_EQ(sheet.Row(0)->quantity, 0);
  EXPECT_DOUBLE_EQ(sheet.Row(1)->quantity, 1.0);

  // Colours remember their row by index, so inserting above must shift that index too. Red was on
  // row 1 and is now on row 2; otherwise its area would go to the wrong row.
  sheet.current = 0;
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_INSERT, false));
  EXPECT_EQ(sheet.figures.colours[0].row, 2) << "rows below an inserted one move down";
  Append(EST_CMD_CUSTOM);
  sheet.current = 3;
  EXPECT_FALSE(sheet.ChangeColorList(1)) << "only colour-area rows take colours";
}

TEST_F(SheetModelTest, LetteringRowsAreMadeFromTheLetterTable) {
  // Rows 0-4; the third is a lettering row and the fifth current.
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_CUSTOM, false));
  Append(EST_CMD_CUSTOM);
  // Each entry of the letter table makes one row. The row takes its name from the picker and its
  // description from the height, shown with one decimal, and the font names: 0.75 in font 1
  // becomes "(0.8)Arial Regular".
  Append(EST_CMD_LETTERING);  // three lettering rows at 2, 3, 4
  ASSERT_EQ(sheet.Count(), 5);
  EXPECT_STREQ(sheet.Row(2)->name, "Helvetica");
  EXPECT_STREQ(sheet.Row(2)->description, "(0.8)Arial Regular");
  EXPECT_DOUBLE_EQ(sheet.Row(2)->quantity, 8);
  EXPECT_DOUBLE_EQ(sheet.Row(2)->unitCost, 0.20) << "0.75 in falls under the 1 in threshold";
  EXPECT_STREQ(sheet.Row(4)->description, "(1.5)Times Bold");
  Append(EST_CMD_CUSTOM);
  Append(EST_CMD_CUSTOM);  // 6, current
  ASSERT_EQ(sheet.Count(), 7);

  // Cleared so that the check below sees just what UpdateTextRows asks for. The rows are rebuilt
  // where the first lettering row stood: three go and three return at 2 to 4, the custom rows end
  // up at 5 and 6, and current drops from 6 to 3.
  picked.clear();
  ASSERT_EQ(sheet.UpdateTextRows(false, false), 1);
  EXPECT_TRUE(picked.empty()) << "the style is known";
  EXPECT_EQ(sheet.current, 3) << "the current row moves up by the lettering rows removed above it";
  ASSERT_EQ(sheet.Count(), 7);
  EXPECT_EQ(sheet.Row(2)->type, EST_ROW_LETTERING);
  EXPECT_EQ(sheet.Row(5)->type, EST_ROW_CUSTOM);

  // Row 3 is current and one lettering row, at 2, lies above it, so current becomes 2. The four
  // rows left are the custom ones.
  sheet.figures.letterTable.clear();
  ASSERT_EQ(sheet.UpdateTextRows(false, false), 1);
  EXPECT_EQ(sheet.Count(), 4) << "no letters: the lettering rows go";
  EXPECT_EQ(sheet.current, 2);
  ASSERT_EQ(sheet.UpdateTextRows(true, false), 1);
  ASSERT_EQ(sheet.Count(), 5);
  EXPECT_EQ(sheet.Row(4)->type, EST_ROW_LETTERING) << "forced: one row with no letters, at the end";
  EXPECT_DOUBLE_EQ(sheet.Row(4)->quantity, 0);
}

// A form stores the rows and the names of their colours. The sheet has one colour-area row, three
// lettering rows and the coloured area, five in all, and a sign count of 2.5 is cut to 2.
TEST_F(SheetModelTest, NamedFormsCarryTheRowsAndAreMeasuredAgainOnLoading) {
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_DATABASE_ROW, false));
  ASSERT_TRUE(sheet.ChangeColorList(1));
  Append(EST_CMD_LETTERING);
  Append(EST_CMD_MEASURED_ROW + 5);
  sheet.signCount = 2.5;
  EstFormSheet form = sheet.ToForm();
  EXPECT_EQ(form.signCount, 2);
  ASSERT_EQ(form.rows.size(), 5u);
  ASSERT_EQ(form.rows[0].colourNames.size(), 1u);
  EXPECT_EQ(form.rows[0].colourNames[0], "Blue");

  EstSheetModel other;
  Measure(other);
  // The figures are changed before loading, so 576 sq in gives 4 sq ft where the saved sheet had
  // 1.75. The sheet is wired as well, since its lettering rows are made anew from the letter
  // table, and the empty row that Wire adds is replaced by the form's rows.
  other.figures.colouredArea = 576;
  Wire(other);
  other.FromForm(form);
  ASSERT_EQ(other.Count(), 5);
  EXPECT_EQ(other.Row(0)->type, EST_ROW_COLOUR_AREAS);
  EXPECT_DOUBLE_EQ(other.Row(0)->quantity, 0) << "colours are assigned anew";
  EXPECT_EQ(other.Row(1)->type, EST_ROW_COLOURED_AREA);
  EXPECT_DOUBLE_EQ(other.Row(1)->quantity, 4) << "the coloured area as it is now, in square feet";
  EXPECT_EQ(other.Row(2)->type, EST_ROW_LETTERING) << "lettering rows come back at the end";
  EXPECT_DOUBLE_EQ(other.signCount, 2);
}

// The new list has blue first and red second, so matching by index would hand blue to the row.
// Colours are matched by value instead: red keeps row 0 with its new area of 72 sq in, which is
// 0.5 sq ft.
TEST_F(SheetModelTest, SwitchingTheAreaSourceKeepsColoursByValue) {
  ASSERT_TRUE(sheet.RowCommand(EST_CMD_DATABASE_ROW, false));
  ASSERT_TRUE(sheet.ChangeColorList(0));
  ASSERT_TRUE(sheet.ChangeColorList(2));
  sheet.SwitchAreaSource({Colour(0xFF0000, "Blue", 288), Colour(0x0000FF, "Red", 72)}, 360);
  EXPECT_EQ(sheet.figures.colours[1].row, 0) << "red went with the row";
  EXPECT_EQ(sheet.figures.colours[0].row, -1);
  EXPECT_DOUBLE_EQ(sheet.Row(0)->quantity, 0.5) << "green has no panel area and is dropped";
}

}  // namespace
