/*
 * Places a box on the drawing, nests the selection into it as a preview, and nests again after a
 * resize until the user accepts or ends the loop. InteractiveTargetBox runs that loop on a
 * TargetBoxState, which its waits hand to the rubber bands as their data. HitTargetBox turns a
 * press into a handle code and a fixed anchor; DragTargetBox then applies both in the resize band
 * and once more in the loop, so the outline and the kept box follow one rule. The bands build,
 * show and release a single bitmap of the nested objects, which is drawn by pointing the shared
 * view context and screen mapping at a memory context for a moment.
 */
#include "output/targetbox.h"

#include <algorithm>

#include "engine/common/common.h"
#include "engine/editing/editing.h"

namespace {

enum : int { PROMPT_PLACE_BOX = 101, PROMPT_SIZE_BOX = 102 };

// Owns the memory context and its bitmap. The object the bitmap displaced is kept because it has
// to be selected back before the bitmap can be deleted. A null dc means there is no image.
struct PreviewImage {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ replaced = nullptr;
    RECT rect{};
    int built = 0;
};
// One image at a time: a build releases the one before it, so the bands share this without passing
// handles around.
PreviewImage gImage;

void Frame(const TargetBoxState& b) { DrawBox(b.x1, b.y1, b.x2, b.y2); }

void FrameAndHandles(const TargetBoxState& b) {
    Frame(b);
    // The side dots sit at the midpoints: a box from (0, 0) to (10, 4) gets them at x = 5 and y =
    // 2. HitTargetBox tests these same eight places, so a change here has to be made there too.
    const double mx = (b.x1 + b.x2) / 2, my = (b.y1 + b.y2) / 2;
    const double dots[8][2] = {{b.x1, b.y1}, {b.x1, b.y2}, {b.x2, b.y2}, {b.x2, b.y1},
                               {b.x1, my},   {b.x2, my},   {mx, b.y2},   {mx, b.y1}};
    for (const auto& d : dots) DrawGroupAttentionDot(d[0], d[1]);
}

NVPoint Drawing(const POINT* p) {
    NVPoint d;
    (*_gDrawScreen)->ScreenToDrawing(p->x, p->y, &d.x, &d.y);
    return d;
}

void Shift(double* x, double* y, void* data) {
    // The data is the list item of the object being drawn; its offset is added to the point in
    // place, so the stored entity is not changed.
    const auto* item = static_cast<const NVNestPreviewItem*>(data);
    *x += item->dx;
    *y += item->dy;
}

// The selection nested into the box as a preview: the list is built afresh (the one before freed)
// and the target region put at its head. A nesting that leaves objects out beeps.
short NestPreview(const TargetBoxState& b, short regionOption, short shapeCode, double clearance, NVNestRegion** list) {
    BO_FreeREGLISTall(list);
    short r = BO_SelectStack2CompReglist(0, list, 2);
    // Each step runs only when the one before returned a positive status; the first other status
    // is handed back, and the list stays with the caller to free.
    if (r > 0) r = NE_GenGroupReglistBBox(0, 1, regionOption, list);
    NVNestRegion* target = nullptr;
    if (r > 0) r = BO_CreateReg(0, 0, 0, &target);
    if (r <= 0) return r;
    // The region's extent is the box itself, so the nesting fills exactly what the user sees
    // framed.
    target->box = NVExtent{b.x1, b.y1, b.x2, b.y2};
    ListInsertHead(target, list);
    NE_CleanPreview();
    NVPoint a, c;
    short fit = 0;
    AnimateWaitCursor(0);
    r = NE_Nestdoall(shapeCode, clearance, list, kHeadNestPreview, &a, &c, 1, &fit);
    AnimateWaitCursor(2);
    // Objects left out are no failure: the positive status keeps the caller's loop running, and
    // the user can enlarge the box.
    if (r > 0 && !fit) ::MessageBeep(MB_OK);
    return r;
}

// Redraws the box with the selection (the preview drawn over the view goes).
void RedrawBoxArea(const TargetBoxState& b) {
    double x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    // Nested objects may lie in the box while their originals lie elsewhere, so the redrawn area
    // covers both extents.
    if (FindStackExtent(&sx1, &sy1, &sx2, &sy2, 0, 0)) CompareExtent(&x1, &y1, &x2, &y2, sx1, sy1, sx2, sy2);
    // Half a handle beyond the box: the dots on its frame go too.
    double margin = (*_gDrawScreen)->ScreenDistanceToDrawing(NV_HANDLE_PIXELS);
    PortRegen(x1 - margin, y1 - margin, x2 + margin, y2 + margin, 5);
}

// One wait of the loop with its rubber band; the two-point wait ends at the release of a drag.
short Wait(int prompt, RubberBandProc band, TargetBoxState* state, bool twoPoint, double* x, double* y,
           FuncStatus* status) {
    NVClearCoordInfo();
    SetCommandText(prompt);
    // The box goes where the pointer is; the document's snapping comes back afterwards.
    int override = 0, value = 0;
    // The flags are read before snapping is turned off and written back whatever GetCoord returns,
    // so a cancelled wait restores them as well.
    GetGridSnapTempFlag(&override, &value);
    TempGridSnapOff();
    NVCoordInfo()->live.twoPoint = twoPoint ? 1 : 0;
    NVSetRubberBand(band, state);
    short got = GetCoord(x, y, status);
    SetGridSnapTempFlag(override, value);
    return got;
}

}  // namespace

// Handles are compared in pixels, so their reach on the screen is the same at any zoom.
int HitTargetBox(const double minCorner[2], const double maxCorner[2], POINT pressed, double anchor[2], short* code) {
    const ScreenInfo& s = **_gDrawScreen;
    const double x1 = minCorner[0], y1 = minCorner[1], x2 = maxCorner[0], y2 = maxCorner[1];
    POINT a, b;  // (x1, y1) and (x2, y2) in pixels
    s.DrawingToScreen(x1, y1, &a);
    s.DrawingToScreen(x2, y2, &b);
    const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    struct Handle {
        short code;
        int hx, hy;
        double ax, ay;
    };
    // Table order is the priority: when a small box makes handles overlap, a corner wins over a
    // side. The anchor is the opposite corner, so for a box from (0, 0) to (10, 4) the handle at
    // (0, 0) gets (10, 4). A side gets a corner that lies on the side staying in place.
    const Handle handles[8] = {
        {TB_CORNER_11, a.x, a.y, x2, y2}, {TB_CORNER_12, a.x, b.y, x2, y1}, {TB_CORNER_22, b.x, b.y, x1, y1},
        {TB_CORNER_21, b.x, a.y, x1, y2}, {TB_SIDE_X1, a.x, my, x2, y2},    {TB_SIDE_X2, b.x, my, x1, y1},
        {TB_SIDE_Y2, mx, b.y, x1, y1},    {TB_SIDE_Y1, mx, a.y, x2, y2},
    };
    for (const Handle& h : handles)
        if (CloseToAttention(pressed.x, pressed.y, h.hx, h.hy)) {
            *code = h.code;
            anchor[0] = h.ax;
            anchor[1] = h.ay;
            return 1;
        }
    const int grow = NV_HANDLE_NEAR_PIXELS;
    // Either corner may have the larger pixel coordinate, as screen y usually runs against drawing
    // y, hence min and max on both axes.
    if (pressed.x >= std::min(a.x, b.x) - grow && pressed.x <= std::max(a.x, b.x) + grow &&
        pressed.y >= std::min(a.y, b.y) - grow && pressed.y <= std::max(a.y, b.y) + grow) {
        *code = TB_INSIDE;
        s.ScreenToDrawing(pressed.x, pressed.y, &anchor[0], &anchor[1]);
        return 1;
    }
    return 0;
}

// The corners are written back on acceptance alone, but the shape code is updated at each resize
// that is kept, so it can differ even when 0 is returned.
short InteractiveTargetBox(FuncStatus* status, double* minCorner, double* maxCorner, short, short regionOption,
                           short* shapeCode, double clearance) {
    TargetBoxState st{minCorner[0], minCorner[1], maxCorner[0], maxCorner[1], TB_CORNER_11, 0, 0};
    double x = 0, y = 0;
    // The first wait fixes the (x1, y1) corner, and the size comes from the corners passed in: a
    // 10 by 4 box placed at (3, 5) becomes (3, 5) to (13, 9). Ending here needs no cleanup, since
    // nothing has been nested yet.
    if (Wait(PROMPT_PLACE_BOX, RubDrawMoveBox, &st, false, &x, &y, status) != FS_POINT) {
        SetCommandText(0);
        return 0;
    }
    const double w = st.x2 - st.x1, h = st.y2 - st.y1;
    st.x1 = x;
    st.y1 = y;
    st.x2 = x + w;
    st.y2 = y + h;

    NVNestRegion* list = nullptr;
    TargetBoxState shown = st;  // the box the preview on the view was made for
    short result = NestPreview(st, regionOption, *shapeCode, clearance, &list);
    while (result > 0) {
        // This wait ends at the press, so the handle can be looked up before the drag's own wait
        // begins.
        short s = Wait(PROMPT_SIZE_BOX, RubDrawTargetBox, &st, false, &x, &y, status);
        if (s == FS_ACCEPTED) {
            minCorner[0] = st.x1;
            minCorner[1] = st.y1;
            maxCorner[0] = st.x2;
            maxCorner[1] = st.y2;
            status->status = FS_DONE;
            result = 1;
            break;
        }
        if (s != FS_POINT) {
            result = 0;
            break;
        }
        POINT pressed;
        (*_gDrawScreen)->DrawingToScreen(x, y, &pressed);
        const double p1[2] = {st.x1, st.y1}, p2[2] = {st.x2, st.y2};
        double anchor[2] = {0, 0};
        short code = 0;
        if (!HitTargetBox(p1, p2, pressed, anchor, &code) || code == TB_INSIDE) {
            // Nothing to drag: a press that became a drag ends at its release, which goes as well.
            if (status->keyOrClick == 2 && Wait(PROMPT_SIZE_BOX, RubDrawTargetBox, &st, true, &x, &y, status) != FS_POINT) {
                result = 0;
                break;
            }
            // Back to waiting without nesting again, since the box has not changed.
            continue;
        }
        // Code and anchor must be in the record before the next wait, because the resize band
        // reads them from there.
        st.code = code;
        st.anchorX = anchor[0];
        st.anchorY = anchor[1];
        if (Wait(PROMPT_SIZE_BOX, RubResizeTargetBox, &st, true, &x, &y, status) != FS_POINT) {
            result = 0;
            break;
        }
        // The drag is applied to copies, so a rejected result leaves the record and the preview in
        // step.
        double q1[2] = {st.x1, st.y1}, q2[2] = {st.x2, st.y2};
        DragTargetBox(code, x, y, anchor, q1, q2);
        // Written as negated comparisons so that a corner that is not a number is refused as well
        // as a flat or reversed box.
        if (!(q2[0] > q1[0]) || !(q2[1] > q1[1])) {
            ::MessageBeep(MB_OK);  // a flat box holds nothing: the box stays as it was
            continue;
        }
        st.x1 = q1[0];
        st.y1 = q1[1];
        st.x2 = q2[0];
        st.y2 = q2[1];
        *shapeCode = static_cast<short>(NestShapeCode(st.x2 - st.x1, st.y2 - st.y1) + 3);
        // Redraws around the old box, which may reach beyond the new one after shrinking; it
        // therefore has to come before shown is replaced.
        RedrawBoxArea(shown);
        shown = st;
        result = NestPreview(st, regionOption, *shapeCode, clearance, &list);
    }
    // All ways out of the loop meet here, so the preview list, the image and the regions are
    // released on acceptance, cancel and failure alike.
    NE_CleanPreview();
    ReleaseNestPreview();
    BO_FreeREGLISTall(&list);
    SetCommandText(0);
    // Cancelled or failed: the preview goes from the view, the drawing is as it was.
    if (result <= 0) {
        RedrawBoxArea(shown);
        ShowStatusMsg(result);
    }
    return result;
}

// ---- rubber bands -----------------------------------------------------------------------------------

void RubDrawMoveBox(POINT* cursor, void* data, short, short, short*) {
    // Only the size is taken from the record; the pointer is the (x1, y1) corner, just as the
    // placing step computes it afterwards.
    const auto* st = static_cast<const TargetBoxState*>(data);
    NVPoint c = Drawing(cursor);
    DrawBox(c.x, c.y, c.x + (st->x2 - st->x1), c.y + (st->y2 - st->y1));
}

// The box stands still during this wait, so the pointer is ignored and drawing happens at the
// start and end phases alone. At the end the image is shown before it is released, because showing
// needs the bitmap.
void RubDrawTargetBox(POINT*, void* data, short drawSwitch, short event, short*) {
    const auto* st = static_cast<const TargetBoxState*>(data);
    switch (TargetBandPhase(drawSwitch, event)) {
        case BAND_START:
            FrameAndHandles(*st);
            BuildNestPreview(*st, 1);
            ShowNestPreview();
            break;
        case BAND_END:
            FrameAndHandles(*st);
            ShowNestPreview();
            ReleaseNestPreview();
            break;
        default: break;
    }
}

void RubMoveTargetBox(POINT* cursor, void* data, short, short event, short*) {
    const auto* st = static_cast<const TargetBoxState*>(data);
    if (event == 1 || event == 4) {
        Frame(*st);
        return;
    }
    NVPoint c = Drawing(cursor);
    // The box moves by the pointer's distance from the anchor: anchor (2, 2) and pointer (5, 1)
    // shift it by (3, -1).
    const double dx = c.x - st->anchorX, dy = c.y - st->anchorY;
    DrawBox(st->x1 + dx, st->y1 + dy, st->x2 + dx, st->y2 + dy);
}

void RubResizeTargetBox(POINT* cursor, void* data, short drawSwitch, short event, short*) {
    const auto* st = static_cast<const TargetBoxState*>(data);
    const NVBandPhase phase = TargetBandPhase(drawSwitch, event);
    if (phase == BAND_START) BuildNestPreview(*st, 1);
    if (phase == BAND_END) ReleaseNestPreview();
    NVPoint c = Drawing(cursor);
    const double anchor[2] = {st->anchorX, st->anchorY};
    // Every call starts again from the box as it was when the drag began, so pointer moves do not
    // add up.
    double p1[2] = {st->x1, st->y1}, p2[2] = {st->x2, st->y2};
    DragTargetBox(st->code, c.x, c.y, anchor, p1, p2);
    DrawBox(p1[0], p1[1], p2[0], p2[1]);
    // After a release above, this draws nothing, since the built flag has been cleared.
    if (event == 2 || event == 3) ShowNestPreview();
}

// ---- the preview image ----------------------------------------------------------------------------

int NestPreviewImage(int operation, RECT* rect) {
    LocalEnv* env = _gLocalEnv;
    switch (operation) {
        case NEST_PREVIEW_BUILD: {
            NestPreviewImage(NEST_PREVIEW_RELEASE, nullptr);
            if (!rect || !env || !env->viewDC) return 0;
            // At most one screen to either side of the rectangle's top left corner.
            const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
            // On a screen 1920 pixels wide, a rectangle from x = 100 to 5000 is cut to 100 to
            // 2020, which bounds the bitmap's size at high zoom.
            RECT limit{rect->left - sw, rect->top - sh, rect->left + sw, rect->top + sh}, r{};
            if (!::IntersectRect(&r, rect, &limit)) return 0;
            const int w = r.right - r.left, h = r.bottom - r.top;
            HDC dc = ::CreateCompatibleDC(env->viewDC);
            // Made compatible with the view, not with the new memory context, whose initial bitmap
            // is monochrome.
            HBITMAP bitmap = dc ? ::CreateCompatibleBitmap(env->viewDC, w, h) : nullptr;
            if (!bitmap) {
                if (dc) ::DeleteDC(dc);
                return 0;
            }
            gImage = PreviewImage{dc, bitmap, ::SelectObject(dc, bitmap), r, 0};
            // The screen mapping is shared, so it is saved before being changed and restored once
            // the objects are drawn.
            SaveScreen();
            ScreenInfo* s = *_gDrawScreen;
            double ax = 0, ay = 0;
            // The rectangle's top left is converted through the view's mapping, so this must
            // precede the new origin and the update.
            s->ScreenToDrawing(r.left, r.top, &ax, &ay);
            s->x1 = ax;
            s->y1 = ay;
            RECT device{0, 0, w, h};
            s->UpdateDrawingInfo(device);
            // DrawNestPreviewList draws to whatever viewDC holds. The real context has to be put
            // back before returning, or later view drawing would land in the bitmap.
            HDC view = env->viewDC;
            env->viewDC = dc;
            ::PatBlt(dc, 0, 0, w, h, WHITENESS);
            int mode = ::SetBkMode(dc, TRANSPARENT);
            DrawNestPreviewList();
            ::SetBkMode(dc, mode);
            env->viewDC = view;
            RestoreScreenValue();
            gImage.built = 1;
            return 1;
        }
        case NEST_PREVIEW_NONE:
            NestPreviewImage(NEST_PREVIEW_RELEASE, nullptr);
            return 1;
        case NEST_PREVIEW_SHOW:
            // With SRCAND a white image pixel leaves the view as it is and a black one turns it
            // black, so the view stays visible between the objects.
            if (!gImage.built || !env || !env->viewDC) return 0;
            ::BitBlt(env->viewDC, gImage.rect.left, gImage.rect.top, gImage.rect.right - gImage.rect.left,
                     gImage.rect.bottom - gImage.rect.top, gImage.dc, 0, 0, SRCAND);
            if (rect) *rect = gImage.rect;
            return 1;
        case NEST_PREVIEW_RELEASE:
            // The displaced object goes back first, as a bitmap still selected into a context
            // cannot be deleted. Clearing the record afterwards makes a second release return 0.
            if (!gImage.dc) return 0;
            ::SelectObject(gImage.dc, gImage.replaced);
            ::DeleteObject(gImage.bitmap);
            ::DeleteDC(gImage.dc);
            gImage = PreviewImage{};
            return 1;
        default: return 0;
    }
}

void BuildNestPreview(const TargetBoxState& box, int build) {
    RECT r;
    ConvertToScreenBox(box.x1, box.y1, box.x2, box.y2, &r);
    ++r.right;  // the frame's far edges are the box's too
    ++r.bottom;
    LocalEnv* env = _gLocalEnv;
    // Without an off-screen image the old preview image is still dropped, so a later show finds
    // nothing to draw.
    NestPreviewImage(env && env->offscreenDC && build ? NEST_PREVIEW_BUILD : NEST_PREVIEW_NONE, &r);
}

void ShowNestPreview() { NestPreviewImage(NEST_PREVIEW_SHOW, nullptr); }
void ReleaseNestPreview() { NestPreviewImage(NEST_PREVIEW_RELEASE, nullptr); }

void DrawNestPreviewList() {
    const std::vector<NVNestPreviewItem>& items = NE_PreviewList();
    LocalEnv* env = _gLocalEnv;
    HDC dc = env ? env->viewDC : nullptr;
    if (items.empty() || !dc) return;
    ::SetTextColor(dc, RGB(0, 0, 0));
    int rop = ::SetROP2(dc, R2_COPYPEN);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // Black objects on a black substrate show grey when the user asked for that.
    const RGBColor* sub = env->substrate;
    // Only the low byte of each colour component counts, so a value of 0x0100 is taken as zero.
    bool grey = gGlobalEnv && gGlobalEnv->greyBackground && sub && (sub->red & 0xFF) == 0 && (sub->green & 0xFF) == 0 &&
                (sub->blue & 0xFF) == 0;
    HBRUSH brush = grey ? ::CreateHatchBrush(HS_DIAGCROSS, RGB(0x80, 0x80, 0x80)) : ::CreateSolidBrush(RGB(0, 0, 0));
    // The previous pen and brush are kept so they can be selected back before the new ones are
    // deleted.
    HGDIOBJ oldPen = ::SelectObject(dc, pen), oldBrush = ::SelectObject(dc, brush);
    for (const NVNestPreviewItem& item : items) {
        // The callback's data pointer is not const while the list is, hence a copy for each
        // object.
        NVNestPreviewItem copy = item;
        DrawTransformedElement(item.entity, 1, 0, Shift, &copy);
    }
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
    ::SetROP2(dc, rop);
}
