// Cutting and fill plotting: the functions the cut/plot commands, the dialog, its preview and the job
// hand-off share. The data they work on are in plotdata.h.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/edit2/tileplace.h"
#include "framework/module.h"
#include "output/plotdata.h"

class TWindow;

// ---- output colours ----------------------------------------------------------------------------------
// 1 when there is nothing to output; byColor is set when a plot-mode selection goes by colour, locked
// when selected objects were passed over for being locked to a panel.
int NothingToCut(int32_t includeAll, int32_t* byColor, int32_t* locked);
int16_t FillColorsFromSelection(tagColorInfo* colors, int16_t count);
int16_t FillColorsFromDrawing(TPlotDialogInfo* info, int16_t count);

// The current document is in plot mode (panel objects).
inline bool InPlotMode() { return CurrentEnvOrEmpty().mode == DOC_MODE_PLOT; }

// Object chains and the rules that choose what is output.
int32_t DrawingChainHead();  // the objects of the drawing
int32_t PanelChainHead();    // the panel objects of plot mode
uint16_t ObjectColorId(int32_t entity);
bool IsTemplateEntity(int32_t entity);
// Objects of type 11 with subtype 7 or 8 take part only with the include switch.
bool PassesIncludeRule(int32_t entity, int32_t includeAll);
bool IsPanelObject(int32_t entity);
// The selected panel objects not locked to a panel, in selection order (their slot numbers).
std::vector<int32_t> SelectedFreePanels();

// ---- panel objects, modes and set-ups ------------------------------------------------------------------
int IsThereAnyPanel(int16_t state);
void SelectAllPanels(int16_t state);
int GetSetupIndexByName(const char* list, const char* name);

// ---- layout ----------------------------------------------------------------------------------------
int GetCommonExtent(double box[4], bool startEmpty, bool includeSubtypes);
void ComputeColorExtents(TPlotDialogInfo* info);
void GetLayoutExtent(double* x1, double* y1, double* x2, double* y2, TPlotDialogInfo* info);
void DividePanels(TPlotDialogInfo* info, bool allColorsOnly);
void ResetSlot(TPlotDialogInfo* info, int slot);
double GetStripLength(const TPlotDialogInfo* info, int strip, double* length, int pass);
struct MeasureSums {
    double total = 0, width = 0, column = 0, stack = 0, tileMargin = 0;
};
void MeasurePanel(TPlotDialogInfo* info, MeasureSums* sums, int pass);
void MeasureLayout(TPlotDialogInfo* info);
bool IsAnyTileSelected(const PanelInfo& panel);
void GetCurrentPanel(TPlotDialogInfo* info, uint16_t* colorId, int16_t* slot);
bool IsCurrentUnitSelected(TPlotDialogInfo* info);
// Calls fn(slot) for every slot of the current output unit, in the order they are laid out.
void ForEachLayoutSlot(TPlotDialogInfo* info, const std::function<void(int)>& fn);
// The extent fields (widened by the margin) and imageRect from GetLayoutExtent; false when it is
// degenerate (all zeros) or beyond what can be laid out.
bool RefreshExtent(TPlotDialogInfo* info);
// The placement rules' view of the dialog data.
inline NVPlacementSetup PlacementSetupOf(const TPlotDialogInfo& info) {
    NVPlacementSetup s;
    s.mediaWidth = info.mediaWidth;
    s.originY = info.originY;
    s.copies = info.copies;
    s.rotate = info.rotate != 0;
    s.useOverlap = info.useOverlap != 0;
    return s;
}
// originPixelX and originPixelY from the origin and the scale.
void SetOriginPixels(TPlotDialogInfo* info);

// ---- the job ----------------------------------------------------------------------------------------
// The header of every job of the dialog's data (without the vinyl text and output file of a panel).
void BuildJobHeader(JobHeader* header, const TPlotDialogInfo& info, const PanelSetupRecord& record,
                    int16_t cutToMode, const char* note, const char* dateTime);
// The system locale's short date and time as the header keeps them.
std::string JobDateTime();
void SendCutPlotJobs(HWND owner, TPlotDialogInfo* info, PanelSetupRecord* record, int16_t cutToMode,
                     const char* setupName, const char* vinylText, const char* note);
// The vinyl prompt; true on OK, with the typed note in note (256 characters).
bool PromptVinylColor(TWindow* parent, const char* name, const RGBColor* colour, const char* vinylText, char* note,
                      int16_t cutToMode);
// The first four tab-separated fields of a vinyl text (the fourth keeps the rest).
void SplitVinylFields(const char* text, std::string fields[4]);

// ---- commands and dialogs ------------------------------------------------------------------------------
bool DoPlotOptions(TWindow* parent, PanelSetupRecord* record);
int DoCutPlotDialog(int16_t mode, PanelSetupRecord* record);
// Builds the dialog data (steps 1 to 15 of the launcher); false (reported, data freed) when the
// dialog cannot open.
bool BuildPlotDialogInfo(TPlotDialogInfo* info, int16_t mode, PanelSetupRecord* record);
bool LoadSetupNames(TPlotDialogInfo* info, PanelSetupRecord* record);
// The device margin, the interactive pen and remote use of an output set-up.
void TakeSetupDevice(TPlotDialogInfo* info, PanelSetupRecord* record, const OutputSetupRecord& setup);
// The document's panel set-up record.
PanelSetupRecord* CurrentPanelSetup();
