// The shared-record cells: set before anything runs, and the fetchers hand out the same records.
#include <gtest/gtest.h>

#include "engine/common/common.h"

TEST(EnvCells, EveryCellPointsAtARecordFromTheStart) {
  EXPECT_NE(gGlobalEnv, nullptr);
  EXPECT_NE(gGInfo, nullptr);
  EXPECT_NE(gCurAry, nullptr);
  ASSERT_EQ(_gLocalEnv, &nullLocalEnv);
  // No document: the command loop stops on the zero window handle, and there is no block.
  EXPECT_EQ(nullLocalEnv.docWindow, nullptr);
  EXPECT_EQ(nullLocalEnv.paramBlock, nullptr);
}

TEST(EnvCells, FetchersHandOutTheCells) {
  GlobalEnv* global = nullptr;
  LocalEnv* local = nullptr;
  GetCoordInfo* info = nullptr;
  CursArray* cursors = nullptr;
  LocalEnv document{};
  LocalEnv* saved = _gLocalEnv;
  _gLocalEnv = &document;
  NVGetEnvironment(&global, &local);
  NVGetGetCoordInfo(&info);
  NVGetCursArray(&cursors);
  _gLocalEnv = saved;
  EXPECT_EQ(global, gGlobalEnv);
  EXPECT_EQ(local, &document);
  EXPECT_EQ(info, gGInfo);
  EXPECT_EQ(cursors, gCurAry);
  // Called with the cells themselves, as start-up does, nothing changes.
  NVGetEnvironment(&gGlobalEnv, &_gLocalEnv);
  EXPECT_EQ(global, gGlobalEnv);
  EXPECT_EQ(_gLocalEnv, saved);
}
