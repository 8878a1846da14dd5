// Record offsets in the parameter block: computed at start-up and looked up per command.
#include <gtest/gtest.h>

#include <vector>

#include "commands/hdhoffset.h"

namespace {

// Clears every written offset, so that a start-up that wrote nothing would show.
void ClearOffsets() {
  for (int row = 0; row < NV_FUNC_ROWS; ++row) funcInfo[row].recordOffset = 0;
}

TEST(HDHOffset, StartUpWritesTheRunningSum) {
  ClearOffsets();
  int total = StuffHDHOffset();
  EXPECT_LE(total, NV_PARAM_BLOCK_SIZE);
  int sum = 0;
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    EXPECT_EQ(funcInfo[row].recordOffset, sum) << "row " << row;
    sum += funcInfo[row].recordSize;
  }
  EXPECT_EQ(total, sum);
  EXPECT_EQ(GetHDHParaOffset(CMD_PANELSETUP), 2832);
  EXPECT_EQ(GetHDHParaOffset(CMD_MERGEOBJECTS), 1526);
  EXPECT_EQ(GetHDHParaOffset(CMD_APPLYLENGTH), 5108);
  EXPECT_EQ(GetHDHParaOffset(CMD_APPLYANGLE), 5122);
}

TEST(HDHOffset, RecordLookup) {
  StuffHDHOffset();
  std::vector<unsigned char> block(NV_PARAM_BLOCK_SIZE);
  void* record = &block;
  GetHDHPara(block.data(), CMD_SCANSETUP, &record);
  EXPECT_EQ(record, block.data() + 2780);
  GetHDHPara(block.data(), 10, &record);
  EXPECT_EQ(record, block.data());  // the first row's record starts the block

  // Unknown ids and a missing block give no record.
  for (short id : {0, 2999, 3000, -3}) {
    record = &block;
    GetHDHPara(block.data(), id, &record);
    EXPECT_EQ(record, nullptr) << id;
    EXPECT_EQ(GetHDHParaOffset(id), -1) << id;
  }
  record = &block;
  GetHDHPara(nullptr, CMD_PANELSETUP, &record);
  EXPECT_EQ(record, nullptr);
}

TEST(HDHOffset, CurrentDocumentsBlock) {
  StuffHDHOffset();
  EXPECT_EQ(GetCurrentHDHPara(CMD_PANELSETUP), nullptr);  // no document: nullLocalEnv has no block

  std::vector<unsigned char> block(NV_PARAM_BLOCK_SIZE);
  LocalEnv document{};
  document.paramBlock = block.data();
  LocalEnv* saved = _gLocalEnv;
  _gLocalEnv = &document;
  EXPECT_EQ(GetCurrentHDHPara(CMD_PANELSETUP), block.data() + 2832);
  EXPECT_EQ(GetCurrentHDHPara(2999), nullptr);
  _gLocalEnv = saved;
}

}  // namespace
