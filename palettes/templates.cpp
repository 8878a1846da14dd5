// Bitmap templates in the drawing: how they are shown (fully, faded to trace over, or hidden) and
// the command that opens a raster file and places it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "commands/handlers.h"
#include "commands/menustatus.h"
#include "documents/docentry.h"
#include "engine/common/common.h"
#include "engine/edit2/edit2.h"
#include "engine/tiffimgs/tiffimgs.h"

namespace {

bool IsTemplate(int32_t entity) { return IsTemplateObject(entity) || IsTemplateInCompound(entity); }

void RefreshMenus() {
    NewProcessMenuStatus();
    UpdateLayoutCheckMark();
}

}  // namespace

int HF_ToggleTemplate(FuncStatus* status, void* record) {
    LocalEnv* env = CurrentEnv();
    if (env && env->mode != DOC_MODE_PAINT) {
        int16_t request = 0;  // the record's fourth word: the command's offset from "show"
        if (record) std::memcpy(&request, static_cast<const char*>(record) + 6, sizeof request);
        env->templateShown = 2 - std::clamp<int16_t>(request, 0, 2);
        if (env->templateShown == 0) {
            // Hidden templates cannot stay selected; what else is selected stays so.
            std::vector<int32_t> drop;
            TraverseSelectStack([&](int32_t e) {
                if (IsTemplate(e)) drop.push_back(e);
            });
            for (int32_t e : drop) RemoveEntityFromStack(e);
            NVSelectionChanged();
        }
        Regen();
        RefreshMenus();
    }
    if (status) status->status = FS_DONE;
    return 1;
}

int HF_OpenTemplate(FuncStatus* status, void*) {
    LocalEnv* env = CurrentEnv();
    if (!env || !status) return 0;
    const bool paint = env->mode == DOC_MODE_PAINT;
    status->status = paint ? CMD_DRAWMODE : FS_CANCELLED;
    short type = gPrefs ? gPrefs->lastTemplateType : 0;
    char path[MAX_PATH] = "";
    if (!OpenNorvaTemplate(path, &type)) {
        RefreshMenus();
        return 0;
    }
    if (gPrefs) gPrefs->lastTemplateType = type;
    tagNewImageRecord* image = CreateImageRecord();
    if (!image) {
        ShowStatusMsg(NVIMG_ERR_MEMORY);
        RefreshMenus();
        return 0;
    }
    // The document's current image goes back to what it was unless the new one is placed.
    tagNewImageRecord* was = env->currentImage;
    AnimateWaitCursor(0);
    int read = OpenAnyImage(&env->viewDC, path, image, 0, 1, 0);
    AnimateWaitCursor(2);
    if (!read) {
        status->status = FS_CANCELLED;
        DisposeImageRecord(image);
        RefreshMenus();
        return 0;
    }
    image->fileType = type;
    double x = 0, y = 0, spare = 0;
    short placed = 0;
    if (!PutBoxWithTab(&placed, 0, 0, image->width, image->height, &x, &y, &spare)) {
        DisposeImageRecord(image);
        env->currentImage = was;
        status->status = paint ? CMD_DRAWMODE : FS_CANCELLED;  // a command chosen meanwhile is pending
        RefreshMenus();
        return 0;
    }
    LinkImageRecord(image);
    image->left = x;
    image->top = y + image->height;
    int32_t entity = 0;
    if (StoreImage(x + image->width / 2, y + image->height / 2, image->width / 2, image->height / 2, image->unitsPerInch,
                   GetImageIDByImagePtr(image), env->workListHead, &entity, image->fileName) != 0) {
        // No entity for it: the record goes again, and nothing is said to be done.
        UnlinkAndDisposeImageRecord(image);
        env->currentImage = was;
        status->status = FS_CANCELLED;
        RefreshMenus();
        return 0;
    }
    env->currentImage = image;
    if (env->templateShown == 0) env->templateShown = 2;
    // A placed template ends paint mode: the image painted on is no longer the current one.
    status->status = paint ? CMD_DRAWMODE : FS_DONE;
    NVDrawingChanged();
    Regen();
    RefreshMenus();
    return 1;
}
