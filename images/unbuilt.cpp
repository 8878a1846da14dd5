// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"
#include "images/scanentry.h"
#include "shell/appwindow.h"

int HF_NewScan(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_NewScanAndTrace(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ScanSetup(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

// What start-up and the application window take from this part: the callbacks cancel plainly.
TScannerLimits gScannerLimits;

int DoColorVecParam(HWND, ColorTracingRecord*, tagNewImageRecord*, RECT*, tagNewImageRecord*, short*, short*) {
    NVTellUnavailable();
    return 0;
}

int GetScannerInfo(void*, void*, tagNewImageRecord*, int, char*, int) {
    NVTellUnavailable();
    return 0;
}

int ChangeOrient(tagNewImageRecord*) { return 0; }

void TScannerLimits::ReleaseMem() {
    for (int i = 0; i < 3; ++i) {
        if (Blocks[i]) ::GlobalFree(Blocks[i]);
        Blocks[i] = nullptr;
        Sizes[i] = 0;
    }
}

void TNVAppWindow::ScannerSetup() { NVTellUnavailable(); }
