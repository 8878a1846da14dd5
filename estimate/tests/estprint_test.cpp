// Estimate printing: the page's geometry, and a real print on the system's default printer. The print
// runs when NORVANE_ESTIMATE_PRINT is set (tests/estimate_print.sh sets it, then checks the PDF the
// printer made).
#include "estimate/estprint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/estlink.h"
#include "estimate/tests/estdoc.h"
#include "output/printerdevice.h"

namespace {

TEST(EstimatePage, GeometryFromThePrintersPage) {
  // A letter page at 300 dots per inch.
  EstPageGeometry g = EstimatePageGeometry(2550, 3300);
  EXPECT_EQ(g.printable.left, 25);
  EXPECT_EQ(g.printable.top, 39);
  EXPECT_EQ(g.printable.right, 2525);
  EXPECT_EQ(g.printable.bottom, 3284);
  EXPECT_EQ(g.line, 216);
  EXPECT_EQ(g.body, 62);
  EXPECT_EQ(g.footerUnit, 43);
  EXPECT_EQ(g.footerLine, 3284 - 7 * 43);
  EXPECT_EQ(g.titleBox.right, 25 + static_cast<int>(2500 * 0.79));
  EXPECT_EQ(g.X(0.5), 25 + 1250);
  EXPECT_EQ(EstimateTotalsLines(EST_FORM_ITEM_LIST, 0, 1), 5);
  EXPECT_EQ(EstimateTotalsLines(EST_FORM_ITEM_LIST, 0, 2), 6);
  EXPECT_EQ(EstimateTotalsLines(EST_FORM_COST_PROFIT, 10, 1), 9);
  tagEstimateRecTyp r{};
  r.price = 0.0009;
  EXPECT_FALSE(EstimateRowPriced(r));
  r.price = -0.001;
  EXPECT_TRUE(EstimateRowPriced(r));
}

class EstimatePrint : public esttest::EstDocument {};

TEST_F(EstimatePrint, PrintsTheItemListOnTheDefaultPrinter) {
  if (!std::getenv("NORVANE_ESTIMATE_PRINT")) GTEST_SKIP() << "printed by tests/estimate_print.sh";
  NVLinkEstimateEngine();
  std::strcpy(env.jobInfo.number, "J-4711");
  std::strcpy(env.jobInfo.text101, "Harbour Signs");
  std::strcpy(env.jobInfo.notes, "Two panels, blue on white.");
  EstSheetModel sheet;
  // Enough rows for a second page; an unpriced row is left out.
  for (int i = 0; i < 40; ++i) {
    tagEstimateRecTyp* r = sheet.AddNewRow(i);
    r->type = EST_ROW_CUSTOM;
    std::snprintf(r->name, sizeof r->name, "Row %d", i + 1);
    std::strcpy(r->description, i == 39 ? "Installation" : "Letters");
    r->quantity = i == 5 ? 0 : 1;
    r->unitCost = 10;
    PriceEstimateRow(r);
  }
  EstPrintJob print;
  print.title = "ESTIMATE";
  print.footer = "Thank you for your business.";
  HDC dc = nullptr;
  GetPrinterDC(&dc);
  ASSERT_NE(dc, nullptr) << "no default printer";
  EXPECT_TRUE(PrintEstimateOnDC(dc, sheet, env.jobInfo, print, nullptr, nullptr));
  ::DeleteDC(dc);
}

}  // namespace
