// The drawing tools of paint mode: pencil, line, eraser, filled box and bucket fill. They paint into
// the current image's pixels while the mouse moves; each takes the undo copy before its first change.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "commands/handlers.h"
#include "engine/common/rubberbands.h"
#include "images/painttools.h"

namespace {

// Carries out the drawing commands, each of which gets its image from PaintTarget, waits for a
// press, takes the undo copy before its first pixel change and reports through Finish. Pencil,
// eraser and box change pixels in a band procedure during a second wait, which shares a record on
// the command's stack with them. The line paints once both its points are known, and the bucket
// needs one point. The NVPaint functions defined here work on a canvas alone, without the mouse or
// the view.
enum : int {
    PROMPT_PENCIL = 85,
    PROMPT_LINE = 86,
    PROMPT_ERASER = 87,
    PROMPT_BOX = 93,
    PROMPT_BUCKET = 94,
    ERASER_SCREEN_PIXELS = 8,
};

GetCoordLive& Live() { return NVCoordInfo()->live; }
// Clears the coordinate state, so callers set firstPoint after this call, not before it.
void Step(int prompt) {
    SetCommandText(prompt);
    NVClearCoordInfo();
}

// The pen width kept after the record's four leading bytes.
int PenWidth(const void* record) {
    // Without a record the width is 1; with one, at least six bytes must be readable. Copying the
    // bytes avoids reading a 16-bit value through a pointer that may not be aligned for it.
    int16_t w = 1;
    if (record) std::memcpy(&w, static_cast<const char*>(record) + 4, sizeof w);
    return w;
}

// The return value is 1 for FS_DONE alone. Commands whose wait ends without a point return 0
// directly, leaving the status as GetCoord left it.
int Finish(FuncStatus* status, short result) {
    status->status = result;
    return result == FS_DONE ? 1 : 0;
}

struct Stroke {
    tagNewImageRecord* image = nullptr;
    // The last point is kept in drawing coordinates and turned into a pixel again on the next
    // move. It is the start of the next pencil segment.
    double lastX = 0, lastY = 0;
    double extent[4] = {};
    bool ink = true;
    int width = 1;
};

void RubPencil(POINT* cursor, void* data, short, short, short*) {
    auto* s = static_cast<Stroke*>(data);
    double x = 0, y = 0;
    (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &x, &y);
    int ax, ay, bx, by;
    PixelAt(s->image, s->lastX, s->lastY, &ax, &ay);
    PixelAt(s->image, x, y, &bx, &by);
    NVPaintRect changed;
    {
        PaintPixels px(s->image);
        if (!px) return;
        changed = NVPaintPencilSegment(*px, ax, ay, bx, by, s->width, s->ink);
        px.Changed(changed);
    }
    // Moves on only after the segment was painted: if the pixels could not be opened, the next
    // move starts from the old point and leaves no gap.
    s->lastX = x, s->lastY = y;
    RedrawPaintRectWhileDragging(s->image, changed, s->extent);
}

struct Eraser {
    tagNewImageRecord* image = nullptr;
    double lastX = 0, lastY = 0;
    // Half the side of the square, in drawing units. It is worked out once at the press, so
    // zooming during the drag does not change how much of the image is erased.
    double radius = 0;
    double extent[4] = {};
};

NVPaintRect EraserSquare(const Eraser& e, double x, double y) {
    int l, t, r, b;
    // The top left is at y plus the radius because the drawing grows upwards while pixel rows
    // count downwards.
    PixelAt(e.image, x - e.radius, y + e.radius, &l, &t);
    PixelAt(e.image, x + e.radius, y - e.radius, &r, &b);
    return NVPaintSpan(l, t, r, b);
}

void RubEraser(POINT* cursor, void* data, short, short, short*) {
    auto* e = static_cast<Eraser*>(data);
    double x = 0, y = 0;
    (*_gDrawScreen)->ScreenToDrawing(cursor->x, cursor->y, &x, &y);
    int px0, py0, cx, cy;
    PixelAt(e->image, e->lastX, e->lastY, &px0, &py0);
    PixelAt(e->image, x, y, &cx, &cy);
    const NVPaintRect previous = EraserSquare(*e, e->lastX, e->lastY), square = EraserSquare(*e, x, y);
    {
        PaintPixels px(e->image);
        if (!px) return;
        // The offset points from the cursor back to the previous pixel, the direction in which
        // NVPaintEraseAlong walks.
        px.Changed(NVPaintEraseAlong(*px, square, px0 - cx, py0 - cy, cx, cy));
    }
    e->lastX = x, e->lastY = y;
    RedrawPaintRectWhileDragging(e->image, NVPaintUnion(previous, square), e->extent);
}

struct BoxDrag {
    tagNewImageRecord* image = nullptr;
    int anchorX = 0, anchorY = 0, cornerX = 0, cornerY = 0;
    double extent[4] = {};
};

// The feedback of the box: its pixels inverted (nothing for a single pixel).
void InvertBox(tagNewImageRecord* image, const NVPaintRect& r) {
    // A fresh drag has its corner on its anchor, and nothing is inverted yet. Skipping a single
    // pixel lets RubPaintBox take out the old box on its first call too, without a flag for
    // whether one is shown.
    if (r.Width() <= 1 && r.Height() <= 1) return;
    PaintPixels px(image);
    if (!px) return;
    NVPaintInvert(*px, r);
    px.Changed(r);
}

void RubPaintBox(POINT* cursor, void* data, short, short, short*) {
    auto* b = static_cast<BoxDrag*>(data);
    const NVPaintRect old = NVPaintSpan(b->anchorX, b->anchorY, b->cornerX, b->cornerY);
    // Inverting the old box a second time restores its pixels. This must happen before the corner
    // changes, or a different box would be inverted.
    InvertBox(b->image, old);
    PixelAtCursor(b->image, cursor, &b->cornerX, &b->cornerY);
    ClampToImage(b->image, &b->cornerX, &b->cornerY);
    const NVPaintRect now = NVPaintSpan(b->anchorX, b->anchorY, b->cornerX, b->cornerY);
    InvertBox(b->image, now);
    RedrawPaintRectWhileDragging(b->image, NVPaintUnion(old, now), b->extent);
}

}  // namespace

NVPaintRect NVPaintPencilSegment(NVPaintCanvas& c, int ax, int ay, int bx, int by, int width, bool ink) {
    // The upper end first, so that a segment gives the same pixels whichever way it was drawn.
    if (by < ay) std::swap(ax, bx), std::swap(ay, by);
    return NVPaintLine(c, ax, ay, bx, by, width, ink, true);
}

NVPaintRect NVPaintStraightLine(NVPaintCanvas& c, int ax, int ay, int bx, int by, int width) {
    if (by < ay) std::swap(ax, bx), std::swap(ay, by);
    return NVPaintLine(c, ax, ay, bx, by, width, true, false);
}

NVPaintRect NVPaintEraseAlong(NVPaintCanvas& c, const NVPaintRect& square, int dx, int dy, int cx, int cy) {
    // From the cursor's square back towards the previous one, which was cleared already.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // When the view is magnified so far that the square covers a single pixel, the pixel under the
    // cursor is cleared instead.
    const bool wide = square.Width() >= 2 || square.Height() >= 2;
    NVPaintRect changed;
    // With dx -6 and dy 3 there are 6 steps, with ox running 0 to -5 and oy 0, 0, 1, 1, 2, 2; the
    // previous square at -6, 3 is left out. Without movement one fill is still done, which serves
    // the first press, and the division by zero is avoided.
    for (int i = 0; i < std::max(steps, 1); ++i) {
        const int ox = steps ? i * dx / steps : 0, oy = steps ? i * dy / steps : 0;
        NVPaintRect r = wide ? NVPaintRect{square.left + ox, square.top + oy, square.right + ox, square.bottom + oy}
                             : NVPaintRect{cx + ox, cy + oy, cx + ox + 1, cy + oy + 1};
        NVPaintFill(c, r, false);
        changed = NVPaintUnion(changed, r);
    }
    return changed;
}

int HF_ImagePencil(FuncStatus* status, void* record) {
    tagNewImageRecord* image = PaintTarget(status);
    if (!image) return 0;
    Stroke s;
    s.image = image;
    s.width = PenWidth(record);
    Step(PROMPT_PENCIL);
    Live().firstPoint = 1;
    if (GetCoord(&s.lastX, &s.lastY, status) != FS_POINT) return 0;
    // Taken after the press, so a command given up before it leaves the earlier undo copy alone.
    SaveUndoBitmap();
    int x, y;
    PixelAt(image, s.lastX, s.lastY, &x, &y);
    {
        PaintPixels px(image);
        if (!px) return Finish(status, FS_CANCELLED);
        // The stroke undoes what was pressed on: ink over clear pixels, clearing over ink.
        s.ink = !px->Ink(x, y);
        // The press sets one pixel whatever the pen width; the width applies to the segments that
        // follow.
        px->Set(x, y, s.ink);
        px.Changed({x, y, x + 1, y + 1});
    }
    RedrawPaintRect(image, {x, y, x + 1, y + 1}, 5);
    SaveVisibleExtent(s.extent);
    NVClearCoordInfo();
    NVSetRubberBand(RubPencil, &s);
    Live().twoPoint = 1;
    double ex, ey;
    // The returned point is not used, as RubPencil has painted along the way. An end other than a
    // point keeps those pixels and changes just the result.
    short end = GetCoord(&ex, &ey, status);
    RedrawVisibleExtent();
    return end == FS_POINT ? Finish(status, FS_DONE) : 0;
}

int HF_ImageLine(FuncStatus* status, void* record) {
    tagNewImageRecord* image = PaintTarget(status);
    if (!image) return 0;
    double from[2] = {0, 0}, x = 0, y = 0;
    Step(PROMPT_LINE);
    Live().firstPoint = 1;
    if (GetCoord(&from[0], &from[1], status) != FS_POINT) return 0;
    NVClearCoordInfo();
    NVSetRubberBand(RubLine, from);
    Live().twoPoint = 1;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    // The band gets the start point and no image, so no pixel has changed up to here.
    SaveUndoBitmap();
    int ax, ay, bx, by;
    PixelAt(image, from[0], from[1], &ax, &ay);
    PixelAt(image, x, y, &bx, &by);
    NVPaintRect changed;
    {
        PaintPixels px(image);
        if (!px) return Finish(status, FS_CANCELLED);
        changed = NVPaintStraightLine(*px, ax, ay, bx, by, PenWidth(record));
        px.Changed(changed);
    }
    RedrawPaintRect(image, changed, 0);
    return Finish(status, FS_DONE);
}

int HF_ImageEraser(FuncStatus* status, void*) {
    tagNewImageRecord* image = PaintTarget(status);
    if (!image) return 0;
    Eraser e;
    e.image = image;
    Step(PROMPT_ERASER);
    Live().firstPoint = 1;
    if (GetCoord(&e.lastX, &e.lastY, status) != FS_POINT) return 0;
    SaveUndoBitmap();
    e.radius = (*_gDrawScreen)->ScreenDistanceToDrawing(ERASER_SCREEN_PIXELS);
    const NVPaintRect square = EraserSquare(e, e.lastX, e.lastY);
    int x, y;
    PixelAt(image, e.lastX, e.lastY, &x, &y);
    {
        PaintPixels px(image);
        if (!px) return Finish(status, FS_CANCELLED);
        px.Changed(NVPaintEraseAlong(*px, square, 0, 0, x, y));
    }
    RedrawPaintRect(image, square, 5);
    SaveVisibleExtent(e.extent);
    NVClearCoordInfo();
    NVSetRubberBand(RubEraser, &e);
    Live().twoPoint = 1;
    double ex, ey;
    short end = GetCoord(&ex, &ey, status);
    RedrawVisibleExtent();
    return end == FS_POINT ? Finish(status, FS_DONE) : 0;
}

int HF_PaintBox(FuncStatus* status, void*) {
    tagNewImageRecord* image = PaintTarget(status);
    if (!image) return 0;
    double x = 0, y = 0;
    Step(PROMPT_BOX);
    Live().firstPoint = 1;
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    BoxDrag b;
    b.image = image;
    PixelAt(image, x, y, &b.anchorX, &b.anchorY);
    ClampToImage(image, &b.anchorX, &b.anchorY);
    b.cornerX = b.anchorX, b.cornerY = b.anchorY;
    // The feedback inverts real image pixels, so the copy has to be taken before the drag starts.
    SaveUndoBitmap();
    SaveVisibleExtent(b.extent);
    NVClearCoordInfo();
    NVSetRubberBand(RubPaintBox, &b);
    Live().twoPoint = 1;
    RedrawVisibleExtent();
    const short end = GetCoord(&x, &y, status);
    const NVPaintRect box = NVPaintSpan(b.anchorX, b.anchorY, b.cornerX, b.cornerY);
    if (end != FS_POINT) {
        InvertBox(image, box);  // the feedback goes; nothing is painted
        RedrawVisibleExtent();
        return 0;
    }
    {
        PaintPixels px(image);
        if (!px) return Finish(status, FS_CANCELLED);
        // The box is still inverted here, but it need not be restored first: the fill covers
        // exactly the pixels that the feedback inverted.
        NVPaintFill(*px, box, true);
        px.Changed(box);
    }
    RedrawPaintRect(image, box, 0);
    return Finish(status, FS_DONE);
}

int HF_PaintBucket(FuncStatus* status, void*) {
    tagNewImageRecord* image = PaintTarget(status);
    if (!image) return 0;
    double x = 0, y = 0;
    Step(PROMPT_BUCKET);
    if (GetCoord(&x, &y, status) != FS_POINT) return 0;
    SaveUndoBitmap();
    int px0, py0;
    PixelAt(image, x, y, &px0, &py0);
    {
        PaintPixels px(image);
        if (!px) return Finish(status, FS_CANCELLED);
        px.Changed(NVPaintFlood(*px, px0, py0));
    }
    double x1, y1, x2, y2;
    GetImageBox(image, &x1, &y1, &x2, &y2);
    PortRegen(x1, y1, x2, y2, 0);
    return Finish(status, FS_DONE);
}
