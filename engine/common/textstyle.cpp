#include "engine/common/textstyle.h"
#include "engine/common/geometry.h"
#include "engine/common/records.h"
#include "engine/common/envcells.h"
#include "engine/common/fonts.h"
#include "engine/common/drawdb.h"
#include <cmath>
#include <cstring>
#include <variant>

namespace {
constexpr double kPointsPerInch = 72.0;

HMENU MenuBar() {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    return frame ? ::GetMenu(frame) : nullptr;
}


// Walks every item of the menu and its popups.
template <typename Fn>
void ForEachItem(HMENU menu, Fn fn) {
    int n = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) ForEachItem(sub, fn);
        else fn(menu, static_cast<UINT>(i), ::GetMenuItemID(menu, i));
    }
}

bool Grow(StringInstance* chars, size_t needed) {
    SIZE_T have = ::GlobalSize(chars->handle) / sizeof(CharInfo);
    if (needed <= have) return true;
    ::GlobalUnlock(chars->handle);
    HGLOBAL grown = ::GlobalReAlloc(chars->handle, needed * sizeof(CharInfo), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown) chars->handle = grown;
    chars->chars = static_cast<CharInfo*>(::GlobalLock(chars->handle));
    return grown && chars->chars;
}
}  // namespace

int NewCharInfoHandle(StringInstance* chars, int capacity) {
    if (!chars) return 0;
    chars->handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(capacity > 0 ? capacity : 1) * sizeof(CharInfo));
    chars->chars = chars->handle ? static_cast<CharInfo*>(::GlobalLock(chars->handle)) : nullptr;
    if (chars->chars) return 1;
    if (chars->handle) ::GlobalFree(chars->handle);
    chars->handle = nullptr;
    return 0;
}

void DisposeCharInfoHandle(StringInstance* chars) {
    if (!chars || !chars->handle) return;
    ::GlobalUnlock(chars->handle);
    ::GlobalFree(chars->handle);
    chars->handle = nullptr;
    chars->chars = nullptr;
}

int ConvertToMTEFormat(int32_t entity, StringInstance* chars, StringInfo* info, short* count, short* justification) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !chars || !chars->chars || !IsText(entity)) return 0;
    const TextData* text = std::get_if<TextData>(db->Data(entity));
    if (!text) return 0;
    size_t n = text->text.size();
    if (n > kMaxTextLength || !Grow(chars, n + 1)) return 0;
    short family = 0, style = 0;
    CFontNameToIDs(text->font.c_str(), text->style.c_str(), &family, &style);
    for (size_t i = 0; i < n; ++i) {
        CharInfo c{};
        c.code = static_cast<unsigned char>(text->text[i]);
        c.fontFamily = family;
        c.fontStyle = style;
        chars->chars[i] = c;
    }
    chars->chars[n] = CharInfo{};
    if (info) {
        *info = StringInfo{};
        info->x = text->x;
        info->y = text->y;
        info->transform[0] = info->transform[3] = 1.0;
        info->vertical = text->vertical;
        info->angle = text->angle * NV_PI / 180.0;
        info->scale = 1.0;
        info->baseSize = text->size;
        info->lineSpacing = text->lineSpacing;
    }
    if (count) *count = static_cast<short>(n);
    if (justification) *justification = text->justification;
    return 1;
}

double DecodeFontSize(int menuId) {
    if (menuId < CMD_SIZE_FIRST || menuId > CMD_SIZE_LAST) return 0.0;
    return (menuId - CMD_SIZE_FIRST) / kPointsPerInch;
}

void UpdateFontSizeCheckMark() {
    const LocalEnv& env = CurrentEnvOrEmpty();
    ForEachItem(MenuBar(), [&](HMENU menu, UINT pos, UINT id) {
        if (id < CMD_SIZE_FIRST || id > CMD_SIZE_LAST) return;
        bool on = std::fabs(DecodeFontSize(static_cast<int>(id)) - env.textSize) < 0.5 / kPointsPerInch;
        ::CheckMenuItem(menu, pos, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
    });
}

void UpdateFontCheckMark() {
    const LocalEnv& env = CurrentEnvOrEmpty();
    ForEachItem(MenuBar(), [&](HMENU menu, UINT pos, UINT id) {
        if (id < CMD_FONT_FIRST || id > CMD_FONT_LAST) return;
        bool on = static_cast<int>(id) - CMD_FONT_FIRST == env.fontFamily;
        ::CheckMenuItem(menu, pos, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
    });
}

void UpdateJustifyCheckMark() {
    HMENU bar = MenuBar();
    if (!bar) return;
    short j = CurrentEnvOrEmpty().justification;
    ::CheckMenuItem(bar, CMD_CHANGELEFTJUSTIFY, MF_BYCOMMAND | (j == 1 ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(bar, CMD_CHANGECENTERJUSTIFY, MF_BYCOMMAND | (j == 0 ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(bar, CMD_CHANGERIGHTJUSTIFY, MF_BYCOMMAND | (j == -1 ? MF_CHECKED : MF_UNCHECKED));
}
