/*
 * Builds price database files field by field and replaces the engine services with scripted
 * answers, so the estimate core runs without the real engine. WriteEstDb walks a FixDb through
 * EstDbStream, which writes the fields in the order the calls are made. The engine callbacks take
 * no context argument and find their answers through EstScript::current. EstTest::SetUp therefore
 * sets that pointer before it installs the callbacks, and TearDown clears the loaded data before
 * it removes both.
 */
#include "estimate/tests/estfixture.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/common/binio.h"
#include "estimate/estdatabase.h"
#include "estimate/estengine.h"
#include "estimate/estlookup.h"
#include "estimate/estmoney.h"
#include "estimate/esttext.h"

// Points at the running test's script, a member of the fixture; it is null between tests.
EstScript* EstScript::current = nullptr;

// A code other than 1 is written in the layout of code 2. WriteEstDb still stores the code it was
// given in the first byte, so a test can make a file with an unknown code and a regular body.
EstDbStream::EstDbStream(const std::string& path, int formatCode)
    : file_(ZRT_FOPEN(path.c_str(), "wb")), code_(formatCode == 1 ? 1 : 2) {}

EstDbStream::~EstDbStream() {
  if (file_) std::fclose(file_);
}

void EstDbStream::Byte(unsigned char b) { IOWriteOneBYTE(file_, IO_CODE_OURS, code_, b); }
// The cast to a signed value keeps the bits, so counts above 32767 reach the file unchanged.
void EstDbStream::Count(uint16_t n) { IOWriteOneSHORT2(file_, IO_CODE_OURS, code_, static_cast<int16_t>(n)); }
void EstDbStream::Number(double d) { IOWriteOneFLOAT8(file_, IO_CODE_OURS, code_, d); }

void EstDbStream::Text(const std::string& s) {
  // "SQ_FT" is written as count 6 and six bytes, and an empty string as count 1 and one zero byte.
  // Strings must stay below 65535 bytes, or the count wraps.
  Count(static_cast<uint16_t>(s.size() + 1));
  IOWriteSTRING(file_, IO_CODE_OURS, code_, s.c_str(), static_cast<long>(s.size() + 1));
}

// Adds no terminating zero, so a test can give a reader text without an end or of a length it does
// not expect.
void EstDbStream::RawText(uint16_t length, char fill) {
  Count(length);
  std::string bytes(length, fill);
  IOWriteSTRING(file_, IO_CODE_OURS, code_, bytes.data(), length);
}

bool WriteEstDb(const std::string& path, const FixDb& db) {
  EstDbStream out(path, db.formatCode);
  if (!out.ok()) return false;
  out.Byte(static_cast<unsigned char>(db.formatCode));
  out.Text(db.leading);
  if (db.password.empty()) {
    out.Text("");
  } else {
    // Scrambling works in place, so it is done on a zeroed copy of the password field's size. The
    // result is written up to its first zero byte.
    char scrambled[EST_PASSWORD_SIZE] = {};
    EstCopyText(scrambled, db.password.c_str(), sizeof scrambled);
    ScrambleEstPassword(scrambled);
    out.Text(scrambled);
  }
  out.Text(db.areaEnglish);
  out.Text(db.areaMetric);
  out.Count(static_cast<uint16_t>(db.groups.size()));
  // Each level writes its name and then the number of its children before the children themselves,
  // so an empty type is just a name and a zero count.
  for (const FixGroup& g : db.groups) {
    out.Text(g.name);
    out.Count(static_cast<uint16_t>(g.types.size()));
    for (const FixType& t : g.types) {
      out.Text(t.name);
      out.Count(static_cast<uint16_t>(t.items.size()));
      for (const FixItem& i : t.items) {
        out.Text(i.name);
        out.Number(i.unitCost);
        out.Number(i.markup);
        out.Number(i.minimum);
        out.Number(i.surchargeRate);
        out.Text(i.unit);
      }
    }
  }
  return true;
}

// A file that cannot be opened gives the same empty result as an empty file. Tests use this to
// check that no working file remains.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  FILE* f = ZRT_FOPEN(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = ZRT_FOPEN(path.c_str(), "wb");
  if (!f) return false;
  // An empty vector makes an empty file and counts as success; fwrite is skipped because data()
  // may then be null.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  return ok;
}

// The numbers of an item are unit cost, markup, minimum and surcharge rate: "Red" costs 2.5 with
// markup 20, minimum 35 and no surcharge. "Empty" and "Bare" hold no items, which covers zero
// counts.
FixDb FullFixDb() {
  FixDb db;
  db.groups = {
      {"Colour areas",
       {{"Vinyl", {{"Red", 2.5, 20, 35, 0, "SQ_FT"}, {"Blue", 3.0, 10, 0, 5, "SQ_FT"}}}, {"Empty", {}}}},
      {"Page area", {{"Board", {{"Aluminium", 1.25, 0, 10, 0, "SQ_FT"}}}}},
      {"Items", {{"Hardware", {{"Bracket", 4.5, 10, 0, 2, "EA"}, {"Post", 12.0, 0, 0, 0, "EA"}}}}},
      {"Built-in",
       {{"Cut length", {{"Weeding", 0.1, 0, 5, 0, "FT"}}},
        {"Typefaces", {{"Setup", 7.5, 0, 0, 0, ""}}},
        {"Letters", {{"Per letter", 0.25, 0, 0, 0, ""}}},
        {"Colours", {{"Per colour", 5.0, 0, 0, 0, ""}}},
        {"Coloured area", {{"Mask", 0.5, 0, 0, 10, "SQ_FT"}}},
        {"Install", {{"Hour", 45.0, 0, 0, 0, "HR"}}}}},
      {"Lettering",
       {{"Helvetica", {{"0.5", 0.10, 0, 0, 0, "IN"}, {"1", 0.20, 0, 0, 0, "IN"}, {"2", 0.35, 0, 0, 0, "IN"}}},
        {"Metric", {{"10", 0.05, 0, 0, 0, "MM"}, {"30", 0.15, 0, 0, 0, "MM"}}},
        {"Bare", {}}}},
  };
  return db;
}

std::string JoinPath(const std::string& a, const std::string& b) { return a + kEstPathSep + b; }

namespace {

// An unknown id returns 0 and leaves buf as it was. Otherwise the result is the length of what is
// in buf after the copy.
int ScriptLoadString(int id, char* buf, int size) {
  auto it = EstScript::current->strings.find(id);
  if (it == EstScript::current->strings.end()) return 0;
  EstCopyText(buf, it->second.c_str(), static_cast<size_t>(size));
  return static_cast<int>(std::strlen(buf));
}
void ScriptWarning(int id) { EstScript::current->warnings.push_back(id); }
int ScriptUnitSystem() { return EstScript::current->unitSystem; }
double ScriptUnitFactor() { return EstScript::current->unitFactor; }
int ScriptUnitType() { return EstScript::current->unitType; }
int ScriptProgramPath(char* buf, int size) {
  const std::string& p = EstScript::current->programPath;
  // The path must fit with its terminating zero, so a buffer of 512 takes at most 511 characters;
  // a longer path leaves buf untouched.
  if (p.empty() || p.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, p.c_str(), p.size() + 1);
  return static_cast<int>(p.size());
}
int ScriptAskPassword(const char* caption, char* typed, int size) {
  EstScript& s = *EstScript::current;
  s.captions.push_back(caption ? caption : "");
  // Checked before the answer is copied in. One nonzero byte in one prompt clears the flag for the
  // rest of the test.
  for (int i = 0; i < size; ++i)
    if (typed[i]) s.typedBufferClean = false;
  // With no answers left, the prompt behaves as if it had been cancelled. A scripted answer is
  // copied to typed even when its ok is false.
  if (s.answers.empty()) return 0;
  EstScript::Answer a = s.answers.front();
  s.answers.erase(s.answers.begin());
  EstCopyText(typed, a.typed.c_str(), static_cast<size_t>(size));
  return a.ok ? 1 : 0;
}

// The counter separates the folders of one run, and the random tag keeps runs at the same time
// apart.
std::atomic<int> folderCounter{0};
const unsigned runTag = std::random_device{}();

}  // namespace

void EstTest::SetUp() {
  EstScript::current = &script;
  gEstEngine = {ScriptLoadString, ScriptWarning, ScriptUnitSystem, ScriptUnitFactor,
                ScriptUnitType,   ScriptProgramPath, ScriptAskPassword};
  script.strings = {{IDS_EST_DATABASE_FILE, "prices.edb"}, {IDS_EST_EMPTY_ROW, "(empty)"}};
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() /
                 ("nvest-" + std::to_string(runTag) + "-" +
                  std::to_string(folderCounter++));
  fs::remove_all(dir);
  fs::create_directories(dir / "ESTIMATE");
  folder = dir.string();
  script.programPath = JoinPath(folder, "norvane.exe");
  // The loaded database, the unit codes, the area factor and the money settings outlive a test, so
  // they are reset here.
  ClearEstDataBase();
  Process_UnitCode(nullptr, UNIT_CODE_FREE);
  areaUnitConvertFactor = 0;
  gEstMoney = DefaultMoneySettings();
}

void EstTest::TearDown() {
  ClearEstDataBase();
  Process_UnitCode(nullptr, UNIT_CODE_FREE);
  gEstEngine = {};
  EstScript::current = nullptr;
  // With an error code, a folder that cannot be removed does not throw out of TearDown.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

std::string EstTest::DbPath() const { return JoinPath(JoinPath(folder, "ESTIMATE"), "prices.edb"); }
