#include "engine/common/viewstate.h"
#include "engine/common/common.h"

namespace {

NVNewTextStyle gNewTextStyle{0, 0, 1, 0.0, 0.0, 0.0, 0.0};

LocalEnv* Current() { return (_gLocalEnv && _gLocalEnv != &nullLocalEnv) ? _gLocalEnv : nullptr; }

HMENU MainMenu() { return gGlobalEnv && gGlobalEnv->mainFrame ? ::GetMenu(gGlobalEnv->mainFrame) : nullptr; }

void Check(HMENU menu, UINT id, bool on) {
    ::CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void CheckUnits(UINT first, short code, bool any) {
    HMENU menu = MainMenu();
    if (!menu) return;
    for (short u = NV_UNIT_FIRST; u <= NV_UNIT_LAST; ++u) Check(menu, first + u - NV_UNIT_FIRST, any && u == code);
}

}  // namespace

void UpdateLayoutCheckMark() {
    HMENU menu = MainMenu();
    if (!menu) return;
    LocalEnv* env = Current();
    bool doc = env && env->docWindow;
    Check(menu, 1700, doc && env->rulersShown);
    Check(menu, 1710, doc && env->gridShown);
    Check(menu, 1720, doc && env->snapOn);
    Check(menu, 1740, doc && env->showPreview);
    Check(menu, 1750, doc && env->showColors);
    Check(menu, 1760, doc && env->showFills);
    Check(menu, 1770, doc && env->showDirection);
    Check(menu, 1790, gGlobalEnv->readoutShown != 0);
    Check(menu, 1794, gGlobalEnv->infoBoxShown != 0);
    Check(menu, 1796, gGlobalEnv->colorBarShown != 0);
    Check(menu, 1798, gGlobalEnv->viewPaletteShown != 0);
}

void UpdateDrawingUnitCheckMark() {
    LocalEnv* env = Current();
    CheckUnits(1900, (*_gDrawScreen)->drawingUnit, env && env->docWindow);
}

void UpdateFontUnitCheckMark() {
    LocalEnv* env = Current();
    CheckUnits(1910, (*_gDrawScreen)->fontUnit, env && env->docWindow);
}

void TextStyleCurToNew(LocalEnv* env) {
    if (!env) return;
    gNewTextStyle = {env->fontFamily, env->fontStyle, env->justification, env->textSize, env->textAngle,
                     env->textStyle1, env->textStyle2};
}

const NVNewTextStyle& NVGetNewTextStyle() { return gNewTextStyle; }

void TextStyleNewToCur() {
    LocalEnv* env = _gLocalEnv;
    const NVNewTextStyle& s = gNewTextStyle;
    if (!env || !(s.textSize > 0)) return;  // no style for new text was kept yet
    env->fontFamily = s.fontFamily;
    env->fontStyle = s.fontStyle;
    env->justification = s.justification;
    env->textSize = s.textSize;
    env->textAngle = s.textAngle;
    env->textStyle1 = s.style1;
    env->textStyle2 = s.style2;
}

void FlushMenuIcon(int flush) {
    if (!flush) return;
    HMENU menu = MainMenu();
    if (!menu) return;
    for (UINT id : {1700u, 1710u, 1720u, 1740u, 1750u, 1760u, 1770u}) Check(menu, id, false);
    CheckUnits(1900, 0, false);
    CheckUnits(1910, 0, false);
}

void ReadMenuIcon() {
    UpdateLayoutCheckMark();
    UpdateDrawingUnitCheckMark();
    UpdateFontUnitCheckMark();
}

void Regen() { NVRedrawView(); }
