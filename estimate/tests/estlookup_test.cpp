/*
 * Checks how the estimate turns units, item names and lettering heights into factors and prices.
 * The price tests describe a database in memory, write it to disk and load it with
 * ReadEstDataBase, and the lookups then answer from what was loaded. The unit name tests need no
 * database: they fill the string table in `script` and ask for names and codes. Unit settings are
 * shared state that the functions read when called, so a test can change them between two calls
 * and see the difference.
 */
#include "estimate/estlookup.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/tests/estfixture.h"

namespace {

// The lookups return 1 or 0 and write their results through pointers. The members below serve as
// those outputs, and a new fixture object for each test brings the marks back.
class LookupTest : public EstTest {
 protected:
  // A failed ASSERT in a helper leaves only the helper, so the test body would still go on to its
  // lookups. Such assertions also require the helper to return void.
  void LoadFull() {
    ASSERT_TRUE(WriteEstDb(DbPath(), FullFixDb()));
    ASSERT_EQ(ReadEstDataBase(), 1);
  }
  // Outputs preset to marks, so that "left as they were" shows.
  double cost = -1, markup = -1, minimum = -1, surcharge = -1;
  char unit[EST_UNIT_CODE_SIZE] = "keep";
};

TEST_F(LookupTest, ConvertsIntoEveryKnownUnit) {
  struct Case {
    const char* code;
    double value;
    int area;
    long double expected;
  };
  // Values go in as inches or square inches and come out in the unit of the code, rounded to two
  // decimals. 30 inches are 30 / 12 = 2.5 feet, while 1 inch is about 0.000016 miles and rounds to
  // 0. A square inch is 6.4516 square centimetres, which gives 6.45.
  const Case cases[] = {
      {"IN", 3.0, 0, 3.0L},         {"FT", 30.0, 0, 2.5L},       {"YD", 72.0, 0, 2.0L},
      {"MI", 1.0, 0, 0.0L},         {"MI", 633600.0, 0, 10.0L},  {"MM", 1.0, 0, 25.4L},
      {"CM", 10.0, 0, 25.4L},       {"M", 100.0, 0, 2.54L},      {"KM", 100000.0, 0, 2.54L},
      {"SQ_IN", 5.0, 1, 5.0L},      {"SQ_FT", 288.0, 1, 2.0L},   {"SQ_YD", 1296.0, 1, 1.0L},
      {"SQ_MM", 1.0, 1, 645.16L},   {"SQ_CM", 1.0, 1, 6.45L},    {"SQ_M", 10000.0, 1, 6.45L},
      {"FT", 1.0, 0, 0.08L},        // rounded to two decimals
      {"SQ_FT", 144.0, 0, 1.0L},    // codes are not checked against the kind of value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_NEAR(static_cast<double>(UnitConvert(c.code, c.value, c.area, 0)), static_cast<double>(c.expected), 1e-9);
  }
}

TEST_F(LookupTest, FactorOnlyAndUnknownCodes) {
  // A last argument of 1 asks for the bare factor. Rounding to two decimals would turn 1/144 into
  // 0.01, so the comparison is exact.
  EXPECT_EQ(UnitConvert("SQ_FT", 1.0, 1, 1), 1.0L / 144);  // unrounded, extended precision
  EXPECT_EQ(UnitConvert("FT", 1.0, 0, 1), 1.0L / 12);
  script.unitFactor = 2.54;  // centimetres on screen
  // The 123 plays no part when only the factor is wanted. A custom unit falls back on the screen
  // unit, and the area flag squares its factor: 2.54 * 2.54 = 6.4516.
  EXPECT_NEAR(static_cast<double>(UnitConvert("U=Panel", 123.0, 1, 1)), 2.54 * 2.54, 1e-12);
  // Lower case "ft" is not recognised as feet, so 10 inches are shown in the screen unit: 10 *
  // 2.54 = 25.4.
  EXPECT_NEAR(static_cast<double>(UnitConvert("ft", 10.0, 0, 0)), 25.4, 1e-9);  // case counts
  // Once this factor is set it replaces the squared screen factor for areas: 3 * 0.5 = 1.5.
  areaUnitConvertFactor = 0.5;
  EXPECT_NEAR(static_cast<double>(UnitConvert("EA", 3.0, 1, 0)), 1.5, 1e-9);
  // A null code is treated like an unknown one, and a length still uses the linear factor although
  // the area factor is set.
  EXPECT_NEAR(static_cast<double>(UnitConvert(nullptr, 1.0, 0, 0)), 2.54, 1e-9);
  // Huge values are still rounded through their full text.
  EXPECT_EQ(UnitConvert("IN", 1e300, 0, 0), static_cast<long double>(1e300));
}

TEST_F(LookupTest, FindsItemsByTypeAndItemName) {
  LoadFull();
  char item[EST_NAME_SIZE] = "Blue";
  // With a last argument of 1 the item name is an input to search for.
  ASSERT_EQ(GetUCostMkupFromFile(0, "Vinyl", item, &cost, &markup, &minimum, &surcharge, unit, 1), 1);
  EXPECT_EQ(cost, 3.0);
  EXPECT_EQ(markup, 10);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(surcharge, 5);
  EXPECT_STREQ(unit, "SQ_FT");
  EXPECT_STREQ(item, "Blue");

  char first[EST_NAME_SIZE] = "anything";
  // With a last argument of 0 the type's first item is taken whatever the buffer holds, and its
  // name is written back. The buffer therefore has to be writable and EST_NAME_SIZE long.
  ASSERT_EQ(GetUCostMkupFromFile(2, "Hardware", first, &cost, &markup, &minimum, &surcharge, unit, 0), 1);
  EXPECT_STREQ(first, "Bracket");
  EXPECT_EQ(cost, 4.5);
}

TEST_F(LookupTest, NotFoundLeavesTheOutputs) {
  LoadFull();
  struct Case {
    const char* what;
    int16_t group;
    const char* type;
    const char* item;
    int byName;
  };
  const Case cases[] = {
      {"group past the end", 5, "Vinyl", "Red", 1},  {"negative group", -1, "Vinyl", "Red", 1},
      {"no such type", 0, "Paper", "Red", 1},        {"type names are exact", 0, "vinyl", "Red", 1},
      {"no such item", 0, "Vinyl", "Green", 1},      {"type without items", 0, "Empty", "", 1},
      {"type without items, first item", 0, "Empty", "", 0},
  };
  // The outputs are not reset between cases. The checks after the loop therefore cover each of
  // these calls and the three that follow it: one write by any of them would show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char item[EST_NAME_SIZE];
    std::strcpy(item, c.item);
    EXPECT_EQ(GetUCostMkupFromFile(c.group, c.type, item, &cost, &markup, &minimum, &surcharge, unit, c.byName), 0);
    EXPECT_STREQ(item, c.item);
  }
  EXPECT_EQ(GetBuiltInUCostMkupFromFile(0, "Nothing", "", &cost, &markup, &minimum, &surcharge, unit), 0);
  EXPECT_EQ(GetTextSizeCost("Bare", 1.0L, &cost, &markup, &minimum, &surcharge, unit), 0);
  EXPECT_EQ(GetTextSizeCost("Nothing", 1.0L, &cost, &markup, &minimum, &surcharge, unit), 0);
  EXPECT_EQ(cost, -1);
  EXPECT_EQ(markup, -1);
  EXPECT_EQ(minimum, -1);
  EXPECT_EQ(surcharge, -1);
  EXPECT_STREQ(unit, "keep");
}

TEST_F(LookupTest, BuiltInPricesUseTheTypesFirstItem) {
  LoadFull();
  // The item text does not have to match anything, because the type alone decides the price.
  ASSERT_EQ(GetBuiltInUCostMkupFromFile(1, "Cut length", "ignored", &cost, &markup, &minimum, &surcharge, unit), 1);
  EXPECT_EQ(cost, 0.1);
  EXPECT_EQ(minimum, 5);
  EXPECT_STREQ(unit, "FT");
}

TEST_F(LookupTest, LetteringPriceByHeight) {
  LoadFull();
  struct Case {
    const char* style;
    long double height;
    double cost;
  };
  // An item's name is its height limit, and the first limit not below the height sets the price.
  // At 0.5 the first Helvetica item still applies, and at 0.75 the next one does. A height of
  // 1.004 would pass the limit of 1 if it were not rounded first. Metric limits are compared in
  // millimetres, so 0.3 inches become 0.3 * 25.4 = 7.62.
  const Case cases[] = {
      {"Helvetica", 0.25L, 0.10}, {"Helvetica", 0.5L, 0.10}, {"Helvetica", 0.75L, 0.20},
      {"Helvetica", 1.0L, 0.20},  {"Helvetica", 1.004L, 0.20},  // rounded to 1.00 first
      {"Helvetica", 3.0L, 0.35},  {"Metric", 0.3L, 0.05},       // 7.62 mm
      {"Metric", 1.0L, 0.15},     {"Metric", 5.0L, 0.15},       // past the last: the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + std::to_string(static_cast<double>(c.height)));
    // Clearing the cost keeps the answer of the case before from passing for this one.
    cost = -1;
    ASSERT_EQ(GetTextSizeCost(c.style, c.height, &cost, &markup, &minimum, &surcharge, unit), 1);
    EXPECT_EQ(cost, c.cost);
  }
}

TEST_F(LookupTest, LetteringItemsWithoutANumberKeepTheThresholdBefore) {
  FixDb fix = FullFixDb();
  // Group 4 holds the lettering styles. At height 0.1 the walk passes "Small" and stops at "2". At
  // height 5 the limit 2 is too low, "Big" repeats that 2 and is passed as well, and "9" is the
  // first that is high enough.
  fix.groups[4].types = {{"Odd", {{"Small", 1, 0, 0, 0, "IN"}, {"2", 2, 0, 0, 0, "IN"}, {"Big", 3, 0, 0, 0, "IN"},
                                  {"9", 9, 0, 0, 0, "IN"}}}};
  ASSERT_TRUE(WriteEstDb(DbPath(), fix));
  ASSERT_EQ(ReadEstDataBase(), 1);
  // "Small" has no threshold yet and cannot stop the walk; "Big" keeps 2 from the item before.
  GetTextSizeCost("Odd", 0.1L, &cost, &markup, &minimum, &surcharge, unit);
  EXPECT_EQ(cost, 2);
  GetTextSizeCost("Odd", 5.0L, &cost, &markup, &minimum, &surcharge, unit);
  EXPECT_EQ(cost, 9);
}

TEST_F(LookupTest, BuiltInAndLetteringNeedTheirGroups) {
  FixDb fix = FullFixDb();
  // Only groups 0 to 2 remain, so the lettering group at index 4 is gone. The ordinary lookup in
  // group 0 must go on working with such a shorter database.
  fix.groups.resize(3);
  ASSERT_TRUE(WriteEstDb(DbPath(), fix));
  ASSERT_EQ(ReadEstDataBase(), 1);
  EXPECT_EQ(GetBuiltInUCostMkupFromFile(1, "Cut length", "", &cost, &markup, &minimum, &surcharge, unit), 0);
  EXPECT_EQ(GetTextSizeCost("Helvetica", 1.0L, &cost, &markup, &minimum, &surcharge, unit), 0);
  char item[EST_NAME_SIZE] = "Red";
  EXPECT_EQ(GetUCostMkupFromFile(0, "Vinyl", item, &cost, &markup, &minimum, &surcharge, unit, 1), 1);
}

// The unit system is switched to 1 and back without reading the database again, so an answer
// remembered from an earlier call would fail. Without a database the text is emptied, not left as
// it was, and the call still returns 1.
TEST_F(LookupTest, AreaUnitFollowsTheUnitSystemOnEveryCall) {
  char area[EST_UNIT_CODE_SIZE] = "junk";
  EXPECT_EQ(GetAreaUnit(area), 1);  // no database loaded
  EXPECT_STREQ(area, "");
  LoadFull();
  GetAreaUnit(area);
  EXPECT_STREQ(area, "SQ_FT");
  script.unitSystem = 1;
  GetAreaUnit(area);
  EXPECT_STREQ(area, "SQ_M");
  script.unitSystem = 0;
  GetAreaUnit(area);
  EXPECT_STREQ(area, "SQ_FT");
}

// Fills the string table from which unit codes and names are taken. A code and its name sit at the
// same offset from their two base identifiers, which is what pairs them.
class UnitNameTest : public EstTest {
 protected:
  void SetUp() override {
    EstTest::SetUp();
    // Offsets 0 to 7 hold the names shown for codes, and 8 to 13 repeat some codes with the names
    // used for the drawing's own unit. Offset 10 is left blank on purpose, so the order of both
    // arrays matters.
    const char* linearCodes[] = {"IN", "FT", "YD", "MI", "MM", "CM", "M", "KM", "IN", "FT", "", "MM", "CM", "M"};
    const char* linearNames[] = {"Inches", "Feet", "Yards", "Miles", "Millimetres", "Centimetres", "Metres",
                                 "Kilometres", "inch", "foot", "", "mm", "cm", "metre"};
    for (int i = 0; i < 14; ++i) {
      script.strings[IDS_EST_UNIT_CODES + i] = linearCodes[i];
      script.strings[IDS_EST_UNIT_NAMES + i] = linearNames[i];
    }
    script.strings[IDS_EST_AREA_CODES + 0] = "SQ_IN";
    script.strings[IDS_EST_AREA_NAMES + 0] = "Square inches";
    script.strings[IDS_EST_AREA_CODES + 1] = "SQ_FT";
    script.strings[IDS_EST_AREA_NAMES + 1] = "Square feet";
    script.strings[IDS_EST_AREA_CODES + 16] = "EA";
    script.strings[IDS_EST_AREA_NAMES + 16] = "Each";
  }
};

TEST_F(UnitNameTest, CodesAndDisplayNames) {
  struct Case {
    const char* text;
    int16_t mode;
    const char* expected;
  };
  // Mode 0 turns a code into its name and mode 1 a name into its code. Codes must match exactly,
  // so "ft" comes back unchanged, while names match in any case. The custom prefix is accepted as
  // "U=" or "u=" and is cut off, and a text that is not found is returned as it is.
  const Case cases[] = {
      {"FT", 0, "Feet"},           {"SQ_FT", 0, "Square feet"}, {"EA", 0, "Each"},
      {"U=Panel", 0, "Panel"},     {"u=", 0, ""},               {"U", 0, "U"},
      {"HR", 0, "HR"},             {"", 0, ""},                 {"ft", 0, "ft"},
      {"feet", 1, "FT"},           {"SQUARE FEET", 1, "SQ_FT"}, {"each", 1, "EA"},
      {"Panel", 1, "Panel"},       {"", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
    const char* got = Process_UnitCode(c.text, c.mode);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, c.expected);
  }
  const char custom[] = "U=Sign";
  // No copy is made for a custom unit: the result points just past "U=" in the caller's text and
  // is good only as long as that text.
  EXPECT_EQ(Process_UnitCode(custom, 0), custom + 2);  // the same storage
  const char odd[] = "Feet";
  EXPECT_EQ(Process_UnitCode(odd, 1), std::string("FT"));
  EXPECT_STREQ(odd, "Feet");  // the caller's text is not upper-cased
  // A mode that is not supported gives null and not the text.
  EXPECT_EQ(Process_UnitCode("FT", 7), nullptr);
}

TEST_F(UnitNameTest, TablesAreFreedAndFilledAgain) {
  EXPECT_STREQ(Process_UnitCode("FT", 0), "Feet");
  // Mode 2 frees the tables and returns null. The next request for a name fills them again from
  // the strings.
  EXPECT_EQ(Process_UnitCode(nullptr, 2), nullptr);
  script.strings[IDS_EST_UNIT_NAMES + 1] = "Foot";  // seen only after the tables are filled again
  EXPECT_STREQ(Process_UnitCode("FT", 0), "Foot");
  EXPECT_EQ(Process_UnitCode(nullptr, 2), nullptr);
  EXPECT_EQ(Process_UnitCode(nullptr, 2), nullptr);  // twice is harmless
}

TEST_F(UnitNameTest, TheAreaUnitWithoutADatabaseIsTheDrawingUnitSquared) {
  // Each unit type is paired with the offset of its area name. Types 1 to 5 have their own, and
  // type 6 falls back on offset 0, the square inch.
  const struct {
    int unitType;
    int name;
  } cases[] = {{1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 0}};
  for (const auto& c : cases) {
    script.unitType = c.unitType;
    // The name is written just before it is asked for, after earlier calls have run, so it has to
    // be read from the strings at that moment.
    script.strings[IDS_EST_AREA_NAMES + c.name] = "area " + std::to_string(c.name);
    char name[100] = "junk";
    MyGetAreaUnitString(name, sizeof name);
    EXPECT_EQ(std::string(name), "area " + std::to_string(c.name)) << c.unitType;
  }
}

TEST_F(UnitNameTest, DrawingUnitName) {
  // These names come from offsets 8 and up: type 1 uses 8, type 2 uses 9, and types 3 to 5 use 11
  // to 13, skipping the blank one. Types 0 and 9 are outside the range and fall back on the inch.
  const struct {
    int unitType;
    const char* name;
  } cases[] = {{1, "inch"}, {2, "foot"}, {3, "mm"}, {4, "cm"}, {5, "metre"}, {0, "inch"}, {9, "inch"}};
  for (const auto& c : cases) {
    script.unitType = c.unitType;
    char name[100] = "junk";
    MyGetUnitString(name, sizeof name);
    EXPECT_STREQ(name, c.name) << c.unitType;
  }
  // With the string missing the result is an empty text, and the "junk" in the buffer must not
  // survive.
  script.strings.erase(IDS_EST_UNIT_NAMES + 8);
  script.unitType = 1;
  char name[100] = "junk";
  MyGetUnitString(name, sizeof name);
  EXPECT_STREQ(name, "");
}

}  // namespace
