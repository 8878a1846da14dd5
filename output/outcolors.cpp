// What is output, and in which colours: the test for anything to cut and the colour entries of a job.
#include "output/cutplot.h"
#include <cstring>

namespace {
DrawingDatabase* Db() { return NVGetCurrentDrawing(); }
bool Hidden(int32_t e) { return GetColorLayerStatus(e) == kLayerHidden; }
}  // namespace

int32_t DrawingChainHead() { return Db() ? Db()->DrawingLayerHead() : 0; }
int32_t PanelChainHead() { return Db() ? Db()->PanelLayerHead() : 0; }

// A group counts under the colour active at the moment of the call, whatever colorId its entry
// holds, so its answer can change between calls.
uint16_t ObjectColorId(int32_t e) {
    const ListEntry& r = _gListPtr[e];
    return r.type == kEntGroup ? GetActiveColorID() : r.colorId;
}

bool IsTemplateEntity(int32_t e) { return IsTemplateObject(e) || IsTemplateInCompound(e); }

// Only compounds whose low four subtype bits are 7 or 8 can fail, and only while includeAll is 0.
bool PassesIncludeRule(int32_t e, int32_t includeAll) {
    const ListEntry& r = _gListPtr[e];
    int sub = r.subtype & 15;
    return includeAll || r.type != kEntCompound || (sub != 7 && sub != 8);
}

bool IsPanelObject(int32_t e) {
    const ListEntry& r = _gListPtr[e];
    return r.type == kEntCompound && (r.subtype & 15) == kSubPanelObject;
}

// The position in this list serves as the panel slot number in the layout code, so a change of
// order or filter here moves panels to other slots.
std::vector<int32_t> SelectedFreePanels() {
    std::vector<int32_t> out;
    TraverseSelectStack([&](int32_t e) {
        if (IsPanelObject(e) && !GetPanelLockFlag(e)) out.push_back(e);
    });
    return out;
}

// Returns 1 when there is nothing to cut. byColor and locked are only ever set to 1, never
// cleared, and locked is also read here, so the caller must zero both first.
int NothingToCut(int32_t includeAll, int32_t* byColor, int32_t* locked) {
    DrawingDatabase* db = Db();
    if (!db) return 1;
    auto anyDrawn = [&](bool skipTemplates) {
        for (int32_t e : db->ChainMembers(DrawingChainHead()))
            if ((!skipTemplates || !IsTemplateEntity(e)) && !Hidden(e) && PassesIncludeRule(e, includeAll)) return true;
        return false;
    };
    // Without a selection the whole drawing counts, templates excepted.
    if (GetSelectCount() == 0) return anyDrawn(true) ? 0 : 1;
    if (InPlotMode()) {
        for (int32_t e : db->Selection()) {
            if (GetPanelLockFlag(e)) {
                *locked = 1;
                // A locked object is noted but does not end the search: a free panel later in the
                // selection still gives 0.
                continue;
            }
            if (IsPanelObject(e)) return 0;
        }
        if (*locked) return 1;
        // Reached when the selection holds neither a free panel nor a locked object: the output
        // then falls back to the whole drawing by colour, and here templates count too.
        if (anyDrawn(false)) {
            *byColor = 1;
            return 0;
        }
        return 1;
    }
    // Selected objects are tested with includeAll fixed at 1, so subtypes 7 and 8 count, and
    // hidden ones are not left out.
    for (int32_t e : db->Selection())
        if (!IsTemplateEntity(e) && PassesIncludeRule(e, 1)) return 0;
    return 1;
}

namespace {
// One entry per used, shown colour in colour order; `uses` says whether an object has the colour.
template <class Uses>
int16_t FillColors(tagColorInfo* colors, int16_t count, Uses uses) {
    int16_t used = 0;
    for (int i = 0; i < count; ++i) {
        uint16_t id = 0;
        short status = 0;
        RGBColor rgb{};
        // The entry is filled in place and used advances only on acceptance, so a rejected colour
        // is overwritten by the next. With the second of three colours hidden, entries 0 and 1 get
        // colorIndex 0 and 2.
        tagColorInfo& entry = colors[used];
        if (!GetColorInfoByColorOrder(i, &id, entry.name, &status, &rgb) || status == kLayerHidden) continue;
        if (!uses(id)) continue;
        entry.color = RGB(rgb.red & 0xFF, rgb.green & 0xFF, rgb.blue & 0xFF);
        entry.colorIndex = i;
        entry.status = CI_SHOWN;
        ++used;
    }
    // The name of a colour passed over last stays in the next free entry: clear it.
    if (used < count) std::memset(colors[used].name, 0, sizeof colors[used].name);
    return used;
}
}  // namespace

int16_t FillColorsFromSelection(tagColorInfo* colors, int16_t count) {
    bool plot = InPlotMode();
    return FillColors(colors, count, [plot](uint16_t id) {
        bool found = false;
        TraverseSelectStack([&](int32_t e) {
            // The callback cannot stop the traversal, so once found is set the remaining visits
            // return at once.
            if (found || IsTemplateEntity(e) || (plot && GetPanelLockFlag(e))) return;
            if (ObjectColorId(e) == id) found = true;
        });
        return found;
    });
}

int16_t FillColorsFromDrawing(TPlotDialogInfo* info, int16_t count) {
    DrawingDatabase* db = Db();
    if (!db) return 0;
    // Collected once, because the test below runs again for each shown colour.
    std::vector<int32_t> objects = db->ChainMembers(DrawingChainHead());
    int32_t includeAll = info->includeAll;
    return FillColors(info->colors, count, [&](uint16_t id) {
        for (int32_t e : objects)
            if (!IsTemplateEntity(e) && PassesIncludeRule(e, includeAll) && ObjectColorId(e) == id) return true;
        return false;
    });
}
