/*
 * Enumerates the system's outline fonts into one shared list and answers every question about font
 * ids, names, codes and menu items from it. CreateFontList comes first: it collects families, then
 * their styles, sorts both and so fixes the ids. UpdateFontMenu and InitFontTableInfo then read
 * that list, and NVCreateFontById needs the table the latter makes. Ids are plain positions, so
 * after the list is rebuilt, ids, codes, menu and table made from the earlier one no longer apply
 * and must be made again.
 */
#include "engine/common/fonts.h"
#include "engine/common/calltrace.h"
#include "engine/common/resmodule.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The index here is the family id. Rebuilding or clearing the vector invalidates pointers handed
// out by GetFontFamilyInfo and those stored in the menu items.
std::vector<NVFontFamily> gFamilies;
std::vector<LOGFONTA> gFontTable;  // one per family and style: NV_MAX_FONT_STYLES per family
bool gHasFontTable = false;
HWND gFontWindow = nullptr;
int gHasATM = 0;
// Room for a face name of 31 characters, a comma, a style name of 31 and the closing zero.
char gKernFont[LF_FACESIZE + 33] = "";

// Carries the target list and the Type 1 choice through the single LPARAM that GDI hands to the
// callback.
struct Collect {
    std::vector<NVFontFamily>* out;
    bool withType1;
};

// Returns 1 in every case, also for fonts it skips, because 0 would end the enumeration.
int CALLBACK CollectFaces(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) {
    auto* c = reinterpret_cast<Collect*>(data);
    const auto* ntm = reinterpret_cast<const NEWTEXTMETRICA*>(tm);
    if (lf->lfFaceName[0] == '@' || lf->lfFaceName[0] == '\0') return 1;  // vertical variants
    short kind = 0;
    if (type & TRUETYPE_FONTTYPE) kind = NV_FONT_TRUETYPE;
    else if ((ntm->ntmFlags & NTM_TYPE1) && c->withType1) kind = NV_FONT_TYPEMANAGER;
    if (!kind) return 1;  // raster and vector fonts have no outlines to cut
    // GDI reports a family once for each character set it supports. The first report is kept, and
    // its character set is the one used later for styles and fonts.
    for (const auto& f : *c->out)
        if (::lstrcmpiA(f.Name, lf->lfFaceName) == 0) return 1;
    NVFontFamily f{};
    std::snprintf(f.Name, sizeof f.Name, "%s", lf->lfFaceName);
    f.Kind = kind;
    f.CharSet = lf->lfCharSet;
    c->out->push_back(f);
    return 1;
}

// Adds one style to the family passed in data. When GDI gives no style name, one is made from
// weight and slant: weight 700 with italic becomes "Bold Italic".
int CALLBACK CollectStyles(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto* f = reinterpret_cast<NVFontFamily*>(data);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
    const char* style = reinterpret_cast<const char*>(elf->elfStyle);
    char name[32];
    bool bold = lf->lfWeight >= FW_BOLD;
    if (style[0]) std::snprintf(name, sizeof name, "%s", style);
    else if (bold && lf->lfItalic) std::snprintf(name, sizeof name, "Bold Italic");
    else if (bold) std::snprintf(name, sizeof name, "Bold");
    else if (lf->lfItalic) std::snprintf(name, sizeof name, "Italic");
    else std::snprintf(name, sizeof name, "Regular");
    for (int i = 0; i < f->StyleCount; ++i)
        if (::lstrcmpiA(f->Styles[i].Name, name) == 0) return 1;
    // Further styles are dropped in the order GDI reports them, before sorting; the array has no
    // more room.
    if (f->StyleCount >= NV_MAX_FONT_STYLES) return 1;
    NVFontStyle& s = f->Styles[f->StyleCount++];
    std::snprintf(s.Name, sizeof s.Name, "%s", name);
    s.Weight = lf->lfWeight;
    s.Italic = lf->lfItalic;
    return 1;
}

// The regular style first, then by weight and slant.
void SortStyles(NVFontFamily& f) {
    // Slant decides before weight: Regular 400, Bold 700, Italic 400, Bold Italic 700. The
    // resulting positions are the style ids.
    std::stable_sort(f.Styles, f.Styles + f.StyleCount, [](const NVFontStyle& a, const NVFontStyle& b) {
        if (a.Italic != b.Italic) return a.Italic < b.Italic;
        return a.Weight < b.Weight;
    });
}

// Guards the indexing in the lookups by id. The family is tested first, so the style test never
// reads outside the list.
bool ValidIds(short family, short style) {
    return family >= 0 && family < static_cast<int>(gFamilies.size()) && style >= 0 &&
           style < gFamilies[static_cast<size_t>(family)].StyleCount;
}
}  // namespace

// The popup with this caption on the bar or in one of the bar's popups (the Text menu holds the
// font menus).
HMENU NVFindMenuPopup(HMENU bar, const char* text) {
    // For an invalid menu handle the count is -1, so neither loop runs and the result is null.
    int n = ::GetMenuItemCount(bar);
    for (int i = 0; i < n; ++i) {
        HMENU sub = ::GetSubMenu(bar, i);
        if (!sub) continue;
        char item[64] = "";
        ::GetMenuStringA(bar, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
        // The comparison is exact, ampersand included, so the caller passes "Fo&nt" and not
        // "Font".
        if (std::strcmp(item, text) == 0) return sub;
    }
    for (int i = 0; i < n; ++i) {
        HMENU sub = ::GetSubMenu(bar, i);
        int m = sub ? ::GetMenuItemCount(sub) : 0;
        for (int k = 0; k < m; ++k) {
            char item[64] = "";
            ::GetMenuStringA(sub, static_cast<UINT>(k), item, sizeof item, MF_BYPOSITION);
            // A plain item with the same text is passed over; only one that opens a popup counts.
            if (::GetSubMenu(sub, k) && std::strcmp(item, text) == 0) return ::GetSubMenu(sub, k);
        }
    }
    return nullptr;
}

int CreateFontList(HWND window, int noTypeManager) {
    NVTraceCall("CreateFontList");
    // Cleared before anything can fail, so a failed call leaves an empty list rather than an
    // outdated one.
    gFamilies.clear();
    gFontWindow = window;
    HDC dc = ::GetDC(nullptr);
    if (!dc) return 0;
    LOGFONTA lf{};
    // DEFAULT_CHARSET with an empty face name makes GDI list the families of all character sets.
    lf.lfCharSet = DEFAULT_CHARSET;
    Collect c{&gFamilies, noTypeManager == 0};
    ::EnumFontFamiliesExA(dc, &lf, CollectFaces, reinterpret_cast<LPARAM>(&c), 0);
    for (auto& f : gFamilies) {
        LOGFONTA one{};
        one.lfCharSet = f.CharSet;
        std::snprintf(one.lfFaceName, sizeof one.lfFaceName, "%s", f.Name);
        ::EnumFontFamiliesExA(dc, &one, CollectStyles, reinterpret_cast<LPARAM>(&f), 0);
        // Guarantees each family at least style 0, on which EncodeFontID, IsFontActive and the
        // Font menu rely.
        if (f.StyleCount == 0) {
            f.StyleCount = 1;
            std::snprintf(f.Styles[0].Name, sizeof f.Styles[0].Name, "Regular");
            f.Styles[0].Weight = FW_NORMAL;
        }
        SortStyles(f);
    }
    ::ReleaseDC(nullptr, dc);
    // This order fixes the family ids, so it must come before anything that hands them out.
    std::sort(gFamilies.begin(), gFamilies.end(),
              [](const NVFontFamily& a, const NVFontFamily& b) { return ::lstrcmpiA(a.Name, b.Name) < 0; });
    // The last Font menu identifier asks for a font.
    const size_t maxFamilies = CMD_FONT_LAST - CMD_FONT_FIRST;
    // Cut after sorting, so the names last in the alphabet go. The highest family item then is
    // CMD_FONT_LAST - 1, leaving CMD_FONT_LAST free for NV_FONT_ASK.
    if (gFamilies.size() > maxFamilies) gFamilies.resize(maxFamilies);
    return static_cast<int>(gFamilies.size());
}

void UpdateFontMenu(int check) {
    NVTraceCall("UpdateFontMenu");
    HWND top = gFontWindow ? ::GetAncestor(gFontWindow, GA_ROOT) : nullptr;
    HMENU bar = top ? ::GetMenu(top) : nullptr;
    HMENU fontMenu = bar ? NVFindMenuPopup(bar, "Fo&nt") : nullptr;
    if (!fontMenu) return;
    while (::GetMenuItemCount(fontMenu) > 0) ::DeleteMenu(fontMenu, 0, MF_BYPOSITION);
    // First the chooser, then the families: owner-drawn, each with the picture of its kind (the frame
    // draws them; the item's data is the family's name). Long lists go into columns that fit on the
    // screen.
    char choose[64] = "";
    if (GetResString(IDS_FONT_CHOOSE, choose, sizeof choose) <= 0) std::snprintf(choose, sizeof choose, "&Choose Font...");
    ::AppendMenuA(fontMenu, MF_STRING, NV_FONT_ASK, choose);
    ::AppendMenuA(fontMenu, MF_SEPARATOR, 0, nullptr);
    // Rows per column, less two as a margin and never under 8. A screen 1080 high with menu lines
    // of 20 gives 1080 / 24 - 2 = 43.
    int perColumn = std::max(8, ::GetSystemMetrics(SM_CYSCREEN) / std::max(16, ::GetSystemMetrics(SM_CYMENU) + 4) - 2);
    // Each item stores a pointer to the name inside gFamilies, not a copy, so the menu must be
    // refilled after the list changes and before it is drawn again.
    for (size_t i = 0; i < gFamilies.size(); ++i) {
        UINT flags = MF_OWNERDRAW;
        // The 2 counts the chooser and the separator above. With 43 rows the first break falls on
        // family 41, the 44th item.
        if ((i + 2) % static_cast<size_t>(perColumn) == 0) flags |= MF_MENUBARBREAK;
        if (check && i == 0) flags |= MF_CHECKED;
        ::AppendMenuA(fontMenu, flags, CMD_FONT_FIRST + i, reinterpret_cast<const char*>(gFamilies[i].Name));
    }
    ::DrawMenuBar(top);
}

void GetFontFamilyInfo(NVFontFamily** families, short* count) {
    if (families) *families = gFamilies.empty() ? nullptr : gFamilies.data();
    if (count) *count = static_cast<short>(gFamilies.size());
}

void InitFontTableInfo() {
    NVTraceCall("InitFontTableInfo");
    // Each family gets a full block of 8 slots, whatever its number of styles, so a slot follows
    // from the ids alone: family 3, style 2 is 3 * 8 + 2 = 26.
    gFontTable.assign(gFamilies.size() * NV_MAX_FONT_STYLES, LOGFONTA{});
    for (size_t f = 0; f < gFamilies.size(); ++f) {
        for (int s = 0; s < gFamilies[f].StyleCount; ++s) {
            LOGFONTA& lf = gFontTable[f * NV_MAX_FONT_STYLES + static_cast<size_t>(s)];
            std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", gFamilies[f].Name);
            lf.lfCharSet = gFamilies[f].CharSet;
            lf.lfWeight = gFamilies[f].Styles[s].Weight;
            lf.lfItalic = gFamilies[f].Styles[s].Italic;
            lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
            lf.lfQuality = ANTIALIASED_QUALITY;
        }
    }
    gHasFontTable = true;
}

void DestroyFontTable() {
    NVTraceCall("DestroyFontTable");
    gFontTable.clear();
    gHasFontTable = false;
}

// The font table stays, but with no families every id is unknown and NVCreateFontById returns
// null.
void DestroyATMFontList() {
    NVTraceCall("DestroyATMFontList");
    gFamilies.clear();
}

HFONT NVCreateFontById(short familyId, short styleId, int height) {
    if (!gHasFontTable || !ValidIds(familyId, styleId)) return nullptr;
    // A copy, so the height asked for does not stay in the table. The caller owns the font
    // returned and deletes it with DeleteObject.
    LOGFONTA lf = gFontTable[static_cast<size_t>(familyId) * NV_MAX_FONT_STYLES + static_cast<size_t>(styleId)];
    lf.lfHeight = height;
    return ::CreateFontIndirectA(&lf);
}

void Set_gHasATM(int on) { gHasATM = on; }
int Get_gHasATM() { return gHasATM; }

int MyLoadATM() {
    NVTraceCall("MyLoadATM");
    // Only looked for, never loaded: the font list reads Type 1 fonts through GDI.
    char found[MAX_PATH];
    // SearchPathA returns a length, non-zero when the file is found; the path itself is not used.
    return ::SearchPathA(nullptr, "ATMLIB.DLL", nullptr, MAX_PATH, found, nullptr) ? 1 : 0;
}

int NVATMProperlyLoaded() { return MyLoadATM(); }

int CIDsToFontName(short familyId, short styleId, char* faceName, char* styleName) {
    // Unknown ids empty the buffers as well, so a caller that ignores the result still has valid
    // strings. Either buffer may be null.
    if (!ValidIds(familyId, styleId)) {
        if (faceName) faceName[0] = '\0';
        if (styleName) styleName[0] = '\0';
        return 0;
    }
    const NVFontFamily& f = gFamilies[static_cast<size_t>(familyId)];
    if (faceName) std::snprintf(faceName, LF_FACESIZE, "%s", f.Name);
    if (styleName) std::snprintf(styleName, 32, "%s", f.Styles[styleId].Name);
    return 1;
}

int CFontNameToIDs(const char* faceName, const char* styleName, short* familyId, short* styleId) {
    if (!faceName) return 0;
    for (size_t f = 0; f < gFamilies.size(); ++f) {
        if (::lstrcmpiA(gFamilies[f].Name, faceName) != 0) continue;
        // Stays 0 when the style is null or not found, so a known family always succeeds.
        short style = 0;
        for (short s = 0; styleName && s < gFamilies[f].StyleCount; ++s)
            if (::lstrcmpiA(gFamilies[f].Styles[s].Name, styleName) == 0) style = s;
        if (familyId) *familyId = static_cast<short>(f);
        if (styleId) *styleId = style;
        return 1;
    }
    // The output ids are left untouched here, so callers can preset their defaults.
    return 0;
}

// "Arial" and "Bold" give "Arial,Bold"; without a style there is no comma.
void SetActiveFontForKern(const char* faceName, const char* styleName) {
    std::snprintf(gKernFont, sizeof gKernFont, "%s%s%s", faceName ? faceName : "",
                  styleName && *styleName ? "," : "", styleName ? styleName : "");
}

// Points to the shared buffer, which the next SetActiveFontForKern overwrites.
const char* GetActiveFontForKern() { return gKernFont; }

short EncodeFontID(short family, short style) {
    if (!ValidIds(family, style)) return 0;
    if (style == 0) return static_cast<short>(CMD_FONT_FIRST + family);
    // Family 3, style 2 becomes -(3 * 8 + 2 + 1) = -27. The sign keeps these codes apart from the
    // menu identifiers.
    return static_cast<short>(-(family * NV_MAX_FONT_STYLES + style + 1));
}

int DecodeFontID(short code, short* family, short* style) {
    // The -1 remains for 0, NV_FONT_ASK and other codes outside both ranges, and ValidIds then
    // rejects it.
    short f = -1, s = 0;
    if (code >= CMD_FONT_FIRST && code < NV_FONT_ASK) {
        f = static_cast<short>(code - CMD_FONT_FIRST);
    } else if (code < 0) {
        // Undoes EncodeFontID: -27 gives 26, and 26 / 8 = 3, 26 % 8 = 2. In int even -32768 can be
        // negated without overflow.
        int n = -code - 1;
        f = static_cast<short>(n / NV_MAX_FONT_STYLES);
        s = static_cast<short>(n % NV_MAX_FONT_STYLES);
    }
    // A code kept from an earlier list may name a family or style that is gone; it fails here with
    // the outputs unchanged.
    if (!ValidIds(f, s)) return 0;
    if (family) *family = f;
    if (style) *style = s;
    return 1;
}

// Every listed family has a style 0, so this tests the family alone.
int IsFontActive(short family) { return ValidIds(family, 0) ? 1 : 0; }

int IsFontMenuString(const char* text) {
    if (!text) return 0;
    for (const auto& f : gFamilies)
        if (::lstrcmpiA(f.Name, text) == 0) return f.Kind;
    return 0;
}
