#include "engine/common/render.h"
#include "engine/common/geometry.h"
#include "engine/common/outline.h"
#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

static_assert(sizeof(POINT) == sizeof(NVPixelPoint) && offsetof(POINT, y) == offsetof(NVPixelPoint, y));

namespace {

// Device coordinates a shape may use as they are: 16-bit values, which every GDI takes.
constexpr double NV_PIxelLimit = 30000.0;
// Clipped shapes are cut this many pixels (plus half the pen) outside the view, so that the cut
// edges never show.
constexpr double kGuardPixels = 64.0;
// Pens wider than this are drawn this wide; only the deepest zooms reach it.
constexpr int kWidestPenPixels = 8192;
// Texts taller than this (pixels) are not rasterised: only the deepest zooms reach it.
constexpr double kTallestTextPixels = 30000.0;
// Objects smaller than this on screen both ways are drawn as the pixels of their extent.
constexpr double kSpotPixels = 2.5;
// A filled object at least this thick on screen is only filled: its thinnest outline would add no
// more than its edge pixels, in the same colour. Thinner ones are outlined too, so they never vanish.
constexpr double kFillOnlyPixels = 3.0;
// Curves of objects smaller than this on screen are flattened here into a few points, which GDI
// fills much faster; larger ones go to GDI as Béziers.
constexpr double kGdiCurvePixels = 48.0;
// Flattening tolerance in pixels.
constexpr double kFlatPixels = 0.5;
// A pattern's tile is drawn into an image of at most this many pixels each way; a larger tile (a
// deep zoom) stretches the image over itself.
constexpr int kMostTileImagePixels = 1024;
// Cells of a pattern larger than this many pixels each way are this large (only absurd zooms reach it).
constexpr double kLargestCellPixels = 1 << 22;

NVImageDrawProc gImageHook = nullptr;

struct LayerColour {
    COLORREF colour = 0;
    bool hidden = false;
};

// Nearest integer: adding 1.5 * 2^52 leaves the rounded value in the low word. Much cheaper than
// floor on this target, and it runs for every point drawn. Good for |v| < 2^31.
LONG Round(double v) {
    double t = v + 6755399441055744.0;
    int32_t i;
    std::memcpy(&i, &t, sizeof i);
    return i;
}

bool SamePoint(const NVPoint& a, const NVPoint& b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

// A subpath counts as closed for filling when it says so or ends where it starts.
bool Closed(const NVOutlinePath& p) {
    if (p.closed) return true;
    return !p.segs.empty() && SamePoint(p.segs.back().p, p.start) && (p.segs.size() > 1 || p.segs[0].cubic);
}

class Renderer {
public:
    Renderer(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen, const NVRenderOptions& options)
        : dc_(dc), db_(db), s_(screen), o_(options) {
        saved_ = ::SaveDC(dc_);
        ::SetPolyFillMode(dc_, ALTERNATE);
        ::SetBkMode(dc_, TRANSPARENT);
        scale_ = screen.scale > 0 ? screen.scale : 1.0;
        sx_ = sy_ = scale_;
        view_ = NVExtent{screen.x1, screen.y2, screen.x2, screen.y1};
        entries_ = db.Entries();
        count_ = db.EntryCount();
        raster_ = options.raster;
        direct_ = raster_.Valid();
        ReadColours();
    }
    ~Renderer() {
        ::RestoreDC(dc_, saved_);
        for (auto& p : pens_) ::DeleteObject(p.second);
        for (auto& b : brushes_) ::DeleteObject(b.second);
    }

    void LimitTo(const NVExtent& area) {
        view_.xmin = std::max(view_.xmin, area.xmin);
        view_.ymin = std::max(view_.ymin, area.ymin);
        view_.xmax = std::min(view_.xmax, area.xmax);
        view_.ymax = std::min(view_.ymax, area.ymax);
    }

    // Different scales across and up (a pattern's tile stretched over its cell); lengths and pens
    // take the smaller one.
    void Stretch(double sx, double sy) {
        sx_ = sx;
        sy_ = sy;
        scale_ = std::min(sx, sy);
    }
    // Drawing a pattern's tile: pattern fills inside it are drawn plain, so no pattern holds itself.
    void InsideTile() { insideTile_ = true; }

    void Force(COLORREF colour, bool fill) {
        forced_ = true;
        forcedColour_ = colour;
        forcedFill_ = fill;
    }

    void Background() {
        if (view_.IsEmpty()) return;
        RECT all{s_.left, s_.top, s_.right, s_.bottom};
        RECT page{0, 0, 0, 0};
        if (s_.pageX && s_.pageY && s_.pageWidth && s_.pageHeight && *s_.pageWidth > 0 && *s_.pageHeight > 0) {
            double px = *s_.pageX, py = *s_.pageY, pw = *s_.pageWidth, ph = *s_.pageHeight;
            auto clamp = [](double v) { return Round(std::clamp(v, -NV_PIxelLimit, NV_PIxelLimit)); };
            page = RECT{clamp(X(px)), clamp(Y(py + ph)), clamp(X(px + pw)), clamp(Y(py))};
        }
        if (::IsRectEmpty(&page)) {
            Fill(all, NV_VIEW_BACKGROUND);
            return;
        }
        // Grey around the page (each pixel written once: this runs on every redraw), then the
        // shadow along its right and bottom sides, then the page.
        const int sh = NV_PAGE_SHADOW_PIXELS;
        Fill(RECT{all.left, all.top, all.right, page.top}, NV_VIEW_BACKGROUND);
        Fill(RECT{all.left, page.bottom, all.right, all.bottom}, NV_VIEW_BACKGROUND);
        Fill(RECT{all.left, page.top, page.left, page.bottom}, NV_VIEW_BACKGROUND);
        Fill(RECT{page.right, page.top, all.right, page.bottom}, NV_VIEW_BACKGROUND);
        Fill(RECT{page.right, page.top + sh, page.right + sh, page.bottom + sh}, NV_PAGE_SHADOW);
        Fill(RECT{page.left + sh, page.bottom, page.right, page.bottom + sh}, NV_PAGE_SHADOW);
        Fill(page, o_.substrate);
    }

    void Drawing() {
        if (view_.IsEmpty()) return;
        if (o_.chain > 0) {
            Chain(o_.chain, 0);
            return;
        }
        int guard = 0;
        for (int32_t layer = Next(o_.layerHead); layer && guard < kMaxChainWalk; layer = Next(layer), ++guard)
            if (entries_[layer].type == kEntLayer) Chain(entries_[layer].ownChain, 0);
        Chain(kHeadCommon, 0);
    }

    void Object(int32_t e, int depth) {
        const ListEntry& r = entries_[e];
        if (r.xmin > r.xmax || r.ymin > r.ymax) return;  // nothing to draw
        double margin = r.penWidth / 2000.0 + 2.0 / scale_;
        if (r.xmax + margin < view_.xmin || r.xmin - margin > view_.xmax || r.ymax + margin < view_.ymin ||
            r.ymin - margin > view_.ymax) {
            ++stats.culled;
            return;
        }
        if (r.type == kEntGroup) {
            if (depth < 256) Chain(r.ownChain, depth + 1);
            return;
        }
        LayerColour layer = Colour(r.colorId);
        if (layer.hidden && !forced_) return;
        if (r.type == kEntImage && !o_.showTemplates) return;
        if (o_.onlyColorId >= 0 && !forced_ && r.colorId != o_.onlyColorId) return;

        const bool plate = o_.plate && !forced_;
        COLORREF colour = plate ? RGB(0, 0, 0) : o_.showColors || forced_ ? layer.colour : RGB(0, 0, 0);
        bool fill = forced_ ? forcedFill_ : plate || (o_.showColors && o_.showFills);
        fill = fill && r.fill != kFillNone && r.type != kEntImage;
        // Special fills paint their own picture; one that cannot be drawn shows plain.
        tile_ = fill && !forced_ && r.fill == kFillPattern ? PatternTile(r.pattern) : nullptr;
        int pen = 0;
        if (o_.showColors || forced_ || plate)
            pen = static_cast<int>(std::min<double>(Round(r.penWidth * scale_ / 1000.0), kWidestPenPixels));
        if (pen <= 1) pen = 0;  // the thinnest outline

        ++stats.drawn;
        double wide = (r.xmax - r.xmin) * scale_, high = (r.ymax - r.ymin) * scale_;
        if (wide < kSpotPixels && high < kSpotPixels && pen == 0) {
            Spot(r, colour);
            return;
        }
        const EntityData* data = db_.Data(e);
        if (r.type == kEntCompound) {
            if (const auto* t = std::get_if<TextData>(data); t && t->outline.empty()) {
                Text(*t, colour, fill, pen);
                return;
            }
        }
        if (r.type == kEntBox && fill && pen == 0 && !tile_ && SquareBox(std::get_if<BoxData>(data), colour)) return;
        if (!db_.Outline(e, outline_)) return;
        bool big = X(r.xmin) < -NV_PIxelLimit || X(r.xmax) > NV_PIxelLimit || Y(r.ymax) < -NV_PIxelLimit ||
                   Y(r.ymin) > NV_PIxelLimit;
        if (r.type == kEntImage) {
            Image(data, colour, pen, big);
            return;
        }
        Shape(outline_, fill, colour, pen, big, std::min(wide, high), std::max(wide, high));
    }

    // An outline of no entity of its own (a path segment being drawn), thinnest pen, not filled.
    void OpenOutline(const NVOutline& o, COLORREF colour) {
        NVExtent x = OutlineExtent(o);
        if (x.IsEmpty()) return;
        bool big = X(x.xmin) < -NV_PIxelLimit || X(x.xmax) > NV_PIxelLimit || Y(x.ymax) < -NV_PIxelLimit ||
                   Y(x.ymin) > NV_PIxelLimit;
        ++stats.drawn;
        Shape(o, false, colour, 0, big, 0, 0);
    }

    NVRenderStats stats;

private:
    double X(double x) const { return s_.left + (x - s_.x1) * sx_; }
    double Y(double y) const { return s_.top + (s_.y1 - y) * sy_; }
    NVPixelPoint P(const NVPoint& p) const { return NVPixelPoint{Round(X(p.x)), Round(Y(p.y))}; }
    // GDI takes the same two 32-bit coordinates.
    static const POINT* Gdi(const std::vector<NVPixelPoint>& v) { return reinterpret_cast<const POINT*>(v.data()); }
    static const POINT* Gdi(const NVPixelPoint* v) { return reinterpret_cast<const POINT*>(v); }

    int32_t Next(int32_t e) const {
        int32_t n = entries_[e].next;
        return n > 0 && n < count_ && entries_[n].type != kEntFree ? n : 0;
    }

    void Chain(int32_t head, int depth) {
        if (head <= 0 || head >= count_) return;
        int guard = 0;
        for (int32_t e = Next(head); e && guard < kMaxChainWalk; e = Next(e), ++guard) Object(e, depth);
    }

    void ReadColours() {
        int guard = 0;
        for (int32_t e = Next(kHeadColorLayers); e && guard < kMaxChainWalk; e = Next(e), ++guard) {
            const ListEntry& r = entries_[e];
            if (r.type != kEntColorLayer) continue;
            if (r.colorId >= colours_.size()) colours_.resize(r.colorId + 1u);
            LayerColour& c = colours_[r.colorId];
            if (const auto* l = std::get_if<LayerData>(db_.Data(e))) c.colour = NVColorRefFromRGB(l->colour);
            c.hidden = (r.subtype & 7) == kLayerHidden;
        }
    }

    LayerColour Colour(uint16_t id) const {
        if (forced_) return LayerColour{forcedColour_, false};
        return id < colours_.size() ? colours_[id] : LayerColour{};
    }

    // --- pens and brushes, made once per colour ---
    void UsePen(COLORREF colour, int width) {
        uint64_t key = (static_cast<uint64_t>(width) << 32) | colour;
        HPEN pen = nullptr;
        for (auto& p : pens_)
            if (p.first == key) pen = p.second;
        if (!pen) {
            pen = ::CreatePen(PS_SOLID, width, colour);
            pens_.emplace_back(key, pen);
        }
        if (pen != pen_) {
            ::SelectObject(dc_, pen);
            pen_ = pen;
        }
    }
    HBRUSH Brush(COLORREF colour) {
        for (auto& b : brushes_)
            if (b.first == colour) return b.second;
        HBRUSH brush = ::CreateSolidBrush(colour);
        brushes_.emplace_back(colour, brush);
        return brush;
    }
    void UseBrush(HBRUSH brush) {
        if (brush != brush_) {
            ::SelectObject(dc_, brush);
            brush_ = brush;
        }
    }
    void UseBrush(COLORREF colour, bool fill) {
        UseBrush(fill ? Brush(colour) : static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    }

    // GDI drawing and direct writes share the image: what GDI has queued must be done before the
    // pixels are written directly.
    void BeforeGdi() { gdiQueued_ = true; }
    void BeforeDirect() {
        if (gdiQueued_) ::GdiFlush();
        gdiQueued_ = false;
    }

    void Fill(const RECT& r, COLORREF colour) {
        if (r.right <= r.left || r.bottom <= r.top) return;
        if (direct_) {
            BeforeDirect();
            NVRasterFillRect(raster_, r.left, r.top, r.right, r.bottom, NVRasterPixel(colour));
            return;
        }
        BeforeGdi();
        ::FillRect(dc_, &r, Brush(colour));
    }

    void UseNullPen() {
        HPEN none = static_cast<HPEN>(::GetStockObject(NULL_PEN));
        if (pen_ != none) {
            ::SelectObject(dc_, none);
            pen_ = none;
        }
    }

    // The pixels of a tiny object's extent, both edges included as its outline would cover them.
    void Spot(const ListEntry& r, COLORREF colour) {
        LONG x0 = Round(X(r.xmin)), y0 = Round(Y(r.ymax)), x1 = Round(X(r.xmax)), y1 = Round(Y(r.ymin));
        Fill(RECT{x0, y0, x1 + 1, y1 + 1}, colour);
    }

    // A filled upright box with square corners is one rectangle; its coordinates may be clamped
    // without changing what shows. False for any other box.
    bool SquareBox(const BoxData* b, COLORREF colour) {
        if (!b || b->option || (b->style != 0 && b->hc > 0 && b->vc > 0) || std::fmod(b->angle, 360.0) != 0) return false;
        auto cx = [](double v) { return Round(std::clamp(v, -NV_PIxelLimit, NV_PIxelLimit)); };
        Fill(RECT{cx(X(b->cx - b->hw)), cx(Y(b->cy + b->hh)), cx(X(b->cx + b->hw)) + 1, cx(Y(b->cy - b->hh)) + 1}, colour);
        return true;
    }

    // --- shapes ---
    void Shape(const NVOutline& o, bool fill, COLORREF colour, int pen, bool big, double thinnest, double largest) {
        // Thin outlines and fills go straight into an image of ours; wide pens need GDI's.
        bool direct = direct_ && pen == 0;
        if (big) {
            Clipped(o, fill, colour, pen, direct);
            return;
        }
        bool cubic = false, allClosed = true, anyClosed = false;
        for (const NVOutlinePath& p : o) {
            bool c = Closed(p);
            allClosed = allClosed && c;
            anyClosed = anyClosed || c;
            for (const NVOutlineSeg& g : p.segs) cubic = cubic || g.cubic;
        }
        fill = fill && anyClosed;
        // A pattern-filled object keeps its outline in its own colour around the pattern.
        bool outline = !fill || pen > 0 || thinnest < kFillOnlyPixels || tile_;
        if (cubic && largest >= kGdiCurvePixels && !direct && !tile_)
            Curves(o, fill, outline, colour, pen, allClosed);
        else
            Polygons(o, fill, outline, colour, pen, allClosed, direct);
    }

    // Béziers handed to GDI: filled through a path, stroked straight away (PolyDraw outside a path
    // draws at once).
    void Curves(const NVOutline& o, bool fill, bool outline, COLORREF colour, int pen, bool allClosed) {
        BeforeGdi();
        if (!fill) {
            UsePen(colour, pen);
            BuildPolyDraw(o, false);
            ::PolyDraw(dc_, Gdi(pts_), types_.data(), static_cast<int>(pts_.size()));
            return;
        }
        UseBrush(colour, true);
        if (outline)
            UsePen(colour, pen);
        else
            UseNullPen();
        ::BeginPath(dc_);
        BuildPolyDraw(o, !allClosed);
        ::PolyDraw(dc_, Gdi(pts_), types_.data(), static_cast<int>(pts_.size()));
        ::EndPath(dc_);
        if (allClosed) {
            if (outline)
                ::StrokeAndFillPath(dc_);
            else
                ::FillPath(dc_);
            return;
        }
        // Only the closed subpaths are filled; every subpath is stroked.
        ::FillPath(dc_);
        UsePen(colour, pen);
        BuildPolyDraw(o, false);
        ::PolyDraw(dc_, Gdi(pts_), types_.data(), static_cast<int>(pts_.size()));
    }

    void BuildPolyDraw(const NVOutline& o, bool closedOnly) {
        pts_.clear();
        types_.clear();
        for (const NVOutlinePath& p : o) {
            bool closed = Closed(p);
            if (closedOnly && !closed) continue;
            pts_.push_back(P(p.start));
            types_.push_back(PT_MOVETO);
            for (const NVOutlineSeg& g : p.segs) {
                if (g.cubic) {
                    pts_.push_back(P(g.c1));
                    pts_.push_back(P(g.c2));
                    pts_.push_back(P(g.p));
                    types_.insert(types_.end(), 3, PT_BEZIERTO);
                } else {
                    pts_.push_back(P(g.p));
                    types_.push_back(PT_LINETO);
                }
            }
            if (closed && types_.back() != PT_MOVETO) types_.back() |= PT_CLOSEFIGURE;
        }
    }

    void Push(double x, double y) {
        NVPixelPoint p{Round(x), Round(y)};
        if (!pts_.empty() && pts_.size() > pathStart_ && pts_.back().x == p.x && pts_.back().y == p.y) return;
        pts_.push_back(p);
    }

    // One subpath as device points, its curves flattened: the number of pieces of a cubic follows
    // from how far it bends (Wang's bound), so a small curve gets very few.
    void AddFlat(const NVOutlinePath& p, bool close) {
        pathStart_ = pts_.size();
        double x0 = X(p.start.x), y0 = Y(p.start.y);
        Push(x0, y0);
        for (const NVOutlineSeg& g : p.segs) {
            double x3 = X(g.p.x), y3 = Y(g.p.y);
            if (g.cubic) {
                double x1 = X(g.c1.x), y1 = Y(g.c1.y), x2 = X(g.c2.x), y2 = Y(g.c2.y);
                double ax = x0 - 2 * x1 + x2, ay = y0 - 2 * y1 + y2, bx = x1 - 2 * x2 + x3, by = y1 - 2 * y2 + y3;
                double bend = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
                int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * bend / kFlatPixels))), 1, 256);
                for (int i = 1; i < n; ++i) {
                    double t = static_cast<double>(i) / n, u = 1 - t;
                    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    Push(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
                }
            }
            Push(x3, y3);
            x0 = x3;
            y0 = y3;
        }
        if (close && pts_.size() - pathStart_ > 1) pts_.push_back(pts_[pathStart_]);
    }

    // Closed subpaths as one polygon set (filled, or only outlined), open ones as polylines.
    void Polygons(const NVOutline& o, bool fill, bool outline, COLORREF colour, int pen, bool allClosed, bool direct) {
        pts_.clear();
        counts_.clear();
        for (const NVOutlinePath& p : o) {
            if (!Closed(p)) continue;
            size_t before = pts_.size();
            AddFlat(p, false);
            counts_.push_back(static_cast<INT>(pts_.size() - before));
        }
        DrawPolygons(fill, outline, colour, pen, direct);
        if (allClosed) return;
        for (const NVOutlinePath& p : o) {
            if (Closed(p)) continue;
            pts_.clear();
            AddFlat(p, false);
            DrawPolyline(pts_.data(), static_cast<int>(pts_.size()), colour, pen, direct);
        }
    }

    // The polygons in pts_ and counts_.
    void DrawPolygons(bool fill, bool outline, COLORREF colour, int pen, bool direct) {
        if (counts_.empty()) return;
        if (fill && tile_) {
            TiledPolygons(direct);
            fill = false;
            if (!outline) return;
        }
        if (direct) {
            BeforeDirect();
            uint32_t pixel = NVRasterPixel(colour);
            if (fill)
                NVRasterFillPolygons(raster_, pts_.data(), counts_.data(), static_cast<int>(counts_.size()), pixel,
                                     scratch_);
            if (outline) {
                const NVPixelPoint* at = pts_.data();
                for (INT n : counts_) {
                    NVRasterPolyline(raster_, at, n, true, pixel);
                    at += n;
                }
            }
            return;
        }
        BeforeGdi();
        UseBrush(colour, fill);
        if (outline)
            UsePen(colour, pen);
        else
            UseNullPen();
        if (counts_.size() == 1)
            ::Polygon(dc_, Gdi(pts_), counts_[0]);
        else
            ::PolyPolygon(dc_, Gdi(pts_), counts_.data(), static_cast<int>(counts_.size()));
    }

    // --- pattern fills ---
    // The tile of the drawing's pattern with that id at this view's scale, made the first time it is
    // asked for; null when the drawing has no such pattern or its tile cannot be drawn.
    const NVTileImage* PatternTile(uint8_t id) {
        if (insideTile_) return nullptr;
        if (!patternsRead_) {
            patternsRead_ = true;
            int guard = 0;
            for (int32_t e = Next(kHeadPatterns); e && guard < 256; e = Next(e), ++guard)
                if (db_.Pattern(e) && !patterns_.count(entries_[e].pattern)) patterns_[entries_[e].pattern] = e;
        }
        auto found = patterns_.find(id);
        if (found == patterns_.end()) return nullptr;
        std::unique_ptr<NVTileImage>& tile = tiles_[id];
        if (!tile) {
            tile = std::make_unique<NVTileImage>();
            const PatternData& p = *db_.Pattern(found->second);
            NVTileLayout layout = NVPatternLayout(p, scale_);
            layout.originX = X(0.0);
            layout.originY = Y(0.0);
            if (!NVBuildPatternTile(db_, found->second, layout, tile.get())) *tile = NVTileImage{};
        }
        return tile->Valid() ? tile.get() : nullptr;
    }

    // The polygons in pts_ and counts_ painted with tile_: straight into our image, or through an
    // image of their own laid over the device context where nothing of the tile covers them.
    void TiledPolygons(bool direct) {
        if (direct) {
            BeforeDirect();
            NVRasterFillPolygonsTiled(raster_, pts_.data(), counts_.data(), static_cast<int>(counts_.size()), *tile_,
                                      scratch_);
            return;
        }
        LONG x0 = s_.right, y0 = s_.bottom, x1 = s_.left, y1 = s_.top;
        for (const NVPixelPoint& p : pts_) {
            x0 = std::min<LONG>(x0, p.x), y0 = std::min<LONG>(y0, p.y);
            x1 = std::max<LONG>(x1, p.x), y1 = std::max<LONG>(y1, p.y);
        }
        x0 = std::max<LONG>(x0, s_.left), y0 = std::max<LONG>(y0, s_.top);
        x1 = std::min<LONG>(x1, s_.right), y1 = std::min<LONG>(y1, s_.bottom);
        if (x1 <= x0 || y1 <= y0) return;
        NVOwnImage image(dc_, x1 - x0, y1 - y0);
        if (!image.Valid()) return;
        std::fill_n(image.raster.bits, static_cast<size_t>(image.raster.width) * image.raster.height, NV_TILE_CLEAR);
        std::vector<NVPixelPoint> moved(pts_);
        for (NVPixelPoint& p : moved) p.x -= x0, p.y -= y0;
        NVTileImage tile = *tile_;
        tile.originX -= x0;
        tile.originY -= y0;
        NVRasterFillPolygonsTiled(image.raster, moved.data(), counts_.data(), static_cast<int>(counts_.size()), tile,
                                  scratch_);
        // Premultiplied: what the tiles painted is opaque, the rest clear.
        uint32_t* px = image.raster.bits;
        for (size_t i = 0, n = static_cast<size_t>(image.raster.width) * image.raster.height; i < n; ++i)
            px[i] = (px[i] & NV_TILE_CLEAR) ? 0u : (px[i] | 0xFF000000u);
        BeforeGdi();
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(dc_, x0, y0, x1 - x0, y1 - y0, image.dc, 0, 0, x1 - x0, y1 - y0, blend);
    }

    void DrawPolyline(const NVPixelPoint* points, int count, COLORREF colour, int pen, bool direct) {
        if (direct) {
            BeforeDirect();
            NVRasterPolyline(raster_, points, count, false, NVRasterPixel(colour));
            return;
        }
        BeforeGdi();
        UsePen(colour, pen);
        ::Polyline(dc_, Gdi(points), count);
    }

    // A shape reaching beyond 16-bit pixels: flattened, then cut to the guard box around the view.
    void Clipped(const NVOutline& o, bool fill, COLORREF colour, int pen, bool direct) {
        double g = kGuardPixels + pen / 2.0;
        const NVExtent box{s_.left - g, s_.top - g, s_.right + g, s_.bottom + g};
        std::vector<NVPolyline> lines = FlattenOutline(o, 0.25 / scale_);
        pts_.clear();
        counts_.clear();
        std::vector<NVPoint> poly;
        for (const NVPolyline& l : lines) {
            if (!l.closed) continue;
            poly.clear();
            for (const NVPoint& p : l.points) poly.push_back(NVPoint{X(p.x), Y(p.y)});
            NVClipPolygon(poly, box);
            if (poly.size() < 3) continue;
            for (const NVPoint& d : poly) pts_.push_back(NVPixelPoint{Round(d.x), Round(d.y)});
            counts_.push_back(static_cast<INT>(poly.size()));
        }
        // The cut edges lie outside the view, so outlining the pieces shows only the real outline.
        DrawPolygons(fill, true, colour, pen, direct);
        for (const NVPolyline& l : lines) {
            if (l.closed) continue;
            for (size_t i = 1; i < l.points.size(); ++i) {
                NVPoint a{X(l.points[i - 1].x), Y(l.points[i - 1].y)}, b{X(l.points[i].x), Y(l.points[i].y)};
                if (!NVClipSegment(a, b, box)) continue;
                NVPixelPoint seg[2] = {{Round(a.x), Round(a.y)}, {Round(b.x), Round(b.y)}};
                DrawPolyline(seg, 2, colour, pen, direct);
            }
        }
    }

    // A placed image: the raster library's picture when it gives one, else its frame with a cross.
    void Image(const EntityData* data, COLORREF colour, int pen, bool big) {
        const auto* image = std::get_if<ImageData>(data);
        if (!image || outline_.empty() || outline_[0].segs.size() < 3) return;
        const NVOutlinePath& frame = outline_[0];
        NVPoint c[4] = {frame.start, frame.segs[0].p, frame.segs[1].p, frame.segs[2].p};
        if (gImageHook) {
            NVImageTarget t;
            t.dc = dc_;
            t.faded = o_.fadeTemplates;
            for (int i = 0; i < 4; ++i) t.x[i] = X(c[i].x), t.y[i] = Y(c[i].y);
            if (direct_) {
                BeforeDirect();
                t.raster = &raster_;
            } else {
                BeforeGdi();
            }
            if (gImageHook(t, *image)) return;
        }
        NVOutline marks = outline_;
        for (int i = 0; i < 2; ++i) {
            NVOutlinePath diagonal;
            diagonal.start = c[i];
            NVOutlineSeg s;
            s.p = c[i + 2];
            diagonal.segs.push_back(s);
            marks.push_back(diagonal);
        }
        Shape(marks, false, colour, pen, big, 0, 0);
    }

    // A text the text engine gave no outline for: GDI's own text at its place, size and angle.
    void Text(const TextData& t, COLORREF colour, bool fill, int pen) {
        double height = t.size * scale_;
        if (!(height >= 1.0) || height > kTallestTextPixels || t.text.empty()) return;
        LOGFONTA lf{};
        lf.lfHeight = -Round(height);
        lf.lfEscapement = lf.lfOrientation = Round(t.angle * 10.0);
        bool bold = t.style.find("Bold") != std::string::npos || t.style.find("bold") != std::string::npos;
        bool italic = t.style.find("Italic") != std::string::npos || t.style.find("italic") != std::string::npos;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = italic ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        std::string face = t.font.empty() ? std::string("Arial") : t.font.substr(0, LF_FACESIZE - 1);
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        HFONT font = ::CreateFontIndirectA(&lf);
        if (!font) return;
        BeforeGdi();
        HGDIOBJ old = ::SelectObject(dc_, font);
        UINT align = t.justification == 1 ? TA_LEFT : t.justification == 0 ? TA_CENTER : TA_RIGHT;
        ::SetTextAlign(dc_, align | TA_BASELINE | TA_NOUPDATECP);
        ::SetTextColor(dc_, colour);
        double spacing = t.lineSpacing > 0 ? t.lineSpacing : 1.2 * t.size;
        double a = t.angle * NV_PI / 180.0, down_x = std::sin(a) * spacing, down_y = -std::cos(a) * spacing;
        if (!fill) {
            UsePen(colour, pen);
            ::BeginPath(dc_);
        }
        size_t from = 0;
        for (int line = 0; from <= t.text.size(); ++line) {
            size_t end = t.text.find('\r', from);
            if (end == std::string::npos) end = t.text.size();
            size_t skip = from < t.text.size() && t.text[from] == '\n' ? 1 : 0;
            NVPixelPoint at = P(NVPoint{t.x + line * down_x, t.y + line * down_y});
            if (end > from + skip)
                ::TextOutA(dc_, at.x, at.y, t.text.data() + from + skip, static_cast<int>(end - from - skip));
            from = end + 1;
        }
        if (!fill) {
            ::EndPath(dc_);
            ::StrokePath(dc_);
        }
        ::SelectObject(dc_, old);
        ::DeleteObject(font);
    }

    HDC dc_;
    const DrawingDatabase& db_;
    const ScreenInfo& s_;
    NVRenderOptions o_;
    int saved_ = 0;
    double scale_ = 1.0;
    double sx_ = 1.0, sy_ = 1.0;  // pixels per inch across and up
    NVExtent view_;
    const ListEntry* entries_ = nullptr;
    int32_t count_ = 0;
    std::vector<LayerColour> colours_;
    bool forced_ = false, forcedFill_ = false;
    COLORREF forcedColour_ = 0;

    NVOutline outline_;
    NVRaster raster_;
    bool direct_ = false;
    bool gdiQueued_ = true;  // GDI may have drawn into the image before we came
    NVRasterScratch scratch_;
    std::vector<NVPixelPoint> pts_;
    std::vector<BYTE> types_;
    std::vector<INT> counts_;
    size_t pathStart_ = 0;  // where the subpath being flattened begins in pts_

    // Pattern fills: the drawing's patterns by id, their tiles, the tile of the object being drawn.
    bool patternsRead_ = false;
    bool insideTile_ = false;
    std::unordered_map<uint8_t, int32_t> patterns_;
    std::unordered_map<uint8_t, std::unique_ptr<NVTileImage>> tiles_;
    const NVTileImage* tile_ = nullptr;

    std::vector<std::pair<uint64_t, HPEN>> pens_;
    std::vector<std::pair<COLORREF, HBRUSH>> brushes_;
    HPEN pen_ = nullptr;
    HBRUSH brush_ = nullptr;
};

}  // namespace

void NVRenderDrawing(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen, const NVRenderOptions& options,
                     const NVExtent* area, NVRenderStats* stats) {
    if (!dc) return;
    Renderer r(dc, db, screen, options);
    if (area) r.LimitTo(*area);
    if (options.drawPage) r.Background();
    r.Drawing();
    if (stats) *stats = r.stats;
}

namespace {

NVPoint SegmentEnd(const ListEntry& r, const SegmentData& s) {
    if (r.type == kEntCurveTo) return NVPoint{s.v[4], s.v[5]};
    if (r.type == kEntArcSeg) {
        double a = (s.v[3] + s.v[4]) * NV_PI / 180.0;
        return NVPoint{s.v[0] + s.v[2] * std::cos(a), s.v[1] + s.v[2] * std::sin(a)};
    }
    return NVPoint{s.v[0], s.v[1]};
}

// One segment of a subpath as an open outline from the end of the segment before it; false for a
// start point, which has nothing to draw.
bool SegmentOutline(const DrawingDatabase& db, int32_t segment, NVOutline& out) {
    const ListEntry& r = db.Entry(segment);
    const auto* s = std::get_if<SegmentData>(db.Data(segment));
    if (!s || r.type == kEntMoveTo) return false;
    int32_t before = 0;
    db.ForEachInChain(db.OwnerHead(segment), [&](int32_t e) {
        if (e == segment) return false;
        before = e;
        return true;
    });
    const auto* b = std::get_if<SegmentData>(db.Data(before));
    if (!b) return false;
    NVOutlinePath path;
    path.start = SegmentEnd(db.Entry(before), *b);
    NVOutlineSeg g;
    if (r.type == kEntLineTo) {
        g.p = NVPoint{s->v[0], s->v[1]};
        path.segs.push_back(g);
    } else if (r.type == kEntCurveTo) {
        g.cubic = true;
        g.c1 = NVPoint{s->v[0], s->v[1]};
        g.c2 = NVPoint{s->v[2], s->v[3]};
        g.p = NVPoint{s->v[4], s->v[5]};
        path.segs.push_back(g);
    } else if (r.type == kEntArcSeg) {
        // From the previous point onto the arc, then along it in steps of at most 5 degrees.
        int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(s->v[4]) / 5.0)), 1, 72);
        for (int i = 0; i <= steps; ++i) {
            double a = (s->v[3] + s->v[4] * i / steps) * NV_PI / 180.0;
            g.p = NVPoint{s->v[0] + s->v[2] * std::cos(a), s->v[1] + s->v[2] * std::sin(a)};
            path.segs.push_back(g);
        }
    } else {
        return false;
    }
    out.assign(1, path);
    return true;
}

}  // namespace

int NVRenderEntity(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen, int32_t entity, COLORREF colour,
                   bool fill) {
    if (!dc || !db.IsLive(entity)) return 0;
    NVRenderOptions options;
    options.drawPage = false;
    Renderer r(dc, db, screen, options);
    r.Force(colour, fill);
    uint8_t type = db.Entry(entity).type;
    if (type == kEntMoveTo || type == kEntLineTo || type == kEntCurveTo || type == kEntArcSeg) {
        NVOutline o;
        if (SegmentOutline(db, entity, o)) r.OpenOutline(o, colour);
    } else {
        r.Object(entity, 0);
    }
    return r.stats.drawn;
}

NVOwnImage::NVOwnImage(HDC like, int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = width > 0 && height > 0 ? ::CreateDIBSection(like, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    dc = bitmap ? ::CreateCompatibleDC(like) : nullptr;
    if (!dc) return;
    old = ::SelectObject(dc, bitmap);
    raster.bits = static_cast<uint32_t*>(bits);
    raster.width = width;
    raster.height = height;
    raster.clipX1 = width;
    raster.clipY1 = height;
}

NVOwnImage::~NVOwnImage() {
    if (dc) {
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    if (bitmap) ::DeleteObject(bitmap);
}

NVTileLayout NVPatternLayout(const PatternData& p, double scale) {
    NVTileLayout l;
    l.tileWidth = p.tileWidth * scale;
    l.tileHeight = p.tileHeight * scale;
    l.cellWidth = l.tileWidth * (1.0 + p.hSpacing / 100.0);
    l.cellHeight = l.tileHeight * (1.0 + p.vSpacing / 100.0);
    l.columnShift = p.shiftMode == 1;
    l.shift = (l.columnShift ? p.columnShift : p.rowShift) * scale;
    return l;
}

namespace {

// Whole pixels of a layout length, at least 1 and at most the largest cell.
int Pixels(double v) {
    if (!(v >= 1.0)) return 1;
    return static_cast<int>(std::llround(std::min(v, kLargestCellPixels)));
}

int64_t WholePixel(double v) {
    if (!std::isfinite(v)) return 0;
    return std::llround(std::clamp(v, -1e15, 1e15));
}

// The tile objects' box, widened to the tile's size in a direction where the objects have none.
NVExtent TileBox(const DrawingDatabase& db, int32_t pattern, const PatternData& p) {
    NVExtent box = db.ChainExtent(db.Entry(pattern).ownChain);
    if (box.IsEmpty()) return box;
    if (box.xmax - box.xmin < 1e-12) box.xmin -= p.tileWidth / 2, box.xmax += p.tileWidth / 2;
    if (box.ymax - box.ymin < 1e-12) box.ymin -= p.tileHeight / 2, box.ymax += p.tileHeight / 2;
    return box;
}

// Draws the tile objects of a pattern with the box mapped onto the pixel rectangle.
int DrawTileObjects(HDC dc, const DrawingDatabase& db, int32_t pattern, const NVExtent& box, const RECT& r,
                    double sx, double sy, const NVRaster* raster) {
    ScreenInfo ts;
    ts.left = static_cast<int16_t>(r.left), ts.top = static_cast<int16_t>(r.top);
    ts.right = static_cast<int16_t>(r.right), ts.bottom = static_cast<int16_t>(r.bottom);
    ts.x1 = box.xmin, ts.y1 = box.ymax;
    ts.x2 = box.xmin + (r.right - r.left) / sx, ts.y2 = box.ymax - (r.bottom - r.top) / sy;
    ts.scale = std::min(sx, sy);
    NVRenderOptions o;
    o.drawPage = false;
    if (raster) o.raster = *raster;
    Renderer render(dc, db, ts, o);
    render.Stretch(sx, sy);
    render.InsideTile();
    db.ForEachInChain(db.Entry(pattern).ownChain, [&](int32_t m) {
        render.Object(m, 0);
        return true;
    });
    return render.stats.drawn;
}

}  // namespace

bool NVBuildPatternTile(const DrawingDatabase& db, int32_t pattern, const NVTileLayout& layout, NVTileImage* tile) {
    const PatternData* p = db.Pattern(pattern);
    if (!p || !tile) return false;
    NVTileImage t;
    t.tileWidth = Pixels(layout.tileWidth);
    t.tileHeight = Pixels(layout.tileHeight);
    t.cellWidth = std::max(t.tileWidth, Pixels(layout.cellWidth));
    t.cellHeight = std::max(t.tileHeight, Pixels(layout.cellHeight));
    t.columnShift = layout.columnShift;
    const int along = t.columnShift ? t.cellHeight : t.cellWidth;
    t.shift = std::isfinite(layout.shift) ? WholePixel(std::fmod(layout.shift, static_cast<double>(along))) : 0;
    t.originX = WholePixel(layout.originX);
    t.originY = WholePixel(layout.originY);
    t.imageWidth = std::min(t.tileWidth, kMostTileImagePixels);
    t.imageHeight = std::min(t.tileHeight, kMostTileImagePixels);
    t.pixels.assign(static_cast<size_t>(t.imageWidth) * t.imageHeight, NV_TILE_CLEAR);
    NVExtent box = TileBox(db, pattern, *p);
    if (!box.IsEmpty()) {
        NVOwnImage image(nullptr, t.imageWidth, t.imageHeight);
        if (!image.Valid()) return false;
        std::fill_n(image.raster.bits, t.pixels.size(), NV_TILE_CLEAR);
        RECT r{0, 0, t.imageWidth, t.imageHeight};
        DrawTileObjects(image.dc, db, pattern, box, r, t.imageWidth / (box.xmax - box.xmin),
                        t.imageHeight / (box.ymax - box.ymin), &image.raster);
        ::GdiFlush();
        std::copy_n(image.raster.bits, t.pixels.size(), t.pixels.data());
    }
    *tile = std::move(t);
    return true;
}

int NVDrawPatternTile(HDC dc, const DrawingDatabase& db, int32_t pattern, const RECT& rect, bool stretch) {
    const PatternData* p = db.Pattern(pattern);
    if (!dc || !p || rect.right <= rect.left || rect.bottom <= rect.top) return 0;
    NVExtent box = TileBox(db, pattern, *p);
    if (box.IsEmpty()) return 0;
    double w = rect.right - rect.left, h = rect.bottom - rect.top;
    double sx = w / (box.xmax - box.xmin), sy = h / (box.ymax - box.ymin);
    RECT r = rect;
    if (!stretch) {
        // Fitted and centred: the whole tile shows, in its own proportions.
        sx = sy = std::min(sx, sy);
        LONG dw = static_cast<LONG>(std::lround((w - (box.xmax - box.xmin) * sx) / 2));
        LONG dh = static_cast<LONG>(std::lround((h - (box.ymax - box.ymin) * sy) / 2));
        r.left += dw, r.top += dh;
    }
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    int drawn = DrawTileObjects(dc, db, pattern, box, r, sx, sy, nullptr);
    ::RestoreDC(dc, saved);
    return drawn;
}

int NVRenderEntities(HDC dc, const DrawingDatabase& db, const ScreenInfo& screen,
                     const std::vector<std::pair<int32_t, COLORREF>>& objects, bool fill, const NVRaster* raster) {
    if (!dc) return 0;
    NVRenderOptions options;
    options.drawPage = false;
    if (raster) options.raster = *raster;
    Renderer r(dc, db, screen, options);
    for (const auto& [entity, colour] : objects) {
        if (!db.IsLive(entity)) continue;
        r.Force(colour, fill);
        r.Object(entity, 0);
    }
    return r.stats.drawn;
}

double NVWidestPen(const DrawingDatabase& db) {
    const ListEntry* e = db.Entries();
    uint16_t widest = 0;
    for (int32_t i = kFirstFreeEntity; i < db.EntryCount(); ++i)
        if (e[i].type != kEntFree && e[i].penWidth > widest) widest = e[i].penWidth;
    return widest / 1000.0;
}

void NVSetImageDrawHook(NVImageDrawProc proc) { gImageHook = proc; }
