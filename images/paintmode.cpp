// Entering paint mode on a placed bitmap, storing what was painted when it ends, and what every paint
// tool shares: the image it works on, pixels under points, redrawing around a change.
#include "images/paintmode.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/handlers.h"
#include "engine/resources/cmdids.h"
#include "engine/resources/resids.h"

namespace {

enum : int {
    MSG_NO_IMAGE_SELECTED = 6039,
    MSG_ONE_IMAGE_ONLY = 6139,
    MSG_NOT_BLACK_AND_WHITE = 12136,
    MSG_PAINT_BLACK_AND_WHITE = 30,
    STR_TEMPLATES_WHILE_PAINTING = 40265,
};

DrawingDatabase* Db() { return NVGetCurrentDrawing(); }

const ImageData* ImageOf(int32_t entity) {
    DrawingDatabase* db = Db();
    if (!db || !db->IsLive(entity) || db->Entry(entity).type != kEntImage) return nullptr;
    return std::get_if<ImageData>(db->Data(entity));
}

// The selected placed object when exactly one is selected and it is a placed image.
int32_t SelectedImageEntity() {
    DrawingDatabase* db = Db();
    if (!db || GetSelectCount() != 1) return 0;
    int32_t e = db->Selection().front();
    return ImageOf(e) ? e : 0;
}

void Relabel(LocalEnv* env, int text) {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    if (!bar) return;
    HMENU sub = ::GetSubMenu(bar, env->docWindow && ::IsZoomed(env->docWindow) ? NV_MENUPOS_VIEW + 1 : NV_MENUPOS_VIEW);
    char label[128] = "";
    GetResString(text, label, sizeof label);
    if (sub) ReplaceMenuItemString(sub, CMD_TOGGLETEMPLATE, label);
}

int Done(FuncStatus* status, short result) {
    status->status = result;
    UpdateLayoutCheckMark();
    return 1;
}

// A name for the stored pixels in the system's temporary folder: "_nv" and a number, ".tff".
std::string TemporaryImageName() {
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    DWORD n = ::GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder || !::GetTempFileNameA(folder, "_nv", 0, name)) return {};
    ::DeleteFileA(name);
    std::string path = name;
    if (path.size() < 3) return {};
    path.replace(path.size() - 3, 3, "tff");
    return path;
}

}  // namespace

int32_t NVEntityOfImage(const tagNewImageRecord* image) {
    DrawingDatabase* db = Db();
    if (!db || !image || image->id <= 0) return 0;
    for (int32_t e = kFirstFreeEntity; e < db->EntryCount(); ++e) {
        const ImageData* d = ImageOf(e);
        if (d && d->imageId == image->id) return e;
    }
    return 0;
}

int HF_PaintMode(FuncStatus* status, void*) {
    LocalEnv* env = CurrentEnv();
    DrawingDatabase* db = Db();
    if (!env || !db) {
        status->status = FS_CANCELLED;
        return 1;
    }
    const int32_t entity = SelectedImageEntity();
    const ImageData* placed = ImageOf(entity);
    tagNewImageRecord* source = placed ? GetImagePtrByImageID(placed->imageId) : nullptr;
    if (!source) {
        ShowAnyMessage(GetSelectCount() < 2 ? MSG_NO_IMAGE_SELECTED : MSG_ONE_IMAGE_ONLY);
        return Done(status, FS_DONE);
    }
    ResetSelectStack();
    NVSelectionChanged();
    if (source->imageType != NV_IMAGE_TYPE_BW || source->bitsPerPixel != 1) {
        ShowAnyMessage(MSG_NOT_BLACK_AND_WHITE);
        Regen();
        return Done(status, FS_DONE);
    }
    if (!FEQ(placed->angle, 0.0)) {
        // The tools map the pixels upright; a turned bitmap would be painted in the wrong places.
        ShowAnyMessage(IDS_PAINT_TURNED_IMAGE);
        Regen();
        return Done(status, FS_DONE);
    }

    tagNewImageRecord* copy = CreateImageRecord();
    if (!copy || !DuplicateImageRecord(source, copy, &source->rect, 0) || !LinkImageRecord(copy)) {
        // Back to draw mode, which puts the half-entered mode right.
        DisposeImageRecord(copy);
        status->status = CMD_DRAWMODE;
        return 1;
    }
    env->mode = DOC_MODE_PAINT;
    Relabel(env, STR_TEMPLATES_WHILE_PAINTING);
    std::memcpy(copy->fileName, source->fileName, sizeof copy->fileName);
    std::memcpy(copy->firstFileName, source->firstFileName, sizeof copy->firstFileName);
    copy->flags = (copy->flags & ~NV_IMAGE_EDITED) | NV_IMAGE_PAINTING;
    // The copy lies where the placed object shows the image.
    copy->left = placed->cx - placed->hw;
    copy->top = placed->cy + placed->hh;
    copy->width = 2 * placed->hw;
    copy->height = 2 * placed->hh;
    ImageData shows = *placed;
    shows.imageId = copy->id;
    SetMark(5);
    db->ReplaceData(entity, shows);
    SetMark(6);
    env->currentImage = copy;
    ResetBitmapUndoInfo();
    if (env->templateShown == 0) env->templateShown = 2;

    double x1, y1, x2, y2;
    GetImageBox(copy, &x1, &y1, &x2, &y2);
    if (*_gDrawScreen && env->viewWindow) (*_gDrawScreen)->ZoomBy2Points(x1, y1, x2, y2, 6);
    Regen();
    return Done(status, FS_DONE);
}

namespace {
// Stores one painted image; false when its file could not be written (the user was told).
bool StorePainted(tagNewImageRecord* image) {
    if (!(image->flags & NV_IMAGE_EDITED) || !image->dib) return true;
    const std::string path = TemporaryImageName();
    int written = path.empty() ? NVIMG_ERR_WRITE : NVIMG_WriteFile(image, path.c_str(), NVIMG_FILE_TIFF, 0);
    if (written != NVIMG_SUCCESS) {
        ShowStatusMsg(written);
        return false;
    }
    if (!image->firstFileName[0]) std::memcpy(image->firstFileName, image->fileName, sizeof image->fileName);
    std::snprintf(image->fileName, sizeof image->fileName, "%s", path.c_str());
    // The pixels live only in a working file now: the drawing's save asks where to keep them.
    image->flags &= ~NV_IMAGE_EDITED;
    // The placed object names the stored file, so that the drawing reads it when opened again.
    DrawingDatabase* db = Db();
    const int32_t entity = NVEntityOfImage(image);
    if (const ImageData* placed = ImageOf(entity); placed && db) {
        ImageData named = *placed;
        named.fileName = path;
        SetMark(5);
        db->ReplaceData(entity, named);
        SetMark(6);
        NVDrawingChanged();
    }
    return true;
}
}  // namespace

int NVStorePaintedImage(LocalEnv* env) {
    if (!env) return 1;
    // The image painted on, whichever is current now (placing a template makes the new one current).
    for (tagNewImageRecord* image = env->templateList; image; image = image->next) {
        if (!(image->flags & NV_IMAGE_PAINTING)) continue;
        if (!StorePainted(image)) return 0;
        image->flags &= ~NV_IMAGE_PAINTING;
    }
    ResetBitmapUndoInfo();
    return 1;
}

int HF_PaintUndo(FuncStatus* status, void*) {
    tagNewImageRecord* image = CurrentEnv() ? CurrentEnv()->currentImage : nullptr;
    if (!UndoBitmap()) {
        ShowAnyMessage(IDS_EDIT_NOTHING_TO_UNDO);
        status->status = FS_CANCELLED;
        return 1;
    }
    double x1, y1, x2, y2;
    GetImageBox(image, &x1, &y1, &x2, &y2);
    PortRegen(x1, y1, x2, y2, 0);
    status->status = FS_DONE;
    return 1;
}

tagNewImageRecord* PaintTarget(FuncStatus* status) {
    LocalEnv* env = CurrentEnv();
    tagNewImageRecord* image = env && env->templateList ? env->currentImage : nullptr;
    // Only the copy paint mode made is painted on: what is painted anywhere else would never be stored.
    if (image && !(image->flags & NV_IMAGE_PAINTING)) image = nullptr;
    if (image && (image->imageType != NV_IMAGE_TYPE_BW || image->bitsPerPixel != 1)) {
        ShowPCMessage(MSG_PAINT_BLACK_AND_WHITE);
        image = nullptr;
    }
    if (!image) status->status = FS_CANCELLED;
    return image;
}

int ClampToImage(const tagNewImageRecord* image, int* x, int* y) {
    if (!image || !x || !y) return 0;
    const int w = image->rect.right - image->rect.left, h = image->rect.bottom - image->rect.top;
    const int cx = std::max(0, std::min(*x, w)), cy = std::max(0, std::min(*y, h));
    const int changed = cx != *x || cy != *y;
    *x = cx;
    *y = cy;
    return changed;
}

void PixelAt(const tagNewImageRecord* image, double x, double y, int* px, int* py) {
    DrawingToBitmap(image, x, y, px, py);
    if (image) {
        *px -= image->rect.left;
        *py -= image->rect.top;
    }
}

void PixelAtCursor(const tagNewImageRecord* image, const POINT* cursor, int* px, int* py) {
    double x = 0, y = 0;
    if (cursor && *_gDrawScreen) (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &x, &y);
    PixelAt(image, x, y, px, py);
}

void SaveVisibleExtent(double saved[4]) {
    const ScreenInfo* s = *_gDrawScreen;
    saved[0] = s ? s->x1 : 0, saved[1] = s ? s->y1 : 0, saved[2] = s ? s->x2 : 0, saved[3] = s ? s->y2 : 0;
}

void RedrawPaintArea(double x1, double y1, double x2, double y2, double saved[4]) {
    double now[4];
    SaveVisibleExtent(now);
    if (now[0] == saved[0] && now[1] == saved[1] && now[2] == saved[2] && now[3] == saved[3]) {
        PortRegen(x1, y1, x2, y2, 5);
        return;
    }
    std::memcpy(saved, now, sizeof now);
    Regen();
}

void RedrawVisibleExtent() {
    double e[4];
    SaveVisibleExtent(e);
    PortRegen(e[0], e[1], e[2], e[3], 0);
}

void PaintRectToBox(const tagNewImageRecord* image, const NVPaintRect& r, double* x1, double* y1, double* x2,
                    double* y2) {
    const int ox = image ? image->rect.left : 0, oy = image ? image->rect.top : 0;
    BitmapToDrawing(image, r.left - 2 + ox, r.bottom + 2 + oy, x1, y1);
    BitmapToDrawing(image, r.right + 2 + ox, r.top - 2 + oy, x2, y2);
}

void RedrawPaintRect(const tagNewImageRecord* image, const NVPaintRect& r, int mode) {
    if (r.Empty()) return;
    double x1, y1, x2, y2;
    PaintRectToBox(image, r, &x1, &y1, &x2, &y2);
    PortRegen(x1, y1, x2, y2, mode);
}

void RedrawPaintRectWhileDragging(const tagNewImageRecord* image, const NVPaintRect& r, double saved[4]) {
    if (r.Empty()) return;
    double x1, y1, x2, y2;
    PaintRectToBox(image, r, &x1, &y1, &x2, &y2);
    RedrawPaintArea(x1, y1, x2, y2, saved);
}
