/*
 * Keeps the engine's shared records as static objects and hands out pointers to them. _gLocalEnv
 * starts at nullLocalEnv, a placeholder that CurrentEnv reports as null but CurrentEnvOrEmpty
 * returns as a readable record.
 */
#include "engine/common/envcells.h"
#include "engine/common/calltrace.h"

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

LocalEnv* CurrentEnv() { return _gLocalEnv && _gLocalEnv != &nullLocalEnv ? _gLocalEnv : nullptr; }

const LocalEnv& CurrentEnvOrEmpty() { return _gLocalEnv ? *_gLocalEnv : nullLocalEnv; }

void NVGetEnvironment(GlobalEnv** global, LocalEnv** local) {
  NVTraceCall("NVGetEnvironment");
  if (global) *global = gGlobalEnv;
  // The placeholder's address is passed on as it stands, so a non-null result here does not prove
  // that a document is current.
  if (local) *local = _gLocalEnv;
}

void NVGetGetCoordInfo(GetCoordInfo** info) {
  NVTraceCall("NVGetGetCoordInfo");
  if (info) *info = gGInfo;
}

void NVGetCursArray(CursArray** cursors) {
  NVTraceCall("NVGetCursArray");
  if (cursors) *cursors = gCurAry;
}
