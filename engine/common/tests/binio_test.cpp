/*
 * Checks the binary I/O functions against real scratch files, comparing raw bytes as well as
 * values read back. Each test opens its own Scratch, writes or fills it, rewinds and reads. The
 * two code arguments give the byte order in memory and in the file, so passing different ones
 * exercises swapping. The remaining tests cover short reads, refused arguments and seeking.
 */
#include "engine/common/binio.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A scratch file in the temporary folder (tmpfile would write to the drive's root on Windows).
class Scratch {
 public:
  // The static counter gives each scratch file of the process its own name. Mode w+b empties an
  // old file of that name, allows both writing and reading, and keeps newline translation away
  // from the bytes.
  Scratch() {
    static int n = 0;
    path_ = (std::filesystem::temp_directory_path() / ("nvbinio-" + std::to_string(++n) + ".bin")).string();
    file_ = ZRT_FOPEN(path_.c_str(), "w+b");
  }
  // The file is closed first because Windows does not normally delete an open one.
  ~Scratch() {
    if (file_) std::fclose(file_);
    std::remove(path_.c_str());
  }
  // Lets a Scratch be passed straight to the I/O functions; it still owns the stream and closes
  // it. The result is null if opening failed, which the tests assert against first.
  operator FILE*() const { return file_; }

 private:
  std::string path_;
  FILE* file_;
};

// Fills a scratch file with the bytes and goes back to its start.
void Fill(FILE* f, const std::vector<unsigned char>& bytes) {
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  // C requires a repositioning call between writing to and reading from the same stream, so the
  // rewind does more than reset the offset.
  std::rewind(f);
}

// Leaves the stream at its end, so a caller must rewind before reading again.
std::vector<unsigned char> Contents(FILE* f) {
  std::vector<unsigned char> bytes;
  std::rewind(f);
  // An int keeps the byte 0xFF distinct from EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

TEST(BinIo, WritesEachWidthInTheFilesByteOrder) {
  struct Case {
    int code;
    std::vector<unsigned char> expected;
  };
  // The 21 bytes are 1 + 2 + 4 + 4 + 8 + 2 in writing order. As bit patterns 1.5f is 0x3FC00000
  // and 1.0 is 0x3FF0000000000000; the single byte and the text are the same in both orders.
  const Case cases[] = {
      {IO_CODE_LITTLE_ENDIAN,
       {0xAB, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 'h', 'i'}},
      {IO_CODE_BIG_ENDIAN,
       {0xAB, 0x12, 0x34, 0x12, 0x34, 0x56, 0x78, 0x3F, 0xC0, 0x00, 0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 'h', 'i'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Scratch f;
    ASSERT_NE(static_cast<FILE*>(f), nullptr);
    EXPECT_TRUE(IOWriteOneBYTE(f, IO_CODE_OURS, c.code, 0xAB));
    EXPECT_TRUE(IOWriteOneSHORT2(f, IO_CODE_OURS, c.code, int16_t{0x1234}));
    EXPECT_TRUE(IOWriteOneLONG4(f, IO_CODE_OURS, c.code, int32_t{0x12345678}));
    EXPECT_TRUE(IOWriteOneFLOAT4(f, IO_CODE_OURS, c.code, 1.5f));
    EXPECT_TRUE(IOWriteOneFLOAT8(f, IO_CODE_OURS, c.code, 1.0));
    EXPECT_TRUE(IOWriteSTRING(f, IO_CODE_OURS, c.code, "hi", 2));
    EXPECT_EQ(Contents(f), c.expected);

    std::rewind(f);
    unsigned char b = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    float f4 = 0;
    double f8 = 0;
    // Two bytes are read into three zeroed ones, so the last stays as the terminator that
    // EXPECT_STREQ needs.
    char text[3] = {};
    EXPECT_TRUE(IOReadOneBYTE(f, IO_CODE_OURS, c.code, &b));
    EXPECT_TRUE(IOReadOneSHORT2(f, IO_CODE_OURS, c.code, &u16));
    EXPECT_TRUE(IOReadOneLONG4(f, IO_CODE_OURS, c.code, &i32));
    EXPECT_TRUE(IOReadOneFLOAT4(f, IO_CODE_OURS, c.code, &f4));
    EXPECT_TRUE(IOReadOneFLOAT8(f, IO_CODE_OURS, c.code, &f8));
    EXPECT_TRUE(IOReadSTRING(f, IO_CODE_OURS, c.code, text, 2));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, 0x12345678);
    EXPECT_EQ(f4, 1.5f);
    EXPECT_EQ(f8, 1.0);
    EXPECT_STREQ(text, "hi");
  }
}

TEST(BinIo, SignedValuesSurviveBothOrders) {
  for (int code : {IO_CODE_LITTLE_ENDIAN, IO_CODE_BIG_ENDIAN}) {
    Scratch f;
    ASSERT_NE(static_cast<FILE*>(f), nullptr);
    IOWriteOneSHORT2(f, IO_CODE_OURS, code, int16_t{-2});
    // -70000 is 0xFFFEEE90, which does not fit 16 bits, so losing or misplacing the upper half
    // would show.
    IOWriteOneLONG4(f, IO_CODE_OURS, code, int32_t{-70000});
    IOWriteOneFLOAT8(f, IO_CODE_OURS, code, -1234.5);
    IOWriteOneCHAR(f, IO_CODE_OURS, code, 'z');
    std::rewind(f);
    int16_t s = 0;
    int32_t l = 0;
    double d = 0;
    char c = 0;
    EXPECT_TRUE(IOReadOneSHORT2(f, IO_CODE_OURS, code, &s));
    EXPECT_TRUE(IOReadOneLONG4(f, IO_CODE_OURS, code, &l));
    EXPECT_TRUE(IOReadOneFLOAT8(f, IO_CODE_OURS, code, &d));
    EXPECT_TRUE(IOReadOneCHAR(f, IO_CODE_OURS, code, &c));
    EXPECT_EQ(s, -2);
    EXPECT_EQ(l, -70000);
    EXPECT_EQ(d, -1234.5);
    EXPECT_EQ(c, 'z');
  }
}

TEST(BinIo, ShortReadsFailAndLeaveTheDestination) {
  Scratch f;
  ASSERT_NE(static_cast<FILE*>(f), nullptr);
  // Three bytes are too few for the 8-byte, 4-byte and 4-character reads, but enough for a short
  // and a byte afterwards.
  Fill(f, {0x01, 0x02, 0x03});
  double d = 7.0;
  EXPECT_FALSE(IOReadOneFLOAT8(f, IO_CODE_OURS, IO_CODE_OURS, &d));
  EXPECT_EQ(d, 7.0);
  // A short read may use up the bytes and set the end-of-file flag; rewind undoes both before the
  // next attempt.
  std::rewind(f);
  int32_t l = 9;
  EXPECT_FALSE(IOReadOneLONG4(f, IO_CODE_OURS, IO_CODE_OURS, &l));
  EXPECT_EQ(l, 9);
  std::rewind(f);
  char text[8] = "keep";
  EXPECT_FALSE(IOReadSTRING(f, IO_CODE_OURS, IO_CODE_OURS, text, 4));
  std::rewind(f);
  uint16_t u = 0;
  EXPECT_TRUE(IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_OURS, &u));
  // Bytes 01 02 give 0x0201 only where the machine's own order is little-endian.
  EXPECT_EQ(u, 0x0201);
  unsigned char b = 0;
  EXPECT_TRUE(IOReadOneBYTE(f, IO_CODE_OURS, IO_CODE_OURS, &b));
  EXPECT_FALSE(IOReadOneBYTE(f, IO_CODE_OURS, IO_CODE_OURS, &b));  // at the end
  EXPECT_EQ(b, 0x03);
}

TEST(BinIo, RefusesUnknownCodesAndMissingArguments) {
  Scratch f;
  ASSERT_NE(static_cast<FILE*>(f), nullptr);
  Fill(f, {0x01, 0x02});
  uint16_t u = 5;
  // 3 and 0 are not byte-order codes; one call has the bad code on the file side, the other on the
  // memory side.
  EXPECT_FALSE(IOReadOneSHORT2(f, IO_CODE_OURS, 3, &u));
  EXPECT_FALSE(IOReadOneSHORT2(f, 0, IO_CODE_OURS, &u));
  EXPECT_EQ(u, 5);
  // An offset of 0 shows that the codes are checked before the stream is touched.
  EXPECT_EQ(IOTell(f), 0);  // nothing was consumed
  EXPECT_FALSE(IOReadOneSHORT2(nullptr, IO_CODE_OURS, IO_CODE_OURS, &u));
  EXPECT_FALSE(IOReadOneSHORT2(f, IO_CODE_OURS, IO_CODE_OURS, static_cast<uint16_t*>(nullptr)));
  EXPECT_FALSE(IOReadSTRING(f, IO_CODE_OURS, IO_CODE_OURS, nullptr, 2));
  EXPECT_FALSE(IOReadSTRING(f, IO_CODE_OURS, IO_CODE_OURS, reinterpret_cast<char*>(&u), -1));
  // A length of zero succeeds even with a null buffer, unlike the length of 2 above.
  EXPECT_TRUE(IOReadSTRING(f, IO_CODE_OURS, IO_CODE_OURS, nullptr, 0));
  EXPECT_FALSE(IOWriteOneLONG4(f, IO_CODE_OURS, 7, 1));
  EXPECT_EQ(ZRT_FOPEN("", "rb"), nullptr);
  EXPECT_EQ(ZRT_FOPEN(nullptr, "rb"), nullptr);
}

TEST(BinIo, SeekAndTell) {
  Scratch f;
  ASSERT_NE(static_cast<FILE*>(f), nullptr);
  Fill(f, {10, 11, 12, 13, 14, 15});
  EXPECT_TRUE(IOSeek(f, 4, SEEK_SET));
  EXPECT_EQ(IOTell(f), 4);
  unsigned char b = 0;
  IOReadOneBYTE(f, IO_CODE_OURS, IO_CODE_OURS, &b);
  EXPECT_EQ(b, 14);
  // One byte back from the end of six is offset 5.
  EXPECT_TRUE(IOSeek(f, -1, SEEK_END));
  EXPECT_EQ(IOTell(f), 5);
  // A target before the start of the file is refused.
  EXPECT_FALSE(IOSeek(f, -100, SEEK_SET));
  EXPECT_FALSE(IOSeek(nullptr, 0, SEEK_SET));
  EXPECT_EQ(IOTell(nullptr), -1);
}

}  // namespace
