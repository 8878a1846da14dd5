/*
 * Keeps a 32-bit image of the drawing beside the view, renders the drawing into it and copies the
 * finished pixels to the window. Changes are gathered as an update area in drawing units;
 * UpdateUpdateArea renders that part again, or hands over to NVRegenView when the image is
 * missing, stale, of another size or made with another mapping. Each copy to the view wipes what
 * was drawn over it, so the overlay is drawn again afterwards. Printing uses the same renderer but
 * goes to the view-DC cell of the current environment, which the functions here read anew at each
 * call.
 */
#include "engine/common/offscreen.h"
#include "engine/common/attention.h"
#include "engine/common/envcells.h"
#include "framework/scroller.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

struct Image {
    HBITMAP bitmap = nullptr;
    // The bitmap the context held at first; it is selected back before ours is deleted.
    HGDIOBJ old = nullptr;
    // The bitmap's own pixel memory, freed with the bitmap.
    uint32_t* bits = nullptr;
    int width = 0, height = 0;
    bool stale = true;      // a rendering was asked for, or none was made yet
    ScreenInfo mapping{};   // the mapping it was rendered with
};

// Images by their device context, the value the document keeps.
std::map<HDC, Image> gImages;
NVRenderStats gLastStats;


// Null also when the environment's context has no image in the map.
Image* Find(const LocalEnv* env) {
    if (!env || !env->offscreenDC) return nullptr;
    auto it = gImages.find(env->offscreenDC);
    return it == gImages.end() ? nullptr : &it->second;
}

// Without a live window the size comes from the current screen record, so an image can be made
// before the view is shown.
SIZE ViewSize(const LocalEnv* env) {
    RECT r{};
    if (env->viewWindow && ::IsWindow(env->viewWindow) && ::GetClientRect(env->viewWindow, &r))
        return SIZE{r.right - r.left, r.bottom - r.top};
    const ScreenInfo& s = **_gDrawScreen;
    return SIZE{s.right, s.bottom};
}

// A printed page and the print preview show the objects alone: the printing code paints the page
// and its marks itself.
bool ForPrint(const LocalEnv* env) { return env->printing || env->printPreview; }

NVRenderOptions Options(const LocalEnv* env) {
    NVRenderOptions o;
    o.showColors = env->showColors != 0;
    o.showFills = env->showFills != 0;
    o.showTemplates = env->templateShown != 0;
    o.fadeTemplates = env->templateShown == 1;
    if (env->substrate) o.substrate = NVColorRefFromRGB(*env->substrate);
    o.layerHead = env->mode == DOC_MODE_PLOT ? kHeadPanels : kHeadDrawing;
    // A plot without print settings gets the page, while printing and preview leave it out.
    o.drawPage = !ForPrint(env);
    // Separations are printed with the colours switched off: each colour as a black plate.
    o.plate = env->printing && !env->showColors;
    return o;
}

// Renders into dc; an image of ours is written into directly, within the clip when one is given.
void RenderInto(HDC dc, const LocalEnv* env, const NVExtent* area, const RECT* clip = nullptr,
                const NVRenderOptions* given = nullptr) {
    // Stands in when no drawing is open, so the renderer still runs and gives an empty view.
    static const DrawingDatabase empty;
    const DrawingDatabase* db = NVGetCurrentDrawing();
    const ScreenInfo& screen = **_gDrawScreen;
    NVRenderOptions options = given ? *given : Options(env);
    // A context found among the images has its pixel memory handed to the renderer with bounds cut
    // to the bitmap. For another context the clip argument has no effect.
    auto it = gImages.find(dc);
    if (it != gImages.end()) {
        NVRaster& r = options.raster;
        r.bits = it->second.bits;
        r.width = it->second.width;
        r.height = it->second.height;
        RECT all{0, 0, r.width, r.height}, c = all;
        if (clip) ::IntersectRect(&c, clip, &all);
        r.clipX0 = c.left;
        r.clipY0 = c.top;
        r.clipX1 = c.right;
        r.clipY1 = c.bottom;
    }
    NVRenderDrawing(dc, db ? *db : empty, screen, options, area, &gLastStats);
    // The grid comes last and so lies over the drawing.
    if (env->gridShown && !ForPrint(env)) screen.DrawRulerGrid(dc, 1);
}

// The print command's and the print preview's renderings: into the view-DC cell, which they have
// pointed at the printer's or the dialog's context.
int RenderForPrint(int32_t layerHead, int32_t chain, int32_t colorId) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->viewDC) return 0;
    NVRenderOptions options = Options(env);
    options.layerHead = layerHead;
    options.chain = chain;
    options.onlyColorId = colorId;
    RenderInto(env->viewDC, env, nullptr, nullptr, &options);
    return 1;
}

void MarkRendered(Image& im) {
    im.stale = false;
    im.mapping = **_gDrawScreen;
}

// The size is compared apart from the mapping, as the window can change size while the mapping
// stays the same.
bool NeedsRendering(const LocalEnv* env, const Image* im) {
    if (!im || im->stale) return true;
    SIZE size = ViewSize(env);
    return size.cx != im->width || size.cy != im->height || !IsSameScreenMapping(im->mapping, **_gDrawScreen);
}

// The view's device context: the cell, or one taken from the view window for the call.
struct ViewDC {
    explicit ViewDC(const LocalEnv* env) {
        dc = env->viewDC;
        if (!dc && env->viewWindow && ::IsWindow(env->viewWindow)) {
            window = env->viewWindow;
            dc = ::GetDC(window);
        }
    }
    ~ViewDC() {
        if (window) ::ReleaseDC(window, dc);
    }
    ViewDC(const ViewDC&) = delete;
    ViewDC& operator=(const ViewDC&) = delete;
    HDC dc = nullptr;
    HWND window = nullptr;
};

// Zooms and centrings of the screens end with a full rendering of the view.
struct RedrawHookInit {
    RedrawHookInit() { NVSetViewRedrawHook(&NVRegenView); }
} gRedrawHookInit;

}  // namespace

// An image of the right size is kept with its pixels and its stale mark; one of another size is
// disposed of first. A new one starts white and stale, so the next check asks for a rendering.
int CreateOffScreenBitmap() {
    LocalEnv* env = CurrentEnv();
    if (!env) return 0;
    SIZE size = ViewSize(env);
    if (size.cx <= 0 || size.cy <= 0) return 0;
    if (Image* im = Find(env)) {
        if (im->width == size.cx && im->height == size.cy) return 1;
        DisposeOffScreenBitmap();
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.cx;
    // A negative height puts row 0 at the top, so the rows run the same way as the view's pixels.
    bi.bmiHeader.biHeight = -size.cy;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(env->viewDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return 0;
    HDC dc = ::CreateCompatibleDC(env->viewDC);
    if (!dc) {
        ::DeleteObject(bitmap);
        return 0;
    }
    Image im;
    im.bitmap = bitmap;
    im.old = ::SelectObject(dc, bitmap);
    im.bits = static_cast<uint32_t*>(bits);
    im.width = size.cx;
    im.height = size.cy;
    RECT all{0, 0, size.cx, size.cy};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    gImages[dc] = im;
    env->offscreenDC = dc;
    return 1;
}

// The order matters: a bitmap cannot be deleted while a context holds it, so the old one is
// selected back and the context deleted first.
void DisposeOffScreenBitmap() {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->offscreenDC) return;
    auto it = gImages.find(env->offscreenDC);
    if (it != gImages.end()) {
        ::SelectObject(it->first, it->second.old);
        ::DeleteDC(it->first);
        ::DeleteObject(it->second.bitmap);
        gImages.erase(it);
    }
    env->offscreenDC = nullptr;
    std::memset(env->engineWords320, 0, sizeof env->engineWords320);
}

// Code 2 marks the image stale, 1 asks whether it needs rendering, and 0 records that it now
// matches the current mapping. With no image, code 1 answers 1 and the others do nothing.
int CheckScreenUpdate(int code) {
    LocalEnv* env = CurrentEnv();
    if (!env) return 0;
    Image* im = Find(env);
    switch (code) {
        case 2:
            if (im) im->stale = true;
            return 0;
        case 1:
            return NeedsRendering(env, im) ? 1 : 0;
        case 0:
            if (im) MarkRendered(*im);
            return 0;
        default:
            return 0;
    }
}

void GenerateDrawImage(int) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->viewDC) return;
    RenderInto(env->viewDC, env, nullptr);
    // The image counts as up to date when the view cell points at it; rendering into another
    // context leaves its state alone.
    if (env->viewDC == env->offscreenDC)
        if (Image* im = Find(env)) MarkRendered(*im);
}

// Draws like GenerateDrawImage but leaves the image's stale mark and mapping as they were.
void Redraw() {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->viewDC) return;
    RenderInto(env->viewDC, env, nullptr);
}

// Copies the given part, or the whole view for null, without rendering. The rectangle has the same
// pixel coordinates in the image and the view.
void SwapOffToForeground(const RECT* rect) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->offscreenDC) return;
    SIZE size = ViewSize(env);
    RECT r = rect ? *rect : RECT{0, 0, size.cx, size.cy};
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    {
        ViewDC view(env);
        if (view.dc) ::BitBlt(view.dc, r.left, r.top, w, h, env->offscreenDC, r.left, r.top, SRCCOPY);
    }
    if (env->secondTargetDC) ::BitBlt(env->secondTargetDC, r.left, r.top, w, h, env->offscreenDC, r.left, r.top, SRCCOPY);
    // The copy has painted over this part of the view, so the attention records are told before
    // anything is drawn there again.
    NVForgetAttentions(rect);
    NVDrawViewOverlay();
}

namespace {
NVViewOverlayProc gOverlay = nullptr;
void* gOverlayData = nullptr;
}  // namespace

// There is one overlay at a time: a new one replaces the last and a null procedure ends it. The
// data pointer is kept as given, so it must stay valid until then.
void NVSetViewOverlay(NVViewOverlayProc proc, void* data) {
    gOverlay = proc;
    gOverlayData = data;
}

void NVDrawViewOverlay() {
    if (gOverlay) gOverlay(gOverlayData);
}

void NVRegenView() {
    LocalEnv* env = CurrentEnv();
    if (!env || (!env->viewWindow && !env->viewDC)) return;  // nothing shows the drawing yet
    Image* im = Find(env);
    SIZE size = ViewSize(env);
    // A missing image or a changed view size means a new bitmap. If that cannot be made, the
    // drawing is rendered straight onto the view below, at the cost of flicker.
    if (!im || im->width != size.cx || im->height != size.cy) {
        DisposeOffScreenBitmap();
        CreateOffScreenBitmap();
        im = Find(env);
    }
    if (im) {
        RenderInto(env->offscreenDC, env, nullptr);
        MarkRendered(*im);
        SwapOffToForeground(nullptr);
    } else {
        ViewDC view(env);
        if (view.dc) RenderInto(view.dc, env, nullptr);
        NVForgetAttentions(nullptr);
        NVDrawViewOverlay();
    }
    DrawStackAttentions();
}

// Does nothing when no area is set. The area is taken and cleared first, so it is not handled
// twice.
void UpdateUpdateArea(int) {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    ScreenInfo& screen = **_gDrawScreen;
    if (!screen.updateSet) return;
    NVExtent area{screen.updateX1, screen.updateY1, screen.updateX2, screen.updateY2};
    screen.ClearUpdateArea();
    Image* im = Find(env);
    // Past this test the image exists, is current and has the view's size, so replacing a part of
    // it is enough.
    if (NeedsRendering(env, im)) {
        NVRegenView();
        return;
    }
    const DrawingDatabase* db = NVGetCurrentDrawing();
    double scale = screen.scale > 0 ? screen.scale : 1.0;
    // The outlines of what changed may reach beyond its extent by half a pen and a pixel of rounding.
    double margin = 3.0 + (db ? NVWidestPen(*db) * scale / 2.0 : 0.0);
    // The clamp keeps far-off coordinates within what a LONG holds; anything outside the image is
    // cut away below.
    auto px = [&](double v) { return static_cast<LONG>(std::floor(std::clamp(v, -30000.0, 30000.0))); };
    // Drawing y grows upwards and pixel y downwards, so ymax gives the top edge. With left and x1
    // at 0, a scale of 10 and a widest pen of 2, the margin is 3 + 10 = 13 pixels, and x from 5 to
    // 8 covers pixels 37 up to, but not including, 94.
    RECT r{px(screen.left + (area.xmin - screen.x1) * scale - margin),
           px(screen.top + (screen.y1 - area.ymax) * scale - margin),
           px(screen.left + (area.xmax - screen.x1) * scale + margin) + 1,
           px(screen.top + (screen.y1 - area.ymin) * scale + margin) + 1};
    RECT all{0, 0, im->width, im->height};
    if (!::IntersectRect(&r, &r, &all)) return;
    ClearAllAttentions();
    // The same margin in drawing units, 1.3 in that example, so that objects just outside the area
    // whose outlines reach into it are drawn too.
    double grow = margin / scale;
    NVExtent wider{area.xmin - grow, area.ymin - grow, area.xmax + grow, area.ymax + grow};
    // The region limits what GDI draws, while the rectangle given to RenderInto limits pixels
    // written straight to memory; both are needed to keep the rest of the image. The region is
    // taken off again before the image is next used.
    MySelectRectRegion(env->offscreenDC, r);
    RenderInto(env->offscreenDC, env, &wider, &r);
    MySelectRectRegion(env->offscreenDC, nullptr);
    SwapOffToForeground(&r);
    DrawStackAttentions();
}

// Copies a part of the image back as it stands, with the corners in either order. The 3 pixels
// around it take up rounding; the 4 on the far sides allows for the excluded edge.
void PortRedraw(double x1, double y1, double x2, double y2, int) {
    LocalEnv* env = CurrentEnv();
    if (!env || !env->offscreenDC) return;
    const ScreenInfo& s = **_gDrawScreen;
    auto px = [](double v) { return static_cast<LONG>(std::floor(std::clamp(v, -30000.0, 30000.0))); };
    RECT r{px(s.left + (std::min(x1, x2) - s.x1) * s.scale) - 3, px(s.top + (s.y1 - std::max(y1, y2)) * s.scale) - 3,
           px(s.left + (std::max(x1, x2) - s.x1) * s.scale) + 4, px(s.top + (s.y1 - std::min(y1, y2)) * s.scale) + 4};
    SIZE size = ViewSize(env);
    RECT all{0, 0, size.cx, size.cy};
    if (::IntersectRect(&r, &r, &all)) SwapOffToForeground(&r);
}

// Drops what was gathered so far, so that a new collection starts empty.
void CollectUpdateArea(int, int) { (*_gDrawScreen)->ClearUpdateArea(); }

// Goes through the update area, so the part is rendered again and not merely copied as in
// PortRedraw.
void PortRegen(double x1, double y1, double x2, double y2, int mode) {
    (*_gDrawScreen)->NewUpdateArea(x1, y1, x2, y2);
    UpdateUpdateArea(mode);
}

// Whitens the view around the rectangle and leaves its inside alone. In a view of 100 by 80, the
// rectangle at 10, 20 of 30 by 40 leaves strips of rows 0 to 20 and 60 to 80, and between them
// columns 0 to 10 and 40 to 100.
void FillAreaWithWhiteColor(HDC dc, int x, int y, int w, int h) {
    LocalEnv* env = CurrentEnv();
    if (!dc || !env) return;
    SIZE size = ViewSize(env);
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    const RECT strips[4] = {
        {0, 0, size.cx, y},                   // above
        {0, y + h, size.cx, size.cy},         // below
        {0, y, x, y + h},                     // left
        {x + w, y, size.cx, y + h},           // right
    };
    for (const RECT& s : strips)
        if (s.right > s.left && s.bottom > s.top) ::FillRect(dc, &s, white);
}

void MySelectRectRegion(HDC dc, const RECT& rect) {
    if (!dc) return;
    // Selecting a clip region copies it, so ours can be deleted straight away.
    HRGN rgn = ::CreateRectRgnIndirect(&rect);
    ::SelectClipRgn(dc, rgn);
    ::DeleteObject(rgn);
}

// A null rectangle removes the clipping.
void MySelectRectRegion(HDC dc, const RECT* rect) {
    if (rect)
        MySelectRectRegion(dc, *rect);
    else if (dc)
        ::SelectClipRgn(dc, nullptr);
}

void MyScrollTo(TScroller* scroller, long x, long y) {
    if (scroller) scroller->ScrollTo(x, y);
}

// Draws on the view and not into the image, so the next copy of that part takes it away.
int DrawOneElement(int32_t entity, int, COLORREF colour, int) {
    LocalEnv* env = CurrentEnv();
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!env || !db) return 0;
    ViewDC view(env);
    if (!view.dc) return 0;
    return NVRenderEntity(view.dc, *db, **_gDrawScreen, entity, colour, env->showFills != 0);
}

NVRenderStats NVGetLastRenderStats() { return gLastStats; }

int TraverseListPtrFromDrawHead(int) { return RenderForPrint(kHeadDrawing, 0, -1); }

int TraverseListPtrFromPanelHead(int) { return RenderForPrint(kHeadPanels, 0, -1); }

// Needs a real layer entry as head. A colour index is turned into the colour's own id through its
// colour layer, and an index without one gives 0 with nothing drawn; NV_ALL_COLORS passes -1, as
// the whole-drawing calls do.
int TraverseOneLayerToDraw(int32_t head, int colorIndex, int) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || head <= 0) return 0;
    int32_t colorId = -1;
    if (colorIndex != NV_ALL_COLORS) {
        const int32_t layer = db->ColorLayerByIndex(colorIndex);
        if (!layer) return 0;
        colorId = db->Entry(layer).colorId;
    }
    return RenderForPrint(kHeadDrawing, head, colorId);
}

// Joins the extents of the images in the drawing's layers, leaving out those whose layer is
// hidden. With none found it returns 0 and the four results keep their old values; on success they
// are written without a null test, so the caller must pass all four.
int FindTemplateExtents(double* x0, double* y0, double* x1, double* y1) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return 0;
    NVExtent box;
    for (int32_t layer : db->ChainMembers(kHeadDrawing)) {
        if (db->Entry(layer).type != kEntLayer) continue;
        db->ForEachInChain(db->Entry(layer).ownChain, [&](int32_t e) {
            if (db->Entry(e).type == kEntImage && db->LayerStatus(db->LayerOfEntity(e)) != kLayerHidden)
                box.Add(db->EntityExtent(e));
            return true;
        });
    }
    if (box.IsEmpty()) return 0;
    *x0 = box.xmin;
    *y0 = box.ymin;
    *x1 = box.xmax;
    *y1 = box.ymax;
    return 1;
}
