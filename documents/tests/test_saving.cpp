/*
 * Tests the saving code without a window: a small drawing in memory and a zeroed environment are
 * put behind the globals that the save reads, and the results are read back from real files. The
 * tests climb from the pieces, the block copy, the rescue name and the rescue rename, to
 * SaveSignDrawing as a whole. A native save goes through a working file in the temporary folder to
 * the target; when that last step fails, the working file becomes a rescue file. The saving error
 * number is shared state, so tests reset it around the steps that set it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "documents/dochooks.h"
#include "documents/saving.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "tests/support/filebytes.h"

using nvtest::ByteVec;

namespace {

// The static makes every call in the run give the same folder, so paths built at different times
// agree.
std::string Folder() {
  static const std::string folder = nvtest::ScratchFolder("saving");
  return folder;
}
std::string Scratch(const std::string& name) { return Folder() + "\\" + name; }

ByteVec Text(const std::string& s) { return ByteVec(s.begin(), s.end()); }

// Neighbouring bytes differ, so lost or shifted data shows in a comparison. Values wrap at 256:
// index 36 gives 255 and index 37 gives 262, stored as 6.
ByteVec Pattern(size_t n) {
  ByteVec b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
  return b;
}

int CountFiles(const std::string& pattern) {
  WIN32_FIND_DATAA fd;
  HANDLE h = ::FindFirstFileA(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  // FindFirstFile has already delivered a match, so it is counted before the next is asked for.
  do ++n;
  while (::FindNextFileA(h, &fd));
  ::FindClose(h);
  return n;
}

// GetTempPath ends its result with a backslash, so callers append a file pattern directly.
std::string TempFolder() {
  char t[MAX_PATH];
  ::GetTempPathA(sizeof t, t);
  return t;
}

// Holds a file open without letting it be replaced or deleted, as another program might.
struct Locked {
  HANDLE h;
  // Reading and writing stay shared but deleting does not, so others can still open the file while
  // a replacement or deletion fails. The file must exist before it is held.
  explicit Locked(const std::string& path)
      : h(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Locked() { ::CloseHandle(h); }
};

LocalEnv gEnv;

struct Document {
  DrawingDatabase db;
  double page[4] = {0, 0, 24, 18};
  unsigned char job[kJobInfoBytes] = {5};
  // The format document and the environment are handed over as pointers, so this object must
  // outlive every save made in the test.
  Document() {
    db.StoreColorLayer(RGBColor{255, 0, 0}, "Red");
    db.StoreOval(2, 2, 1, 1, 0, kFillSolid, 0, nullptr);
    NVSetFormatDocument(NVFormatDocument{&db, page, job});
    NVDocFileHooks hooks;
    _gLocalEnv = &gEnv;
    NVSetDocFileHooks(hooks);
    // gEnv outlasts each test, so it is cleared here; modified then starts at 1 to show whether a
    // save resets it.
    std::memset(&gEnv, 0, sizeof gEnv);
    gEnv.modified = 1;
  }
  // Runs before the members are destroyed, so the globals stop pointing at them in time.
  ~Document() {
    NVSetFormatDocument(NVFormatDocument{});
    NVSetDocFileHooks(NVDocFileHooks{});
    _gLocalEnv = &nullLocalEnv;
  }
};

// Gives -1 for a file that cannot be opened or read, which keeps it apart from a valid drawing
// with 0 objects.
int ObjectsIn(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  DrawingDatabase db;
  NVScriptResult res;
  int ok = NVReadNativeFile(f, db, NVScriptReadOptions{}, nullptr, &res);
  std::fclose(f);
  return ok ? res.objects : -1;
}

TEST(Saving, WorkingFilesAreCopiedWholeInBlocksAndReplaceTheTarget) {
  // The sizes cover an empty file and both sides of 256 and 512, where a copy in blocks could drop
  // or repeat a byte.
  for (size_t n : {0, 1, 255, 256, 257, 512, 513, 5000}) {
    SCOPED_TRACE(n);
    std::string working = Scratch("work.tmp"), target = Scratch("target.nv");
    ASSERT_TRUE(nvtest::WriteFileBytes(working, Pattern(n)));
    // The old text is longer than the 0 and 1 byte files, so a tail left behind would show.
    ASSERT_TRUE(nvtest::WriteFileText(target, "the old drawing, longer than some of the new ones"));
    EXPECT_EQ(CopyWorkingFile(working.c_str(), target.c_str()), 1);
    EXPECT_EQ(nvtest::ReadFileBytes(target), Pattern(n));
  }
  EXPECT_EQ(CountFiles(Scratch("_nv*")), 0);  // no half copies left beside the target
}

TEST(Saving, AFailedCopyLeavesTheTargetAsItWas) {
  std::string working = Scratch("work2.tmp"), target = Scratch("held.nv");
  nvtest::WriteFileBytes(working, Pattern(3000));
  nvtest::WriteFileText(target, "the only good copy");
  {
    Locked held(target);
    ResetSavingErrorNo();
    EXPECT_EQ(CopyWorkingFile(working.c_str(), target.c_str()), 0);
    EXPECT_EQ(GetSavingSectionErrorNo(), 1012);
  }
  EXPECT_EQ(nvtest::ReadFileBytes(target), Text("the only good copy"));
  EXPECT_EQ(CountFiles(Scratch("_nv*")), 0);
  ResetSavingErrorNo();
}

TEST(Saving, RescueNamesAreCutAtTheFileNamesLastDot) {
  struct Case {
    const char* working;
    const char* rescue;
  };
  const Case cases[] = {
      {"C:\\Users\\john.smith\\Temp\\_nv12.tmp", "C:\\Users\\john.smith\\Temp\\_nv12.SAV"},
      {"C:\\a.b\\work.x.tmp", "C:\\a.b\\work.x.SAV"},
      {"C:\\a.b\\noext", "C:\\a.b\\noext.SAV"},
      {"x.tmp", "x.SAV"},
      {"C:\\dir\\", ""},
      {"C:\\dir\\.tmp", ""},
  };
  // An empty result means there is no name before the last dot, as with a bare folder or ".tmp".
  for (const Case& c : cases) EXPECT_EQ(RescueFileName(c.working), c.rescue) << c.working;
}

TEST(Saving, RescueRenameAndTheKeptWorkingFile) {
  NVMessageRecorder rec;
  std::string target = Scratch("drawing.nv");
  char working[MAX_PATH];
  // A writable buffer is needed because a successful rename empties the name, telling the caller
  // that no working file is left.
  std::snprintf(working, sizeof working, "%s", Scratch("_nvA1.tmp").c_str());
  nvtest::WriteFileBytes(working, Pattern(700));
  RenameToRescueFile(working, target.c_str());
  EXPECT_STREQ(working, "");
  EXPECT_EQ(nvtest::ReadFileBytes(Scratch("_nvA1.SAV")), Pattern(700));
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_NE(rec.Seen[0].text.find(Scratch("_nvA1.SAV")), std::string::npos);
  EXPECT_NE(rec.Seen[0].text.find(target), std::string::npos);

  // The rescue name is taken already: the working file stays as it is.
  std::snprintf(working, sizeof working, "%s", Scratch("_nvA1.tmp").c_str());
  nvtest::WriteFileBytes(working, Pattern(800));
  ResetSavingErrorNo();
  RenameToRescueFile(working, target.c_str());
  EXPECT_EQ(GetSavingSectionErrorNo(), 1013);
  EXPECT_STREQ(working, Scratch("_nvA1.tmp").c_str());

  // Copy and rename both fail: the working file is kept and the user told where it is.
  nvtest::WriteFileText(target, "old");
  rec.Seen.clear();
  {
    // The held target stops the copy, and the _nvA1.SAV left from the first step stops the rename.
    Locked held(target);
    EXPECT_EQ(DeliverWorkingFile(working, target.c_str()), 0);
  }
  EXPECT_EQ(nvtest::ReadFileBytes(working), Pattern(800));
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_NE(rec.Seen[0].text.find(working), std::string::npos);
  EXPECT_EQ(nvtest::ReadFileBytes(target), ByteVec({'o', 'l', 'd'}));
  ResetSavingErrorNo();
  ::DeleteFileA(working);
  ::DeleteFileA(Scratch("_nvA1.SAV").c_str());
}

TEST(Saving, NativeSaveThroughAWorkingFileClearsModified) {
  Document doc;
  NVMessageRecorder rec;
  // The temporary folder may already hold matching files, so the count is compared with this one
  // and not with zero.
  int before = CountFiles(TempFolder() + "_nv*");
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", Scratch("new.nv").c_str());
  ASSERT_EQ(SaveSignDrawing(path, 0, 0), 1);
  EXPECT_TRUE(rec.Seen.empty());
  EXPECT_EQ(gEnv.modified, 0);
  EXPECT_EQ(ObjectsIn(path), 1);
  EXPECT_EQ(CountFiles(TempFolder() + "_nv*"), before);  // the working file is gone

  // Saving again over the file replaces it.
  doc.db.StoreOval(5, 5, 1, 1, 0, kFillSolid, 0, nullptr);
  gEnv.modified = 1;
  ASSERT_EQ(SaveSignDrawing(path, 0, 0), 1);
  EXPECT_EQ(ObjectsIn(path), 2);
}

TEST(Saving, ForeignFormatsUnsupportedCodesAndUnwritableTargets) {
  Document doc;
  NVMessageRecorder rec;
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", Scratch("out.dxf").c_str());
  ASSERT_EQ(SaveSignDrawing(path, kVecDXF, 0), 1);
  EXPECT_EQ(gEnv.modified, 1);  // a foreign save leaves the document as it was
  ByteVec dxf = nvtest::ReadFileBytes(path);
  EXPECT_NE(std::string(dxf.begin(), dxf.end()).find("CIRCLE"), std::string::npos);

  // A code without a writer writes nothing, and the target it made for the test goes again.
  std::snprintf(path, sizeof path, "%s", Scratch("free.eps").c_str());
  EXPECT_EQ(SaveSignDrawing(path, kVecFreeHand, 0), 0);
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_EQ(rec.Seen[0].text, NVFormatResString(7));
  EXPECT_FALSE(nvtest::FileExists(path));

  // A folder as the target, and a target in a folder that does not exist.
  rec.Seen.clear();
  std::snprintf(path, sizeof path, "%s", Folder().c_str());
  EXPECT_EQ(SaveSignDrawing(path, 0, 0), 0);
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_NE(rec.Seen[0].text.find(Folder()), std::string::npos);
  int code = 0;
  // The check works by opening the target, so asking about a missing file creates it.
  EXPECT_EQ(IsTargetWritable(Scratch("missing.nv").c_str(), &code), 1);
  EXPECT_TRUE(nvtest::FileExists(Scratch("missing.nv")));  // a missing target is made, empty
  EXPECT_EQ(IsTargetWritable(Scratch("no folder\\x.nv").c_str(), &code), 0);
  EXPECT_NE(code, 0);
}

TEST(Saving, ACopyThatFailsRescuesTheDrawingAndKeepsTheTarget) {
  Document doc;
  NVMessageRecorder rec;
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", Scratch("busy.nv").c_str());
  nvtest::WriteFileText(path, "yesterday's drawing");
  {
    Locked held(path);
    EXPECT_EQ(SaveSignDrawing(path, 0, 0), 0);
  }
  EXPECT_EQ(nvtest::ReadFileBytes(path), Text("yesterday's drawing"));
  EXPECT_EQ(gEnv.modified, 1);
  ASSERT_EQ(rec.Seen.size(), 2u);  // where the rescue file is, then that the save failed
  const std::string& told = rec.Seen[0].text;
  size_t end = told.find(".SAV");
  ASSERT_NE(end, std::string::npos) << told;
  // Cuts the path out of the message: from after the last space before ".SAV" through those four
  // characters. Without a space, npos plus 1 wraps to 0, the start of the text.
  size_t at = told.rfind(' ', end) + 1;
  std::string rescue = told.substr(at, end + 4 - at);
  // Searching backwards from position 0 can match only there, so this tests that the path begins
  // with the temporary folder.
  EXPECT_EQ(rescue.rfind(TempFolder(), 0), 0u) << rescue;
  EXPECT_EQ(ObjectsIn(rescue), 1);
  ::DeleteFileA(rescue.c_str());
  EXPECT_NE(rec.Seen[1].text.find(NVFormatResString(26)), std::string::npos);
  EXPECT_NE(rec.Seen[1].text.find(NVFormatResString(1012)), std::string::npos);

  // Without a temporary folder there is no working file: nothing is written.
  char saved[MAX_PATH];
  // A result of 0 means TMP was not set, and passing nullptr afterwards removes it again.
  // GetTempPath looks at TMP first and does not check that the folder exists.
  DWORD had = ::GetEnvironmentVariableA("TMP", saved, sizeof saved);
  ::SetEnvironmentVariableA("TMP", "Z:\\no such folder\\for the test");
  rec.Seen.clear();
  EXPECT_EQ(SaveSignDrawing(path, 0, 0), 0);
  ::SetEnvironmentVariableA("TMP", had ? saved : nullptr);
  ASSERT_EQ(rec.Seen.size(), 1u);
  EXPECT_NE(rec.Seen[0].text.find(NVFormatResString(1011)), std::string::npos);
  // The cause was told in the message, and the number is back at 0 when the save returns.
  EXPECT_EQ(GetSavingSectionErrorNo(), 0);
}

}  // namespace
