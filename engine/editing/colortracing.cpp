// Colour tracing of placed images: the settings and the reduced image come from the colour-trace
// parameter dialog the program registered; each shown colour's regions become filled closed paths in
// a colour layer of that colour. One-bit images are traced the same way, black on white.
#include "engine/editing/editing.h"
#include "engine/editing/editinglinks.h"
#include "engine/editing/ctimage.h"
#include "engine/common/drawdb.h"
#include "engine/common/editstate.h"
#include "engine/common/envcells.h"
#include "engine/common/records.h"
#include "engine/common/viewops.h"
#include "engine/resources/resids.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <variant>

namespace {

// Maps pixel corners (x right, y down from the image's top left) onto the box the image covers.
struct PixelMap {
    double left, top, sx, sy;
    NVPoint operator()(const NVPoint& p) const { return NVPoint{left + p.x * sx, top - p.y * sy}; }
};

// The colour layer showing this colour: the first of that colour, else a new one named for it.
int32_t LayerFor(DrawingDatabase& db, const RGBQUAD& q) {
    const RGBColor want{static_cast<uint16_t>(q.rgbRed * 257), static_cast<uint16_t>(q.rgbGreen * 257),
                        static_cast<uint16_t>(q.rgbBlue * 257)};
    for (int i = 0, n = db.ColorCount(); i < n; ++i) {
        const int32_t layer = db.ColorLayerByIndex(i);
        const EntityData* d = db.Data(layer);
        if (const auto* l = d ? std::get_if<LayerData>(d) : nullptr; l && l->colour == want) return layer;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Trace %02X%02X%02X", q.rgbRed, q.rgbGreen, q.rgbBlue);
    return db.StoreColorLayer(want, name);
}

struct TraceColour {
    int index;   // colour index in the image
    RGBQUAD rgb;
};

// A region's closed straight paths over the box: its outline, and its holes when wanted.
NVOutline RegionOutline(const NVTracedRegion& r, const PixelMap& map, bool holes) {
    NVOutline outline;
    for (size_t k = 0; k < r.rings.size() && (holes || k == 0); ++k) {
        const std::vector<NVPoint>& ring = r.rings[k];
        NVOutlinePath p;
        p.closed = true;
        p.start = map(ring[0]);
        for (size_t i = 1; i < ring.size(); ++i) p.segs.push_back(NVOutlineSeg{false, {}, {}, map(ring[i])});
        p.segs.push_back(NVOutlineSeg{false, {}, {}, p.start});
        outline.push_back(std::move(p));
    }
    return outline;
}

// Stores the regions of the colours as one undo step. 1 when anything was stored.
int StoreTrace(DrawingDatabase& db, const std::vector<NVTracedRegion>& regions, const std::vector<TraceColour>& colours,
               const PixelMap& map, bool holes, bool group) {
    if (regions.empty()) return 0;
    NVUndoStep step(&db);
    std::vector<int32_t> made;
    std::vector<uint16_t> ids(256, 0);
    for (const TraceColour& c : colours) {
        const int32_t layer = LayerFor(db, c.rgb);
        if (!layer) return 0;
        ids[c.index & 0xFF] = db.Entry(layer).colorId;
    }
    if (db.ActiveColorIndex() < 0) db.SetActiveColorIndex(0);
    for (const NVTracedRegion& r : regions) {
        const NVOutline outline = RegionOutline(r, map, holes);
        int32_t e = 0;
        if (db.StoreOutlinePath(0, kFillSolid, outline, &e) || db.SetColor(e, ids[r.colourIndex & 0xFF])) {
            for (int32_t m : made) db.Delete(m);
            return 0;
        }
        made.push_back(e);
    }
    if (group && made.size() > 1) {
        int32_t g = 0;
        db.GroupEntities(made, &g);
    }
    return 1;
}

std::vector<NVTracedRegion> TraceImage(const tagNewImageRecord* image, const std::vector<int>& colours, double tolerance,
                                       int* w, int* h) {
    CTView v(image);
    if (!v.ok()) return {};
    *w = v.width(), *h = v.height();
    std::vector<uint8_t> indexes(static_cast<size_t>(*w) * *h);
    for (int y = 0; y < *h; ++y) std::memcpy(&indexes[static_cast<size_t>(y) * *w], v.row(y), *w);
    return NVTraceIndexedRegions(indexes.data(), *w, *h, colours, tolerance);
}

PixelMap MapOver(double left, double bottom, double right, double top, int w, int h) {
    return PixelMap{left, top, (right - left) / w, (top - bottom) / h};
}

bool BoxUsable(double left, double bottom, double right, double top) {
    return std::isfinite(left) && std::isfinite(bottom) && std::isfinite(right) && std::isfinite(top) && right > left &&
           top > bottom;
}

}  // namespace

short HF_ColorTracing(FuncStatus* status, void* record, tagNewImageRecord* image, int32_t, double left, double bottom,
                      double right, double top) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    NVDoColorVecParamFn ask = NVGetDoColorVecParam();
    if (!db || !image || !ask || !BoxUsable(left, bottom, right, top)) {
        NVFinish(status, FS_CANCELLED);
        return 0;
    }
    ColorTracingRecord local{};
    auto* settings = record ? static_cast<ColorTracingRecord*>(record) : &local;
    RECT bound = image->rect;
    tagNewImageRecord* reduced = nullptr;
    short count = 0;
    short flags[256] = {};
    LocalEnv* env = CurrentEnv();
    if (!ask(env ? env->docWindow : nullptr, settings, image, &bound, &reduced, &count, flags) || !reduced) {
        DisposeImageRecord(reduced);
        NVFinish(status, FS_CANCELLED);
        return 0;
    }
    std::vector<TraceColour> colours;
    std::vector<int> indexes;
    {
        CTView v(reduced);
        if (v.ok())
            for (int k = 0; k < 256; ++k)
                if (flags[k] & (CT_SHOWN | CT_SELECTED)) {
                    colours.push_back(TraceColour{k, v.palette()[k]});
                    indexes.push_back(k);
                }
    }
    int w = 0, h = 0;
    short done = 0;
    try {
        std::vector<NVTracedRegion> regions = TraceImage(reduced, indexes, settings->traceTolerance, &w, &h);
        done = static_cast<short>(StoreTrace(*db, regions, colours, MapOver(left, bottom, right, top, w, h),
                                             settings->optionA == 0, settings->optionB != 0));
    } catch (const std::bad_alloc&) {
        done = 0;
    }
    DisposeImageRecord(reduced);
    if (done) {
        NVDrawingChanged();
        SetActiveColor();  // the colour bar shows the new colour layers
    }
    NVFinish(status, done ? FS_DONE : FS_CANCELLED);
    return done;
}

short DoVectorize(const double box[4], short mode, void*) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    LocalEnv* env = CurrentEnv();
    tagNewImageRecord* image = env ? env->currentImage : nullptr;
    if (!db || !image || !box || !BoxUsable(box[0], box[1], box[2], box[3])) return 0;
    // The one-bit image as indexes: 1 where the pixel is dark.
    RECT all = image->rect;
    short count = 2;
    RGBQUAD palette[256];
    short flags[256], index[256];
    tagNewImageRecord* two = nullptr;
    if (!CT_PosterizePreview(CT_MEDIAN_CUT, image, &all, &count, palette, flags, index, &two) || !two) return 0;
    std::vector<int> dark;
    std::vector<TraceColour> colours;
    for (int i = 0; i < count; ++i)
        if (palette[i].rgbRed + palette[i].rgbGreen + palette[i].rgbBlue < 3 * 128) {
            dark.push_back(index[i]);
            colours.push_back(TraceColour{index[i], palette[i]});
        }
    short done = 0;
    try {
        int w = 0, h = 0;
        std::vector<NVTracedRegion> regions = TraceImage(two, dark, 0, &w, &h);
        const int32_t active = db->ColorLayerByIndex(db->ActiveColorIndex());
        if (active) {
            // Black artwork goes into the active colour.
            NVUndoStep step(db);
            const uint16_t id = db->Entry(active).colorId;
            const PixelMap map = MapOver(box[0], box[1], box[2], box[3], w, h);
            for (const NVTracedRegion& r : regions) {
                const NVOutline outline = RegionOutline(r, map, mode == 2);
                int32_t e = 0;
                if (db->StoreOutlinePath(0, kFillSolid, outline, &e) == 0) db->SetColor(e, id), done = 1;
            }
        } else {
            done = static_cast<short>(StoreTrace(*db, regions, colours, MapOver(box[0], box[1], box[2], box[3], w, h),
                                                 mode == 2, false));
        }
    } catch (const std::bad_alloc&) {
        done = 0;
    }
    DisposeImageRecord(two);
    if (done) {
        NVDrawingChanged();
        SetActiveColor();
    }
    return done;
}

namespace {

// The placed image to trace: the one selected, else the only one of the drawing. 0 when there is no
// such image entity.
int32_t ImageToTrace(const DrawingDatabase& db) {
    int32_t found = 0;
    for (int32_t e : db.Selection())
        if (db.Entry(e).type == kEntImage) {
            if (found) return 0;
            found = e;
        }
    if (found) return found;
    for (int32_t e = 1; e < db.EntryCount(); ++e)
        if (db.IsLive(e) && db.Entry(e).type == kEntImage && db.OwnerHead(e)) {
            if (found) return 0;
            found = e;
        }
    return found;
}

tagNewImageRecord* RecordOf(int32_t id) {
    LocalEnv* env = CurrentEnv();
    for (tagNewImageRecord* r = env ? env->templateList : nullptr; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

}  // namespace

// Trace Bitmap > Vectorize: the selected placed image (or the drawing's only one) traced over the box
// it covers; colour and grey images through the colour-trace dialog, black and white ones directly.
// The record keeps the colour tracing settings after its first four bytes.
int HF_Vectorize(FuncStatus* status, void* record) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return NVFinish(status, FS_CANCELLED);
    const int32_t entity = ImageToTrace(*db);
    const EntityData* d = entity ? db->Data(entity) : nullptr;
    const ImageData* placed = d ? std::get_if<ImageData>(d) : nullptr;
    if (!placed) return NVRefuse(status, IDS_TRACE_PICK_IMAGE);
    tagNewImageRecord* image = RecordOf(placed->imageId);
    if (!image || !image->dib) return NVRefuse(status, IDS_TRACE_NO_PIXELS);
    const double left = placed->cx - placed->hw, right = placed->cx + placed->hw;
    const double bottom = placed->cy - placed->hh, top = placed->cy + placed->hh;
    if (image->bitsPerPixel == 1) {
        LocalEnv* env = CurrentEnv();
        tagNewImageRecord* before = env->currentImage;
        env->currentImage = image;
        const double box[4] = {left, bottom, right, top};
        const short done = DoVectorize(box, 2, record);
        env->currentImage = before;
        return NVFinish(status, done ? FS_DONE : FS_CANCELLED);
    }
    void* settings = record ? static_cast<char*>(record) + 4 : nullptr;
    HF_ColorTracing(status, settings, image, entity, left, bottom, right, top);
    return 0;
}

// The colour-trace dialog is the settings dialog of tracing: nothing to ask before it.
int HDH_Vectorize(void*) { return 1; }
