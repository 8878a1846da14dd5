/*
 * Runs small DXF texts through NVReadDXF and small drawings through the DXF and EPS writers, and
 * checks the objects, layers, colours and boxes that come out. Dxf turns group pairs into text,
 * ReadText passes it through a scratch file into a database owned by the test, and Objects lists
 * that database. The position in that list is also used as the position in the chain of the work
 * list head. The tests share one scratch folder, and each read uses the same in.dxf there. The DXF
 * and EPS writer tests close their output before reading it back, so that all of it is on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/geometry.h"
#include "engine/common/scriptfmt.h"
#include "engine/edit2/foreignutil.h"
#include "engine/edit2/formats.h"
#include "engine/edit2/tests/foreignfixture.h"
#include "tests/support/filebytes.h"

using fmttest::ExpectBox;
using fmttest::Obj;
using fmttest::Objects;
using nvtest::ByteVec;

namespace {

// The folder is asked for once, on the first call, and kept for the rest of the run.
std::string Scratch(const char* name) {
  static const std::string folder = nvtest::ScratchFolder("dxf");
  return folder + "/" + name;
}

// Group pairs written as "code\nvalue\n", in the form a release 12 program writes them.
std::string Dxf(std::initializer_list<std::pair<int, std::string>> pairs, const char* eol = "\n") {
  std::string s;
  for (const auto& [code, value] : pairs) {
    char buf[16];
    // Pads the code to three places, as in "  0". The writer test looks for codes in this same
    // form.
    std::snprintf(buf, sizeof buf, "%3d", code);
    s += buf;
    s += eol;
    s += value;
    s += eol;
  }
  return s;
}

// Gives the reader's own result. On a refusal r holds the reason, and the database may hold what
// was read up to then.
bool ReadText(const std::string& text, DrawingDatabase& db, NVFormatResult* r) {
  return fmttest::ReadTextWith(NVReadDXF, Scratch("in.dxf"), text, db, r);
}

// Layer CUT has colour number 1, which is red, and Lettering has 5, blue. The text stops after the
// tables without an end of file, so that an ENTITIES section can be joined on.
const std::string kR12Tables = Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                                    {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"},
                                    {0, "LAYER"}, {2, "CUT"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"},
                                    {0, "LAYER"}, {2, "Lettering"}, {70, "0"}, {62, "5"}, {6, "CONTINUOUS"},
                                    {0, "ENDTAB"}, {0, "ENDSEC"}});

TEST(DXFRead, Release12EntitiesLayersAndColours) {
  std::string text = kR12Tables + Dxf({
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "LINE"}, {8, "CUT"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "2.0"}, {21, "1.0"}, {31, "0.0"},
      {0, "CIRCLE"}, {8, "CUT"}, {10, "5.0"}, {20, "5.0"}, {30, "0.0"}, {40, "1.5"},
      {0, "ARC"}, {8, "0"}, {10, "0.0"}, {20, "0.0"}, {40, "1.0"}, {50, "0.0"}, {51, "90.0"},
      // A closed polyline of two straight edges and a half circle: (0,0) (2,0) bulge 1 to (2,2), back.
      {0, "POLYLINE"}, {8, "CUT"}, {66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "1"},
      {0, "VERTEX"}, {8, "CUT"}, {10, "10.0"}, {20, "0.0"},
      {0, "VERTEX"}, {8, "CUT"}, {10, "12.0"}, {20, "0.0"}, {42, "1.0"},
      {0, "VERTEX"}, {8, "CUT"}, {10, "12.0"}, {20, "2.0"},
      {0, "VERTEX"}, {8, "CUT"}, {10, "10.0"}, {20, "2.0"},
      {0, "SEQEND"}, {8, "CUT"},
      {0, "TEXT"}, {8, "Lettering"}, {10, "0.0"}, {20, "10.0"}, {40, "0.5"}, {1, "AB C"},
      {0, "LINE"}, {8, "CUT"}, {62, "3"}, {10, "0"}, {20, "20"}, {11, "1"}, {21, "20"},
      {0, "ENDSEC"}, {0, "EOF"}});
  DrawingDatabase db;
  NVFormatResult r;
  ASSERT_TRUE(ReadText(text, db, &r)) << r.error << " line " << r.line;
  std::vector<Obj> o = Objects(db);
  ASSERT_EQ(o.size(), 6u);
  EXPECT_EQ(o[0].layer, "CUT");
  EXPECT_EQ(o[0].colour, (RGBColor{255, 0, 0}));
  EXPECT_FALSE(o[0].closed);
  // No unit is set in this header, so the numbers are taken as they stand.
  ExpectBox(o[0].box, 0, 0, 2, 1);
  EXPECT_EQ(o[1].type, kEntOval);
  ExpectBox(o[1].box, 3.5, 3.5, 6.5, 6.5);
  EXPECT_EQ(o[2].layer, "0");  // a layer the table does not list: the foreground colour
  EXPECT_EQ(o[2].colour, (RGBColor{0, 0, 0}));
  ExpectBox(o[2].box, 0, 0, 1, 1, 1e-9);
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means half a circle,
  // anticlockwise. From (12, 0) to (12, 2) its centre is (12, 1) and its radius 1.
  EXPECT_TRUE(o[3].closed);
  ExpectBox(o[3].box, 10, 0, 13, 2, 1e-9);  // the half circle bulges out to x = 13
  EXPECT_EQ(o[4].layer, "Lettering");
  EXPECT_EQ(o[4].colour, (RGBColor{0, 0, 255}));
  EXPECT_EQ(o[4].fill, kFillSolid);
  NVOutline letters;
  // Index 4 is the text, the same position as in o.
  db.Outline(db.ChainMembers(db.WorkListHead())[4], letters);
  EXPECT_EQ(letters.size(), 3u);  // A, B and C: the blank has no outline
  EXPECT_NEAR(o[4].box.ymin, 10, 1e-9);
  EXPECT_EQ(o[5].layer, "CUT #00FF00");  // its own colour: a layer of its own
  // CUT, Lettering, the unlisted layer 0 and the green variant of CUT.
  EXPECT_EQ(db.ColorCount(), 4);
}

// The value 4 of $INSUNITS means millimetres, so every length is divided by 25.4. The 100 groups
// and the handle in group 5 must be passed over without effect.
TEST(DXFRead, LaterReleaseEntitiesInMillimetresWithCrLf) {
  std::string text = Dxf({
      {999, "written by a CAD program"},
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSUNITS"}, {70, "4"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "LWPOLYLINE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"}, {90, "4"}, {70, "1"},
      {10, "0"}, {20, "0"}, {10, "25.4"}, {20, "0"}, {10, "25.4"}, {20, "25.4"}, {10, "0"}, {20, "25.4"},
      // A full ellipse, 2 by 1 inches, its major axis along y.
      {0, "ELLIPSE"}, {8, "0"}, {10, "127"}, {20, "127"}, {30, "0"}, {11, "0"}, {21, "25.4"}, {31, "0"}, {40, "0.5"},
      {41, "0"}, {42, "6.283185307179586"},
      // Half of it: the right side.
      {0, "ELLIPSE"}, {8, "0"}, {10, "254"}, {20, "0"}, {11, "25.4"}, {21, "0"}, {40, "0.5"}, {41, "-1.5707963267948966"},
      {42, "1.5707963267948966"},
      // A clamped cubic B-spline from (0, 50.8) to (76.2, 50.8).
      {0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}, {74, "0"},
      {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"},
      {10, "0"}, {20, "50.8"}, {10, "25.4"}, {20, "76.2"}, {10, "50.8"}, {20, "76.2"}, {10, "76.2"}, {20, "50.8"},
      {0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "254"}, {40, "12.7"}, {71, "1"}, {1, "{\\fArial|b0;Hi}\\PYo"},
      {0, "ENDSEC"}, {0, "EOF"}}, "\r\n");
  DrawingDatabase db;
  NVFormatResult r;
  ASSERT_TRUE(ReadText(text, db, &r)) << r.error << " line " << r.line;
  std::vector<Obj> o = Objects(db);
  ASSERT_EQ(o.size(), 5u);
  EXPECT_TRUE(o[0].closed);
  // A side of 25.4 mm comes out as 1 inch.
  ExpectBox(o[0].box, 0, 0, 1, 1, 1e-9);
  EXPECT_EQ(o[1].type, kEntOval);
  // The centre is at 127 mm, 5 inches. The long half axis is 1 inch along y and the ratio 0.5
  // makes the other half an inch. A full turn is stored as an oval.
  ExpectBox(o[1].box, 4.5, 4, 5.5, 6, 1e-6);
  EXPECT_FALSE(o[2].closed);
  // Angles from -90 to 90 degrees keep the right half, from the centre at x = 10 out to 11. It
  // stays open, as no line is added across the cut.
  ExpectBox(o[2].box, 10, -0.5, 11, 0.5, 1e-3);
  // The control points lie at heights 2, 3, 3 and 2 inches. Halfway along, the inner two weigh 3/8
  // each, which gives 2.75.
  ExpectBox(o[3].box, 0, 2, 3, 2.75, 1e-3);  // the curve peaks at 3/4 of the control polygon's height
  NVOutline letters;
  db.Outline(db.ChainMembers(db.WorkListHead())[4], letters);
  // The font code, the braces and the paragraph mark must leave no outlines behind.
  EXPECT_EQ(letters.size(), 4u);               // H, i, Y, o on two lines
  // The insertion point is the top of the text. The first base line is one text height of 0.5
  // below it, at 9.5, and the letters rise 0.35 above that.
  EXPECT_NEAR(o[4].box.ymax, 10 - 0.5 + 0.35, 1e-6);  // hung from the top at 10 inches
}

TEST(DXFRead, BlocksAreInsertedScaledRotatedArrayedAndNested) {
  std::string text = Dxf({
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {8, "0"}, {2, "SQ"}, {70, "0"}, {10, "0"}, {20, "0"},
      {0, "LWPOLYLINE"}, {8, "0"}, {90, "4"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"},
      {10, "0"}, {20, "1"},
      {0, "CIRCLE"}, {8, "0"}, {10, "0.5"}, {20, "0.5"}, {40, "0.25"},
      {0, "ENDBLK"}, {8, "0"},
      {0, "BLOCK"}, {8, "0"}, {2, "PAIR"}, {10, "0"}, {20, "0"},
      {0, "INSERT"}, {8, "0"}, {2, "SQ"}, {10, "0"}, {20, "0"},
      {0, "INSERT"}, {8, "0"}, {2, "SQ"}, {10, "2"}, {20, "0"},
      {0, "ENDBLK"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "INSERT"}, {8, "PARTS"}, {2, "SQ"}, {10, "10"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "90"},
      {0, "INSERT"}, {8, "PARTS"}, {2, "SQ"}, {10, "0"}, {20, "10"}, {70, "2"}, {71, "3"}, {44, "5"}, {45, "5"},
      {0, "INSERT"}, {8, "PARTS"}, {2, "PAIR"}, {10, "0"}, {20, "30"}, {41, "1"}, {42, "-1"},
      {0, "INSERT"}, {8, "PARTS"}, {2, "NOT DEFINED"}, {10, "0"}, {20, "0"},
      {0, "ENDSEC"}, {0, "EOF"}});
  DrawingDatabase db;
  NVFormatResult r;
  ASSERT_TRUE(ReadText(text, db, &r)) << r.error << " line " << r.line;
  std::vector<Obj> o = Objects(db);
  // One placement of a two-object block, six of the same block in an array of 2 by 3, and one of a
  // block holding it twice. The block that is not defined adds nothing and is no error.
  ASSERT_EQ(o.size(), 2u + 12u + 4u);
  EXPECT_EQ(o[0].layer, "PARTS");  // members on layer 0 take the insert's layer
  // Scaled by 2 the square covers 0 to 2, the quarter turn takes x to -2 to 0, and the move by 10
  // gives 8 to 10.
  ExpectBox(o[0].box, 8, 0, 10, 2, 1e-9);  // turned a quarter about the insert point
  EXPECT_EQ(o[1].type, kEntOval);
  // The circle's centre goes from (0.5, 0.5) to (1, 1) by the scale, to (-1, 1) by the turn and to
  // (9, 1) by the move. Scaling comes first, then turning, then moving.
  ExpectBox(o[1].box, 8.5, 0.5, 9.5, 1.5, 1e-9);
  // Each copy stores two objects, so the sixth copy starts at 2 + 2 * 5 = 12. Column 1 adds 5 to x
  // and row 2 adds 10 to y. Copies run along a row before the next row starts.
  ExpectBox(o[2 + 2 * 5].box, 5, 20, 6, 21, 1e-9);  // last of the array: column 1, row 2
  ExpectBox(o[14].box, 0, 29, 1, 30, 1e-9);         // mirrored in y
  EXPECT_NE(o[15].type, kEntOval);                  // a mirrored circle is a path
  ExpectBox(o[15].box, 0.25, 29.25, 0.75, 29.75, 1e-6);
  // The second square of the nested pair: its own offset of 2 in x is kept, and the outer
  // mirroring acts on it as well.
  ExpectBox(o[16].box, 2, 29, 3, 30, 1e-9);
}

TEST(DXFRead, DamagedOrForeignFilesAreRefusedWithAReason) {
  // The block holds an insert of itself. Following it without a check would never come to an end.
  std::string selfInsert = Dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "LOOP"}, {0, "INSERT"}, {2, "LOOP"},
                                {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "INSERT"},
                                {2, "LOOP"}, {0, "ENDSEC"}, {0, "EOF"}});
  // The two arrays multiply: 100 * 100 rows of 100 * 100 circles each would make a hundred million
  // objects from a short text.
  std::string bigArrays = Dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "DOT"}, {0, "CIRCLE"}, {40, "1"},
                               {0, "ENDBLK"}, {0, "BLOCK"}, {2, "ROW"}, {0, "INSERT"}, {2, "DOT"}, {70, "100"},
                               {71, "100"}, {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                               {0, "INSERT"}, {2, "ROW"}, {70, "100"}, {71, "100"}, {0, "ENDSEC"}, {0, "EOF"}});
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text has a single kind of damage and is otherwise as small as it can be. The binary case
  // gives its length, 22, so that the closing zero byte is part of the text.
  const Case cases[] = {
      {"empty", ""},
      {"not a DXF file", "hello\nworld\n"},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22)},
      {"a group code that is not a number", Dxf({{0, "SECTION"}}) + "ab\nc\n"},
      {"a group code out of range", "  0\nSECTION\n99999\nx\n"},
      {"a code without its value", "  0\nSECTION\n  2\n"},
      {"a malformed number", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1.2.3"}, {0, "ENDSEC"}, {0, "EOF"}})},
      {"a number out of range", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "CIRCLE"}, {10, "1e300"}, {40, "1"}, {0, "ENDSEC"}, {0, "EOF"}})},
      {"a coordinate beyond the drawing", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1e9"}, {0, "ENDSEC"}, {0, "EOF"}})},
      {"no end of file", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1"}, {0, "ENDSEC"}})},
      {"a section without a name", Dxf({{0, "SECTION"}, {0, "ENDSEC"}})},
      {"a polyline without its end", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {0, "VERTEX"}, {10, "1"}})},
      {"a polyline holding a line", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {0, "LINE"}, {0, "SEQEND"}, {0, "ENDSEC"}, {0, "EOF"}})},
      {"spline knots that do not fit", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "SPLINE"}, {71, "3"}, {40, "0"}, {40, "1"},
                                           {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {0, "ENDSEC"}, {0, "EOF"}})},
      {"a block that inserts itself", selfInsert},
      {"blocks that make too many objects", bigArrays},
      {"a line too long", "  0\n" + std::string(70000, 'S') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A database of its own for each case, so nothing an earlier refusal left behind is carried
    // over.
    DrawingDatabase db;
    NVFormatResult r;
    EXPECT_FALSE(ReadText(c.text, db, &r));
    // The wording is left open. What counts is that a refusal always comes with some reason.
    EXPECT_FALSE(r.error.empty());
  }
  // A file cut anywhere is refused (it lost its end) and keeps what came before the cut.
  std::string whole = kR12Tables + Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"},
                                        {21, "1"}, {0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "1"}, {0, "ENDSEC"},
                                        {0, "EOF"}});
  // The last four characters are the EOF value and its line end. Stopping short of them means no
  // cut here still holds the end mark. Steps of 3 let the cuts fall within codes, within values
  // and between pairs.
  for (size_t n = 0; n + 4 < whole.size(); n += 3) {
    DrawingDatabase db;
    NVFormatResult r;
    EXPECT_FALSE(ReadText(whole.substr(0, n), db, &r)) << n;
  }
}

// Crafted files of a few kilobytes whose blocks would store more than the program can hold are
// refused before anything is stored; placements of blocks that draw nothing are not walked at all.
TEST(DXFRead, WhatBlocksWouldStoreIsBoundedBeforeAnythingIsStored) {
  // Puts the block definitions ahead of the entities that place them and closes the file properly,
  // so that a refusal can only come from the amount.
  auto blocks = [](const std::string& defs, const std::string& entities) {
    return Dxf({{0, "SECTION"}, {2, "BLOCKS"}}) + defs + Dxf({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
           entities + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
  };
  auto block = [](const std::string& name, const std::string& body) {
    return Dxf({{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"}}) + body + Dxf({{0, "ENDBLK"}});
  };
  // Copies lie 1 apart in both directions. The counts go in groups 70 and 71, as columns and rows.
  auto insert = [](const std::string& name, int cols, int rows) {
    return Dxf({{0, "INSERT"}, {2, name}, {10, "0"}, {20, "0"}, {70, std::to_string(cols)},
                {71, std::to_string(rows)}, {44, "1"}, {45, "1"}});
  };
  // A cubic spline needs four knots more than it has points: 512 + 4 = 516.
  std::string lines, spline = Dxf({{0, "SPLINE"}, {71, "3"}, {72, "516"}, {73, "512"}});
  for (int i = 0; i < 100; ++i)
    lines += Dxf({{0, "LINE"}, {10, "0"}, {20, std::to_string(i)}, {11, "1"}, {21, std::to_string(i)}});
  // The first four knots are 0 and the last four 509, which ties the curve to its end points.
  // Those between count up by one, from 1 at k = 4 to 508 at k = 511.
  for (int k = 0; k < 516; ++k) spline += Dxf({{40, std::to_string(k < 4 ? 0 : k > 511 ? 509 : k - 3)}});
  for (int i = 0; i < 512; ++i) spline += Dxf({{10, std::to_string(i % 7)}, {20, std::to_string(i)}});

  struct Case {
    const char* what;
    std::string text;
    bool refused;
    size_t objects;
  };
  // The refused spline would make 10,000 objects, as many as the lines that are accepted, but over
  // five million points. A limit on objects alone would let it through. The empty block is placed
  // 10,000 times at each of three levels, 10^12 in all, so the case ends in reasonable time only
  // if such placements are skipped.
  const Case cases[] = {
      {"a million lines from 100 placed 100 x 100 times", blocks(block("L", lines), insert("L", 100, 100)), true, 0},
      {"a 512-point spline placed 100 x 100 times", blocks(block("S", spline), insert("S", 100, 100)), true, 0},
      {"an empty block in arrays three deep", blocks(block("E", "") + block("A", insert("E", 100, 100)) +
                                                         block("B", insert("A", 100, 100)),
                                                     insert("B", 100, 100)), false, 0},
      {"ten thousand lines still read", blocks(block("L", lines), insert("L", 10, 10)), false, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps the cases honest: the load has to come from the arrays, not from a large file.
    EXPECT_LT(c.text.size(), 16u * 1024);
    DrawingDatabase db;
    NVFormatResult r;
    bool read = ReadText(c.text, db, &r);
    EXPECT_EQ(read, !c.refused) << r.error;
    if (c.refused) {
      EXPECT_EQ(r.error, nvfmt::kTooLargeText);
    }
    // For the refused cases this is 0, so not even the first copies may have been stored.
    EXPECT_EQ(Objects(db).size(), c.objects);
    // Holds after a refusal too: marks set while reading must not be left open.
    EXPECT_EQ(db.MarkDepth(), 0);
  }
}

// Storing a long path costs in proportion to its length: the longest text a DXF may hold reads
// whole, each letter an outline of the one object.
TEST(DXFRead, TheLongestTextReadsAsOneObject) {
  DrawingDatabase db;
  NVFormatResult r;
  // Each M is a single outline, so the number of outlines can be compared directly with the number
  // of letters.
  std::string text(kMaxTextLength, 'M');
  ASSERT_TRUE(ReadText(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "0.25"},
                            {1, text}, {0, "ENDSEC"}, {0, "EOF"}}),
                       db, &r))
      << r.error;
  std::vector<Obj> o = Objects(db);
  ASSERT_EQ(o.size(), 1u);
  NVOutline outline;
  ASSERT_TRUE(db.Outline(db.ChainMembers(db.WorkListHead())[0], outline));
  EXPECT_EQ(outline.size(), text.size());
  // At least a tenth of the text height for each letter. This is a loose lower bound that fails if
  // the letters are piled on each other.
  EXPECT_GT(o[0].box.xmax - o[0].box.xmin, 0.1 * 0.25 * static_cast<double>(text.size()));
}

// The reader takes coordinates up to the drawing's bound, no further, and what it took saves as a
// native drawing that reads back.
TEST(DXFRead, CoordinatesUpToTheDrawingsBoundAreKeptAndSaved) {
  // std::to_string writes plain digits with six decimals and no exponent, also for the largest
  // values.
  auto line = [](double x) {
    return Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, std::to_string(x)},
                {21, "1"}, {0, "ENDSEC"}, {0, "EOF"}});
  };
  DrawingDatabase beyond;
  NVFormatResult r;
  // One percent over the bound is refused.
  EXPECT_FALSE(ReadText(line(NV_MAX_COORDINATE * 1.01), beyond, &r));

  // The bound itself has to pass, so the limit is inclusive.
  for (double x : {5.0e7, NV_MAX_COORDINATE}) {
    SCOPED_TRACE(x);
    DrawingDatabase db;
    ASSERT_TRUE(ReadText(line(x), db, &r)) << r.error;
    ExpectBox(db.DrawingExtent(false), 0, 0, x, 1);
    std::string path = Scratch("far.nv");
    // Opened for writing and reading, as the same handle is used for both.
    FILE* f = std::fopen(path.c_str(), "wb+");
    ASSERT_NE(f, nullptr);
    NVScriptResult res;
    EXPECT_EQ(WriteScriptDrawingFile(f, db, NVScriptPage{0, 0, 48, 24}, &res), 1);
    // C requires a reposition between writing to a stream and reading from it. It also takes the
    // reader back to the start.
    std::rewind(f);
    DrawingDatabase back;
    EXPECT_EQ(ReadScriptDrawingFile(f, back, NVScriptReadOptions{}, &res), 1) << NVScriptErrorText(res.error);
    std::fclose(f);
    ExpectBox(back.DrawingExtent(false), 0, 0, x, 1);
  }
}

TEST(DXFWrite, WrittenFilesAreRelease12AndReadBack) {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{255, 0, 0}, "Red vinyl");
  // Release 12 layer names are written in capitals without blanks, so both layers would be called
  // RED_VINYL. The second one gets _2 added to keep them apart.
  db.StoreColorLayer(RGBColor{0, 0, 255}, "Red vinyl");  // the same name again
  db.StoreColorLayer(RGBColor{0, 0, 0}, "off", kLayerHidden);
  db.SetActiveColorIndex(0);
  db.StoreOval(2, 2, 1, 1, 0, kFillSolid, 0, nullptr);
  // Release 12 has no ellipse entity, so this tilted oval has to come back as a closed path, not
  // as an oval.
  db.StoreOval(5, 2, 2, 1, 30, kFillSolid, 0, nullptr);
  db.SetActiveColorIndex(1);
  int32_t c = 0, p = 0;
  db.StoreCompound(0, kFillNone, &c, &p);
  db.StoreMoveTo(p, 0, 5, false, nullptr);
  db.StoreLineTo(p, 4, 5, nullptr);
  // Centre (4, 6), radius 1, from -90 degrees through 180: it starts at the line's end (4, 5),
  // reaches x = 5 and stops at (4, 7).
  db.StoreArcTo(p, 4, 6, 1, -90, 180, nullptr);
  db.SetActiveColorIndex(2);
  db.StorePolygon({{10, 10}, {11, 10}, {11, 11}}, kFillSolid, 0, nullptr);

  std::string path = Scratch("out.dxf");
  FILE* f = std::fopen(path.c_str(), "wb");
  NVFormatResult w;
  ASSERT_TRUE(NVWriteDXF(f, db, &w)) << w.error;
  std::fclose(f);
  ByteVec bytes = nvtest::ReadFileBytes(path);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("AC1009"), std::string::npos);
  EXPECT_NE(text.find("  2\nRED_VINYL\n"), std::string::npos);
  EXPECT_NE(text.find("  2\nRED_VINYL_2\n"), std::string::npos);
  // A negative colour number marks a layer that is off. The 7 stands for its black.
  EXPECT_NE(text.find(" 62\n-7\n"), std::string::npos);  // the hidden layer is off
  EXPECT_NE(text.find("  0\nCIRCLE\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 8), "  0\nEOF\n");

  DrawingDatabase back;
  NVFormatResult r;
  f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(NVReadDXF(f, back, &r)) << r.error << " line " << r.line;
  std::fclose(f);
  std::vector<Obj> o = Objects(back);
  // The polygon on the hidden layer is written and read as well, unlike in the EPS test, where
  // hidden objects are left out.
  ASSERT_EQ(o.size(), 4u);
  EXPECT_EQ(o[0].type, kEntOval);
  EXPECT_EQ(o[0].layer, "RED_VINYL");
  EXPECT_EQ(o[0].colour, (RGBColor{255, 0, 0}));
  ExpectBox(o[0].box, 1, 1, 3, 3, 1e-9);
  EXPECT_TRUE(o[1].closed);
  // The wanted box comes from the oval in the first drawing. The tolerance of 2e-3 below leaves
  // room for its curve being written in another form.
  NVExtent tilted = db.EntityExtent(db.ChainMembers(db.WorkListHead())[1]);
  ExpectBox(o[1].box, tilted.xmin, tilted.ymin, tilted.xmax, tilted.ymax, 2e-3);
  EXPECT_EQ(o[2].layer, "RED_VINYL_2");
  EXPECT_EQ(o[2].colour, (RGBColor{0, 0, 255}));
  EXPECT_FALSE(o[2].closed);
  ExpectBox(o[2].box, 0, 5, 5, 7, 2e-3);
  EXPECT_TRUE(o[3].closed);
  ExpectBox(o[3].box, 10, 10, 11, 11, 1e-9);
}

TEST(EPSWrite, BoundingBoxLevelAndPaintingOperators) {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
  db.StoreColorLayer(RGBColor{0, 0, 0}, "Hidden", kLayerHidden);
  db.SetActiveColorIndex(0);
  db.StoreOval(2, 2, 1, 1, 0, kFillSolid, 0, nullptr);  // filled: 72..216 points
  int32_t c = 0, p = 0, e = 0;
  db.StoreCompound(0, kFillNone, &c, &p);
  db.StoreMoveTo(p, 0, 0, false, nullptr);
  db.StoreLineTo(p, 4, 0.5, nullptr);
  // 50 comes out as 3.6 points, which is 0.05 inch.
  db.SetPenWidth(c, 50);
  db.SetActiveColorIndex(1);
  // Placed at 20 inches, or 1440 points, far from the rest, so any trace of it would show both in
  // the text and in the bounding box.
  db.StoreOval(20, 20, 1, 1, 0, kFillSolid, 0, &e);
  std::string path = Scratch("out.eps");
  FILE* f = std::fopen(path.c_str(), "wb");
  NVFormatResult w;
  ASSERT_TRUE(NVWriteEPS(f, db, &w)) << w.error;
  std::fclose(f);
  ByteVec bytes = nvtest::ReadFileBytes(path);
  std::string text(bytes.begin(), bytes.end());
  // Searching backwards from position 0 tests the very start of the text and nothing else.
  EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  // The line runs from 0 to 288 points and its pen adds 1.8 on each side: -1.8 and 289.8 are
  // rounded outwards to -2 and 290. The top, 216, is that of the filled oval, which has no pen.
  EXPECT_NE(text.find("%%BoundingBox: -2 -2 290 216\n"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find("%%LanguageLevel: 2\n"), std::string::npos);
  EXPECT_NE(text.find("1 0 0 setrgbcolor"), std::string::npos);
  EXPECT_NE(text.find("eofill"), std::string::npos);
  EXPECT_NE(text.find("3.6 setlinewidth stroke"), std::string::npos);
  EXPECT_EQ(text.find("1440 "), std::string::npos);  // nothing of the hidden layer
  EXPECT_EQ(w.objects, 2);
  EXPECT_EQ(text.substr(text.size() - 6), "%%EOF\n");
}

}  // namespace
