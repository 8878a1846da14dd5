// The command table: lookups, and the parameter-block layout that the running sum of record sizes
// gives, against every place the program and the engine reach by fixed offset.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/common/common.h"

namespace {

const FuncInfo* Table() {
  FuncInfo* table = nullptr;
  NVGetFuncInfo(&table);
  return table;
}

// Record offsets as the start-up computes them: the sum of the sizes of the rows before.
std::map<short, int> RunningOffsets(int* total = nullptr) {
  std::map<short, int> offsets;
  int sum = 0;
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    if (Table()[row].id != 0) offsets[Table()[row].id] = sum;
    sum += Table()[row].recordSize;
  }
  if (total) *total = sum;
  return offsets;
}

int SizeOf(short id) {
  int row = GetFuncIndex(id);
  return row < 0 ? -1 : Table()[row].recordSize;
}

TEST(FuncTable, HasAllRowsAndUniqueIds) {
  const FuncInfo* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table, funcInfo);
  std::set<short> seen;
  int used = 0;
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    if (table[row].id == 0) {
      EXPECT_EQ(table[row].recordSize, 0) << "unused row " << row;
      continue;
    }
    ++used;
    EXPECT_GT(table[row].id, 0) << "row " << row;
    EXPECT_TRUE(seen.insert(table[row].id).second) << "id " << table[row].id << " twice";
    EXPECT_GE(table[row].recordSize, 4) << "id " << table[row].id;
    EXPECT_EQ(GetFuncIndex(table[row].id), row);
  }
  EXPECT_EQ(used, static_cast<int>(seen.size()));
  EXPECT_GT(used, 200);
}

TEST(FuncTable, UnknownIdsAreNegative) {
  for (short id : {0, -1, -700, 1, 5, 701, 2999, 3000, 9999, 20480, 24310})
    EXPECT_LT(GetFuncIndex(id), 0) << id;
}

TEST(FuncTable, BlockFitsAndOffsetsStartAsTheRunningSum) {
  int total = 0;
  std::map<short, int> offsets = RunningOffsets(&total);
  EXPECT_LE(total, NV_PARAM_BLOCK_SIZE);
  for (auto [id, offset] : offsets)
    EXPECT_EQ(Table()[GetFuncIndex(id)].recordOffset, offset) << "id " << id;
}

// Records that the program or the engine reaches at a fixed block offset start exactly there.
TEST(FuncTable, FixedRecordStarts) {
  struct Start { short id; int offset; };
  const Start starts[] = {
      {210, 98},    // page rectangle at 110
      {1515, 934},  // text-size pair at 938
      {1210, 1526}, // combine
      {1310, 2678}, // vectorising settings at 2682
      {1325, 2780}, // scanner set-up
      {1140, 2832}, // panel set-up
      {1780, 3238}, {1710, 3494}, {1590, 3754}, {1300, 4196}, {1720, 4254},  // linked records
      {1650, 4292}, // layer-status words at 4296, 4298
      {220, 4324},  // display switches from 4328
      {2867, 5108}, // apply length
      {2868, 5122}, // apply angle
      {1740, 5478}, {1770, 5484}, {2040, 6926},
  };
  std::map<short, int> offsets = RunningOffsets();
  for (const Start& s : starts) {
    ASSERT_TRUE(offsets.count(s.id)) << s.id;
    EXPECT_EQ(offsets[s.id], s.offset) << "id " << s.id;
  }
}

// Fixed-offset fields lie wholly inside their command's record, after its first four bytes.
TEST(FuncTable, FixedFieldsLieInsideTheirRecords) {
  struct Field { int offset; int width; short id; };
  const Field fields[] = {
      {110, 32, 210},   {938, 16, 1515},  {1530, 2, 1210},  {2682, 20, 1310}, {2784, 2, 1325},
      {2906, 2, 1140},  {2912, 32, 1140}, {2944, 8, 1140},  {2952, 8, 1140},  {3048, 4, 1140},
      {3056, 4, 1140},  {3072, 4, 1140},  {3808, 1, 1590},  {3809, 1, 1590},  {3810, 4, 1590},
      {4296, 2, 1650},  {4298, 2, 1650},  {4328, 2, 220},   {4352, 2, 220},   {4358, 2, 220},
      {4360, 6, 220},   {4370, 2, 220},   {4376, 2, 220},   {5482, 2, 1740},  {5488, 2, 1770},
      {6930, 4, 2040},
  };
  std::map<short, int> offsets = RunningOffsets();
  for (const Field& f : fields) {
    int start = offsets[f.id];
    EXPECT_GE(f.offset, start + 4) << "block " << f.offset;
    EXPECT_LE(f.offset + f.width, start + SizeOf(f.id)) << "block " << f.offset;
  }
}

// Every record whose fields a command describes holds them (the end of its last field).
TEST(FuncTable, DescribedRecordsFitTheirFields) {
  const std::pair<short, int> needs[] = {
      {130, 8},    {140, 38},   {210, 44},   {220, 54},   {310, 156},  {655, 6},    {660, 6},
      {710, 26},   {711, 26},   {712, 26},   {713, 26},   {760, 6},    {767, 6},    {775, 6},
      {776, 6},    {1020, 22},  {1030, 67},  {1040, 22},  {1045, 14},  {1065, 24},  {1080, 32},
      {1140, 364}, {1200, 18},  {1210, 21},  {1220, 60},  {1230, 60},  {1232, 36},  {1234, 60},
      {1280, 52},  {1281, 30},  {1282, 50},  {1283, 58},  {1310, 24},  {1325, 6},   {1515, 20},
      {1580, 6},   {1585, 6},   {1590, 60},  {1600, 5},   {1601, 5},   {1610, 268}, {1650, 8},
      {1730, 8},   {1732, 8},   {1740, 6},   {1770, 6},   {1780, 20},  {1900, 6},   {1905, 6},
      {1910, 6},   {1915, 6},   {2040, 8},   {2610, 68},  {2854, 14},  {2858, 6},   {2860, 16},
      {2864, 6},   {2867, 14},  {2868, 14},  {2869, 14},  {2870, 14},  {2872, 8},   {2873, 8},
      {2910, 6},   {2915, 6},   {2976, 40},
  };
  for (auto [id, bytes] : needs) EXPECT_GE(SizeOf(id), bytes) << "id " << id;
}

// Exactly the commands the transparent dispatcher runs may run inside another command.
TEST(FuncTable, CallableRowsAreTheTransparentCommands) {
  std::set<short> transparent = {205, 220, 900, 920, 930, 940, 950, 960, 970, 980, 1500, 1510, 1515,
                                 1560, 1561, 1562, 1563, 1570, 1600, 1601, 1620, 1625, 1700, 1710,
                                 1720, 1740, 1750, 1760, 1770, 1780, 1790, 1792, 1794, 1796, 1797,
                                 1798, 2200, 2210, 2220, 2926};
  for (short id = 1580; id <= 1585; ++id) transparent.insert(id);
  for (short id = 1630; id <= 1634; ++id) transparent.insert(id);
  for (short id = 1730; id <= 1732; ++id) transparent.insert(id);
  for (short id = 1900; id <= 1905; ++id) transparent.insert(id);
  for (short id = 1910; id <= 1915; ++id) transparent.insert(id);
  for (int row = 0; row < NV_FUNC_ROWS; ++row) {
    const FuncInfo& r = Table()[row];
    if (r.id == 0) continue;
    EXPECT_EQ(r.callable != 0, transparent.count(r.id) == 1) << "id " << r.id;
  }
}

}  // namespace
