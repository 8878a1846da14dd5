// The job header and the hand-off of cut and plot jobs to the format library's send routine.
#include "output/cutplot.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/resids.h"
#include <cstdio>
#include <cstring>

namespace {
// The output file is kept for the whole run: the next file is asked for in the same folder.
char gOutputPath[MAX_PATH] = "";


// A negative position counts as 0, and a null menu gives an empty string.
std::string MenuText(HMENU menu, int position) {
    char text[64] = "";
    if (menu) ::GetMenuStringA(menu, static_cast<UINT>(position < 0 ? 0 : position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The resource string is used as a printf format, so it may hold at most two conversions, both %s.
// Null arguments become empty strings, so that %s never meets a null pointer.
void Warn(HWND owner, int id, const char* arg1 = nullptr, const char* arg2 = nullptr) {
    char format[512] = "", text[1024] = "";
    GetResString(id, format, sizeof format);
    std::snprintf(text, sizeof text, format, arg1 ? arg1 : "", arg2 ? arg2 : "");
    NVMessageBox(text, MB_TASKMODAL | MB_ICONWARNING, owner);
}

// The identifier of the colour layer at a colour position.
uint16_t IdAtIndex(int index) {
    uint16_t id = 0;
    GetColorInfoByColorOrder(index, &id, nullptr, nullptr, nullptr);
    return id;
}
}  // namespace

// Gives the current local date and time, without seconds, in the system's locale rather than the
// user's.
std::string JobDateTime() {
    char date[64] = "", time[64] = "";
    ::GetDateFormatA(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof date);
    ::GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, sizeof time);
    return std::string(date) + ", " + time;
}

// Fills what is common to all panels of a job. The vinyl text and output file are left zeroed
// here, and SendPanel sets them before each hand-off.
void BuildJobHeader(JobHeader* h, const TPlotDialogInfo& info, const PanelSetupRecord& record, int16_t cutToMode,
                    const char* note, const char* dateTime) {
    // Clearing comes first, so that padding and fields not set below hold zeros instead of stack
    // contents.
    std::memset(h, 0, sizeof *h);
    std::memcpy(h->signature, "\x04\x08\x05\x03", 4);
    h->version = 1;
    h->headerSize = sizeof *h;
    h->optionValue = static_cast<uint16_t>(record.optionValue3);
    h->stripCount = static_cast<uint16_t>(info.stripCount);
    h->originX = info.originX;
    h->originY = info.originY;
    h->firstTileLength = info.jobLength;
    h->firstTileWidth = info.jobWidth;
    h->layoutLength = info.layoutTotal;
    h->layoutWidth = info.drawnWidth;
    h->tileMargin = record.tileMargin;
    LocalEnv* env = CurrentEnv();
    double step = env ? env->stepValue : 0.001;
    h->stepValue = step;
    h->optionSwitch12 = static_cast<uint16_t>(record.optionCheck12);
    h->optionSwitch11 = static_cast<uint16_t>(record.optionCheck11);
    h->cutToMode = static_cast<uint16_t>(cutToMode);
    h->one92 = 1;
    h->three94 = 3;
    NVCopyField(h->none, sizeof h->none, "None");
    NVCopyField(h->macro, sizeof h->macro, MenuText(info.macroMenu, info.macroList.macroIndex).c_str());
    // The second macro's index is one behind its menu position, where position 0 serves as the
    // entry for no choice: -1 reads position 0, 0 reads 1 and 2 reads 3.
    int second = info.macroList.macroIndex2 < 0 ? 0 : info.macroList.macroIndex2 + 1;
    NVCopyField(h->macro2, sizeof h->macro2, MenuText(info.macroMenu, second).c_str());
    NVCopyField(h->note, sizeof h->note, note);
    // The cast drops the fraction, so the fallback step of 0.001 is stored as 0 here, while
    // stepValue keeps it in full.
    h->step756 = h->step758 = static_cast<uint16_t>(static_cast<int>(step));
    NVCopyField(h->dateTime, sizeof h->dateTime, dateTime);
    h->mediaLength = static_cast<float>(record.mediaX1 - record.mediaX0);
    h->mediaWidth = static_cast<float>(record.mediaY1 - record.mediaY0);
    NVCopyField(h->computer, sizeof h->computer, GetMyComputerName());
}

namespace {
// Sends one panel; false when it was not handed over (its file was not chosen).
bool SendPanel(HWND owner, TPlotDialogInfo* info, PanelInfo* panel, const std::vector<uint16_t>& ids, int16_t cutToMode,
               const char* setupName, const char* vinylText, JobHeader* header) {
    if (cutToMode == NV_CUTTO_FILE) {
        // The first file starts from the working path. Later the last file name is cut off, so
        // "C:\Jobs\a.plt" becomes "C:\Jobs", and that folder is made current before the dialog
        // opens.
        if (!gOutputPath[0]) lstrcpynA(gOutputPath, GetWorkingPath(), MAX_PATH);
        else if (char* slash = std::strrchr(gOutputPath, '\\')) *slash = '\0';
        ::SetCurrentDirectoryA(gOutputPath);
        char title[128] = "", filter[256] = "";
        GetResString(6006, title, sizeof title);
        GetResString(6050, filter, sizeof filter);
        if (!NVSaveAsDialog(owner, title, filter, gOutputPath)) return false;
        // The header has room for 127 characters: a longer path would name another file.
        if (std::strlen(gOutputPath) >= sizeof header->outputFile) {
            Warn(owner, NV_STR_OUTPUT_PATH_LONG);
            return false;
        }
        // This only informs the user; the job still goes out.
        if (!info->deviceInteractive) Warn(owner, 8109);
    }
    // One header serves all panels of the job, so the fields that can differ between panels are
    // rewritten on each call.
    NVCopyField(header->vinylText, sizeof header->vinylText, vinylText);
    NVCopyField(header->outputFile, sizeof header->outputFile, cutToMode == NV_CUTTO_FILE ? gOutputPath : "");
    DoCutPlot(panel, ids.data(), static_cast<int>(ids.size()), cutToMode, info->allColors, setupName, header);
    // Strips that went out are left out until the user ticks them again.
    PanelGridView g = GridOf(*panel);
    // The panel may have more strips than the grid has rows, so both limits apply.
    for (int s = 0; s < panel->stripCount && s < NV_GRID_ROWS; ++s) g.SetTick(s, 0);
    return true;
}

// Copies the dialog's job-wide placement, mirror, rotation and copy count into the panel about to
// be sent.
void TakeJobSettings(PanelInfo& p, const TPlotDialogInfo& info) {
    p.originX = info.originX;
    p.originY = info.originY;
    p.mirror = info.mirror;
    p.rotate = info.rotate;
    p.copies = info.copies;
}
}  // namespace

// Builds one header, gathers the colour layer identifiers, then sends either a single panel (by
// colour) or each matching selected panel in turn. It returns without sending when there is no
// current entry or no layer to cut.
void SendCutPlotJobs(HWND owner, TPlotDialogInfo* info, PanelSetupRecord* record, int16_t cutToMode,
                     const char* setupName, const char* vinylText, const char* note) {
    JobHeader header;
    BuildJobHeader(&header, *info, *record, cutToMode, note, JobDateTime().c_str());
    if (InPlotMode() && GetSelectCount() > 0) MarkAllSelectedObjects();
    int k = CurrentEntry(*info);
    if (k < 0) return;
    std::vector<uint16_t> ids;
    int unit = k;
    if (info->allColors && info->byColor) {
        for (int i = 0; i < info->colorCount; ++i)
            if (info->colors[i].status != CI_HIDDEN) ids.push_back(IdAtIndex(info->colors[i].colorIndex));
        // By colour, panels holds one entry per colour, with the all-colours panel right after
        // them: with three colours, 0 to 2 are single colours and 3 is all of them. The array
        // therefore needs colorCount + 1 entries.
        unit = info->colorCount;
    } else if (info->allColors) {
        // When not working by colour, the layers come from the document's own colour order; failed
        // lookups and hidden layers are passed over.
        for (int i = 0, n = GetColorCount(); i < n; ++i) {
            uint16_t id = 0;
            short status = 0;
            if (GetColorInfoByColorOrder(i, &id, nullptr, &status, nullptr) && status != kLayerHidden) ids.push_back(id);
        }
    } else {
        ids.push_back(IdAtIndex(info->colors[k].colorIndex));
    }
    // This happens when every layer is hidden. SendPanel relies on having at least one identifier.
    if (ids.empty()) return;
    if (gDDEPtr()->IsLocalJX() == -1) {
        Warn(nullptr, 8108, "Runwell", "Runwell");
        return;
    }
    if (info->byColor) {
        PanelInfo& p = info->panels[unit];
        TakeJobSettings(p, *info);
        if (IsCurrentUnitSelected(info)) SendPanel(owner, info, &p, ids, cutToMode, setupName, vinylText, &header);
        return;
    }
    // The loop may change this switch in the caller's record, so its value is kept and put back at
    // the end. An early return added inside the loop would have to restore it too.
    int32_t kept = record->cutPlotCheck400;
    std::vector<int32_t> panels = SelectedFreePanels();
    // j indexes both the selected panels and info->panels, so panels of another colour are skipped
    // without closing the gap. slotCount guards the end of the second array.
    for (size_t j = 0; j < panels.size() && j < size_t(info->slotCount); ++j) {
        if (GetColorIndexByColorID(ObjectColorId(panels[j])) != info->colors[k].colorIndex) continue;
        PanelInfo& p = info->panels[j];
        // Settings are taken before the tick test, so a panel with no ticked strip is updated too,
        // though not sent.
        TakeJobSettings(p, *info);
        if (!IsAnyTileSelected(p)) continue;
        if (GetSelectCount() > 1) record->cutPlotCheck400 = 1;
        // The result is not needed: if the user cancels the file for one panel, the loop goes on
        // to the next.
        SendPanel(owner, info, &p, ids, cutToMode, setupName, vinylText, &header);
    }
    record->cutPlotCheck400 = kept;
}
