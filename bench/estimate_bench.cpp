// Benchmark of the estimate sheet: a sheet of 500 rows of every kind, priced from a price database of
// a few hundred items and measured from fixed drawing figures, recalculated whole (prices looked up
// again, quantities measured again, every row priced and the totals made) as the sheet does after
// loading a form or switching the area source. Aim: 20 ms. Also the totals alone, and the block kept
// in the drawing written and read back. Run it through scripts/bench.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "estimate/estdatabase.h"
#include "estimate/estlookup.h"
#include "estimate/estsheetmodel.h"

namespace {

// 500 rows over the ten kinds of BuildSheet make 50 rows of each.
constexpr int kRows = 500;
constexpr int kRuns = 15;
constexpr double kAimMs = 20.0;

// The steady clock never steps back, so a change of the system time cannot spoil a difference.
double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Times kRuns calls and returns the middle one, t[7] of 15. No warm-up run is dropped; the median
// keeps a slow first run from counting for much.
template <class F>
double Median(F&& run) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    double start = NowMs();
    run();
    t.push_back(NowMs() - start);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Five groups; group 0 to 2 with 20 types of 10 items, the built-in names, lettering thresholds.
void BuildDatabase() {
  // Empties the global database before a new one takes its place; main clears it again at the end.
  ClearEstDataBase();
  pEstDB = new TEstDataBase();
  std::strcpy(pEstDB->areaUnitEnglish, "SQ_FT");
  pEstDB->groupCount = 5;
  pEstDB->groups = static_cast<TEstGroupInfo*>(std::calloc(5, sizeof(TEstGroupInfo)));
  // Fills one group with n types of the given number of items. Without names both are numbered
  // from 0; with names the table must hold at least n of them, and the items are called "1", "2"
  // and so on. calloc leaves at zero whatever is not set here.
  auto types = [](TEstGroupInfo& g, int n, int items, const char* const* names) {
    g.typeCount = n;
    g.types = static_cast<TEstTypeInfo*>(std::calloc(n, sizeof(TEstTypeInfo)));
    for (int t = 0; t < n; ++t) {
      TEstTypeInfo& type = g.types[t];
      if (names) std::snprintf(type.name, sizeof type.name, "%s", names[t]);
      else std::snprintf(type.name, sizeof type.name, "Type %d", t);
      type.itemCount = static_cast<int16_t>(items);
      type.items = static_cast<TEstItemInfo*>(std::calloc(items, sizeof(TEstItemInfo)));
      for (int i = 0; i < items; ++i) {
        TEstItemInfo& it = type.items[i];
        // The third item is "Item 2" in an unnamed group and "3" in a named one. Both formats take
        // exactly one integer.
        std::snprintf(it.name, sizeof it.name, names == nullptr ? "Item %d" : "%d", names ? (i + 1) : i);
        it.unitCost = 1.5 + i, it.markup = 20, it.minimum = 5, it.surchargeRate = 2;
        std::strcpy(it.unit, names ? "IN" : "SQ_FT");
      }
    }
  };
  // 3 groups of 20 types by 10 items make 600 items; the named groups add 5 and 6.
  for (int g = 0; g < 3; ++g) types(pEstDB->groups[g], 20, 10, nullptr);
  static const char* const builtIn[] = {"Cut Length", "Typefaces", "Letters", "Colours", "Coloured Area"};
  types(pEstDB->groups[3], 5, 1, builtIn);
  static const char* const styles[] = {"Helvetica"};
  types(pEstDB->groups[4], 1, 6, styles);
}

void BuildSheet(EstSheetModel& s) {
  s.figures.pageArea = 24 * 48;
  s.figures.cutLength = 1800;
  s.figures.letters = 240;
  s.figures.typefaces = 3;
  s.figures.colouredArea = 800;
  for (int c = 0; c < 12; ++c) {
    EstColorEntry e{};
    e.row = static_cast<int16_t>(c * 40);
    e.color = c * 0x111111;
    std::snprintf(e.name, sizeof e.name, "Colour %d", c);
    e.area = 50 + c;
    s.figures.colours.push_back(e);
  }
  // Row r gets kind kinds[r % 10]. There is no 3 in the list, so the kind equals r % 10 only for
  // the first three.
  const int kinds[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
  // Indexed by kind less 4: 4 gives "Cut Length" and 9 "Coloured Area". The blank holds the place
  // of kind 8, which has a branch of its own below.
  static const char* const builtIn[] = {"Cut Length", "Typefaces", "Letters", "Colours", "", "Coloured Area"};
  for (int r = 0; r < kRows; ++r) {
    tagEstimateRecTyp* row = s.AddNewRow(r);
    row->type = static_cast<int16_t>(kinds[r % 10]);
    if (row->type <= 2) {
      // Both names exist in the database, which has types 0 to 19 and items 0 to 9. Row 12 is of
      // kind 2 and asks for "Type 12", "Item 2".
      std::snprintf(row->name, sizeof row->name, "Type %d", r % 20);
      std::snprintf(row->description, sizeof row->description, "Item %d", r % 10);
    } else if (row->type >= 4 && row->type <= 9 && row->type != 8) {
      std::snprintf(row->name, sizeof row->name, "%s", builtIn[row->type - 4]);
    } else if (row->type == 8) {
      std::strcpy(row->name, "Helvetica");
      // Heights run from 0.5 to 3.5 in half steps: row 17 gives 17 % 7 = 3, so 2.0.
      row->textHeight = 0.5 + (r % 7) * 0.5;
      row->letterCount = 12;
    }
    std::strcpy(row->unit, "SQ_FT");
    row->quantity = 3;
  }
}

}  // namespace

int main() {
  BuildDatabase();
  EstSheetModel sheet;
  BuildSheet(sheet);
  const EstDrawingFigures figures = sheet.figures.Figures();
  // Takes up the results and is printed at the end, so that the compiler cannot drop the timed
  // work as unused.
  double sink = 0;
  const double whole = Median([&] {
    int position = 0;
    // Next() goes on from the list's own current row, so nothing in the body may move it. The
    // position is counted alongside because the measuring needs it. Each row has its prices and
    // quantity renewed before it is priced, and the totals come after all the rows.
    for (tagEstimateRecTyp* r = sheet.rows.GoIth(0); r; r = sheet.rows.Next(), ++position) {
      LookUpEstimateRowPrices(r);
      r->quantity = MeasuredEstimateQuantity(*r, position, figures);
      PriceEstimateRow(r);
    }
    sink += sheet.Totals().total;
  });
  const double totals = Median([&] { sink += sheet.Totals().total; });
  std::vector<unsigned char> block;
  // The last run leaves its block behind for the restore below to read, so this must come first.
  const double store = Median([&] { block = sheet.StoreBlock(); });
  // Each run restores into a new sheet; making it, copying the figures and destroying it are part
  // of the time.
  const double restore = Median([&] {
    EstSheetModel back;
    back.figures = sheet.figures;
    back.RestoreBlock(block.data(), block.size(), nullptr);
    sink += back.Count();
  });
  std::printf("estimate sheet of %d rows (medians of %d runs)\n", kRows, kRuns);
  std::printf("  recalculated whole: %8.3f ms  (aim %.0f ms)%s\n", whole, kAimMs, whole <= kAimMs ? "" : "  OVER THE AIM");
  std::printf("  totals alone:       %8.3f ms\n", totals);
  std::printf("  kept block written: %8.3f ms  (%zu bytes)\n", store, block.size());
  std::printf("  kept block read:    %8.3f ms\n", restore);
  std::printf("  (%g)\n", sink > 0 ? 0.0 : 1.0);
  ClearEstDataBase();
  // Only the whole recalculation decides the exit code; the other times are just printed.
  return whole <= kAimMs ? 0 : 1;
}
