/*
 * Exercises reading a job information block from a drawing file, writing it back in place, and
 * converting the dates, times and result lines that go with it. The file tests start from a
 * drawing made by the native writer, then compare whole files byte by byte, so a stray write
 * anywhere shows up. The offset that the reader reports is the one the in-place writer needs, and
 * it points at a section whose block starts 128 bytes further on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "documents/jobinfofile.h"
#include "engine/common/scriptfmt.h"
#include "engine/edit2/formats.h"
#include "tests/support/filebytes.h"

using nvtest::ByteVec;

namespace {

std::string Scratch(const char* name) {
  // The folder is made on the first call and shared by later ones, so tests in one run must use
  // different file names to keep their files apart.
  static const std::string folder = nvtest::ScratchFolder("jobinfo");
  return folder + "/" + name;
}

// A drawing written by the native writer with a known job information block.
std::string WriterMadeFile(const char* name, unsigned char* job) {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{0, 0, 0}, "Black");
  db.StoreOval(1, 1, 1, 1, 0, kFillSolid, 0, nullptr);
  // Zeroing the whole block first gives every byte after the short strings a known value, which
  // the later memcmp over the full block relies on. The caller's array must hold
  // kJobInfoBlockBytes.
  std::memset(job, 0, kJobInfoBlockBytes);
  job[0] = 5;
  std::strcpy(reinterpret_cast<char*>(job + 2), "J-7");
  std::strcpy(reinterpret_cast<char*>(job + 34), "Main Street Bakery");
  std::strcpy(reinterpret_cast<char*>(job + 514), "1/5/1997");
  std::string path = Scratch(name);
  FILE* f = std::fopen(path.c_str(), "wb+");
  EXPECT_EQ(NVWriteNativeFile(f, db, NVScriptPage{0, 0, 10, 10}, job, 0, nullptr), 1);
  std::fclose(f);
  return path;
}

TEST(JobInfoFile, ReadAndWrittenInPlaceLeavingEveryOtherByte) {
  unsigned char job[kJobInfoBlockBytes];
  std::string path = WriterMadeFile("job.nv", job);
  ByteVec before = nvtest::ReadFileBytes(path);

  FILE* f = std::fopen(path.c_str(), "r+b");
  unsigned char read[kJobInfoBlockBytes] = {};
  long offset = 0;
  ASSERT_EQ(ReadJobInfoFromFile(f, read, &offset), 1);
  EXPECT_EQ(0, std::memcmp(read, job, sizeof job));
  EXPECT_GT(offset, 128);

  std::strcpy(reinterpret_cast<char*>(read + 34), "Corner Bakery");
  ASSERT_EQ(WriteJobInfoInPlace(f, read, offset), 1);
  // Closing flushes the buffered write; reading the bytes before this could still show the old
  // contents.
  std::fclose(f);
  ByteVec after = nvtest::ReadFileBytes(path);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The block covers the half-open range from offset + 128 up to offset + 128 +
    // kJobInfoBlockBytes; the 128 bytes ahead of it belong to the section header and must stay as
    // they were.
    bool inBlock = i >= static_cast<size_t>(offset + 128) && i < static_cast<size_t>(offset + 128 + kJobInfoBlockBytes);
    if (!inBlock) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(0, std::memcmp(&after[offset + 128], read, kJobInfoBlockBytes));

  // The drawing is still whole.
  f = std::fopen(path.c_str(), "rb");
  DrawingDatabase db;
  NVScriptResult res;
  EXPECT_EQ(NVReadNativeFile(f, db, NVScriptReadOptions{}, nullptr, &res), 1);
  std::fclose(f);
  EXPECT_EQ(res.objects, 1);
}

TEST(JobInfoFile, FilesWithoutASoundSectionGiveNothingAndAreNotWritten) {
  unsigned char job[kJobInfoBlockBytes];
  std::string path = WriterMadeFile("frame.nv", job);
  ByteVec whole = nvtest::ReadFileBytes(path);
  // The file keeps the position of its section table at byte 124. The table starts with a 16-bit
  // count, and the job entry has its kind at table + 14, its offset at table + 18 and its length
  // at table + 22.
  int32_t table = nvtest::I32At(whole, 124);
  int32_t jobAt = nvtest::I32At(whole, table + 18);
  struct Case {
    const char* what;
    std::function<void(ByteVec&)> damage;
  };
  // Each case breaks one thing the reader depends on. A length of 200 leaves only 200 - 128 = 72
  // bytes for the block, and cutting at jobAt + 600 leaves 472, short of the date text at 514. The
  // count of -1 is stored as 0xFFFF, which is 65535 unsigned.
  const Case cases[] = {
      {"no job information entry", [&](ByteVec& b) { nvtest::PutI32(b, table + 14, 9); }},
      {"an entry of length 0", [&](ByteVec& b) { nvtest::PutI32(b, table + 22, 0); }},
      {"a header that says 1, 5", [&](ByteVec& b) { nvtest::PutI16(b, jobAt + 52, 5); }},
      {"a section shorter than the block", [&](ByteVec& b) { nvtest::PutI32(b, table + 22, 200); }},
      {"a table offset beyond the end", [&](ByteVec& b) { nvtest::PutI32(b, 124, 0x7FFF0000); }},
      {"a table count of 65535", [&](ByteVec& b) { nvtest::PutI16(b, table, -1); }},
      {"a table count of 300", [&](ByteVec& b) { nvtest::PutI16(b, table, 300); }},
      {"the file cut inside the block", [&](ByteVec& b) { b.resize(jobAt + 600); }},
      {"an empty file", [](ByteVec& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteVec bad = whole;
    c.damage(bad);
    std::string p = Scratch("bad.nv");
    ASSERT_TRUE(nvtest::WriteFileBytes(p, bad));
    // Opened for update so that a write could succeed; unchanged bytes then prove that the call
    // refused, not that the file was read-only.
    FILE* f = std::fopen(p.c_str(), "r+b");
    unsigned char out[kJobInfoBlockBytes];
    long offset = -1;
    EXPECT_EQ(ReadJobInfoFromFile(f, out, &offset), 0);
    // Written to the offset the sound file had: refused, and nothing changes.
    EXPECT_EQ(WriteJobInfoInPlace(f, job, jobAt), 0);
    std::fclose(f);
    EXPECT_EQ(nvtest::ReadFileBytes(p), bad);
  }
  // An offset that is not the section's is refused on a sound file as well.
  FILE* f = std::fopen(path.c_str(), "r+b");
  // The file is sound here, so only the wrong offset can cause the refusal.
  EXPECT_EQ(WriteJobInfoInPlace(f, job, 128), 0);
  EXPECT_EQ(WriteJobInfoInPlace(nullptr, job, jobAt), 0);
  std::fclose(f);
  EXPECT_EQ(nvtest::ReadFileBytes(path), whole);
}

TEST(JobInfoFile, TypedDatesAndTimes) {
  struct Case {
    const char* in;
    short result;
    const char* out;
    int hour, minute, halfSeconds;
  };
  // Result 0 means accepted, 1 a layout that cannot be read, 2 a field out of range and 3 a year
  // out of range. The year is judged before the day, so 2/29/1900 gives 3 while 2/29/1999 gives 2.
  // A two-digit year counts from 1900, which puts 05 before 1980.
  const Case cases[] = {
      {"1/5/97", 0, "1/5/1997", 0, 0, 0},
      {"01-05-1997  3:04:05 PM", 0, "1/5/1997 3:04:05pm", 15, 4, 2},
      {"1/5/1997 14:30:00", 0, "1/5/1997 14:30:00", 14, 30, 0},
      {"1/5/1997 10:30", 1, nullptr, 0, 0, 0},
      {"1/5/05", 3, nullptr, 0, 0, 0},
      {"1/1/1979", 3, nullptr, 0, 0, 0},
      {"2/29/2000", 0, "2/29/2000", 0, 0, 0},
      {"2/29/1999", 2, nullptr, 0, 0, 0},
      {"2/29/1900", 3, nullptr, 0, 0, 0},
      {"4/31/1999", 2, nullptr, 0, 0, 0},
      {"13/1/99", 2, nullptr, 0, 0, 0},
      {"1/1", 1, nullptr, 0, 0, 0},
      {"x/1/99", 1, nullptr, 0, 0, 0},
      {"1/5/1997 12:30:00 am", 0, "1/5/1997 12:30:00am", 0, 30, 0},
      {"1/5/1997 0:30:00 am", 2, nullptr, 0, 0, 0},
      {"1/5/1997 13:00:00 am", 0, "1/5/1997 1:00:00pm", 13, 0, 0},
      {"1/5/1997 13:00:00 pm", 2, nullptr, 0, 0, 0},
      {"1/5/1997 12:00:00 pm", 0, "1/5/1997 12:00:00pm", 12, 0, 0},
      {"1/5/1997 24:00:00", 2, nullptr, 0, 0, 0},
      {"1/5/1997 1:00:00 pm x", 1, nullptr, 0, 0, 0},
      {"1/5/1997 1:00:00 px", 1, nullptr, 0, 0, 0},
      {"12/31/2099 23:59:59", 0, "12/31/2099 23:59:59", 23, 59, 29},
      {"1/5/99999999999999", 3, nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    char text[64];
    std::strcpy(text, c.in);
    // Starting at 1 shows that a date without a time really sets the time to 0.
    uint16_t date = 1, time = 1;
    EXPECT_EQ(ParseDateTimeText(text, &date, &time), c.result);
    if (c.result == 0) {
      EXPECT_STREQ(text, c.out);
      // The longest form, such as 12/31/1999 12:30:00am, has 10 + 1 + 10 = 21 characters.
      EXPECT_LE(std::strlen(text), 21u);
      // Seconds are stored in twos, so 3:04:05 PM packs as 15 * 2048 + 4 * 32 + 2 = 30850 and the
      // odd second is lost.
      EXPECT_EQ(time, c.hour * 2048 + c.minute * 32 + c.halfSeconds);
    }
  }
  char text[64] = "1/5/1997";
  uint16_t date = 0, time = 0;
  ASSERT_EQ(ParseDateTimeText(text, &date, &time), 0);
  EXPECT_EQ(date, (1997 - 1980) * 512 + 1 * 32 + 5);

  char out[32];
  // Unlike the parser's rewritten text, which leaves out a time that was not typed, the formatter
  // prints time 0 as midnight.
  FormatDosDateTime(date, 0, out);
  EXPECT_STREQ(out, "1/5/1997 12:00:00am");
  FormatDosDateTime(date, 15 * 2048 + 4 * 32 + 2, out);
  EXPECT_STREQ(out, "1/5/1997 3:04:04pm");
  FormatDosDateTime(date, 12 * 2048, out);
  EXPECT_STREQ(out, "1/5/1997 12:00:00pm");
}

TEST(JobInfoFile, PathOfAResultLine) {
  char out[260];
  PathFromFileListLine(out, "sign.nv\tc:\\jobs");
  EXPECT_STREQ(out, "c:\\jobs\\sign.nv");
  // A folder that already ends in a backslash gets no second one.
  PathFromFileListLine(out, "sign.nv\tc:\\");
  EXPECT_STREQ(out, "c:\\sign.nv");
  char small[8];
  // Eight bytes hold seven characters and the NUL, so the joined path is cut after "c:\fold".
  PathFromFileListLine(small, "longname.nv\tc:\\folder", sizeof small);
  EXPECT_STREQ(small, "c:\\fold");
}

}  // namespace
