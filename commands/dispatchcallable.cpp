// The transparent-command dispatcher: runs a command that the user chose while another command waits
// for input, and gives the waiting command its point-input state back afterwards.
#include "commands/dispatch.h"
#include "commands/dispatchtables.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include <algorithm>

namespace {

// After a text-style command: the edited style becomes the style for new text when nothing is selected.
void StyleToNewWhenNothingSelected(LocalEnv* env) {
    if (env->selectionCount == 0) TextStyleCurToNew(env);
}
void AfterFont(LocalEnv* env) {
    UpdateFontCheckMark();
    StyleToNewWhenNothingSelected(env);
}
void AfterSize(LocalEnv* env) {
    UpdateFontSizeCheckMark();
    StyleToNewWhenNothingSelected(env);
}
void AfterJustify(LocalEnv* env) {
    UpdateJustifyCheckMark();
    StyleToNewWhenNothingSelected(env);
}
void AfterDrawingUnit(LocalEnv*) { UpdateDrawingUnitCheckMark(); }
void AfterFontUnit(LocalEnv*) { UpdateFontUnitCheckMark(); }

constexpr CallableRow kRows[] = {
    {CMD_PRINTSETUP, CMD_PRINTSETUP, HF_PrintSetup, false},
    {CMD_PREFERENCE, CMD_PREFERENCE, HF_Preference, false},
    {CMD_PAN, CMD_PAN, HF_Pan, false},
    {CMD_REDRAW, CMD_REDRAW, HF_Redraw, false},
    {CMD_ZOOMALL, CMD_ZOOMALL, HF_ZoomAll, false},
    {CMD_ZOOMIN, CMD_ZOOMIN, HF_ZoomIn, false},
    {CMD_ZOOMOUT, CMD_ZOOMOUT, HF_ZoomOut, false},
    {CMD_ZOOM, CMD_ZOOM, HF_Zoom, false},
    {CMD_ZOOMACTUAL, CMD_ZOOMACTUAL, HF_ZoomActual, false},
    {CMD_PREVSCREEN, CMD_PREVSCREEN, HF_PrevScreen, false},
    {CMD_CHANGEFONT, CMD_CHANGEFONT, HF_ChangeFont, false, {}, AfterFont},
    {CMD_CHANGESIZE, CMD_CHANGESIZE, HF_ChangeSize, false, {}, AfterSize},
    {CMD_MODIFYSIZE, CMD_MODIFYSIZE, HF_ModifySize, false, {}, AfterSize},
    {CMD_CHANGELEFTJUSTIFY, CMD_CHANGELEFTJUSTIFY, HF_ChangeLeftJustify, false, {}, AfterJustify},
    {CMD_CHANGECENTERJUSTIFY, CMD_CHANGECENTERJUSTIFY, HF_ChangeCenterJustify, false, {}, AfterJustify},
    {CMD_CHANGERIGHTJUSTIFY, CMD_CHANGERIGHTJUSTIFY, HF_ChangeRightJustify, false, {}, AfterJustify},
    {CMD_CHANGEFULLJUSTIFY, CMD_CHANGEFULLJUSTIFY, HF_ChangeFullJustify, false, {}, AfterJustify},
    {CMD_CHANGEVERTALIGN, CMD_CHANGEVERTALIGN, HF_ChangeVertAlign, false},
    {CMD_KERNTEXT_NONE, CMD_KERNTEXT_EVEN, HF_KernText, true, {4, 0}},
    {CMD_CHECKSELECTEDSPELLING, CMD_CHECKSELECTEDSPELLING, HF_CheckSelectedSpelling, true},
    {CMD_CHECKDOCUMENTSPELLING, CMD_CHECKDOCUMENTSPELLING, HF_CheckDocumentSpelling, true},
    {CMD_COPYSTYLE, CMD_COPYSTYLE, HF_CopyStyle, true},
    {CMD_APPLYSTYLE, CMD_APPLYSTYLE, HF_ApplyStyle, true},
    {CMD_UPPERCASE, CMD_UPPERCASE, HF_UpperCase, true},
    {CMD_LOWERCASE, CMD_LOWERCASE, HF_LowerCase, true},
    {CMD_TITLECASE, CMD_TITLECASE, HF_TitleCase, true},
    {CMD_SENTENCECASE, CMD_SENTENCECASE, HF_SentenceCase, true},
    {CMD_SWITCHCASE, CMD_SWITCHCASE, HF_SwitchCase, true},
    {CMD_TOGGLERULER, CMD_TOGGLERULER, HF_ToggleRuler, false},
    {CMD_TOGGLEGRID, CMD_TOGGLEGRID, HF_ToggleGrid, false},
    {CMD_TOGGLESNAP, CMD_TOGGLESNAP, HF_ToggleSnap, false},
    {CMD_TOGGLETEMPLATE, CMD_TOGGLETEMPLATE_HIDE, HF_ToggleTemplate, false, {6, 0}},
    {CMD_DOSHOWPREVIEW, CMD_DOSHOWPREVIEW, HF_DoShowPreview, false},
    {CMD_DOSHOWCOLOR, CMD_DOSHOWCOLOR, HF_DoShowColor, false},
    {CMD_DOSHOWFILLS, CMD_DOSHOWFILLS, HF_DoShowFills, false},
    {CMD_DOSHOWDIRECTION, CMD_DOSHOWDIRECTION, HF_DoShowDirection, false},
    {CMD_SETRULERORIGIN, CMD_SETRULERORIGIN, HF_SetRulerOrigin, false},
    {CMD_TOGGLEREADOUT, CMD_TOGGLEREADOUT, HF_ToggleReadout, false},
    {CMD_TOGGLEEDITTOOL, CMD_TOGGLEEDITTOOL, HF_ToggleEditTool, false},
    {CMD_TOGGLEINFOBOX, CMD_TOGGLEINFOBOX, HF_ToggleInfoBox, false},
    {CMD_TOGGLECOLORBAR, CMD_TOGGLECOLORBAR, HF_ToggleColorBar, false},
    {CMD_TOGGLECOLORCOMMAND, CMD_TOGGLECOLORCOMMAND, HF_ToggleColorCommand, false},
    {CMD_TOGGLEVIEWTOOL, CMD_TOGGLEVIEWTOOL, HF_ToggleViewTool, false},
    {CMD_SETDRAWINGUNIT_INCHES, CMD_SETDRAWINGUNIT_FRACTIONS, HF_SetDrawingUnit, false,
      {4, 1}, AfterDrawingUnit},
    {CMD_SETFONTUNIT_POINTS, CMD_SETFONTUNIT_PICAS, HF_SetFontUnit, false, {4, 1}, AfterFontUnit},
    {CMD_HELPHELP, CMD_HELPHELP, HF_HelpHelp, true},
    {CMD_NORVAHELP, CMD_NORVAHELP, HF_NorvaHelp, true},
    {CMD_CMDHELP, CMD_CMDHELP, HF_CmdHelp, true},
    {CMD_TOGGLENEWTEXT, CMD_TOGGLENEWTEXT, HF_ToggleNewText, true},
};

// Runs the row; true when the row is done at once (no check-mark step).
bool RunRow(short id, const CallableRow& row, FuncStatus* status, int* result) {
    LocalEnv* env = CurrentEnv();
    // The transparent commands work on the current document; without one there is nothing to run on.
    if (!env || !env->paramBlock) {
        status->status = -2;
        *result = 1;
        return true;
    }
    void* record = CommandRecord(env->paramBlock, id);
    WriteRowKind(row.kind, row.first, id, record);
    *result = CallHF(row.fn, status, record);
    if (row.after) row.after(env);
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
