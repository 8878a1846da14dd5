/*
 * Keeps one print set-up record for the whole program and makes printer device contexts from it.
 * gSetUp tells whether the record has been filled: InitPrintDlgRecord raises it, and GetPrinterDC
 * and HF_PrintSetup call that first while it is still 0. The synchronising functions reload the
 * record only while it names the system's default printer. When the record can name no printer,
 * GetPrinterDC falls back on the WIN.INI device line.
 */
#include "output/printerdevice.h"

#include <cstring>

#include "commands/handlers.h"
#include "engine/common/common.h"
#include "framework/printer.h"
#include "framework/stacking.h"

namespace {

TPrinter gRecord;
int gSetUp = 0;

constexpr DWORD kStandingFlags = PD_NOSELECTION | PD_NOPAGENUMS;
constexpr size_t kPrinterNameChars = 59;

bool SetUp() { return gSetUp > 0; }

void SetOwner() {
    gRecord.Data.hwndOwner = NVDialogOwner(CurrentEnvOrEmpty().docWindow, gGlobalEnv ? gGlobalEnv->mainFrame : nullptr);
}

void TraceError(const char* format, DWORD code) {
    Printf(format, static_cast<long>(code), static_cast<unsigned>(HIWORD(code)), static_cast<unsigned>(LOWORD(code)));
}

}  // namespace

TPrinter& NVPrintSetupRecord() { return gRecord; }
int NVPrintSetupCount() { return gSetUp; }

void InitPrintDlgRecord() {
    gRecord.Clear();
    gRecord.Data.lStructSize = sizeof(PRINTDLGA);
    SetOwner();
    gRecord.Data.Flags = kStandingFlags;
    gRecord.Data.nCopies = 1;
    ++gSetUp;
}

void NVResetPrintSetup() {
    gRecord.Clear();
    gSetUp = 0;
}

int NVSplitDeviceLine(char* text, char** device, char** driver, char** port) {
    *device = text;
    *driver = *port = nullptr;
    for (char* p = text; p && *p;) {
        if (*p == ',') {
            *p = '\0';
            ++p;
            if (!*driver) {
                *driver = p;
            } else {
                *port = p;
                return 1;
            }
            continue;
        }
        // CharNextA steps over a double-byte character as one, so its second byte is never tested
        // as a comma.
        p = ::CharNextA(p);
    }
    return 0;
}

int GetCurrPrintInfo(char* buffer, char** device, char** driver, char** port) {
    ::GetProfileStringA("windows", "device", "", buffer, NV_DEVICE_LINE_SIZE);
    return NVSplitDeviceLine(buffer, device, driver, port);
}

int GetPrinterDC(HDC* dc) {
    *dc = nullptr;
    if (!SetUp()) {
        InitPrintDlgRecord();
        // PD_RETURNDEFAULT shows no dialog; it fills the record with the default printer's names
        // and settings.
        if (!gRecord.Dialog(PD_RETURNDEFAULT)) return 0;
    }
    TPrinter::Names names;
    if (gRecord.GetNames(&names)) {
        Printf("Driver=%s", names.driver.c_str());
        Printf("Device=%s", names.device.c_str());
        Printf("Port=%s", names.port.c_str());
        *dc = gRecord.CreateDC();
    } else {
        char line[NV_DEVICE_LINE_SIZE] = {};
        char *device, *driver, *port;
        if (GetCurrPrintInfo(line, &device, &driver, &port)) *dc = ::CreateDCA(driver, device, port, nullptr);
    }
    return 1;
}

std::string NVPrinterDeviceName() {
    TPrinter::Names names;
    if (!gRecord.GetNames(&names)) return {};
    return names.device.substr(0, kPrinterNameChars);
}

void SynchronizePrinterDevice() {
    if (!SetUp() || !gRecord.Data.hDevNames) return;
    TPrinter::Names names;
    // A printer the user picked stays picked.
    if (!gRecord.GetNames(&names) || !names.isDefault) return;
    // With PD_RETURNDEFAULT both handles must be null on entry, or PrintDlg fails; freeing them
    // also drops the old default's names.
    gRecord.FreeHandles();
    SetOwner();
    if (!gRecord.Dialog(PD_RETURNDEFAULT)) {
        TraceError("2.errCode=%ld,(%x-%x)", gRecord.ExtendedError());
        // At 0 the next GetPrinterDC or HF_PrintSetup fills the record afresh.
        gSetUp = 0;
    }
}

void SynchronizeDevModeChange(const char* deviceName) {
    if (!SetUp() || !gRecord.Data.hDevNames) return;
    TPrinter::Names names;
    if (!gRecord.GetNames(&names)) return;
    if (names.isDefault && deviceName && ::lstrcmpiA(names.device.c_str(), deviceName) == 0) {
        Printf("going SynchronizePrinterDevice");
        SynchronizePrinterDevice();
    }
}

int HF_PrintSetup(FuncStatus* status, void*) {
    if (!SetUp()) InitPrintDlgRecord();
    // The owner is looked up again at each opening, since the current document may have changed
    // since the record was filled.
    SetOwner();
    if (!gRecord.Dialog(PD_PRINTSETUP)) {
        const DWORD code = gRecord.ExtendedError();
        TraceError("errCode=%ld,(%x-%x)", code);
        // The stored printer was the default one and the system's default has changed: the dialog
        // opens again over the new default.
        if (code == PDERR_DEFAULTDIFFERENT) {
            Printf("right on the spot!");
            // Without the old names the second opening has no stored default left to disagree with
            // the system's.
            gRecord.FreeHandles();
            gRecord.Dialog(PD_PRINTSETUP);
        }
    }
    // The command counts as done whatever the dialog returned, a cancel included.
    status->status = FS_DONE;
    return 1;
}
