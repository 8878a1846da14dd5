// The cells through which the program and the engine reach the shared records.
//
// The engine owns the records; the cells are set before anything runs, so none of them is null
// except gPrefs (until the preference memory is set up). _gLocalEnv always points at an
// environment: the current document's, or nullLocalEnv (no window, no parameter block) when none is
// open. Whoever makes another document current points _gLocalEnv at that document's environment.
#pragma once
#include "engine/common/records.h"

extern GlobalEnv* gGlobalEnv;
extern LocalEnv* _gLocalEnv;
extern LocalEnv nullLocalEnv;

// The two ways to reach the current drawing. Code that works on a document (and may change it) takes
// CurrentEnv and does nothing without one; code that only shows what is current (check marks, menu
// state) may read CurrentEnvOrEmpty, which stands for "no document" with the empty placeholder.
// Nothing writes into the placeholder.
//
// The current document's environment, or null while no document is open.
LocalEnv* CurrentEnv();
// The current document's environment, or the empty placeholder (nullLocalEnv) while none is open.
const LocalEnv& CurrentEnvOrEmpty();
extern GetCoordInfo* gGInfo;
extern CursArray* gCurAry;
extern PrefMem* gPrefs;

// The fetchers of start-up: each stores the cell's current value in the caller's pointer. Called
// with the cells themselves they change nothing, so either way of reaching the records works.
void NVGetEnvironment(GlobalEnv** global, LocalEnv** local);
void NVGetGetCoordInfo(GetCoordInfo** info);
void NVGetCursArray(CursArray** cursors);
