// The cut (1150) and fill-plot (1155) commands and the launcher of their dialog, which builds the
// dialog's data from the document's panel set-up record.
#include "output/cutplot.h"
#include "output/cutplotdlg.h"
#include "commands/handlers.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include <cstdio>
#include <cstring>

// Runs the cut and the fill-plot command from the check that there is something to output to the
// closing of their dialog. Both handlers end in DoCutPlotDialog, which zeroes one TPlotDialogInfo,
// lets BuildPlotDialogInfo fill it from the panel set-up record and hands it to the dialog. The
// record outlives the dialog and takes the results; the info lives for one run and is freed after
// it. Building has a fixed order: colours, set-up and media, extents, then the slots, whose number
// depends on the colours.
PanelSetupRecord* CurrentPanelSetup() {
    LocalEnv* env = CurrentEnv();
    return env ? env->panelSetup : nullptr;
}

namespace {
void TellNoSetups() {
    char format[256] = "", text[512] = "";
    GetResString(8110, format, sizeof format);
    std::snprintf(text, sizeof text, format, "Runwell");
    NVMessageBox(text, MB_TASKMODAL | MB_ICONWARNING);
}

// The common way out of BuildPlotDialogInfo: a code of 0 shows nothing, for cases where the
// message has already been shown. It frees the dialog data itself, so a caller that gets false
// must not call FreeHandle again.
bool Fail(TPlotDialogInfo* info, int error = 0, int warning = 0) {
    if (error) ShowErrorMsg(error);
    if (warning) ShowWarningMsg(warning);
    FreeHandle(info);
    return false;
}
}  // namespace

// The margin goes to the record because BuildPlotDialogInfo and the dialog subtract it from there;
// the device flags go to the info. Call it before the media is reduced by the margin, or the
// former device's margin is used.
void TakeSetupDevice(TPlotDialogInfo* info, PanelSetupRecord* record, const OutputSetupRecord& setup) {
    record->useDeviceMargin = setup.useDeviceMargin;
    record->deviceMargin = setup.deviceMargin;
    info->deviceInteractive = setup.interactive;
    info->remoteCapable = setup.remoteCapable;
}

// Finds the record's set-up in the queue's list and takes media, device data and macros from it.
// On false the info may be only partly filled. The dialog calls it again after reconnecting, so
// the former list is released before the new one is allocated.
bool LoadSetupNames(TPlotDialogInfo* info, PanelSetupRecord* record) {
    short len = 0;
    if (!GetSetupNameListLen(&len)) return false;
    if (len <= 0) {
        TellNoSetups();
        return false;
    }
    NVFreeLocked(&info->hSetupNames);
    SIZE_T size = len % 2 == 0 ? len + 2 : len + 1;
    info->setupNames = static_cast<char*>(NVAllocLocked(&info->hSetupNames, size));
    if (!info->setupNames) {
        ShowErrorMsg(3);
        return false;
    }
    GetSetupNameList(info->setupNames, static_cast<int>(size));
    record->setupName[sizeof record->setupName - 1] = '\0';
    info->setupIndex = static_cast<int16_t>(GetSetupIndexByName(info->setupNames, record->setupName));
    if (info->setupIndex < 0) {
        // The stored set-up is gone from the queue: its first one takes its place.
        size_t n = std::strlen(info->setupNames);
        // The list's last character is taken as its separator, so the list has to end with one: in
        // "Desk;Roll;" the first ';' is at 4 and the name becomes "Desk".
        char separator = n ? info->setupNames[n - 1] : ';';
        const char* end = std::strchr(info->setupNames, separator);
        size_t first = end ? static_cast<size_t>(end - info->setupNames) : n;
        std::string name(info->setupNames, first < 63 ? first : 63);
        NVCopyField(record->setupName, sizeof record->setupName, name.c_str());
        UpdatePlotterName(record->setupName);
        info->setupIndex = 0;
    }
    OutputSetupRecord setup;
    if (!GetSetupRecordByName(record->setupName, &setup)) return false;
    // A record that never had media (new preferences) starts with the set-up's first size.
    if (!(record->mediaX1 - record->mediaX0 > 0) || !(record->mediaY1 - record->mediaY0 > 0)) {
        record->mediaX0 = record->mediaY0 = 0;
        record->mediaX1 = setup.sizeALength;
        record->mediaY1 = setup.sizeAWidth;
    }
    info->mediaLength = record->mediaX1;
    info->mediaWidth = record->mediaY1;
    // 0 and 1 are the set-up's two sizes, 2 is a free size, for which the dialog opens its width
    // and length fields. The comparison needs the full media, before the device margin comes off.
    if (FEQ(info->mediaLength, setup.sizeALength) && FEQ(info->mediaWidth, setup.sizeAWidth)) info->mediaChoice = 0;
    else if (FEQ(info->mediaLength, setup.sizeBLength) && FEQ(info->mediaWidth, setup.sizeBWidth)) info->mediaChoice = 1;
    else info->mediaChoice = 2;
    TakeSetupDevice(info, record, setup);
    info->macroMenu = ::CreatePopupMenu();
    InitMacros(&info->macroList);
    if (info->macroMenu) ReadMacros(&info->macroList, info->macroMenu, record->macroIndex, record->setupName);
    return true;
}

bool BuildPlotDialogInfo(TPlotDialogInfo* info, int16_t mode, PanelSetupRecord* record) {
    LocalEnv* env = CurrentEnv();
    if (!env) return false;
    info->originX = record->originX;
    info->originY = record->originY;
    info->copies = record->copies < 1 ? 1 : (record->copies > NV_MAX_COPIES ? int16_t(NV_MAX_COPIES) : record->copies);
    info->mirror = record->mirror;
    info->rotate = record->rotate;
    info->useOverlap = record->useOverlap;
    info->includeAll = record->includeAll;
    info->promptVinyl = record->promptVinyl;
    info->allColors = mode == 0 ? record->cutAllColors : record->plotAllColors;
    info->centerAcross = info->interactive = 0;
    info->mediaChoice = 0;

    int16_t colours = static_cast<int16_t>(GetColorCount());
    info->colors = static_cast<tagColorInfo*>(NVAllocLocked(&info->hColors, SIZE_T(colours) * sizeof(tagColorInfo)));
    if (!info->colors) return Fail(info, 3);
    bool fromSelection = GetSelectCount() > 0 && !info->byColor;
    info->colorCount = fromSelection ? FillColorsFromSelection(info->colors, colours) : FillColorsFromDrawing(info, colours);
    if (info->colorCount == 0) return Fail(info, 0, 20);
    info->colors[0].status = CI_SELECTED;

    SetDlgUnitRect(&info->previewRect, 9, 88, 455, 225);
    ::InflateRect(&info->previewRect, -1, -1);
    info->margin = record->artworkMargin;
    if (!LoadSetupNames(info, record)) return Fail(info);

    record->mediaX0 = record->mediaY0 = 0;
    // From here the info holds the usable area while the record keeps the full media: 600 wide
    // with a margin of 10 leaves 580, as the margin comes off both edges.
    if (record->useDeviceMargin) {
        info->mediaWidth -= 2 * record->deviceMargin;
        info->mediaLength -= 2 * record->deviceMargin;
    }
    info->mediaX0 = info->mediaY0 = 0;
    // Media without width or length (a set-up without sizes, a device margin as wide as the media)
    // cannot be laid out on.
    if (!(info->mediaWidth > 0) || !(info->mediaLength > 0)) return Fail(info, 0, 20);
    info->previewScale = (info->previewRect.bottom - info->previewRect.top) / info->mediaWidth;
    SetOriginPixels(info);

    if (env->mode == DOC_MODE_DRAW || GetSelectCount() == 0) {
        info->slotCount = static_cast<int16_t>(info->colorCount + 1);
        info->byColor = 1;
    } else {
        int16_t selected = static_cast<int16_t>(GetSelectCount());
        // The dialog can fall back to going by colour, so there must be a slot for each colour
        // even with few panels selected; the extra one is for all colours together. With 5
        // colours, 3 panels give 6 slots and 8 panels give 9.
        info->slotCount = static_cast<int16_t>((selected > info->colorCount ? selected : info->colorCount) + 1);
    }

    ComputeColorExtents(info);
    if (!RefreshExtent(info)) return Fail(info, 0, 20);
    if (info->rotate && info->extentY2 - info->extentY1 > info->mediaWidth) info->rotate = 0;

    info->panels = static_cast<PanelInfo*>(NVAllocLocked(&info->hPanels, SIZE_T(info->slotCount) * sizeof(PanelInfo)));
    info->selections = static_cast<SelectionRecord*>(
        NVAllocLocked(&info->hSelections, SIZE_T(info->slotCount) * sizeof(SelectionRecord)));
    info->currentStrips = static_cast<int16_t*>(NVAllocLocked(&info->hCurrentStrips, SIZE_T(info->slotCount) * 4));
    if (!info->panels || !info->selections || !info->currentStrips) return Fail(info, 3);
    for (int i = 0; i < info->slotCount; ++i) {
        PanelInfo& p = info->panels[i];
        HGLOBAL grid = nullptr;
        void* bytes = NVAllocLocked(&grid, NV_GRID_BYTES);
        if (!bytes) return Fail(info, 3);
        p.hGrid = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(grid));
        p.grid = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes));
        p.overlap = record->overlap;
        p.tileMargin = record->tileMargin;
        SelectionRecord& s = info->selections[i];
        s.originX = s.originY = 0;
        s.marks = static_cast<unsigned char*>(NVAllocLocked(&s.hMarks, SIZE_T(info->copies) * NV_MARKS_PER_COPY));
        if (!s.marks) {
            ShowErrorMsg(3);
            // Too little memory for the marks brings the job down to one copy, in the record as
            // well, and the slot tries again with a smaller block. Later slots then allocate for
            // one copy from the start.
            info->copies = record->copies = 1;
            s.marks = static_cast<unsigned char*>(NVAllocLocked(&s.hMarks, NV_MARKS_PER_COPY));
            if (!s.marks) return Fail(info);
        }
    }
    int16_t copies = info->copies;
    DividePanels(info, false);
    // Panel objects may ask for more copies than the record.
    if (info->copies > copies) {
        int16_t wanted = info->copies;
        // The marks still have room for the old number, so that number is put back before
        // ResizeCopyMarks is asked for the larger one.
        info->copies = copies;
        ResizeCopyMarks(info, wanted);
    }
    MeasureLayout(info);
    if (info->rotate && FGEQ(info->layoutWidth, info->mediaWidth)) {
        info->rotate = 0;
        MeasureLayout(info);
    }
    return true;
}

int DoCutPlotDialog(int16_t mode, PanelSetupRecord* record) {
    TPlotDialogInfo info;
    std::memset(&info, 0, sizeof info);
    LocalEnv* env = CurrentEnv();
    if (!env || !record || !CheckAndConnectRW(env->docWindow, 1)) return 0;
    if (env->mode == DOC_MODE_PLOT && GetSelectCount() == 0 && IsThereAnyPanel(0) && AskUser(154)) {
        SelectAllPanels(0);
        ClearAllAttentions();
    }
    info.byColor = 0;
    int32_t locked = 0;
    if (NothingToCut(record->includeAll, &info.byColor, &locked)) {
        ShowWarningMsg(locked ? 40 : 20);
        return 0;
    }
    if (!BuildPlotDialogInfo(&info, mode, record)) return 0;
    RunCutPlotDialog(mode, record, &info);
    if (mode == 0) record->cutAllColors = static_cast<int16_t>(info.allColors);
    else record->plotAllColors = static_cast<int16_t>(info.allColors);
    // The dialog object is gone by now; its destructor still reads the info, so the release must
    // not come earlier.
    FreeHandle(&info);
    return 0;
}

int HF_CutPanel(FuncStatus* status, void*) {
    status->status = FS_CANCELLED;
    ScreenInfo* screen = *_gDrawScreen;
    // The drawing's page stays as it was, whatever the dialog's renderings do with the screen.
    double* views[2] = {screen->pageHeight, screen->pageWidth};
    double kept[2] = {views[0] ? *views[0] : 0, views[1] ? *views[1] : 0};
    int result = 0;
    PanelSetupRecord* record = CurrentPanelSetup();
    if (record && OKToUsePort()) result = DoCutPlotDialog(0, record);
    CleanWorkHead(kHeadCutWork);
    status->status = FS_DONE;
    for (int i = 0; i < 2; ++i)
        if (views[i]) *views[i] = kept[i];
    gDDEPtr()->DeletePreview();
    return result;
}

// Both switches are changed only while the dialog runs, with no return between setting them and
// putting them back; a new early exit there would leave them changed.
int HF_FillPlot(FuncStatus* status, void*) {
    status->status = FS_CANCELLED;
    LocalEnv* env = CurrentEnv();
    PanelSetupRecord* record = CurrentPanelSetup();
    if (!env || !record) return 0;
    int32_t display = env->displaySwitch;
    env->displaySwitch = 0;
    record->fillPlotSwitch = 1;
    DoCutPlotDialog(1, record);
    record->fillPlotSwitch = 0;
    env->displaySwitch = display;
    gDDEPtr()->DeletePreview();
    return 0;
}
