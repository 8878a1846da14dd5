// Entry points of the bitmap, scanning and colour-tracing code that start-up and the application
// window need before that code is built: each tells the user plainly and cancels.
#include "images/scanentry.h"
#include "shell/appwindow.h"
#include "engine/common/unavailable.h"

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
