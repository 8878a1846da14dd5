#include "engine/common/textstyle.h"
#include "engine/common/records.h"
#include "engine/common/envcells.h"
#include "engine/common/fonts.h"
#include "engine/common/drawdb.h"
#include <cmath>
#include <cstring>
#include <variant>

namespace {
constexpr double kPointsPerInch = 72.0;
constexpr double kPi = 3.14159265358979323846;

HMENU MenuBar() {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    return frame ? ::GetMenu(frame) : nullptr;
}

LocalEnv* CurrentEnv() { return _gLocalEnv; }

// Walks every item of the menu and its popups.
template <typename Fn>
void ForEachItem(HMENU menu, Fn fn) {
    int n = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) ForEachItem(sub, fn);
        else fn(menu, static_cast<UINT>(i), ::GetMenuItemID(menu, i));
    }
}

}  // namespace

double DecodeFontSize(int menuId) {
    if (menuId < NV_SIZE_MENU_FIRST || menuId > NV_SIZE_MENU_LAST) return 0.0;
    return (menuId - NV_SIZE_MENU_FIRST) / kPointsPerInch;
}

void UpdateFontSizeCheckMark() {
    LocalEnv* env = CurrentEnv();
    ForEachItem(MenuBar(), [&](HMENU menu, UINT pos, UINT id) {
        if (id < NV_SIZE_MENU_FIRST || id > NV_SIZE_MENU_LAST) return;
        bool on = env && std::fabs(DecodeFontSize(static_cast<int>(id)) - env->textSize) < 0.5 / kPointsPerInch;
        ::CheckMenuItem(menu, pos, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
    });
}

void UpdateFontCheckMark() {
    LocalEnv* env = CurrentEnv();
    ForEachItem(MenuBar(), [&](HMENU menu, UINT pos, UINT id) {
        if (id < NV_FONT_MENU_FIRST || id > NV_FONT_MENU_LAST) return;
        bool on = env && static_cast<int>(id) - NV_FONT_MENU_FIRST == env->fontFamily;
        ::CheckMenuItem(menu, pos, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
    });
}

void UpdateJustifyCheckMark() {
    LocalEnv* env = CurrentEnv();
    HMENU bar = MenuBar();
    if (!bar) return;
    short j = env ? env->justification : 1;
    ::CheckMenuItem(bar, 1560, MF_BYCOMMAND | (j == 1 ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(bar, 1561, MF_BYCOMMAND | (j == 0 ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(bar, 1562, MF_BYCOMMAND | (j == -1 ? MF_CHECKED : MF_UNCHECKED));
}
