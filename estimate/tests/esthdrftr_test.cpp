// Header and footer pictures: the file each form and kind goes to, written from the drawing and read
// back for printing.
#include "estimate/esthdrftr.h"

#include <cstring>
#include <string>

#include "commands/handlers.h"
#include "estimate/estengine.h"
#include "estimate/tests/estdoc.h"
#include "tests/support/testsupport.h"

namespace {

// Global because the engine callback takes no context argument; SetUp sets it for each test.
std::string gProgram;
// Returns 0 and writes nothing when the path and its terminating zero do not fit.
int ScratchProgram(char* buf, int size) {
  if (gProgram.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, gProgram.c_str(), gProgram.size() + 1);
  return static_cast<int>(gProgram.size());
}

// Adds a scratch program folder to the document fixture. Just the program path service is
// replaced, since the picture files are found from it.
class Pictures : public esttest::EstDocument {
 protected:
  void SetUp() override {
    EstDocument::SetUp();
    folder = nvtest::ScratchFolder("estpictures");
    ::CreateDirectoryA((folder + "\\ESTIMATE").c_str(), nullptr);
    gProgram = folder + "\\norvane.exe";
    gEstEngine.programPath = ScratchProgram;
  }
  void TearDown() override {
    gEstEngine = {};
    EstDocument::TearDown();
  }
  // A record of the header and footer commands: the form number after the first word.
  void Form(int16_t form) { std::memcpy(record + 4, &form, 2); }
  std::string folder;
  unsigned char record[6] = {};
};

TEST_F(Pictures, EachFormAndKindHasItsFile) {
  struct Case {
    int16_t form;
    // Form 7 is out of range and gets the same file name as form 0.
    int header;
    const char* name;
  } cases[] = {{0, 1, "nv_jitem.hdr"}, {1, 1, "nv_jsum.hdr"}, {2, 0, "nv_jca.ftr"}, {7, 0, "nv_jitem.ftr"}};
  for (const Case& c : cases) {
    char path[512];
    ASSERT_EQ(GetHeaderFooterFileName(path, sizeof path, c.form, c.header), 1);
    EXPECT_EQ(std::string(path), folder + "\\ESTIMATE\\" + c.name);
  }
  // Eight bytes cannot hold the path, so the call must return 0.
  char tiny[8];
  EXPECT_EQ(GetHeaderFooterFileName(tiny, sizeof tiny, 0, 1), 0);
}

TEST_F(Pictures, TheDrawingBecomesTheFormsHeaderAndPrintsFromThere) {
  Form(1);
  HF_SaveJobEstHeader(&fs, record);
  EXPECT_EQ(fs.status, FS_CANCELLED) << "an empty drawing makes no picture";
  EXPECT_EQ(GetHeaderFooterIMG(1, 1), nullptr);

  // The layer must exist and be active before the box is stored, because the box is filled with
  // it.
  db->StoreColorLayer(RGBColor{255, 0, 0}, "Red");
  ASSERT_EQ(db->SetActiveColorIndex(0), 0);
  BoxData b;
  // Half sizes of 4 and 2 around the centre (4, 2) make a box from (0, 0) to (8, 4), twice as wide
  // as high.
  b.cx = 4, b.cy = 2, b.hw = 4, b.hh = 2;
  ASSERT_EQ(db->StoreBox(b, kFillSolid, 0, nullptr), 0);
  HF_SaveJobEstHeader(&fs, record);
  EXPECT_EQ(fs.status, FS_DONE);
  HBITMAP picture = GetHeaderFooterIMG(1, 1);
  ASSERT_NE(picture, nullptr);
  BITMAP bm{};
  ASSERT_TRUE(::GetObjectA(picture, sizeof bm, &bm));
  // The bitmap has one row more than half its width: 200 pixels wide would be 101 high.
  EXPECT_EQ(bm.bmWidth, 2 * (bm.bmHeight - 1)) << "the drawing's proportions";
  ::DeleteObject(picture);
  EXPECT_EQ(GetHeaderFooterIMG(1, 0), nullptr) << "no footer was saved";
  EXPECT_EQ(GetHeaderFooterIMG(0, 1), nullptr) << "nor another form's header";

  Form(3);
  // Set to done first, so the cancelled status can come only from this call.
  fs.status = FS_DONE;
  HF_SaveJobEstFooter(&fs, record);
  EXPECT_EQ(fs.status, FS_CANCELLED) << "a form number out of range";
}

}  // namespace
