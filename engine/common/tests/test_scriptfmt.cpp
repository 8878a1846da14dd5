/*
 * Checks the drawing script format from both sides: drawings are written and read back for
 * comparison, and command streams built by hand, whole or damaged, are fed to the reader. Script
 * collects numbered commands whose data Bytes packs, Save puts them behind a section header, and
 * Read runs the reader on the result. Those files hold a bare section, so they go through
 * ReadScriptDrawing, while ReadScriptDrawingFile gets files that WriteScriptDrawingFile framed
 * with a section table. Outcomes are judged by the return value, the error and offset in
 * NVScriptResult, and what the database holds afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/binio.h"
#include "engine/common/scriptfmt.h"
#include "engine/common/tests/sampledrawing.h"
#include "tests/support/testsupport.h"

namespace {

std::string Scratch(const char* file) {
  // The static is set on the first call, so the tests of one run share a single folder; reusing a
  // file name overwrites the earlier file.
  static const std::string folder = nvtest::ScratchFolder("scriptfmt");
  return folder + "/" + file;
}

// A file that cannot be opened gives an empty vector rather than a failure, so a test that indexes
// into the result has to check its size first.
std::vector<unsigned char> ReadAll(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  return bytes;
}

// The count n is separate from the vector so that a caller can write just the front of a file;
// zero leaves an empty file. A failed ASSERT in here returns from this helper but does not end the
// calling test.
void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes, size_t n) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (n) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, n, f), n);
  }
  std::fclose(f);
}

using sampletest::BuildEverything;
using sampletest::Item;

// The objects, and which colour layer is active: the format keeps it.
std::vector<Item> Content(const DrawingDatabase& db) {
  std::vector<Item> out = sampletest::Content(db);
  // The active layer has no object of its own, so it travels as one extra item at the end, with
  // its index in rec.next. Comparing two lists item by item then covers it too.
  Item active{-1, ListEntry{}, EntityData{}};
  active.rec.next = db.ActiveColorIndex();
  out.push_back(active);
  return out;
}

TEST(ScriptFormat, WholeDrawingRoundTripsExactly) {
  DrawingDatabase src;
  BuildEverything(src);
  NVScriptPage page{-1, -2, 48, 24.5, true, RGBColor{250, 0x1C8, 3}};  // a colour word past 255 stays whole
  std::string path = Scratch("all.nv");
  FILE* f = std::fopen(path.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  NVScriptResult res;
  // The result text is streamed into the ASSERT, so a failure names the format's own error and not
  // just a 0.
  ASSERT_EQ(WriteScriptDrawingFile(f, src, page, &res), 1) << NVScriptErrorText(res.error);
  std::fclose(f);

  DrawingDatabase dst;
  f = std::fopen(path.c_str(), "rb");
  ASSERT_EQ(ReadScriptDrawingFile(f, dst, NVScriptReadOptions{}, &res), 1)
      << NVScriptErrorText(res.error) << " at " << res.offset;
  std::fclose(f);
  // The page was set up with x -1, y -2, width 48 and height 24.5, so a reader that mixes up the
  // four values is caught here.
  EXPECT_EQ(res.page.width, 48);
  EXPECT_EQ(res.page.y, -2);
  EXPECT_TRUE(res.page.hasSubstrate);
  // 0x1C8 is 456; a reader or writer that kept just the low byte would give back 200.
  EXPECT_EQ(res.page.substrate, (RGBColor{250, 0x1C8, 3}));
  EXPECT_EQ(dst.UndoSteps(), 0u);  // opening is not an undo step
  std::vector<Item> a = Content(src), b = Content(dst);
  // The sizes must agree before the loop, because it indexes b by the length of a.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "item " << i << " type " << int(a[i].rec.type);

  // Writing what was read gives the same bytes again.
  std::string again = Scratch("again.nv");
  f = std::fopen(again.c_str(), "wb+");
  // The page passed here is the one that was read, not the original, so page values lost on the
  // way would also change the bytes.
  ASSERT_EQ(WriteScriptDrawingFile(f, dst, res.page, nullptr), 1);
  std::fclose(f);
  EXPECT_EQ(ReadAll(path), ReadAll(again));
}

// A drawing of one path of 80,000 segments opens whole, its box spanning every point (storing it
// once cost the square of its length).
TEST(ScriptFormat, OnePathOfManySegmentsOpensWhole) {
  DrawingDatabase src;
  src.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  int32_t c = 0, p = 0;
  ASSERT_EQ(src.StoreCompound(0, kFillNone, &c, &p), 0);
  ASSERT_EQ(src.StoreMoveTo(p, 0, 0, false, nullptr), 0);
  const int segments = 80000;
  // The points run in rows of 100: i = 250 gives x = 50 * 0.1 = 5 and y = 2 * 0.01 = 0.02, the
  // division being an integer one. The largest x is 99 * 0.1 = 9.9 and the last point, i = 80000,
  // has y = 800 * 0.01 = 8, which are the box limits expected below.
  for (int i = 1; i <= segments; ++i) ASSERT_EQ(src.StoreLineTo(p, i % 100 * 0.1, i / 100 * 0.01, nullptr), 0);
  std::string path = Scratch("long.nv");
  FILE* f = std::fopen(path.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  NVScriptResult res;
  ASSERT_EQ(WriteScriptDrawingFile(f, src, NVScriptPage{0, 0, 10, 10}, &res), 1) << NVScriptErrorText(res.error);
  // The "wb+" mode lets the same handle be read, but C requires a reposition between writing and
  // reading, which the rewind also provides.
  std::rewind(f);
  DrawingDatabase dst;
  ASSERT_EQ(ReadScriptDrawingFile(f, dst, NVScriptReadOptions{}, &res), 1) << NVScriptErrorText(res.error);
  std::fclose(f);
  std::vector<int32_t> objects = dst.ChainMembers(dst.WorkListHead());
  ASSERT_EQ(objects.size(), 1u);
  NVExtent box = dst.EntityExtent(objects[0]);
  EXPECT_DOUBLE_EQ(box.xmin, 0);
  EXPECT_NEAR(box.xmax, 9.9, 1e-9);
  EXPECT_NEAR(box.ymax, 8, 1e-9);
  int32_t sub = dst.FirstMember(objects[0]);
  // The compound's first member is the path, and its own chain holds one entry for the starting
  // move plus one for every line, hence the + 1.
  EXPECT_EQ(dst.ChainMembers(dst.Entry(sub).ownChain).size(), static_cast<size_t>(segments) + 1);
}

TEST(ScriptFormat, FramingAndSectionTable) {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{1, 2, 3}, "A");
  std::string path = Scratch("frame.nv");
  FILE* f = std::fopen(path.c_str(), "wb+");
  ASSERT_EQ(WriteScriptDrawingFile(f, db, NVScriptPage{}, nullptr), 1);
  std::fclose(f);
  std::vector<unsigned char> bytes = ReadAll(path);
  ASSERT_GT(bytes.size(), 256u);
  // Values are copied out with memcpy because the table may start at an address that is not
  // aligned for an int32_t.
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  // The file header occupies bytes 0 to 127 and keeps the table's offset in its last four, at 124.
  int32_t table = i32(124);
  // One entry {1, 128, length}; the table sits right behind the section; ids 1,0 and 1,1.
  EXPECT_EQ(bytes[table] | (bytes[table + 1] << 8), 1);
  // An entry is three 32-bit values behind the 16-bit count: id at table + 2, offset at + 6 and
  // length at + 10.
  EXPECT_EQ(i32(table + 2), 1);
  EXPECT_EQ(i32(table + 6), 128);
  // The length counts from the section's start at 128, its own header included, so start plus
  // length lands exactly on the table.
  EXPECT_EQ(128 + i32(table + 10), table);
  // Two bytes of count and one entry of 12 bytes make 14, and nothing may follow them.
  EXPECT_EQ(static_cast<size_t>(table + 14), bytes.size());
  // Both headers keep their ids at bytes 50 and 52, the section's being 128 further on. They share
  // the first id and differ in the second, 0 for the file and 1 for the drawing.
  EXPECT_EQ(bytes[50], 1);
  EXPECT_EQ(bytes[52], 0);
  EXPECT_EQ(bytes[128 + 50], 1);
  EXPECT_EQ(bytes[128 + 52], 1);
  EXPECT_EQ(0, std::memcmp(&bytes[14], "Norvane Works v4.0", 18));

  // Damaged tables are refused before anything is read through them.
  struct Case {
    const char* what;
    // Damage edits single bytes of little-endian fields. Writing 0x7F to byte 126 adds 0x7F0000 to
    // the table offset, and 0xFF in byte 127 makes it negative. Bytes 0x2C, 0x01 make a count of
    // 300; a count of 2 needs 26 bytes where 14 are left. Setting table + 11 to 0x10 raises the
    // length to at least 4096, and setting table + 6 to 16 moves the entry from 128 to 16.
    std::function<void(std::vector<unsigned char>&)> damage;
  } cases[] = {
      {"offset inside the header", [](auto& b) { b[124] = 64, b[125] = b[126] = b[127] = 0; }},
      {"offset past the end", [](auto& b) { b[126] = 0x7F; }},
      {"negative offset", [](auto& b) { b[127] = 0xFF; }},
      {"count over the bound", [&](auto& b) { b[table] = 0x2C, b[table + 1] = 0x01; }},
      {"count beyond the file", [&](auto& b) { b[table] = 2; }},
      {"entry beyond the file", [&](auto& b) { b[table + 11] = 0x10; }},
      {"entry inside the header", [&](auto& b) { b[table + 6] = 16; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Damage goes into a fresh copy, so the cases do not add up and the intact bytes stay
    // available.
    std::vector<unsigned char> bad = bytes;
    c.damage(bad);
    std::string p = Scratch("badtable.nv");
    WriteAll(p, bad, bad.size());
    FILE* g = std::fopen(p.c_str(), "rb");
    tagGENERIC_HEADERINFO h;
    NVSectionTable* t = new NVSectionTable;
    // The header itself must still load, which shows that the refusals below come from the table.
    ASSERT_EQ(loadFileHeader(g, &h), 1);
    EXPECT_EQ(LoadLookUpTable(&h, t), 0);
    DrawingDatabase out;
    NVScriptResult res;
    // The handle has already been used by the two calls above, so the reader has to find the
    // header by itself and not count on the file standing at its start.
    EXPECT_EQ(ReadScriptDrawingFile(g, out, NVScriptReadOptions{}, &res), 0);
    EXPECT_EQ(res.error, kScriptBadTable);
    delete t;
    std::fclose(g);
  }
}

TEST(ScriptFormat, MergeOffsetsObjectsMatchesLayersAndIsOneUndoStep) {
  DrawingDatabase src;
  src.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
  src.StoreColorLayer(RGBColor{0, 255, 0}, "Green");
  src.StoreOval(1, 1, 1, 1, 0, 1, 0, nullptr);
  // New objects take the active layer, so the first oval is red and the second green. This also
  // makes the source's active index differ from the target's, which the merge must leave alone.
  src.SetActiveColorIndex(1);
  src.StoreOval(5, 5, 1, 1, 0, 1, 0, nullptr);
  std::string path = Scratch("merge.nv");
  FILE* f = std::fopen(path.c_str(), "wb+");
  ASSERT_EQ(WriteScriptDrawingFile(f, src, NVScriptPage{}, nullptr), 1);
  std::fclose(f);

  DrawingDatabase doc;
  doc.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
  int32_t mine = 0;
  doc.StoreOval(0, 0, 1, 1, 0, 1, 0, &mine);
  // Building the target has recorded undo steps of its own; dropping them lets the later count of
  // 1 stand for the merge alone.
  doc.FreeUndoMemory();
  f = std::fopen(path.c_str(), "rb");
  NVScriptReadOptions opt;
  opt.merge = true, opt.dx = 10, opt.dy = -1;
  NVScriptResult res;
  ASSERT_EQ(ReadScriptDrawingFile(f, doc, opt, &res), 1) << NVScriptErrorText(res.error);
  std::fclose(f);
  EXPECT_EQ(res.objects, 2);
  EXPECT_EQ(doc.ColorCount(), 2);         // Red matched, Green added
  EXPECT_EQ(doc.ActiveColorIndex(), 0);   // the document's own choice stays
  std::vector<int32_t> objects = doc.ChainMembers(doc.WorkListHead());
  ASSERT_EQ(objects.size(), 3u);
  // Merged objects are appended behind those already there, in the order of the source.
  EXPECT_EQ(objects[0], mine);
  // The first oval spans x from 0 to 2, so dx = 10 puts its left edge at 10. The second reaches y
  // = 6, and dy = -1 brings that down to 5.
  EXPECT_DOUBLE_EQ(doc.EntityExtent(objects[1]).xmin, 10);
  EXPECT_DOUBLE_EQ(doc.EntityExtent(objects[2]).ymax, 5);
  // Objects refer to a layer by id, and ids belong to one drawing, so the check goes through the
  // position: Green was added behind Red and sits at 1.
  EXPECT_EQ(doc.ColorIndexById(doc.Entry(objects[2]).colorId), 1);
  EXPECT_EQ(doc.UndoSteps(), 1u);
  // A single Undo has to take back both ovals and the added Green layer.
  ASSERT_EQ(doc.Undo(), 0);
  EXPECT_EQ(doc.ChainMembers(doc.WorkListHead()).size(), 1u);
  EXPECT_EQ(doc.ColorCount(), 1);
}

// A merged pattern whose id the drawing uses already takes a free one, and the merged objects filled
// with it follow; the drawing's own keep theirs.
TEST(ScriptFormat, MergedPatternsTakeIdsOfTheirOwn) {
  // Builds the same small drawing twice under different pattern names, so that both use pattern id
  // 1 and the merge is bound to collide.
  auto drawing = [](DrawingDatabase& db, const char* name, int32_t* object) {
    db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
    PatternData p;
    p.name = name;
    int32_t pattern = 0;
    db.StorePattern(kHeadPatterns, p, &pattern);
    // On a pattern entry this value is the id it is known by; on the box below the same field says
    // which pattern fills it.
    db.SetPattern(pattern, 1);
    // The oval goes into the pattern's own chain instead of the work list, which is why the merged
    // drawing ends up with two objects and not four. It spans 0 to 1 both ways.
    db.StoreOval(0.5, 0.5, 0.5, 0.5, 0, kFillSolid, db.Entry(pattern).ownChain, nullptr);
    db.UpdateExtent(pattern);
    db.StoreBox(BoxData{5, 5, 1, 1}, kFillPattern, 0, object);
    db.SetPattern(*object, 1);
  };
  DrawingDatabase src, doc;
  int32_t theirs = 0, mine = 0;
  drawing(src, "Theirs", &theirs);
  drawing(doc, "Mine", &mine);
  std::string path = Scratch("mergepattern.nv");
  FILE* f = std::fopen(path.c_str(), "wb+");
  ASSERT_EQ(WriteScriptDrawingFile(f, src, NVScriptPage{}, nullptr), 1);
  std::rewind(f);
  NVScriptReadOptions opt;
  opt.merge = true;
  NVScriptResult res;
  ASSERT_EQ(ReadScriptDrawingFile(f, doc, opt, &res), 1) << NVScriptErrorText(res.error);
  std::fclose(f);
  std::vector<int32_t> patterns = doc.ChainMembers(kHeadPatterns), objects = doc.ChainMembers(doc.WorkListHead());
  ASSERT_EQ(patterns.size(), 2u);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(doc.Pattern(patterns[0])->name, "Mine");
  EXPECT_EQ(doc.Entry(patterns[0]).pattern, 1);
  EXPECT_EQ(doc.Pattern(patterns[1])->name, "Theirs");
  // Which free id is handed out is left open; what counts is that it is not 1 and that the merged
  // box carries the same one.
  const uint8_t moved = doc.Entry(patterns[1]).pattern;
  EXPECT_NE(moved, 1);
  EXPECT_EQ(doc.Entry(objects[0]).pattern, 1);
  EXPECT_EQ(doc.Entry(objects[1]).pattern, moved);
}

// Builds a drawing section command by command, as a converter or a damaged file would hold it.
class Script {
 public:
  // Nothing is checked here, neither the code nor the length of the data, so that wrong scripts
  // can be put together as easily as right ones. Returning the object lets calls be chained.
  Script& Cmd(int code, std::vector<unsigned char> data = {}) {
    cmds_.push_back({code, std::move(data)});
    return *this;
  }
  // Set these before Save, which copies them into the section header; the defaults describe a
  // drawing section of the current version.
  int16_t major = kScriptVersionMajor, minor = kScriptVersionMinor, id2 = kScriptSectionDrawing;

  std::string Save(const char* name) const {
    std::string path = Scratch(name);
    FILE* f = std::fopen(path.c_str(), "wb+");
    tagGENERIC_HEADERINFO h;
    InitScriptHeader(&h, f, 1, id2);
    // The version is replaced after InitScriptHeader has filled the header and before the header
    // is written, or the change would not reach the file.
    h.version[0] = major, h.version[1] = minor;
    WriteNorvaSCRIPTHeader(f, &h);
    NSCRIPT_CMDINFO* buf = ZeroInitNSCRIPT_CMDINFO(64);
    for (const auto& c : cmds_) {
      // One buffer serves all commands, so it is reset before each; otherwise a command would
      // carry the data of those before it.
      ZeroizeNSCRIPT_CMDINFO(buf, 0);
      NScriptPutBytes(buf, c.data.data(), static_cast<int32_t>(c.data.size()));
      WriteOneNScriptCMD(&h, c.code, buf, 0);
    }
    FreeNSCRIPT_CMDINFO(buf);
    std::fclose(f);
    return path;
  }

 private:
  struct C {
    int code;
    std::vector<unsigned char> data;
  };
  std::vector<C> cmds_;
};

// Packs command data by appending the memory of each value, without padding and in the machine's
// byte order.
struct Bytes {
  std::vector<unsigned char> v;
  Bytes& i16(int16_t x) { return raw(&x, 2); }
  Bytes& i32(int32_t x) { return raw(&x, 4); }
  Bytes& f8(double x) { return raw(&x, 8); }
  Bytes& u8(uint8_t x) { return raw(&x, 1); }
  // Writes a 16-bit length and then a field of fixed size filled up with zeros: "Red" in a field
  // of 32 takes 34 bytes. A longer string is cut to the field, but the length still tells its full
  // size.
  Bytes& name(const std::string& s, size_t field) {
    i16(static_cast<int16_t>(s.size()));
    std::vector<unsigned char> f(field, 0);
    std::memcpy(f.data(), s.data(), s.size() < field ? s.size() : field);
    v.insert(v.end(), f.begin(), f.end());
    return *this;
  }
  Bytes& raw(const void* p, size_t n) {
    // The old size is kept as an offset because resize may move the storage, which would leave a
    // pointer taken earlier dangling.
    size_t at = v.size();
    v.resize(at + n);
    std::memcpy(v.data() + at, p, n);
    return *this;
  }
  // The implicit conversion is what allows a chain of Bytes calls to be passed straight to
  // Script::Cmd.
  operator std::vector<unsigned char>() const { return v; }
};

std::vector<unsigned char> Layer(const std::string& name) {
  // 34 bytes of name, three colour words and a status make the 42. The colour is the same whatever
  // the name says.
  return Bytes().name(name, 32).i16(255).i16(0).i16(0).i16(2);  // the 42-byte converter layout
}

// Returns -1 if the file cannot be opened, so that this is not mistaken for the reader's own 0. A
// negative length means the section has no bound.
int Read(const std::string& path, DrawingDatabase& db, NVScriptResult* res, long length = -1) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  int r = ReadScriptDrawing(f, length, db, NVScriptReadOptions{}, res);
  std::fclose(f);
  return r;
}

TEST(ScriptFormat, ReadsTheConverterCommands) {
  Script s;
  s.Cmd(0x3001, Bytes().i16(1)).Cmd(0x3002, Bytes().f8(0).f8(0).f8(24).f8(12));
  std::vector<unsigned char> padded = Layer("Black");
  // The same layer command is given once stretched to 68 bytes and once at 42, and both have to be
  // accepted.
  padded.resize(68, 0);
  s.Cmd(0x3005, padded).Cmd(0x3005, Layer("Red"));
  // Selects the layer by name for what follows. Red is the second one defined, so the first object
  // must report position 1.
  s.Cmd(0x2002, Bytes().name("Red", 32));
  s.Cmd(0x1001, Bytes().f8(0).f8(0).f8(2).f8(0));
  s.Cmd(0x1004, Bytes().f8(1).f8(1).f8(2).f8(1).f8(0));
  s.Cmd(0x2006, Bytes().i16(5));
  // The box is given by its corners (0, 0) and (4, 2) but stored as centre and half sizes: cx = 2
  // and hh = 1. The last two values are the corner radii, and the pattern set just before applies
  // to it.
  s.Cmd(0x1005, Bytes().f8(0).f8(0).f8(4).f8(2).i16(1).i16(0).f8(0).f8(0).f8(0.5).f8(0.25));
  s.Cmd(0x100D, Bytes().i16(1)).Cmd(0x100F, Bytes().f8(0).f8(0)).Cmd(0x1010, Bytes().f8(1).f8(0));
  s.Cmd(0x1011, Bytes().f8(1).f8(1).f8(0).f8(1).f8(0).f8(0)).Cmd(0x100E);
  s.Cmd(0x100D, Bytes().i16(4)).Cmd(0x1012, Bytes().f8(3).f8(4)).Cmd(0x200A, Bytes().f8(0));
  s.Cmd(0x200E, Bytes().i16(6)).Cmd(0x200F, Bytes().u8(0)).Cmd(0x2010, Bytes().f8(1)).Cmd(0x2011, Bytes().f8(1));
  s.Cmd(0x2007, Bytes().name("Times", 32)).Cmd(0x2008, Bytes().f8(0.5)).Cmd(0x200B, Bytes().f8(0));
  s.Cmd(0x2012, Bytes().name("REGULAR", 32)).Cmd(0x1013, Bytes().i16(2).raw("Hi", 2));
  // Two string commands in one text become two lines, joined by a carriage return.
  s.Cmd(0x1013, Bytes().i16(2).raw("Yo", 2)).Cmd(0x100E);
  // The oval between these two commands goes to the common list, not the work list. That leaves
  // five work objects: line, oval, box, path and text.
  s.Cmd(0x101F).Cmd(0x1004, Bytes().f8(9).f8(9).f8(1).f8(1).f8(0)).Cmd(0x1020);
  s.Cmd(0x3003);
  DrawingDatabase db;
  NVScriptResult res;
  ASSERT_EQ(Read(s.Save("conv.nv"), db, &res), 1) << NVScriptErrorText(res.error) << " at " << res.offset;
  EXPECT_EQ(res.page.width, 24);
  EXPECT_EQ(db.ColorCount(), 2);
  std::vector<int32_t> objects = db.ChainMembers(db.WorkListHead());
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(db.Entry(objects[0]).type, kEntCompound);  // the line became an open path
  EXPECT_EQ(db.ColorIndexById(db.Entry(objects[0]).colorId), 1);
  const auto* box = std::get_if<BoxData>(db.Data(objects[2]));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->cx, 2);
  EXPECT_EQ(box->hh, 1);
  EXPECT_EQ(box->hc, 0.25);
  EXPECT_EQ(box->style, 1);
  EXPECT_EQ(db.Entry(objects[2]).pattern, 5);
  const auto* text = std::get_if<TextData>(db.Data(objects[4]));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Hi\rYo");
  EXPECT_EQ(text->font, "Times");
  EXPECT_EQ(text->justification, 0);
  EXPECT_EQ(db.ChainMembers(kHeadCommon).size(), 1u);
}

TEST(ScriptFormat, DamagedScriptsFailCleanly) {
  // Holds the start command and one layer but no end command, so every case built on it appends
  // 0x3003 itself or fails for lack of it.
  auto base = [] {
    Script s;
    s.Cmd(0x3001, Bytes().i16(1)).Cmd(0x3005, Layer("Red"));
    return s;
  };
  auto nested = [&](int depth) {
    Script s = base();
    for (int i = 0; i < depth; ++i) s.Cmd(0x100D, Bytes().i16(3));
    for (int i = 0; i < depth; ++i) s.Cmd(0x100E);
    // Cmd returns a reference, but the lambda's deduced return type is a plain Script, so a copy
    // leaves the function. Returning by reference would dangle.
    return s.Cmd(0x3003);
  };
  struct Case {
    const char* what;
    Script script;
    int error;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, Script s, int error) { cases.push_back({what, std::move(s), error}); };
  {
    Script s = base().Cmd(0x3003);
    s.id2 = kScriptSectionJobInfo;
    add("not a drawing section", s, kScriptBadHeader);
  }
  {
    Script s = base().Cmd(0x3003);
    s.major = kScriptVersionMajor + 1;
    add("newer major version", s, kScriptNewerVersion);
  }
  add("no start command", Script().Cmd(0x3005, Layer("Red")).Cmd(0x3003), kScriptBadNesting);
  add("no end command", base().Cmd(0x1004, Bytes().f8(0).f8(0).f8(1).f8(1).f8(0)), kScriptNoEnd);
  add("unknown command", base().Cmd(0x4444, Bytes().i32(1)).Cmd(0x3003), kScriptUnknownCommand);
  // Four doubles are given where the oval takes five.
  add("short oval", base().Cmd(0x1004, Bytes().f8(0).f8(0).f8(1).f8(1)).Cmd(0x3003), kScriptBadLength);
  add("polygon count larger than its data",
      base().Cmd(0x2051, Bytes().i32(1000).f8(0).f8(0).f8(1).f8(1)).Cmd(0x3003), kScriptBadLength);
  add("negative polygon count", base().Cmd(0x2051, Bytes().i32(-2).f8(0).f8(0)).Cmd(0x3003), kScriptBadLength);
  // NaN compares false with everything, so a plain test against a lower and an upper limit would
  // let it pass.
  add("not-a-number coordinate", base().Cmd(0x1004, Bytes().f8(NAN).f8(0).f8(1).f8(1).f8(0)).Cmd(0x3003),
      kScriptBadValue);
  // 1e300 is finite, so a test for infinity alone does not catch it; coordinates need a range.
  add("huge coordinate", base().Cmd(0x1004, Bytes().f8(1e300).f8(0).f8(1).f8(1).f8(0)).Cmd(0x3003), kScriptBadValue);
  add("negative radius", base().Cmd(0x1004, Bytes().f8(0).f8(0).f8(-1).f8(1).f8(0)).Cmd(0x3003), kScriptBadValue);
  // The base has one layer, at position 0, so 1 is the first position past the end.
  add("colour position out of range", base().Cmd(0x2020, Bytes().i16(1)).Cmd(0x3003), kScriptBadIndex);
  add("active colour out of range", base().Cmd(0x2023, Bytes().i16(-1)).Cmd(0x3003), kScriptBadIndex);
  add("colour name unknown", base().Cmd(0x2002, Bytes().name("Nope", 32)).Cmd(0x3003), kScriptBadIndex);
  add("object before any colour layer",
      Script().Cmd(0x3001, Bytes().i16(1)).Cmd(0x1004, Bytes().f8(0).f8(0).f8(1).f8(1).f8(0)).Cmd(0x3003),
      kScriptBadIndex);
  add("list head that does not exist", base().Cmd(0x2030, Bytes().i32(99)).Cmd(0x2031).Cmd(0x3003), kScriptBadIndex);
  add("list inside a list",
      base().Cmd(0x2030, Bytes().i32(20)).Cmd(0x2030, Bytes().i32(22)).Cmd(0x2031).Cmd(0x2031).Cmd(0x3003),
      kScriptBadNesting);
  add("list end of another list", base().Cmd(0x101F).Cmd(0x2031).Cmd(0x3003), kScriptBadNesting);
  add("compound end without begin", base().Cmd(0x100E).Cmd(0x3003), kScriptBadNesting);
  add("end inside an open compound", base().Cmd(0x100D, Bytes().i16(3)).Cmd(0x3003), kScriptBadNesting);
  add("compound of an unknown kind", base().Cmd(0x100D, Bytes().i16(2)).Cmd(0x100E).Cmd(0x3003), kScriptBadValue);
  add("groups nested too deep", nested(kMaxScriptNesting + 1), kScriptBadNesting);
  add("line before the start point",
      base().Cmd(0x100D, Bytes().i16(1)).Cmd(0x1010, Bytes().f8(1).f8(1)).Cmd(0x100E).Cmd(0x3003), kScriptBadNesting);
  add("segment outside a path", base().Cmd(0x1010, Bytes().f8(1).f8(1)).Cmd(0x3003), kScriptBadNesting);
  add("text command outside a text", base().Cmd(0x2008, Bytes().f8(1)).Cmd(0x3003), kScriptBadNesting);
  add("text longer than its data",
      base().Cmd(0x100D, Bytes().i16(4)).Cmd(0x1013, Bytes().i16(30).raw("ab", 2)).Cmd(0x100E).Cmd(0x3003),
      kScriptBadLength);
  {
    // The characters' own values must match the text and name only fonts the text has.
    auto text = [&](Bytes chars, bool font) {
      // Builds a text of the two bytes "AB", optionally with one extra font numbered 1, followed
      // by the per-character values under test.
      Script s = base();
      s.Cmd(0x100D, Bytes().i16(4)).Cmd(0x2008, Bytes().f8(1)).Cmd(0x1013, Bytes().i16(2).raw("AB", 2));
      if (font) s.Cmd(0x2059, Bytes().i16(1).name("Arial", 32).name("Bold", 32));
      return s.Cmd(0x2058, chars).Cmd(0x100E).Cmd(0x3003);
    };
    auto one = [](Bytes& b, uint8_t dbcs, int16_t font) { b.u8(dbcs).i16(font).f8(0).f8(0).f8(0); };
    // The text has two bytes. The first set describes three characters; the second describes a
    // double-byte and a single-byte one, which need three bytes; the third uses font 2 where 0 and
    // 1 exist; the fourth has a mark of 2.
    Bytes three, wide, otherFont, twoDbcs;
    three.i32(3), one(three, 0, 0), one(three, 0, 0), one(three, 0, 0);
    wide.i32(2), one(wide, 1, 0), one(wide, 0, 0);
    otherFont.i32(2), one(otherFont, 0, 0), one(otherFont, 0, 2);
    twoDbcs.i32(1), one(twoDbcs, 2, 0);
    add("more character values than characters", text(three, false), kScriptBadValue);
    add("a double-byte character past the text's end", text(wide, false), kScriptBadValue);
    add("a character in a font the text does not name", text(otherFont, true), kScriptBadValue);
    add("a double-byte mark other than 0 or 1", text(twoDbcs, false), kScriptBadValue);
    // A text's extra fonts have to be numbered from 1 upwards, so a first one numbered 2 is
    // refused.
    add("fonts numbered out of order",
        base().Cmd(0x100D, Bytes().i16(4)).Cmd(0x2059, Bytes().i16(2).name("Arial", 32).name("", 32)).Cmd(0x100E)
            .Cmd(0x3003),
        kScriptBadValue);
    add("arc radius not a number",
        base().Cmd(0x100D, Bytes().i16(4)).Cmd(0x205A, Bytes().f8(NAN).f8(0)).Cmd(0x100E).Cmd(0x3003),
        kScriptBadValue);
  }
  {
    Bytes longName;  // claims 40 characters in a 32-byte field
    // The resize fills the 32-byte field with letters, so the command has its proper 42 bytes and
    // the stated length of 40 is the one thing wrong. That is why a bad value is expected and not
    // a bad length.
    longName.i16(40).v.resize(34, 'x');
    longName.i16(0).i16(0).i16(0).i16(2);
    add("layer name longer than its field", base().Cmd(0x3005, longName), kScriptBadValue);
  }
  // Colour words are kept whole (converted older drawings use the high bytes); a status is 0 to 7.
  add("colour layer status out of range", base().Cmd(0x3005, Bytes().name("x", 32).i16(256).i16(0).i16(0).i16(8)),
      kScriptBadValue);
  add("image name longer than its data",
      base().Cmd(0x2057, Bytes().f8(0).f8(0).f8(1).f8(1).f8(0).f8(300).i32(1).i16(200).raw("a.tif", 5)).Cmd(0x3003),
      kScriptBadLength);
  add("unknown attribute flags", base().Cmd(0x2021, Bytes().u8(1).u8(0x80).u8(0).u8(0).i16(0)).Cmd(0x3003),
      kScriptBadValue);

  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingDatabase db;
    NVScriptResult res;
    EXPECT_EQ(Read(c.script.Save("bad.nv"), db, &res), 0);
    EXPECT_EQ(res.error, c.error) << NVScriptErrorText(res.error);
    // An error in the header may leave the offset at -1; one found in a command has to point at or
    // behind byte 128, where the commands start.
    EXPECT_GE(res.offset, c.error == kScriptBadHeader || c.error == kScriptNewerVersion ? -1 : 128);
    EXPECT_STRNE(NVScriptErrorText(res.error), "unknown error");
  }

  // A later minor version may add commands: they are skipped, and everything else is read.
  Script newer = base().Cmd(0x4444, Bytes().i32(1)).Cmd(0x1004, Bytes().f8(0).f8(0).f8(1).f8(1).f8(0)).Cmd(0x3003);
  // The same command is an error at the current minor version, as the case above shows; raising
  // the minor by one is what makes it skippable.
  newer.minor = kScriptVersionMinor + 1;
  DrawingDatabase db;
  NVScriptResult res;
  EXPECT_EQ(Read(newer.Save("newer.nv"), db, &res), 1);
  EXPECT_EQ(res.objects, 1);
  // Exactly at the bound, nesting is fine.
  EXPECT_EQ(Read(nested(kMaxScriptNesting).Save("deep.nv"), db, &res), 1);
  // A command whose length runs past the section bound is refused before it is read.
  Script big = base().Cmd(0x1004, Bytes().f8(0).f8(0).f8(1).f8(1).f8(0)).Cmd(0x3003);
  // The oval command starts at 128 + 8 + 48 = 184: header, start command and layer, the last two
  // being 2 and 42 bytes of data behind 6 bytes of command head. The bound leaves it 10 bytes, its
  // head and 4 of its 40 data bytes.
  EXPECT_EQ(Read(big.Save("bound.nv"), db, &res, 128 + 8 + 48 + 10), 0);
  EXPECT_EQ(res.error, kScriptBadLength);
}

TEST(ScriptFormat, ReadingStopsRightAfterItsSection) {
  // Two drawing sections back to back: the first one read without a bound leaves the stream at
  // the second, which then reads as well.
  DrawingDatabase one, two;
  one.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  two.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  one.StoreOval(1, 1, 1, 1, 0, kFillSolid, 0, nullptr);
  // One object against three tells the two sections apart when they are read back.
  for (int i = 0; i < 3; ++i) two.StoreOval(i, 1, 1, 1, 0, kFillSolid, 0, nullptr);
  std::string path = Scratch("two.nv");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_EQ(WriteScriptDrawing(f, one, NVScriptPage{}, nullptr), 1);
  long second = std::ftell(f);
  ASSERT_EQ(WriteScriptDrawing(f, two, NVScriptPage{}, nullptr), 1);
  std::fclose(f);
  f = std::fopen(path.c_str(), "rb");
  DrawingDatabase db;
  NVScriptResult res;
  ASSERT_EQ(ReadScriptDrawing(f, -1, db, NVScriptReadOptions{}, &res), 1);
  EXPECT_EQ(res.objects, 1);
  EXPECT_EQ(std::ftell(f), second);
  ASSERT_EQ(ReadScriptDrawing(f, -1, db, NVScriptReadOptions{}, &res), 1);
  // The count covers this read alone, although the database still holds the oval from the first
  // section.
  EXPECT_EQ(res.objects, 3);
  std::fclose(f);
}

TEST(ScriptFormat, TruncatedAnywhereFailsAndKeepsWhatWasRead) {
  DrawingDatabase src;
  BuildEverything(src);
  std::string path = Scratch("trunc.nv");
  FILE* f = std::fopen(path.c_str(), "wb+");
  ASSERT_EQ(WriteScriptDrawing(f, src, NVScriptPage{0, 0, 10, 10}, nullptr), 1);
  std::fclose(f);
  std::vector<unsigned char> full = ReadAll(path);
  ASSERT_GT(full.size(), 1000u);

  std::string cut = Scratch("cut.nv");
  int before = 0;
  // Cuts at every byte up to 400 cover the header and the first commands; after that a step of 13
  // keeps the run short and, being odd, still falls on varying places within the fields. The full
  // length is left out, as it must succeed.
  for (size_t n = 0; n < full.size(); n += (n < 400 ? 1 : 13)) {
    WriteAll(cut, full, n);
    DrawingDatabase db;
    NVScriptResult res;
    ASSERT_EQ(Read(cut, db, &res), 0) << "length " << n;
    ASSERT_NE(res.error, kScriptOK);
    // The same cut through the section bound instead of the end of the file.
    DrawingDatabase db2;
    NVScriptResult res2;
    WriteAll(cut, full, full.size());
    // A bound below 128 would end inside the section header, so the bound is tried from there on.
    if (n >= 128) {
      ASSERT_EQ(Read(cut, db2, &res2, static_cast<long>(n)), 0) << "bound " << n;
    }
    // What was read stays, and more bytes never give fewer objects.
    EXPECT_GE(res.objects, before);
    before = res.objects;
  }
  DrawingDatabase db;
  NVScriptResult res;
  // The uncut file reads, so the failures above are due to the cuts.
  EXPECT_EQ(Read(path, db, &res), 1);
}

}  // namespace
