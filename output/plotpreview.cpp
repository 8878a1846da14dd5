// The cut/plot preview: the artwork of the output unit rendered once into an off-screen image, and the
// selected tiles placed on the media, copied from that image or drawn object by object, with their
// frames, tick boxes and the media lines; the same walk finds the tile a click hits.
#include "output/plotpreview.h"
#include <cmath>

namespace {
constexpr COLORREF kGrey = RGB(128, 128, 128), kLightGrey = RGB(192, 192, 192);
constexpr int kTickBox = 10, kFar = 10000;


// Rounds half away from zero as the preview converts units to pixels.
int Round(double v) {
    // Infinity and NaN become about a thousand million pixels either way (NaN goes negative). Far
    // then rejects them, so that such a tile is left out.
    if (!std::isfinite(v)) return v > 0 ? 1 << 30 : -(1 << 30);
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    // The limits above keep the conversion inside an int. The two offsets decide the halves: 2.5
    // gives 3, and -2.5 gives -2.
    return v >= 0 ? static_cast<int>(v + 0.500000001) : static_cast<int>(v - 0.499999999);
}
bool Far(int v) { return v >= kFar || v <= -kFar; }

// Gives -1 when no entry of the dialog has this colour index.
int EntryOfIndex(const TPlotDialogInfo* info, int colorIndex) {
    for (int i = 0; i < info->colorCount; ++i)
        if (info->colors[i].colorIndex == colorIndex) return i;
    return -1;
}

// The pixels of the artwork image made by MakeArtworkImage (a 32-bit top-down DIB section).
struct ImagePixels {
    HDC dc = nullptr;
    uint32_t* bits = nullptr;
    int width = 0, height = 0;
} gImage;

// While the artwork image is rendered, objects are gathered with their colours and drawn in one pass.
std::vector<std::pair<int32_t, COLORREF>>* gGather = nullptr;

// Draws one object in a colour as the image takes it: outlines, the fills off while it is drawn.
void DrawInColour(int32_t e, COLORREF colour, bool hatch, COLORREF hatchColour, NVTransformProc cb, void* data) {
    // With colours switched off everything is drawn in black.
    LocalEnv* env = CurrentEnv();
    bool shown = env->showColors != 0;
    // Only calls without a transform can be gathered, because the list holds just the object and
    // its colour. The hatch is dropped for the same reason.
    if (gGather && !cb) {
        gGather->push_back({e, shown ? colour : RGB(0, 0, 0)});
        return;
    }
    HDC dc = env->viewDC;
    ::SetROP2(dc, R2_COPYPEN);
    HPEN pen = ::CreatePen(PS_SOLID, 1, shown ? colour : RGB(0, 0, 0));
    HBRUSH brush = shown && hatch ? ::CreateHatchBrush(HS_DIAGCROSS, hatchColour) : ::CreateSolidBrush(shown ? colour : 0);
    HGDIOBJ oldPen = ::SelectObject(dc, pen), oldBrush = ::SelectObject(dc, brush);
    // The user's fill setting is put back straight after the object, so that no later drawing
    // inherits the change.
    int32_t fills = env->showFills;
    env->showFills = 0;
    AnimateWaitCursor(1);
    DrawTransformedElement(e, 1, 0, cb, data);
    env->showFills = fills;
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

COLORREF LayerColour(uint16_t id) {
    RGBColor rgb{};
    GetColorInfoByColorID(id, &rgb);
    return RGB(rgb.red & 0xFF, rgb.green & 0xFF, rgb.blue & 0xFF);
}

void DrawCommon(NVTransformProc cb, void* data) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    for (int32_t e : db->ChainMembers(kHeadCommon)) DrawInColour(e, LayerColour(ObjectColorId(e)), false, 0, cb, data);
}

// The selected objects of the current unit's colours, each once per entry that takes it.
void DrawSelected(TPlotDialogInfo* info, bool skipTemplates, bool hatchWhite, NVTransformProc cb, void* data) {
    // With no current entry this is -1, which matches no i below, so nothing is drawn unless all
    // colours are wanted.
    int k = CurrentEntry(*info);
    for (int32_t e : NVGetCurrentDrawing()->Selection()) {
        if ((skipTemplates && IsTemplateEntity(e)) || !PassesIncludeRule(e, info->includeAll)) continue;
        int index = GetColorIndexByColorID(ObjectColorId(e));
        COLORREF c = LayerColour(ObjectColorId(e));
        // White objects are hatched only when the caller asks for it and the background is grey.
        bool white = hatchWhite && c == RGB(255, 255, 255) && gGlobalEnv && gGlobalEnv->greyBackground;
        for (int i = 0; i < info->colorCount; ++i) {
            // With all colours wanted, each entry that is not hidden takes part; otherwise just
            // the current one. The object's own colour index must match as well.
            bool takes = info->allColors ? info->colors[i].status != CI_HIDDEN : i == k;
            if (takes && info->colors[i].colorIndex == index) {
                BeginSetColor();
                DrawInColour(e, c, white, kGrey, cb, data);
                EndSetColor();
            }
        }
    }
}
}  // namespace

// Image y runs downwards from the top of the extent, so y is measured from extentY2 and negated.
// With extentX1 10, extentY2 50 and a scale of 2, the point (15, 45) falls on pixel (10, 10).
void ImagePixelOf(const TPlotDialogInfo* info, double x, double y, int* px, int* py) {
    *px = Round((x - info->extentX1) * info->previewScale);
    *py = -Round((y - info->extentY2) * info->previewScale);
}

void DrawAllByColor(TPlotDialogInfo* info) {
    LocalEnv* env = CurrentEnv();
    DrawingDatabase* db = NVGetCurrentDrawing();
    int32_t fills = env->showFills;
    env->showFills = 0;
    // Without a substrate colour, white is assumed.
    RGBColor sub = env->substrate ? *env->substrate : RGBColor{255, 255, 255};
    COLORREF substrate = RGB(sub.red & 0xFF, sub.green & 0xFF, sub.blue & 0xFF);
    bool grey = gGlobalEnv && gGlobalEnv->greyBackground;
    for (int32_t e : db->ChainMembers(DrawingChainHead())) {
        if (IsTemplateEntity(e) || !PassesIncludeRule(e, info->includeAll)) continue;
        COLORREF colour;
        // There are two sources of colour. By colour, or for the current colour alone, the
        // dialog's entry decides and objects without an entry are skipped. For all colours
        // together, the layer's own colour is used and the layer's hidden state decides.
        if (info->byColor || !info->allColors) {
            int i = EntryOfIndex(info, GetColorIndexByColorID(ObjectColorId(e)));
            if (i < 0 || (!info->allColors && info->colors[i].status != CI_SELECTED) ||
                (info->allColors && info->colors[i].status == CI_HIDDEN))
                continue;
            colour = info->colors[i].color;
        } else {
            if (GetColorLayerStatus(e) == kLayerHidden) continue;
            colour = LayerColour(ObjectColorId(e));
        }
        bool hatch = grey && colour == substrate;
        // The hatch is grey, except on a substrate of that same grey, where it would vanish and
        // black is used.
        DrawInColour(e, colour, hatch, substrate == kGrey ? RGB(0, 0, 0) : kGrey, nullptr, nullptr);
    }
    env->showFills = fills;
}

void DrawArtworkForImage(TPlotDialogInfo* info) {
    // Plot mode draws the whole artwork even when something is selected, since the selection there
    // can consist of panels.
    if (GetSelectCount() == 0 || InPlotMode()) DrawAllByColor(info);
    else DrawSelected(info, true, true, nullptr, nullptr);
    DrawCommon(nullptr, nullptr);
}

void RenderArtworkImage(HDC imageDC, TPlotDialogInfo* info) {
    LocalEnv* env = CurrentEnv();
    if (!env || !imageDC || !NVGetCurrentDrawing()) return;
    AnimateWaitCursor(0);
    HDC view = env->viewDC;
    // The drawing code paints into the view's device context, so the image's context takes its
    // place until the end. The screen values are saved as well, because the zoom set below
    // overwrites them. Both must be restored before returning.
    env->viewDC = imageDC;
    SaveScreen();
    MySelectRectRegion(imageDC, info->imageRect);
    FillColorRectangle(imageDC, &info->imageRect, RGB(255, 255, 255));
    ScreenInfo* s = *_gDrawScreen;
    s->left = static_cast<int16_t>(info->imageRect.left);
    s->top = static_cast<int16_t>(info->imageRect.top);
    s->right = static_cast<int16_t>(info->imageRect.right);
    s->bottom = static_cast<int16_t>(info->imageRect.bottom);
    s->CalculateZoomBy2Points(info->extentX1, info->extentY1, info->extentX2, info->extentY2, 0);
    std::vector<std::pair<int32_t, COLORREF>> objects;
    // While this is set, DrawInColour collects objects instead of drawing them. It must be cleared
    // before the local list goes out of scope.
    gGather = &objects;
    DrawArtworkForImage(info);
    gGather = nullptr;
    // The outlines in one pass; straight into the image's pixels when it is the image made here.
    NVRaster raster;
    // The direct path needs the pixel pointer, which is known only for the image made by
    // MakeArtworkImage. The flush in this block completes pending GDI work, such as the white
    // fill, before the pixels are written behind GDI's back.
    if (imageDC == gImage.dc && gImage.bits) {
        raster.bits = gImage.bits;
        raster.width = gImage.width;
        raster.height = gImage.height;
        raster.clipX0 = info->imageRect.left, raster.clipY0 = info->imageRect.top;
        raster.clipX1 = std::min<int>(info->imageRect.right, raster.width);
        raster.clipY1 = std::min<int>(info->imageRect.bottom, raster.height);
        ::GdiFlush();
    }
    // Without a usable raster the same list is drawn through the device context.
    NVRenderEntities(imageDC, *NVGetCurrentDrawing(), *s, objects, false, raster.Valid() ? &raster : nullptr);
    ::SelectClipRgn(imageDC, nullptr);
    env->viewDC = view;
    RestoreScreenValue();
    AnimateWaitCursor(2);
}

// An image made earlier must already have been released with FreeArtworkImage, because the fields
// are overwritten here. On failure info is left unchanged.
bool MakeArtworkImage(TPlotDialogInfo* info, HDC like) {
    int w = info->imageRect.right, h = info->imageRect.bottom;
    if (w <= 0 || h <= 0) return false;
    HDC dc = ::CreateCompatibleDC(like);
    // A 32-bit top-down DIB section: the artwork is written straight into its pixels.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // The negative height puts the first row of pixels at the top, in step with the downward y of
    // ImagePixelOf.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = dc ? ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bm) {
        if (dc) ::DeleteDC(dc);
        return false;
    }
    info->imageDC = dc;
    info->imageBitmap = bm;
    // The context's original bitmap is kept because it has to be selected back before the image
    // can be deleted.
    info->oldBitmap = static_cast<HBITMAP>(::SelectObject(dc, bm));
    ::BitBlt(dc, 0, 0, w, h, nullptr, 0, 0, WHITENESS);
    info->imageValid = 1;
    gImage = ImagePixels{dc, static_cast<uint32_t*>(bits), w, h};
    return true;
}

void FreeArtworkImage(TPlotDialogInfo* info) {
    // The flag makes a repeated call, or one after a failed MakeArtworkImage, do nothing.
    if (!info->imageValid) return;
    // The shared pixel record is cleared only if it describes this image; a stale one would let
    // RenderArtworkImage write into freed memory.
    if (gImage.dc == info->imageDC) gImage = ImagePixels{};
    ::SelectObject(info->imageDC, info->oldBitmap);
    ::DeleteObject(info->imageBitmap);
    ::DeleteDC(info->imageDC);
    info->imageBitmap = nullptr;
    info->imageDC = nullptr;
    info->imageValid = 0;
}

void ClampOriginPixels(TPlotDialogInfo* info) {
    if (info->originPixelX < 0) info->originPixelX = 0;
    int height = info->previewRect.bottom - info->previewRect.top;
    // The vertical origin may run from layout width minus preview height up to 0. With a layout of
    // 120 pixels and a preview of 200 that is -80 to 0. When the layout is the larger, the final
    // test against 0 wins.
    int lowest = static_cast<int>(info->layoutWidthPixels - height);
    if (info->originPixelY < lowest) info->originPixelY = static_cast<int16_t>(lowest);
    if (info->originPixelY > 0) info->originPixelY = 0;
}

std::vector<int> MediaLinePositions(const TPlotDialogInfo* info) {
    std::vector<int> xs;
    double step = info->mediaLength * info->previewScale;
    // Written as a negation so that NaN is refused too. A step below one pixel would give more
    // lines than can be told apart.
    if (!(step >= 1)) return xs;
    for (int k = 1;; ++k) {
        // With left 10, right 300, a step of 100 and a scroll of 30, the lines fall at 80, 180 and
        // 280, and 380 ends the loop. A line lying exactly on the left edge is left out.
        double x = info->previewRect.left + k * step - info->scrollPos;
        if (x >= info->previewRect.right || xs.size() > 1000) break;
        if (x > info->previewRect.left) xs.push_back(static_cast<int>(x));
    }
    return xs;
}

namespace {
void DrawMediaLines(HDC dc, const TPlotDialogInfo* info) {
    HPEN pen = ::CreatePen(PS_DOT, 1, kGrey);
    HGDIOBJ old = ::SelectObject(dc, pen);
    for (int x : MediaLinePositions(info)) {
        ::MoveToEx(dc, x, info->previewRect.top, nullptr);
        ::LineTo(dc, x, info->previewRect.bottom);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// The copy is tested first, since the marks are allocated for that many copies and a higher number
// would read past the block.
bool IsCurrentStrip(const TPlotDialogInfo* info, int slot, int copy, int strip) {
    return copy < info->copies && StripMark(*info, slot, copy, strip) != 0;
}

// The frame of a placed tile, the grey of a left-out strip and the tick box of its first tile.
void DrawMarks(HDC dc, const TPlotDialogInfo* info, const RECT& dest, int slot, const NVPlacedTile& t) {
    // A tick of 0 means the strip is left out. It then gets a grey ground, which covers artwork
    // already drawn, and a cross in its box.
    int16_t tick = GridOf(info->panels[slot]).Tick(t.strip);
    if (tick == 0) FillColorRectangle(dc, &dest, kLightGrey);
    ZRTFrameRect(dc, &dest, IsCurrentStrip(info, slot, t.copy, t.strip) ? RGB(0, 0, 0) : kGrey);
    if (!t.firstDrawn) return;
    RECT box{dest.left, dest.top, dest.left + kTickBox, dest.top + kTickBox};
    // In a tile lower than the box, the box stands on the bottom edge and rises above the tile:
    // with top 50 and bottom 54 it covers 44 to 54. The hit test in DrawPanelsDirect computes the
    // same box, so the two must change together.
    if (dest.bottom - dest.top < kTickBox) box.top = dest.bottom - kTickBox, box.bottom = dest.bottom;
    FillColorRectangle(dc, &box, RGB(255, 255, 255));
    ZRTFrameRect(dc, &box, RGB(0, 0, 0));
    if (tick == 0) {
        ::MoveToEx(dc, box.left, box.top, nullptr);
        ::LineTo(dc, box.right - 1, box.bottom - 1);
        ::MoveToEx(dc, box.right - 1, box.top, nullptr);
        ::LineTo(dc, box.left, box.bottom - 1);
    }
}

void KeepStripSizes(TPlotDialogInfo* info, int slot, const NVPlacedTile& t, double lengths[2]) {
    // Sizes are taken once a current strip has reached its last tile, when the tile's across value
    // can be used for the strip height.
    if (t.tile != GridOf(info->panels[slot]).TileCount(t.strip) || !IsCurrentStrip(info, slot, t.copy, t.strip)) return;
    const PanelInfo& p = info->panels[slot];
    info->stripHeight = t.across - p.tileMargin;
    lengths[0] = NVStripLength(p, t.strip, 1, info->useOverlap != 0);
    lengths[1] = NVStripLength(p, t.strip, 0, info->useOverlap != 0);
    info->stripLength = lengths[0] + lengths[1];
}

// Walks the current output unit, both passes, placing every slot's tiles.
template <class Tile>
void WalkUnit(TPlotDialogInfo* info, NVPlacementSums& sums, Tile tile) {
    NVPlacementSetup setup = PlacementSetupOf(*info);
    // The sums and lengths are shared by all slots and both passes, so each slot continues where
    // the one before it stopped.
    double lengths[2] = {0, 0};
    for (int pass = 1; pass >= 0; --pass)
        ForEachLayoutSlot(info, [&](int slot) {
            // After the walk this holds the last slot visited, which DrawPanelsDirect uses for its
            // layout length.
            info->layoutIndex = static_cast<int16_t>(slot);
            NVWalkTiles(info->panels[slot], setup, sums, pass, [&](const NVPlacedTile& t) {
                // This runs for tiles that are not drawn as well, so the strip sizes do not depend
                // on what is drawn.
                KeepStripSizes(info, slot, t, lengths);
                if (t.drawn) tile(slot, t);
            });
        });
}

// The shift from image pixels of a tile's source to preview pixels.
POINT Shift(const TPlotDialogInfo* info, const NVPlacedTile& t) {
    int dx0, dy0;
    // This is the image pixel of the drawing point that lies on the media's zero point; the shift
    // carries it to the preview's lower left corner. With extentX1 0, a scale of 2, x1 30 and
    // mediaX 5, it is pixel 50. At preview left 10, without scroll or origin, the shift is -40, so
    // the tile's pixel 60 lands on 20, which is 10 plus 5 times 2.
    ImagePixelOf(info, t.x1 - t.mediaX, t.y1 - t.mediaY, &dx0, &dy0);
    return POINT{info->previewRect.left - dx0 - info->scrollPos + info->originPixelX,
                 info->previewRect.bottom - dy0 + info->originPixelY};
}

void BlitTile(HDC dc, TPlotDialogInfo* info, int slot, const NVPlacedTile& t) {
    int x1, y1, x2, y2;
    // The upper left pixel comes from x1 and y2, because y is turned over between drawing and
    // image.
    ImagePixelOf(info, t.x1, t.y2, &x1, &y1);
    ImagePixelOf(info, t.x2, t.y1, &x2, &y2);
    if (Far(x1) || Far(y1) || Far(x2) || Far(y2)) return;
    // The source is cut at the image's right and bottom edges. The left edge is limited too, so
    // that a tile wholly to the right gets width 0 and not a negative one.
    RECT src{x1, y1, std::min<int>(x2, info->imageRect.right), std::min<int>(y2, info->imageRect.bottom)};
    if (src.left > info->imageRect.right) src.left = info->imageRect.right;
    POINT shift = Shift(info, t);
    if (Far(shift.x) || Far(shift.y)) return;
    RECT dest{src.left + shift.x, src.top + shift.y, src.right + shift.x, src.bottom + shift.y};
    // The remembered copy can be beyond the present count after the number of copies was reduced,
    // so it is checked before its mark is read.
    int16_t* current = &info->currentStrips[2 * slot];
    if (current[0] < info->copies && StripMark(*info, slot, current[0], current[1]))
        info->stripCount = info->panels[slot].stripCount;
    AnimateWaitCursor(1);
    int w = src.right - src.left, h = src.bottom - src.top;
    if (info->rotate) {
        BlitTileRotated(dc, dest, info->imageDC, src, info->mirror != 0);
        // The frame follows the turned tile, which keeps its lower left corner. A 40 by 10 piece
        // at (100, 50) to (140, 60) becomes (100, 20) to (110, 60). BlitTileRotated does this turn
        // itself, so it must be given the unturned rectangle.
        dest = RECT{dest.left, dest.bottom - w, dest.left + h, dest.bottom};
    } else if (info->mirror) {
        ::StretchBlt(dc, dest.left, dest.bottom - 1, w, -h, info->imageDC, src.left, src.top, w, h, SRCCOPY);
    } else {
        ::BitBlt(dc, dest.left, dest.top, w, h, info->imageDC, src.left, src.top, SRCCOPY);
    }
    DrawMarks(dc, info, dest, slot, t);
}
}  // namespace

void BlitTileRotated(HDC dc, const RECT& dest, HDC image, const RECT& src, bool mirror) {
    int w = src.right - src.left, h = src.bottom - src.top;
    if (w <= 0 || h <= 0) return;
    RECT turned{dest.left, dest.bottom - w, dest.left + h, dest.bottom};
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP piece = mem ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
    if (!piece) {
        if (mem) ::DeleteDC(mem);
        return;
    }
    HGDIOBJ old = ::SelectObject(mem, piece);
    ::SetTextColor(mem, ::GetTextColor(dc));
    ::BitBlt(mem, 0, 0, w, h, image, src.left, src.top, SRCCOPY);
    ::SelectObject(mem, old);
    // The piece has been taken out of the memory context before this conversion, which also frees
    // the context to take the turned bitmap. If any step from here on fails, nothing is drawn but
    // everything made so far is still released.
    HGLOBAL dib = BitmapToDIB(piece, dc);
    HGLOBAL quarter = dib ? RotateImg90(dib, 1) : nullptr;
    HBITMAP back = quarter ? DIBToBitmap(quarter, dc) : nullptr;
    if (back) {
        old = ::SelectObject(mem, back);
        // Mirroring comes after the turn, so width and height are already exchanged. The negative
        // height, starting at the last row, flips the piece top to bottom.
        if (mirror) ::StretchBlt(dc, turned.left, turned.bottom - 1, h, -w, mem, 0, 0, h, w, SRCCOPY);
        else ::BitBlt(dc, turned.left, turned.top, h, w, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteObject(back);
    }
    if (quarter) ::GlobalFree(quarter);
    if (dib) ::GlobalFree(dib);
    ::DeleteObject(piece);
    ::DeleteDC(mem);
}

void DrawPanelsFromImage(HDC dc, TPlotDialogInfo* info) {
    MySelectRectRegion(dc, info->previewRect);
    FillColorRectangle(dc, &info->previewRect, RGB(255, 255, 255));
    // The width used for this limit was computed by an earlier walk; DrawPanelsDirect renews it at
    // its end.
    ClampOriginPixels(info);
    // Zero means that no tile has been measured yet. The first drawn tile then sets the job size,
    // and a turned job exchanges its length and width.
    info->jobLength = 0;
    NVPlacementSums sums;
    WalkUnit(info, sums, [&](int slot, const NVPlacedTile& t) {
        if (info->jobLength <= 0) {
            info->jobLength = t.x2 - t.x1;
            info->jobWidth = t.y2 - t.y1;
            if (info->rotate) std::swap(info->jobLength, info->jobWidth);
        }
        BlitTile(dc, info, slot, t);
    });
    info->drawnWidth = sums.width;
    DrawMediaLines(dc, info);
    ::SelectClipRgn(dc, nullptr);
}

// The array must hold seven doubles: 0 to 3 for the turn, 4 to 6 for the mirror. The turn comes
// first, as the mirror's centre is that of the tile already turned.
void RotateMirrorPoint(double* x, double* y, void* transform) {
    const double* t = static_cast<const double*>(transform);
    RotatePoint(x, y, t[0], t[1], t[2], t[3]);
    MirrorPoint(x, y, t[4], t[5], static_cast<int>(t[6]));
}

void DrawPanelsDirect(HDC dc, TPlotDialogInfo* info, bool framesOnly) {
    LocalEnv* env = CurrentEnv();
    if (!env || !NVGetCurrentDrawing()) return;
    HDC view = env->viewDC;
    env->viewDC = dc;
    SaveScreen();
    // A hit test paints nothing. It only sets hitTile and hitTickBox and never clears them, so the
    // caller must reset both beforehand.
    if (!info->hitTestOnly) {
        MySelectRectRegion(dc, info->previewRect);
        FillColorRectangle(dc, &info->previewRect, RGB(255, 255, 255));
    }
    ClampOriginPixels(info);
    ScreenInfo* s = *_gDrawScreen;
    const RECT& pr = info->previewRect;
    int height = pr.bottom - pr.top, width = pr.right - pr.left;
    NVPlacementSums sums;
    WalkUnit(info, sums, [&](int slot, const NVPlacedTile& t) {
        s->left = static_cast<int16_t>(pr.left), s->top = static_cast<int16_t>(pr.top);
        s->right = static_cast<int16_t>(pr.right), s->bottom = static_cast<int16_t>(pr.bottom);
        // The zoom window is set anew for each tile, so that the tile's own drawing coordinates
        // fall on its place on the media. The scroll is in pixels and has to be divided by the
        // scale first.
        double left = (t.x1 - t.mediaX) + info->scrollPos / info->previewScale - info->originX;
        double bottom = (t.y1 - t.mediaY) - info->originY;
        double top = bottom + info->mediaWidth;
        // The window's width follows from its height, so both axes share one scale. With a preview
        // of 400 by 200 pixels and a media width of 100, it is 200 units wide.
        s->CalculateZoomBy2Points(left, bottom, left + width * (top - bottom) / height, top, 0);
        double sw = t.x2 - t.x1, sh = t.y2 - t.y1;
        int ax, ay, bx, by;
        s->DrawingToScreen(t.x1, t.y1, &ax, &ay);
        // A turned tile keeps its lower left corner and exchanges its sides, so a 40 by 10 tile
        // covers 10 by 40.
        s->DrawingToScreen(info->rotate ? t.x1 + sh : t.x2, info->rotate ? t.y1 + sw : t.y2, &bx, &by);
        if (Far(ax) || Far(ay) || Far(bx) || Far(by)) return;
        RECT dest{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
        if (info->hitTestOnly) {
            if (!::PtInRect(&dest, info->hitPoint)) return;
            info->hitTile = 1;
            int16_t* cur = &info->currentStrips[2 * slot];
            // The slot's old mark is removed before the new one is set. In the reverse order, a
            // click on the strip that is already current would leave it unmarked.
            if (cur[0] < info->copies) StripMark(*info, slot, cur[0], cur[1]) = 0;
            StripMark(*info, slot, t.copy, t.strip) = 1;
            cur[0] = static_cast<int16_t>(t.copy);
            cur[1] = static_cast<int16_t>(t.strip);
            info->stripCount = info->panels[slot].stripCount;
            RECT box{dest.left, dest.top, dest.left + kTickBox, dest.top + kTickBox};
            if (dest.bottom - dest.top < kTickBox) box.top = dest.bottom - kTickBox, box.bottom = dest.bottom;
            // The tick box exists only on the first drawn tile of a strip. A click in it switches
            // the strip between left out and included, besides making it current.
            if (t.firstDrawn && ::PtInRect(&box, info->hitPoint)) {
                info->hitTickBox = 1;
                PanelGridView g = GridOf(info->panels[slot]);
                g.SetTick(t.strip, g.Tick(t.strip) == 0 ? 1 : 0);
            }
            return;
        }
        double* tr = info->transform;
        NVTransformProc cb = nullptr;
        if (!info->rotate && info->mirror) {
            tr[4] = (t.x1 + t.x2) / 2, tr[5] = (t.y1 + t.y2) / 2, tr[6] = 1.0;
            cb = TransformMirror;
        } else if (info->rotate) {
            // The centre is that of a square with side sw standing on the tile's lower left
            // corner. For a 40 by 10 tile at (0, 0) it is (20, 20), not the tile's own centre, so
            // that the turned tile can fill the rectangle in dest.
            tr[0] = (t.x1 + t.x2) / 2, tr[1] = t.y1 + sw / 2, tr[2] = -1.0, tr[3] = 0.0;
            cb = TransformRotate;
            if (info->mirror) {
                // This is the centre of the turned tile, so mirroring leaves it inside the same
                // rectangle.
                tr[4] = t.x1 + sh / 2, tr[5] = t.y1 + sw / 2, tr[6] = 1.0;
                cb = RotateMirrorPoint;
            }
        }
        RECT clip = dest;
        clip.left = std::max(clip.left, pr.left);
        clip.top = std::max(clip.top, pr.top);
        // The artwork is clipped to the tile, since every tile draws whole objects that may reach
        // far beyond it. The preview's region is put back before the marks are drawn.
        MySelectRectRegion(dc, clip);
        if (!framesOnly) {
            if (GetSelectCount() == 0 || InPlotMode()) DrawAllByColor(info);
            else DrawSelected(info, false, false, cb, tr);
            DrawCommon(cb, tr);
        }
        MySelectRectRegion(dc, pr);
        DrawMarks(dc, info, dest, slot, t);
    });
    // WalkUnit has left layoutIndex on the last slot, so it is that slot's tile margin which is
    // taken off the end of the layout.
    info->layoutPixels = (sums.column + sums.columnStart - info->panels[info->layoutIndex].tileMargin) * info->previewScale + 1.0;
    info->layoutWidthPixels = sums.width * info->previewScale;
    if (!info->hitTestOnly) MySelectRectRegion(dc, pr);
    // The view and screen values are put back after a hit test too, because the walk changed them
    // in both cases.
    env->viewDC = view;
    RestoreScreenValue();
    if (!info->hitTestOnly) {
        DrawMediaLines(dc, info);
        ::SelectClipRgn(dc, nullptr);
    }
}
