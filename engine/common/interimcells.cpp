// INTERIM: the shared-record cells and the command table, until the engineer who owns them lands the
// real ones; then delete this file. It defines only these symbols, so that a program that links other
// interim definitions of them does not pull it in.
#include "engine/common/envcells.h"
#include "engine/common/functable.h"

namespace {
GlobalEnv gGlobal{};
LocalEnv* gCurrent = nullptr;
GetCoordInfo gCoord{};
CursArray gCursors{};
}  // namespace

GlobalEnv* gGlobalEnv = &gGlobal;
LocalEnv** _gLocalEnv = &gCurrent;
GetCoordInfo* gGInfo = &gCoord;
CursArray* gCurAry = &gCursors;
FuncInfo funcInfo[330];

short GetFuncIndex(short id) {
    if (id == 0) return -1;
    for (int i = 0; i < 330; ++i)
        if (funcInfo[i].id == id) return static_cast<short>(i);
    return -1;
}
