// The sheet's text export, compared whole, and where it is written.
#include "estimate/estexport.h"

#include <cstring>
#include <string>

#include "engine/common/records.h"
#include "estimate/tests/estfixture.h"

namespace {

// Fills a job and a two-row sheet whose numbers can be followed by hand into the expected text.
// Each row is priced after its fields are set, because PriceEstimateRow works from them.
class Export : public EstTest {
 protected:
  void SetUp() override {
    EstTest::SetUp();
    const std::pair<int, const char*> labels[] = {
        {22091, "Job No.:"}, {22065, "Customer:"}, {22093, "Address:"}, {22066, "Contact:"}, {22067, "Job:"},
        {22068, "Salesperson:"}, {22069, "Order Date:"}, {22070, "P.O. No.:"}, {22071, "Due Date:"},
        {22072, "Notes:"}, {22080, "Subtotal:"}, {22120, "Quantity"}, {22102, "All Signs:"},
        {22094, "Discount"}, {22078, "Surcharge"}, {22079, "Total:"}, {22202, "Description"},
        {22204, "Unit Cost"}, {22206, "Price"}};
    // The scripted string loader looks labels up by id, and an id missing from the map loads as
    // nothing.
    for (auto& l : labels) script.strings[l.first] = l.second;
    std::strcpy(job.number, "J-42");
    std::strcpy(job.text101, "Harbour Signs");
    std::strcpy(job.text102, "1 Quay Street");
    std::strcpy(job.text103, "Portsmouth");
    std::strcpy(job.text104, "NH");
    std::strcpy(job.text105, "03801");
    std::strcpy(job.notes, "Two panels, blue on white.");
    tagEstimateRecTyp* r = sheet.AddNewRow(0);
    r->type = EST_ROW_ITEM;
    std::strcpy(r->name, "Hardware");
    std::strcpy(r->description, "Bracket");
    r->quantity = 4;
    r->unitCost = 4.5;
    PriceEstimateRow(r);
    r = sheet.AddNewRow(1);
    r->type = EST_ROW_ITEM;
    std::strcpy(r->name, "Delivery and fitting");
    std::strcpy(r->description, "Van to site, two fitters");
    r->quantity = 1;
    r->unitCost = 25;
    r->surchargeRate = 10;
    PriceEstimateRow(r);
    // A fractional count shows where it is cut: the text prints 2 signs, while the total uses 2.5.
    sheet.signCount = 2.5;
    sheet.discount = 10;
    sheet.applySurcharge = 1;
    sheet.jobSurchargeRate = 7.5;
  }
  // Zeroed, so the fields SetUp leaves alone print as a label with nothing after it, as "Contact:"
  // does.
  tagJobInfo job{};
  EstSheetModel sheet;
};

TEST_F(Export, TheTextHoldsTheJobTheTotalsAndTheRows) {
  const std::string sp7(7, ' ');
  // The rows come to 4 x 4.50 = 18.00 and 25.00, so the subtotal is 43.00; times 2.5 signs it is
  // 107.50, and less 10 percent 96.75. The surcharge agrees with the second row's 10 percent of
  // 25, times 2.5, less 10 percent: 5.625, printed as 5.62. The total is 96.75 + 5.625 = 102.375,
  // printed as 102.38, so it is summed before rounding. In the rows the quantity is padded to 11
  // characters, name and description to 40, and the unit cost to 16.
  const std::string expected =
      "Job No.:\t\tJ-42\n"
      "Customer:\tHarbour Signs\n"
      "Address:\n" +
      sp7 + "\t1 Quay Street\n" +
      sp7 + "\tPortsmouth\t NH 03801\n" +
      sp7 + "\t\n"
      "Contact:\t\n"
      "Job:\t\n"
      "Salesperson:\t\t\n"
      "Order Date:\t\t\n"
      "P.O. No.:\t\t\t\n"
      "Due Date:\t\n"
      "Notes:\n\nTwo panels, blue on white.\n\n\n"
      "Subtotal:\t\t\t43.00     \n"
      "Quantity\t\t\t2\n"
      "All Signs:\t\t\t\t107.50    \n"
      "Discount\t96.75     \n"
      "Surcharge\t\t7.50%     \t\t5.62      \n"
      "Total:\t\t\t\t102.38    \n"
      "Quantity   Description" + std::string(29, ' ') + "Unit Cost" + std::string(8, ' ') + "Price\n"
      "4.00       Hardware,Bracket" + std::string(24, ' ') + "4.50" + std::string(12, ' ') + "18.00     \n"
      // Longer than its 40 columns: the next field follows at once.
      "1.00       Delivery and fitting,Van to site, two fitters25.00" + std::string(11, ' ') + "25.00     \n";
  const std::string fixedExpected = expected;
  std::string text = EstExportText(job, sheet);
  EXPECT_EQ(text, fixedExpected);
}

TEST_F(Export, ThePathGetsItsExtensionAndIsWrittenThroughAWorkingFile) {
  struct Case {
    const char* chosen;
    const char* path;
  } cases[] = {
      {"C:\\jobs\\harbour", "C:\\jobs\\harbour.txt"},
      {"C:\\jobs\\harbour.", "C:\\jobs\\harbour.txt"},
      {"C:\\jobs.2024\\harbour", "C:\\jobs.2024\\harbour.txt"},
      {"C:\\jobs\\harbour.csv", "C:\\jobs\\harbour.csv"},
  };
  // An extension is added just where the last part of the path has none. A trailing dot is not
  // doubled, a dot in a folder name does not count, and ".csv" stays.
  for (const Case& c : cases) EXPECT_EQ(EstExportPath(c.chosen), c.path) << c.chosen;

  const std::string path = JoinPath(folder, "estimate.txt");
  // An older file is put in place first, so the export has to replace it; finding the first label
  // at position 0 shows that the old bytes are gone.
  ASSERT_TRUE(WriteBytes(path, {'o', 'l', 'd'}));
  ASSERT_EQ(ExportJobInfo(path.c_str(), job, sheet), 1);
  std::vector<unsigned char> bytes = ReadBytes(path);
  std::string written(bytes.begin(), bytes.end());
  // The text in memory ends its lines with a bare newline, while the file holds carriage return
  // and newline.
  EXPECT_EQ(written.find("Job No.:\t\tJ-42\r\n"), 0u);
  EXPECT_FALSE(ReadBytes(path + ".nvtmp").size()) << "no working file is left";

  // A folder that does not exist: nothing is written and the result says so.
  EXPECT_EQ(ExportJobInfo(JoinPath(JoinPath(folder, "missing"), "x.txt").c_str(), job, sheet), 0);
}

}  // namespace
