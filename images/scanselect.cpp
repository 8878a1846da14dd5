/*
 * Lets the user pick the scanner model, and for some models an I/O port, then keeps the choice in
 * two globals and a small file. RunScannerSetup drives the sequence: it loads the stored
 * selection, runs the model dialog where the system allows other drivers, drops the old scanner
 * limits, asks for a TWAIN source if that model is in use, and finally writes the file. The
 * dialogs work on their own copy of the port, which reaches the global after OK. A cancel at
 * either step ends the set-up before anything is written.
 */
#include "images/scanselect.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/common/common.h"
#include "engine/resources/resids.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "framework/module.h"
#include "images/scanentry.h"
#include "images/twainscan.h"
#include "shell/appwindow.h"

// The position in this table is the value kept in gScannerIndex and in the selection file, so
// reordering changes the meaning of stored selections. TWAIN must stay at 0, the index used when
// no selection can be read. The name prefixes "UMAX" and "TWAIN" are compared in the code below,
// and a name must not contain "|", which separates the entries of the combo list.
const NVScannerModel gScannerInfo[kScannerModelCount] = {
    {"TWAIN", 3},
    {"HP Compatibles", 1},
    {"HP ScanJet", 1},
    {"HP ScanJet Plus", 1},
    {"HP ScanJet IIc", 1},
    {"PANASONIC FX-RS307", 4},
    {"PANASONIC FX-RS505", 5},
    {"PANASONIC FX-RS506", 6},
    {"UMAX OA-I ScanOffice", 0},
    {"UMAX Compatibles", 0},
    {"UMAX UG80", 0},
    {"UMAX UG630", 0},
    {"UMAX UC300", 0},
    {"UMAX UC630", 0},
    {"UMAX UC840", 0},
    {"UMAX UC1200S", 0},
    {"UMAX UC1200", 0},
    {"UMAX UC1260", 0},
    {"UMAX VISTA VT-600", 0},
};
int16_t gScannerIndex = 0;
int16_t gScannerPort = 0;

namespace {

bool ValidIndex(int index) { return index >= 0 && index < kScannerModelCount; }

bool OnlyTwain() { return IsWindows95() || IsWindowsNT(); }

// "share" served the scanner drivers of old systems; it is started from the Windows folder, never
// looked for along the search path, and only on systems that use those drivers.
void StartShareOnce() {
    static bool started = false;
    if (started || OnlyTwain()) return;
    // Set before the attempt, so a failed start is not tried again during the run.
    started = true;
    char folder[MAX_PATH];
    UINT n = ::GetWindowsDirectoryA(folder, sizeof folder);
    // Zero means failure; a result as large as the buffer means the path did not fit.
    if (n == 0 || n >= sizeof folder) return;
    std::string program = std::string(folder) + "\\share.exe";
    if (::GetFileAttributesA(program.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessA takes its command line as a writable buffer, hence the terminated copy.
    std::vector<char> line(program.begin(), program.end());
    line.push_back('\0');
    if (::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
}

// Four bytes, low byte first: index 12 with port 0x300 gives 0C 00 00 03. If the file can't be
// opened, the choice still holds for the run through the globals.
void WriteSelection(int16_t index, int16_t port) {
    std::FILE* f = std::fopen(GetScanSelectionPath().c_str(), "wb");
    if (!f) return;
    const uint8_t bytes[4] = {static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>((index >> 8) & 0xFF),
                              static_cast<uint8_t>(port & 0xFF), static_cast<uint8_t>((port >> 8) & 0xFF)};
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
}

// Gives -1 (CB_ERR) when nothing is selected, so callers test the sign or use ValidIndex.
int SelectionOf(HWND combo) { return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

// Dialog 6075: the port in its decimal reading, with a button for the model's default.
class TNVSetScanIODialog : public TNVGenericDialog {
public:
    TNVSetScanIODialog(TWindow* parent, ItemDataInfo* item, int model)
        : TNVGenericDialog(parent, IDD_SCANNER_PORT, GetUnitType(), 0, item, 1, GetResModule()), Model(model) {}
    const char* GetClassName() const override { return "TNVSetScanIODialog"; }

protected:
    void EvCommand(UINT id, HWND control, UINT code) override {
        // Puts the default into the edit item without closing the dialog; the user still has to
        // confirm it.
        if (id == NV_ID_BUTTON) {
            int32_t value = NVPortToDecimal(GetDefaultScanPort(Model));
            SetItemCurrData(0, &value, sizeof value);
            return;
        }
        TNVGenericDialog::EvCommand(id, control, code);
    }

private:
    int Model;
};

// Dialog 6077: the model list, and the port button for UMAX models.
class TNVScanSelDialog : public TNVGenericDialog {
public:
    TNVScanSelDialog(TWindow* parent, ItemDataInfo* item, int16_t index, int16_t port)
        : TNVGenericDialog(parent, IDD_SCANNER_MODEL, GetUnitType(), 0, item, 1, GetResModule()),
          Remembered(index), Port(port) {}
    const char* GetClassName() const override { return "TNVScanSelDialog"; }
    int16_t Port;

protected:
    void SetupWindow() override {
        TNVGenericDialog::SetupWindow();
        EnablePortButton(Remembered);
    }
    void EvCommand(UINT id, HWND control, UINT code) override {
        TNVGenericDialog::EvCommand(id, control, code);
        if (id == NV_ID_COMBO && (code == CBN_CLOSEUP || code == CBN_SELCHANGE)) {
            int sel = Selection();
            EnablePortButton(sel);
            // Closing the list after a change can bring both notifications. The second finds the
            // model already remembered and leaves a valid port alone. A real change of model
            // replaces a typed port with the new default.
            if (sel >= 0 && (sel != Remembered || Port < 1)) {
                Remembered = static_cast<int16_t>(sel);
                Port = GetDefaultScanPort(sel);
            }
        } else if (id == NV_ID_BUTTON) {
            AskPort();
        }
    }
    // Without a selection the dialog stays open. The index goes straight to the global, while the
    // port stays in Port for GetScannerModel to collect.
    void Ok() override {
        int sel = Selection();
        if (sel < 0) return;
        if (sel != Remembered || Port < 1) Port = GetDefaultScanPort(sel);
        gScannerIndex = static_cast<int16_t>(sel);
        TNVGenericDialog::Ok();
    }

private:
    int Selection() const { return SelectionOf(GetItemHandle(NV_ID_COMBO)); }
    void EnablePortButton(int index) {
        ::EnableWindow(GetItemHandle(NV_ID_BUTTON), ValidIndex(index) && GetDefaultScanPort(index) >= 0);
    }
    void AskPort() {
        int sel = Selection();
        if (!ValidIndex(sel)) return;
        if (sel != Remembered || Port < 1) {
            Remembered = static_cast<int16_t>(sel);
            Port = GetDefaultScanPort(sel);
        }
        // Read as 32 bits, so that a number too large for a port is refused rather than wrapped.
        int32_t value = NVPortToDecimal(Port);
        // Repeats until the number is in range or the user cancels, which leaves Port as it was.
        // The refused number stays in value and is shown again on the next pass.
        for (;;) {
            ItemDataInfo item;
            SetItemDataInfo(&item, NV_ITEM_VALUE, NV_DATA_WHOLE, &value, sizeof value);
            TNVSetScanIODialog dialog(this, &item, sel);
            if (GetResModule()->ExecDialog(&dialog) != IDOK) return;
            GetItemData(&item, &value, sizeof value);
            if (value > 0 && value <= kMostPortDecimal) break;
            if (value > 0) ShowAnyMessage(NV_STR_SCAN_PORT_RANGE, Handle);
            else ShowPCMessage(NV_MSG_INVALID_SIZE, Handle);
        }
        Port = NVPortFromDecimal(value);
    }
    // The model that Port belongs to; a selection that differs from it makes the port stale.
    int16_t Remembered;
};

}  // namespace

int16_t GetDefaultScanPort(int index) {
    return ValidIndex(index) && std::strncmp(gScannerInfo[index].name, "UMAX", 4) == 0 ? 0x300 : -1;
}

std::string GetScanSelectionPath() {
    char folder[256] = "";
    GetNorvaDataDirectory(folder, sizeof folder);
    std::string name = "NVSTUD55.DVR";
    // Swaps the three-letter extension, giving NVSTUD55.SML.
    name = name.substr(0, name.size() - 3) + "SML";
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + name;
}

bool ReadScanSelection(int16_t* index, int16_t* port) {
    if (OnlyTwain()) {
        *index = 0;
        *port = 0;
        return true;
    }
    std::FILE* f = std::fopen(GetScanSelectionPath().c_str(), "rb");
    if (!f) return false;
    uint8_t bytes[4];
    size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    // A short file is passed on with its real byte count, so the parser decides whether it will
    // do.
    return NVParseScanSelection(bytes, n, index, port);
}

bool GetScannerModel(TWindow* parent, int16_t* index) {
    std::string list;
    for (const NVScannerModel& m : gScannerInfo) list += std::string(m.name) + "|";
    // An index outside the table starts the dialog at the first model.
    int16_t chosen = ValidIndex(*index) ? *index : 0;
    ItemDataInfo item;
    SetComboItemDataInfo(&item, NV_DATA_WHOLE, &chosen, list.c_str(), sizeof chosen);
    TNVScanSelDialog dialog(parent, &item, chosen, gScannerPort);
    TModule* module = GetResModule();
    if (!module || module->ExecDialog(&dialog) != IDOK) return false;
    gScannerPort = dialog.Port;
    *index = gScannerIndex;
    return true;
}

int RunScannerSetup() {
    StartShareOnce();
    // An unreadable selection falls back to index 0 with no port.
    if (!ReadScanSelection(&gScannerIndex, &gScannerPort)) gScannerIndex = gScannerPort = 0;
    if (!OnlyTwain()) {
        int16_t index = gScannerIndex;
        if (!GetScannerModel(gAppWindow, &index)) return 0;
    }
    // Comes after the model dialog, so a cancel there keeps the present limits.
    gLimit.ReleaseMem();
    if (std::strncmp(gScannerInfo[gScannerIndex].name, "TWAIN", 5) == 0) {
        LocalEnv* env = CurrentEnv();
        HWND owner = env && env->docWindow ? env->docWindow : gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
        int chosen = NVIMG_L_TwainSelect(owner);
        // Backing out of the source dialog is silent; other failures are reported. Both return
        // before the selection file is written.
        if (chosen <= 0) {
            if (chosen != NVIMG_TWAIN_CANCEL && chosen != NVIMG_TWAIN_CLOSED) mem_error(owner, chosen);
            return 0;
        }
    }
    gLimit.setupDone = 1;
    WriteSelection(gScannerIndex, gScannerPort);
    return 1;
}

int HF_ScanSetup(FuncStatus* status, void* record) {
    int result = RunScannerSetup();
    // Byte offset 4 is the third 16-bit word. It is filled after a cancel too, so the outcome must
    // be taken from the return value.
    if (record) std::memcpy(static_cast<char*>(record) + 4, &gScannerIndex, sizeof gScannerIndex);
    if (status) status->status = FS_DONE;
    return result;
}

void TNVAppWindow::ScannerSetup() { RunScannerSetup(); }
