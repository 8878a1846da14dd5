// An accepted sheet is kept with its drawing: in the document's memory and in the native file.
#include "estimate/estkeep.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common/records.h"
#include "engine/edit2/formats.h"
#include "estimate/estsheetmodel.h"
#include "estimate/tests/estfixture.h"

namespace {

// Two documents take part: `a` is the one whose sheet is saved, and `b` is the one that opens the
// file. Keeping them apart means a sheet found in `b` must have come through the file.
class KeptSheet : public EstTest {
 protected:
  // The kept sheets are global memory blocks owned by the two environments, so they are freed
  // here. The format document is emptied before the base teardown because it still points at
  // `page`, at a test's database and at one of the environments.
  void TearDown() override {
    for (LocalEnv* e : {&a, &b})
      if (e->estimateSheetHandle) ::GlobalFree(e->estimateSheetHandle);
    NVSetFormatDocument(NVFormatDocument{});
    EstTest::TearDown();
  }
  // The result borrows `db`, `page` and the job info inside `env`, so it is good only while those
  // live. The cast hands the job info over as raw bytes.
  NVFormatDocument Doc(DrawingDatabase* db, LocalEnv* env) {
    NVFormatDocument d;
    d.db = db;
    d.page = page;
    d.jobInfo = reinterpret_cast<unsigned char*>(&env->jobInfo);
    d.sheetOwner = env;
    d.getEstimateSheet = NVGetDocEstimateSheet;
    d.setEstimateSheet = NVSetDocEstimateSheet;
    return d;
  }
  // The writer is given no database, so the format document must be set before the call. A file
  // that cannot be opened gives false, and an opened one is closed whether or not the writing
  // succeeded.
  bool Save(DrawingDatabase& db, LocalEnv* env, const std::string& path) {
    NVSetFormatDocument(Doc(&db, env));
    FILE* f = std::fopen(path.c_str(), "wb+");
    bool ok = f && TWriteNorvaneDrawing(f, 0, 0) == 1;
    if (f) std::fclose(f);
    return ok;
  }
  bool Open(DrawingDatabase& db, LocalEnv* env, const std::string& path) {
    NVSetFormatDocument(Doc(&db, env));
    FILE* f = std::fopen(path.c_str(), "rb");
    bool ok = f && _ReadNorvaneDrawing(f, 0, 0, 0, 0, 0) == 1;
    if (f) std::fclose(f);
    return ok;
  }
  LocalEnv a{}, b{};
  double page[4] = {0, 0, 24, 12};
};

TEST_F(KeptSheet, TheSheetGoesThroughTheDrawingFileAndBack) {
  EstSheetModel sheet;
  tagEstimateRecTyp* row = sheet.AddNewRow(0);
  row->type = EST_ROW_CUSTOM;
  std::strcpy(row->name, "Installation");
  row->quantity = 3;
  row->unitCost = 45;
  PriceEstimateRow(row);
  std::vector<unsigned char> block = sheet.StoreBlock();
  ASSERT_TRUE(KeepEstimateSheet(&a, block.data(), block.size()));

  DrawingDatabase src, dst;
  std::string path = JoinPath(folder, "kept.nv");
  ASSERT_TRUE(Save(src, &a, path));
  ASSERT_TRUE(Open(dst, &b, path));
  std::vector<unsigned char> back;
  ASSERT_TRUE(GetKeptEstimateSheet(&b, &back));
  EXPECT_EQ(back, block);
  EstSheetModel reopened;
  ASSERT_EQ(reopened.RestoreBlock(back.data(), back.size(), nullptr), 1);
  EXPECT_STREQ(reopened.Row(0)->name, "Installation");
  // Quantity 3 at a unit cost of 45 gives 135.
  EXPECT_DOUBLE_EQ(reopened.Row(0)->price, 135);

  // A drawing saved without a sheet takes the sheet away from the document that opens it.
  ASSERT_TRUE(KeepEstimateSheet(&a, nullptr, 0));
  // `b` still holds the sheet from the first opening, so the empty handle below shows that opening
  // this file removed it.
  ASSERT_TRUE(Save(src, &a, path));
  ASSERT_TRUE(Open(dst, &b, path));
  EXPECT_FALSE(GetKeptEstimateSheet(&b, &back));
  EXPECT_EQ(b.estimateSheetHandle, nullptr);
}

}  // namespace
