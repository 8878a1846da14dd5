/*
 * Carries out view commands: fits the drawing into the window, runs the measure, location and
 * ruler origin dialogs, and labels the font-size menu. The dialogs describe their fields as an
 * array of items and hand it to one shared runner; only the ruler origin reads its items back.
 * Menu labels come from one formatter, used both when the size menu is filled afresh and when
 * existing items are relabelled. The command id of a size item is a base plus the size in points,
 * so the size can be recovered from the id alone.
 */
#include "engine/common/viewops.h"
#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/fonts.h"
#include "engine/common/textstyle.h"
#include "engine/common/genericdlg.h"
#include "engine/common/resmodule.h"
#include "engine/common/screen.h"
#include "engine/common/units.h"
#include "engine/resources/resids.h"
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kPointsPerInch = 72.0;

// Runs a dialog of the generic kind over the owner; its result.
int RunGeneric(HWND owner, int resource, ItemDataInfo* items, short count) {
    TNVGenericDialog dialog(TWindow::FromHandle(owner), resource, GetUnitType(), GetDecimalPoint(), items, count,
                            GetResModule());
    if (!TWindow::FromHandle(owner)) dialog.SetOwner(owner);
    return dialog.Execute();
}

bool IsSizeItem(UINT id) { return id >= CMD_SIZE_FIRST && id <= CMD_SIZE_LAST; }

void RelabelSizeItems(HMENU menu, short unit, int depth) {
    // The main menu is depth 0, so popups nested more than four levels below it are left as they
    // are.
    if (!menu || depth > 4) return;
    int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        // An item that opens a submenu has no command id of its own, so it is descended into and
        // not tested as a size.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            RelabelSizeItems(sub, unit, depth + 1);
            continue;
        }
        UINT id = ::GetMenuItemID(menu, i);
        if (!IsSizeItem(id)) continue;
        char label[32];
        FormatFontSizeLabel(static_cast<int>(id) - CMD_SIZE_FIRST, unit, label, sizeof label);
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        // Only the text is replaced; the item keeps its id and its check mark.
        info.fMask = MIIM_STRING;
        info.dwTypeData = label;
        ::SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    }
}

}  // namespace

void ZoomAll(tagNewImageRecord*, int templateShown) {
    ScreenInfo* screen = *_gDrawScreen;
    NVExtent box;
    // Two opposite corners of the page go in first, so the box has an extent even when no drawing
    // is open.
    double px = *screen->pageX, py = *screen->pageY;
    box.Add(px, py);
    box.Add(px + *screen->pageWidth, py + *screen->pageHeight);
    if (const DrawingDatabase* db = NVGetCurrentDrawing()) {
        auto add = [&](int32_t e) {
            bool hidden = db->LayerStatus(db->LayerOfEntity(e)) == kLayerHidden;
            bool hiddenTemplate = !templateShown && db->Entry(e).type == kEntImage;
            if (!hidden && !hiddenTemplate) box.Add(db->EntityExtent(e));
            return true;
        };
        // Objects hang on the chain of their layer, so the outer walk goes over the layers and the
        // inner one over the objects of each. The common chain is not reached this way and gets
        // its own pass below.
        db->ForEachInChain(kHeadDrawing, [&](int32_t layer) {
            db->ForEachInChain(db->Entry(layer).ownChain, add);
            return true;
        });
        db->ForEachInChain(kHeadCommon, add);
    }
    screen->ZoomBy2Points(box.xmin, box.ymin, box.xmax, box.ymax, 6);
}

int DoMeasureDialog(HWND owner, double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    double distance = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction; their angle is given as 0.
    double angle = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx);
    double* lengths[] = {&x1, &y1, &x2, &y2, &dx, &dy, &distance};
    ItemDataInfo items[8];
    for (int i = 0; i < 7; ++i) SetItemDataInfo(&items[i], NV_ITEM_VALUE, NV_DATA_LENGTH, lengths[i], 8);
    SetItemDataInfo(&items[7], NV_ITEM_VALUE, NV_DATA_ANGLE, &angle, 8);
    // OK and Cancel both count as shown; only a negative result gives 0.
    return RunGeneric(owner, IDD_MEASURE, items, 8) >= 0 ? 1 : 0;
}

int DoLocationDialog(HWND owner, double x, double y) {
    ItemDataInfo items[2];
    SetItemDataInfo(&items[0], NV_ITEM_VALUE, NV_DATA_LENGTH, &x, 8);
    SetItemDataInfo(&items[1], NV_ITEM_VALUE, NV_DATA_LENGTH, &y, 8);
    return RunGeneric(owner, IDD_LOCATION, items, 2) >= 0 ? 1 : 0;
}

int DoSetRulerOrigin(HWND owner, double* x, double* y) {
    if (!x || !y) return 0;
    ItemDataInfo items[2];
    SetItemDataInfo(&items[0], NV_ITEM_VALUE, NV_DATA_LENGTH, x, 8);
    SetItemDataInfo(&items[1], NV_ITEM_VALUE, NV_DATA_LENGTH, y, 8);
    if (RunGeneric(owner, IDD_RULER_ORIGIN, items, 2) != IDOK) return 0;
    GetItemData(&items[0], x, 8);
    GetItemData(&items[1], y, 8);
    return 1;
}

void FormatFontSizeLabel(int points, short unitCode, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    short unit = IsValidUnitCode(unitCode) ? unitCode : static_cast<short>(NV_UNIT_POINT);
    // 72 points are 1 inch, so in centimetres they print as 2.540 and are trimmed to 2.54 cm.
    double value = points / kPointsPerInch * GetUnitConvertFactor(unit);
    char number[32];
    // Points are printed without decimals, so a rounding error from dividing and multiplying by 72
    // cannot show.
    std::snprintf(number, sizeof number, "%.*f", unit == NV_UNIT_POINT ? 0 : GetUnitDecimals(unit), value);
    std::string s = number;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    std::snprintf(buffer, static_cast<size_t>(size), "%s %s", s.c_str(), GetUnitName(unit));
}

void UpdateFontSizeMenu() {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    HMENU sizes = bar ? NVFindMenuPopup(bar, "&Size") : nullptr;
    // Without the popup nothing is touched; otherwise its items are removed from the front until
    // it is empty, so filling it twice leaves no duplicates.
    if (!sizes) return;
    while (::GetMenuItemCount(sizes) > 0) ::DeleteMenu(sizes, 0, MF_BYPOSITION);
    // Points, from small print to letters a foot and more high.
    static const int kPoints[] = {8, 10, 12, 14, 18, 24, 36, 48, 72, 96, 144, 216, 288, 432, 576, 720, 864};
    for (int pt : kPoints) {
        char label[32];
        FormatFontSizeLabel(pt, (*_gDrawScreen)->fontUnit, label, sizeof label);
        ::AppendMenuA(sizes, MF_STRING, static_cast<UINT_PTR>(CMD_SIZE_FIRST + pt), label);
    }
    // The appended items start unchecked, so the mark is refreshed after the fill.
    UpdateFontSizeCheckMark();
    ::DrawMenuBar(frame);
}

void ModifyFontSizeMenu(short unitCode) {
    HWND frame = gGlobalEnv ? gGlobalEnv->mainFrame : nullptr;
    if (HMENU menu = frame ? ::GetMenu(frame) : nullptr) {
        // The labels follow the code passed in, whatever font unit the drawing screen holds at
        // that moment.
        RelabelSizeItems(menu, unitCode, 0);
        ::DrawMenuBar(frame);
    }
}

void SetActiveColor() {
    LocalEnv* env = CurrentEnv();
    // The bar is only marked for repainting, without erasing its background first; the drawing
    // happens with its next paint message.
    if (env && env->colorBarWindow) ::InvalidateRect(env->colorBarWindow, nullptr, FALSE);
}
