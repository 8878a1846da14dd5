// Test fixtures of the estimate core: price database files built from the file layout, and a
// scripted stand-in for the engine services.
#ifndef NV_ESTIMATE_TESTS_ESTFIXTURE_H
#define NV_ESTIMATE_TESTS_ESTFIXTURE_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct FixItem {
  std::string name;
  double unitCost = 0, markup = 0, minimum = 0, surchargeRate = 0;
  std::string unit;
};
struct FixType {
  std::string name;
  std::vector<FixItem> items;
};
struct FixGroup {
  std::string name;
  std::vector<FixType> types;
};
struct FixDb {
  int formatCode = 2;
  std::string leading = "Norvane price list";
  std::string password;  // as typed; scrambled when written; empty: none
  std::string areaEnglish = "SQ_FT";
  std::string areaMetric = "SQ_M";
  std::vector<FixGroup> groups;
};

// Writes database fields one by one, in the file's byte order.
class EstDbStream {
 public:
  EstDbStream(const std::string& path, int formatCode);
  ~EstDbStream();
  bool ok() const { return file_ != nullptr; }
  void Byte(unsigned char b);
  void Count(uint16_t n);
  void Number(double d);
  // A counted string: its length with the terminating zero, then the bytes.
  void Text(const std::string& s);
  // A length as given, then that many bytes of filler.
  void RawText(uint16_t length, char fill = 'x');

 private:
  FILE* file_;
  int code_;
};

bool WriteEstDb(const std::string& path, const FixDb& db);
std::vector<unsigned char> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Five groups: three priced groups, the built-in prices of every measured row, lettering.
FixDb FullFixDb();

// The engine services as the tests script them. Installs itself into the engine link.
struct EstScript {
  std::map<int, std::string> strings;
  std::vector<int> warnings;
  int unitSystem = 0;
  double unitFactor = 1.0;
  int unitType = 1;
  std::string programPath;
  struct Answer {
    bool ok;
    std::string typed;
  };
  std::vector<Answer> answers;        // taken in order by the password prompt
  std::vector<std::string> captions;  // captions the prompt was shown with
  bool typedBufferClean = true;       // every prompt got a zeroed buffer

  static EstScript* current;
};

// Each test gets a fresh script, a fresh temporary program folder with its ESTIMATE folder, and no
// database loaded.
class EstTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The database path in the estimate folder.
  std::string DbPath() const;
  std::string folder;  // the program folder
  EstScript script;
};

std::string JoinPath(const std::string& a, const std::string& b);

#endif
