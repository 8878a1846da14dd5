// The command dispatcher: runs each command of the command loop with its status and parameter record,
// with the dispatcher's own steps around some of the calls (cursor, default command, kept colour layer,
// sub-kinds written into the record, refusals), and carries out new, open and the document switch.
#include "commands/dispatch.h"
#include "commands/dispatchtables.h"
#include "commands/docservices.h"
#include "commands/menustatus.h"
#include "palettes/toolpalette.h"
#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/editing/editing.h"
#include "images/paintmode.h"
#include <algorithm>
#include <cstring>

namespace {

// Every command the loop runs, by identifier range. The columns (dispatchtables.h) say which cursor
// comes before the handler, which sub-kind goes into the record, which record the handler gets and
// whether the colour layer is kept or the command refused; DispatchHFFunction does the rest.
constexpr HFRow kRows[] = {
    {CMD_PROGRAMSETUP, CMD_PROGRAMSETUP, HF_ProgramSetup},
    {CMD_NEWDOC, CMD_NEWDOC, nullptr},
    {CMD_OPENDOC, CMD_OPENDOC, nullptr},
    {CMD_CLOSEDOC, CMD_CLOSEDOC, HF_CloseDoc},
    {CMD_SAVEDOC, CMD_SAVEDOC, HF_SaveDoc},
    {CMD_SAVEASDOC, CMD_SAVEASDOC, HF_SaveAsDoc},
    {CMD_REVERTDOC, CMD_REVERTDOC, HF_RevertDoc},
    {CMD_MERGEDOC, CMD_MERGEDOC, HF_MergeDoc},
    {CMD_SWITCHDOC, CMD_SWITCHDOC, nullptr},
    {CMD_OPENTEMPLATE, CMD_OPENTEMPLATE, HF_OpenTemplate},
    {CMD_SAVETEMPLATEAS, CMD_SAVETEMPLATEAS, HF_SaveTemplateAs},
    {CMD_SETPAGESIZE, CMD_SETPAGESIZE, HF_SetPageSize},
    {CMD_PRINT, CMD_PRINT, HF_Print},
    {CMD_DRAWPRINTREGMARK, CMD_DRAWPRINTREGMARK, HF_DrawPrintRegMark},
    {CMD_UNDO, CMD_UNDO, HF_Undo},
    {CMD_REDO, CMD_REDO, HF_Redo},
    {CMD_CUTTOCLIPBOARD, CMD_CUTTOCLIPBOARD, HF_CutToClipboard},
    {CMD_COPYTOCLIPBOARD, CMD_COPYTOCLIPBOARD, HF_CopyToClipboard},
    {CMD_PASTEFROMCLIPBOARD, CMD_PASTEFROMCLIPBOARD, HF_PasteFromClipboard},
    {CMD_CLEAR, CMD_CLEAR, HF_Clear},
    {CMD_DUPLICATE, CMD_DUPLICATE, HF_Duplicate},
    {CMD_STEPREPEAT, CMD_STEPREPEAT, HF_StepRepeat},
    {CMD_SELECTALL, CMD_SELECTALL, HF_SelectAll},
    {CMD_MOVETEMPLATE, CMD_MOVETEMPLATE, HF_MoveTemplate},
    {CMD_DELETETEMPLATE, CMD_DELETETEMPLATE, HF_DeleteTemplate},
    {CMD_SELECTTEMPLATE, CMD_SELECTTEMPLATE, HF_SelectTemplate},
    {CMD_EDITTEMPLATE, CMD_EDITTEMPLATE, HF_EditTemplate},
    HFRow{CMD_IMAGEMARQUEE, CMD_IMAGEMARQUEE, HF_ImageMarquee}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_IMAGELASSO, CMD_IMAGELASSO, HF_ImageLasso}.Cursor(CURS_LASSO),
    HFRow{CMD_IMAGEERASER, CMD_IMAGEERASER, HF_ImageEraser}.Cursor(CURS_ERASER),
    HFRow{CMD_IMAGEPENCIL, CMD_IMAGEPENCIL, HF_ImagePencil}.Cursor(CURS_PENCIL),
    HFRow{CMD_IMAGELINE, CMD_IMAGELINE, HF_ImageLine}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_PAINTBUCKET, CMD_PAINTBUCKET, HF_PaintBucket}.Cursor(CURS_BUCKET),
    HFRow{CMD_PAINTBOX, CMD_PAINTBOX, HF_PaintBox}.Cursor(ROW_DRAWING_CURSOR),
    {CMD_PAINTCUT, CMD_PAINTCUT, HF_PaintCut},
    {CMD_PAINTCOPY, CMD_PAINTCOPY, HF_PaintCopy},
    {CMD_PAINTPASTE, CMD_PAINTPASTE, HF_PaintPaste},
    {CMD_PAINTCLEAR, CMD_PAINTCLEAR, HF_PaintClear},
    HFRow{CMD_SKETCH, CMD_SKETCH, HF_Sketch}.Cursor(CURS_ARROW),
    HFRow{CMD_ROTATE, CMD_ROTATE_ANGLE, HF_Rotate}.Cursor(CURS_ROTATE).Kind(24, 0),
    {CMD_MOVE, CMD_MOVE, HF_Move},
    HFRow{CMD_SCALE, CMD_SCALE, HF_Scale}.Cursor(ROW_DRAWING_CURSOR),
    {CMD_MOVEROTATESCALE, CMD_MOVEROTATESCALE, HF_MoveRotateScale},
    {CMD_FIT, CMD_FIT, HF_Fit},
    {CMD_MIRRORHORIZ, CMD_MIRRORHORIZ, HF_MirrorHoriz},
    {CMD_MIRRORVERT, CMD_MIRRORVERT, HF_MirrorVert},
    {CMD_CONVERTTOPATH, CMD_CONVERTTOPATH, HF_ConvertToPath},
    {CMD_ALIGNCHAR, CMD_ALIGNCHAR, HF_AlignChar},
    HFRow{CMD_ALIGN_LEFT, CMD_ALIGN_PAGE, HF_Align}.Kind(4, 1),
    HFRow{CMD_SPACING_HORZ, CMD_SPACING_HORZ, HF_Spacing}.Kind(4, 1),
    HFRow{CMD_SPACING_VERT, CMD_SPACING_VERT, HF_Spacing}.Kind(4, 0),
    {CMD_ARCDISTRIBUTE, CMD_ARCDISTRIBUTE, HF_ArcDistribute},
    {CMD_CURVEDISTRIBUTE, CMD_CURVEDISTRIBUTE, HF_CurveDistribute},
    {CMD_DRAWTEXT, CMD_DRAWTEXT, HF_DrawText},
    {CMD_DRAWARCTEXT, CMD_DRAWARCTEXT, HF_DrawArcText},
    HFRow{CMD_DRAWRECT, CMD_DRAWRECT, HF_DrawRect}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_DRAWROUNDRECT, CMD_DRAWROUNDRECT, HF_DrawRoundRect}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_DRAWOVAL, CMD_DRAWOVAL, HF_DrawOval}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_DRAWCIRCLE, CMD_DRAWCIRCLE, HF_DrawCircle}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_MEASURE, CMD_MEASURE, HF_Measure}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_DRAWPATH, CMD_DRAWPATH, HF_DrawPath}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_REGPOLYGON, CMD_REGPOLYGON, HF_RegPolygon}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_IRREGPOLY, CMD_IRREGPOLY, HF_IrregPoly}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_STARBURST, CMD_STARBURST, HF_Starburst}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_DRAWINLINE, CMD_DRAWINLINE, HF_DrawInline}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_DRAWOUTLINE, CMD_DRAWOUTLINE, HF_DrawOutline}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_HORZPANEL, CMD_HORZPANEL, HF_HorzPanel}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_REGMARK, CMD_REGMARK, HF_RegMark}.Cursor(ROW_DRAWING_CURSOR),
    {CMD_PANELSETUP, CMD_PANELSETUP, HF_PanelSetup},
    {CMD_CUTPANEL, CMD_CUTPANEL, HF_CutPanel},
    {CMD_FILLPLOT, CMD_FILLPLOT, HF_FillPlot},
    {CMD_DRAWMODE, CMD_DRAWMODE, HF_DrawMode},
    {CMD_PANELMODE, CMD_PANELMODE, HF_PanelMode},
    {CMD_PAINTMODE, CMD_PAINTMODE, HF_PaintMode},
    {CMD_DISTORT, CMD_DISTORT, HF_Distort},
    HFRow{CMD_MERGEOBJECTS, CMD_MERGEOBJECTS, HF_MergeObjects}.Steps(ROW_MERGE_RECORD | ROW_KEEPS_LAYER),
    HFRow{CMD_MERGEOBJECTS_WELD, CMD_MERGEOBJECTS_KIND4, HF_MergeObjects}.Kind(4, 0)
        .Steps(ROW_MERGE_RECORD | ROW_KEEPS_LAYER),
    HFRow{CMD_MERGEOBJECTS_FUSE, CMD_MERGEOBJECTS_SIMPLE, HF_MergeObjects}.Kind(4, 4)
        .Steps(ROW_MERGE_RECORD | ROW_KEEPS_LAYER),
    {CMD_DIFFERENCE, CMD_DIFFERENCE, HF_Difference},
    HFRow{CMD_DROPSHADOW, CMD_DROPSHADOW, HF_DropShadow}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_BLOCKSHADOW, CMD_BLOCKSHADOW, HF_BlockShadow}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_CASTSHADOW, CMD_CASTSHADOW, HF_CastShadow}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_PERSPECTIVESHADOW, CMD_PERSPECTIVESHADOW, HF_BlockShadow}.Steps(ROW_KEEPS_LAYER),
    {CMD_INTERSECT, CMD_INTERSECT, HF_Intersect},
    {CMD_TRAPPING, CMD_TRAPPING, HF_Trapping},
    HFRow{CMD_STROKE, CMD_STROKE, HF_Stroke}.Steps(ROW_KEEPS_LAYER),
    {CMD_REVERSEPATHS, CMD_REVERSEPATHS, HF_ReversePaths},
    {CMD_SOLIDPATHS, CMD_SOLIDPATHS, HF_SolidPaths},
    {CMD_HOLEPATHS, CMD_HOLEPATHS, HF_HolePaths},
    {CMD_AUTOMATICPATHS, CMD_AUTOMATICPATHS, HF_AutomaticPaths},
    HFRow{CMD_GINSUCUT, CMD_GINSUCUT, HF_GinsuCut}.Cursor(CURS_SPLIT),
    HFRow{CMD_STRIPE, CMD_STRIPE, HF_Stripe}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_RADIENTSTRIPE, CMD_RADIENTSTRIPE, HF_RadientStripe}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_CIRCULARSTRIPE, CMD_CIRCULARSTRIPE, HF_CircularStripe}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_GRADIENTSTRIPE, CMD_GRADIENTSTRIPE, HF_GradientStripe}.Steps(ROW_KEEPS_LAYER),
    HFRow{CMD_DIGITIZE, CMD_DIGITIZE, HF_Digitize}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_VECTORIZE, CMD_VECTORIZE, HF_Vectorize}.Steps(ROW_NEEDS_TEMPLATE),
    HFRow{CMD_CENTERLINING, CMD_CENTERLINING, HF_Centerlining}.Steps(ROW_NEEDS_TEMPLATE),
    HFRow{CMD_PHOTOCUT, CMD_PHOTOCUT, HF_PhotoCut}.Steps(ROW_NEEDS_TEMPLATE),
    {CMD_NEWSCAN, CMD_NEWSCAN, HF_NewScan},
    {CMD_NEWSCANANDTRACE, CMD_NEWSCANANDTRACE, HF_NewScanAndTrace},
    {CMD_SCANSETUP, CMD_SCANSETUP, HF_ScanSetup},
    {CMD_PLOTMACRO, CMD_PLOTMACRO, HF_PlotMacro},
    {CMD_TEXTSPECS, CMD_TEXTSPECS, HF_TextSpecs},
    {CMD_EDITKERN, CMD_EDITKERN, HF_EditKern},
    {CMD_FINDREPLACE, CMD_FINDREPLACE, HF_FindReplace},
    {CMD_BREAKAPART, CMD_BREAKAPART, HF_BreakApart},
    {CMD_JOINTOGETHER, CMD_JOINTOGETHER, HF_JoinTogether},
    {CMD_CHANGELAYERSTATUS, CMD_CHANGELAYERSTATUS, HF_ChangeLayerStatus},
    {CMD_UNGROUP, CMD_UNGROUP, HF_UnGroup},
    {CMD_GROUP, CMD_GROUP, HF_Group},
    {CMD_BRINGTOFRONT, CMD_BRINGTOFRONT, HF_BringToFront},
    {CMD_BRINGFORWARD, CMD_BRINGFORWARD, HF_BringForward},
    {CMD_SENDTOBACK, CMD_SENDTOBACK, HF_SendToBack},
    {CMD_SENDBACKWARD, CMD_SENDBACKWARD, HF_SendBackward},
    {CMD_UNCOMPOUND, CMD_UNCOMPOUND, HF_UnCompound},
    {CMD_COMPOUND, CMD_COMPOUND, HF_Compound},
    {CMD_MAKEGUIDE, CMD_MAKEGUIDE, HF_MakeGuide},
    {CMD_CREATEGUIDE, CMD_CREATEGUIDE, HF_CreateGuide},
    {CMD_RELEASEALLGUIDE, CMD_RELEASEALLGUIDE, HF_ReleaseAllGuide},
    {CMD_LOCKGUIDES, CMD_LOCKGUIDES, HF_LockGuides},
    {CMD_HIDEGUIDES, CMD_HIDEGUIDES, HF_HideGuides},
    {CMD_APPLYFILL, CMD_APPLYFILL, HF_ApplyFill},
    {CMD_MODIFYPATTERNFILL, CMD_MODIFYPATTERNFILL, HF_ModifyPatternFill},
    {CMD_LOADPATTERNLIBRARY, CMD_LOADPATTERNLIBRARY, HF_LoadPatternLibrary},
    HFRow{CMD_LINELABEL, CMD_LINELABEL, HF_LineLabel}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_POLYLINELABEL, CMD_POLYLINELABEL, HF_PolylineLabel}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_HORIZONTALDIMENSION, CMD_HORIZONTALDIMENSION, HF_HorizontalDimension}
        .Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_VERTICALDIMENSION, CMD_VERTICALDIMENSION, HF_VerticalDimension}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_OBLIQUEDIMENSION, CMD_OBLIQUEDIMENSION, HF_ObliqueDimension}.Cursor(ROW_DRAWING_CURSOR),
    {CMD_INSTALLNORVAFONT, CMD_INSTALLNORVAFONT, HF_InstallNorvaFONT},
    {CMD_HOLEFILLING, CMD_HOLEFILLING, HF_HoleFilling},
    {CMD_NOISECLEANING, CMD_NOISECLEANING, HF_NoiseCleaning},
    {CMD_JOBINFO, CMD_JOBINFO, HF_JobInfo},
    {CMD_ACCOUNTINFO, CMD_ACCOUNTINFO, HF_AccountInfo},
    {CMD_ESTEDITOR, CMD_ESTEDITOR, HF_EstEditor},
    {CMD_RELEASEJXOWNER, CMD_RELEASEJXOWNER, HF_ReleaseJXOwner},
    {CMD_CONNECTPATHS, CMD_CONNECTPATHS, HF_ConnectPaths},
    {CMD_CURVESKETCH, CMD_CURVESKETCH, HF_CurveSketch},
    HFRow{CMD_LINEARIZE, CMD_LINEARIZE, HF_Linearize}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_ADDPOINT, CMD_ADDPOINT, HF_AddPoint}.Cursor(CURS_ADD_POINT),
    HFRow{CMD_DELETEPOINT, CMD_DELETEPOINT, HF_DeletePoint}.Cursor(CURS_DELETE_POINT),
    {CMD_CLOSEOPENPATH, CMD_CLOSEOPENPATH, HF_CloseOpenPath},
    HFRow{CMD_ROUNDCORNER, CMD_ROUNDCORNER, HF_RoundCorner}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_CORNER, CMD_CORNER, HF_Corner}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_SPLITPATH, CMD_SPLITPATH, HF_SplitPath}.Cursor(CURS_SPLIT),
    HFRow{CMD_BREAKPATH, CMD_BREAKPATH, HF_BreakPath}.Cursor(CURS_BREAK),
    HFRow{CMD_SMOOTHEN, CMD_SMOOTHEN, HF_Smoothen}.Cursor(ROW_DRAWING_CURSOR),
    HFRow{CMD_ALIGNPOINTS, CMD_ALIGNPOINTS, HF_AlignPoints}.Cursor(CURS_ALIGN_POINTS, 2),
    {CMD_SYSTEMINFO, CMD_SYSTEMINFO, HF_SystemInfo},
    {CMD_SMOOTHPATH, CMD_SMOOTHPATH, HF_SmoothPath},
    HFRow{CMD_APPLYLENGTH, CMD_APPLYLENGTH, HF_ApplyLength}.Cursor(CURS_APPLY, 1),
    HFRow{CMD_APPLYANGLE, CMD_APPLYANGLE, HF_ApplyAngle}.Cursor(CURS_APPLY, 1),
    {CMD_JOINPOINTS, CMD_JOINPOINTS, HF_JoinPoints},
    HFRow{CMD_MAKEARC, CMD_MAKEARC, HF_MakeArc}.Cursor(CURS_MAKE_ARC),
    {CMD_RMSFINTERSECT, CMD_RMSFINTERSECT, HF_RmSfIntersect},
    HFRow{CMD_HORIZONTALALIGN, CMD_HORIZONTALALIGN, HF_HorizontalAlign}.Cursor(CURS_ALIGN_HORZ, 1),
    HFRow{CMD_VERTICALALIGN, CMD_VERTICALALIGN, HF_VerticalAlign}.Cursor(CURS_ALIGN_VERT, 1),
    {CMD_STRAIGHTANGLES, CMD_STRAIGHTANGLES, HF_StraightAngles},
    {CMD_SAVEJOBESTHEADER, CMD_SAVEJOBESTHEADER, HF_SaveJobEstHeader},
    {CMD_SAVEJOBESTFOOTER, CMD_SAVEJOBESTFOOTER, HF_SaveJobEstFooter},
    {CMD_NESTING, CMD_NESTING, HF_Nesting},
    HFRow{CMD_MOVESTARTPOINT, CMD_MOVESTARTPOINT, HF_MoveStartPoint}.Cursor(CURS_CURVE_EDIT),
    {CMD_CONTOURBLEED, CMD_CONTOURBLEED, HF_ContourBleed},
};

// Callbacks into the application, null until they are registered. The table is not owned, and
// single members may be null too, so callers test each one before using it.
const NVDocumentServices* gServices = nullptr;

unsigned char* Block(LocalEnv* env) { return env->paramBlock; }

// Needs gCurAry to be set and slot to be a valid index; neither is tested here.
void ActivateCursor(int slot) { SetActiveCursor(gCurAry->cursor[slot]); }
void ActivateDrawingCursor(LocalEnv* env) { ActivateCursor(env->snapOn ? CURS_DRAW_SNAP : CURS_DRAW); }

// The effects may leave another colour layer active; the document keeps the one that was active.
int CallKeepingLayer(LocalEnv* env, HFHandler handler, FuncStatus* status, void* record) {
    // The layer goes back whatever the handler reports, including a cancel, and into the
    // environment that was current before the call, so env must still be valid when the handler
    // returns.
    auto layer = env->activeLayer;
    int result = CallHF(handler, status, record);
    env->activeLayer = layer;
    return result;
}

// Creates or opens a document and puts it into the sketch command. The result is 1 on every path;
// what happens next is told through the status, which stays as the caller set it when there are no
// services or no document window afterwards.
int NewOrOpen(short id, FuncStatus* status) {
    if (!gServices) return 1;   // no application object yet
    // The inner braces keep the else tied to the id test. Without them it would pair with the
    // NewFile test, and a new-document command with no NewFile callback would open a file instead.
    if (id == CMD_NEWDOC) { if (gServices->NewFile) gServices->NewFile(); }
    else if (gServices->OpenFile) gServices->OpenFile();

    // Read after the callback, because the callback may have changed which document is current.
    LocalEnv* env = CurrentEnv();
    if (env && env->docWindow) {
        // The default has to be set before returning: with status 0 the loop asks NVCommandAfter
        // for the next command and gets this default, CMD_SKETCH. With -11 it gets 0 and ends.
        env->defaultCommand = CMD_SKETCH;
        env->savedDefaultCommand = env->defaultCommand;
        env->currentCommand = env->defaultCommand;
        // A pending open ends the command loop so that the main loop can carry it out.
        status->status = gGlobalEnv->pendingOpenKind ? -11 : 0;
        status->inputFlags = 0;
        DoTextMenuStatus(0);
    }
    return 1;
}

// Moves the working state from the previous document to the activated one. The steps before
// DocEnvToLocalEnv deal with the outgoing state, those after it with the incoming one, so they
// can't be swapped across that call. Each callback is optional, the status is never touched, and
// without an activated document nothing happens.
int SwitchToActivatedDocument() {
    const NVDocumentServices* s = gServices;
    if (!s || !s->ActivatedDocument) return 1;
    TNVDocWindow* doc = s->ActivatedDocument();
    if (!doc) return 1;
    // Asked before the environment is exchanged; afterwards the answer could already be the
    // activated document, and the old one's floating palettes would stay on screen.
    TNVDocWindow* previous = s->CurrentDocument ? s->CurrentDocument() : nullptr;

    if (s->GetPalettesPos) s->GetPalettesPos();
    FlushMenuIcon(1);
    if (s->StoreMainPalette) s->StoreMainPalette();
    if (s->DocEnvToLocalEnv) s->DocEnvToLocalEnv(doc);

    // DocEnvToLocalEnv may have replaced the environment, so it is fetched only now.
    LocalEnv* env = CurrentEnv();
    if (env) {
        if (env->drawWindow) {
            // A device context is fetched only when the view has none, and before painting. It is
            // kept rather than released here, and three fields hold the same handle, so it must be
            // released once, not three times.
            if (!env->viewDC) {
                HDC dc = ::GetDC(env->viewWindow);
                env->viewDC = env->viewDC2 = env->viewDC3 = dc;
            }
            if (s->PaintDrawWindow) s->PaintDrawWindow();
        }
        // Set even when the document has no drawing window.
        env->pendingCommand = env->defaultCommand;
    }
    if (s->SetPalettesPos) s->SetPalettesPos();
    if (s->ShowFloatPalettes) {
        s->ShowFloatPalettes(doc, SW_SHOW);
        // When the activated document was already current, previous equals doc, and hiding it
        // would undo the show on the line above.
        if (previous && previous != doc) s->ShowFloatPalettes(previous, SW_HIDE);
    }
    ReadMenuIcon();
    // The check marks are refreshed last, when the activated document's environment is in place.
    UpdateFontSizeCheckMark();
    UpdateFontCheckMark();
    UpdateJustifyCheckMark();
    UpdateLayoutCheckMark();
    return 1;
}

}  // namespace

// Only the pointer is stored, so the table must stay alive while it is registered. Passing null
// switches the services off: new, open and document switch then do nothing and return 1.
void NVSetDocumentServices(const NVDocumentServices* services) { gServices = services; }
const NVDocumentServices* NVGetDocumentServices() { return gServices; }

std::span<const HFRow> HFRows() { return kRows; }

// Both ends of a range belong to it: CMD_ROTATE_ANGLE, for example, is found in the row that
// starts at CMD_ROTATE. The first matching row wins, so ranges must not overlap. CommandRecord and
// the dialog dispatcher use this lookup as well.
const HFRow* FindHFRow(short id) {
    auto it = std::find_if(std::begin(kRows), std::end(kRows),
                           [id](const HFRow& r) { return r.first <= id && id <= r.last; });
    return it == std::end(kRows) ? nullptr : it;
}

// Finds the row, handles the commands that need no document, then prepares the record, sub-kind
// and cursor before calling the handler. The switch holds the commands that need more than their
// row can say. Cases that return by themselves skip the layer step at the end, so a row with
// ROW_KEEPS_LAYER needs a case that breaks.
int DispatchHFFunction(short id, FuncStatus* status) {
    LocalEnv* env = CurrentEnv();
    const HFRow* row = GetFuncIndex(id) < 0 ? nullptr : FindHFRow(id);
    if (!row) {
        // A positive status names the next command, so an unknown id leads the loop straight to
        // the default command.
        status->status = env ? env->defaultCommand : CMD_SKETCH;
        return 1;
    }
    // These two and the document switch have a null handler in the table and must leave here,
    // before anything calls it. They also come before the document test, because they have to work
    // while no document is current.
    if (id == CMD_NEWDOC || id == CMD_OPENDOC) return NewOrOpen(id, status);
    if (id == CMD_SWITCHDOC) return SwitchToActivatedDocument();
    // Every other command works on the current document's parameter block.
    if (!env || !env->paramBlock) return 0;
    // Vectorising works on the shown bitmap template; without one nothing runs (status untouched).
    if ((row->steps & ROW_NEEDS_TEMPLATE) && env->templateShown == 0) return 0;

    // The sub-kind is written before the handler runs because the ids of a range share one
    // handler, which can tell them apart by that word.
    void* record = CommandRecord(env->paramBlock, id);
    WriteRowKind(row->kind, row->first, id, record);
    // A row with a cursor mode shows its cursor only when the word at byte 4 of the record equals
    // that mode. CMD_ALIGNPOINTS has mode 2: a record holding 2 there gets the align cursor, one
    // holding 1 keeps the present cursor. A null record reads as 0 and so never matches a mode.
    if (row->cursor != ROW_NO_CURSOR && (!row->cursorMode || RecordWord(record, 4) == row->cursorMode)) {
        if (row->cursor == ROW_DRAWING_CURSOR) ActivateDrawingCursor(env);
        else ActivateCursor(row->cursor);
    }
    // A copy, because a case below may put another handler in its place.
    HFHandler handler = row->fn;

    switch (id) {
    // The default is set after the handler, so it overrides whatever the handler left there. The
    // loop reads it once this call returns.
    case CMD_SELECTALL: {
        int r = CallHF(handler, status, record);
        env->defaultCommand = CMD_SKETCH;
        return r;
    }
    // The test of mainPalette for null matters: if both palettes were null, they would compare
    // equal and pass for paint mode. On the image path the default command is left as it is, and
    // the marquee handler gets the record looked up for CMD_SKETCH.
    case CMD_SKETCH:
        // In paint mode with an image being edited the default command selects a part of the image.
        if (mainPalette && mainPalette == paintToolPalette && env->currentImage)
            return CallHF(HF_ImageMarquee, status, record);
        env->defaultCommand = CMD_SKETCH;
        break;
    // The row names no cursor, so the scale path has to set the drawing cursor itself. The record
    // stays the one looked up for CMD_MOVEROTATESCALE.
    case CMD_MOVEROTATESCALE:
        if (!env->moveRotateScale) {   // the switch off: scale, as CMD_SCALE does
            ActivateDrawingCursor(env);
            handler = HF_Scale;
        }
        break;
    case CMD_DRAWTEXT: case CMD_DRAWARCTEXT:
        if (!Get_gHasATM()) {   // no font list: the text tools are unavailable
            // The default command as status sends the loop on to it at once. The menu status below
            // is changed only when the text tool really runs.
            status->status = env->defaultCommand;
            return 1;
        }
        DoTextMenuStatus(2);
        break;
    // The default is set before the handler, so the handler can still choose another. The
    // highlight comes after it and follows env->mode, so if the mode did not change, the tool of
    // the mode still in force is lit. The loop leaves the highlight of the mode switches to this
    // code.
    case CMD_DRAWMODE: case CMD_PANELMODE: {
        env->defaultCommand = CMD_SKETCH;
        int r = CallHF(handler, status, record);
        HiliteModeTool(env->mode);
        return r;
    }
    // Only the handler differs: paint undo gets the same status and the record looked up for
    // CMD_UNDO.
    case CMD_UNDO:
        // In paint mode Undo takes back the last paint step.
        if (env->mode == DOC_MODE_PAINT) return CallHF(HF_PaintUndo, status, record);
        break;
    // Here the default depends on the outcome, so it is chosen after the handler: if env->mode is
    // now DOC_MODE_PAINT, the loop goes on with CMD_IMAGEMARQUEE, otherwise with CMD_SKETCH.
    case CMD_PAINTMODE: {
        int r = CallHF(handler, status, record);
        env->defaultCommand = env->mode == DOC_MODE_PAINT ? CMD_IMAGEMARQUEE : CMD_SKETCH;
        HiliteModeTool(env->mode);
        return r;
    }
    // With nothing selected, the edited style becomes the style for new text, the rule that the
    // transparent text commands follow too. It must wait for the handler, which may change the
    // style.
    case CMD_TEXTSPECS: {
        int r = CallHF(handler, status, record);
        if (env->selectionCount == 0) TextStyleCurToNew(env);
        return r;
    }
    case CMD_CURVESKETCH:
        // A sub-mode chosen inside the curve editor hands over to apply length or angle, once.
        env->defaultCommand = CMD_CURVESKETCH;
        // Result 1 leads to apply length, 2 to apply angle, and anything else stays with the curve
        // sketch handler. The row has no cursor of its own, so each branch sets one.
        switch (CurveEditMode(0, 0)) {
        case 1:
            ActivateCursor(CURS_APPLY);
            // Set before the handler so that the handler can replace it. If it stays, the positive
            // value makes CMD_APPLYLENGTH the loop's next command, with the input flags carried
            // over.
            status->status = CMD_APPLYLENGTH;
            CurveEditMode(0, 1);
            // The record found above belongs to CMD_CURVESKETCH, so the apply handler is given its
            // own part of the block.
            return CallHF(HF_ApplyLength, status, Block(env) + NV_BLOCK_APPLY_LENGTH);
        case 2:
            ActivateCursor(CURS_APPLY);
            status->status = CMD_APPLYANGLE;
            CurveEditMode(0, 1);
            // As for length, the angle handler needs its own record, not the one of the curve
            // editor.
            return CallHF(HF_ApplyAngle, status, Block(env) + NV_BLOCK_APPLY_ANGLE);
        default:
            ActivateCursor(CURS_CURVE_EDIT);
            break;
        }
        break;
    default:
        break;
    }
    // Reached by the cases that break, with the handler they may have exchanged.
    if (row->steps & ROW_KEEPS_LAYER) return CallKeepingLayer(env, handler, status, record);
    // Nothing here uses env after this call, so a handler on this path may end or change the
    // current document; the loop asks for the environment again. A new step placed after the call
    // would have to do the same.
    return CallHF(handler, status, record);
}
