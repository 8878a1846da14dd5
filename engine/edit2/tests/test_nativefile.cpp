/*
 * Saves drawings in the native format to scratch files, reads them back, and checks the stored
 * bytes, the restored content and the refusal of damaged copies. TWriteNorvaneDrawing and
 * _ReadNorvaneDrawing take no document argument, so NVSetFormatDocument has to name the database,
 * page and job block before either is called. WriteCurrent does this for saving; a test that reads
 * into another database sets the target itself. gPage and gJob are shared and keep their values
 * between tests. The byte checks start from the offset at 124 in the 128-byte header, which leads
 * to the section table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/binio.h"
#include "engine/common/scriptfmt.h"
#include "engine/common/tests/sampledrawing.h"
#include "engine/edit2/formats.h"
#include "tests/support/filebytes.h"

using nvtest::ByteVec;

namespace {

std::string Scratch(const char* name) {
  static const std::string folder = nvtest::ScratchFolder("nativefile");
  return folder + "/" + name;
}

using sampletest::BuildEverything;
using sampletest::Content;
using sampletest::Item;

// The job block and, below it, the page that WriteCurrent saves; a test that depends on their
// values fills them before the call.
unsigned char gJob[kJobInfoBytes];
double gPage[4];

// The whole block is cleared first, so the bytes between the texts are known and a memcmp over all
// of it is meaningful. The price goes in by memcpy because 1410 is not a multiple of 8 and a
// double must not be stored there through a cast pointer.
void JobInfoWithTexts(unsigned char* job) {
  std::memset(job, 0, kJobInfoBytes);
  job[0] = 5;
  std::strcpy(reinterpret_cast<char*>(job + 2), "J-1997-042");
  std::strcpy(reinterpret_cast<char*>(job + 514), "1/5/1997");
  std::strcpy(reinterpret_cast<char*>(job + 642), "Two signs, blue on white.");
  double price = 1234.5;
  std::memcpy(job + 1410, &price, 8);
}

// Returns the path even if the save fails, since the checks inside report a failure without
// stopping the caller. The document remains set to db afterwards.
std::string WriteCurrent(DrawingDatabase& db, const char* name, int preview = 0) {
  NVSetFormatDocument(NVFormatDocument{&db, gPage, gJob});
  std::string path = Scratch(name);
  // Mode wb+ empties an earlier file of the same name and lets the same stream be read as well as
  // written.
  FILE* f = std::fopen(path.c_str(), "wb+");
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(TWriteNorvaneDrawing(f, preview, 0), 1) << NVNativeLastError();
  std::fclose(f);
  return path;
}

TEST(NativeFile, EveryEntityPageAndJobInfoSaveAndReadBackUnchanged) {
  DrawingDatabase src;
  BuildEverything(src);
  gPage[0] = -1, gPage[1] = -2, gPage[2] = 48, gPage[3] = 24.5;
  JobInfoWithTexts(gJob);
  std::string path = WriteCurrent(src, "every.nv");

  DrawingDatabase dst;
  dst.StoreColorLayer(RGBColor{1, 1, 1}, "left over");  // opening replaces what was there
  unsigned char job[kJobInfoBytes] = {};
  double page[4] = {};
  NVSetFormatDocument(NVFormatDocument{&dst, page, job});
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_EQ(_ReadNorvaneDrawing(f, 0, 0, 0, 0, 11295), 1) << NVNativeLastError();
  std::fclose(f);
  EXPECT_EQ(0, std::memcmp(job, gJob, kJobInfoBytes));
  EXPECT_EQ(page[0], -1);
  EXPECT_EQ(page[3], 24.5);
  std::vector<Item> a = Content(src), b = Content(dst);
  // The sizes must agree before the loop, which indexes both lists by the length of the first.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "item " << i << " type " << int(a[i].rec.type);

  // The framing: drawing at 128, then the job information section, then the table named at 124.
  ByteVec bytes = nvtest::ReadFileBytes(path);
  // The table is a 16-bit count followed by entries of 12 bytes, each holding kind, offset and
  // length in 4 bytes apiece. The first entry fills table + 2 to table + 13, and the second begins
  // at table + 14.
  int32_t table = nvtest::I32At(bytes, 124);
  ASSERT_EQ(nvtest::I16At(bytes, table), 2);
  EXPECT_EQ(nvtest::I32At(bytes, table + 2), 1);
  EXPECT_EQ(nvtest::I32At(bytes, table + 6), 128);
  int32_t drawingLength = nvtest::I32At(bytes, table + 10);
  EXPECT_EQ(nvtest::I32At(bytes, table + 14), 4);
  int32_t jobAt = nvtest::I32At(bytes, table + 18);
  EXPECT_EQ(jobAt, 128 + drawingLength);
  // The job section has a 128-byte header of its own in front of the block, so the data compared
  // below begin at jobAt + 128.
  EXPECT_EQ(nvtest::I32At(bytes, table + 22), 128 + kJobInfoBytes);
  EXPECT_EQ(nvtest::I16At(bytes, jobAt + 50), 1);
  EXPECT_EQ(nvtest::I16At(bytes, jobAt + 52), 4);
  EXPECT_EQ(0, std::memcmp(&bytes[jobAt + 128], gJob, kJobInfoBytes));
  // The count and two entries take 2 + 24 = 26 bytes, and nothing may follow them in the file.
  EXPECT_EQ(static_cast<size_t>(table + 2 + 2 * 12), bytes.size());
}

// Delivers four known bytes, which lets the test predict the length of the preview section.
bool FakePreview(const DrawingDatabase&, std::vector<unsigned char>* bytes) {
  *bytes = {'P', 'R', 'E', 'V'};
  return true;
}

TEST(NativeFile, PreviewSectionOnlyWhenAskedForAndAMakerIsSet) {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  db.StoreOval(1, 1, 1, 1, 0, kFillSolid, 0, nullptr);
  auto sections = [](const std::string& path) {
    ByteVec b = nvtest::ReadFileBytes(path);
    return nvtest::I16At(b, nvtest::I32At(b, 124));
  };
  // The two sections are the drawing and the job information. Asking for a preview without a
  // maker, and having a maker without asking, must both leave the count at 2.
  EXPECT_EQ(sections(WriteCurrent(db, "nopreview.nv", 2)), 2);  // no maker yet
  NVSetPreviewMaker(&FakePreview);
  EXPECT_EQ(sections(WriteCurrent(db, "preview0.nv", 0)), 2);
  std::string with = WriteCurrent(db, "preview.nv", 2);
  // The maker is global state, so it is cleared before an ASSERT can end the test and leave it set
  // for the tests that follow.
  NVSetPreviewMaker(nullptr);
  ByteVec b = nvtest::ReadFileBytes(with);
  int32_t table = nvtest::I32At(b, 124);
  ASSERT_EQ(nvtest::I16At(b, table), 3);
  // The third entry begins at 2 + 2 * 12 = 26, which puts its length at 26 + 8 = 34. A 128-byte
  // section header plus the four bytes from FakePreview make 132.
  EXPECT_EQ(nvtest::I32At(b, table + 26), kNativeSectionPreview);
  EXPECT_EQ(nvtest::I32At(b, table + 34), 132);
  // The drawing still reads.
  DrawingDatabase back;
  FILE* f = std::fopen(with.c_str(), "rb");
  NVScriptResult res;
  // This reader gets its database as an argument and so needs no call to NVSetFormatDocument.
  EXPECT_EQ(NVReadNativeFile(f, back, NVScriptReadOptions{}, nullptr, &res), 1);
  std::fclose(f);
  EXPECT_EQ(res.objects, 1);
}

TEST(NativeFile, LayoutGivesPageCornerAndBoxAndMergeAddsAtAnOffset) {
  DrawingDatabase src;
  src.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  src.StoreOval(5, 6, 1, 2, 0, kFillSolid, 0, nullptr);  // 4..6 by 4..8
  gPage[0] = 0, gPage[1] = 0, gPage[2] = 24, gPage[3] = 18;
  JobInfoWithTexts(gJob);
  std::string path = WriteCurrent(src, "layout.nv");

  double v[8] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  // v[2] and v[3] return the page values 24 and 18. v[4] to v[7] describe the objects: the lower
  // corner (4, 4), then the width 6 - 4 = 2 and the height 8 - 4 = 4.
  ASSERT_EQ(GetDrawingXYs(f, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 11295), 1);
  EXPECT_EQ(v[2], 24);
  EXPECT_EQ(v[3], 18);
  EXPECT_NEAR(v[4], 4, 1e-9);
  EXPECT_NEAR(v[5], 4, 1e-9);
  EXPECT_NEAR(v[6], 2, 1e-9);
  EXPECT_NEAR(v[7], 4, 1e-9);

  // Merge: the objects come in moved, the document keeps its page and job information.
  DrawingDatabase doc;
  doc.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  doc.StoreOval(0, 0, 1, 1, 0, kFillSolid, 0, nullptr);
  double page[4] = {1, 2, 3, 4};
  unsigned char job[kJobInfoBytes] = {9};
  NVSetFormatDocument(NVFormatDocument{&doc, page, job});
  // The layout call has already moved through this stream, so the merge has to start again from
  // the beginning.
  std::rewind(f);
  // The 1 after the offsets asks for merging, where the 0 in the first test replaced the document.
  // The oval's corner (4, 4) moves by (10, -4) to (14, 0).
  ASSERT_EQ(_ReadNorvaneDrawing(f, 10, -4, 1, 0, 11295), 1) << NVNativeLastError();
  std::fclose(f);
  std::vector<int32_t> objects = doc.ChainMembers(doc.WorkListHead());
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_NEAR(doc.EntityExtent(objects[1]).xmin, 14, 1e-9);
  EXPECT_NEAR(doc.EntityExtent(objects[1]).ymin, 0, 1e-9);
  // The incoming Black matches the layer already there in name and colour, so no second one is
  // added.
  EXPECT_EQ(doc.ColorCount(), 1);
  EXPECT_EQ(page[2], 3);
  EXPECT_EQ(job[0], 9);

  // An empty drawing measures nothing: the corner is the page origin and the box 0 by 0.
  DrawingDatabase empty;
  // An origin away from zero shows that the corner really comes from the page and is not just a
  // cleared value.
  gPage[0] = 2, gPage[1] = 3;
  std::string e = WriteCurrent(empty, "empty.nv");
  f = std::fopen(e.c_str(), "rb");
  ASSERT_EQ(GetDrawingXYs(f, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], -1), 1);
  std::fclose(f);
  EXPECT_EQ(v[4], 2);
  EXPECT_EQ(v[5], 3);
  EXPECT_EQ(v[6], 0);
  EXPECT_EQ(v[7], 0);
}

// Damaged native files: every cut and every bad count is refused with an error text, and what was
// read before the damage stays.
TEST(NativeFile, DamagedFilesAreRefusedWithAReason) {
  DrawingDatabase src;
  BuildEverything(src);
  JobInfoWithTexts(gJob);
  std::string path = WriteCurrent(src, "whole.nv");
  ByteVec whole = nvtest::ReadFileBytes(path);
  // Both offsets are taken from the undamaged file; the cases below patch their copies at these
  // places.
  int32_t table = nvtest::I32At(whole, 124);
  int32_t jobAt = nvtest::I32At(whole, table + 18);

  struct Case {
    const char* what;
    std::function<void(ByteVec&)> damage;
    bool layoutReadable;  // the page can still be read
  };
  // A 16-bit -1 reads as 65535 when unsigned, and 300 entries would need 3602 bytes where 26
  // exist. 0x7FFFFFF0 is so close to the 32-bit limit that adding those 26 bytes overflows. With
  // its length set to 300 the drawing section ends at 128 + 300 = 428, beyond the page command
  // that ends at 302, so the page can still be read.
  const Case cases[] = {
      {"empty file", [](ByteVec& b) { b.clear(); }, false},
      {"header only", [](ByteVec& b) { b.resize(128); }, false},
      {"not a drawing at all", [](ByteVec& b) { std::memset(b.data(), 'x', 128); }, false},
      {"table offset past the end", [](ByteVec& b) { nvtest::PutI32(b, 124, 0x7FFFFFF0); }, false},
      {"table offset negative", [](ByteVec& b) { nvtest::PutI32(b, 124, -8); }, false},
      {"table offset inside the header", [](ByteVec& b) { nvtest::PutI32(b, 124, 60); }, false},
      {"table count 65535", [&](ByteVec& b) { nvtest::PutI16(b, table, -1); }, false},
      {"table count 300", [&](ByteVec& b) { nvtest::PutI16(b, table, 300); }, false},
      {"drawing length past the end", [&](ByteVec& b) { nvtest::PutI32(b, table + 10, 0x100000); }, false},
      {"drawing offset inside the header", [&](ByteVec& b) { nvtest::PutI32(b, table + 6, 4); }, false},
      {"no drawing section", [&](ByteVec& b) { nvtest::PutI32(b, table + 2, 9); }, false},
      {"drawing section cut short by its length", [&](ByteVec& b) { nvtest::PutI32(b, table + 10, 300); }, true},
      // The third command (after start and page) starts at 302; its length at 304.
      {"a command length beyond its section", [&](ByteVec& b) { nvtest::PutI32(b, 304, 1 << 20); }, true},
      {"job section header damaged", [&](ByteVec& b) { nvtest::PutI16(b, jobAt + 52, 5); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own copy, so faults do not add up.
    ByteVec bad = whole;
    c.damage(bad);
    std::string p = Scratch("bad.nv");
    ASSERT_TRUE(nvtest::WriteFileBytes(p, bad));
    FILE* f = std::fopen(p.c_str(), "rb");
    double v[8];
    int layout = GetDrawingXYs(f, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 11295);
    EXPECT_EQ(layout, c.layoutReadable ? 1 : 0);
    if (!layout) {
      EXPECT_STRNE(NVNativeLastError(), "");
    }
    DrawingDatabase db;
    unsigned char job[kJobInfoBytes] = {};
    double page[4] = {};
    // The database, page and job block are new in each pass, so the target must be set again each
    // time.
    NVSetFormatDocument(NVFormatDocument{&db, page, job});
    std::rewind(f);
    int read = _ReadNorvaneDrawing(f, 0, 0, 0, 0, 11295);
    std::fclose(f);
    // The case is picked out by its text, so renaming it in the table means changing it here too.
    if (std::string(c.what) == "job section header damaged") {
      EXPECT_EQ(read, 1);  // the drawing is whole; only the job information is left as it was
      EXPECT_EQ(job[0], 0);
    } else {
      EXPECT_EQ(read, 0);
      EXPECT_STRNE(NVNativeLastError(), "");
    }
  }

  // Cut anywhere (the table goes first, as it is at the end): the read fails cleanly.
  for (size_t n = 0; n < whole.size(); n += (n < 300 ? 7 : 31)) {
    std::string p = Scratch("cut.nv");
    nvtest::WriteFileBytes(p, whole, n);
    FILE* f = std::fopen(p.c_str(), "rb");
    DrawingDatabase db;
    NVScriptResult res;
    EXPECT_EQ(NVReadNativeFile(f, db, NVScriptReadOptions{}, nullptr, &res), 0) << "length " << n;
    std::fclose(f);
    EXPECT_NE(res.error, kScriptOK);
  }
}

}  // namespace
