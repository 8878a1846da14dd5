/*
 * Holds the dialog callback given at start-up, null until then and replaced by a later call, and
 * runs the system's print set-up dialog.
 */
#include "engine/editing/editinglinks.h"
#include <commdlg.h>
#include "framework/stacking.h"

namespace {
NVDoColorVecParamFn gDoColorVecParam = nullptr;
}

void NVLinkDoColorVecParam(NVDoColorVecParamFn callback) {
    NVTraceCall("NVLinkDoColorVecParam");
    gDoColorVecParam = callback;
}

NVDoColorVecParamFn NVGetDoColorVecParam() { return gDoColorVecParam; }

int BE_ImgToReducedSizeImg(tagNewImageRecord* source, tagNewImageRecord* output, int width, int height) {
    // Image records are made by the raster library, which has none to reduce yet.
    return 0;
}

int ChooserPrint(HWND parent) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = NVDialogOwner(parent, nullptr);
    pd.Flags = PD_PRINTSETUP;
    BOOL ok = ::PrintDlgA(&pd);
    // The dialog allocates these two blocks and leaves them to the caller; only yes or no is
    // passed on, so both are freed here.
    if (pd.hDevMode) ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
    return ok ? 1 : 0;
}
