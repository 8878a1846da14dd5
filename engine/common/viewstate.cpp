/*
 * Copies display settings and units onto the check marks of the main menu. The layout marks read
 * the current document's environment and the program-wide one, while the unit marks read the
 * drawing screen. On a document switch the flush clears marks of the old document, and the later
 * read sets layout, drawing unit and font unit again. While there is no main menu the marks are
 * left alone.
 */
#include "engine/common/viewstate.h"
#include "engine/common/patmenu.h"
#include "engine/common/common.h"

namespace {

HMENU MainMenu() { return gGlobalEnv && gGlobalEnv->mainFrame ? ::GetMenu(gGlobalEnv->mainFrame) : nullptr; }

void Check(HMENU menu, UINT id, bool on) {
    ::CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Code 3 puts the mark on item first + 2. The loop visits each unit, so the previous mark is
// cleared in the same pass.
void CheckUnits(UINT first, short code, bool any) {
    HMENU menu = MainMenu();
    if (!menu) return;
    for (short u = NV_UNIT_FIRST; u <= NV_UNIT_LAST; ++u) Check(menu, first + u - NV_UNIT_FIRST, any && u == code);
}

}  // namespace

void UpdateLayoutCheckMark() {
    HMENU menu = MainMenu();
    if (!menu) return;
    LocalEnv* env = CurrentEnv();
    // With no document open the marks below are cleared instead of keeping their last state, and
    // env, which may be null, is not read.
    bool doc = env && env->docWindow;
    Check(menu, CMD_TOGGLERULER, doc && env->rulersShown);
    Check(menu, CMD_TOGGLEGRID, doc && env->gridShown);
    Check(menu, CMD_TOGGLESNAP, doc && env->snapOn);
    Check(menu, CMD_DOSHOWPREVIEW, doc && env->showPreview);
    Check(menu, CMD_DOSHOWCOLOR, doc && env->showColors);
    Check(menu, CMD_DOSHOWFILLS, doc && env->showFills);
    Check(menu, CMD_DOSHOWDIRECTION, doc && env->showDirection);
    // The bitmap templates: shown, faded or hidden.
    Check(menu, CMD_TOGGLETEMPLATE, doc && env->templateShown == 2);
    Check(menu, CMD_TOGGLETEMPLATE_FADED, doc && env->templateShown == 1);
    Check(menu, CMD_TOGGLETEMPLATE_HIDE, doc && env->templateShown == 0);
    // These switches belong to the program and not to a document, so they are shown even when none
    // is open. MainMenu returned a menu, so gGlobalEnv is not null here.
    Check(menu, CMD_TOGGLEREADOUT, gGlobalEnv->readoutShown != 0);
    Check(menu, CMD_TOGGLEINFOBOX, gGlobalEnv->infoBoxShown != 0);
    Check(menu, CMD_TOGGLECOLORBAR, gGlobalEnv->colorBarShown != 0);
    Check(menu, CMD_TOGGLEVIEWTOOL, gGlobalEnv->viewPaletteShown != 0);
    Check(menu, CMD_TOGGLENEWTEXT, gGlobalEnv->newText != 0);
    Check(menu, CMD_TOGGLEEDITTOOL, gGlobalEnv->docked != 0);
}

void UpdateDrawingUnitCheckMark() {
    LocalEnv* env = CurrentEnv();
    CheckUnits(CMD_SETDRAWINGUNIT_INCHES, (*_gDrawScreen)->drawingUnit, env && env->docWindow);
}

void UpdateFontUnitCheckMark() {
    LocalEnv* env = CurrentEnv();
    CheckUnits(CMD_SETFONTUNIT_POINTS, (*_gDrawScreen)->fontUnit, env && env->docWindow);
}

void FlushMenuIcon(int flush) {
    if (!flush) return;
    HMENU menu = MainMenu();
    if (!menu) return;
    for (UINT id : {1700u, 1710u, 1720u, 1740u, 1750u, 1760u, 1770u}) Check(menu, id, false);
    // With the last argument false the whole group is cleared, whatever the code.
    CheckUnits(CMD_SETDRAWINGUNIT_INCHES, 0, false);
    CheckUnits(CMD_SETFONTUNIT_POINTS, 0, false);
}

void ReadMenuIcon() {
    NVForgetPatternMenuBitmaps();
    UpdateLayoutCheckMark();
    UpdateDrawingUnitCheckMark();
    UpdateFontUnitCheckMark();
}

void Regen() {
    // Drawn again from the drawing, not copied from the image of before.
    CheckScreenUpdate(2);
    NVRedrawView();
}
