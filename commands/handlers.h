// The program's own command handlers, as the dispatchers call them.
//
// HF_x(status, record): runs command x on its parameter record and reports only through status word 0
// (-2 done, -3 nothing done, or the next command); the integer result is not used.
// HDH_x(record): the parameter dialog of command x over its record; 1 runs the command, 0 cancels it.
// Handlers that the engine libraries reach by name are exported with C linkage.
#pragma once
#include <windows.h>
#include "engine/common/nvexport.h"

struct FuncStatus;
struct tagJobInfo;

// Shapes, text, effects and path dialogs (tools/).
short HDH_ProgramSetup(void* record);
NV_EXPORT int HDH_DrawArcText(void* record);
// The arc tool's rubber band of the centre step: the circle round the cursor through the first point
// (two doubles of the data).
NV_EXPORT void RubCenterCircle1(POINT* cursor, void* data, short drawSwitch, short event, short* word);
short HDH_DrawBox(void* record);
int HDH_DrawRoundRect(void* record);
int HDH_DrawOval(void* record);
short HDH_DrawCircle(void* record);
short HDH_RegPolygon(void* record);
short HDH_IrregPoly(void* record);
short HDH_Starburst(void* record);
NV_EXPORT int HDH_MergeObjects(void* record);
NV_EXPORT int HDH_DropShadow(void* record);
NV_EXPORT int HDH_BlockShadow(void* record);
NV_EXPORT int HDH_CastShadow(void* record);
NV_EXPORT int HDH_PerspectiveShadow(void* record);
NV_EXPORT int HDH_Stripe(void* record);
NV_EXPORT int HDH_RadientStripe(void* record);
NV_EXPORT int HDH_CircularStripe(void* record);
NV_EXPORT int HDH_GradientStripe(void* record);
NV_EXPORT short HDH_CheckSelectedSpelling(void* record);
NV_EXPORT short HDH_CheckDocumentSpelling(void* record);
NV_EXPORT int HDH_RoundCorner(void* record);
int HDH_Smoothen(void* record);
int HDH_AlignPoints(void* record);
int HDH_SmoothPath(void* record);
int HDH_ApplyLength(void* record);
int HDH_ApplyAngle(void* record);
int HDH_JoinPoints(void* record);
int HDH_MakeArc(void* record);
int HDH_HorizontalAlign(void* record);
int HDH_VerticalAlign(void* record);
int HDH_ContourBleed(void* record);

int HF_ProgramSetup(FuncStatus* status, void* record);
NV_EXPORT int HF_DrawText(FuncStatus* status, void* record);
NV_EXPORT int HF_DrawArcText(FuncStatus* status, void* record);
int HF_DrawRect(FuncStatus* status, void* record);
int HF_DrawRoundRect(FuncStatus* status, void* record);
int HF_DrawOval(FuncStatus* status, void* record);
int HF_DrawCircle(FuncStatus* status, void* record);
int HF_RegPolygon(FuncStatus* status, void* record);
int HF_IrregPoly(FuncStatus* status, void* record);
int HF_Starburst(FuncStatus* status, void* record);
int HF_Distort(FuncStatus* status, void* record);
NV_EXPORT int HF_RadientStripe(FuncStatus* status, void* record);
NV_EXPORT int HF_CircularStripe(FuncStatus* status, void* record);
NV_EXPORT int HF_GradientStripe(FuncStatus* status, void* record);
int HF_FindReplace(FuncStatus* status, void* record);
NV_EXPORT int HF_BreakApart(FuncStatus* status, void* record);
NV_EXPORT int HF_JoinTogether(FuncStatus* status, void* record);
NV_EXPORT int HF_RmSfIntersect(FuncStatus* status, void* record);
NV_EXPORT int HF_KernText(FuncStatus* status, void* record);
NV_EXPORT int HF_CheckSelectedSpelling(FuncStatus* status, void* record);
NV_EXPORT int HF_CheckDocumentSpelling(FuncStatus* status, void* record);
NV_EXPORT int HF_UpperCase(FuncStatus* status, void* record);
NV_EXPORT int HF_LowerCase(FuncStatus* status, void* record);
NV_EXPORT int HF_TitleCase(FuncStatus* status, void* record);
NV_EXPORT int HF_SentenceCase(FuncStatus* status, void* record);
NV_EXPORT int HF_SwitchCase(FuncStatus* status, void* record);
int HF_ToggleNewText(FuncStatus* status, void* record);

// Fills and patterns (patterns/, tools/patterns/): the Fill menu's fill for the selection, the pattern
// editor and the pattern library transfer.
int HF_ApplyFill(FuncStatus* status, void* record);
int HF_ModifyPatternFill(FuncStatus* status, void* record);
int HF_LoadPatternLibrary(FuncStatus* status, void* record);

// Documents: saving, reverting, closing, merging, file formats (documents/).
int HDH_SaveDoc(void* record);
int HDH_SaveAsDoc(void* record);

int HF_CloseDoc(FuncStatus* status, void* record);
int HF_SaveDoc(FuncStatus* status, void* record);
int HF_SaveAsDoc(FuncStatus* status, void* record);
int HF_RevertDoc(FuncStatus* status, void* record);
int HF_MergeDoc(FuncStatus* status, void* record);
int HF_SaveTemplateAs(FuncStatus* status, void* record);
int HF_ReleaseJXOwner(FuncStatus* status, void* record);

// View, units, rulers, templates and palette toggles (palettes/).
NV_EXPORT int HDH_SetRulerOrigin(void* record);

int HF_OpenTemplate(FuncStatus* status, void* record);
int HF_SetPageSize(FuncStatus* status, void* record);
int HF_Measure(FuncStatus* status, void* record);
int HF_Pan(FuncStatus* status, void* record);
int HF_Redraw(FuncStatus* status, void* record);
int HF_ZoomAll(FuncStatus* status, void* record);
int HF_ZoomIn(FuncStatus* status, void* record);
int HF_ZoomOut(FuncStatus* status, void* record);
int HF_Zoom(FuncStatus* status, void* record);
int HF_ZoomActual(FuncStatus* status, void* record);
int HF_PrevScreen(FuncStatus* status, void* record);
int HF_ToggleRuler(FuncStatus* status, void* record);
int HF_ToggleGrid(FuncStatus* status, void* record);
int HF_ToggleSnap(FuncStatus* status, void* record);
int HF_ToggleTemplate(FuncStatus* status, void* record);
int HF_DoShowPreview(FuncStatus* status, void* record);
int HF_DoShowColor(FuncStatus* status, void* record);
int HF_DoShowFills(FuncStatus* status, void* record);
int HF_DoShowDirection(FuncStatus* status, void* record);
int HF_SetRulerOrigin(FuncStatus* status, void* record);
int HF_ToggleReadout(FuncStatus* status, void* record);
int HF_ToggleEditTool(FuncStatus* status, void* record);
int HF_ToggleInfoBox(FuncStatus* status, void* record);
int HF_ToggleColorBar(FuncStatus* status, void* record);
int HF_ToggleColorCommand(FuncStatus* status, void* record);
int HF_ToggleViewTool(FuncStatus* status, void* record);
int HF_SetDrawingUnit(FuncStatus* status, void* record);
int HF_SetFontUnit(FuncStatus* status, void* record);

// Help and system information (shell/).
NV_EXPORT int HF_SystemInfo(FuncStatus* status, void* record);
NV_EXPORT int HF_HelpHelp(FuncStatus* status, void* record);
NV_EXPORT int HF_NorvaHelp(FuncStatus* status, void* record);
NV_EXPORT int HF_CmdHelp(FuncStatus* status, void* record);

// Nesting, cutting, plotting and printing (output/).
int HF_Nesting(FuncStatus* status, void* record);
int HF_FillPlot(FuncStatus* status, void* record);
int HF_CutPanel(FuncStatus* status, void* record);
int HF_PanelSetup(FuncStatus* status, void* record);
int HF_DrawMode(FuncStatus* status, void* record);
int HF_PanelMode(FuncStatus* status, void* record);
int HF_Print(FuncStatus* status, void* record);
int HF_PrintSetup(FuncStatus* status, void* record);
NV_EXPORT int HF_DrawPrintRegMark(FuncStatus* status, void* record);
// The plotter set-up of the output queue program (CMD_PLOTTERSETUP), with the application window as parent.
void PlotterSetup(HWND parent);
// The system's printer settings changed: re-read those the program holds for the changed device.
void SynchronizeDevModeChange(const char* deviceName);
void SynchronizePrinterDevice();

// Placed bitmaps, paint mode and scanning (images/).
int HDH_ImagePencil(void* record);
int HDH_ImageLine(void* record);

int HF_MoveTemplate(FuncStatus* status, void* record);
int HF_DeleteTemplate(FuncStatus* status, void* record);
int HF_SelectTemplate(FuncStatus* status, void* record);
int HF_EditTemplate(FuncStatus* status, void* record);
int HF_ImageMarquee(FuncStatus* status, void* record);
int HF_ImageLasso(FuncStatus* status, void* record);
int HF_ImageEraser(FuncStatus* status, void* record);
int HF_ImagePencil(FuncStatus* status, void* record);
int HF_ImageLine(FuncStatus* status, void* record);
int HF_PaintBucket(FuncStatus* status, void* record);
int HF_PaintBox(FuncStatus* status, void* record);
int HF_PaintCut(FuncStatus* status, void* record);
int HF_PaintCopy(FuncStatus* status, void* record);
int HF_PaintPaste(FuncStatus* status, void* record);
int HF_PaintClear(FuncStatus* status, void* record);
int HF_PaintMode(FuncStatus* status, void* record);
int HF_NewScan(FuncStatus* status, void* record);
int HF_NewScanAndTrace(FuncStatus* status, void* record);
int HF_ScanSetup(FuncStatus* status, void* record);

// Job estimating and accounting (estimate/).
int HDH_SaveJobEstHeader(void* record);
int HDH_SaveJobEstFooter(void* record);

int HF_AccountInfo(FuncStatus* status, void* record);
int HF_EstEditor(FuncStatus* status, void* record);
int HF_SaveJobEstHeader(FuncStatus* status, void* record);
int HF_SaveJobEstFooter(FuncStatus* status, void* record);
int HF_JobInfo(FuncStatus* status, void* record);
// The job information dialog over a block; true on OK (the block edited), false with it unchanged.
bool DoJobInfo(HWND parent, tagJobInfo* info);

// Preferences (commands/).
NV_EXPORT int HF_Preference(FuncStatus* status, void* record);
