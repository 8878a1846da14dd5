// The parameter-dialog dispatcher: finds the command's record in the current document's parameter
// block and hands it to the command's dialog.
#include "commands/dispatch.h"
#include "commands/currentenv.h"
#include "commands/dispatchtables.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/editing/editing.h"
#include <algorithm>

namespace {

constexpr HDHRow kRows[] = {
    {90, nullptr, HDH_ProgramSetup},
    {130, HDH_SaveDoc, nullptr},
    {140, HDH_SaveAsDoc, nullptr},
    {540, HDH_Duplicate, nullptr},
    {550, HDH_StepRepeat, nullptr},
    {655, HDH_ImagePencil, nullptr},
    {660, HDH_ImageLine, nullptr},
    {713, HDH_Rotate, nullptr},
    {715, HDH_Move, nullptr},
    {740, HDH_MirrorHoriz, nullptr},
    {1005, HDH_DrawArcText, nullptr},
    {1020, nullptr, HDH_DrawBox},
    {1030, HDH_DrawRoundRect, nullptr},
    {1040, HDH_DrawOval, nullptr},
    {1045, nullptr, HDH_DrawCircle},
    {1065, nullptr, HDH_RegPolygon},
    {1070, nullptr, HDH_IrregPoly},
    {1080, nullptr, HDH_Starburst},
    {1130, HDH_RegMark, nullptr},
    {1210, HDH_MergeObjects, nullptr},
    {1219, HDH_Difference, nullptr},
    {1220, HDH_DropShadow, nullptr},
    {1230, HDH_BlockShadow, nullptr},
    {1232, HDH_CastShadow, nullptr},
    {1234, HDH_PerspectiveShadow, nullptr},
    {1240, HDH_Trapping, nullptr},
    {1280, HDH_Stripe, nullptr},
    {1281, HDH_RadientStripe, nullptr},
    {1282, HDH_CircularStripe, nullptr},
    {1283, HDH_GradientStripe, nullptr},
    {1300, HDH_Digitize, nullptr},
    {1310, HDH_Vectorize, nullptr},
    {1315, HDH_Centerlining, nullptr},
    {1317, HDH_PhotoCut, nullptr},
    {1600, nullptr, HDH_CheckSelectedSpelling},
    {1601, nullptr, HDH_CheckDocumentSpelling},
    {1780, HDH_SetRulerOrigin, nullptr},
    {2100, HDH_LineLabel, nullptr},
    {2110, HDH_PolylineLabel, nullptr},
    {2150, HDH_HorizontalDimension, nullptr},
    {2160, HDH_VerticalDimension, nullptr},
    {2170, HDH_ObliqueDimension, nullptr},
    {2810, HDH_ConnectPaths, nullptr},
    {2854, HDH_RoundCorner, nullptr},
    {2858, HDH_Smoothen, nullptr},
    {2860, HDH_AlignPoints, nullptr},
    {2864, HDH_SmoothPath, nullptr},
    {2867, HDH_ApplyLength, nullptr},
    {2868, HDH_ApplyAngle, nullptr},
    {2869, HDH_JoinPoints, nullptr},
    {2870, HDH_MakeArc, nullptr},
    {2872, HDH_HorizontalAlign, nullptr},
    {2873, HDH_VerticalAlign, nullptr},
    {2910, HDH_SaveJobEstHeader, nullptr},
    {2915, HDH_SaveJobEstFooter, nullptr},
};

const DispatchHooks* gHooks = nullptr;

}  // namespace

std::span<const HDHRow> HDHRows() { return kRows; }

const HDHRow* FindHDHRow(short id) {
    auto it = std::find_if(std::begin(kRows), std::end(kRows), [id](const HDHRow& r) { return r.id == id; });
    return it == std::end(kRows) ? nullptr : it;
}

void SetDispatchHooks(const DispatchHooks* hooks) { gHooks = hooks; }

int CallHDH(const HDHRow& row, void* record) {
    if (gHooks && gHooks->dialog) return gHooks->dialog(row, record);
    return row.fn ? row.fn(record) : row.fn16(record);
}

int CallHF(HFHandler handler, FuncStatus* status, void* record) {
    if (gHooks && gHooks->command) return gHooks->command(handler, status, record);
    return handler(status, record);
}

int DispatchHDHFunction(short id) {
    if (GetFuncIndex(id) < 0) return 0;
    const HDHRow* row = FindHDHRow(id);
    if (!row) return 1;

    LocalEnv* env = CurrentEnv();
    // The engine may ask while no document is current: there is no record to edit.
    if (!env || !env->paramBlock) return 0;

    // Vectorising, centre-lining and photo cut work on the shown bitmap template; without one they
    // are refused silently.
    if ((id == 1310 || id == 1315 || id == 1317) && env->templateShown == 0) return 0;

    void* record = nullptr;
    if (id == 1210)
        record = env->paramBlock + NV_MERGE_OBJECTS_OFFSET;
    else
        GetHDHPara(env->paramBlock, id, &record);
    return CallHDH(*row, record);
}
