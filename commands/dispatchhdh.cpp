// The parameter-dialog dispatcher: finds the command's record in the current document's parameter
// block and hands it to the command's dialog.
#include "commands/dispatch.h"
#include "commands/dispatchtables.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/editing/editing.h"
#include <algorithm>
#include <cstring>

namespace {

// A row fills one of two handler columns, fn or fn16, and leaves the other null; CallHDH calls
// whichever is set. A command missing here has no dialog of its own, which DispatchHDHFunction
// reports as 1, so it simply runs.
constexpr HDHRow kRows[] = {
    {CMD_PROGRAMSETUP, nullptr, HDH_ProgramSetup},
    {CMD_SAVEDOC, HDH_SaveDoc, nullptr},
    {CMD_SAVEASDOC, HDH_SaveAsDoc, nullptr},
    {CMD_DUPLICATE, HDH_Duplicate, nullptr},
    {CMD_STEPREPEAT, HDH_StepRepeat, nullptr},
    {CMD_IMAGEPENCIL, HDH_ImagePencil, nullptr},
    {CMD_IMAGELINE, HDH_ImageLine, nullptr},
    {CMD_ROTATE_ANGLE, HDH_Rotate, nullptr},
    {CMD_MOVE, HDH_Move, nullptr},
    {CMD_MIRRORHORIZ, HDH_MirrorHoriz, nullptr},
    {CMD_DRAWARCTEXT, HDH_DrawArcText, nullptr},
    {CMD_DRAWRECT, nullptr, HDH_DrawBox},
    {CMD_DRAWROUNDRECT, HDH_DrawRoundRect, nullptr},
    {CMD_DRAWOVAL, HDH_DrawOval, nullptr},
    {CMD_DRAWCIRCLE, nullptr, HDH_DrawCircle},
    {CMD_REGPOLYGON, nullptr, HDH_RegPolygon},
    {CMD_IRREGPOLY, nullptr, HDH_IrregPoly},
    {CMD_STARBURST, nullptr, HDH_Starburst},
    {CMD_REGMARK, HDH_RegMark, nullptr},
    {CMD_MERGEOBJECTS, HDH_MergeObjects, nullptr},
    {CMD_DIFFERENCE, HDH_Difference, nullptr},
    {CMD_DROPSHADOW, HDH_DropShadow, nullptr},
    {CMD_BLOCKSHADOW, HDH_BlockShadow, nullptr},
    {CMD_CASTSHADOW, HDH_CastShadow, nullptr},
    {CMD_PERSPECTIVESHADOW, HDH_PerspectiveShadow, nullptr},
    {CMD_TRAPPING, HDH_Trapping, nullptr},
    {CMD_STRIPE, HDH_Stripe, nullptr},
    {CMD_RADIENTSTRIPE, HDH_RadientStripe, nullptr},
    {CMD_CIRCULARSTRIPE, HDH_CircularStripe, nullptr},
    {CMD_GRADIENTSTRIPE, HDH_GradientStripe, nullptr},
    {CMD_DIGITIZE, HDH_Digitize, nullptr},
    {CMD_VECTORIZE, HDH_Vectorize, nullptr},
    {CMD_CENTERLINING, HDH_Centerlining, nullptr},
    {CMD_PHOTOCUT, HDH_PhotoCut, nullptr},
    {CMD_CHECKSELECTEDSPELLING, nullptr, HDH_CheckSelectedSpelling},
    {CMD_CHECKDOCUMENTSPELLING, nullptr, HDH_CheckDocumentSpelling},
    {CMD_SETRULERORIGIN, HDH_SetRulerOrigin, nullptr},
    {CMD_LINELABEL, HDH_LineLabel, nullptr},
    {CMD_POLYLINELABEL, HDH_PolylineLabel, nullptr},
    {CMD_HORIZONTALDIMENSION, HDH_HorizontalDimension, nullptr},
    {CMD_VERTICALDIMENSION, HDH_VerticalDimension, nullptr},
    {CMD_OBLIQUEDIMENSION, HDH_ObliqueDimension, nullptr},
    {CMD_CONNECTPATHS, HDH_ConnectPaths, nullptr},
    {CMD_ROUNDCORNER, HDH_RoundCorner, nullptr},
    {CMD_SMOOTHEN, HDH_Smoothen, nullptr},
    {CMD_ALIGNPOINTS, HDH_AlignPoints, nullptr},
    {CMD_SMOOTHPATH, HDH_SmoothPath, nullptr},
    {CMD_APPLYLENGTH, HDH_ApplyLength, nullptr},
    {CMD_APPLYANGLE, HDH_ApplyAngle, nullptr},
    {CMD_JOINPOINTS, HDH_JoinPoints, nullptr},
    {CMD_MAKEARC, HDH_MakeArc, nullptr},
    {CMD_HORIZONTALALIGN, HDH_HorizontalAlign, nullptr},
    {CMD_VERTICALALIGN, HDH_VerticalAlign, nullptr},
    {CMD_CONTOURBLEED, HDH_ContourBleed, nullptr},
    {CMD_SAVEJOBESTHEADER, HDH_SaveJobEstHeader, nullptr},
    {CMD_SAVEJOBESTFOOTER, HDH_SaveJobEstFooter, nullptr},
};

// Not owned: the object must outlive its registration. Null sends the calls to the real handlers.
const DispatchHooks* gHooks = nullptr;

}  // namespace

std::span<const HDHRow> HDHRows() { return kRows; }

// Linear search on the exact id, so a second row with the same id would never be reached. Null
// means no dialog.
const HDHRow* FindHDHRow(short id) {
    auto it = std::find_if(std::begin(kRows), std::end(kRows), [id](const HDHRow& r) { return r.id == id; });
    return it == std::end(kRows) ? nullptr : it;
}

void SetDispatchHooks(const DispatchHooks* hooks) { gHooks = hooks; }

// With fn null, fn16 is called unchecked, so a row must carry one of the two.
int CallHDH(const HDHRow& row, void* record) {
    if (gHooks && gHooks->dialog) return gHooks->dialog(row, record);
    return row.fn ? row.fn(record) : row.fn16(record);
}

// Command handlers from both the loop and the transparent dispatcher pass through here, so one
// hook sees them all. The handler is not tested for null: rows without one must be dealt with
// before this call.
int CallHF(HFHandler handler, FuncStatus* status, void* record) {
    if (gHooks && gHooks->command) return gHooks->command(handler, status, record);
    return handler(status, record);
}

// The merge sub-commands share one record at a fixed place in the block; other ids are looked up,
// and the result stays null when the lookup stores nothing.
void* CommandRecord(unsigned char* block, short id) {
    const HFRow* row = FindHFRow(id);
    if (row && (row->steps & ROW_MERGE_RECORD)) return block + NV_BLOCK_MERGE_OBJECTS;
    void* record = nullptr;
    GetHDHPara(block, id, &record);
    return record;
}

// Records are raw bytes addressed by byte offset, hence memcpy instead of a cast to short. A null
// record is ignored.
void SetRecordWord(void* record, int at, short value) {
    if (record) std::memcpy(static_cast<char*>(record) + at, &value, sizeof value);
}

// A null record reads as 0.
short RecordWord(const void* record, int at) {
    short value = 0;
    if (record) std::memcpy(&value, static_cast<const char*>(record) + at, sizeof value);
    return value;
}

// Turns an id's place in its range into the sub-kind. With kind {4, 1}, the first id of the range
// writes 1 at byte 4 and the next writes 2. Offset 0 means that the row has no sub-kind, so word 0
// can't hold one.
void WriteRowKind(const RowKind& kind, short first, short id, void* record) {
    if (kind.at) SetRecordWord(record, kind.at, short(kind.first + id - first));
}

// The order of the tests matters: a known command without a dialog gets 1 before the document is
// looked at, so it can run with none open.
int DispatchHDHFunction(short id) {
    if (GetFuncIndex(id) < 0) return 0;
    const HDHRow* row = FindHDHRow(id);
    if (!row) return 1;

    LocalEnv* env = CurrentEnv();
    // The engine may ask while no document is current: there is no record to edit.
    if (!env || !env->paramBlock) return 0;

    // Vectorising, centre-lining and photo cut work on the shown bitmap template; without one they
    // are refused silently.
    const HFRow* command = FindHFRow(id);
    // The 0 makes the command loop fall back to the default command.
    if (command && (command->steps & ROW_NEEDS_TEMPLATE) && env->templateShown == 0) return 0;

    // The dialog edits the same record that the command's handler receives later. The sub-kind is
    // written only when the command runs, after the dialog.
    return CallHDH(*row, CommandRecord(env->paramBlock, id));
}
