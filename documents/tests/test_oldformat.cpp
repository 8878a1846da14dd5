/*
 * Builds older drawings byte by byte, reads them into records and converts those into the current
 * format, checking the result as raw commands and as an opened drawing. Read fills record storage
 * that lasts beyond the call, and Convert works on that storage and then frees it, so each
 * conversion needs a Read before it. Commands takes the converted bytes apart through their
 * section table. The last tests feed in damaged, looping or shared records, which pass the reading
 * and have to be refused by the conversion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "documents/oldformat.h"
#include "documents/tests/old25fixture.h"
#include "engine/common/scriptfmt.h"
#include "engine/edit2/formats.h"
#include "tests/support/filebytes.h"

using nvtest::ByteVec;

namespace {

std::string Scratch(const char* name) {
  static const std::string folder = nvtest::ScratchFolder("old25");
  return folder + "/" + name;
}

// Writes the bytes to one scratch file, overwritten at each call, and reads it back. On success
// the records stay loaded for the accessors or for Convert; why receives the reason code.
int Read(const ByteVec& bytes, int* why) {
  std::string path = Scratch("old.nv");
  nvtest::WriteFileBytes(path, bytes);
  FILE* f = std::fopen(path.c_str(), "rb");
  int r = Read25File(f, why);
  std::fclose(f);
  return r;
}

// Converts the records in memory; the bytes of the converted file.
ByteVec Convert(bool* ok) {
  std::string path = Scratch("conv.nv");
  FILE* f = std::fopen(path.c_str(), "wb+");
  *ok = WriteDrawingFile25(f) == 1;
  // Closing writes out the buffered bytes; the file is read by name below, so this must come
  // first.
  std::fclose(f);
  // Frees the records whether or not the conversion worked. The callers read Convert25Error after
  // this point, so the reason outlasts the records.
  Free25Memory();
  return nvtest::ReadFileBytes(path);
}

struct Command {
  int code;
  ByteVec data;
};
// The commands of the converted file's drawing section, found through its table.
std::vector<Command> Commands(const ByteVec& b) {
  std::vector<Command> out;
  // Byte 124 gives the table's position. In its entry, the section's start is at 6 and its length
  // at 10.
  int32_t table = nvtest::I32At(b, 124);
  int32_t start = nvtest::I32At(b, table + 6), length = nvtest::I32At(b, table + 10);
  // The section opens with 128 bytes of its own before the first command. A command has a 2-byte
  // code and a 4-byte length, so the loop ends when fewer than 6 bytes remain.
  for (size_t at = start + 128; at + 6 <= static_cast<size_t>(start + length);) {
    // The cast keeps a code with its top bit set from turning negative.
    int code = static_cast<uint16_t>(nvtest::I16At(b, at));
    int32_t n = nvtest::I32At(b, at + 2);
    out.push_back(Command{code, ByteVec(b.begin() + at + 6, b.begin() + at + 6 + n)});
    // The length doesn't count the 6 bytes in front of the data: a layer command with 68 bytes of
    // data takes 74.
    at += 6 + n;
  }
  return out;
}
std::vector<int> Codes(const std::vector<Command>& cmds) {
  std::vector<int> c;
  for (const Command& x : cmds) c.push_back(x.code);
  return c;
}

TEST(Old25Read, HeaderChecksBlocksAndTheRecordArray) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(old25::Builder&);
    int result, why;
  };
  // The builder's defaults make a valid version 5 file, and each case changes one thing. Versions
  // 4 and 7 test both sides of the accepted 5 and 6. On success the reason stays kOld25NotOld, so
  // the result has to be looked at first.
  const Case cases[] = {
      {"version 5", [](old25::Builder&) {}, 1, kOld25NotOld},
      {"version 6", [](old25::Builder& b) { b.version = 6; }, 1, kOld25NotOld},
      {"version 4", [](old25::Builder& b) { b.version = 4; }, 0, kOld25NotOld},
      {"version 7", [](old25::Builder& b) { b.version = 7; }, 0, kOld25NotOld},
      {"record size 53", [](old25::Builder& b) { b.recordSize = 53; }, 0, kOld25NotOld},
      {"byte 10 not 0x81", [](old25::Builder& b) { b.byte10 = 0x80; }, 0, kOld25NotOld},
      {"word 2 not 0", [](old25::Builder& b) { b.word2 = 1; }, 0, kOld25NotOld},
      {"word 12 not 0", [](old25::Builder& b) { b.word12 = 1; }, 0, kOld25NotOld},
      {"skipped bytes and an unknown block", [](old25::Builder& b) {
         b.skip = 7;
         // A block's length counts its own 4-byte header: 10 here is 4 plus 6 zeros. That is why
         // the lengths 0 and 2 further down are damage, since they could not even hold the header.
         b.blocksBefore.push_back(nvtest::LE().i16(77).i16(10).zeros(6));
       }, 1, kOld25NotOld},
      {"a preview header in front", [](old25::Builder& b) { b.withPreview = true; }, 1, kOld25NotOld},
      {"no record array before the end", [](old25::Builder& b) { b.cutRecords = 23 * 54 + 4; }, 0, kOld25NotOld},
      {"a record cut short", [](old25::Builder& b) { b.cutRecords = 10; }, 0, kOld25ShortRecord},
      {"a block of length 0", [](old25::Builder& b) { b.blocksBefore.push_back(nvtest::LE().i16(77).i16(0)); }, 0,
       kOld25Damaged},
      {"a block of length 2", [](old25::Builder& b) { b.blocksBefore.push_back(nvtest::LE().i16(77).i16(2)); }, 0,
       kOld25Damaged},
      {"a page of no finite size", [](old25::Builder& b) { b.pageW = NAN; }, 0, kOld25Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    old25::Builder b;
    c.change(b);
    // Starts at a value that isn't expected in the table, so a reason left unset fails the check.
    int why = -1;
    EXPECT_EQ(Read(b.Bytes(), &why), c.result);
    EXPECT_EQ(why, c.why);
    if (c.result) {
      // A drawing without layers or objects still has 23 records. Another 2000 empty slots follow
      // those read.
      EXPECT_EQ(Record25Count(), 23);
      EXPECT_EQ(Record25Slots(), 23 + 2000);
      EXPECT_EQ(Page25Width(), 24);
    } else {
      // A failed read leaves no records behind, not even those of the case before it.
      EXPECT_EQ(Record25Slots(), 0);
    }
  }
  // A preview header whose data offset lies outside the file: not a drawing of this kind.
  ByteVec bad = old25::Builder().Bytes();
  // Puts a 32-byte header in front of a valid drawing. Its data offset of 1073741824 must be
  // checked against the file's size before it is used.
  ByteVec p = nvtest::LE().u8(0xC5).u8(0xD0).u8(0xD3).u8(0xC6).i32(1 << 30).zeros(24);
  p.insert(p.end(), bad.begin(), bad.end());
  int why = -1;
  EXPECT_EQ(Read(p, &why), 0);

  // Without a page block the page size stays as it was.
  old25::Builder big;
  // Differs from the default width of 24, so the values found after the second read can only be
  // left from this one.
  big.pageW = 30, big.pageH = 20;
  ASSERT_EQ(Read(big.Bytes(), &why), 1);
  old25::Builder none;
  none.pageBlock = false;
  ASSERT_EQ(Read(none.Bytes(), &why), 1);
  EXPECT_EQ(Page25Width(), 30);
  EXPECT_EQ(Page25Height(), 20);
  Free25Memory();
}

TEST(Old25Read, AccessorsStayInsideTheirRecordsAndBuffers) {
  old25::Builder b;
  // Too long for one record, so the builder has to spread it over a chain; it also passes the
  // reader's limit of 512.
  uint16_t text = b.TextChain(std::string(600, 'x'));
  // Forty letters fill the 32-byte name field to its end, so the reader has to stop by length. Of
  // the status 0x0B, the low bits come back as 3.
  uint16_t layer = b.Layer(std::string(40, 'N'), 1, 2, 3, 0x0B, "a layer");  // a name without NUL
  std::vector<float> many(1100);
  // Each value equals its position, so v[1023] being 1023 shows that nothing was skipped or
  // reordered.
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<float>(i);
  uint16_t shape = b.CoordShape({many});
  uint16_t loop = b.Add(old25::Rec().text(4, "ab", 48));
  // Patched after Add, since the record's index isn't known before it exists.
  b.At(loop).u16(0, loop);  // a text chain that points at itself
  int why;
  ASSERT_EQ(Read(b.Bytes(), &why), 1);

  // The extra byte is for the NUL that ends a text of full length.
  char out[kOld25TextMax + 1];
  EXPECT_EQ(ReadTextChain(600, text, out), 512);
  EXPECT_EQ(std::strlen(out), 512u);
  // The count asked for limits the result as well, when it is below the cap.
  EXPECT_EQ(ReadTextChain(30, text, out), 30);
  EXPECT_EQ(ReadTextChain(600, loop, out), 512);  // ends at the cap, not in a loop

  short status = 0;
  RGBColor colour;
  char name[33];
  ReadLayerRecord(layer, &status, &colour, name);
  EXPECT_EQ(std::string(name), std::string(32, 'N'));
  EXPECT_EQ(status, 3);
  EXPECT_EQ(colour, (RGBColor{1, 2, 3}));
  EXPECT_STREQ(Text25(), "a layer");

  // The coordinate record of the shape's first stroke: its chain holds 1100 floats, 1024 are taken.
  uint16_t head = gListPtr25(shape)[10] | (gListPtr25(shape)[11] << 8);
  // Bytes 0 and 1 hold the index of the next record and bytes 10 and 11 that of a record's own
  // chain head, low byte first. The walk goes from the shape to its head and follows two links
  // from there.
  uint16_t first = gListPtr25(head)[0] | (gListPtr25(head)[1] << 8);
  uint16_t stroke = gListPtr25(first)[0] | (gListPtr25(first)[1] << 8);
  ReadCoordinateChain(stroke);
  int n = 0;
  const float* v = Coords25(&n);
  EXPECT_EQ(n, 1024);
  EXPECT_EQ(v[1023], 1023.0f);

  // Indices beyond the array give the null record; the spare slots are empty records.
  EXPECT_EQ(Record25Slots(), Record25Count() + 2000);
  // The slot count is one past the last valid index, so this is the first index that must not
  // reach into the array.
  const unsigned char* beyond = gListPtr25(static_cast<unsigned short>(Record25Slots()));
  EXPECT_EQ(std::count(beyond, beyond + 54, 0), 54);
  const unsigned char* spare = gListPtr25(static_cast<unsigned short>(Record25Slots() - 1));
  // Records lie in one block of 54 bytes each, spare slots included.
  EXPECT_EQ(spare, gListPtr25(0) + 54 * (Record25Slots() - 1));
  EXPECT_EQ(std::count(spare, spare + 54, 0), 54);
  EXPECT_EQ(HasNoMembers(65535), 1);
  Free25Memory();
  // After the records are freed, an index gives zeros and not a pointer into released memory.
  EXPECT_EQ(gListPtr25(1)[0], 0);
}

TEST(Old25Convert, AnEmptyDrawingAndTheFraming) {
  old25::Builder b;
  int why;
  ASSERT_EQ(Read(b.Bytes(), &why), 1);
  bool ok = false;
  ByteVec out = Convert(&ok);
  ASSERT_TRUE(ok) << Convert25Error();
  // Without layers or objects just the framing commands remain, in this order.
  EXPECT_EQ(Codes(Commands(out)), (std::vector<int>{0x3001, 0x3002, 0x3003}));
  int32_t table = nvtest::I32At(out, 124);
  EXPECT_EQ(nvtest::I16At(out, table), 1);
  EXPECT_EQ(nvtest::I32At(out, table + 2), 1);
  EXPECT_EQ(nvtest::I32At(out, table + 6), 128);
  // The table directly follows the section, which starts at 128.
  EXPECT_EQ(table, 128 + nvtest::I32At(out, table + 10));
  // The table is 14 bytes: a 2-byte count, then an entry of three 4-byte values, the last being
  // the length at 10.
  EXPECT_EQ(out.size(), static_cast<size_t>(table + 14));
  EXPECT_EQ(nvtest::I16At(out, 50), 1);
  EXPECT_EQ(nvtest::I16At(out, 52), 0);
  EXPECT_EQ(nvtest::I16At(out, 128 + 52), 1);
  std::vector<Command> c = Commands(out);
  double w;
  // Copied out because the bytes in the vector need not be aligned for a double. The width is the
  // third double, after the two of the origin.
  std::memcpy(&w, &c[1].data[16], 8);
  EXPECT_EQ(w, 24);
}

TEST(Old25Convert, PatternsOfClosedPathsDegenerateCornersAndEmptyGroups) {
  old25::Builder b;
  uint16_t black = b.Layer("Black", 0, 0, 0, 2);
  uint16_t g = b.Group(black);
  b.Member(g, b.Path({{0, 0}, {1, 0}, {1, 1}}, true, 33));  // closed, pattern 33: no pattern command
  b.Member(g, b.Path({{0, 0}, {2, 0}, {2, 2}}, true, 5));   // closed, pattern 5: one before it
  b.Member(g, b.Path({{3, 3}, {3, 3}}, false, 9));          // its corners coincide: left out
  b.Member(g, b.Path({{0, 0}, {4, 4}}, false, 6));          // open: its pattern is not written
  b.Group(black, 21);                                       // an empty group: no colour command
  int why;
  ASSERT_EQ(Read(b.Bytes(), &why), 1);
  bool ok = false;
  std::vector<Command> c = Commands(Convert(&ok));
  ASSERT_TRUE(ok) << Convert25Error();
  // A closed path of three corners gives one 0x100F and three 0x1010, the last leading back to the
  // start. The open path of two corners gives one of each.
  EXPECT_EQ(Codes(c), (std::vector<int>{0x3001, 0x3002, 0x3005, 0x2002,
                                        0x100D, 0x100F, 0x1010, 0x1010, 0x1010, 0x100E,
                                        0x2006, 0x100D, 0x100F, 0x1010, 0x1010, 0x1010, 0x100E,
                                        0x100D, 0x100F, 0x1010, 0x100E, 0x3003}));
  // Command 10 is the 0x2006 in front of the second path.
  EXPECT_EQ(nvtest::I16At(c[10].data, 0), 5);
  EXPECT_EQ(c[2].data.size(), 68u);
}

TEST(Old25Convert, EveryKindOfRecordConvertsAndOpens) {
  old25::Builder b;
  // The description is longer than the 512 characters taken from a text chain, and must not upset
  // the conversion.
  uint16_t red = b.Layer("Red", 255, 0, 0, 2, std::string(700, 'd'));
  // Colour words with high bytes set: the conversion keeps them whole.
  uint16_t blue = b.Layer("Blue", 0x0100, 0x8040, 0xFFFF, 2);
  uint16_t g = b.Group(red);
  b.Member(g, b.Line(0, 0, 2, 0));
  b.Member(g, b.Oval(5, 5, 2, 1, 0.5, 7));
  b.Member(g, b.Arc(0, 5, 1, 0, 3.14159265358979 / 2));
  b.Member(g, b.Box(10, 10, 2, 1, 1, 0.25, 0.5, 7));
  // Type 11 with kind 3 is a group. It needs a chain head of its own before members can be added.
  uint16_t grp = b.Add(old25::Rec().u8(2, 11).u8(4, 3));
  b.OwnHead(grp);
  b.Member(grp, b.Line(0, 10, 1, 10));
  b.Member(grp, b.Line(0, 11, 1, 11));
  b.Member(g, grp);
  uint16_t g2 = b.Group(blue, 21);
  b.Member(g2, b.Text(1, 20, {"Hello", "World"}, "Times New Roman", ""));
  // Coordinates come in pairs, so 6 floats make a stroke of 3 points and 20 make one of 10.
  b.Member(g2, b.CoordShape({{0, 0, 1, 1, 2, 0}, std::vector<float>(20, 3.0f)}));
  // This line and the next go onto chains outside the colour groups, and are looked for below in
  // kHeadCommon and kHeadExtra19.
  b.Append(22, b.Line(0, 30, 5, 30));
  b.Append(19, b.Line(0, 40, 5, 40));
  int why;
  ASSERT_EQ(Read(b.Bytes(), &why), 1);
  bool ok = false;
  ByteVec out = Convert(&ok);
  ASSERT_TRUE(ok) << Convert25Error();
  std::vector<int> codes = Codes(Commands(out));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x2006), 1);  // pattern 7 once, for the oval and the box
  std::vector<Command> cmds = Commands(out);
  ASSERT_EQ(cmds[3].code, 0x3005);
  // The mask undoes the sign extension of the 16-bit read; 0x8040 would otherwise compare as a
  // negative number.
  EXPECT_EQ(nvtest::I16At(cmds[3].data, 34) & 0xFFFF, 0x0100);
  EXPECT_EQ(nvtest::I16At(cmds[3].data, 36) & 0xFFFF, 0x8040);
  EXPECT_EQ(nvtest::I16At(cmds[3].data, 38) & 0xFFFF, 0xFFFF);
  for (const Command& c : cmds)
    if (c.code == 0x2012) {
      // The text was built with an empty style, and the conversion writes REGULAR in its place.
      EXPECT_EQ(std::string(c.data.begin() + 2, c.data.begin() + 9), "REGULAR");
    }

  std::string path = Scratch("converted.nv");
  nvtest::WriteFileBytes(path, out);
  FILE* f = std::fopen(path.c_str(), "rb");
  DrawingDatabase db;
  NVScriptResult res;
  ASSERT_EQ(NVReadNativeFile(f, db, NVScriptReadOptions{}, nullptr, &res), 1)
      << NVScriptErrorText(res.error) << " at " << res.offset;
  std::fclose(f);
  EXPECT_EQ(db.ColorCount(), 2);
  const auto* wide = std::get_if<LayerData>(db.Data(db.ChainMembers(kHeadColorLayers)[1]));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->colour, (RGBColor{0x0100, 0x8040, 0xFFFF}));
  // The low bytes are 00, 40 and FF, and a COLORREF keeps red lowest, which gives 0xFF4000.
  EXPECT_EQ(NVColorRefFromRGB(wide->colour), 0xFF4000u);  // shown from the low bytes
  std::vector<int32_t> objects = db.ChainMembers(db.WorkListHead());
  // Five members of the red group come first, then the text and the coordinate shape of the blue
  // one. The lines on the other two chains are not among them.
  ASSERT_EQ(objects.size(), 7u);
  EXPECT_EQ(db.Entry(objects[0]).type, kEntCompound);  // the line
  EXPECT_EQ(db.Entry(objects[1]).type, kEntOval);
  EXPECT_EQ(db.Entry(objects[1]).pattern, 7);
  const auto* oval = std::get_if<OvalData>(db.Data(objects[1]));
  ASSERT_NE(oval, nullptr);
  // The older format keeps angles in radians and the current one in degrees: 0.5 becomes about
  // 28.65.
  EXPECT_NEAR(oval->angle, 0.5 * 180 / 3.14159265358979, 1e-9);
  EXPECT_EQ(db.Entry(objects[3]).type, kEntBox);
  EXPECT_EQ(db.Entry(objects[4]).type, kEntGroup);
  EXPECT_EQ(db.ChainMembers(db.Entry(objects[4]).ownChain).size(), 2u);
  const auto* text = std::get_if<TextData>(db.Data(objects[5]));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Hello\rWorld");
  EXPECT_EQ(text->font, "Times New Roman");
  EXPECT_EQ(text->style, "REGULAR");
  EXPECT_EQ(text->justification, 0);
  // Indices start at 0, so 1 is Blue, the second layer stored.
  EXPECT_EQ(db.ColorIndexById(db.Entry(objects[5]).colorId), 1);
  // The coordinate shape: a path of two strokes, of 3 and of 10 points.
  std::vector<int32_t> strokes = db.ChainMembers(db.Entry(objects[6]).ownChain);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(db.ChainMembers(db.Entry(strokes[0]).ownChain).size(), 3u);
  EXPECT_EQ(db.ChainMembers(db.Entry(strokes[1]).ownChain).size(), 10u);
  EXPECT_EQ(db.ChainMembers(kHeadCommon).size(), 1u);
  EXPECT_EQ(db.ChainMembers(kHeadExtra19).size(), 1u);
}

TEST(Old25Convert, RecordsThatCannotBeConvertedOrLoopFailTheConversion) {
  struct Case {
    const char* what;
    void (*build)(old25::Builder&);
  };
  const Case cases[] = {
      {"a member of type 13", [](old25::Builder& b) {
         // Layer first, then its group, then the member, as each record names the index of an
         // earlier one.
         uint16_t g = b.Group(b.Layer("L", 0, 0, 0, 2));
         b.Member(g, b.Add(old25::Rec().u8(2, 13)));
       }},
      {"a compound of kind 2", [](old25::Builder& b) {
         uint16_t g = b.Group(b.Layer("L", 0, 0, 0, 2));
         uint16_t c = b.Add(old25::Rec().u8(2, 11).u8(4, 2));
         b.OwnHead(c);
         b.Member(g, c);
       }},
      {"a member chain that loops", [](old25::Builder& b) {
         uint16_t g = b.Group(b.Layer("L", 0, 0, 0, 2));
         uint16_t l = b.Line(0, 0, 1, 1);
         b.Member(g, l);
         // Has to follow Member, which sets the same link when it appends the record.
         b.At(l).u16(0, l);
       }},
      {"a layer chain that loops", [](old25::Builder& b) {
         uint16_t l = b.Layer("L", 0, 0, 0, 2);
         b.At(l).u16(0, l);
       }},
      {"a group that holds itself", [](old25::Builder& b) {
         uint16_t g = b.Group(b.Layer("L", 0, 0, 0, 2));
         uint16_t grp = b.Add(old25::Rec().u8(2, 11).u8(4, 3));
         b.OwnHead(grp);
         // The chains end properly here; the loop is in the nesting, so a check on chain links
         // alone would run into endless recursion.
         b.Member(grp, grp);
         b.Member(g, grp);
       }},
      {"a member index beyond the array", [](old25::Builder& b) {
         uint16_t g = b.Group(b.Layer("L", 0, 0, 0, 2));
         // Far beyond the roughly two thousand slots, so the index leads to the null record, which
         // has no type that converts.
         b.Member(g, 60000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    old25::Builder b;
    c.build(b);
    int why;
    // Reading doesn't follow the chains, so it succeeds and the fault is left for the conversion
    // to find.
    ASSERT_EQ(Read(b.Bytes(), &why), 1);
    // Starts as true so that the false checked below must have come from Convert.
    bool ok = true;
    Convert(&ok);
    EXPECT_FALSE(ok);
    EXPECT_STRNE(Convert25Error(), "");
  }
}

// Crafted files of a few kilobytes: two groups sharing one member chain, level upon level, once
// made every member convert once for every way to it (2 to the 22nd times here), and damaged
// records converted "successfully" into drawings the loader then refused. Each is refused with its
// reason while the working file is still small.
TEST(Old25Convert, SharedChainsAndRecordsThatWouldNotOpenAreRefused) {
  struct Case {
    const char* what;
    void (*build)(old25::Builder&);
    // Part of the expected error text, so a case can't pass by being refused for some other
    // reason.
    const char* reason;
  };
  const Case cases[] = {
      {"groups sharing one member chain, 22 levels deep", [](old25::Builder& b) {
         uint16_t top = b.Group(b.Layer("L", 0, 0, 0, 2));
         uint16_t head = b.Add(old25::Rec().u8(2, 12));
         b.Append(head, b.Line(0, 0, 1, 1));
         // A level adds one chain head and two groups that both name the head below. That is 66
         // records for 22 levels, yet 4194304 ways down to the single line.
         for (int level = 0; level < 22; ++level) {
           uint16_t up = b.Add(old25::Rec().u8(2, 12));
           for (int twin = 0; twin < 2; ++twin) {
             uint16_t grp = b.Add(old25::Rec().u8(2, 11).u8(4, 3).u16(10, head));
             b.Append(up, grp);
           }
           head = up;
         }
         // Replaces the top group's own chain head, which makes the whole stack its contents.
         b.At(top).u16(10, head);
       }, "share"},
      {"two groups of chain 20 with one member chain", [](old25::Builder& b) {
         uint16_t layer = b.Layer("L", 0, 0, 0, 2);
         uint16_t g = b.Group(layer);
         b.Member(g, b.Line(0, 0, 1, 1));
         uint16_t twin = b.Group(layer);
         // Bytes 10 and 11 of the first group are copied to the second, so both lead to the same
         // member chain.
         b.At(twin).u16(10, b.At(g).b[10] | (b.At(g).b[11] << 8));
       }, "share"},
      {"a coordinate of 4.8e25", [](old25::Builder& b) {
         // A finite double, so testing for infinity or NaN alone would let it through.
         b.Member(b.Group(b.Layer("L", 0, 0, 0, 2)), b.Line(0, 0, 4.8e25, 1));
       }, "out of range"},
      {"an oval whose angle is not a number", [](old25::Builder& b) {
         b.Member(b.Group(b.Layer("L", 0, 0, 0, 2)), b.Oval(1, 1, 1, 1, std::nan("")));
       }, "out of range"},
      {"a stroke point that is not a number", [](old25::Builder& b) {
         b.Member(b.Group(b.Layer("L", 0, 0, 0, 2)), b.CoordShape({{0, 0, 1, INFINITY}}));
       }, "out of range"},
      {"a group naming a colour layer that was never written", [](old25::Builder& b) {
         b.Layer("L", 0, 0, 0, 2);
         uint16_t line = b.Line(0, 0, 1, 1);
         // The group is given a line's index where a layer's belongs. The index exists, so
         // checking its range is not enough.
         b.Member(b.Group(line), b.Line(2, 2, 3, 3));
       }, "colour layer"},
      {"a line-to outside any path", [](old25::Builder& b) {
         // A record of type 9 with its point at 14 and 22, placed directly in the group with no
         // path around it.
         b.Member(b.Group(b.Layer("L", 0, 0, 0, 2)), b.Add(old25::Rec().u8(2, 9).f8(14, 1).f8(22, 1)));
       }, "outside any path"},
      {"a path that starts with a line-to", [](old25::Builder& b) {
         uint16_t path = b.Path({{0, 0}, {1, 0}, {1, 1}}, true);
         // Follows the path's own chain head to its first corner, whose type is then changed to 9,
         // so the path has no starting point.
         uint16_t first = b.At(b.At(path).b[10] | (b.At(path).b[11] << 8)).next();
         b.At(first).u8(2, 9);
         b.Member(b.Group(b.Layer("L", 0, 0, 0, 2)), path);
       }, "begin"},
      {"a negative oval radius, caught by reading the drawing back", [](old25::Builder& b) {
         // The conversion's own checks let this radius pass; the refusal comes when it reads back
         // what it has written.
         b.Member(b.Group(b.Layer("L", 0, 0, 0, 2)), b.Oval(1, 1, -1, 1, 0));
       }, "read back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    old25::Builder b;
    c.build(b);
    ByteVec file = b.Bytes();
    // Shows that a small input is enough to set off the problem, so limiting the file's size would
    // not help.
    EXPECT_LT(file.size(), 8u * 1024);
    int why;
    ASSERT_EQ(Read(file, &why), 1);
    bool ok = true;
    ByteVec out = Convert(&ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(std::string(Convert25Error()).find(c.reason), std::string::npos) << Convert25Error();
    // A refused conversion has to stop early; going down every shared way would fill the file far
    // beyond this.
    EXPECT_LT(out.size(), 64u * 1024);
  }
}

}  // namespace
