/*
 * Carries palette places from one document to the next through the global placement memory.
 * GetPalettesPos copies the places of the current palettes into it and hides the tear-off ones;
 * SetPalettesPos applies the same globals to whichever palettes are then current. Recording must
 * therefore come before the palette globals switch to another document, and applying after it.
 * While docked, only the tear-off palettes take part.
 */
#include "palettes/paletteplace.h"
#include "palettes/paletteenv.h"
#include "palettes/palettesettings.h"
#include "palettes/toolpalette.h"
#include "engine/common/floatwin.h"
#include "palettes/doccolorbar.h"

namespace {
// Without a global environment the palettes count as floating.
bool Floating() {
    GlobalEnv* g = PaletteGlobalEnv();
    return !g || !g->docked;
}

// The tear-off palettes of the drawing palette with their placement memory, in the order they are
// recorded and applied.
struct TearOffMemory {
    int id;
    POINT* origin;
    tagButtonDimension* dimension;
    int* visible;
};
// Both directions walk this one table, so a palette listed here is recorded and applied alike.
const TearOffMemory kTearOffs[] = {
    {PALETTE_TEXT, &textOrg, &textDim, &isTextPaletteVisible},
    {PALETTE_EDIT, &editOrg, &editDim, &isEditPaletteVisible},
    {PALETTE_DIMENSION, &dimOrg, &dimDim, &isDimPaletteVisible},
    {PALETTE_PEN_DIGITIZE, &penDigitizeOrg, &penDigitizeDim, &isPenDigitizePaletteVisible},
    {PALETTE_GEOMETRY, &geometryOrg, &geometryDim, &isGeometryPaletteVisible},
    {PALETTE_VECTORIZE, &vectorizeOrg, &vectorizeDim, &isVectorizePaletteVisible},
};

// Only the drawing palette has tear-off palettes; a plot or paint palette leaves their memory alone.
bool MainIsDrawPalette() { return mainPalette && mainPalette == drawToolPalette; }

BitmapToolPalette* TearOff(int id) {
    if (!mainPalette) return nullptr;
    BitmapToolPalette* p = mainPalette->GetChildPaletteByID(id);
    // If the lookup yields the main palette itself, that counts as no tear-off palette, so the
    // callers cannot hide or move the main one by mistake.
    return p == mainPalette ? nullptr : p;
}
}  // namespace

int GetChildPaletteState(int id, POINT& origin, tagButtonDimension& dimension, int& visible) {
    BitmapToolPalette* p = TearOff(id);
    if (!p) return 0;
    visible = p->IsVisibleFlag() ? 1 : 0;
    // A hidden palette leaves origin and dimension untouched, so the memory keeps the place where
    // it was last seen.
    if (visible) {
        p->GetPaletteDimension(&origin, &dimension);
        p->Show(SW_HIDE, 1);
    }
    return 1;
}

void SetChildPaletteState(int id, const POINT& origin, const tagButtonDimension& dimension, int visible) {
    BitmapToolPalette* p = TearOff(id);
    if (!p) return;
    if (!visible) {
        // A palette the user closed in the document left behind stays closed here too (a new
        // document's tear-off palettes start as the settings file last had them).
        if (p->IsVisibleFlag()) p->Show(SW_HIDE, 1);
        return;
    }
    if (!p->IsVisibleFlag()) {
        // The owner button does the tearing off and takes the origin with y before x. A palette
        // without an owner is simply shown.
        if (BitmapButton* owner = p->GetOwnerButton()) owner->EvCommand(PN_TEAR_OFF, origin.y, origin.x);
        else p->Show(SW_SHOWNORMAL, 1);
    }
    // Runs for a palette just shown as well as for one already visible, because the tear-off
    // command carries an origin but no layout.
    p->SetPaletteDimension(origin.x, origin.y, dimension, 0);
}

void GetPalettesPos() {
    if (Floating()) {
        if (mainPalette) mainPalette->GetPaletteDimension(mainPaletteOrgX, mainPaletteOrgY, mainPaletteDim);
        if (viewToolPalette) viewToolPalette->GetPaletteDimension(viewToolOrgX, viewToolOrgY, viewToolDim);
        int x, y, w, h, cells;
        // Only the origin of the colour bar is remembered; its size and cell count are dropped,
        // and SetPalettesPos moves it without resizing.
        if (CurrentColorBarPlace(x, y, w, h, cells)) {
            fColorBarOrgX = x;
            fColorBarOrgY = y;
        }
        if (fcmdinfo) fcmdinfo->getPaletteSize(InfoBoxOrgX, InfoBoxOrgY, InfoBoxW, InfoBoxH);
    }
    // Stands outside the floating test, so tear-off palettes are recorded and hidden even while
    // the others are docked.
    if (!MainIsDrawPalette()) return;
    for (const TearOffMemory& t : kTearOffs) GetChildPaletteState(t.id, *t.origin, *t.dimension, *t.visible);
}

void SetPalettesPos() {
    if (Floating()) {
        if (mainPalette) mainPalette->SetPaletteDimension(mainPaletteOrgX, mainPaletteOrgY, mainPaletteDim, 0);
        if (viewToolPalette) viewToolPalette->SetPaletteDimension(viewToolOrgX, viewToolOrgY, viewToolDim, 0);
        MoveCurrentColorBar(fColorBarOrgX, fColorBarOrgY);
        if (fcmdinfo) fcmdinfo->setPaletteSize(InfoBoxOrgX, InfoBoxOrgY, InfoBoxW, InfoBoxH);
    }
    if (!MainIsDrawPalette()) return;
    for (const TearOffMemory& t : kTearOffs) SetChildPaletteState(t.id, *t.origin, *t.dimension, *t.visible);
}
