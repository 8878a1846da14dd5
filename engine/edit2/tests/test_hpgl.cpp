/*
 * Feeds HPGL plotter text through NVReadHPGL into a fresh DrawingDatabase, sends a small drawing
 * out through NVWriteHPGL, and checks what results. The read tests go through ReadText, list the
 * stored objects with Objects and compare their layers, closed flags, fills and boxes. Expected
 * sizes rest on 1016 plotter units to the inch, so 508 is half an inch. Bad input has to give
 * false together with an error text. The write test looks at the text of the file first and then
 * reads the same file into a second database.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/edit2/formats.h"
#include "engine/edit2/tests/foreignfixture.h"
#include "tests/support/filebytes.h"

using fmttest::ExpectBox;
using fmttest::Obj;
using fmttest::Objects;
using nvtest::ByteVec;

namespace {

std::string Scratch(const char* name) {
  // The folder is asked for on the first call only and then kept, so all names of one run land in
  // the same place.
  static const std::string folder = nvtest::ScratchFolder("hpgl");
  return folder + "/" + name;
}

bool ReadText(const std::string& text, DrawingDatabase& db, NVFormatResult* r) {
  return fmttest::ReadTextWith(NVReadHPGL, Scratch("in.plt"), text, db, r);
}

TEST(HPGLRead, PlotterStyleSemicolonsAndPensBecomeColourLayers) {
  DrawingDatabase db;
  NVFormatResult r;
  // The first run comes back to its start at 0,0 and so counts as closed, while the second, from
  // 2032 to 3048, stays open. SP0 puts the pen away and must not add a third layer.
  ASSERT_TRUE(ReadText("IN;SP1;PU0,0;PD1016,0,1016,1016,0,1016,0,0;PU;SP2;PU2032,0;PD3048,0;PU;SP0;", db, &r))
      << r.error << " line " << r.line;
  std::vector<Obj> o = Objects(db);
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[0].layer, "Pen 1");
  EXPECT_TRUE(o[0].closed);
  ExpectBox(o[0].box, 0, 0, 1, 1);
  EXPECT_EQ(o[1].layer, "Pen 2");
  EXPECT_FALSE(o[1].closed);
  ExpectBox(o[1].box, 2, 0, 3, 0);
  EXPECT_EQ(db.ColorCount(), 2);
  EXPECT_EQ(db.UndoSteps(), 1u);  // the whole import is one step
}

TEST(HPGLRead, ConverterStyleBlanksLineEndsLowerCaseAndRelativeMoves) {
  DrawingDatabase db;
  NVFormatResult r;
  // Blanks between numbers, instructions on lines of their own, no pen selected, relative moves.
  std::string text =
      "in\r\n"
      "pa 0 0\r\n"
      "pd\r\n"
      "pr 1016 0 0 1016 -1016 0 0 -1016\r\n"
      "pu 1016 1016 pd 508 0\r\n"       // still relative: from (0, 0) to (1, 1), then half an inch on
      "pa;pu 2032,2032;pd 2540 2032\r\n";
  // The four PR steps add up to zero in both directions, which closes the square at (0, 0). The
  // bare PA switches back to absolute coordinates, so the last line starts at 2032 / 1016 = 2
  // inches and not at an offset from the line before.
  ASSERT_TRUE(ReadText(text, db, &r)) << r.error << " line " << r.line;
  std::vector<Obj> o = Objects(db);
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o[0].layer, "Pen 1");
  EXPECT_TRUE(o[0].closed);
  ExpectBox(o[0].box, 0, 0, 1, 1);
  ExpectBox(o[1].box, 1, 1, 1.5, 1);
  ExpectBox(o[2].box, 2, 2, 2.5, 2);
}

TEST(HPGLRead, HPGL2WithDeviceEscapesScalingCirclesArcsPolygonsAndRectangles) {
  DrawingDatabase db;
  NVFormatResult r;
  std::string text =
      "\x1B%-12345X@PJL ENTER LANGUAGE=HPGL2\r\n"
      "\x1B" "E\x1B%0B"
      "BP1,\"job\";IN;PS10160,10160;CO\"made; by a converter\";SP1;PW0.5;\n"
      "IP0,0,1016,1016;SC0,100,0,100;\n"
      "PU0,0;PD100,100;PU;\n"                         // a line of 1 by 1 inch in user units
      "PU50,50;CI25;\n"                               // a circle of radius 0.25 inch
      "SC;PU1016,0;PD;AA0,0,90;PU;\n"                 // a quarter arc from (1,0) to (0,1)
      "SP2;PU2032,0;PM0;PD3048,0,3048,1016,2032,1016;PM2;FP;EP;\n"  // one filled polygon
      "PU4064,0;RA5080,508;PU0,2032;ER1016,508;\n"    // filled and edged rectangles
      "LBnot drawn\x03;DT*;LBstill not*;\n"
      "\x1B*b4W\x01\x02\x03\x04"                      // a raster data block passed over
      "\x1B%0A\x1B" "E\x1B%-12345X";
  // IP and SC lay 0 to 100 user units over 0 to 1016 plotter units, so CI25 around 50,50 spans
  // 0.25 to 0.75 inch. The bare SC ends that scaling, and later coordinates are plotter units
  // again.
  ASSERT_TRUE(ReadText(text, db, &r)) << r.error << " line " << r.line;
  std::vector<Obj> o = Objects(db);
  // FP and EP work on the same polygon buffer and must give one object, not two. The labels add
  // none; the second one ends at the * that DT has made the terminator.
  ASSERT_EQ(o.size(), 6u);
  ExpectBox(o[0].box, 0, 0, 1, 1);
  EXPECT_EQ(o[1].type, kEntOval);
  ExpectBox(o[1].box, 0.25, 0.25, 0.75, 0.75);
  // 0.5 / 25.4 is 0.0197 inch, which rounds to 20 thousandths.
  EXPECT_EQ(db.Entry(db.ChainMembers(db.WorkListHead())[0]).penWidth, 20);  // 0.5 mm
  EXPECT_FALSE(o[2].closed);
  ExpectBox(o[2].box, 0, 0, 1, 1, 1e-3);
  EXPECT_EQ(o[3].layer, "Pen 2");
  EXPECT_EQ(o[3].fill, kFillSolid);
  EXPECT_TRUE(o[3].closed);
  ExpectBox(o[3].box, 2, 0, 3, 1);
  EXPECT_EQ(o[4].fill, kFillSolid);
  // RA names the opposite corner in absolute units, 5080 / 1016 = 5 and 508 / 1016 = 0.5. ER gives
  // it as a step from the pen, so the box after this one runs from y 2 to 2.5.
  ExpectBox(o[4].box, 4, 0, 5, 0.5);
  EXPECT_EQ(o[5].fill, kFillNone);
  ExpectBox(o[5].box, 0, 2, 1, 2.5);
}

TEST(HPGLRead, EncodedPolylinesAndPenColours) {
  DrawingDatabase db;
  NVFormatResult r;
  // Pen up to (100, 200) absolute, then a drawn step of (50, 0); base-64 numbers, low digit first.
  std::string text = "IN;PC1,0,128,255;SP1;PE<=G\xC2O\xC5" "c\xC0\xBF;PU;";
  // The literal is split before the c because c is a hex digit and would otherwise be taken into
  // the escape in front of it.
  ASSERT_TRUE(ReadText(text, db, &r)) << r.error << " line " << r.line;
  std::vector<Obj> o = Objects(db);
  ASSERT_EQ(o.size(), 1u);
  ExpectBox(o[0].box, 100 / 1016.0, 200 / 1016.0, 150 / 1016.0, 200 / 1016.0);
  // PC sets the colour before SP1 selects the pen, and the layer made for that pen must still
  // receive it.
  const auto* ld = std::get_if<LayerData>(db.Data(db.ColorLayerByIndex(0)));
  ASSERT_NE(ld, nullptr);
  EXPECT_EQ(ld->colour, (RGBColor{0, 128, 255}));
}

// A pen-down run of 80,000 points is one object whose box spans every point (storing it once cost
// the square of its length).
TEST(HPGLRead, ALongPenDownRunIsOneObject) {
  // With 400 points to a row, x runs up to 399 * 10 = 3990 and y up to 80000 / 400 * 10 = 2000,
  // the limits of the box below. No two neighbouring points coincide, so none may be dropped as a
  // repeat.
  std::string text = "IN;SP1;PU0,0;PD";
  const int points = 80000;
  for (int i = 1; i <= points; ++i)
    text += std::to_string(i % 400 * 10) + "," + std::to_string(i / 400 * 10) + (i == points ? ";" : ",");
  DrawingDatabase db;
  NVFormatResult r;
  ASSERT_TRUE(ReadText(text + "PU;", db, &r)) << r.error;
  std::vector<Obj> o = Objects(db);
  ASSERT_EQ(o.size(), 1u);
  ExpectBox(o[0].box, 0, 0, 3990 / 1016.0, 2000 / 1016.0);
  // The path is the first member of the object, and its own chain holds the start point as well as
  // one entry for each drawn point, hence points + 1.
  int32_t path = db.FirstMember(db.ChainMembers(db.WorkListHead())[0]);
  EXPECT_EQ(db.ChainMembers(db.Entry(path).ownChain).size(), static_cast<size_t>(points) + 1);
}

TEST(HPGLRead, DamagedOrForeignFilesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The picture text is built with its length, 16, because it contains zero bytes that would end a
  // plain C string. The two scaling cases would both divide by zero, one through an empty user
  // range and one through equal scaling points. The device block announces 100000 bytes and only
  // two follow.
  const Case cases[] = {
      {"empty", ""},
      {"no instructions", " ;;\r\n"},
      {"a picture file", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
      {"a stray character", "IN;PD100,100;@"},
      {"a comment without its closing quote", "IN;CO\"never closed;PD0,0,10,10;"},
      {"a label without its terminator", "IN;LBrunning on"},
      {"a malformed number", "IN;PD--5,0;"},
      {"a number out of range", "IN;PD5000000000,0;"},
      {"a number too long", "IN;PD1" + std::string(60, '0') + ",0;"},
      {"scaling without extent", "IN;SC0,0,0,100;PD1,1;"},
      {"scaling points that coincide", "IN;IP0,0,0,0;SC0,100,0,100;"},
      {"an encoded polyline cut short", "IN;PE<=G"},
      {"a stray character in an encoded polyline", "IN;PE\x01\x02;"},
      {"a device data block past the end", "\x1B*b100000W\x01\x02"},
      {"a pen number out of range", "IN;SP99999;"},
      {"an encoded pen number out of range", "IN;PE:mPMIN\xCE;"},
      {"encoded fraction bits that are no number", "IN;PE>" + std::string(200, '?') + "\xBF;"},
      {"an arc angle out of range", "IN;PD;AA0,0,999999999;"},
      {"a pen width out of range", "IN;PW5000;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingDatabase db;
    NVFormatResult r;
    EXPECT_FALSE(ReadText(c.text, db, &r));
    EXPECT_FALSE(r.error.empty());
  }
  // A file cut anywhere reads what it holds up to the cut, without fault.
  std::string whole = "IN;SP1;PU0,0;PD1016,0,1016,1016;PU;SP2;CI508;PM0;PD0,0,10,10;PM2;FP;";
  // The result is left unchecked because a cut may or may not leave readable text; n = 0 is the
  // empty text refused above. The last pass takes the uncut text.
  for (size_t n = 0; n <= whole.size(); ++n) {
    DrawingDatabase db;
    NVFormatResult r;
    ReadText(whole.substr(0, n), db, &r);
  }
}

TEST(HPGLWrite, WrittenFilesAreInPlotterUnitsAndReadBack) {
  DrawingDatabase db;
  // Pens are numbered from the layer index plus one, so Red is written as SP2 and Hidden would
  // have been SP3.
  db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
  db.StoreColorLayer(RGBColor{0, 0, 255}, "Hidden", kLayerHidden);
  db.SetActiveColorIndex(0);
  db.StoreOval(2, 1, 1, 1, 0, kFillSolid, 0, nullptr);
  BoxData box;
  box.cx = 5, box.cy = 1, box.hw = 1, box.hh = 0.5;
  db.StoreBox(box, kFillNone, 0, nullptr);
  db.SetActiveColorIndex(1);
  int32_t c = 0, p = 0;
  db.StoreCompound(0, kFillNone, &c, &p);
  db.StoreMoveTo(p, 0, 3, false, nullptr);
  // The curve starts and ends at y 3 with both control points at 4, so its middle reaches 3 + 0.75
  // * 1 = 3.75. That, not 4, is the top expected after reading back.
  db.StoreCurveTo(p, 1, 4, 2, 4, 3, 3, nullptr);
  db.SetActiveColorIndex(2);
  db.StoreOval(9, 9, 1, 1, 0, kFillSolid, 0, nullptr);  // hidden layers are not plotted

  std::string path = Scratch("out.plt");
  FILE* f = std::fopen(path.c_str(), "wb");
  NVFormatResult w;
  ASSERT_TRUE(NVWriteHPGL(f, db, &w)) << w.error;
  // Closing flushes the buffered output; without it the bytes read next could be incomplete.
  std::fclose(f);
  ByteVec bytes = nvtest::ReadFileBytes(path);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("IN;", 0), 0u);
  EXPECT_NE(text.find("SP1;"), std::string::npos);
  EXPECT_NE(text.find("SP2;"), std::string::npos);
  EXPECT_EQ(text.find("SP3;"), std::string::npos);
  EXPECT_NE(text.find("PU3048,1016;"), std::string::npos);  // the oval starts at (3, 1) inches
  EXPECT_EQ(w.objects, 3);

  DrawingDatabase back;
  NVFormatResult r;
  f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(NVReadHPGL(f, back, &r)) << r.error;
  std::fclose(f);
  std::vector<Obj> o = Objects(back);
  ASSERT_EQ(o.size(), 3u);
  // Rounding to plotter units can shift an edge, so the boxes may differ by one unit, about 0.001
  // inch.
  const double unit = 1.0 / 1016;
  EXPECT_EQ(o[0].layer, "Pen 1");
  EXPECT_TRUE(o[0].closed);
  ExpectBox(o[0].box, 1, 0, 3, 2, unit);
  ExpectBox(o[1].box, 4, 0.5, 6, 1.5, unit);
  EXPECT_EQ(o[2].layer, "Pen 2");
  EXPECT_FALSE(o[2].closed);
  ExpectBox(o[2].box, 0, 3, 3, 3.75, unit);
}

}  // namespace
