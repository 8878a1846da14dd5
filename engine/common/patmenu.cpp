/*
 * Keeps one ordered list of pattern names per document environment, all in a single static map,
 * each name with an optional bitmap. The menu calls reach their list through Current() and look
 * names up with Find(); the bitmaps are GDI handles the entries own, freed through Forget() or
 * with the whole menu. CheckFilledType stands apart and reads only identifiers or the drawing.
 */
#include "engine/common/patmenu.h"

#include <algorithm>
#include <map>

#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/records.h"

namespace {

constexpr int kMostEntries = NV_FILLID_PATTERN_LAST - NV_FILLID_PATTERN_FIRST + 1;

struct Entry {
    // An entry has no destructor that frees its bitmap, so code that drops single entries must
    // call Forget() first.
    std::string name;
    HBITMAP bitmap = nullptr;
};

struct Menu {
    std::vector<Entry> entries;
    ~Menu() {
        for (Entry& e : entries)
            if (e.bitmap) ::DeleteObject(e.bitmap);
    }
};

std::map<const LocalEnv*, Menu>& Menus() {
    static std::map<const LocalEnv*, Menu> menus;
    return menus;
}

Menu* Current() {
    const LocalEnv* env = CurrentEnv();
    // The first call for a document creates its empty menu. Adding other documents does not move
    // it, as map elements stay where they are.
    return env ? &Menus()[env] : nullptr;
}

// The result points into the vector: it holds only until entries are added or removed.
Entry* Find(Menu* m, const char* name) {
    if (!m || !name) return nullptr;
    for (Entry& e : m->entries)
        if (e.name == name) return &e;
    return nullptr;
}

void Forget(Entry& e) {
    if (e.bitmap) ::DeleteObject(e.bitmap);
    e.bitmap = nullptr;
}

}  // namespace

int CheckFilledType(int32_t entity, int fill) {
    if (entity) {
        const DrawingDatabase* db = NVGetCurrentDrawing();
        return db && db->IsLive(entity) ? db->Entry(entity).fill : -1;
    }
    if (fill == NV_FILLID_NONE) return kFillNone;
    if (fill == NV_FILLID_SOLID) return kFillSolid;
    if (fill >= NV_FILLID_PATTERN_FIRST && fill <= NV_FILLID_PATTERN_LAST) return kFillPattern;
    // The gradient range ends at 0x10FF, right before the first stripe: 0x1005 is a gradient,
    // 0x1105 a stripe.
    if (fill >= NV_FILLID_GRADIENT_FIRST && fill < NV_FILLID_GRADIENT_FIRST + 256) return kFillGradient;
    if (fill >= NV_FILLID_STRIPE_FIRST && fill < NV_FILLID_STRIPE_FIRST + 256) return kFillStripe;
    return -1;
}

void AddNewPatternMenuItem(const char* name) {
    Menu* m = Current();
    if (!m || !name || !*name || Find(m, name) || static_cast<int>(m->entries.size()) >= kMostEntries) return;
    m->entries.push_back(Entry{name, nullptr});
}

int RemovePatternMenuItem(const char* name) {
    Menu* m = Current();
    Entry* e = Find(m, name);
    if (!e) return 0;
    Forget(*e);
    m->entries.erase(m->entries.begin() + (e - m->entries.data()));
    return 1;
}

void ReplacePatternMenuItem(const char* oldName, const char* newName) {
    Menu* m = Current();
    if (!m || !newName || !*newName) return;
    Entry* e = Find(m, oldName);
    if (!e) {
        AddNewPatternMenuItem(newName);
        return;
    }
    // A name the menu shows twice would stand for one pattern twice: the other entry goes.
    if (Entry* other = Find(m, newName); other && other != e) {
        // Removing the other entry shifts those behind it, so `e` may then point at the wrong one;
        // its name is copied first and looked up again.
        std::string keep = e->name;
        RemovePatternMenuItem(newName);
        e = Find(m, keep.c_str());
    }
    // The picture belongs to the old name, so it goes even when both names are equal.
    Forget(*e);
    e->name = newName;
}

void EmptyafterIth(int count, int) {
    Menu* m = Current();
    if (!m || count < 0 || count >= static_cast<int>(m->entries.size())) return;
    for (size_t i = static_cast<size_t>(count); i < m->entries.size(); ++i) Forget(m->entries[i]);
    m->entries.resize(static_cast<size_t>(count));
}

int GetPatternMenuCount() {
    Menu* m = Current();
    return m ? static_cast<int>(m->entries.size()) : 0;
}

std::string GetPatternMenuString(int entry) {
    Menu* m = Current();
    // Indexes stay below 256 and identifiers start at 0x900, so the two cannot be confused: 0x902
    // becomes 2.
    if (entry >= NV_FILLID_PATTERN_FIRST && entry <= NV_FILLID_PATTERN_LAST) entry -= NV_FILLID_PATTERN_FIRST;
    if (!m || entry < 0 || entry >= static_cast<int>(m->entries.size())) return std::string();
    return m->entries[static_cast<size_t>(entry)].name;
}

std::vector<std::string> GetPatternMenuNames() {
    std::vector<std::string> names;
    if (Menu* m = Current())
        for (const Entry& e : m->entries) names.push_back(e.name);
    return names;
}

HBITMAP GetPatternMenuBitmap(const char* name) {
    Entry* e = Find(Current(), name);
    return e ? e->bitmap : nullptr;
}

void SetPatternMenuBitmap(const char* name, HBITMAP bitmap) {
    Entry* e = Find(Current(), name);
    if (!e) {
        // The bitmap is taken over even when no entry wants it; the caller must not use it after
        // this call.
        if (bitmap) ::DeleteObject(bitmap);
        return;
    }
    // Setting the same handle again must not free it.
    if (e->bitmap && e->bitmap != bitmap) ::DeleteObject(e->bitmap);
    e->bitmap = bitmap;
}

void NVForgetPatternMenuBitmaps() {
    if (Menu* m = Current())
        for (Entry& e : m->entries) Forget(e);
}

void NVReleasePatternMenu(const LocalEnv* env) { Menus().erase(env); }
