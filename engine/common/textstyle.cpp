/*
 * Converts Size menu identifiers to inches and sets the menu check marks from the current
 * document's text style. The size and font updates walk the whole menu bar and judge each item by
 * its identifier, while the justification update addresses its three commands directly. Without a
 * main frame or menu nothing is marked.
 */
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
    // A failed count is -1, which also skips the loop.
    int n = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < n; ++i) {
        // A popup is descended into and not passed to fn, so fn sees the menu that directly holds
        // the item, as its position requires.
        if (HMENU sub = ::GetSubMenu(menu, i)) ForEachItem(sub, fn);
        else fn(menu, static_cast<UINT>(i), ::GetMenuItemID(menu, i));
    }
}

}  // namespace

double DecodeFontSize(int menuId) {
    if (menuId < CMD_SIZE_FIRST || menuId > CMD_SIZE_LAST) return 0.0;
    // An identifier 36 above the first gives 36 / 72 = 0.5 inch.
    return (menuId - CMD_SIZE_FIRST) / kPointsPerInch;
}

void UpdateFontSizeCheckMark() {
    const LocalEnv& env = CurrentEnvOrEmpty();
    ForEachItem(MenuBar(), [&](HMENU menu, UINT pos, UINT id) {
        if (id < CMD_SIZE_FIRST || id > CMD_SIZE_LAST) return;
        // Half a point of tolerance absorbs rounding; items a full point apart cannot both match.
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
