// The forms file: saving, replacing, deleting and reading named forms; older files; files that are
// not forms files are never written over.
#include "estimate/estforms.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "estimate/tests/estfixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A sheet with one item row. The price of 30 fits a quantity of 10: 10 x 2.5 = 25, plus 20 percent
// markup. It is stored as given and does not follow other quantities.
EstFormSheet Form(const char* rowName, double quantity, std::vector<std::string> colours = {}) {
  EstFormSheet f;
  f.subtotal = 30;
  f.signCount = 2;
  f.discount = 5;
  f.applySurcharge = 1;
  EstFormRow r;
  r.type = EST_ROW_ITEM;
  std::strcpy(r.name, rowName);
  std::strcpy(r.description, "Cast");
  r.quantity = quantity;
  r.unitCost = 2.5;
  r.markup = 20;
  r.price = 30;
  std::strcpy(r.unit, "SQ_FT");
  r.surchargeRate = 4;
  r.colourNames = colours;
  r.markupTyped = true;
  f.rows.push_back(r);
  return f;
}

// Copies the bytes because the position need not be aligned for a 32-bit read.
uint32_t U32(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A version-2 forms file of one form "Old": a double in place of the surcharge switch, a text in place
// of the surcharge rate, two typed-over bytes.
Bytes OlderFormsFile() {
  Bytes b;
  auto put = [&](const void* p, size_t n) { b.insert(b.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n); };
  auto u8 = [&](uint8_t v) { put(&v, 1); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto f64 = [&](double v) { put(&v, 8); };
  auto text = [&](const std::string& s) {
    u16(static_cast<uint16_t>(s.size()));
    put(s.data(), s.size());
  };
  u8(2), u8(2), u16(2), u16(1);
  // The header is padded to 64 bytes. The one directory entry takes 136 more, 128 for the name and
  // 4 each for length and offset, so the record starts at 200.
  b.resize(64, 0);
  char name[128] = "Old";
  put(name, sizeof name);
  u32(0), u32(200);  // length filled in below
  u16(2), u16(1), f64(30), u16(1), f64(0), f64(99), f64(0), f64(30);
  text(""), text(""), u16(0);
  u16(2), u16(EST_ROW_ITEM), text("Vinyl"), text("Cast");
  f64(10), f64(2.5), f64(20), f64(30);
  text("SQ_FT"), text("old rate");
  u32(0), u8(1), u8(0);
  // The record's length is known only once its last byte is written, so it is put back into the
  // directory at 192, just after the name.
  const uint32_t length = static_cast<uint32_t>(b.size() - 200);
  std::memcpy(b.data() + 64 + 128, &length, 4);
  return b;
}

class Forms : public EstTest {
 protected:
  void SetUp() override {
    EstTest::SetUp();
    path = JoinPath(folder, "forms.dat");
    // A lambda without captures reaches only static data, which is why refusals is static. It is
    // set back to zero for each test.
    gEstFormsRefused = [] { ++refusals; };
    refusals = 0;
  }
  void TearDown() override {
    // Taken out again so that a later test does not count into this one.
    gEstFormsRefused = nullptr;
    EstTest::TearDown();
  }
  // Gives the names in directory order, which the replace and delete test compares.
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (const FormDirEntry& e : list.entries) n.push_back(e.name);
    return n;
  }
  std::string path;
  FormsInFileInfo list;
  static inline int refusals = 0;
};

TEST_F(Forms, TheFirstFormMakesTheFileWithItsRecordAt200) {
  EXPECT_EQ(LoadFormsFile(path.c_str(), &list), EST_FORMS_ABSENT);
  ASSERT_EQ(SaveOneForm("Job A", Form("Vinyl", 10), path.c_str(), &list), 1);
  Bytes b = ReadBytes(path);
  ASSERT_GE(b.size(), 200u);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 2);
  // Bytes 2 and 4 are the low bytes of the file's version and of its number of forms.
  EXPECT_EQ(b[2], 3);
  EXPECT_EQ(b[4], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 64), "Job A");
  // The directory entry at 64 holds the offset at 64 + 132 and the length at 64 + 128. The only
  // record runs from 200 to the end of the file.
  EXPECT_EQ(U32(b, 64 + 132), 200u);
  EXPECT_EQ(U32(b, 64 + 128), b.size() - 200);

  // A list loaded anew from disk shows that the directory was written, not just updated in the
  // list the save was given.
  FormsInFileInfo again;
  ASSERT_EQ(LoadFormsFile(path.c_str(), &again), EST_FORMS_READ);
  EstFormSheet back;
  ASSERT_EQ(GetOneForm("Job A", path.c_str(), &back, &again), 1);
  ASSERT_EQ(back.rows.size(), 1u);
  EXPECT_STREQ(back.rows[0].name, "Vinyl");
  EXPECT_DOUBLE_EQ(back.rows[0].quantity, 10);
  EXPECT_DOUBLE_EQ(back.rows[0].surchargeRate, 4);
  EXPECT_TRUE(back.rows[0].markupTyped);
  EXPECT_EQ(back.signCount, 2);
  EXPECT_EQ(back.applySurcharge, 1);
  // A lookup by "job a" does not find "Job A", so two forms may differ in case alone.
  EXPECT_EQ(GetOneForm("job a", path.c_str(), &back, &again), 0) << "names differ by case";
}

TEST_F(Forms, ReplacingKeepsThePlaceAndDeletingMovesTheLastFormIn) {
  for (const char* n : {"One", "Two", "Three", "Four"}) ASSERT_EQ(SaveOneForm(n, Form(n, 1), path.c_str(), &list), 1);
  // A replaced form keeps its directory place, while its new record goes behind the others. "Two"
  // stays at index 1 and gets the highest offset.
  ASSERT_EQ(SaveOneForm("Two", Form("Two again", 7), path.c_str(), &list), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
  uint32_t maxOffset = 0;
  for (const FormDirEntry& e : list.entries) maxOffset = std::max(maxOffset, e.offset);
  EXPECT_EQ(list.entries[1].offset, maxOffset) << "the replaced form's record moved to the end";
  EstFormSheet back;
  ASSERT_EQ(GetOneForm("Two", path.c_str(), &back, &list), 1);
  EXPECT_STREQ(back.rows[0].name, "Two again");

  ASSERT_EQ(DeleteOneForm("Two", path.c_str(), &list), 1);
  // The last entry fills the gap: One, Two, Three, Four without Two becomes One, Four, Three. Code
  // that holds an index into the list must look it up again after a delete.
  EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Four", "Three"}));
  FormsInFileInfo again;
  ASSERT_EQ(LoadFormsFile(path.c_str(), &again), EST_FORMS_READ);
  ASSERT_EQ(again.entries.size(), 3u);
  // Each form holds a row with its own name, so an entry that led to another form's record would
  // show here.
  for (const char* n : {"One", "Four", "Three"}) {
    ASSERT_EQ(GetOneForm(n, path.c_str(), &back, &again), 1) << n;
    EXPECT_STREQ(back.rows[0].name, n);
  }
  // Deleting a name that is not in the file counts as success.
  EXPECT_EQ(DeleteOneForm("Nobody", path.c_str(), &list), 1);
}

// The second row has no colours and comes after the one that has. It reads back correctly only if
// the reader steps over exactly the bytes of the colour names.
TEST_F(Forms, ColourNamesAreWrittenAndPassedOverOnReading) {
  EstFormSheet f = Form("Vinyl", 3, {"Red", "Blue"});
  EstFormRow second = f.rows[0];
  std::strcpy(second.name, "After");
  second.colourNames.clear();
  f.rows.push_back(second);
  ASSERT_EQ(SaveOneForm("Colours", f, path.c_str(), &list), 1);
  Bytes b = ReadBytes(path);
  // The minus 1 leaves out the literal's terminating zero, so just the four letters are searched
  // for.
  EXPECT_NE(std::search(b.begin(), b.end(), std::begin("Blue"), std::end("Blue") - 1), b.end());
  EstFormSheet back;
  ASSERT_EQ(GetOneForm("Colours", path.c_str(), &back, &list), 1);
  ASSERT_EQ(back.rows.size(), 2u);
  EXPECT_TRUE(back.rows[0].colourNames.empty());
  EXPECT_STREQ(back.rows[1].name, "After");
}

TEST_F(Forms, FilesThatAreNotCurrentFormsFiles) {
  ASSERT_EQ(SaveOneForm("Job A", Form("Vinyl", 10), path.c_str(), &list), 1);
  const Bytes good = ReadBytes(path);
  struct Case {
    const char* what;
    Bytes bytes;
    EstFormsFileState state;
    int refusals;
  };
  // Each damaged copy differs from the good file in one byte, so the state it loads with comes
  // from that byte alone.
  Bytes refused = good, foreign = good, shortDir = good, longName = good;
  refused[1] = 1;
  foreign[1] = 7;
  // 200 entries of 136 bytes would need 27200 bytes after the header, far more than this file has.
  shortDir[4] = 200;  // more forms than the file has room for
  // The record at 200 has 45 bytes of sheet fields, then 4 at the start of the row, so 249 is the
  // low byte of the name's length. It changes from 5 for "Vinyl" to 40.
  longName[200 + 45 + 4] = 40;  // the first row's name says 40 bytes: more than its field holds
  const Case cases[] = {
      {"format code 1 is refused", refused, EST_FORMS_REFUSED, 1},
      {"another code is no forms file", foreign, EST_FORMS_FOREIGN, 0},
      {"a directory past the end", shortDir, EST_FORMS_FOREIGN, 0},
      {"a text too long for its field", longName, EST_FORMS_READ, 0},
      {"a few bytes", Bytes{2, 2, 3}, EST_FORMS_FOREIGN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refusals = 0;
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    FormsInFileInfo l;
    EXPECT_EQ(LoadFormsFile(path.c_str(), &l), c.state);
    EXPECT_EQ(refusals, c.refusals);
    EstFormSheet back;
    // Loading reads the directory, which is intact here, so the bad text comes to light only when
    // the form itself is read.
    if (c.state == EST_FORMS_READ) EXPECT_EQ(GetOneForm("Job A", path.c_str(), &back, &l), 0);
    // Saving into a file that could not be read leaves it as it was.
    if (c.state != EST_FORMS_READ) {
      // The save goes by the list's failed load and returns 0, and the comparison below shows that
      // not one byte of the file changed.
      EXPECT_EQ(SaveOneForm("New", Form("x", 1), path.c_str(), &l), 0);
      EXPECT_EQ(ReadBytes(path), c.bytes);
    }
  }
}

// The version stored in the file selects the older record layout, so the fields after the changed
// ones must still be found in their places.
TEST_F(Forms, AnOlderFileIsReadWithItsOwnRecords) {
  Bytes b = OlderFormsFile();
  ASSERT_TRUE(WriteBytes(path, b));

  ASSERT_EQ(LoadFormsFile(path.c_str(), &list), EST_FORMS_READ);
  EstFormSheet back;
  ASSERT_EQ(GetOneForm("Old", path.c_str(), &back, &list), 1);
  ASSERT_EQ(back.rows.size(), 1u);
  EXPECT_STREQ(back.rows[0].unit, "SQ_FT");
  // The older rate is the text "old rate", which is not taken over as a number; the rate comes
  // back as 0.
  EXPECT_DOUBLE_EQ(back.rows[0].surchargeRate, 0);
  // The last two bytes of the older row are 1 and 0: the unit cost was typed over and the
  // surcharge was not.
  EXPECT_TRUE(back.rows[0].unitCostTyped);
  EXPECT_FALSE(back.rows[0].surchargeTyped);
  EXPECT_EQ(back.applySurcharge, 0);
}

TEST_F(Forms, TheCurrentFormsFileIsWrittenAnewInTheCurrentLayout) {
  // GetFormFileName takes the file's name from this string, so it must be in the script before the
  // call.
  script.strings[IDS_EST_FORMS_FILE] = "forms.dat";
  char current[512];
  ASSERT_EQ(GetFormFileName(current, sizeof current), 1);
  ASSERT_TRUE(WriteBytes(current, OlderFormsFile()));
  // Loading the current forms also rewrites an older file, here from version 2 to version 3.
  LoadCurrentAcctForms(&list);
  ASSERT_EQ(GetNumOfForms(&list), 1);
  Bytes b = ReadBytes(current);
  ASSERT_GE(b.size(), 64u);
  EXPECT_EQ(b[2], 3) << "the file's version";
  EstFormSheet back;
  // Reads through the list that the load filled, so its offsets must fit the rewritten file and
  // not the older one.
  ASSERT_EQ(GetOneForm("Old", current, &back, &list), 1);
  ASSERT_EQ(back.rows.size(), 1u);
  EXPECT_STREQ(back.rows[0].name, "Vinyl");
  EXPECT_DOUBLE_EQ(back.rows[0].surchargeRate, 0);
  EXPECT_FALSE(ReadBytes(std::string(current) + ".nvtmp").size()) << "no working file is left";
  EXPECT_TRUE(script.warnings.empty());

  // A damaged forms file is told about and left as it is.
  const Bytes damaged = {2, 2, 3, 0, 9, 0};
  ASSERT_TRUE(WriteBytes(current, damaged));
  LoadCurrentAcctForms(&list);
  // The form from the earlier load is dropped from the list, so a failed load leaves no stale
  // entries.
  EXPECT_EQ(GetNumOfForms(&list), 0);
  // The warnings were empty before this load, so exactly one was given.
  EXPECT_EQ(script.warnings, std::vector<int>{IDS_EST_FORMS_DAMAGED});
  EXPECT_EQ(ReadBytes(current), damaged);
}

TEST_F(Forms, ExportAsFixedColumns) {
  EstFormSheet f = Form("A row name of thirty characters", 1);
  ASSERT_EQ(SaveOneForm("Job A", f, path.c_str(), &list), 1);
  const std::string out = JoinPath(folder, "job.txt");
  ASSERT_TRUE(ExportFormAsText("Job A", path.c_str(), out.c_str(), &list));
  Bytes b = ReadBytes(out);
  std::string text(b.begin(), b.end());
  // The columns are 24, 30 and 12 characters wide, and the markup follows without padding. The row
  // name is cut to 23 characters so that a space still parts it from "Cast".
  const std::string expected = "Form\tJob A\r\n"
                               "RowName" + std::string(17, ' ') + "Description" + std::string(19, ' ') +
                               "UnitCost" + std::string(4, ' ') + "Markup\r\n"
                               "A row name of thirty ch " + std::string("Cast") + std::string(26, ' ') +
                               "2.50    " + std::string(4, ' ') + "20.00\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(IsBlankString(" \t "));
  EXPECT_FALSE(IsBlankString(" a "));
}

}  // namespace
