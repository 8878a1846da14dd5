// The placed-image commands: choose the current image (the one paint mode edits), move it, delete
// it; and the two drag callbacks the engine libraries may bind for moving or scaling an image's box.
#include "images/placedimages.h"

#include <cmath>

#include "commands/handlers.h"
#include "engine/common/rubberbands.h"
#include "engine/resources/cmdids.h"

namespace {

DrawingDatabase* Db() { return NVGetCurrentDrawing(); }
GetCoordLive& Live() { return NVCoordInfo()->live; }

// The record lies where its placed object shows it (the object is what moves and is undone).
void SyncWithEntity(tagNewImageRecord* image) {
    DrawingDatabase* db = Db();
    const int32_t e = NVEntityOfImage(image);
    const auto* d = db && e ? std::get_if<ImageData>(db->Data(e)) : nullptr;
    if (!d) return;
    image->left = d->cx - d->hw;
    image->top = d->cy + d->hh;
    image->width = 2 * d->hw;
    image->height = 2 * d->hh;
}

void SyncAll() {
    LocalEnv* env = CurrentEnv();
    for (tagNewImageRecord* r = env ? env->templateList : nullptr; r; r = r->next) SyncWithEntity(r);
}

RECT ScreenBox(double x1, double y1, double x2, double y2) {
    POINT a{}, b{};
    (*_gDrawScreen)->DrawingToScreen(x1, y1, &a);
    (*_gDrawScreen)->DrawingToScreen(x2, y2, &b);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

HDC ViewDC() {
    LocalEnv* env = CurrentEnv();
    return env ? env->viewDC : nullptr;
}

// A frame and a line from the grab point to the cursor, inverted on the view (drawn twice, gone).
void FrameWithLine(double x1, double y1, double x2, double y2, const double grab[2], const POINT* cursor) {
    HDC dc = ViewDC();
    if (!dc) return;
    RECT r = ScreenBox(x1, y1, x2, y2);
    ZRTFrameRect(dc, &r, RGB(0, 0, 0));
    POINT g{};
    (*_gDrawScreen)->DrawingToScreen(grab[0], grab[1], &g);
    ::MoveToEx(dc, g.x, g.y, nullptr);
    ::LineTo(dc, cursor->x, cursor->y);
}

int Ended(FuncStatus* status) {
    status->status = FS_DONE;
    return 1;
}

}  // namespace

void DrawImageAttention(tagNewImageRecord* image, int) {
    HDC dc = ViewDC();
    if (!dc || !image || !*_gDrawScreen) return;
    double x1, y1, x2, y2;
    GetImageBox(image, &x1, &y1, &x2, &y2);
    RECT r = ScreenBox(x1, y1, x2, y2);
    const int rop = ::SetROP2(dc, R2_NOT);
    HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(dc, brush);
    ::SetROP2(dc, rop);
}

tagNewImageRecord* NVImageAtPoint(double x, double y) {
    LocalEnv* env = CurrentEnv();
    for (tagNewImageRecord* r = env ? env->templateList : nullptr; r; r = r->next) {
        double x1, y1, x2, y2;
        GetImageBox(r, &x1, &y1, &x2, &y2);
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) return r;
    }
    return nullptr;
}

void RubSelectTemplate(POINT* cursor, void* data, short, short, short*) {
    auto** candidate = static_cast<tagNewImageRecord**>(data);
    double x = 0, y = 0;
    (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &x, &y);
    if (tagNewImageRecord* hit = NVImageAtPoint(x, y)) *candidate = hit;
    if (*candidate) DrawImageAttention(*candidate, 5);
}

void RubMoveTemplate(POINT* cursor, void* data, short, short, short*) {
    auto* m = static_cast<NVMoveTemplateData*>(data);
    double x = 0, y = 0;
    (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &x, &y);
    double x1, y1, x2, y2;
    GetImageBox(m->image, &x1, &y1, &x2, &y2);
    const double dx = x - m->grab[0], dy = y - m->grab[1];
    FrameWithLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, m->grab, cursor);
}

void NVSketchBox(const NVSketchData& s, double x, double y, double box[4]) {
    GetImageBox(s.image, &box[0], &box[1], &box[2], &box[3]);
    const double w = s.image ? s.image->width : 0, h = s.image ? s.image->height : 0;
    const int16_t mode = s.mode ? *s.mode : -1;
    if (mode == 0) {
        const double dx = x - s.grab[0], dy = y - s.grab[1];
        box[0] += dx, box[2] += dx, box[1] += dy, box[3] += dy;
        return;
    }
    if (mode < 1 || mode > 4 || w <= 0 || h <= 0) return;
    // Corners 1 to 4: (min x, min y), (min x, max y), (max x, max y), (max x, min y); the opposite one
    // stays where it is.
    const bool dragMinX = mode == 1 || mode == 2, dragMinY = mode == 1 || mode == 4;
    const double fixedX = dragMinX ? box[2] : box[0], fixedY = dragMinY ? box[3] : box[1];
    const double sx = std::fabs(x - fixedX) / w, sy = std::fabs(y - fixedY) / h;
    const double scale = sy > sx ? sy : sx;
    if (s.scale) *s.scale = std::fabs(scale);
    const double nw = w * scale, nh = h * scale;
    box[0] = dragMinX ? fixedX - nw : fixedX;
    box[2] = dragMinX ? fixedX : fixedX + nw;
    box[1] = dragMinY ? fixedY - nh : fixedY;
    box[3] = dragMinY ? fixedY : fixedY + nh;
}

NV_DRAG_EXPORT void RubPaintSketch(POINT* cursor, void* data, short, short, short*) {
    auto* s = static_cast<NVSketchData*>(data);
    if (!s || !s->image || !s->grab) return;
    double x = 0, y = 0;
    (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &x, &y);
    double box[4];
    NVSketchBox(*s, x, y, box);
    FrameWithLine(box[0], box[1], box[2], box[3], s->grab, cursor);
}

NV_DRAG_EXPORT void ShiftPaintSketch(double* x, double* y, void* data) {
    auto* s = static_cast<NVSketchData*>(data);
    if (!s || !s->grab || !s->mode || *s->mode != 0) return;
    if (std::fabs(*x - s->grab[0]) > std::fabs(*y - s->grab[1])) *y = s->grab[1];
    else *x = s->grab[0];
}

int HF_SelectTemplate(FuncStatus* status, void*) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->templateList) return Ended(status);
    SyncAll();
    tagNewImageRecord* candidate = env->currentImage;
    NVClearCoordInfo();
    NVSetRubberBand(RubSelectTemplate, &candidate);
    double x = 0, y = 0;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    if (candidate && candidate != env->currentImage) {
        // Painting stays on the image it started on: choosing another ends paint mode first, which
        // stores what was painted; the other image can be chosen then.
        if (env->mode == DOC_MODE_PAINT) {
            status->status = CMD_DRAWMODE;
            return 1;
        }
        if (env->currentImage) DrawImageAttention(env->currentImage, 2);
        env->currentImage = candidate;
        DrawImageAttention(env->currentImage, 2);
    }
    return Ended(status);
}

int HF_MoveTemplate(FuncStatus* status, void*) {
    LocalEnv* env = CurrentEnv();
    DrawingDatabase* db = Db();
    tagNewImageRecord* image = env && env->templateList ? env->currentImage : nullptr;
    if (!image || !db) return Ended(status);
    SyncWithEntity(image);
    NVMoveTemplateData m{image, {0, 0}};
    NVClearCoordInfo();
    Live().firstPoint = 1;
    if (GetCoord(&m.grab[0], &m.grab[1], status) != FS_POINT) return 0;
    NVClearCoordInfo();
    NVSetRubberBand(RubMoveTemplate, &m);
    NVSetShiftConstraint(ShiftLine, m.grab);
    Live().twoPoint = 1;
    double x = 0, y = 0;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    const double dx = x - m.grab[0], dy = y - m.grab[1];
    double a[4], b[4];
    GetImageBox(image, &a[0], &a[1], &a[2], &a[3]);
    // The placed object moves with the record, as one step that can be undone.
    const int32_t e = NVEntityOfImage(image);
    if (const auto* d = e ? std::get_if<ImageData>(db->Data(e)) : nullptr) {
        ImageData moved = *d;
        moved.cx += dx, moved.cy += dy;
        SetMark(5);
        db->ReplaceData(e, moved);
        SetMark(6);
        NVDrawingChanged();
    }
    image->left += dx;
    image->top += dy;
    GetImageBox(image, &b[0], &b[1], &b[2], &b[3]);
    PortRegen(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3]), 6);
    return Ended(status);
}

int HF_DeleteTemplate(FuncStatus* status, void*) {
    LocalEnv* env = CurrentEnv();
    DrawingDatabase* db = Db();
    tagNewImageRecord* image = env && env->templateList ? env->currentImage : nullptr;
    if (!image || !db) return Ended(status);
    SyncAll();
    double box[4];
    GetImageBox(image, &box[0], &box[1], &box[2], &box[3]);
    const bool painting = env->mode == DOC_MODE_PAINT;
    // The placed object goes with its record: without it, it would stand as an empty frame.
    if (const int32_t e = NVEntityOfImage(image)) {
        SetMark(5);
        if (db->IsSelected(e)) db->RemoveSelection(e);
        db->Delete(e);
        SetMark(6);
        NVDrawingChanged();
    }
    UnlinkAndDisposeImageRecord(image);
    if (painting) ResetBitmapUndoInfo();
    if (env->currentImage) {
        double o[4];
        GetImageBox(env->currentImage, &o[0], &o[1], &o[2], &o[3]);
        box[0] = std::min(box[0], o[0]), box[1] = std::min(box[1], o[1]);
        box[2] = std::max(box[2], o[2]), box[3] = std::max(box[3], o[3]);
    }
    PortRegen(box[0], box[1], box[2], box[3], 6);
    // The image painted on is gone: back to draw mode.
    status->status = painting ? CMD_DRAWMODE : FS_DONE;
    return 1;
}
