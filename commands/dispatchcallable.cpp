// The transparent-command dispatcher: runs a command that the user chose while another command waits
// for input, and gives the waiting command its point-input state back afterwards.
#include "commands/dispatch.h"
#include "commands/currentenv.h"
#include "commands/dispatchtables.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr CallableRow kRows[] = {
    {205, 205, HF_PrintSetup, false},
    {220, 220, HF_Preference, false},
    {900, 900, HF_Pan, false},
    {920, 920, HF_Redraw, false},
    {930, 930, HF_ZoomAll, false},
    {940, 940, HF_ZoomIn, false},
    {950, 950, HF_ZoomOut, false},
    {960, 960, HF_Zoom, false},
    {970, 970, HF_ZoomActual, false},
    {980, 980, HF_PrevScreen, false},
    {1500, 1500, HF_ChangeFont, false},
    {1510, 1510, HF_ChangeSize, false},
    {1515, 1515, HF_ModifySize, false},
    {1560, 1560, HF_ChangeLeftJustify, false},
    {1561, 1561, HF_ChangeCenterJustify, false},
    {1562, 1562, HF_ChangeRightJustify, false},
    {1563, 1563, HF_ChangeFullJustify, false},
    {1570, 1570, HF_ChangeVertAlign, false},
    {1580, 1585, HF_KernText, true},
    {1600, 1600, HF_CheckSelectedSpelling, true},
    {1601, 1601, HF_CheckDocumentSpelling, true},
    {1620, 1620, HF_CopyStyle, true},
    {1625, 1625, HF_ApplyStyle, true},
    {1630, 1630, HF_UpperCase, true},
    {1631, 1631, HF_LowerCase, true},
    {1632, 1632, HF_TitleCase, true},
    {1633, 1633, HF_SentenceCase, true},
    {1634, 1634, HF_SwitchCase, true},
    {1700, 1700, HF_ToggleRuler, false},
    {1710, 1710, HF_ToggleGrid, false},
    {1720, 1720, HF_ToggleSnap, false},
    {1730, 1732, HF_ToggleTemplate, false},
    {1740, 1740, HF_DoShowPreview, false},
    {1750, 1750, HF_DoShowColor, false},
    {1760, 1760, HF_DoShowFills, false},
    {1770, 1770, HF_DoShowDirection, false},
    {1780, 1780, HF_SetRulerOrigin, false},
    {1790, 1790, HF_ToggleReadout, false},
    {1792, 1792, HF_ToggleEditTool, false},
    {1794, 1794, HF_ToggleInfoBox, false},
    {1796, 1796, HF_ToggleColorBar, false},
    {1797, 1797, HF_ToggleColorCommand, false},
    {1798, 1798, HF_ToggleViewTool, false},
    {1900, 1905, HF_SetDrawingUnit, false},
    {1910, 1915, HF_SetFontUnit, false},
    {2200, 2200, HF_HelpHelp, true},
    {2210, 2210, HF_NorvaHelp, true},
    {2220, 2220, HF_CmdHelp, true},
    {2926, 2926, HF_ToggleNewText, true},
};

void SetRecordWord(void* record, int offset, short value) {
    if (record) std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}

// After a text-style command: the edited style becomes the style for new text when nothing is selected.
void StyleToNewWhenNothingSelected(LocalEnv* env) {
    if (env->selectionCount == 0) TextStyleCurToNew(env);
}

// Runs the row; true when the row is done at once (no check-mark step).
bool RunRow(short id, const CallableRow& row, FuncStatus* status, int* result) {
    LocalEnv* env = CurrentEnv();
    // The transparent commands work on the current document; without one there is nothing to run on.
    if (!env || !env->paramBlock) {
        status->status = -2;
        *result = 1;
        return true;
    }
    void* record = nullptr;
    GetHDHPara(env->paramBlock, id, &record);

    if (id >= 1580 && id <= 1585) SetRecordWord(record, 4, short(id - 1580));
    else if (id >= 1730 && id <= 1732) SetRecordWord(record, 6, short(id - 1730));
    else if (id >= 1900 && id <= 1905) SetRecordWord(record, 4, short(id - 1899));
    else if (id >= 1910 && id <= 1915) SetRecordWord(record, 4, short(id - 1909));

    *result = CallHF(row.fn, status, record);

    switch (id) {
    case 1500:
        UpdateFontCheckMark();
        StyleToNewWhenNothingSelected(env);
        break;
    case 1510: case 1515:
        UpdateFontSizeCheckMark();
        StyleToNewWhenNothingSelected(env);
        break;
    case 1560: case 1561: case 1562: case 1563:
        UpdateJustifyCheckMark();
        StyleToNewWhenNothingSelected(env);
        break;
    case 1900: case 1901: case 1902: case 1903: case 1904: case 1905:
        UpdateDrawingUnitCheckMark();
        break;
    case 1910: case 1911: case 1912: case 1913: case 1914: case 1915:
        UpdateFontUnitCheckMark();
        break;
    default:
        break;
    }
    return row.early;
}

}  // namespace

std::span<const CallableRow> CallableRows() { return kRows; }

const CallableRow* FindCallableRow(short id) {
    auto it = std::find_if(std::begin(kRows), std::end(kRows),
                           [id](const CallableRow& r) { return r.first <= id && id <= r.last; });
    return it == std::end(kRows) ? nullptr : it;
}

int DispatchCallable(short id, FuncStatus* status) {
    GetCoordInfo* info = gGInfo;
    // The waiting command's live input state (its rubber band, shift and option callbacks and their
    // data) goes onto the engine's five-level stack. Deeper nesting keeps it in this frame instead, so
    // that the command waiting at the fifth level does not go on with callbacks whose owner is gone.
    bool pushed = false;
    GetCoordLive deepSave = info->live;
    if (info->saveDepth < GC_SAVED_STATES) {
        info->saved[info->saveDepth] = info->live;
        info->saveDepth++;
        pushed = true;
    }

    int result = 1;
    bool early = false;
    if (GetFuncIndex(id) < 0) {
        status->status = -2;
        early = true;
    } else if (const CallableRow* row = FindCallableRow(id)) {
        early = RunRow(id, *row, status, &result);
    } else {
        status->status = -2;   // no transparent handler: nothing runs, the waiting command goes on
    }
    if (!early) {
        UpdateLayoutCheckMark();
        DoTextMenuStatus(3);
    }

    if (pushed) {
        info->saveDepth--;
        info->live = info->saved[info->saveDepth];
    } else {
        info->live = deepSave;
    }
    return result;
}
