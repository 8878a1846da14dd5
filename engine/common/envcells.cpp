#include "engine/common/envcells.h"

namespace {
GlobalEnv sGlobalEnv;
GetCoordInfo sCoordInfo;
CursArray sCursors;
}  // namespace

LocalEnv nullLocalEnv;

GlobalEnv* gGlobalEnv = &sGlobalEnv;
LocalEnv* _gLocalEnv = &nullLocalEnv;
GetCoordInfo* gGInfo = &sCoordInfo;
CursArray* gCurAry = &sCursors;
PrefMem* gPrefs = nullptr;

void NVGetEnvironment(GlobalEnv** global, LocalEnv** local) {
  if (global) *global = gGlobalEnv;
  if (local) *local = _gLocalEnv;
}

void NVGetGetCoordInfo(GetCoordInfo** info) {
  if (info) *info = gGInfo;
}

void NVGetCursArray(CursArray** cursors) {
  if (cursors) *cursors = gCurAry;
}
