// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"
#include "images/scanentry.h"
#include "shell/appwindow.h"

int HDH_ImagePencil(void*) { return NVDialogUnavailable(); }
int HDH_ImageLine(void*) { return NVDialogUnavailable(); }

int HF_MoveTemplate(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_DeleteTemplate(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_SelectTemplate(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ImageMarquee(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ImageLasso(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ImageEraser(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ImagePencil(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ImageLine(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PaintBucket(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PaintBox(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_PaintMode(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_NewScan(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_NewScanAndTrace(FuncStatus* status, void*) { return NVCommandUnavailable(status); }
int HF_ScanSetup(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

// What start-up and the application window take from this part: the callbacks cancel plainly.
TScannerLimits gScannerLimits;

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
