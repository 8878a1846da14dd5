/*
 * Loads drawings through the native loader into a small stand-alone document whose window hooks
 * write to globals, then checks the database, the page, the flags and the messages. Document
 * registers its pointers and hooks on construction and takes them back on destruction, so one
 * lives at a time and a test must build it before loading. Helpers write current and older
 * drawings to a scratch folder, some with bytes changed to provoke a failure. Later tests turn
 * drive letters into network names and call the format readers and writers directly on the
 * registered document.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "documents/dochooks.h"
#include "documents/nativeload.h"
#include "documents/tests/old25fixture.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "tests/support/filebytes.h"

using nvtest::ByteVec;

namespace {

// The static makes the folder once, at the first call. All tests share it, so reusing a name
// overwrites the earlier file.
std::string Scratch(const std::string& name) {
  static const std::string folder = nvtest::ScratchFolder("nativeload");
  return folder + "\\" + name;
}

// Hooks are plain function pointers and cannot carry a state, so what they record goes into these
// globals; the Document constructor resets them.
LocalEnv gEnv;
struct Zoom {
  double x0, y0, x1, y1;
  int converted;
};
std::vector<Zoom> gZooms;
int gHarvests = 0;
struct Place {
  double px, py, w, h;
};
std::vector<Place> gPlaces;
bool gCancelPlacement = false;

void ZoomHook(double x0, double y0, double x1, double y1, int converted) { gZooms.push_back({x0, y0, x1, y1, converted}); }
void HarvestHook(int) { ++gHarvests; }
// Stands in for the user who drops the box. The drop point 10,20 is filled in even on a cancel, so
// the loader has to go by the return value, where 0 means cancelled.
int PlaceHook(double px, double py, double w, double h, double* dropX, double* dropY) {
  gPlaces.push_back({px, py, w, h});
  *dropX = 10, *dropY = 20;
  return gCancelPlacement ? 0 : 1;
}

// The document a load goes into, with every hook of the document window recorded.
struct Document {
  // The registered NVFormatDocument points at these three members, so they have to outlive any
  // load or format call.
  DrawingDatabase db;
  // Origin x and y, then width and height. It starts as zeros, which is how a merge that leaves
  // the page alone can be recognised.
  double page[4] = {};
  unsigned char job[kJobInfoBytes] = {};
  // Passing false leaves placeBox unset, for the case where nothing can place a merged drawing.
  explicit Document(bool placement = true) {
    NVSetFormatDocument(NVFormatDocument{&db, page, job});
    NVDocFileHooks hooks;
    _gLocalEnv = &gEnv;
    hooks.zoomToPage = &ZoomHook;
    hooks.harvestFills = &HarvestHook;
    if (placement) hooks.placeBox = &PlaceHook;
    NVSetDocFileHooks(hooks);
    std::memset(&gEnv, 0, sizeof gEnv);
    // Starts as untitled so that a successful open is seen to clear the flag and a failed one to
    // leave it.
    gEnv.untitled = 1;
    gZooms.clear();
    gPlaces.clear();
    gHarvests = 0;
    gCancelPlacement = false;
  }
  // Puts empty registrations in place and points the environment back to nullLocalEnv, so nothing
  // refers to this object's members once it is gone.
  ~Document() {
    NVSetFormatDocument(NVFormatDocument{});
    NVSetDocFileHooks(NVDocFileHooks{});
    _gLocalEnv = &nullLocalEnv;
  }
  // A file that can't be opened gives -1, distinct from the loader's 0 and 1. The file is opened
  // and closed here, whatever the loader returns.
  int Load(const std::string& path, int merge) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    int r = LF_LoadBinaryNorvaScriptDrawing(f, merge, 11295);
    std::fclose(f);
    return r;
  }
};

std::string NativeFile(const char* name, bool withObject = true) {
  DrawingDatabase db;
  db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
  if (withObject) db.StoreOval(5, 6, 1, 2, 0, kFillSolid, 0, nullptr);  // 4..6 by 4..8
  // The text starts at byte 2: "J-12" and its NUL take bytes 2 to 6, and the rest stays zero.
  unsigned char job[kJobInfoBytes] = {5};
  std::strcpy(reinterpret_cast<char*>(job + 2), "J-12");
  std::string path = Scratch(name);
  FILE* f = std::fopen(path.c_str(), "wb+");
  EXPECT_EQ(NVWriteNativeFile(f, db, NVScriptPage{1, 2, 24, 18}, job, 0, nullptr), 1);
  std::fclose(f);
  return path;
}

TEST(NativeLoad, OpeningTakesTheDrawingPageAndJobInformation) {
  Document doc;
  NVMessageRecorder rec;
  ASSERT_EQ(doc.Load(NativeFile("open.nv"), 0), 1);
  EXPECT_TRUE(rec.Seen.empty());
  EXPECT_EQ(doc.db.ChainMembers(doc.db.WorkListHead()).size(), 1u);
  EXPECT_EQ(doc.page[2], 24);
  EXPECT_STREQ(reinterpret_cast<char*>(doc.job + 2), "J-12");
  EXPECT_EQ(gEnv.untitled, 0);
  EXPECT_EQ(gEnv.modified, 0);
  ASSERT_EQ(gZooms.size(), 1u);
  // The zoom gets corners, not sizes: origin 1,2 plus 24 by 18 gives 25,20.
  EXPECT_EQ(gZooms[0].x1, 25);
  EXPECT_EQ(gZooms[0].y1, 20);
  EXPECT_EQ(gZooms[0].converted, 0);
  EXPECT_EQ(gHarvests, 1);
}

TEST(NativeLoad, MergingPlacesABoxOfTheDrawingsSize) {
  std::string path = NativeFile("merge.nv");
  {
    // A Document of its own for each block gives it empty recordings and a fresh database.
    Document doc;
    doc.db.StoreColorLayer(RGBColor{0, 0, 255}, "Blue");
    doc.db.StoreOval(0, 0, 1, 1, 0, kFillSolid, 0, nullptr);
    ASSERT_EQ(doc.Load(path, 1), 1);
    ASSERT_EQ(gPlaces.size(), 1u);
    // The size comes from the oval's extent, twice its radii 1 and 2, and not from the 24 by 18
    // page.
    EXPECT_NEAR(gPlaces[0].w, 2, 1e-9);
    EXPECT_NEAR(gPlaces[0].h, 4, 1e-9);
    std::vector<int32_t> objects = doc.db.ChainMembers(doc.db.WorkListHead());
    ASSERT_EQ(objects.size(), 2u);
    // The document's own oval keeps index 0 and the merged one follows. Its corner 4,4 lands on
    // 10,20, a move of 6 and 16.
    NVExtent placed = doc.db.EntityExtent(objects[1]);
    EXPECT_NEAR(placed.xmin, 10, 1e-9);  // the drawing's lower left corner goes to the drop point
    EXPECT_NEAR(placed.ymin, 20, 1e-9);
    EXPECT_EQ(doc.page[2], 0);           // merging keeps the document's page
    EXPECT_TRUE(gZooms.empty());

    // Cancelled: nothing is added, and no undo step is left.
    size_t steps = doc.db.UndoSteps();
    // The flag is read by PlaceHook during the next load; the constructor of the next Document
    // clears it.
    gCancelPlacement = true;
    EXPECT_EQ(doc.Load(path, 1), 0);
    EXPECT_EQ(doc.db.ChainMembers(doc.db.WorkListHead()).size(), 2u);
    EXPECT_EQ(doc.db.UndoSteps(), steps);
  }
  {
    // An empty drawing is placed with a box of its page's size.
    Document doc;
    ASSERT_EQ(doc.Load(NativeFile("emptymerge.nv", false), 1), 1);
    ASSERT_EQ(gPlaces.size(), 1u);
    EXPECT_EQ(gPlaces[0].w, 24);
    EXPECT_EQ(gPlaces[0].h, 18);
    // The page's origin is passed along with its size.
    EXPECT_EQ(gPlaces[0].px, 1);
  }
  {
    // Without a placement there is no merge, and the user is told.
    Document doc(false);
    NVMessageRecorder rec;
    EXPECT_EQ(doc.Load(path, 1), 0);
    ASSERT_EQ(rec.Seen.size(), 1u);
    // Messages are compared through their resource number, so a change of wording doesn't break
    // the test.
    EXPECT_EQ(rec.Seen[0].text, NVFormatResString(6177));
    EXPECT_TRUE(doc.db.ChainMembers(doc.db.WorkListHead()).empty());
  }
}

// Writes one layer, one group and a closed path. With convertible false, a member of type 13 is
// added, which the conversion refuses although the file itself can be read.
std::string OlderFile(const char* name, bool convertible) {
  old25::Builder b;
  uint16_t g = b.Group(b.Layer("Red", 255, 0, 0, 2));
  b.Member(g, b.Path({{0, 0}, {3, 0}, {3, 2}}, true, 33));
  if (!convertible) b.Member(g, b.Add(old25::Rec().u8(2, 13)));
  std::string path = Scratch(name);
  nvtest::WriteFileBytes(path, b.Bytes());
  return path;
}

TEST(NativeLoad, OlderDrawingsAreConvertedInTheTemporaryFolderAndOpenModified) {
  Document doc;
  NVMessageRecorder rec;
  char cwd[MAX_PATH];
  ::GetCurrentDirectoryA(sizeof cwd, cwd);
  ASSERT_EQ(doc.Load(OlderFile("old.nv", true), 0), 1);
  EXPECT_TRUE(rec.Seen.empty());
  EXPECT_EQ(doc.db.ChainMembers(doc.db.WorkListHead()).size(), 1u);
  EXPECT_EQ(gEnv.untitled, 0);
  EXPECT_EQ(gEnv.modified, 1);  // not yet saved in the current format
  ASSERT_EQ(gZooms.size(), 1u);
  EXPECT_EQ(gZooms[0].converted, 1);
  // The width comes through the conversion from the older file's page block.
  EXPECT_EQ(doc.page[2], 24);
  // The working file was made in the temporary folder, never the current one, and is gone.
  char temp[MAX_PATH];
  ::GetTempPathA(sizeof temp, temp);
  // The name can still be asked for after the load, which lets the test look for the file that
  // should be gone.
  std::string working = Converted25Path();
  EXPECT_EQ(working.rfind(temp, 0), 0u) << working;
  EXPECT_NE(working.find("_nv"), std::string::npos);
  EXPECT_FALSE(nvtest::FileExists(working));
  EXPECT_FALSE(nvtest::FileExists(std::string(cwd) + "\\$$NV_%%%.NV"));
}

TEST(NativeLoad, AFailedConversionOpensNothingAndSaysSo) {
  Document doc;
  // Gives the document contents of its own, so a load that clears it before failing would be
  // noticed.
  doc.db.StoreColorLayer(RGBColor{1, 2, 3}, "Mine");
  doc.db.StoreOval(0, 0, 1, 1, 0, kFillSolid, 0, nullptr);
  NVMessageRecorder rec;
  EXPECT_EQ(doc.Load(OlderFile("bad-old.nv", false), 0), 0);
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_EQ(rec.Seen[0].text, NVFormatResString(6174, Converted25Error()));
  // Without this check, an empty reason would satisfy the comparison above as well.
  EXPECT_NE(std::string(Converted25Error()), "");
  EXPECT_EQ(doc.db.ChainMembers(doc.db.WorkListHead()).size(), 1u);  // the document as it was
  EXPECT_EQ(doc.db.ColorCount(), 1);
  EXPECT_EQ(gEnv.untitled, 1);
  EXPECT_TRUE(gZooms.empty());
  EXPECT_EQ(gHarvests, 0);
  EXPECT_STREQ(Converted25Path(), "");

  // An older drawing that cannot be read whole: one message, nothing opened.
  old25::Builder b;
  // Twenty bytes off the end is less than one 54-byte record, so the last record is left
  // incomplete.
  b.cutRecords = 20;
  std::string cut = Scratch("cut-old.nv");
  nvtest::WriteFileBytes(cut, b.Bytes());
  rec.Seen.clear();
  EXPECT_EQ(doc.Load(cut, 0), 0);
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_EQ(rec.Seen[0].text, NVFormatResString(15));
}

TEST(NativeLoad, DamagedCurrentDrawingsAreReportedAndKeepWhatWasRead) {
  ByteVec whole = nvtest::ReadFileBytes(NativeFile("whole.nv"));
  NVMessageRecorder rec;
  {
    // Framing damage: nothing can be read, the load fails with the reason.
    Document doc;
    ByteVec bad = whole;
    // Byte 124 holds the position of the section table; this value points far beyond the end of
    // the file.
    nvtest::PutI32(bad, 124, 0x7FFF0000);
    nvtest::WriteFileBytes(Scratch("frame.nv"), bad);
    EXPECT_EQ(doc.Load(Scratch("frame.nv"), 0), 0);
    ASSERT_EQ(rec.Seen.size(), 1u);
    EXPECT_EQ(rec.Seen[0].text, NVFormatResString(6175, NVScriptErrorText(kScriptBadTable)));
  }
  {
    // Damage after the page: what was read is shown, and the user is told the rest is missing.
    Document doc;
    ByteVec bad = whole;
    int32_t table = nvtest::I32At(bad, 124);
    // The section's length is lowered while the bytes stay in the file, so the reader stops short
    // of the end command. The oval lies before the cut and survives.
    nvtest::PutI32(bad, table + 10, nvtest::I32At(bad, table + 10) - 20);  // the end command is cut off
    nvtest::WriteFileBytes(Scratch("content.nv"), bad);
    // The recorder is shared by both blocks and still holds the first one's message.
    rec.Seen.clear();
    EXPECT_EQ(doc.Load(Scratch("content.nv"), 0), 1);
    ASSERT_EQ(rec.Seen.size(), 1u);
    // The first 20 characters are enough to tell the message, since the text inserted further on
    // varies with the damage.
    EXPECT_EQ(rec.Seen[0].text.rfind(NVFormatResString(6171, "").substr(0, 20), 0), 0u) << rec.Seen[0].text;
    EXPECT_EQ(doc.db.ChainMembers(doc.db.WorkListHead()).size(), 1u);
  }
}

TEST(NativeLoad, NetworkNamesOfMappedDrives) {
  char out[MAX_PATH] = "untouched";
  // Network names, relative paths and a drive letter without a backslash have no mapped root to
  // replace. The result is 0 and the output buffer keeps its contents.
  EXPECT_EQ(GetUniversalName(out, "\\\\server\\share\\a.nv"), 0);
  EXPECT_EQ(GetUniversalName(out, "relative\\a.nv"), 0);
  EXPECT_EQ(GetUniversalName(out, "C:relative"), 0);
  EXPECT_STREQ(out, "untouched");

  // X: is listed twice in different case, which tests both the search order and a comparison that
  // ignores case.
  std::vector<NVDriveConnection> list{{"X:", "\\\\old\\share"}, {"Y:", "\\\\srv\\other"}, {"x:", "\\\\srv\\new"}};
  EXPECT_EQ(UniversalNameFromConnections(list, out, "x:\\jobs\\a.nv"), 1);
  EXPECT_STREQ(out, "\\\\srv\\new\\jobs\\a.nv");  // searched from the last entry to the first
  // Input and output are the same buffer and the result is longer, 16 characters for 7, so the
  // path must be read before it is overwritten.
  char alias[MAX_PATH] = "Y:\\b.nv";
  EXPECT_EQ(UniversalNameFromConnections(list, alias, alias), 1);
  EXPECT_STREQ(alias, "\\\\srv\\other\\b.nv");
  std::strcpy(out, "untouched");
  EXPECT_EQ(UniversalNameFromConnections(list, out, "C:\\a.nv"), 0);
  EXPECT_STREQ(out, "untouched");
}

TEST(FormatCalls, ReadersAndWritersByCodeSayWhatWentWrong) {
  Document doc;
  NVMessageRecorder rec;
  std::string dxf = Scratch("bad.dxf");
  nvtest::WriteFileText(dxf, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  FILE* f = std::fopen(dxf.c_str(), "rb");
  EXPECT_EQ(ReadDXF(f), 0);
  EXPECT_EQ(ReadCorelDraw(f), 0);
  std::fclose(f);
  ASSERT_EQ(rec.Seen.size(), 2u);
  EXPECT_NE(rec.Seen[0].text.find("line 8"), std::string::npos) << rec.Seen[0].text;
  EXPECT_EQ(rec.Seen[1].text, NVFormatResString(6170));

  std::string plt = Scratch("good.plt");
  nvtest::WriteFileText(plt, "IN;SP1;PU0,0;PD1016,1016;");
  f = std::fopen(plt.c_str(), "rb");
  EXPECT_EQ(LF_ImportHPGL(f), 1);
  std::fclose(f);
  // One object, the HPGL line: the failed DXF read before it added nothing.
  EXPECT_EQ(doc.db.ChainMembers(doc.db.WorkListHead()).size(), 1u);

  rec.Seen.clear();
  EXPECT_EQ(WriteIllustrator(Scratch("x.ai").c_str(), 0), 0);
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_EQ(rec.Seen[0].text, NVFormatResString(7));
  EXPECT_FALSE(nvtest::FileExists(Scratch("x.ai")));
  EXPECT_EQ(WriteCorelEPS(Scratch("x.eps").c_str()), 1);
  EXPECT_EQ(WriteHPGL(Scratch("x.plt").c_str()), 1);
  // Still the one message from the failed writer; the two successful ones stay silent.
  EXPECT_EQ(rec.Seen.size(), 1u);
}

}  // namespace
