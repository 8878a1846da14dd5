// The layout of a job's output units: colour extents, the division into strips and tiles, the measure
// of the tiles placed on the media, and the tests of what is selected.
#include "output/cutplot.h"
#include "engine/edit2/edit2.h"
#include <cmath>
#include <cstring>

namespace {
// The minimum lies above the maximum, so the first box united with an empty one replaces it
// entirely.
constexpr double kEmptyMin = 400000000.0, kEmptyMax = -400000000.0;
// Extents beyond this are no artwork (the empty box, damaged values): nothing is laid out from them.
constexpr double kLargestExtent = 1.0e7;


void SetEmpty(double b[4]) {
    b[0] = b[1] = kEmptyMin;
    b[2] = b[3] = kEmptyMax;
}
void Union(double b[4], const double o[4]) {
    b[0] = std::min(b[0], o[0]);
    b[1] = std::min(b[1], o[1]);
    b[2] = std::max(b[2], o[2]);
    b[3] = std::max(b[3], o[3]);
}
void Widen(double b[4], int32_t e) { FindExtent(&b[0], &b[1], &b[2], &b[3], e, 0, 1); }

// The colour extent table, locked for the time of an operation.
struct ExtentTable {
    HGLOBAL handle = nullptr;
    unsigned char* bytes = nullptr;
    // The lock lasts as long as the object, so a pointer from Box must not be used after the table
    // is gone. Without a handle or a lock, bytes stays null and Box returns null.
    ExtentTable() {
        handle = NVColorExtentTable();
        bytes = handle ? static_cast<unsigned char*>(::GlobalLock(handle)) : nullptr;
    }
    ~ExtentTable() {
        if (bytes) ::GlobalUnlock(handle);
    }
    // Records are addressed by colour identifier, not by position in the colour order, hence the
    // calls to IdAtIndex before most lookups. An identifier whose record would start past the end
    // of the block gives null.
    double* Box(uint16_t id) const {
        return bytes && id * SIZE_T(NV_COLOR_EXTENT_RECORD) < ::GlobalSize(handle)
                   ? reinterpret_cast<double*>(bytes + SIZE_T(id) * NV_COLOR_EXTENT_RECORD + NV_COLOR_EXTENT_BOX)
                   : nullptr;
    }
    int32_t Layer(uint16_t id) const {
        int32_t layer = 0;
        if (Box(id)) std::memcpy(&layer, bytes + SIZE_T(id) * NV_COLOR_EXTENT_RECORD + NV_COLOR_EXTENT_LAYER, 4);
        return layer;
    }
};

// The identifier of the colour layer at a colour position.
uint16_t IdAtIndex(int index) {
    uint16_t id = 0;
    GetColorInfoByColorOrder(index, &id, nullptr, nullptr, nullptr);
    return id;
}

// A missing box still leaves out defined, as the empty box; the result tells callers whether to
// use it in a union.
bool Copy(double out[4], const double* in) {
    if (!in) {
        SetEmpty(out);
        return false;
    }
    std::memcpy(out, in, 4 * sizeof(double));
    return true;
}

}  // namespace

// With startEmpty false the box keeps what it holds and is only extended. The result is 0 only for
// an empty chain with startEmpty set; a chain whose members are all filtered out still gives 1.
int GetCommonExtent(double box[4], bool startEmpty, bool includeSubtypes) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    std::vector<int32_t> common = db ? db->ChainMembers(kHeadCommon) : std::vector<int32_t>{};
    if (startEmpty) {
        SetEmpty(box);
        if (common.empty()) return 0;
    }
    for (int32_t e : common) {
        if (!PassesIncludeRule(e, includeSubtypes)) continue;
        AnimateWaitCursor(1);
        Widen(box, e);
    }
    return 1;
}

void ComputeColorExtents(TPlotDialogInfo* info) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return;
    AnimateWaitCursor(0);
    {
        ExtentTable table;
        double common[4];
        // The extent of the common objects is the starting value of each colour's record, so they
        // count towards every colour, even one without objects of its own.
        GetCommonExtent(common, true, info->includeAll != 0);
        for (int i = 0, n = GetColorCount(); i < n; ++i)
            if (double* b = table.Box(IdAtIndex(i))) std::memcpy(b, common, sizeof common);
        // Objects come from the whole drawing when nothing is selected or plot mode works by
        // colour; otherwise only the selection widens the records.
        if (GetSelectCount() == 0 || (InPlotMode() && info->byColor)) {
            for (int32_t e : db->ChainMembers(DrawingChainHead())) {
                if (IsTemplateEntity(e) || !PassesIncludeRule(e, info->includeAll)) continue;
                uint16_t id = ObjectColorId(e);
                if ((_gListPtr[table.Layer(id)].subtype & 7) == kLayerHidden) continue;
                if (double* b = table.Box(id)) Widen(b, e);
            }
        } else {
            bool plot = InPlotMode();
            for (int k = 0; k < info->colorCount; ++k) {
                const tagColorInfo& entry = info->colors[k];
                if (entry.status == CI_HIDDEN) continue;
                double box[4];
                // This box replaces the starting record instead of widening it, which is why the
                // common extent is added again after the loop. Hidden entries are skipped and keep
                // the common extent alone.
                SetEmpty(box);
                for (int32_t e : db->Selection()) {
                    if (GetColorIndexByColorID(ObjectColorId(e)) != entry.colorIndex) continue;
                    // In plot mode only unlocked panel objects count; otherwise templates and the
                    // subtypes barred by includeAll are left out.
                    bool takes = plot ? IsPanelObject(e) && !GetPanelLockFlag(e)
                                      : !IsTemplateEntity(e) && PassesIncludeRule(e, info->includeAll);
                    if (takes) Widen(box, e);
                }
                GetCommonExtent(box, false, info->includeAll != 0);
                if (double* b = table.Box(IdAtIndex(entry.colorIndex))) std::memcpy(b, box, sizeof box);
            }
        }
    }
    AnimateWaitCursor(2);
}

void GetLayoutExtent(double* x1, double* y1, double* x2, double* y2, TPlotDialogInfo* info) {
    ExtentTable table;
    double box[4];
    // For a single colour the current entry is also stored in layoutIndex, even when it is -1;
    // with all colours layoutIndex stays as it was.
    if (!info->allColors) {
        int k = CurrentEntry(*info);
        info->layoutIndex = static_cast<int16_t>(k);
        Copy(box, k >= 0 ? table.Box(IdAtIndex(info->colors[k].colorIndex)) : nullptr);
    } else {
        SetEmpty(box);
        for (int k = 0; k < info->colorCount; ++k) {
            double b[4];
            if (info->colors[k].status != CI_HIDDEN && Copy(b, table.Box(IdAtIndex(info->colors[k].colorIndex))))
                Union(box, b);
        }
    }
    // A box without width or height becomes all zeros, which RefreshExtent takes as no extent. The
    // empty box passes this test, as its sides differ, and is stopped there by the size limit.
    if (box[0] == box[2] || box[1] == box[3]) box[0] = box[1] = box[2] = box[3] = 0;
    *x1 = box[0], *y1 = box[1], *x2 = box[2], *y2 = box[3];
}

// Brings the strip count into 1 to NV_GRID_ROWS before it is used as a loop bound and memset
// length, then ticks each strip.
void ResetSlot(TPlotDialogInfo* info, int slot) {
    PanelInfo& p = info->panels[slot];
    PanelGridView g = GridOf(p);
    int strips = p.stripCount < 1 ? 1 : (p.stripCount > NV_GRID_ROWS ? int(NV_GRID_ROWS) : p.stripCount);
    p.stripCount = static_cast<int16_t>(strips);
    for (int s = 0; s < strips; ++s) g.SetTick(s, 1);
    if (unsigned char* m = info->selections[slot].marks) {
        // Only the last strip's mark is set: three strips give 0, 0, 1.
        std::memset(m + NV_MARKS_FIRST, 0, strips);
        m[NV_MARKS_FIRST + strips - 1] = 1;
    }
    // Each slot owns two neighbouring elements, the first and last current strip: slot 2 with
    // three strips stores 0 at index 4 and 2 at index 5.
    info->currentStrips[2 * slot] = 0;
    info->currentStrips[2 * slot + 1] = static_cast<int16_t>(strips - 1);
}

// Without byColor, slots follow the selected free panels and allColorsOnly has no effect. By
// colour, slot i belongs to entry i and the slot at colorCount holds all colours together, so
// panels needs one element more than there are colours.
void DividePanels(TPlotDialogInfo* info, bool allColorsOnly) {
    if (!info->byColor) {
        std::vector<int32_t> panels = SelectedFreePanels();
        for (size_t j = 0; j < panels.size() && j < size_t(info->slotCount); ++j) {
            PanelInfo& p = info->panels[j];
            ConvertToPanelInfoFormat(panels[j], &p);
            // Origin, copies, mirror and rotation exist once per job, so each panel overwrites
            // them and the last one's values remain.
            info->originX = p.originX;
            info->originY = p.originY;
            SetOriginPixels(info);
            info->copies = p.copies < 1 ? 1 : p.copies;
            info->mirror = p.mirror;
            info->rotate = p.rotate;
            ResetSlot(info, static_cast<int>(j));
        }
        return;
    }
    ExtentTable table;
    auto divide = [info](int slot, double b[4]) {
        // b is the caller's local copy, so the margin never reaches the table. A box of 0 to 10 by
        // 0 to 4 with margin 1 gets centre (5, 2) and half sizes 6 and 3.
        b[0] -= info->margin, b[1] -= info->margin, b[2] += info->margin, b[3] += info->margin;
        double cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
        SetPanelDefaultInfo(&info->panels[slot], cx, cy, std::fabs(b[0] - cx), std::fabs(b[1] - cy), 0.0);
        ResetSlot(info, slot);
    };
    if (!allColorsOnly)
        for (int i = 0; i < info->colorCount; ++i) {
            double b[4];
            // Hidden colours are divided too, which keeps slot numbers equal to entry indexes.
            Copy(b, table.Box(IdAtIndex(info->colors[i].colorIndex)));
            divide(i, b);
        }
    double all[4];
    SetEmpty(all);
    for (int i = 0; i < info->colorCount; ++i) {
        double b[4];
        if (info->colors[i].status != CI_HIDDEN && Copy(b, table.Box(IdAtIndex(info->colors[i].colorIndex))))
            Union(all, b);
    }
    divide(info->colorCount, all);
}

double GetStripLength(const TPlotDialogInfo* info, int strip, double* length, int pass) {
    // The panel is taken from layoutIndex, so that must be set before the call.
    double l = NVStripLength(info->panels[info->layoutIndex], strip, pass, info->useOverlap != 0);
    if (length) *length = l;
    return l;
}

// Simulates placing the strips on the media: stack is the width taken in the open column, column
// its length, total the length of the closed ones. The sums carry over from call to call, so
// panels and passes follow one another.
void MeasurePanel(TPlotDialogInfo* info, MeasureSums* m, int pass) {
    const PanelInfo& p = info->panels[info->layoutIndex];
    PanelGridView g = GridOf(p);
    const double tm = p.tileMargin;
    const bool overlap = info->useOverlap != 0;
    for (int s = p.stripCount - 1; s >= 0; --s) {
        int tiles = g.TileCount(s);
        for (int c = 0; c < info->copies; ++c) {
            double across = NVAcrossLength(p, s, overlap);
            double L = GetStripLength(info, s, nullptr, pass);
            for (int t = tiles; t >= 1; --t) {
                double along = TileWidth(p, s, t);
                if (info->rotate) {
                    if (FGT(across - tm, info->layoutLength)) info->layoutLength = across - tm;
                } else if (FGT(along, info->layoutLength)) {
                    info->layoutLength = along;
                }
                along = NVAlongLength(p, s, t, overlap, tiles);
                if (info->rotate) std::swap(along, across);
                double avail = info->mediaWidth - m->stack - info->originY;
                // A further copy goes beside the previous one if it fits, while the first copy of
                // a strip opens a new column. Unrotated single tiles 40 across, on media 100 wide
                // without margin or origin, put two copies in one column; the third finds only 20
                // left and starts another.
                if (t == tiles && c != 0 && !FGT(across - tm, avail)) {
                    if (!FEQ(L, 0.0)) {
                        m->column = std::max(m->column, L + tm);
                        m->stack += across;
                    }
                } else {
                    if (!FEQ(L, 0.0) && FGT(across - tm, m->width)) m->width = across - tm;
                    if (t == tiles) {
                        // A strip with length 0 in this pass still closes the open column, but
                        // takes no room itself.
                        m->stack = FEQ(L, 0.0) ? 0 : across;
                        m->total += m->column;
                        m->column = FEQ(L, 0.0) ? 0 : (info->rotate ? along : L + tm);
                    }
                }
            }
        }
    }
    m->tileMargin = tm;
}

// Calls fn for the slots of the current colour: by colour that is one slot, otherwise each
// selected free panel of that colour within slotCount. Without a current entry fn is not called.
void ForEachLayoutSlot(TPlotDialogInfo* info, const std::function<void(int)>& fn) {
    int k = CurrentEntry(*info);
    if (k < 0) return;
    if (!info->byColor) {
        std::vector<int32_t> panels = SelectedFreePanels();
        for (size_t j = 0; j < panels.size() && j < size_t(info->slotCount); ++j)
            if (GetColorIndexByColorID(ObjectColorId(panels[j])) == info->colors[k].colorIndex) fn(static_cast<int>(j));
    } else {
        fn(info->allColors ? info->colorCount : k);
    }
}

void MeasureLayout(TPlotDialogInfo* info) {
    info->layoutLength = 0;
    info->singleTile = 1;
    // Shared by both passes and all slots, so their lengths add up in one layout.
    MeasureSums m;
    for (int pass = 1; pass >= 0; --pass)
        ForEachLayoutSlot(info, [&](int slot) {
            // MeasurePanel and GetStripLength read the slot from here; after the loop it stays on
            // the last slot measured.
            info->layoutIndex = static_cast<int16_t>(slot);
            const PanelInfo& p = info->panels[slot];
            if (p.stripCount > 1 || GridOf(p).TileCount(0) > 1) info->singleTile = 0;
            MeasurePanel(info, &m, pass);
        });
    // The column still open is added to the closed ones, and the margin after the last is taken
    // off: two unrotated columns of length 10 with margin 1 give 11 + 11 - 1 = 21.
    info->layoutTotal = m.column + m.total - m.tileMargin;
    info->layoutWidth = m.width;
    info->drawnWidth = m.width;
    info->layoutPixels = info->layoutTotal * info->previewScale + 1.0;
    info->layoutWidthPixels = m.width * info->previewScale;
}

bool IsAnyTileSelected(const PanelInfo& p) {
    PanelGridView g = GridOf(p);
    if (!p.grid) return false;
    // Tiles count from 1, strips from 0. The grid limits bound both loops, so larger counts in the
    // panel cannot lead outside the grid.
    for (int s = 0; s < p.stripCount && s < NV_GRID_ROWS; ++s) {
        if (g.Tick(s) == 0) continue;
        for (int t = 1; t <= g.TileCount(s) && t <= NV_GRID_MAX_TILES; ++t)
            if (g.TileSelected(s, t)) return true;
    }
    return false;
}

bool IsCurrentUnitSelected(TPlotDialogInfo* info) {
    int k = CurrentEntry(*info);
    if (k < 0) return false;
    if (!info->byColor) {
        bool any = false;
        ForEachLayoutSlot(info, [&](int slot) { any = any || IsAnyTileSelected(info->panels[slot]); });
        return any;
    }
    return IsAnyTileSelected(info->panels[info->allColors ? info->colorCount : k]);
}

// Outputs may be null and stay untouched when there is no current entry. slot also stays untouched
// when no selected free panel has the colour, so callers should preset it; with several, the first
// wins.
void GetCurrentPanel(TPlotDialogInfo* info, uint16_t* colorId, int16_t* slot) {
    int k = CurrentEntry(*info);
    if (k < 0) return;
    uint16_t id = IdAtIndex(info->colors[k].colorIndex);
    if (colorId) *colorId = id;
    if (info->byColor) {
        if (slot) *slot = static_cast<int16_t>(k);
        return;
    }
    std::vector<int32_t> panels = SelectedFreePanels();
    for (size_t j = 0; j < panels.size(); ++j)
        if (ObjectColorId(panels[j]) == id) {
            if (slot) *slot = static_cast<int16_t>(j);
            return;
        }
}

void SetOriginPixels(TPlotDialogInfo* info) {
    // The limits come before the cast, because converting a double outside the 16-bit range is
    // undefined.
    auto clamp16 = [](double v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); };
    info->originPixelX = clamp16(info->originX * info->previewScale);
    info->originPixelY = clamp16(-info->originY * info->previewScale);
}

bool RefreshExtent(TPlotDialogInfo* info) {
    double b[4];
    GetLayoutExtent(&b[0], &b[1], &b[2], &b[3], info);
    bool usable = true;
    // The empty box, with sides of 400000000, fails the limit here, as do NaN and infinity.
    for (double v : b) usable = usable && std::isfinite(v) && std::fabs(v) < kLargestExtent;
    if (!usable || (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0)) {
        info->extentX1 = info->extentY1 = info->extentX2 = info->extentY2 = 0;
        info->imageRect = RECT{0, 0, 0, 0};
        return false;
    }
    // The table holds extents without the margin, so it is added here on each side.
    info->extentX1 = b[0] - info->margin;
    info->extentY1 = b[1] - info->margin;
    info->extentX2 = b[2] + info->margin;
    info->extentY2 = b[3] + info->margin;
    auto pixels = [info](double v) {
        // Adding 0.5 makes the cast round to nearest: 12.37 at scale 10 gives 124. The result is
        // held between 0 and 30000.
        double p = v * info->previewScale + 0.5;
        return static_cast<LONG>(p > 30000 ? 30000 : (p < 0 ? 0 : p));
    };
    info->imageRect = RECT{0, 0, pixels(info->extentX2 - info->extentX1), pixels(info->extentY2 - info->extentY1)};
    return true;
}
