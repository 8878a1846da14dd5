/*
 * Gives selected objects a pattern fill, keeps the drawing's patterns in step with the library and
 * draws pattern swatches. Patterns pass through one hidden workspace drawing shared by all
 * documents: a library entry is loaded there as a sample, then drawn from or copied into the
 * current drawing, and then dropped. Objects refer to a pattern by its one-byte id, so a pattern
 * can be exchanged under the same id without touching the objects. Whoever loads a sample must
 * drop it again.
 */
#include "patterns/patternfill.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/common/common.h"
#include "engine/edit2/entcopy.h"
#include "engine/edit2/patternrec.h"
#include "patterns/patternlib.h"

namespace {

constexpr int kMenuPatterns = 20;

// One undo step around a change of the drawing, closed on every way out.
struct UndoMark {
    explicit UndoMark(DrawingDatabase* db) : Db(db) { Db->SetMark(5); }
    ~UndoMark() { Db->SetMark(6); }
    // A copied mark would close the same undo step a second time when it is destroyed.
    UndoMark(const UndoMark&) = delete;
    UndoMark& operator=(const UndoMark&) = delete;
    DrawingDatabase* Db;
};

// The drawing's patterns in list order.
std::vector<int32_t> DrawingPatterns(const DrawingDatabase& db) {
    // The list is a snapshot, so callers may add or delete patterns while going through it.
    // Entries without pattern data are left out, which is why callers use Pattern(e) without
    // testing it for null.
    std::vector<int32_t> out;
    db.ForEachInChain(kHeadPatterns, [&](int32_t e) {
        if (db.Pattern(e)) out.push_back(e);
        return true;
    });
    return out;
}

// The lowest id (1 to 255) no pattern of the drawing has; 0 when every one is taken.
uint8_t FreePatternId(const DrawingDatabase& db) {
    bool used[256] = {};
    for (int32_t e : DrawingPatterns(db)) used[db.Entry(e).pattern] = true;
    // Starts at 1 because 0 is the answer for a full drawing. With ids 1, 2 and 4 in use the
    // result is 3.
    for (int id = 1; id < 256; ++id)
        if (!used[id]) return static_cast<uint8_t>(id);
    return 0;
}

// The library entry a drawing's pattern is reloaded from.
std::string LibraryNameOf(const PatternData& p) { return p.changed && !p.libraryName.empty() ? p.libraryName : p.name; }

// Counts afresh instead of adding or subtracting, so it has to be called after patterns were added
// to or removed from the drawing.
void CountPatterns(const DrawingDatabase& db) {
    if (LocalEnv* env = CurrentEnv()) env->patternCount = static_cast<short>(DrawingPatterns(db).size());
}

// The last pattern of the workspace.
int32_t LastWorkspacePattern() {
    int32_t last = 0;
    NVPatternWorkspace().ForEachInChain(kHeadPatterns, [&](int32_t e) {
        last = e;
        return true;
    });
    return last;
}

// An empty workspace starts afresh, so that the colours of patterns long gone do not pile up.
void TidyWorkspace() {
    DrawingDatabase& ws = NVPatternWorkspace();
    if (!ws.FirstMember(kHeadPatterns) && ws.ColorCount() > 0) {
        ws.Clear();
        // Keeps the workspace without undo after it was cleared, as NVPatternWorkspace set it up.
        ws.SuspendUndo(true);
    }
}

}  // namespace

// The result is an entity in the workspace, not in the drawing, and stays there until
// NVDropPatternSample gets it. It is 0 when the library cannot be opened or read or has no such
// name.
int32_t NVLoadPatternSample(const char* library, const char* name) {
    NVPatternIndex lib;
    FILE* f = library && name ? ZRT_FOPEN(library, "rb") : nullptr;
    if (!f) return 0;
    int32_t loaded = 0;
    if (NVReadPatternIndex(f, &lib)) {
        const int at = NVFindPatternName(lib, name);
        if (at >= 0) LoadOnePatternInfo(f, &lib.header, lib.entries[static_cast<size_t>(at)], NVPatternWorkspace(), &loaded);
    }
    std::fclose(f);
    return loaded;
}

void NVDropPatternSample(int32_t sample) {
    // Accepting 0 lets callers pass on the result of a failed load without a test.
    if (!sample) return;
    NVPatternWorkspace().Delete(sample);
    TidyWorkspace();
}

namespace {

// The selected objects with their members, as deep as groups go.
bool AnyInSelection(const DrawingDatabase& db, const std::function<bool(int32_t)>& test) {
    std::vector<int32_t> work(db.Selection().begin(), db.Selection().end());
    // The list works as a stack: a group is tested itself, then its members are pushed. The limit
    // ends the walk, with the answer false, even if group chains should lead back into themselves.
    for (size_t n = 0; !work.empty() && n < 1000000; ++n) {
        int32_t e = work.back();
        work.pop_back();
        if (test(e)) return true;
        if (db.Entry(e).type == kEntGroup)
            for (int32_t m : db.ChainMembers(db.Entry(e).ownChain)) work.push_back(m);
    }
    return false;
}

// The fill kind says that a pattern is used and the id says which one, so the two are set
// together.
void SetIdOf(DrawingDatabase& db, int32_t e, uint8_t id) {
    db.SetPattern(e, id);
    db.SetFill(e, kFillPattern);
}

// A group and every member that is no bitmap template, recursively.
void ChangeCompoundPatternID(DrawingDatabase& db, int32_t group, uint8_t id, int depth) {
    SetIdOf(db, group, id);
    // Deeper than this the group itself still gets the pattern but its members are left as they
    // are, which bounds the recursion.
    if (depth > 256) return;
    for (int32_t m : db.ChainMembers(db.Entry(group).ownChain)) {
        const uint8_t t = db.Entry(m).type;
        if (t == kEntImage) continue;
        if (t == kEntGroup)
            ChangeCompoundPatternID(db, m, id, depth + 1);
        else
            SetIdOf(db, m, id);
    }
}

void FillWith(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
}

// Loads from a library, draws the swatch and discards the pattern again.
int SwatchFromLibrary(HDC target, HDC work, const RECT* rect, const char* name, const char* library) {
    if (!target || !rect) return 0;
    int32_t sample = NVLoadPatternSample(library, name);
    if (!sample) {
        // The swatch area is painted even when the pattern cannot be loaded, so no earlier picture
        // shows through.
        FillWith(target, *rect, ::GetSysColor(COLOR_WINDOW));
        return 0;
    }
    DrawPatternMenuBitMap(target, work, *rect, NVPatternWorkspace(), sample);
    NVDropPatternSample(sample);
    return 1;
}

}  // namespace

DrawingDatabase& NVPatternWorkspace() {
    // Made on the first call and not deleted afterwards. Undo is off because samples come and go
    // here without being steps the user could take back.
    static DrawingDatabase* ws = [] {
        auto* db = new DrawingDatabase;
        db->SuspendUndo(true);
        return db;
    }();
    return *ws;
}

int32_t GetTemppatternPtr() {
    const LocalEnv* env = CurrentEnv();
    // The flag belongs to the current document but the workspace is shared, so the last workspace
    // pattern counts as the temporary one only while the flag is set.
    return env && env->tempPattern ? LastWorkspacePattern() : 0;
}

int CleanTemppatternEntity(short* flag) {
    const bool had = flag && *flag;
    // Cleared before anything else, so a second call finds no temporary pattern and deletes
    // nothing.
    if (flag) *flag = 0;
    if (!had) return 0;
    int32_t temp = LastWorkspacePattern();
    if (!temp) return 0;
    NVDropPatternSample(temp);
    return 1;
}

void DiscardTempPattern() {
    if (LocalEnv* env = CurrentEnv()) CleanTemppatternEntity(&env->tempPattern);
}

int GetPatternInfoByPatternName(uint8_t* id, const char* name, int32_t* entity) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !name) return 0;
    for (int32_t e : DrawingPatterns(*db)) {
        // An exact comparison, upper and lower case included. On a miss neither output is written,
        // and both may be null when the caller only wants to know whether the name exists.
        if (db->Pattern(e)->name != name) continue;
        if (id) *id = db->Entry(e).pattern;
        if (entity) *entity = e;
        return 1;
    }
    return 0;
}

bool NVDrawingHasRoomForPattern() {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    return db && FreePatternId(*db) != 0;
}

std::string NVPatternNameOfId(uint8_t id) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return std::string();
    for (int32_t e : DrawingPatterns(*db))
        if (db->Entry(e).pattern == id) return db->Pattern(e)->name;
    return std::string();
}

int ChangeStackPatternID(uint8_t id) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return 0;
    // Goes through a copy of the selection, so changes to the objects cannot disturb the loop.
    for (int32_t e : std::vector<int32_t>(db->Selection())) {
        const uint8_t t = db->Entry(e).type;
        // Bitmap templates are left out, and so is a whole group for which IsTemplateInCompound
        // answers true. The result is 1 even when nothing was changed.
        if (t == kEntImage || (t == kEntGroup && IsTemplateInCompound(e))) continue;
        if (t == kEntGroup)
            ChangeCompoundPatternID(*db, e, id, 0);
        else
            SetIdOf(*db, e, id);
    }
    return 1;
}

int ApplyPatternToObject(const char* name) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    LocalEnv* env = CurrentEnv();
    if (!db || !env || !name || !*name) return 0;
    const int active = db->ActiveColorIndex();
    const int32_t work = db->WorkListHead();
    {
    // The surrounding block makes the undo step close before the patterns are counted and
    // NVDrawingChanged is called.
    UndoMark mark(db);
    uint8_t id = 0;
    // A pattern the drawing already has is reused with its id, and the library is not read at all.
    if (!GetPatternInfoByPatternName(&id, name, nullptr)) {
        // Chosen before the copy joins the drawing, so an id brought along from the library does
        // not count as taken. With no id free the load is skipped and the call fails below.
        id = FreePatternId(*db);
        int32_t sample = id ? NVLoadPatternSample(env->patternFile, name) : 0;
        int32_t copy = 0;
        bool ok = sample && NVCopyEntityAcross(NVPatternWorkspace(), sample, *db, kHeadPatterns, &copy) == 0;
        if (ok) {
            // It is the library's pattern of that name now, whatever it was renamed from.
            PatternData p = *db->Pattern(copy);
            p.changed = false;
            p.libraryName.clear();
            ok = db->ReplaceData(copy, p) == 0 && db->SetPattern(copy, id) == 0;
        }
        // The copy in the drawing stands on its own, so the sample goes whether or not the copying
        // worked.
        NVDropPatternSample(sample);
        if (!ok) {
            // Takes back a copy that was added but could not be given its data or id.
            if (copy) db->Delete(copy);
            if (active >= 0) db->SetActiveColorIndex(active);
            return 0;
        }
    }
    ChangeStackPatternID(id);
    if (active >= 0) db->SetActiveColorIndex(active);
    db->SetWorkListHead(work);
    }
    CountPatterns(*db);
    NVDrawingChanged();
    return 1;
}

// With a work DC the tile is built at its origin and then copied over: a rect of 10, 20, 42, 52 is
// drawn at 0, 0, 32, 32. The DC must hold a bitmap of at least that size, and its background
// colour becomes the backdrop. Without one the tile goes straight to the target, on white and
// without a frame.
void DrawPatternMenuBitMap(HDC target, HDC work, const RECT& rect, const DrawingDatabase& db, int32_t pattern) {
    RECT dest{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    HDC into = work ? work : target;
    if (!work) dest = rect;
    FillWith(into, dest, work ? ::GetBkColor(work) : RGB(255, 255, 255));
    NVDrawPatternTile(into, db, pattern, dest, false);
    if (!work) return;
    ::FrameRect(work, &dest, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::BitBlt(target, rect.left, rect.top, dest.right, dest.bottom, work, 0, 0, SRCCOPY);
}

void PatternFillDrawObject(HDC dc, const RECT* rect, const char* name) {
    const LocalEnv* env = CurrentEnv();
    if (!dc || !rect || !name) return;
    // Leaves a one-pixel border free, so a 34 by 18 rectangle gets a 32 by 16 picture.
    RECT r{rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1};
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    HDC mem = ::CreateCompatibleDC(dc);
    if (HBITMAP cached = GetPatternMenuBitmap(name); cached && mem) {
        BITMAP bm{};
        ::GetObjectA(cached, sizeof bm, &bm);
        // A cached picture is used only at exactly this size; otherwise the pattern is loaded and
        // drawn anew, and the new bitmap replaces it in the menu.
        if (bm.bmWidth == w && bm.bmHeight == h) {
            HGDIOBJ old = ::SelectObject(mem, cached);
            ::BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
            return;
        }
    }
    int32_t sample = env ? NVLoadPatternSample(env->patternFile, name) : 0;
    if (!sample) {
        if (mem) ::DeleteDC(mem);
        FillWith(dc, r, RGB(255, 255, 255));
        return;
    }
    HBITMAP bitmap = mem ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
    if (!bitmap) {
        if (mem) ::DeleteDC(mem);
        NVDropPatternSample(sample);
        // The environment is not null here, because a sample is loaded only when there is one.
        TellUser(102, env->docWindow);
        return;
    }
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    ::SetBkColor(mem, RGB(255, 255, 255));
    DrawPatternMenuBitMap(dc, mem, r, NVPatternWorkspace(), sample);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    NVDropPatternSample(sample);
    // The bitmap is not deleted here: the pattern menu keeps it for the next drawing. It had to be
    // selected out of the memory DC first, since a bitmap can be in only one DC at a time.
    SetPatternMenuBitmap(name, bitmap);
}

int InitializePatternMenu() {
    const LocalEnv* env = CurrentEnv();
    std::vector<std::string> names;
    // The names are read before the menu is touched, so a library that cannot be read leaves the
    // old menu standing.
    if (!env || !NVPatternLibraryNames(env->patternFile, &names)) return 0;
    EmptyafterIth(0, 0);
    for (size_t i = 0; i < names.size() && i < kMenuPatterns; ++i) {
        AddNewPatternMenuItem(names[i].c_str());
        // Without a bitmap the item's picture is made by PatternFillDrawObject when it is first
        // drawn.
        SetPatternMenuBitmap(names[i].c_str(), nullptr);
    }
    return 1;
}

int InitializePatternList(HWND list) {
    const LocalEnv* env = CurrentEnv();
    return env ? GetAllPatternNamesFromFile(env->patternFile, 0, list, nullptr, nullptr) : -1;
}

int GetAllPatternInfos() { return 1; }

int GetPatternInfo(char* buffer, int size) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !buffer || size <= 0) return 0;
    std::vector<int32_t> all = DrawingPatterns(*db);
    if (all.empty()) return 0;
    // Appends to the text already in the buffer, which must be terminated. "Brick|" with "Wave" as
    // the last pattern becomes "Brick|Wave|" and needs 12 bytes; if it does not fit, the buffer
    // stays unchanged.
    const std::string add = db->Pattern(all.back())->name + "|";
    const size_t have = std::strlen(buffer);
    if (have + add.size() + 1 > static_cast<size_t>(size)) return 0;
    std::memcpy(buffer + have, add.c_str(), add.size() + 1);
    return 1;
}

int GetPatternName(char* buffer, int size) {
    const int32_t temp = GetTemppatternPtr();
    return temp ? GetPatternNameFromEntity(NVPatternWorkspace(), temp, buffer, size) : 0;
}

int GetPatternNameFromEntity(const DrawingDatabase& db, int32_t pattern, char* buffer, int size) {
    const PatternData* p = db.Pattern(pattern);
    if (!p || !buffer || size <= 0) return 0;
    // A name too long for the buffer is cut off and still terminated, and the result is 1 all the
    // same.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", p->name.c_str());
    return 1;
}

int ConstructPatternFromSelectStack(int32_t pattern) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    DrawingDatabase& ws = NVPatternWorkspace();
    if (!db || !ws.Pattern(pattern)) return 0;
    for (int32_t e : db->Selection()) NVCopyEntityAcross(*db, e, ws, ws.Entry(pattern).ownChain, nullptr);
    // The extent depends on the members, so it is worked out after they have all been copied in.
    ws.UpdateExtent(pattern);
    return 0;
}

int DrawPatternTileByName(HDC target, HDC work, const RECT* rect, const char* name) {
    const LocalEnv* env = CurrentEnv();
    return SwatchFromLibrary(target, work, rect, name, env ? env->patternFile : nullptr);
}

int DrawPatternTileWithFileName(HDC target, HDC work, const RECT* rect, const char* name, const char* library) {
    return SwatchFromLibrary(target, work, rect, name, library);
}

int DrawPatternMenuObjectById(HDC dc, const RECT* rect, int fillId) {
    const std::string name = GetPatternMenuString(fillId);
    if (name.empty()) return 0;
    PatternFillDrawObject(dc, rect, name.c_str());
    return 1;
}

int DrawNorvaOthersObject(HDC dc, const RECT* rect, int fillId) {
    // Gradient and stripe swatches come with their effects.
    return CheckFilledType(0, fillId) == kFillPattern ? DrawPatternMenuObjectById(dc, rect, fillId) : 0;
}

int TempModifyPatternInDB(const char* name, const char* libName) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    int32_t e = 0;
    if (!db || !libName || !GetPatternInfoByPatternName(nullptr, name, &e)) return 0;
    PatternData p = *db->Pattern(e);
    // Notes which library entry the pattern is to be reloaded from. LibraryNameOf goes by it until
    // a reload clears the mark again.
    p.libraryName = libName;
    p.changed = true;
    return db->ReplaceData(e, p) == 0 ? 1 : 0;
}

int UpdateNewPatternChangeToDataBase() {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const LocalEnv* env = CurrentEnv();
    if (!db || !env) return 0;
    std::vector<int32_t> patterns = DrawingPatterns(*db);
    if (patterns.empty()) return 1;
    FILE* f = ZRT_FOPEN(env->patternFile, "rb");
    NVPatternIndex lib;
    const bool readable = f && NVReadPatternIndex(f, &lib);
    bool all = readable;
    const int active = db->ActiveColorIndex();
    const int32_t work = db->WorkListHead();
    DrawingDatabase& ws = NVPatternWorkspace();
    // Lives until the function returns, so the exchange of all the patterns is a single undo step.
    UndoMark mark(db);
    for (int32_t old : readable ? patterns : std::vector<int32_t>()) {
        // This reference is used only for the lookups, before a copy is added to the drawing's
        // data; later steps fetch the old entry again.
        const PatternData& was = *db->Pattern(old);
        // A pattern "Wall" marked as coming from "Brick" is looked up as "Brick" first, and as
        // "Wall" only if the library has no "Brick".
        int at = NVFindPatternName(lib, LibraryNameOf(was));
        if (at < 0) at = NVFindPatternName(lib, was.name);
        int32_t loaded = 0, copy = 0;
        // A pattern is replaced only by one that loaded whole; one the library lacks stays.
        bool ok = at >= 0 && LoadOnePatternInfo(f, &lib.header, lib.entries[static_cast<size_t>(at)], ws, &loaded) &&
                  NVCopyEntityAcross(ws, loaded, *db, kHeadPatterns, &copy) == 0;
        if (ok) {
            PatternData p = *db->Pattern(copy);
            p.changed = false;
            p.libraryName.clear();
            // Finds the entry in front of the old pattern, so the copy can take its place in the
            // list. If there is none, the chain head itself serves.
            int32_t before = kHeadPatterns;
            db->ForEachInChain(kHeadPatterns, [&](int32_t e) {
                if (e == old) return false;
                before = e;
                return true;
            });
            // The old pattern is deleted last, once the copy has its data, id and place. Because
            // the id is the same, objects filled with the old pattern now show the new one.
            ok = db->ReplaceData(copy, p) == 0 && db->SetPattern(copy, db->Entry(old).pattern) == 0 &&
                 db->MoveAfter(copy, before) == 0 && db->Delete(old) == 0;
        } else if (copy) {
            db->Delete(copy);
        }
        NVDropPatternSample(loaded);
        // One failure makes the result 0 but does not keep the remaining patterns from being
        // reloaded.
        all = all && ok;
    }
    if (f) std::fclose(f);
    if (active >= 0) db->SetActiveColorIndex(active);
    db->SetWorkListHead(work);
    CountPatterns(*db);
    return all ? 1 : 0;
}

void TrashTmpEntitiesInUndoRedoStack() {}

// Compares library names, not the names shown in the drawing: for "Wall" marked as coming from
// "Brick", "Brick" is found and "Wall" is not.
int PatternNameExists(const char* name) {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !name) return 0;
    for (int32_t e : DrawingPatterns(*db))
        if (LibraryNameOf(*db->Pattern(e)) == name) return 1;
    return 0;
}

int SelectionHasFillOrTemplate() {
    const DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db) return 0;
    // Looks inside groups too, so one patterned member is enough. Objects with no fill or a solid
    // fill do not count.
    return AnyInSelection(*db, [&](int32_t e) {
               const ListEntry& r = db->Entry(e);
               return r.type == kEntImage || r.fill == kFillGradient || r.fill == kFillPattern || r.fill == kFillStripe;
           })
               ? 1
               : 0;
}
