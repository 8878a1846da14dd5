/*
 * Draws owner-drawn menu items for fills, with a picture beside the text. A menu id is first
 * translated into a fill identifier, and both the measuring and the drawing step leave an item
 * alone when that gives 0. Measuring reserves room for the check mark, a 20 pixel swatch and the
 * text; drawing then lays out the row from the same constants, so the two have to change together.
 * The picture routine can also be called by itself with another rectangle.
 */
#include "palettes/fillitems.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/common/common.h"
#include "patterns/patternfill.h"

namespace {

constexpr int kPicture = 20;  // a swatch is 20 by 20 pixels
constexpr int kTextGap = 22;  // from the picture's left edge to the text

// Black stands in when GetActiveColorInfo reports no colour, so the squares can still be drawn.
COLORREF ActiveColour() {
    RGBColor c{};
    return GetActiveColorInfo(nullptr, &c, nullptr) ? static_cast<COLORREF>(NVColorRefFromRGB(c)) : RGB(0, 0, 0);
}

}  // namespace

int NVFillIdOfMenuItem(UINT id) {
    if (id == CMD_FILLMENU_NONE || id == NV_FILLID_NONE) return NV_FILLID_NONE;
    if (id == CMD_FILLMENU_SOLID || id == NV_FILLID_SOLID) return NV_FILLID_SOLID;
    // The offset within the range is kept: CMD_FILLMENU_PATTERN_FIRST + 3 becomes
    // NV_FILLID_PATTERN_FIRST + 3.
    if (id >= CMD_FILLMENU_PATTERN_FIRST && id <= CMD_FILLMENU_PATTERN_LAST)
        return NV_FILLID_PATTERN_FIRST + static_cast<int>(id - CMD_FILLMENU_PATTERN_FIRST);
    if (id >= NV_FILLID_PATTERN_FIRST && id <= NV_FILLID_PATTERN_LAST) return static_cast<int>(id);
    return 0;
}

bool NVDrawFillPicture(HDC dc, const RECT& r, int fillId) {
    if (fillId == NV_FILLID_NONE || fillId == NV_FILLID_SOLID) {
        const COLORREF c = ActiveColour();
        HPEN pen = ::CreatePen(PS_SOLID, 1, c);
        HBRUSH brush = ::CreateSolidBrush(fillId == NV_FILLID_SOLID ? c : RGB(255, 255, 255));
        // The old pen and brush are kept to be selected again below, since GDI objects must not be
        // deleted while a DC holds them.
        HGDIOBJ op = ::SelectObject(dc, pen), ob = ::SelectObject(dc, brush);
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        ::SelectObject(dc, op);
        ::SelectObject(dc, ob);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
        return true;
    }
    if (CheckFilledType(0, fillId) != kFillPattern) return false;
    const std::string name = GetPatternMenuString(fillId);
    if (name.empty()) return false;
    PatternFillDrawObject(dc, &r, name.c_str());
    return true;
}

bool NVMeasureFillItem(HWND owner, MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU || !NVFillIdOfMenuItem(item.itemID)) return false;
    const char* text = reinterpret_cast<const char*>(item.itemData);
    if (!text) text = "";
    SIZE extent{0, 0};
    if (HDC dc = ::GetDC(owner)) {
        ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        ::ReleaseDC(owner, dc);
    }
    const LONG check = ::GetMenuCheckMarkDimensions();
    item.itemWidth = static_cast<UINT>(extent.cx + LOWORD(check) + kTextGap + 4);
    // The tallest of three wins: text 15 high and a check mark 15 high give max(16, 15, 22) = 22,
    // one pixel above and below the swatch.
    item.itemHeight = static_cast<UINT>(std::max<int>({extent.cy + 1, HIWORD(check), kPicture + 2}));
    return true;
}

bool NVDrawFillItem(const DRAWITEMSTRUCT& item) {
    const int fill = NVFillIdOfMenuItem(item.itemID);
    if (item.CtlType != ODT_MENU || !fill) return false;
    // A pure focus change alters nothing that is drawn here, so it counts as handled.
    if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return true;
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const bool selected = item.itemState & ODS_SELECTED;
    const bool grey = item.itemState & (ODS_GRAYED | ODS_DISABLED);
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : grey ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    HBRUSH b = ::CreateSolidBrush(back);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
    const int x = r.left + LOWORD(::GetMenuCheckMarkDimensions());
    // Centres the swatch: in a row 30 high it starts (30 - 20) / 2 = 5 pixels down.
    const int top = r.top + (r.bottom - r.top - kPicture) / 2;
    // No fill and solid are squares of 18 pixels inside the swatch's place.
    const bool square = fill == NV_FILLID_NONE || fill == NV_FILLID_SOLID;
    RECT picture = square ? RECT{x + 1, top + 1, x + kPicture - 1, top + kPicture - 1} : RECT{x, top, x + kPicture, top + kPicture};
    NVDrawFillPicture(dc, picture, fill);
    RECT text = r;
    text.left = x + kTextGap + 2;
    const COLORREF oldText = ::SetTextColor(dc, fore);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const char* label = reinterpret_cast<const char*>(item.itemData);
    // Pattern names are shown as they are; the menu's own items underline their key.
    ::DrawTextA(dc, label ? label : "", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | (square ? 0 : DT_NOPREFIX));
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    return true;
}
