// Telling a drawing file's kind from its first bytes, then from its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/edit2/formats.h"
#include "tests/support/filebytes.h"
#include "tests/support/testsupport.h"

namespace {

// Passes the length along, so zero bytes inside the head count as content.
int Recognise(const std::string& head, const char* name) {
  return NVRecogniseDrawingFile(reinterpret_cast<const unsigned char*>(head.data()), head.size(), name);
}

// Names contradict the content in several cases, which shows that content wins. A result of -1
// means neither told the kind. The two texts of words begin much like plotter commands and still
// must not pass for HPGL.
TEST(Recognise, ContentFirstThenTheExtension) {
  struct Case {
    const char* what;
    // A plain literal ends at its first zero byte, so the preview header case hands over five
    // bytes. The binary case gives its length, 6, to keep the zero.
    std::string head;
    const char* name;
    int kind;
  } cases[] = {
      {"HPGL under the program's own extension", "IN;SP1;PU0,0;PD1016,0;", "C:\\signs\\sign.NV", kVecHPGL},
      {"HPGL after blank lines", "\r\n  DF;SP1;PA100,100;", "sign.hpgl", kVecHPGL},
      {"HPGL after the plotter's escape sequences", "\x1b.(;\x1b.I81;;17:IN;PU0,0;", "job", kVecHPGL},
      {"HPGL/2 after a printer language switch", "\x1b%-1BIN;PW0.35;", "x.prn", kVecHPGL},
      {"DXF", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", "plan.txt", kVecDXF},
      {"DXF after a comment", "999\nmade by hand\n0\nSECTION\n", "plan", kVecDXF},
      {"older drawing's preview header", "\xC5\xD0\xD3\xC6\x1e\x00\x00\x00", "old.bin", kVecNative},
      {"unknown content, DXF name", "not telling", "plan.DXF", kVecDXF},
      {"unknown content, HPGL names", "not telling", "cut.plt", kVecHPGL},
      {"unknown content, older version's names", "not telling", "old.ND", kVecNative},
      {"a letter that starts like a command", "PUBLIC NOTICE: shop closed", "notice.txt", -1},
      {"a text of words", "Inside the shop", "readme", -1},
      {"binary bytes", std::string("IN\x01\x02\x00\x05", 6), "data.bin", -1},
      {"an empty file without a name it tells", "", "empty.dat", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Recognise(c.head, c.name), c.kind) << c.what;
}

TEST(Recognise, WhatTheNativeWriterPutsOutIsNative) {
  // The name ends in .bin, so the extension cannot help and the content has to decide.
  const std::string path = nvtest::ScratchFolder("recognise") + "/drawing.bin";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  DrawingDatabase db;
  NVScriptResult r;
  ASSERT_EQ(NVWriteNativeFile(f, db, NVScriptPage{0, 0, 24, 12}, nullptr, 0, &r), 1);
  // Has to come before the file is read, or buffered bytes could be absent.
  std::fclose(f);
  nvtest::ByteVec bytes = nvtest::ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 128u);
  // An empty drawing is enough, and no more than kRecogniseHeadBytes of it are shown.
  EXPECT_EQ(NVRecogniseDrawingFile(bytes.data(), std::min(bytes.size(), kRecogniseHeadBytes), "drawing.bin"),
            kVecNative);
}

}  // namespace
