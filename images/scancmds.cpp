// The scan commands: a scan is acquired with the chosen scanner's driver or through TWAIN, placed by
// the user as a box of its size and stored in the drawing as a placed bitmap.
#include <cstring>

#include "commands/handlers.h"
#include "commands/hdhoffset.h"
#include "commands/menustatus.h"
#include "documents/drawwindow.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/resources/cmdids.h"
#include "engine/tiffimgs/tiffimgs.h"
#include "images/scanentry.h"
#include "images/scanselect.h"
#include "images/twainscan.h"

TScannerLimits gLimit;

namespace {

void RefreshMenus() {
    NewProcessMenuStatus();
    UpdateLayoutCheckMark();
}

int Acquire(LocalEnv* env, tagNewImageRecord* image) {
    const NVScannerModel* model = &gScannerInfo[gScannerIndex];
    TWindow* draw = env->drawWindow;
    switch (model->kind) {
        case 0: return UmaxScan(draw, image, model, GetScannerInfo, &gLimit, ChangeOrient);
        case 1: return HPScan(draw, image, model, GetScannerInfo, &gLimit, ChangeOrient);
        case 3: return TWAINSC0(TWindow::FromHandle(env->docWindow), image, 1);
        case 4:
        case 5:
        case 6: return PanasonicScan(draw, image, model, GetScannerInfo, &gLimit, ChangeOrient);
        default: return 0;
    }
}

}  // namespace

// Scans, lets the user place the scan and stores it: 1 with the stored entity in *stored.
int ScanImage(FuncStatus* status, int32_t* stored) {
    *stored = 0;
    status->status = FS_CANCELLED;
    LocalEnv* env = CurrentEnv();
    if (!env) return 0;
    tagNewImageRecord* image = CreateImageRecord();
    if (!image) return 0;
    tagNewImageRecord* was = env->currentImage;
    env->currentImage = image;
    bool redraw = env->templateShown != 0;
    auto discard = [&] {
        if (env->currentImage == image) env->currentImage = was;
        DisposeImageRecord(image);
    };
    if (!ReadScanSelection(&gScannerIndex, &gScannerPort)) {
        void* record = nullptr;
        GetHDHPara(env->paramBlock, CMD_SCANSETUP, &record);
        if (!HF_ScanSetup(status, record)) {
            discard();
            status->status = FS_CANCELLED;
            RefreshMenus();
            return 0;
        }
    }
    if (gScannerIndex < 0 || gScannerIndex >= kScannerModelCount) gScannerIndex = 0;
    if (!Acquire(env, image)) {
        discard();
        status->status = FS_CANCELLED;
        RefreshMenus();
        return 0;
    }
    double x = 0, y = 0, spare = 0;
    short placed = 0;
    if (!PutBoxWithTab(&placed, 0, 0, image->width, image->height, &x, &y, &spare)) {
        discard();
        status->status = FS_CANCELLED;  // a command chosen meanwhile is pending
        if (redraw) Regen();
        RefreshMenus();
        return 0;
    }
    NVUndoStep step(NVGetCurrentDrawing());
    LinkImageRecord(image);
    image->left = x;
    image->top = y + image->height;
    image->flags |= NV_IMAGE_EDITED;  // its pixels are in no file yet: saving the drawing offers to keep them
    if (StoreImage(x + image->width / 2, y + image->height / 2, image->width / 2, image->height / 2, image->unitsPerInch,
                   GetImageIDByImagePtr(image), env->workListHead, stored) != 0) {
        // No entity for it: the record goes again, and nothing is said to be done.
        UnlinkImageRecord(image);
        discard();
        *stored = 0;
        RefreshMenus();
        return 0;
    }
    if (env->templateShown == 0) env->templateShown = 2;
    NVIMG_InstallDrawHook();  // a driver's scan is the first image of the run that no file brought
    status->status = FS_DONE;
    NVDrawingChanged();
    Regen();
    RefreshMenus();
    return 1;
}

int HF_NewScan(FuncStatus* status, void*) {
    int32_t stored = 0;
    return ScanImage(status, &stored);
}

int HF_NewScanAndTrace(FuncStatus* status, void*) {
    int32_t stored = 0;
    if (!ScanImage(status, &stored)) return 0;
    // The tracing itself belongs to the effects library, which cannot trace yet: the scan stays placed.
    NVTellUnavailable();
    return 0;
}
