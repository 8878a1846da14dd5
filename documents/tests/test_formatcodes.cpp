/*
 * Checks that vector and raster format names, numeric codes, file patterns and extensions agree
 * with one another. The filter builders fill a string with label and pattern pairs, each piece
 * ended by a NUL, and return the one-based position of the entry for a given code, or 0 when no
 * entry has it. The tests split that string into pieces to count the entries and to turn positions
 * back into codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/formatcodes.h"

namespace {

std::vector<std::string> Parts(const std::string& filter) {
  std::vector<std::string> out;
  size_t at = 0;
  // After each piece the position steps past its NUL, so a NUL found there is the list's closing
  // one and ends the loop without an empty piece.
  while (at < filter.size() && filter[at] != '\0') {
    size_t nul = filter.find('\0', at);
    out.push_back(filter.substr(at, nul - at));
    at = nul + 1;
  }
  return out;
}

TEST(FormatCodes, NamesGiveCodesAndPatterns) {
  struct Case {
    const char* name;
    short code;
    const char* pattern;
  };
  // Vector and raster codes overlap: 2 is both Illustrator 88 and ZSoft PCX, so a code means
  // something only together with its family. "Photoshoq" still gives 8, so a name need not match
  // to its last letter.
  const Case cases[] = {
      {"Norvane", 0, "*.NV;*.ND;*.NC"},  {"Clip Art", 5, "*.ca"},     {"Corel 5 CMX", 13, "*.cmx"},
      {"CorelDRAW 3.0 EPS", 1, "*.eps"}, {"Illustrator 88", 2, "*.ai;*.eps"}, {"FreeHand 3.0", 3, "*.eps"},
      {"DXF", 4, "*.dxf"},               {"HPGL", 9, "*.plt;*.hpg"}, {"Ikarus", 10, "*.ik"},
      {"Text", 8, "*.txt"},              {"DesignCAD DC2", 6, "*.dc2"}, {"Generic CAD", 7, "*.dwg"},
      {"ZSoft PCX", 2, "*.pcx"},         {"Photoshop", 8, "*.psd"},  {"Photoshoq", 8, "*.psd"},
      {"ASCII TXX", 15, "*.txt"},        {"LaserViex", 18, "*.lv"},  {"PhotoCD", 5, "*.pcd"},
      {"WMF", 26, "*.wmf"},              {"BrookTrout", 30, "*.301"}, {"Unknown", 0, "*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pattern;
    EXPECT_EQ(GetFormatFilterAndCode(c.name, &pattern), c.code);
    EXPECT_EQ(pattern, c.pattern);
  }
  std::string all;
  EXPECT_EQ(GetFormatFilterAndCode("All readable", &all, false), 33);
  EXPECT_EQ(all.find("*.wmf"), std::string::npos);
  GetFormatFilterAndCode("All readable", &all, true);
  EXPECT_NE(all.find("*.wmf"), std::string::npos);
}

TEST(FormatCodes, FilterListsLayoutPreselectionAndIndexes) {
  std::string f;
  EXPECT_EQ(BuildVectorOpenFilter(&f, 2), 10);  // the first Illustrator entry
  std::vector<std::string> p = Parts(f);
  ASSERT_EQ(p.size(), 26u);
  EXPECT_EQ(p[0], "Norvane (*.NV;*.ND;*.NC)");
  EXPECT_EQ(p[1], "*.NV;*.ND;*.NC");
  EXPECT_EQ(p[14], "HPGL (*.plt;*.hpg)");
  EXPECT_EQ(f.substr(f.size() - 7), std::string("*.txt\0\0", 7));  // the list ends with a second NUL
  EXPECT_EQ(BuildVectorOpenFilter(&f, 11), 0);  // a code no entry carries
  // Piece 14 is the HPGL label, which makes it entry 14 / 2 + 1 = 8, and index 8 gives code 9.
  // Index 14 is one past the 13 entries and gives 0, the same value as Norvane's code.
  EXPECT_EQ(FilterIndexToFormatCode(8, f), 9);
  EXPECT_EQ(FilterIndexToFormatCode(13, f), 8);
  EXPECT_EQ(FilterIndexToFormatCode(14, f), 0);
  EXPECT_EQ(FilterIndexToFormatCode(0, f), 0);

  EXPECT_EQ(BuildNativeOpenFilter(&f, 0), 1);
  EXPECT_EQ(BuildNativeOpenFilter(&f, 4), 0);
  EXPECT_EQ(Parts(f).size(), 2u);
  EXPECT_EQ(BuildVectorSaveFilter(&f, 4), 5);
  EXPECT_EQ(Parts(f).size(), 14u);

  EXPECT_EQ(BuildRasterFilter(&f, 9, true, false), 4);
  p = Parts(f);
  ASSERT_EQ(p.size(), 26u);  // 13 entries without WMF
  EXPECT_EQ(p[0], "All readable");
  EXPECT_EQ(BuildRasterFilter(&f, 26, true, true), 12);
  EXPECT_EQ(Parts(f).size(), 28u);
  EXPECT_EQ(BuildRasterFilter(&f, 10, false, false), 6);
  EXPECT_EQ(BuildRasterFilter(&f, kRasPNG, false, false), 7);
}

TEST(FormatCodes, Extensions) {
  EXPECT_STREQ(GetVectorExtension(0), ".NV");
  EXPECT_STREQ(GetVectorExtension(9), ".plt");
  EXPECT_STREQ(GetVectorExtension(11), ".ukn");
  EXPECT_STREQ(GetRasterExtension(9), ".jpg");
  EXPECT_STREQ(GetRasterExtension(31), ".iff");
  EXPECT_STREQ(GetRasterExtension(32), ".ukn");
  EXPECT_STREQ(GetRasterExtension(33), ".*");
  EXPECT_STREQ(GetRasterExtension(kRasPNG), ".png");
}

TEST(FormatCodes, TheFormatANameBelongsTo) {
  // Letter case is ignored, and a dot in a folder name does not count as an extension. No match
  // gives -1 because 0 is a real code.
  struct Case { const char* name; short code; } cases[] = {
      {"C:\\signs\\logo.NV", 0}, {"logo.nd", 0}, {"logo.ca", 5}, {"x.DXF", 4}, {"x.plt", 9}, {"x.hpg", 9},
      {"x.eps", 1},  // the first of the formats that share it
      {"x.ai", 2}, {"x.cmx", 13}, {"x.tif", -1}, {"C:\\a.b\\noext", -1}, {"trailing.", -1}, {nullptr, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(VectorFormatOfName(c.name), c.code) << (c.name ? c.name : "null");
}

}  // namespace
