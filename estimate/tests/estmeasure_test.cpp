// What the sheet measures of a drawing: colour areas as boxes round each colour's objects, placed
// images left out, letters and typefaces by font, style and height; the page and the panels.
#include "estimate/estmeasure.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/fonts.h"
#include "estimate/tests/estdoc.h"

namespace {

// Gives each test a drawing with three colour layers, of which the third is hidden, and helpers
// that store objects in the active colour.
class Measure : public esttest::EstDocument {
 protected:
  // The font list is created before the families are asked for. If no family has two styles,
  // `haveFonts` stays false, the font and style names stay empty, and the case that needs a second
  // style is skipped.
  void SetUp() override {
    EstDocument::SetUp();
    CreateFontList(doc->GetHandle(), 1);
    NVFontFamily* families = nullptr;
    short count = 0;
    GetFontFamilyInfo(&families, &count);
    // A family with two styles, for the typeface cases.
    for (short i = 0; i < count && !haveFonts; ++i)
      if (families[i].StyleCount > 1) {
        face = families[i].Name;
        style0 = families[i].Styles[0].Name;
        style1 = families[i].Styles[1].Name;
        haveFonts = true;
      }
    red = db->StoreColorLayer(RGBColor{255, 0, 0}, "Red");
    blue = db->StoreColorLayer(RGBColor{0, 0, 255}, "A very long colour name");
    hidden = db->StoreColorLayer(RGBColor{0, 255, 0}, "Hidden", kLayerHidden);
  }
  // Makes a layer the active colour, which the objects stored afterwards take. It must therefore
  // be called before Box or Text.
  void Use(int32_t layer) { ASSERT_EQ(db->SetActiveColorIndex(db->ColorIndexOfLayer(layer)), 0); }
  // Turns two corners into the centre and half sizes that a box is stored with: (5, 0) to (6, 1)
  // becomes centre (5.5, 0.5) with half sizes of 0.5. `list` chooses the chain to store into, and
  // 0 is the drawing itself.
  int32_t Box(double x0, double y0, double x1, double y1, int32_t list = 0) {
    BoxData b;
    b.cx = (x0 + x1) / 2, b.cy = (y0 + y1) / 2, b.hw = (x1 - x0) / 2, b.hh = (y1 - y0) / 2;
    int32_t e = 0;
    EXPECT_EQ(db->StoreBox(b, kFillSolid, list, &e), 0);
    return e;
  }
  int32_t Text(const char* s, double size, const char* font = nullptr, const char* style = nullptr) {
    if (!font) font = face.c_str();
    if (!style) style = style0.c_str();
    TextData t;
    t.text = s;
    t.size = size;
    t.font = font;
    t.style = style;
    int32_t e = 0;
    EXPECT_EQ(db->StoreText(t, kFillSolid, 0, &e), 0);
    return e;
  }
  // Returns -1 for a colour that is not listed, which cannot be confused with a listed colour of
  // area 0.
  double AreaOf(const EstMeasurements& m, const char* name) {
    for (const EstColorEntry& c : m.colours)
      if (std::string(c.name) == name) return c.area;
    return -1;
  }
  int32_t red = 0, blue = 0, hidden = 0;
  bool haveFonts = false;
  std::string face, style0, style1;
  // A text in a font the system lacks is told about: the recorder answers.
  NVMessageRecorder messages;
};

TEST_F(Measure, AColourHasTheAreaOfTheBoxRoundItsObjects) {
  Use(red);
  Box(0, 0, 2, 1);
  Box(5, 0, 6, 1);  // 3 in beyond the first, on the same line
  Use(blue);
  int32_t group = 0;
  ASSERT_EQ(db->StoreGroup(0, &group), 0);
  // The blue box is moved into the group's own chain, so it is counted only if the measuring goes
  // down into groups.
  ASSERT_EQ(db->MoveToChain(Box(10, 10, 11, 14), db->Entry(group).ownChain), 0);  // inside a group
  ImageData image;
  image.cx = 20, image.cy = 20, image.hw = 5, image.hh = 5;
  image.fileName = "scan.tif";
  Use(hidden);
  ASSERT_EQ(db->StoreImage(image, 0, nullptr), 0);  // a placed image gives its colour no area

  EstMeasurements m = MeasureCurrentDrawing(false, nullptr);
  ASSERT_EQ(m.ColourCount(), 2);
  // The box round both red objects runs from 0 to 6 across and 0 to 1 up, which is 6. The blue box
  // is 1 by 4, and the two together make the coloured area of 10.
  EXPECT_DOUBLE_EQ(AreaOf(m, "Red"), 6.0) << "the box round both, not the 3 sq in they cover";
  EXPECT_DOUBLE_EQ(AreaOf(m, "A very long col"), 4.0) << "names are cut to 15 characters";
  EXPECT_EQ(m.colours[0].color, 0x0000FF) << "a COLORREF";
  EXPECT_EQ(m.colours[0].row, -1);
  EXPECT_DOUBLE_EQ(m.colouredArea, 10.0);
  EXPECT_DOUBLE_EQ(m.pageArea, 24.0 * 12.0);
  // Cut length adds up the outline of each object, not of the box round a colour: 2 * (2 + 1) = 6,
  // 2 * (1 + 1) = 4 and 2 * (1 + 4) = 10. The image adds nothing.
  EXPECT_NEAR(m.cutLength, 6 + 4 + 10, 1e-9);
}

TEST_F(Measure, LettersAndTypefaces) {
  Use(red);
  // The table has one entry for each font, style and height, while typefaces count font and style
  // alone. Two heights of one style therefore make two entries but one typeface. The font column
  // is not read: `face` is used throughout.
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> texts;  // text, size, font, style
    int letters, typefaces, entries;
    bool needsFonts;
  } cases[] = {
      {"blanks are no letters", {{"AB C", "1", "*", "0"}}, 3, 1, 1, false},
      {"two heights, one typeface", {{"AB", "1", "*", "0"}, {"CD", "2", "*", "0"}}, 4, 1, 2, false},
      {"another style is another typeface",
       {{"AB", "1", "*", "0"}, {"CD", "1", "*", "1"}}, 4, 2, 2, true},
      {"no text", {}, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsFonts && !haveFonts) continue;
    // Clearing the drawing takes its colour layers along, so red has to be stored and made active
    // again before any text.
    db->Clear();
    red = db->StoreColorLayer(RGBColor{255, 0, 0}, "Red");
    Use(red);
    for (const auto& t : c.texts) Text(t[0].c_str(), std::stod(t[1]), face.c_str(), (t[3] == "0" ? style0 : style1).c_str());
    EstMeasurements m;
    MeasureLetters(*db, &m);
    EXPECT_EQ(m.letters, c.letters);
    EXPECT_EQ(m.typefaces, c.typefaces);
    EXPECT_EQ(static_cast<int>(m.letterTable.size()), c.entries);
  }
  // The last case left the drawing without text, so the table must be empty here.
  EstMeasurements m;
  MeasureLetters(*db, &m);
  EXPECT_TRUE(m.letterTable.empty());
  db->Clear();
  red = db->StoreColorLayer(RGBColor{255, 0, 0}, "Red");
  Use(red);
  Text("ABC", 1.5);
  MeasureLetters(*db, &m);
  ASSERT_EQ(m.letterTable.size(), 1u);
  EXPECT_DOUBLE_EQ(m.letterTable[0].height, 1.5);
  EXPECT_EQ(m.letterTable[0].count, 3);
}

// The flag asks for the panels to be measured. When no colour has area there, `usable` turns false
// and the figures come from the drawing, so the caller still gets a result.
TEST_F(Measure, ThePanelsAreUsableOnlyWhenAColourHasAreaThere) {
  Use(red);
  Box(0, 0, 4, 4);
  bool usable = true;
  EstMeasurements m = MeasureCurrentDrawing(true, &usable);
  EXPECT_FALSE(usable);
  EXPECT_DOUBLE_EQ(AreaOf(m, "Red"), 16.0) << "measured from the drawing instead";

  Use(blue);
  // This box goes into the panel layer's chain. The panels now have 2 * 3 = 6 of blue, and red,
  // which lies only in the drawing, drops out of the result.
  Box(0, 0, 2, 3, db->PanelLayerHead());
  m = MeasureCurrentDrawing(true, &usable);
  EXPECT_TRUE(usable);
  ASSERT_EQ(m.ColourCount(), 1);
  EXPECT_DOUBLE_EQ(m.colours[0].area, 6.0);
  // Without the flag the drawing is measured again even though the panels could be used.
  m = MeasureCurrentDrawing(false, &usable);
  EXPECT_DOUBLE_EQ(AreaOf(m, "Red"), 16.0);
}

}  // namespace
