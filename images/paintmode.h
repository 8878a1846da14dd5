// Paint mode: one placed black-and-white bitmap edited pixel by pixel while the drawing stays on
// screen. Entering makes an editable copy of the image that the placed object shows and that the
// paint tools change; going back to draw mode stores the changed pixels in a file of their own.
//
// Pixels of the current image count from its pixel rectangle's top left, rows downwards; the drawing
// grows upwards. Ink is what shows dark.
#pragma once
#include <cstdint>

#include "engine/common/common.h"
#include "engine/tiffimgs/tiffimgs.h"

struct FuncStatus;

// Called when paint mode ends (by draw or plot mode): stores the painted pixels as a new file that the
// placed object names from now on. 1 stored or nothing to store; 0 when the file could not be written
// (the user was told; the pixels stay as painted and the mode stays).
int NVStorePaintedImage(LocalEnv* env);

// Undo in paint mode: the pixels of the current image go back to before the last paint step (and
// forward again the next time).
int HF_PaintUndo(FuncStatus* status, void* record);

// The placed object (type 18) that shows the image, 0 when none does.
int32_t NVEntityOfImage(const tagNewImageRecord* image);

// Clamps a pixel into the current image's pixel rectangle, bounds included: 1 when it changed.
int ClampToImage(const tagNewImageRecord* image, int* x, int* y);

// Redraws a box of the drawing while a tool drags: only the box while the view stayed where the saved
// visible extent says; the whole view once it scrolled or zoomed (the extent is saved again).
void RedrawPaintArea(double x1, double y1, double x2, double y2, double saved[4]);
// The drawing screen's visible extent.
void SaveVisibleExtent(double saved[4]);
// Redraws the whole visible extent (after a drag).
void RedrawVisibleExtent();

// The pixel rectangle grown by 2 pixels as a box of the drawing, for redrawing.
void PaintRectToBox(const tagNewImageRecord* image, const NVPaintRect& r, double* x1, double* y1, double* x2,
                    double* y2);
void RedrawPaintRect(const tagNewImageRecord* image, const NVPaintRect& r, int mode);
void RedrawPaintRectWhileDragging(const tagNewImageRecord* image, const NVPaintRect& r, double saved[4]);

// The image the paint tools work on: the current one when it is black and white (message 30 when it
// is of another kind); null, with the status set to FS_CANCELLED, when there is none to work on.
tagNewImageRecord* PaintTarget(FuncStatus* status);

// The current image's pixels while a tool paints on them (locked meanwhile).
class PaintPixels {
public:
    explicit PaintPixels(tagNewImageRecord* image) : image_(image) { ok_ = NVIMG_BeginPaint(image, &canvas_); }
    ~PaintPixels() { NVIMG_EndPaint(image_, &canvas_); }
    PaintPixels(const PaintPixels&) = delete;
    PaintPixels& operator=(const PaintPixels&) = delete;
    explicit operator bool() const { return ok_; }
    NVPaintCanvas& operator*() { return canvas_; }
    NVPaintCanvas* operator->() { return &canvas_; }
    // The pixels of r were painted: the image counts as changed and is drawn afresh.
    void Changed(const NVPaintRect& r) {
        if (r.Empty()) return;
        image_->flags |= NV_IMAGE_EDITED;
        Shown(r);
    }
    // Only feedback changed the pixels of r (a frame that goes again): drawn afresh.
    void Shown(const NVPaintRect& r) {
        if (!r.Empty()) UpdateBitmapBuffer(image_, r.left, r.top, r.right, r.bottom);
    }

private:
    tagNewImageRecord* image_;
    NVPaintCanvas canvas_;
    bool ok_ = false;
};

// The pixel under a drawing point (DrawingToBitmap with 0-based pixels).
void PixelAt(const tagNewImageRecord* image, double x, double y, int* px, int* py);
// The pixel under a view pixel (a rubber band's cursor).
void PixelAtCursor(const tagNewImageRecord* image, const POINT* cursor, int* px, int* py);
