/*
 * Checks the conversion between amounts and their text under different currency symbols and
 * separators. The settings are built by MakeMoneySettings and passed to FormatMoneyText and
 * ParseMoneyText, which also have short forms working on the shared `gEstMoney`. A test that
 * changes that global has to put it back, since later tests see the same one. Formatting reports
 * by its return value whether the text fitted, and parsing rewrites the text it is given, so it
 * needs a writable buffer.
 */
#include "estimate/estmoney.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// One call and its result. `width` is the least number of characters before a trailing symbol or
// thousands separators widen the text, and the last three numbers are switches.
struct FormatCase {
  const char* what;
  EstMoneySettings settings;
  double value;
  int width, decimals, thousands, trim, currency;
  const char* expected;
};

// The arguments are symbol, thousands separator, decimal separator, symbol position and number of
// digits. Positions 0 and 2 put the symbol in front, 1 and 3 behind, and in these tests no blank
// is added between symbol and figures.
const EstMoneySettings kUs = MakeMoneySettings("$", ",", ".", 0, 2);
const EstMoneySettings kEuro = MakeMoneySettings("EUR", ".", ",", 3, 2);
const EstMoneySettings kSwiss = MakeMoneySettings("Fr.", "'", ".", 2, 2);
const EstMoneySettings kAfter = MakeMoneySettings("$", ",", ".", 1, 2);

TEST(MoneyText, Formats) {
  // A symbol in front uses up leading blanks and is dropped when they are too few: "5.00" in width
  // 6 leaves two blanks, not enough for "Fr.", while width 7 leaves three. A symbol behind is
  // added and makes the text longer, so "12.00" in width 5 becomes six characters. Trimming
  // removes zeros only after the decimal separator and keeps the text right-aligned, so 10.000
  // ends as "10" and 100 stays whole.
  const FormatCase cases[] = {
      {"symbol in the room before the figures", kUs, 1234.5, 10, 2, 0, 0, 1, "  $1234.50"},
      {"one trailing zero trimmed", kUs, 2.5, 9, 2, 0, 1, 0, "      2.5"},
      {"bare separator trimmed too", kUs, 3.0, 9, 2, 0, 1, 0, "        3"},
      {"no room, no symbol in front", kUs, 12345.67, 8, 2, 0, 0, 1, "12345.67"},
      {"symbol after", kAfter, 12.0, 5, 2, 0, 0, 1, "12.00$"},
      {"thousands in the leading blanks", kUs, 1234567.891, 12, 2, 1, 0, 0, "1,234,567.89"},
      {"thousands widen a full text", kUs, 1234567.0, 7, 0, 1, 0, 0, "1,234,567"},
      {"thousands and symbol", kUs, 1234.5, 10, 2, 1, 0, 1, " $1,234.50"},
      {"negative with symbol", kUs, -12.5, 8, 2, 0, 0, 1, " $-12.50"},
      {"European separators", kEuro, 1234.5, 10, 2, 1, 0, 1, "  1.234,50EUR"},
      {"European trim", kEuro, 2.5, 6, 2, 0, 1, 0, "   2,5"},
      {"long symbol needs its room", kSwiss, 5.0, 6, 2, 0, 0, 1, "  5.00"},
      {"long symbol in front", kSwiss, 5.0, 7, 2, 0, 0, 1, "Fr.5.00"},
      {"apostrophe thousands", kSwiss, 1000.0, 8, 2, 1, 0, 0, "1'000.00"},
      {"trim keeps whole zeros", kUs, 100.0, 6, 0, 0, 1, 0, "   100"},
      {"trim stops at the separator", kUs, 10.0, 8, 3, 0, 1, 0, "      10"},
      {"three decimals", kUs, 0.125, 8, 3, 0, 0, 0, "   0.125"},
      {"small negative thousands", kUs, -1000.0, 9, 0, 1, 0, 0, "   -1,000"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    char buf[64];
    EXPECT_EQ(FormatMoneyText(c.settings, c.value, buf, sizeof buf, c.width, c.decimals, c.thousands, c.trim,
                              c.currency),
              1);
    EXPECT_STREQ(buf, c.expected);
  }
}

TEST(MoneyText, NeverWritesPastTheBuffer) {
  char buf[16];
  std::memset(buf, 'Z', sizeof buf);
  // The buffer is declared as 12 bytes although 16 exist, so the last four show any write past the
  // limit. The marker is as long as the width, 8 here, but is cut to what the buffer can hold:
  // five signs and the ending zero for a size of 6, and only the zero for a size of 1.
  EXPECT_EQ(FormatMoneyText(kUs, 1e300, buf, 12, 8, 2, 1, 0, 1), 0);
  EXPECT_STREQ(buf, "########");  // a marker, never a cut number
  for (size_t i = 12; i < sizeof buf; ++i) EXPECT_EQ(buf[i], 'Z');
  EXPECT_EQ(FormatMoneyText(kUs, 123.0, buf, 6, 8, 2, 0, 0, 0), 0);
  EXPECT_STREQ(buf, "#####");
  EXPECT_EQ(FormatMoneyText(kUs, 1.0, buf, 1, 8, 2, 0, 0, 0), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(FormatMoneyText(kUs, 1.0, nullptr, 10, 8, 2, 0, 0, 0), 0);
  // Just fits: seven characters and the zero.
  EXPECT_EQ(FormatMoneyText(kUs, 1234.5, buf, 8, 0, 2, 0, 0, 0), 1);
  EXPECT_STREQ(buf, "1234.50");
  char wide[600];
  EXPECT_EQ(FormatMoneyText(kUs, -1e308, wide, sizeof wide, 8, 2, 1, 1, 1), 1);
  // The number has 309 digits and takes 102 separators, which still fits into 600 characters.
  EXPECT_EQ(std::strncmp(wide, "-100,000,000,", 13), 0) << wide;  // no room left for the symbol
}

TEST(MoneyText, OddSettingsAreSafe) {
  // Empty keys: no thousands separator; an empty decimal separator falls back to the point.
  EstMoneySettings empty = MakeMoneySettings("", "", "", 0, 2);
  char buf[32];
  // Separators, trimming and a symbol are all asked for, but only the trimming has an effect:
  // 1234.50 becomes 1234.5, right-aligned to nine characters.
  FormatMoneyText(empty, 1234.5, buf, sizeof buf, 9, 2, 1, 1, 1);
  EXPECT_STREQ(buf, "   1234.5");
  // A thousands separator equal to the decimal one is ignored rather than making "1.234.50".
  EstMoneySettings same = MakeMoneySettings("$", ".", ".", 0, 2);
  FormatMoneyText(same, 1234.5, buf, sizeof buf, 8, 2, 1, 0, 0);
  EXPECT_STREQ(buf, " 1234.50");
  // Digits used as separators would make the number unreadable, so both are ignored: the point is
  // used and no thousands are marked.
  EstMoneySettings digit = MakeMoneySettings("$", "5", "0", 0, 2);
  FormatMoneyText(digit, 1234.5, buf, sizeof buf, 8, 2, 1, 1, 0);
  EXPECT_STREQ(buf, "  1234.5");
}

TEST(MoneyText, Parses) {
  const EstMoneySettings kNoThousands = MakeMoneySettings("$", "", ".", 0, 2);
  const EstMoneySettings kSpace = MakeMoneySettings("$", " ", ",", 0, 2);
  const EstMoneySettings kSame = MakeMoneySettings("$", ",", ",", 0, 2);
  struct Case {
    const char* what;
    EstMoneySettings settings;
    const char* text;
    double expected;
  };
  // Reading stops at the first character that cannot belong to the number, and what came before it
  // counts: "0x10" gives 0, and "1,5" gives 1 when there is no thousands separator. If both
  // separators are a comma it is taken as the decimal one, so "12,5" is 12.5. A value too large
  // for a double gives 0 and not infinity.
  const Case cases[] = {
      {"European", kEuro, "1.234,5", 1234.5},
      {"US thousands", kUs, "1,234,567.25", 1234567.25},
      {"leading blanks and trailing junk", kUs, "   -12.5kg", -12.5},
      {"plain", kUs, "42", 42.0},
      {"fraction only", kUs, ".5", 0.5},
      {"exponent", kUs, "1.5e3", 1500.0},
      {"dangling exponent", kUs, "2e", 2.0},
      {"nothing numeric", kUs, "abc", 0.0},
      {"empty", kUs, "", 0.0},
      {"sign alone", kUs, "-", 0.0},
      {"no infinities", kUs, "inf", 0.0},
      {"no NaN", kUs, "nan", 0.0},
      {"no hexadecimal", kUs, "0x10", 0.0},
      {"out of range", kUs, "1e999", 0.0},
      {"empty thousands separator", kNoThousands, "1,5", 1.0},
      {"space thousands separator", kSpace, "1 234 567,5", 1234567.5},
      {"thousands same as decimal", kSame, "12,5", 12.5},
      {"currency symbol first", kUs, "$12", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The parser changes its text, so the literal is copied into an array first.
    char text[64];
    std::strcpy(text, c.text);
    EXPECT_DOUBLE_EQ(ParseMoneyText(c.settings, text), c.expected);
  }
  char text[] = "1,234.5";
  ParseMoneyText(kUs, text);
  // Removing the comma moves the digits before it one place to the right and leaves a blank in
  // front.
  EXPECT_STREQ(text, " 1234.5");  // changed in place, keeping its length
}

TEST(MoneyText, FormattedTextsReadBack) {
  for (const EstMoneySettings& s : {kUs, kEuro, kSwiss}) {
    // Each value has at most two decimals, so nothing is lost when it is written. The largest one
    // fills the width exactly: "9,876,543.21" has twelve characters.
    for (double v : {0.0, 1.25, -7.5, 1234.56, 9876543.21}) {
      char buf[64];
      FormatMoneyText(s, v, buf, sizeof buf, 12, 2, 1, 0, 0);
      EXPECT_DOUBLE_EQ(ParseMoneyText(s, buf), v) << s.thousand << s.decimal << v;
    }
  }
}

TEST(MoneyText, SettingsFromIntlTexts) {
  // Texts and numbers are limited on the way in: the symbol to five characters and the digits to
  // the range 0 to 9, so 99 becomes 9 and -3 becomes 0.
  EstMoneySettings s = MakeMoneySettings("Dollars", "", ",", 1, 99);
  EXPECT_STREQ(s.currency, "Dolla");  // five characters
  EXPECT_EQ(s.thousand, '\0');
  EXPECT_EQ(s.decimal, ',');
  EXPECT_EQ(s.currencyPosition, 1);
  EXPECT_EQ(s.currencyDigits, 9);
  EXPECT_EQ(MakeMoneySettings("$", ",", ".", 0, -3).currencyDigits, 0);
  EstMoneySettings d = DefaultMoneySettings();
  EXPECT_STREQ(d.currency, "$");
  EXPECT_EQ(d.thousand, ',');
  EXPECT_EQ(d.decimal, '.');
  EXPECT_EQ(d.currencyPosition, 0);
  EXPECT_EQ(d.currencyDigits, 2);
}

TEST(MoneyText, ModuleSettingsAreUsedByTheShortForm) {
  // The global is saved and put back so that the order of the tests does not matter.
  EstMoneySettings saved = gEstMoney;
  gEstMoney = kAfter;
  char buf[32];
  FormatMoneyText(7.0, buf, sizeof buf, 5, 2, 0, 0, 1);
  EXPECT_STREQ(buf, " 7.00$");
  char text[] = "2,000.5";
  EXPECT_DOUBLE_EQ(ParseMoneyText(text), 2000.5);
  gEstMoney = saved;
}

#ifdef _WIN32
// WIN.INI [Intl] is read afresh on each call.
TEST(MoneyText, ReadsWinIniIntl) {
  const char* keys[] = {"sCurrency", "sThousand", "sDecimal", "iCurrency", "iCurrDigits"};
  char saved[5][32];
  // The default text marks a key that does not exist, which an empty text could not do because a
  // key may be present and empty.
  for (int i = 0; i < 5; ++i) GetProfileStringA("Intl", keys[i], "\x01", saved[i], sizeof saved[i]);

  // The five values all differ from the defaults, so a key that is not read shows up below.
  WriteProfileStringA("Intl", "sCurrency", "EUR");
  WriteProfileStringA("Intl", "sThousand", ".");
  WriteProfileStringA("Intl", "sDecimal", ",");
  WriteProfileStringA("Intl", "iCurrency", "3");
  WriteProfileStringA("Intl", "iCurrDigits", "3");
  ReadIntlMoneySettings();
  EXPECT_STREQ(gEstMoney.currency, "EUR");
  EXPECT_EQ(gEstMoney.thousand, '.');
  EXPECT_EQ(gEstMoney.decimal, ',');
  EXPECT_EQ(gEstMoney.currencyPosition, 3);
  EXPECT_EQ(gEstMoney.currencyDigits, 3);

  // Writing a null value deletes the key, and reading again must then give the defaults and not
  // the values left in `gEstMoney`.
  for (const char* key : keys) WriteProfileStringA("Intl", key, nullptr);
  ReadIntlMoneySettings();
  EXPECT_STREQ(gEstMoney.currency, "$");
  EXPECT_EQ(gEstMoney.thousand, ',');
  EXPECT_EQ(gEstMoney.decimal, '.');
  EXPECT_EQ(gEstMoney.currencyPosition, 0);
  EXPECT_EQ(gEstMoney.currencyDigits, 2);

  // Keys that were missing at the start are deleted again and the others get their old text, so
  // the user's profile ends as it began.
  for (int i = 0; i < 5; ++i)
    WriteProfileStringA("Intl", keys[i], std::strcmp(saved[i], "\x01") == 0 ? nullptr : saved[i]);
  gEstMoney = DefaultMoneySettings();
}
#endif

}  // namespace
