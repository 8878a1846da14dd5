/*
 * Writes price database files, whole, cut or wrong, and checks what ReadEstDataBase makes of them.
 * It returns 1 for a database read, 0 for one that is missing, damaged or short of memory, and -1
 * for a refused password. The result is the global tree at pEstDB, walked with EstGroupAt,
 * EstTypeAt and EstItemAt; its root is there even after a failed read, until ClearEstDataBase
 * frees it. The fixture's script supplies the program path and the typed passwords and collects
 * warnings and prompt captions, which pile up until a test clears them.
 */
#include "estimate/estdatabase.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/estengine.h"
#include "estimate/tests/estfixture.h"

namespace {

using DbTest = EstTest;

// Format 2, no password, areas SQ_FT / SQ_M, group "Vinyl" > type "Cast" > item "Red"
// 2.5 / 20 % / minimum 35 / 0 % / "SQ_FT": the file layout checked by hand.
const std::vector<unsigned char> kHandMadeDb = {
    0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x06, 0x00, 0x53, 0x51, 0x5f, 0x46, 0x54, 0x00, 0x05,
    0x00, 0x53, 0x51, 0x5f, 0x4d, 0x00, 0x01, 0x00, 0x06, 0x00, 0x56, 0x69, 0x6e, 0x79, 0x6c, 0x00,
    0x01, 0x00, 0x05, 0x00, 0x43, 0x61, 0x73, 0x74, 0x00, 0x01, 0x00, 0x04, 0x00, 0x52, 0x65, 0x64,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34,
    0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x41, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x06, 0x00, 0x53, 0x51, 0x5f, 0x46, 0x54, 0x00};

TEST_F(DbTest, ReadsTheHandMadeFile) {
  ASSERT_TRUE(WriteBytes(DbPath(), kHandMadeDb));
  ASSERT_EQ(ReadEstDataBase(), 1);
  ASSERT_NE(pEstDB, nullptr);
  EXPECT_STREQ(pEstDB->areaUnitEnglish, "SQ_FT");
  EXPECT_STREQ(pEstDB->areaUnitMetric, "SQ_M");
  ASSERT_EQ(pEstDB->groupCount, 1);
  const TEstGroupInfo* g = EstGroupAt(0);
  EXPECT_STREQ(g->name, "Vinyl");
  const TEstItemInfo* item = EstItemAt(EstTypeAt(g, 0), 0);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(EstTypeAt(g, 0)->name, "Cast");
  EXPECT_STREQ(item->name, "Red");
  // Compared exactly, because 2.5, 20 and 35 have exact binary values and are stored as doubles
  // without rounding.
  EXPECT_EQ(item->unitCost, 2.5);
  EXPECT_EQ(item->markup, 20);
  EXPECT_EQ(item->minimum, 35);
  EXPECT_EQ(item->surchargeRate, 0);
  EXPECT_STREQ(item->unit, "SQ_FT");
  EXPECT_TRUE(script.warnings.empty());
  EXPECT_TRUE(script.captions.empty());
}

// The writer's own file matches the hand-made one, so the other fixtures can be trusted.
TEST_F(DbTest, FixtureWriterProducesTheFileLayout) {
  FixDb db;
  // Emptied because the hand-made file has no leading text; with one, all later bytes would be
  // shifted.
  db.leading = "";
  db.groups = {{"Vinyl", {{"Cast", {{"Red", 2.5, 20, 35, 0, "SQ_FT"}}}}}};
  ASSERT_TRUE(WriteEstDb(DbPath(), db));
  std::vector<unsigned char> bytes = ReadBytes(DbPath());
  // The hand-made file stores its empty texts with length 1 (just the zero).
  EXPECT_EQ(bytes, kHandMadeDb);
}

// The parameter is the format code, which decides the byte order of the file.
class DbFormatTest : public EstTest, public ::testing::WithParamInterface<int> {};

TEST_P(DbFormatTest, ReadsAWholeDatabaseInEitherByteOrder) {
  FixDb fix = FullFixDb();
  fix.formatCode = GetParam();
  ASSERT_TRUE(WriteEstDb(DbPath(), fix));
  ASSERT_EQ(ReadEstDataBase(), 1);
  ASSERT_EQ(pEstDB->groupCount, 5);
  // Walks the tree and the fixture side by side, down to each item's values, so a value read in
  // the wrong order or place shows up at its own item.
  for (int g = 0; g < 5; ++g) {
    const TEstGroupInfo* group = EstGroupAt(g);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, fix.groups[g].name);
    ASSERT_EQ(group->typeCount, static_cast<int>(fix.groups[g].types.size()));
    for (int t = 0; t < group->typeCount; ++t) {
      const TEstTypeInfo* type = EstTypeAt(group, t);
      const FixType& ft = fix.groups[g].types[t];
      EXPECT_EQ(type->name, ft.name);
      ASSERT_EQ(type->itemCount, static_cast<int>(ft.items.size()));
      for (int i = 0; i < type->itemCount; ++i) {
        const TEstItemInfo* item = EstItemAt(type, i);
        EXPECT_EQ(item->name, ft.items[i].name);
        EXPECT_EQ(item->unitCost, ft.items[i].unitCost);
        EXPECT_EQ(item->markup, ft.items[i].markup);
        EXPECT_EQ(item->minimum, ft.items[i].minimum);
        EXPECT_EQ(item->surchargeRate, ft.items[i].surchargeRate);
        EXPECT_EQ(item->unit, ft.items[i].unit);
      }
    }
  }
  // A type without items gives null even for index 0, and group indexes are refused at both ends:
  // 5 is one past the last, -1 one before the first.
  EXPECT_EQ(EstItemAt(EstFindType(0, "Empty"), 0), nullptr);
  EXPECT_EQ(EstGroupAt(5), nullptr);
  EXPECT_EQ(EstGroupAt(-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, DbFormatTest, ::testing::Values(2, 1));

TEST_F(DbTest, PasswordPrompts) {
  // One row is a stored password, the answers given in turn (whether OK was pressed, and the
  // text), and the expected result and captions. Three tries are allowed: the row with three wrong
  // ones holds the right password as a fourth answer, which must never be asked for. "sesame"
  // counts as wrong, so case matters.
  struct Case {
    const char* what;
    std::string stored;
    std::vector<EstScript::Answer> answers;
    int result;
    std::vector<std::string> captions;
  };
  const std::string first = "Please Enter Password", again = "Try Again";
  const Case cases[] = {
      {"no password, no prompt", "", {}, 1, {}},
      {"right at once", "Sesame", {{true, "Sesame"}}, 1, {first}},
      {"right on the third try", "Sesame", {{true, "x"}, {true, "sesame"}, {true, "Sesame"}}, 1, {first, again, again}},
      {"three wrong tries", "Sesame", {{true, "a"}, {true, "b"}, {true, "c"}, {true, "Sesame"}}, -1, {first, again, again}},
      {"cancel ends at once", "Sesame", {{false, "Sesame"}, {true, "Sesame"}}, -1, {first}},
      {"cancel on the second try", "Sesame", {{true, "a"}, {false, ""}}, -1, {first, again}},
      {"empty text is refused", "Sesame", {{true, ""}, {true, ""}, {true, ""}}, -1, {first, again, again}},
      {"the longest password", std::string(31, 'k'), {{true, std::string(31, 'k')}}, 1, {first}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixDb fix = FullFixDb();
    fix.password = c.stored;
    ASSERT_TRUE(WriteEstDb(DbPath(), fix));
    script.answers = c.answers;
    // Captions pile up from read to read, so they are emptied for each row; the answers are
    // replaced whole, which also drops those a row left over.
    script.captions.clear();
    EXPECT_EQ(ReadEstDataBase(), c.result);
    EXPECT_EQ(script.captions, c.captions);
    EXPECT_TRUE(script.typedBufferClean);
    // The root is there after a refused password too, so the caller has to free it in that case as
    // well.
    ASSERT_NE(pEstDB, nullptr);
    // The stored password is not kept once checked.
    EXPECT_EQ(pEstDB->password[0], '\0');
    if (c.result == 1) {
      EXPECT_EQ(pEstDB->groupCount, 5);
    }
    ClearEstDataBase();
    EXPECT_EQ(pEstDB, nullptr);
  }
}

TEST_F(DbTest, StoredPasswordOfZerosCanNeverBeTyped) {
  // Length 3, but only zeros: the prompt appears and nothing typed can match.
  {
    // The block ends the stream before the read below, so the file is complete by then.
    EstDbStream out(DbPath(), 2);
    out.Byte(2);
    out.Text("");
    // The length says three characters, which is enough to make the reader ask. A comparison as
    // plain strings would take the empty first answer for a match, so that answer is the one to
    // watch.
    out.Count(3);
    out.Byte(0), out.Byte(0), out.Byte(0);
  }
  script.answers = {{true, ""}, {true, "a"}, {true, " "}};
  EXPECT_EQ(ReadEstDataBase(), -1);
  EXPECT_EQ(script.captions.size(), 3u);
}

// Fills all positions with one character, for each value from 1 to 255, because the scrambling may
// depend on both the character and its place. The array has one byte more than the password, for
// the zero.
TEST_F(DbTest, ScramblingRoundTripsEveryCharacterAtEveryPosition) {
  for (int c = 1; c < 256; ++c) {
    char text[EST_PASSWORD_SIZE + 1];
    std::memset(text, c, EST_PASSWORD_SIZE);
    text[EST_PASSWORD_SIZE] = '\0';
    EXPECT_EQ(ScrambleEstPassword(text), EST_PASSWORD_SIZE);
    // A zero among the scrambled bytes would end the text early, and unscrambling would leave the
    // rest as it is.
    for (int i = 0; i < EST_PASSWORD_SIZE; ++i) ASSERT_NE(text[i], '\0') << c << " at " << i;
    EXPECT_EQ(UnscrambleEstPassword(text), EST_PASSWORD_SIZE);
    for (int i = 0; i < EST_PASSWORD_SIZE; ++i) ASSERT_EQ(static_cast<unsigned char>(text[i]), c);
  }
  char word[] = "Sesame";
  ScrambleEstPassword(word);
  EXPECT_STRNE(word, "Sesame");
  // Work stops at the first zero: two characters are counted, and the 'c' behind it stays
  // untouched.
  char stops[] = {'a', 'b', '\0', 'c', '\0'};
  EXPECT_EQ(UnscrambleEstPassword(stops), 2);
  EXPECT_EQ(stops[3], 'c');
}

TEST_F(DbTest, MissingFileWarnsAndLeavesAnEmptyRoot) {
  EXPECT_EQ(ReadEstDataBase(), 0);
  EXPECT_EQ(script.warnings, std::vector<int>{IDS_EST_NO_DATABASE});
  ASSERT_NE(pEstDB, nullptr);
  EXPECT_EQ(pEstDB->groupCount, 0);
  EXPECT_EQ(EstGroupAt(0), nullptr);
}

TEST_F(DbTest, WithoutAProgramPathTheFileIsMissing) {
  script.programPath.clear();
  EXPECT_EQ(ReadEstDataBase(), 0);
  EXPECT_EQ(script.warnings, std::vector<int>{IDS_EST_NO_DATABASE});
  EXPECT_NE(pEstDB, nullptr);
  // Starts as "junk" to show that a failing call empties the buffer, so a caller that ignores the
  // result finds no stale path.
  char dir[EST_PATH_SIZE] = "junk";
  EXPECT_EQ(GetHeaderFooterDirectory(dir, sizeof dir), 0);
  EXPECT_STREQ(dir, "");
}

TEST_F(DbTest, UnknownFormatCodesAndEmptyFilesAreToldAndGiveAnEmptyDatabase) {
  // The hand-made file is sound apart from its first byte, so the format code alone is the reason
  // for refusing it.
  for (unsigned char code : {3, 0, 255}) {
    std::vector<unsigned char> bytes = kHandMadeDb;
    bytes[0] = code;
    ASSERT_TRUE(WriteBytes(DbPath(), bytes));
    script.warnings.clear();
    EXPECT_EQ(ReadEstDataBase(), 0) << int(code);
    ASSERT_NE(pEstDB, nullptr);
    EXPECT_EQ(pEstDB->groupCount, 0);
    EXPECT_EQ(script.warnings, std::vector<int>{IDS_EST_NO_DATABASE});
  }
  // A file of no bytes exists but has no format code to read; it gives the same result and warning
  // as a missing one.
  ASSERT_TRUE(WriteBytes(DbPath(), {}));
  script.warnings.clear();
  EXPECT_EQ(ReadEstDataBase(), 0);
  EXPECT_EQ(script.warnings, std::vector<int>{IDS_EST_NO_DATABASE});
}

// Every cut of a whole file reads without harm: before the area units nothing is kept (0), later
// cuts keep what was read (1), and no entry is left half-read.
TEST_F(DbTest, EveryTruncationReadsSafely) {
  ASSERT_TRUE(WriteEstDb(DbPath(), FullFixDb()));
  const std::vector<unsigned char> whole = ReadBytes(DbPath());
  // format code, leading text and the empty password
  const size_t headLength = 1 + 2 + std::strlen("Norvane price list") + 1 + 2 + 1;
  // The leading text has 18 characters, so headLength is 1 + 2 + 18 + 1 + 2 + 1 = 25. Cuts 0 to 24
  // return 0 with one warning each, and cut 25 is the first to return 1. The warnings are not
  // cleared inside the loop, so their number at the end is 25 as well.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(WriteBytes(DbPath(), std::vector<unsigned char>(whole.begin(), whole.begin() + cut)));
    int result = ReadEstDataBase();
    EXPECT_EQ(result, cut < headLength ? 0 : 1);
    ASSERT_NE(pEstDB, nullptr);
    for (int g = 0; g < pEstDB->groupCount; ++g) {
      const TEstGroupInfo* group = EstGroupAt(g);
      for (int t = 0; t < group->typeCount; ++t) {
        const TEstTypeInfo* type = EstTypeAt(group, t);
        // A type that was never reached has no name and must not claim items, or a walk over the
        // tree would visit entries that were never read.
        if (!type->name[0]) {
          EXPECT_EQ(type->itemCount, 0);
        }
        for (int i = 0; i < type->itemCount; ++i) {
          const TEstItemInfo* item = EstItemAt(type, i);
          // A named item has all its values: the fixture's items all have a unit or a cost.
          if (item->name[0]) {
            EXPECT_TRUE(item->unit[0] || item->unitCost > 0) << item->name;
          }
        }
      }
    }
  }
  // Only a file cut inside its head is damaged to the user; later cuts keep what was read.
  EXPECT_EQ(script.warnings.size(), headLength);
}

TEST_F(DbTest, FileCutInsideGroupTwoKeepsWhatWasRead) {
  FixDb fix = FullFixDb();
  ASSERT_TRUE(WriteEstDb(DbPath(), fix));
  std::vector<unsigned char> whole = ReadBytes(DbPath());
  // Cut just after the name of group 2's first item.
  const char marker[] = "Bracket";
  // The array's terminating zero is part of the search, so the match ends right behind the stored
  // name.
  auto at = std::search(whole.begin(), whole.end(), marker, marker + sizeof marker);
  ASSERT_NE(at, whole.end());
  // Three bytes are left of the eight that make up the item's first number, so the cut falls
  // inside a value and not between two.
  whole.erase(at + sizeof marker + 3, whole.end());
  ASSERT_TRUE(WriteBytes(DbPath(), whole));

  ASSERT_EQ(ReadEstDataBase(), 1);
  EXPECT_EQ(pEstDB->groupCount, 5);  // counts stay as read
  EXPECT_STREQ(EstGroupAt(1)->name, "Page area");
  EXPECT_EQ(EstItemAt(EstFindType(0, "Vinyl"), 1)->unitCost, 3.0);
  const TEstTypeInfo* hardware = EstFindType(2, "Hardware");
  ASSERT_NE(hardware, nullptr);
  // The count was read before the cut and stays 2, so code that walks the items must expect
  // entries with empty names.
  EXPECT_EQ(hardware->itemCount, 2);
  EXPECT_STREQ(EstItemAt(hardware, 0)->name, "");  // cut inside its values: cleared whole
  EXPECT_STREQ(EstGroupAt(3)->name, "");            // never reached
  EXPECT_EQ(EstGroupAt(3)->typeCount, 0);
}

TEST_F(DbTest, TextsLongerThanTheirFieldsRefuseTheFile) {
  struct Case {
    const char* what;
    uint16_t leading, password, area, name, itemCount, unit;
  };
  // Each row puts one value beyond its limit and keeps the others within theirs. Lengths include
  // the zero: 513, 33 and 17 are one byte too long for their fields. The item count of 40000 is
  // more than a signed 16-bit number holds.
  const Case cases[] = {
      {"leading text", 513, 1, 6, 6, 1, 6},   {"password", 1, 33, 6, 6, 1, 6},
      {"area unit", 1, 1, 17, 6, 1, 6},       {"a name", 1, 1, 6, 600, 1, 6},
      {"item unit", 1, 1, 6, 6, 1, 17},       {"item count", 1, 1, 6, 6, 40000, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      EstDbStream out(DbPath(), 2);
      out.Byte(2);
      out.RawText(c.leading, 'L');
      // A password of a single zero counts as none, so these files bring up no prompt and the rows
      // need no answers.
      out.RawText(c.password, '\0');
      out.RawText(c.area, 'A');
      out.RawText(c.area, 'A');
      out.Count(1);                 // one group
      out.Text("Group");
      out.Count(1);                 // one type
      out.RawText(c.name, 'N');
      out.Count(c.itemCount);
      out.Text("Item");
      for (int i = 0; i < 4; ++i) out.Number(1.0);
      out.RawText(c.unit, 'U');
    }
    script.warnings.clear();
    EXPECT_EQ(ReadEstDataBase(), 0);
    ASSERT_NE(pEstDB, nullptr);
    // Refusing drops what was already read: even when only the item's unit, the last text in the
    // file, is too long, neither the group nor the area unit remains.
    EXPECT_EQ(pEstDB->groupCount, 0);
    EXPECT_EQ(pEstDB->groups, nullptr);
    EXPECT_STREQ(pEstDB->areaUnitEnglish, "");
    EXPECT_EQ(script.warnings, std::vector<int>{IDS_EST_NO_DATABASE});
  }
}

TEST_F(DbTest, TextsFillingTheirFieldsAreTerminated) {
  {
    EstDbStream out(DbPath(), 2);
    out.Byte(2);
    out.Text("");
    out.Text("");
    out.RawText(16, 'A');  // no room left for the zero: the last byte gives way
    out.Text("SQ_M");
    out.Count(1);
    // As with the area unit, 32 characters fill the name completely and 31 are left once the last
    // byte becomes the zero.
    out.RawText(32, 'G');
    out.Count(0);
  }
  ASSERT_EQ(ReadEstDataBase(), 1);
  EXPECT_EQ(std::string(pEstDB->areaUnitEnglish), std::string(15, 'A'));
  EXPECT_EQ(std::string(EstGroupAt(0)->name), std::string(31, 'G'));
}

TEST_F(DbTest, OutOfMemoryKeepsWhatWasRead) {
  ASSERT_TRUE(WriteEstDb(DbPath(), FullFixDb()));
  // Static so that the lambda below can use it without capturing.
  static int allowed;
  allowed = 3;  // groups, group 0's types, its first type's items
  // The first three calls succeed and the fourth, for the types of group 1, gets null; calls after
  // that fail too.
  gEstDbCalloc = [](size_t n, size_t size) -> void* { return allowed-- > 0 ? std::calloc(n, size) : nullptr; };
  int16_t result = ReadEstDataBase();
  // Put back before the checks, because the hook is global and a failing check must not leave it
  // in place for other tests.
  gEstDbCalloc = std::calloc;
  // Running out of memory returns 0 like a damaged file, but here the part already read stays in
  // the tree.
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(EstItemAt(EstFindType(0, "Vinyl"), 1)->name, "Blue");
  const TEstTypeInfo* empty = EstTypeAt(EstGroupAt(0), 1);
  EXPECT_STREQ(empty->name, "Empty");  // no items, so no allocation
  EXPECT_EQ(EstGroupAt(1)->typeCount, 0);  // its array could not be had
  EXPECT_EQ(EstTypeAt(EstGroupAt(1), 0), nullptr);
}

TEST_F(DbTest, ReadingAgainReplacesTheOldTree) {
  ASSERT_TRUE(WriteEstDb(DbPath(), FullFixDb()));
  ASSERT_EQ(ReadEstDataBase(), 1);
  ASSERT_TRUE(WriteBytes(DbPath(), kHandMadeDb));
  ASSERT_EQ(ReadEstDataBase(), 1);
  // One group instead of five: the second read starts a new tree and does not add to the old one.
  EXPECT_EQ(pEstDB->groupCount, 1);
  ClearEstDataBase();
  // Clearing twice is allowed; the second call finds pEstDB null and has nothing to free.
  ClearEstDataBase();
  EXPECT_EQ(pEstDB, nullptr);
}

TEST_F(DbTest, EstimateFolderBesideTheProgram) {
  char dir[EST_PATH_SIZE];
  ASSERT_EQ(GetHeaderFooterDirectory(dir, sizeof dir), 1);
  EXPECT_EQ(std::string(dir), JoinPath(folder, "ESTIMATE"));
  char path[EST_PATH_SIZE];
  ASSERT_EQ(GetEstDataBasePath(path, sizeof path), 1);
  EXPECT_EQ(std::string(path), DbPath());
  // Too small a buffer gives nothing rather than a cut path.
  char small[20] = "junk";
  // Twenty bytes cannot hold the scratch folder's path, so the result is 0 and the buffer is
  // emptied.
  EXPECT_EQ(GetHeaderFooterDirectory(small, sizeof small), 0);
  EXPECT_STREQ(small, "");
  // The database's file name comes from the string resource; without it no path can be built,
  // although the folder is still known.
  script.strings.erase(IDS_EST_DATABASE_FILE);
  EXPECT_EQ(GetEstDataBasePath(path, sizeof path), 0);
}

TEST_F(DbTest, LongProgramFolderStillFindsTheDatabase) {
  namespace fs = std::filesystem;
  // A program file path of 255 characters, the most the folder query allows.
  std::string deep = folder;
  // The folder must be 255 - 11 - 1 = 243 characters long, which leaves room for the separator and
  // "norvane.exe". Each turn of the loop adds 61 characters, a separator and 60 letters, as long
  // as more than 62 are wanting.
  const size_t target = 255 - std::strlen("norvane.exe") - 1;
  while (target - deep.size() > 62) deep = JoinPath(deep, std::string(60, 'd'));
  // The last name fills the rest exactly. The loop stops with at least two characters wanting, so
  // after the separator one letter or more remains and the name is never empty.
  deep = JoinPath(deep, std::string(target - deep.size() - 1, 'e'));
  // With an error code create_directories reports a failure instead of throwing, and the check
  // below can show its message.
  std::error_code ec;
  fs::create_directories(fs::path(deep) / "ESTIMATE", ec);
  ASSERT_FALSE(ec) << ec.message();
  script.programPath = JoinPath(deep, "norvane.exe");
  ASSERT_EQ(script.programPath.size(), 255u);
  ASSERT_TRUE(WriteEstDb(JoinPath(JoinPath(deep, "ESTIMATE"), "prices.edb"), FullFixDb()));
  EXPECT_EQ(ReadEstDataBase(), 1);
  EXPECT_EQ(pEstDB->groupCount, 5);
  EXPECT_TRUE(script.warnings.empty());
}

}  // namespace

namespace {

// Reads a database, writes it again with WriteEstDataBaseFile and compares the two files byte by
// byte, so any field lost or changed on the way through the tree shows.
TEST_F(DbTest, TheEditorsWriterGivesTheSameDatabaseBack) {
  FixDb fix = FullFixDb();
  fix.password = "Sesame";
  script.answers = {{true, "Sesame"}, {true, "Sesame"}};
  ASSERT_TRUE(WriteEstDb(DbPath(), fix));
  const std::vector<unsigned char> written = ReadBytes(DbPath());
  // The reader wipes the password once checked; the editor keeps it as stored.
  ASSERT_EQ(ReadEstDataBase(), 1);
  // The initializer fills the rest of the array with zeros and scrambling stops at the first one,
  // so the whole array can be copied into the tree as a padded password.
  char stored[EST_PASSWORD_SIZE] = "Sesame";
  ScrambleEstPassword(stored);
  std::memcpy(pEstDB->password, stored, sizeof stored);
  const std::string again = JoinPath(folder, "again.dat");
  FILE* f = std::fopen(again.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(WriteEstDataBaseFile(f, *pEstDB, "Norvane price list"), 1);
  // Closed before reading back, since bytes still in the stream's buffer would be missing from the
  // comparison.
  std::fclose(f);
  EXPECT_EQ(ReadBytes(again), written);
}

}  // namespace
